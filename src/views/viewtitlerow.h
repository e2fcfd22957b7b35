#pragma once

#include <QSize>
#include <QWidget>

#include <optional>

class ElidingLabel;
class ElidingToolButton;
class QTimer;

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
    QSize freshSizeHint() const;
    QSize freshMinimumSizeHint() const;
    void placeChildren();
    // Asks the layouts above to ask again when a hint they may hold has changed: at once for a
    // change of the row's least size or of its height, once the event loop is idle for a change
    // of its preferred width alone (which places nothing beside the row's stretch).
    void tellHints(bool widthNow);

    ElidingLabel *m_title;
    ElidingToolButton *m_group;
    // The hints the layouts above may still hold: told since the row last asked them to ask again.
    mutable std::optional<QSize> m_toldSizeHint;
    mutable std::optional<QSize> m_toldMinimumSizeHint;
    QTimer *m_tellTimer;
};
