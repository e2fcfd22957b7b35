#pragma once

#include "model/event.h"
#include "views/timelineboxes.h"
#include "views/timelinedrag.h"
#include "views/timelinehitrect.h"
#include "views/localdates.h"
#include "views/paintedahead.h"
#include "views/viewactioncontext.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPalette>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The painted 24 hours of one or more consecutive dates side by side, one column per date: hour
// lines and labels, shading outside the working hours, the current-time line and the timed
// occurrences of each date, side by side where they overlap. The day view shows one column, the
// week and days views several; with several, lines part the columns and today's is tinted. It
// turns pointer, wheel and key input into signals; a dropped task or .ics file goes through the
// action context. The box layout is worked out when an input changes (range, data, size, hour
// height, density, font, clock format) and reused by every paint; `hitRects` always describes
// what is painted. Times are local. GUI thread only.
class TimelineWidget : public QWidget
{
    Q_OBJECT

public:
    // Dropped tasks and .ics files go through the action context; painting reads nothing from it.
    explicit TimelineWidget(const ViewActionContext &actions, QWidget *parent = nullptr);
    ~TimelineWidget() override;

    // The shown dates: `dayCount` (at least 1) from `startDate`. One date until set.
    void setRange(const QDate &startDate, int dayCount);
    QDate startDate() const { return m_startDate; }
    int dayCount() const { return m_dayCount; }
    // Replaces the occurrences (all-day ones are skipped), colours, dimmed ids and the calendars
    // whose pending occurrences show the pending glyph; rebuilds `multiDayEventIds`.
    void setData(const QList<Event> &occurrences, const QHash<QString, QString> &calendarColors,
                 const QSet<QString> &dimmedIds, const QSet<QString> &syncableCalendarIds);

    // Lays out, without showing it, the `dayCount` dates from `startDate` with these occurrences
    // (as `setData` takes them) at the widget's present size, font and settings, so that setting
    // that range and data later finds the boxes laid out, and paints the rows shown now as they
    // would show that range, for a paint that finds all it reads unchanged to draw. Nothing when
    // the widget is not shown; no layout when such a layout is kept already. Kept among the last
    // few layouts; the data is held by identity, so a later load of other data never finds it.
    void prepareLayout(const QDate &startDate, const QList<Event> &occurrences,
                       const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                       const QSet<QString> &syncableCalendarIds);
    // Lets go of the layouts prepared and not shown yet (their data has changed).
    void dropPreparedLayouts();
    // How many box layouts were worked out (a kept one found again is none); for tests that count work.
    int layoutCount() const { return m_layoutCount; }
    // How many paints drew a picture painted ahead of a prepared week; for tests that count work.
    int picturesDrawn() const { return m_picturesDrawn; }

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
    // The axis label of a whole hour in a clock format, in the language's words ("1 PM", "13:00").
    static QString hourLabel(int hour, const QString &timeFormat);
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
    // The shaded rectangles outside the working hours.
    QList<QRect> workingHoursRects() const;
    // The rows a scroll area shows of the timeline (all of it when it is not on screen).
    QRect visibleArea() const;
    // Where the hour labels 1 to 23 are painted (index 0: 1 AM): on their lines, the one cut by
    // the top of the visible area moved just below it, or left out while its line is above it.
    QList<QRect> hourLabelRects() const;
    // Today's column, and the y of the current-time line, when today is shown.
    std::optional<int> todayColumn() const;
    std::optional<int> nowLineY() const;

    const TimelineDragState &dragState() const { return m_drag; }
    void setDragState(const TimelineDragState &drag);

    QSize sizeHint() const override;

signals:
    // A click on a box (its occurrence's own start and the box on screen), or on empty space
    // (an empty id).
    void eventSelected(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void eventFocused(const QString &eventId);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    // A double click on empty space: the date of its column, the time snapped down to 15 minutes.
    void emptySlotActivated(const QDate &date, const QTime &time);
    void eventMoveRequested(const QString &eventId, const QDateTime &instanceStart, int dayDelta, int minuteOffset);
    void eventResizeRequested(const QString &eventId, const QDateTime &instanceStart, int minuteDelta);
    void zoomRequested(int wheelNotches);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A scroll moves the widget: the labels at the top of the visible area are painted anew.
    void moveEvent(QMoveEvent *event) override;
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
    bool isMultiDay(const TimelineBox &box) const;
    // Whether the event's calendar refuses changes (see CalendarChanges::readOnlyReason): its
    // boxes are neither moved nor resized. Asked once per calendar and data.
    bool isFixed(const QString &eventId);
    bool stepFocus(bool forward);
    void invalidateLayout();
    void ensureLayout() const;
    void paintDragPreview(QPainter &painter) const;
    std::optional<int> todayColumnOf(const QDate &startDate, const QDateTime &now) const;
    // The widget's size and settings a layout of boxes is made for.
    struct LayoutSettings
    {
        int dayCount = 0;
        QSize size;
        int hourHeight = 0;  // as painted
        bool compact = false;
        QString timeFormat;
        QFont font;
        QByteArray zoneId;  // the machine's zone, whose abbreviations name the passes of a repeated hour

        bool operator==(const LayoutSettings &other) const = default;
    };
    LayoutSettings layoutSettings() const;
    // Everything a paint of the timeline reads besides the drag preview, with the boxes by
    // identity, the rows shown and the device painted on.
    struct PaintInputs
    {
        const TimelineBox *boxes = nullptr;
        qsizetype boxCount = 0;
        QDate startDate;
        LayoutSettings settings;
        QPalette palette;
        QPalette::ColorGroup colorGroup = QPalette::Active;  // the palette's group the paint reads
        QLocale locale;
        QColor nowLineColor;
        std::optional<int> today;
        std::optional<int> nowY;
        int workdayStart = 0;
        int workdayEnd = 0;
        QString selectedEventId;
        QRect area;
        QImage::Format format = QImage::Format_Invalid;
        qreal pixelRatio = 0;

        bool operator==(const PaintInputs &other) const = default;
    };
    PaintInputs paintInputs(const QDate &startDate, const QList<TimelineBox> &boxes, std::optional<int> today,
                            std::optional<int> nowY) const;
    // Paints the rows of `exposed` with these boxes and today's column and current-time line.
    void paintTimeline(QPainter &painter, const QRect &exposed, const QList<TimelineBox> &boxes,
                       std::optional<int> today, std::optional<int> nowY, const QList<QRect> &labels) const;
    // Paints the shown rows of a week laid out ahead into a picture, as a paint after setting
    // that week would paint them on the device the widget was last painted on.
    void paintAhead(const QDate &startDate, const QList<TimelineBox> &boxes);
    // Paints the weeks laid out ahead and not shown yet at idle, for a device first painted on
    // or after the pictures were let go.
    void paintPreparedAheadLater();
    void dropPaintedAhead();

    ViewActionContext m_actions;
    QDate m_startDate;
    int m_dayCount = 1;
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
    bool m_pressIsFixed = false;  // the pressed box is fixed: the press is a click, never a drag
    QHash<QString, bool> m_fixedCalendars;
    QSet<QString> m_multiDayEventIds;
    // The first instant of each shown date and of the date after them, and the local dates over
    // that span, worked out once per load for the layout of every column.
    QList<QDateTime> m_midnights;
    QList<qint64> m_midnightMs;  // the same as instants: a local date-time is read in the zone of the day
    LocalDates m_localDates;

    mutable bool m_layoutValid = false;
    mutable QSize m_layoutSize;  // the size the layout was worked out for
    mutable QList<TimelineBox> m_boxes;
    mutable QList<TimelineHitRect> m_hitRects;
    mutable TimelineBoxFonts m_fonts;
    mutable TimelineTextCache m_texts;
    // The last few layouts with everything they were made from, so that going back to dates shown
    // a moment ago (Today, a step back) finds its boxes laid out. The occurrences are held, so a
    // list found again by its data is the same list; most recent first.
    struct KeptLayout
    {
        QList<Event> occurrences;
        QHash<QString, QString> calendarColors;
        QSet<QString> dimmedIds;
        QSet<QString> syncableCalendarIds;
        QList<qint64> midnightMs;
        QDate startDate;
        LayoutSettings settings;
        QList<TimelineBox> boxes;
        QList<TimelineHitRect> hitRects;
        bool prepared = false;  // laid out ahead and not shown since
    };
    // Everything a layout is made from for the range and data, with the widget's present size,
    // font and settings; the boxes empty.
    KeptLayout layoutInputs(const QDate &startDate, const QList<Event> &occurrences,
                            const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                            const QSet<QString> &syncableCalendarIds, const QList<qint64> &midnightMs) const;
    // Lays out the boxes of `layout`'s range and data; `midnights` and `localDates` the bounds
    // worked out for it, or none.
    void layOut(KeptLayout &layout, const QList<QDateTime> &midnights, const LocalDates *localDates) const;
    static bool sameInputs(const KeptLayout &a, const KeptLayout &b);
    // Keeps a layout made from bounds worked out at a load, before those not yet shown when it
    // was not shown itself.
    void keepLayout(KeptLayout &&layout, bool shown) const;
    mutable QList<KeptLayout> m_keptLayouts;
    mutable int m_layoutCount = 0;
    QList<QRect> m_movedLabelRects;  // labels the last paint moved off their lines or left out
    // The device the last paint went to (an image), for pictures painted ahead to match it.
    PaintedAheadDevice m_device;
    // Pictures of the shown rows of weeks laid out ahead, most recent first; a paint whose inputs
    // are a picture's all the same draws the picture.
    struct PaintedAhead
    {
        PaintInputs inputs;
        QList<TimelineBox> boxes;  // held, so that the boxes' identity stays theirs
        QImage picture;
    };
    QList<PaintedAhead> m_paintedAhead;
    int m_picturesDrawn = 0;
    LaterOnce m_paintAhead;
};
