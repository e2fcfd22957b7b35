#pragma once

#include "model/event.h"
#include "views/timelineboxes.h"
#include "views/timelinedrag.h"
#include "views/timelinehitrect.h"
#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>


// The painted 24 hours of one date: hour lines and labels, shading outside the working hours,
// the current-time line and one box per timed occurrence, side by side where they overlap.
// The box layout is worked out when an input changes (data, date, size, hour height, density,
// font, clock format) and reused by every paint; `hitRects` always describes what is painted.
// Times are local. GUI thread only.
class DayTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    // Dropped tasks and .ics files go through the action context; painting reads nothing from it.
    explicit DayTimelineWidget(const ViewActionContext &actions, QWidget *parent = nullptr);
    ~DayTimelineWidget() override;

    // Replaces the occurrences (all-day ones are skipped), colours, dimmed ids and the calendars
    // whose pending occurrences show the pending glyph; rebuilds `multiDayEventIds`.
    void setData(const QList<Event> &occurrences, const QHash<QString, QString> &calendarColors,
                 const QSet<QString> &dimmedIds, const QSet<QString> &syncableCalendarIds);
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // The selected event; a different id forgets which of its occurrences had the focus.
    void setSelectedEventId(const QString &eventId);
    QString selectedEventId() const { return m_selectedEventId; }
    // The start of the occurrence of the selected event that the keys step from (null: its first).
    QDateTime focusedOccurrenceStart() const { return m_focusedStart; }
    // Hours of the working day, each clamped to 0..24.
    void setWorkingHours(int startHour, int endHour);
    int workdayStart() const { return m_workdayStart; }
    int workdayEnd() const { return m_workdayEnd; }
    // Pixels per hour; the size hint follows it.
    void setHourHeight(int pixels);
    int hourHeight() const { return m_hourHeight; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The clock format of the time lines ("HH:mm" or "h:mm AP").
    void setTimeFormat(const QString &format);
    // Where "now" comes from (the current-time line); the system clock by default.
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const;

    // Pixels per hour as painted: the hour height, stretched when the widget is taller than 24 hours.
    int effectiveHourHeight() const;
    int minutesToY(const QTime &time) const;
    int dateTimeToY(const QDateTime &dateTime) const;
    // Occurrences whose end falls on a later local date than their start.
    const QSet<QString> &multiDayEventIds() const { return m_multiDayEventIds; }

    // The last layout: one entry per box, in painting order.
    const QList<TimelineHitRect> &hitRects() const;
    const QList<TimelineBox> &boxes() const;
    // The shaded rectangles outside the working hours; y of the current-time line when shown.
    QList<QRect> workingHoursRects() const;
    std::optional<int> nowLineY() const;

    const TimelineDragState &dragState() const { return m_drag; }
    void setDragState(const TimelineDragState &drag);

    QSize sizeHint() const override;

signals:
    void eventSelected(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void eventFocused(const QString &eventId);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    void emptySlotActivated(const QTime &time);
    void eventMoveRequested(const QString &eventId, const QDateTime &instanceStart, int minuteOffset);
    void eventResizeRequested(const QString &eventId, const QDateTime &instanceStart, int minuteDelta);
    void zoomRequested(int wheelNotches);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Tab and Shift+Tab step through the events instead of leaving the timeline.
    bool focusNextPrevChild(bool next) override;

private:
    QRect globalRect(const QRect &rect) const;
    bool stepFocus(bool forward);
    void invalidateLayout();
    void ensureLayout() const;
    void paintDragPreview(QPainter &painter) const;

    ViewActionContext m_actions;
    QList<Event> m_occurrences;
    QHash<QString, QString> m_calendarColors;
    QSet<QString> m_dimmedIds;
    QSet<QString> m_syncableCalendarIds;
    QDate m_date;
    QString m_selectedEventId;
    QDateTime m_focusedStart;
    int m_workdayStart = 8;
    int m_workdayEnd = 18;
    int m_hourHeight = 56;
    bool m_compact = false;
    QString m_timeFormat = QStringLiteral("h:mm AP");
    std::function<QDateTime()> m_clock;
    TimelineDragState m_drag;
    QSet<QString> m_multiDayEventIds;

    mutable bool m_layoutValid = false;
    mutable QSize m_layoutSize;  // the size the layout was worked out for
    mutable QList<TimelineBox> m_boxes;
    mutable QList<TimelineHitRect> m_hitRects;
    mutable TimelineBoxFonts m_fonts;
    mutable TimelineTextCache m_texts;
};
