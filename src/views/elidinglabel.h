#pragma once

#include <QLabel>
#include <QString>

// A one-line label that shows as much of its text as its width holds, elided at the right, and
// the whole text as its tool tip while it is cut. Its size hint holds the whole text; it can
// shrink to a lone "…". `text` is always the whole text.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // The text as painted at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
