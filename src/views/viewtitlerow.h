#pragma once

#include <QWidget>

class ElidingLabel;
class ElidingToolButton;

// The title of the shown period beside the calendar-group button, on one line, the button at the
// right end. Short of room, the title first takes a shorter form of itself, as long as one fits
// beside the group's whole name; then the button gives way (its name elided down to "…"), and
// only then is the title's shortest form elided. Both keep their whole texts, shown as tool tips
// while cut.
class ViewTitleRow : public QWidget
{
    Q_OBJECT

public:
    explicit ViewTitleRow(QWidget *parent = nullptr);

    ElidingLabel *titleLabel() const { return m_title; }
    ElidingToolButton *groupButton() const { return m_group; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();

    ElidingLabel *m_title;
    ElidingToolButton *m_group;
};
