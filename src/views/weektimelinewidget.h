#pragma once

#include "model/event.h"
#include "views/timelineboxes.h"
#include "views/timelinedrag.h"
#include "views/timelinehitrect.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The painted 24 hours of several consecutive dates side by side: hour lines and labels, shading
// outside the working hours, today's column, the current-time line and the timed occurrences of
// each date, side by side where they overlap. It turns pointer, wheel, key and drop input into
// signals; it changes no data itself. The box layout is worked out when an input changes and
// reused by every paint; `hitRects` always describes what is painted. Times are local. GUI thread
// only.
class WeekTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WeekTimelineWidget(QWidget *parent = nullptr);
    ~WeekTimelineWidget() override;

    // Replaces the shown range (`dayCount` at least 1) and its occurrences (all-day ones are
    // skipped), colours, dimmed ids and the calendars whose pending occurrences show the pending
    // glyph; rebuilds `multiDayEventIds`.
    void setData(const QDate &startDate, int dayCount, const QList<Event> &occurrences,
                 const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                 const QSet<QString> &syncableCalendarIds);
    QDate startDate() const { return m_startDate; }
    int dayCount() const { return m_dayCount; }

    // The selected event; a different id forgets which of its occurrences had the focus.
    void setSelectedEventId(const QString &eventId);
    QString selectedEventId() const { return m_selectedEventId; }
    // The start of the occurrence of the selected event that the keys step from (null: its first).
    QDateTime focusedOccurrenceStart() const { return m_focusedStart; }
    void setWorkingHours(int startHour, int endHour);
    int workdayStart() const { return m_workdayStart; }
    int workdayEnd() const { return m_workdayEnd; }
    // Pixels per hour; the size hint follows it.
    void setHourHeight(int pixels);
    int hourHeight() const { return m_hourHeight; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The clock format of the time lines and the drag label ("HH:mm" or "h:mm AP").
    void setTimeFormat(const QString &format);
    // Where "now" comes from (today's column, the current-time line); the system clock by default.
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const;

    // Pixels per hour as painted: the hour height, stretched when the widget is taller than 24 hours.
    int effectiveHourHeight() const;
    // Width of a column for pointer tests and drops, at least 1.
    int dayWidth() const;
    // Width of a painted column, possibly 0.
    int columnWidth() const;
    int minutesToY(const QTime &time) const;
    // The y of a date-time in the column of `columnDate`: 0 before the date, the bottom after it.
    int dateTimeToY(const QDateTime &dateTime, const QDate &columnDate) const;
    // Minutes a vertical movement of `dy` pixels stands for, in steps of 15.
    int snapMinuteOffset(int dy) const;
    // The column of x, or −1 in the hour gutter.
    int columnAt(int x) const;

    // Events with an occurrence whose end falls on a later local date than its start.
    const QSet<QString> &multiDayEventIds() const { return m_multiDayEventIds; }

    // The last layout: one entry per box, in painting order.
    const QList<TimelineHitRect> &hitRects() const;
    const QList<TimelineBox> &boxes() const;
    // Today's column, and the y of the current-time line, when today is shown.
    std::optional<int> todayColumn() const;
    std::optional<int> nowLineY() const;
    const TimelineDragState &dragState() const { return m_drag; }

    QSize sizeHint() const override;

signals:
    void eventSelected(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void eventFocused(const QString &eventId);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    void emptySlotActivated(const QDate &date, const QTime &time);
    void eventMoveRequested(const QString &eventId, const QDateTime &instanceStart, int dayDelta, int minuteOffset);
    void eventResizeRequested(const QString &eventId, const QDateTime &instanceStart, int minuteDelta);
    void zoomRequested(int wheelNotches);
    // A task dropped on a slot: its time snapped down to 15 minutes (local), the global drop point.
    void taskDropped(const QString &taskId, const QDateTime &dropTime, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    void invalidateLayout();
    void ensureLayout() const;
    bool isMultiDay(const TimelineBox &box) const;
    bool stepFocus(bool forward);
    void paintDragPreview(QPainter &painter) const;
    QRect globalRect(const QRect &rect) const;

    QDate m_startDate;
    int m_dayCount = 7;
    QList<Event> m_occurrences;
    QHash<QString, QString> m_calendarColors;
    QSet<QString> m_dimmedIds;
    QSet<QString> m_syncableCalendarIds;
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
