#pragma once

#include <QString>
#include <QToolButton>

// A tool button whose text is elided at the right when the button is narrower than its size
// hint, with the whole text as its tool tip while it is cut. It can shrink to its icon, a lone
// "…" and its menu arrow. `text` is always the whole text ("&&" for a shown "&", no mnemonic).
class ElidingToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ElidingToolButton(QWidget *parent = nullptr);

    // The text as painted at the current width, in the form `text` takes.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The text as the user reads it, and the button's width beside it (icon, arrow, padding).
    QString readableText() const;
    int widthBesideText() const;
};
