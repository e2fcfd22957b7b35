#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

class QEvent;

// A one-line label that shows as much of its text as its width holds: the whole text, else the
// first of its shorter forms that fits, else the shortest form elided at the right; the whole text
// is its tool tip while it is not shown. Its size hint holds the whole text; it can shrink to a
// lone "…". `text` is always the whole text.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // Sets the whole text and the shorter forms of it to fall back on, longest first. A text set
    // through `setText` has none.
    void setTextForms(const QString &text, const QStringList &shorterForms);

    // The text as painted at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;
    // The width that shows the shortest form of the text whole (the whole text without forms).
    int shortestFormWidth() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_formsOf;  // the whole text the shorter forms belong to
    QStringList m_shorterForms;
};

// Answers a tool-tip event of a widget with no tool tip of its own: the whole text while the
// widget shows it cut, no tip otherwise. False for any other event.
bool showWholeTextTip(QEvent *event, QWidget *widget, bool elided, const QString &wholeText);
