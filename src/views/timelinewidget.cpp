/*
 * Shows the timed occurrences of one or more consecutive days as boxes on an hour grid and turns
 * mouse, key, wheel and drop input into signals. Setters store their input and mark the layout
 * stale; ensureLayout rebuilds boxes and hit rectangles when something reads them, reusing a kept
 * layout whose inputs match. prepareLayout does that work early for another start date and may
 * paint it into a picture, which paintEvent copies if all its inputs still match. m_boxes and
 * m_hitRects share their indexes. A drag changes only m_drag; moves and resizes leave as signals.
 */
#include "views/timelinewidget.h"

#include "app/calendarchanges.h"
#include "app/clockformat.h"
#include "model/localday.h"
#include "model/walltime.h"
#include "theme/theme.h"
#include "views/eventtimechange.h"
#include "views/localdates.h"
#include "views/taskdrop.h"
#include "views/timelinegeometry.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimeZone>
#include <QWheelEvent>

#include <algorithm>

namespace {

// What sets a single date apart from several side by side: the day view's roomier boxes, kept
// further from the right edge, and its current-time line in the theme's colour with a larger dot.
struct TimelineLook
{
    TimelineBoxStyle boxStyle;
    int boxRightInset = 4;  // between a column's boxes and its right edge; 4 px on the left
    QColor nowLineColor;
    int nowDotRadius = 4;
    int hintWidth = 1000;
};

TimelineLook lookFor(int dayCount, bool compact)
{
    TimelineLook look;
    if (dayCount == 1) {
        look.boxStyle = TimelineBoxStyle::day(compact);
        look.boxRightInset = 8;
        look.nowLineColor = Theme::danger();
        look.nowDotRadius = 5;
        look.hintWidth = 800;
    } else {
        // Inset, dot radius and width hint keep the struct's defaults here, so changing a default
        // changes the view of several days.
        look.boxStyle = TimelineBoxStyle::week(compact);
        look.nowLineColor = QColor(220, 53, 69);
    }
    return look;
}

// The local midnights that bound `dayCount` days from `startDate`, as date-times and as instants.
void shownMidnights(const QDate &startDate, int dayCount, QList<QDateTime> *midnights, QList<qint64> *midnightMs)
{
    midnights->reserve(dayCount + 1);
    midnightMs->reserve(dayCount + 1);
    // One midnight more than there are days: entry d + 1 ends day d, so 7 days give 8 entries.
    for (int d = 0; d <= dayCount; ++d) {
        midnights->append(localDayStart(startDate.addDays(d)));
        midnightMs->append(midnights->last().toMSecsSinceEpoch());
    }
}

} // namespace

TimelineWidget::TimelineWidget(const ViewActionContext &actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change when hovering over a box.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
}

TimelineWidget::~TimelineWidget() = default;

void TimelineWidget::setRange(const QDate &startDate, int dayCount)
{
    // At least one day, because columnWidth divides by the count.
    dayCount = std::max(1, dayCount);
    if (startDate == m_startDate && dayCount == m_dayCount)
        return;
    const bool hintChanges = (dayCount == 1) != (m_dayCount == 1);
    m_startDate = startDate;
    m_dayCount = dayCount;
    m_midnights.clear();  // for other dates: the next load works them out
    m_midnightMs.clear();
    m_localDates = LocalDates();
    // The size hint's width depends only on whether a single day is shown, so going from 5 to 7
    // days needs no new geometry.
    if (hintChanges)
        updateGeometry();
    invalidateLayout();
}

void TimelineWidget::setData(const QList<Event> &occurrences, const QHash<QString, QString> &calendarColors,
                             const QSet<QString> &dimmedIds, const QSet<QString> &syncableCalendarIds)
{
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_syncableCalendarIds = syncableCalendarIds;
    // The read-only answers last for one load; isFixed asks again after new data.
    m_fixedCalendars.clear();
    m_multiDayEventIds.clear();
    // Local dates from the zone's offsets over the shown days; instants outside take the full
    // conversion.
    m_midnights.clear();
    m_midnightMs.clear();
    m_localDates = LocalDates();
    if (m_startDate.isValid()) {
        shownMidnights(m_startDate, m_dayCount, &m_midnights, &m_midnightMs);
        m_localDates = LocalDates(m_midnights.first(), m_midnights.last());
    }
    for (const Event &occurrence : std::as_const(m_occurrences)) {
        if (occurrence.isAllDay || !occurrence.endTime)
            continue;
        if (m_localDates.dateOf(*occurrence.endTime) > m_localDates.dateOf(occurrence.startTime))
            m_multiDayEventIds.insert(occurrence.id);
    }
    invalidateLayout();
}

void TimelineWidget::setSelectedEventId(const QString &eventId)
{
    // An owner that hands back the id this widget has just emitted returns here. Reaching the
    // reset below would lose which occurrence of the event was picked.
    if (eventId == m_selectedEventId)
        return;
    m_selectedEventId = eventId;
    // An id alone names no occurrence, so the focus falls back to the event's first one.
    m_focusedStart = QDateTime();
    update();
}

void TimelineWidget::setWorkingHours(int startHour, int endHour)
{
    startHour = std::clamp(startHour, 0, 24);
    endHour = std::clamp(endHour, 0, 24);
    if (startHour == m_workdayStart && endHour == m_workdayEnd)
        return;
    m_workdayStart = startHour;
    m_workdayEnd = endHour;
    // Working hours affect the painting but not the boxes, so the layout stays valid and only the
    // pictures go.
    dropPaintedAhead();
    update();
}

void TimelineWidget::setHourHeight(int pixels)
{
    if (pixels == m_hourHeight || pixels <= 0)
        return;
    m_hourHeight = pixels;
    updateGeometry();
    invalidateLayout();
}

void TimelineWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    invalidateLayout();
}

void TimelineWidget::setTimeFormat(const QString &format)
{
    if (format == m_timeFormat)
        return;
    m_timeFormat = format;
    invalidateLayout();
}

void TimelineWidget::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    update();
}

// The today column, the current-time line and the pictures painted ahead all take the time from
// here; an empty clock function means the system time.
QDateTime TimelineWidget::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int TimelineWidget::effectiveHourHeight() const
{
    return ::effectiveHourHeight(m_hourHeight, height());
}

int TimelineWidget::dayWidth() const
{
    // Pointer arithmetic divides by this, so it is at least 1, while columnWidth may be 0 in a
    // widget no wider than the gutter.
    return std::max(1, columnWidth());
}

int TimelineWidget::columnWidth() const
{
    // The division drops the remainder: at 1000 px and 7 days a column is 936 / 7 = 133 px wide,
    // and 5 px at the right belong to no column.
    return std::max(0, width() - timelineGutterWidth) / m_dayCount;
}

int TimelineWidget::minutesToY(const QTime &time) const
{
    return timelineMinutesToY(effectiveHourHeight(), time);
}

int TimelineWidget::dateTimeToY(const QDateTime &dateTime, const QDate &columnDate) const
{
    return timelineDateTimeToY(effectiveHourHeight(), dateTime, columnDate);
}

int TimelineWidget::snapMinuteOffset(int dy) const
{
    return ::snapMinuteOffset(dy, effectiveHourHeight());
}

int TimelineWidget::columnAt(int x) const
{
    if (x < timelineGutterWidth)
        return -1;
    // The clamp gives the leftover pixels at the right to the last column: with 7 columns of 133
    // px, x 999 yields 935 / 133 = 7, which becomes 6.
    return std::clamp((x - timelineGutterWidth) / dayWidth(), 0, m_dayCount - 1);
}

const QList<TimelineHitRect> &TimelineWidget::hitRects() const
{
    // The returned reference is to the member itself, so its contents change with the next layout.
    ensureLayout();
    return m_hitRects;
}

const QList<TimelineBox> &TimelineWidget::boxes() const
{
    ensureLayout();
    return m_boxes;
}

QList<QRect> TimelineWidget::workingHoursRects() const
{
    return workingHoursShading(m_workdayStart, m_workdayEnd, effectiveHourHeight(), timelineGutterWidth,
                               columnWidth() * m_dayCount, height());
}

QRect TimelineWidget::visibleArea() const
{
    const QRect visible = visibleRegion().boundingRect();
    // The visible region is empty while the widget is hidden; the whole widget then stands in, so
    // that label placement and pictures still have an area.
    return visible.isEmpty() ? rect() : visible;
}

QList<QRect> TimelineWidget::hourLabelRects() const
{
    return ::hourLabelRects(effectiveHourHeight(), visibleArea().top());
}

std::optional<int> TimelineWidget::todayColumn() const
{
    return todayColumnOf(m_startDate, now());
}

// Start date and time are arguments so that paintAhead can ask about dates that are not shown yet.
// Columns count from 0; a date outside the range gives none.
std::optional<int> TimelineWidget::todayColumnOf(const QDate &startDate, const QDateTime &now) const
{
    if (!startDate.isValid())
        return std::nullopt;
    const qint64 column = startDate.daysTo(now.toLocalTime().date());
    if (column < 0 || column >= m_dayCount)
        return std::nullopt;
    return int(column);
}

std::optional<int> TimelineWidget::nowLineY() const
{
    if (!todayColumn())
        return std::nullopt;
    return minutesToY(now().toLocalTime().time());
}

void TimelineWidget::setDragState(const TimelineDragState &drag)
{
    m_drag = drag;
    update();
}

QSize TimelineWidget::sizeHint() const
{
    // The set hour height is used, not the effective one: that one is stretched to the widget's
    // height and would feed the current size back into the hint.
    return QSize(lookFor(m_dayCount, m_compact).hintWidth, m_hourHeight * 24);
}

void TimelineWidget::invalidateLayout()
{
    // Only the flag changes, so several setters in a row cost one layout. Kept layouts and
    // pictures stay, since they are matched by their inputs and a return to earlier settings can
    // find them again.
    m_layoutValid = false;
    update();
}

void TimelineWidget::dropPaintedAhead()
{
    m_paintedAhead.clear();
}

void TimelineWidget::ensureLayout() const
{
    // The size is compared as well because resizeEvent does not mark the layout stale.
    if (m_layoutValid && m_layoutSize == size())
        return;
    // Set before the check of the date, so that without a valid date the empty lists count as the
    // finished layout.
    m_layoutValid = true;
    m_layoutSize = size();
    m_fonts = TimelineBoxFonts::fromWidgetFont(font());
    m_boxes.clear();
    m_hitRects.clear();
    if (!m_startDate.isValid())
        return;
    // At this point the object holds inputs only; its boxes are filled by layOut if no kept layout
    // matches.
    KeptLayout layout = layoutInputs(m_startDate, m_occurrences, m_calendarColors, m_dimmedIds, m_syncableCalendarIds,
                                     m_midnightMs);
    for (qsizetype i = 0; i < m_keptLayouts.size(); ++i) {
        if (sameInputs(m_keptLayouts.at(i), layout)) {
            // The front is the most recently shown layout and the back is dropped first, so a
            // layout that is used again moves away from the end.
            m_keptLayouts.move(i, 0);
            KeptLayout &kept = m_keptLayouts.first();
            // Once shown it is no longer a layout made ahead; with the flag still set,
            // dropPreparedLayouts would remove it.
            kept.prepared = false;
            m_boxes = kept.boxes;
            m_hitRects = kept.hitRects;
            return;
        }
    }
    // The bounds worked out at the last load, while they are for the dates shown.
    const bool boundsKnown = m_midnights.size() == m_dayCount + 1;
    // After setRange without new data the list of midnights is empty, so the count test fails and
    // the layout gets neither bounds nor local dates from here.
    layOut(layout, m_midnights, boundsKnown ? &m_localDates : nullptr);
    m_boxes = layout.boxes;
    m_hitRects = layout.hitRects;
    // Only a layout of bounds worked out at a load can be found again by them.
    if (boundsKnown)
        keepLayout(std::move(layout), true);
}

void TimelineWidget::prepareLayout(const QDate &startDate, const QList<Event> &occurrences,
                                   const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                                   const QSet<QString> &syncableCalendarIds)
{
    // A layout is keyed by the widget's size, so one made while the widget is hidden or empty
    // would rarely be found again.
    if (!startDate.isValid() || !isVisible() || size().isEmpty())
        return;
    QList<QDateTime> midnights;
    QList<qint64> midnightMs;
    shownMidnights(startDate, m_dayCount, &midnights, &midnightMs);
    KeptLayout layout = layoutInputs(startDate, occurrences, calendarColors, dimmedIds, syncableCalendarIds, midnightMs);
    for (const KeptLayout &kept : std::as_const(m_keptLayouts)) {
        // The boxes exist already; only their picture may be missing.
        if (sameInputs(kept, layout)) {
            paintAhead(startDate, kept.boxes);
            return;
        }
    }
    m_fonts = TimelineBoxFonts::fromWidgetFont(font());
    const LocalDates localDates(midnights.first(), midnights.last());
    layOut(layout, midnights, &localDates);
    layout.prepared = true;
    // Taken before the move empties the layout. The copy shares its data with the kept list, which
    // paintInputs relies on to recognise the boxes later.
    const QList<TimelineBox> boxes = layout.boxes;
    keepLayout(std::move(layout), false);
    paintAhead(startDate, boxes);
}

void TimelineWidget::paintPreparedAheadLater()
{
    m_paintAhead.request(this, [this] {
        // The request runs later, when the widget may have been hidden or shrunk to nothing, so
        // the state is checked again.
        if (!isVisible() || size().isEmpty())
            return;
        const LayoutSettings settings = layoutSettings();
        const QList<KeptLayout> kept = m_keptLayouts;
        for (const KeptLayout &layout : kept) {
            // Only a layout a step can still find: made at the present size, font and settings.
            if (layout.prepared && layout.settings == settings)
                paintAhead(layout.startDate, layout.boxes);
        }
    });
}

void TimelineWidget::dropPreparedLayouts()
{
    // Layouts that have been shown have the flag cleared and stay, so stepping back to them
    // remains quick.
    m_keptLayouts.removeIf([](const KeptLayout &kept) { return kept.prepared; });
    dropPaintedAhead();
}

TimelineWidget::PaintInputs TimelineWidget::paintInputs(const QDate &startDate, const QList<TimelineBox> &boxes,
                                                        std::optional<int> today, std::optional<int> nowY) const
{
    // The boxes are identified by data address and count, not by content. Copies of a QList share
    // their data, so a layout made ahead and shown later has the same address, and the list held
    // in PaintedAhead keeps that address from being reused. Writing through m_boxes would detach
    // it and lose the match. Whatever else paintTimeline comes to depend on has to be listed here
    // too, or an outdated picture could be drawn.
    return PaintInputs{boxes.constData(),
                       boxes.size(),
                       startDate,
                       layoutSettings(),
                       palette(),
                       palette().currentColorGroup(),
                       QLocale(),
                       lookFor(m_dayCount, m_compact).nowLineColor,
                       today,
                       nowY,
                       m_workdayStart,
                       m_workdayEnd,
                       m_selectedEventId,
                       visibleArea(),
                       m_device.format(),
                       m_device.pixelRatio()};
}

void TimelineWidget::paintAhead(const QDate &startDate, const QList<TimelineBox> &boxes)
{
    // Only a plain opaque background hides what lies below, and only on a device painted before.
    const QBrush &base = palette().base();
    if (!m_device.isKnown() || base.style() != Qt::SolidPattern || !base.isOpaque()
        || m_drag.showsPreview())
        return;
    // One reading of the clock serves both the column and the y, so the two cannot fall on
    // different sides of midnight.
    const QDateTime at = now();
    const std::optional<int> today = todayColumnOf(startDate, at);
    const std::optional<int> nowY =
        today ? std::optional<int>(minutesToY(at.toLocalTime().time())) : std::optional<int>();
    PaintedAhead ahead{paintInputs(startDate, boxes, today, nowY), boxes, QImage()};
    for (qsizetype i = 0; i < m_paintedAhead.size(); ++i) {
        if (m_paintedAhead.at(i).inputs == ahead.inputs) {
            // Moving the match to the front protects it from being the next one dropped.
            m_paintedAhead.move(i, 0);
            return;
        }
    }
    const QRect area = ahead.inputs.area;
    if (area.isEmpty())
        return;
    ahead.picture = m_device.picture(area);
    if (ahead.picture.isNull())
        return;
    {
        // The block ends the painter before the picture is moved into the list.
        QPainter painter(&ahead.picture);
        // paintTimeline draws in widget coordinates; the shift brings the area's corner to the
        // picture's origin, so with an area starting at y 448, row 448 lands on row 0.
        painter.translate(-area.topLeft());
        paintTimeline(painter, area, boxes, today, nowY, hourLabelRects());
    }
    // The next and the previous step and one more.
    constexpr qsizetype keptPictures = 3;
    // Dropping the last one before the new one goes to the front keeps the list at three at most.
    if (m_paintedAhead.size() >= keptPictures)
        m_paintedAhead.removeLast();
    m_paintedAhead.prepend(std::move(ahead));
}

TimelineWidget::KeptLayout TimelineWidget::layoutInputs(const QDate &startDate, const QList<Event> &occurrences,
                                                        const QHash<QString, QString> &calendarColors,
                                                        const QSet<QString> &dimmedIds,
                                                        const QSet<QString> &syncableCalendarIds,
                                                        const QList<qint64> &midnightMs) const
{
    // The trailing empty braces and false are the boxes, the hit rectangles and the prepared flag,
    // which the callers fill in afterwards.
    return KeptLayout{occurrences, calendarColors, dimmedIds, syncableCalendarIds, midnightMs, startDate,
                      layoutSettings(), {}, {}, false};
}

TimelineWidget::LayoutSettings TimelineWidget::layoutSettings() const
{
    // These are the settings, apart from the data, that decide where a box goes and what its text
    // says. A new setting that layOut reads has to be added here, or sameInputs would accept a
    // layout made under the old value.
    return LayoutSettings{m_dayCount, size(), effectiveHourHeight(), m_compact, m_timeFormat, font(),
                          QTimeZone::systemTimeZoneId()};
}

void TimelineWidget::layOut(KeptLayout &layout, const QList<QDateTime> &midnights, const LocalDates *localDates) const
{
    ++m_layoutCount;
    const TimelineLook look = lookFor(m_dayCount, m_compact);
    const int R = columnWidth();
    TimelineColumnInput input;
    input.hourHeight = layout.settings.hourHeight;
    // The 4 px are the gap on the left. A one-day widget 1000 px wide has a column of 936 and
    // boxes sharing 936 − 4 − 8 = 924; a column of 133 among several leaves 125.
    input.width = std::max(0, R - 4 - look.boxRightInset);
    input.style = look.boxStyle;
    // Read from the member, not from the layout's settings, so each caller refreshes m_fonts from
    // the widget's font before calling.
    input.fonts = m_fonts;
    input.timeFormat = m_timeFormat;
    input.calendarColors = layout.calendarColors;
    input.dimmedIds = layout.dimmedIds;
    input.syncableCalendarIds = layout.syncableCalendarIds;
    const bool boundsKnown = localDates && midnights.size() == m_dayCount + 1;
    if (boundsKnown)
        input.localDates = localDates;
    QList<TimelineBox> &boxes = layout.boxes;
    if (m_dayCount == 1) {
        input.date = layout.startDate;
        input.left = timelineGutterWidth + 4;
        if (boundsKnown) {
            input.dayStart = midnights.at(0);
            input.dayEnd = midnights.at(1);
        }
        boxes = layoutTimelineBoxes(layout.occurrences, input, &m_texts);
    } else {
        // Each column lays out only the occurrences that touch its date.
        const QList<QList<qsizetype>> perDay = boundsKnown
            ? timedOccurrencesPerDay(layout.occurrences, midnights)
            : timedOccurrencesPerDay(layout.occurrences, layout.startDate, m_dayCount);
        for (int d = 0; d < m_dayCount; ++d) {
            input.date = layout.startDate.addDays(d);
            input.left = timelineGutterWidth + R * d + 4;
            if (boundsKnown) {
                // Neighbouring columns share a midnight: the end of column d is the start of
                // column d + 1.
                input.dayStart = midnights.at(d);
                input.dayEnd = midnights.at(d + 1);
            }
            boxes.append(layoutTimelineBoxes(layout.occurrences, perDay.at(d), input, &m_texts));
        }
    }
    // One hit rectangle per box in the same order: the mouse handlers find an index in one list
    // and use it in the other.
    layout.hitRects.reserve(boxes.size());
    for (const TimelineBox &box : std::as_const(boxes))
        layout.hitRects.append(TimelineHitRect{box.eventId, box.rect, box.occurrenceStart});
}

void TimelineWidget::keepLayout(KeptLayout &&layout, bool shown) const
{
    // The one shown, the dates a step shows next and a few shown a moment ago.
    constexpr qsizetype keptLayouts = 6;
    if (m_keptLayouts.size() >= keptLayouts)
        m_keptLayouts.removeLast();
    // The shown layout goes to the front, one made ahead right behind it, so it does not displace
    // the one on screen. The minimum covers an empty list, where index 1 would be out of range.
    m_keptLayouts.insert(shown ? 0 : std::min<qsizetype>(1, m_keptLayouts.size()), std::move(layout));
}

// Equal occurrences loaded separately do not match, as the data address is compared; the kept
// layout holds its own reference, so that address cannot be reused meanwhile. The count of
// midnights rejects inputs without known bounds, since two empty lists would otherwise compare
// equal: 7 days need 8 entries.
bool TimelineWidget::sameInputs(const KeptLayout &a, const KeptLayout &b)
{
    // The occurrences first: a list that is not the kept one's (shared) data is another load.
    return a.occurrences.constData() == b.occurrences.constData() && a.occurrences.size() == b.occurrences.size()
           && a.startDate == b.startDate && a.settings == b.settings
           && a.midnightMs.size() == a.settings.dayCount + 1 && a.midnightMs == b.midnightMs
           && a.calendarColors == b.calendarColors && a.dimmedIds == b.dimmedIds
           && a.syncableCalendarIds == b.syncableCalendarIds;
}

bool TimelineWidget::isFixed(const QString &eventId)
{
    // The calendar is asked only when actions are possible; otherwise nothing counts as fixed.
    if (!m_actions.canAct())
        return false;
    // The first occurrence with the id is enough, since only its calendar matters.
    const auto occurrence = std::find_if(m_occurrences.cbegin(), m_occurrences.cend(),
                                         [&eventId](const Event &event) { return event.id == eventId; });
    if (occurrence == m_occurrences.cend())
        return false;
    const QString &calendarId = occurrence->calendarId;
    auto known = m_fixedCalendars.constFind(calendarId);
    // The answer is kept per calendar because hovering over resize zones asks again with each
    // mouse move; setData clears the answers.
    if (known == m_fixedCalendars.constEnd())
        known = m_fixedCalendars.insert(calendarId, !m_actions.changes->readOnlyReason(calendarId).isEmpty());
    return *known;
}

bool TimelineWidget::isMultiDay(const TimelineBox &box) const
{
    // An end exactly at the next midnight already has the later date, so 22:00 to 00:00 counts as
    // several days and cannot be resized by its edge.
    return box.end && box.end->toLocalTime().date() > box.start.toLocalTime().date();
}

QRect TimelineWidget::globalRect(const QRect &rect) const
{
    return QRect(mapToGlobal(rect.topLeft()), rect.size());
}

void TimelineWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
    // Palette, style and locale changes leave the boxes as they are but alter what is painted, so
    // they drop the pictures and keep the layout.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange || event->type() == QEvent::LocaleChange)
        dropPaintedAhead();
}

void TimelineWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pictures belong to the old size; the layout needs no call here because ensureLayout
    // compares sizes.
    dropPaintedAhead();
}

void TimelineWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The scrolled pixels still hold the labels as they were placed for the old top.
    for (const QRect &label : std::as_const(m_movedLabelRects))
        update(label);
    // The strip one label high at the new top, where a label may now have to be pushed down into
    // view.
    update(QRect(0, visibleArea().top(), timelineGutterWidth, 16));
}

void TimelineWidget::paintEvent(QPaintEvent *event)
{
    // The layout has to be current before m_boxes is used below, both for painting and for
    // recognising a picture.
    ensureLayout();
    QPainter painter(this);
    if (m_device.note(painter) && m_device.isKnown())
        paintPreparedAheadLater();
    const QList<QRect> labels = hourLabelRects();
    const int H = effectiveHourHeight();
    m_movedLabelRects.clear();
    for (int i = 1; i <= 23; ++i) {
        const QRect onLine(0, i * H - 8, 56, 16);
        const QRect &label = labels.at(i - 1);
        // Remembers where labels differ from their usual place, so that moveEvent can repaint
        // those spots after a scroll. For a label left out, the usual place is recorded, as that
        // is where it has to reappear.
        if (label != onLine)
            m_movedLabelRects.append(label.isNull() ? onLine : label);
    }
    const std::optional<int> today = todayColumn();
    const std::optional<int> nowY = nowLineY();
    const QRect exposed = event->rect();
    // Pictures contain no drag preview, so while one shows the timeline is painted directly.
    if (!m_paintedAhead.isEmpty() && !m_drag.showsPreview() && m_device.isKnown()) {
        const PaintInputs inputs = paintInputs(m_startDate, m_boxes, today, nowY);
        for (const PaintedAhead &ahead : std::as_const(m_paintedAhead)) {
            if (ahead.inputs == inputs && ahead.inputs.area.contains(exposed)) {
                // If the picture cannot be drawn, the loop ends and the normal painting below
                // takes over.
                if (!m_device.draw(painter, exposed, ahead.picture, inputs.area))
                    break;
                ++m_picturesDrawn;
                return;
            }
        }
    }
    paintTimeline(painter, exposed, m_boxes, today, nowY, labels);
    // Drawn last, so that the preview lies over the boxes.
    paintDragPreview(painter);
    // The pictures were let go (a change of palette, font, settings): the weeks laid out ahead
    // are painted again at idle.
    const auto prepared = [](const KeptLayout &kept) { return kept.prepared; };
    if (m_paintedAhead.isEmpty() && m_device.isKnown()
        && std::any_of(m_keptLayouts.cbegin(), m_keptLayouts.cend(), prepared))
        paintPreparedAheadLater();
}

// Paints from back to front: background, shading, today's column, grid, hour labels, current-time
// line, boxes. The order matters because later steps cover earlier ones, so a box hides the time
// line beneath it. Boxes, today and labels come as arguments so that paintAhead can paint dates
// other than the shown ones; size, fonts and working hours come from the widget.
void TimelineWidget::paintTimeline(QPainter &painter, const QRect &exposed, const QList<TimelineBox> &boxes,
                                   std::optional<int> today, std::optional<int> nowY, const QList<QRect> &labels) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const TimelineLook look = lookFor(m_dayCount, m_compact);
    const int H = effectiveHourHeight();
    const int R = columnWidth();
    const int gridRight = timelineGutterWidth + R * m_dayCount;
    const bool severalColumns = m_dayCount > 1;

    painter.fillRect(rect(), pal.base());

    QColor shade = pal.color(QPalette::WindowText);
    shade.setAlpha(18);
    for (const QRect &area : workingHoursRects())
        fillTranslucentRect(painter, area, shade);

    // With a single column the tint would cover the whole day and set nothing apart.
    if (today && severalColumns) {
        QColor highlight = pal.color(QPalette::Highlight);
        highlight.setAlpha(20);
        fillTranslucentRect(painter, QRect(timelineGutterWidth + R * *today, 0, R, height()), highlight);
    }

    painter.setPen(pal.color(QPalette::Mid));
    // 25 lines, since the one at 24 closes the last hour.
    for (int i = 0; i <= 24; ++i)
        painter.drawLine(timelineGutterWidth, i * H, gridRight, i * H);
    if (severalColumns) {
        for (int j = 0; j <= m_dayCount; ++j)
            painter.drawLine(timelineGutterWidth + R * j, 0, timelineGutterWidth + R * j, 24 * H);
    }

    painter.setFont(resizedFont(font(), -1));
    painter.setPen(pal.color(QPalette::WindowText));
    for (int i = 1; i <= 23; ++i) {
        // Index 0 belongs to hour 1; a null rectangle marks a label whose line has scrolled out
        // above the view.
        const QRect &label = labels.at(i - 1);
        if (!label.isNull())
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, hourLabel(i, m_timeFormat));
    }

    if (today && nowY) {
        // The line spans today's column only, with the dot centred on the column's left edge.
        const int left = timelineGutterWidth + R * *today;
        painter.setPen(QPen(look.nowLineColor, 2));
        painter.drawLine(left, *nowY, left + R, *nowY);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.nowLineColor);
        painter.drawEllipse(QPoint(left, *nowY), look.nowDotRadius, look.nowDotRadius);
        painter.setBrush(Qt::NoBrush);
    }

    paintTimelineBoxes(painter, boxes, exposed, look.boxStyle, m_fonts, pal.color(QPalette::WindowText),
                       m_selectedEventId);
}

QString TimelineWidget::hourLabel(int hour, const QString &timeFormat)
{
    return QLocale().toString(QTime(hour, 0), hourLabelPattern(timeFormat));
}

void TimelineWidget::paintDragPreview(QPainter &painter) const
{
    if (!m_drag.showsPreview())
        return;
    const int H = std::max(1, effectiveHourHeight());
    QRect preview = timelineDragPreviewRect(m_drag, H, columnWidth() * m_drag.dayDelta);
    // The rows are wall times: the preview shows the time the drop will store, and where a row
    // the clock skips (or the shortest length) puts it elsewhere, it goes there.
    const auto shiftTo = [H](const QDateTime &rowFace, const QDateTime &storedFace) {
        // Whole minutes first, then pixels: a stored time 60 minutes after the row moves the
        // preview by 56 px at 56 px per hour, and an equal one by nothing.
        return int(H * (rowFace.secsTo(storedFace) / 60) / 60);
    };
    QString label;
    if (m_drag.mode == DragMode::Moving) {
        const QDateTime start = movedOccurrenceStart(m_drag.instanceStart, m_drag.dayDelta, m_drag.minuteOffset);
        // The row under the dragged box, computed on a face in UTC digits, where adding minutes
        // meets no clock change. If 01:30 is dragged down by 60 minutes, the row is 02:30; should
        // the stored start read 03:30, the preview moves down one more hour.
        const QDateTime row = timelineStartFace(m_drag.instanceStart)
                                  .addDays(m_drag.dayDelta)
                                  .addSecs(qint64(m_drag.minuteOffset) * 60);
        preview.translate(0, shiftTo(row, timelineStartFace(start)));
        label = localWallTimeText(start, m_timeFormat);
        if (m_dayCount > 1) {
            // The weekday comes from the column of the pressed box, not from the occurrence's
            // start, because the pressed piece of an event over midnight may lie in a later column
            // than its start.
            const QDate date = m_startDate.addDays(m_drag.startColumn + m_drag.dayDelta);
            label.prepend(QLocale().toString(date, QStringLiteral("ddd")) + QStringLiteral("  "));
        }
    } else if (m_drag.instanceEnd) {
        const QDateTime end = resizedEnd(m_drag.instanceStart, *m_drag.instanceEnd, m_drag.minuteOffset);
        const QDateTime row = timelineEndFace(*m_drag.instanceEnd).addSecs(qint64(m_drag.minuteOffset) * 60);
        // The height follows the stored end, again with the 8 px minimum of
        // timelineDragPreviewRect, so the shift cannot turn the rectangle inside out.
        preview.setHeight(std::max(8, preview.height() + shiftTo(row, timelineEndFace(end))));
        label = tr("%1 min").arg(m_drag.instanceStart.secsTo(end) / 60);
    } else {
        // Without an end there is no length to count from, so the label reads it off the preview:
        // 84 px at 56 px per hour are 90 minutes.
        label = tr("%1 min").arg(std::max(0, preview.height() * 60 / H));
    }
    QFont labelFont = resizedFont(font(), -1, 8);
    labelFont.setWeight(QFont::Bold);
    const QPalette &pal = palette();
    paintTimelineDragPreview(painter, preview, label, pal.color(QPalette::Highlight),
                             pal.color(QPalette::WindowText), labelFont);
}

void TimelineWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const qsizetype index = firstHitIndex(hitRects(), pos);
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // hitRects() has just brought the layout up to date, so the index fits m_boxes.
    const TimelineBox &box = m_boxes.at(index);
    m_drag = beginTimelineDrag(box, pos);
    // An event over midnight is drawn in a piece per day: it moves whole, its pieces' edges are
    // not its end. A fixed event's press only selects it.
    m_pressIsFixed = isFixed(box.eventId);
    // Pending still lets an event of several days be moved; for a fixed one mouseMoveEvent keeps
    // the drag from going any further.
    if ((isMultiDay(box) || m_pressIsFixed) && m_drag.mode == DragMode::Resizing)
        m_drag.mode = DragMode::Pending;
    // The centre of the box decides, so a box that shares its column with others still gives the
    // right one. The clamp keeps the value in the range timelineDayDelta counts from.
    m_drag.startColumn = std::clamp((box.rect.center().x() - timelineGutterWidth) / dayWidth(), 0, m_dayCount - 1);
    event->accept();
}

void TimelineWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag.mode == DragMode::None) {
        // Without a drag, a move only picks the cursor. The isFixed test stands last in the
        // condition below, so its search through the occurrences runs only over a resize zone.
        const qsizetype index = firstHitIndex(hitRects(), pos);
        if (index < 0)
            setCursor(Qt::ArrowCursor);
        else if (!isMultiDay(m_boxes.at(index)) && isInResizeZone(m_boxes.at(index).rect, pos.y())
                 && !isFixed(m_boxes.at(index).eventId))
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(Qt::PointingHandCursor);
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = pos - m_drag.pressPos;
    if (m_drag.mode == DragMode::Pending) {
        // Sideways only counts where there is another column to move to.
        if (m_pressIsFixed || !passesDragThreshold(delta, m_dayCount > 1)) {
            QWidget::mouseMoveEvent(event);
            return;
        }
        // Only a pending press passes the threshold and becomes a move; a resize skips it and
        // shows as soon as the offset rounds to 15 minutes.
        m_drag.mode = DragMode::Moving;
        setCursor(Qt::ClosedHandCursor);
    }
    // Measured from the press, not from the previous event, so rounding does not add up and
    // returning to the press point gives 0 again.
    m_drag.minuteOffset = snapMinuteOffset(delta.y());
    if (m_drag.mode == DragMode::Moving)
        m_drag.dayDelta = timelineDayDelta(delta.x(), dayWidth(), m_drag.startColumn, m_dayCount);
    update();
    event->accept();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A copy, because m_drag may change while the signals below are handled.
    const TimelineDragState drag = m_drag;
    setCursor(Qt::ArrowCursor);
    // A drag brought back to its starting point has zero offsets and is treated as a click further
    // down.
    const bool moved = drag.mode == DragMode::Moving && (drag.dayDelta != 0 || drag.minuteOffset != 0);
    const bool resized = drag.mode == DragMode::Resizing && drag.minuteOffset != 0;
    if (moved || resized) {
        // Until the request returns the box stays where it was and the preview where it was
        // dropped: for a series it first asks which occurrences the change covers.
        const QPointer<TimelineWidget> alive(this);
        if (moved)
            emit eventMoveRequested(drag.eventId, drag.instanceStart, drag.dayDelta, drag.minuteOffset);
        else
            emit eventResizeRequested(drag.eventId, drag.instanceStart, drag.minuteOffset);
        // A slot may have deleted the widget during the signal; the QPointer is then null and no
        // member may be touched.
        if (alive) {
            m_drag = TimelineDragState();
            update();
        }
        event->accept();
        return;
    }
    m_drag = TimelineDragState();
    update();
    const QPoint pos = event->position().toPoint();
    const qsizetype topmost = topmostHitIndex(hitRects(), pos);
    if (topmost < 0) {
        // A click on empty space clears the selection and reports it with an empty id.
        m_selectedEventId.clear();
        m_focusedStart = QDateTime();
        emit eventSelected(QString(), QDateTime(), QRect());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The first box of that event under the point: the occurrence a press there would drag.
    const QString eventId = m_hitRects.at(topmost).eventId;
    qsizetype index = topmost;
    for (qsizetype i = 0; i < m_hitRects.size(); ++i) {
        if (m_hitRects.at(i).eventId == eventId && m_hitRects.at(i).rect.contains(pos)) {
            index = i;
            break;
        }
    }
    const TimelineBox &box = m_boxes.at(index);
    // Start and rectangle are taken before the signal, since `box` refers into m_boxes, which a
    // slot may replace by loading new data.
    const QDateTime start = box.start;
    const QRect screenRect = globalRect(box.rect);
    m_selectedEventId = eventId;
    m_focusedStart = start;
    emit eventSelected(eventId, start, screenRect);
    event->accept();
}

void TimelineWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const qsizetype index = topmostHitIndex(hitRects(), pos);
    if (index >= 0) {
        emit eventActivated(m_hitRects.at(index).eventId);
        event->accept();
        return;
    }
    const int column = columnAt(int(event->position().x()));
    // columnAt gives −1 over the hour gutter, where there is no date to create anything on.
    if (column < 0 || !m_startDate.isValid()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QTime time = timelinePointerTime(int(event->position().y()), effectiveHourHeight());
    emit emptySlotActivated(m_startDate.addDays(column), time);
    event->accept();
}

void TimelineWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const qsizetype index = topmostHitIndex(hitRects(), event->pos());
    if (index < 0) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // The box's own occurrence start, not the start of the part this day shows.
    emit eventContextRequested(m_hitRects.at(index).eventId, m_boxes.at(index).start, event->globalPos());
    event->accept();
}

void TimelineWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // An ignored wheel event goes on to the parent, so plain scrolling still works over the
        // timeline.
        event->ignore();
        return;
    }
    // Qt reports 120 units per usual wheel notch: 240 gives 2, −120 gives −1. A smaller step of 60
    // gives 0 and is accepted without a signal.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        emit zoomRequested(notches);
    event->accept();
}

bool TimelineWidget::stepFocus(bool forward)
{
    // Steps through the occurrences and not the boxes, so an event over midnight is visited once
    // although it has a box on each day.
    const std::optional<TimelineFocus> next =
        steppedTimelineFocus(m_occurrences, TimelineFocus{m_selectedEventId, m_focusedStart}, forward);
    if (!next)
        return false;
    m_selectedEventId = next->eventId;
    m_focusedStart = next->start;
    update();
    emit eventFocused(next->eventId);
    return true;
}

void TimelineWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool forward = (key == Qt::Key_Tab && !shift) || key == Qt::Key_Down;
    // Shift+Tab usually arrives as Key_Backtab; the test also takes Key_Tab with Shift held.
    const bool back = (key == Qt::Key_Tab && shift) || key == Qt::Key_Backtab || key == Qt::Key_Up;
    if (forward || back) {
        if (stepFocus(forward))
            event->accept();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_selectedEventId.isEmpty()) {
        const QList<TimelineBox> &laid = boxes();
        // The focused occurrence may have no box on the shown days; the signal then carries the
        // remembered start and an empty rectangle.
        const qsizetype index = focusedBoxIndex(laid, TimelineFocus{m_selectedEventId, m_focusedStart});
        if (index >= 0)
            emit eventSelected(m_selectedEventId, laid.at(index).start, globalRect(laid.at(index).rect));
        else
            emit eventSelected(m_selectedEventId, m_focusedStart, QRect());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimelineWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimelineWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimelineWidget::dropEvent(QDropEvent *event)
{
    // A task takes the time under the pointer on the date of its column. With one column the
    // whole width is the shown date; with several, the hour gutter belongs to none.
    const QPoint pos = event->position().toPoint();
    const int column = m_dayCount == 1 ? 0 : columnAt(pos.x());
    // Stays invalid over the gutter or without a start date; handleViewDrop is still called and
    // decides whether the drop is taken.
    QDateTime dropTime;
    if (column >= 0 && m_startDate.isValid()) {
        const QTime time = timelinePointerTime(qRound(event->position().y()), effectiveHourHeight());
        dropTime = localWallTime(m_startDate.addDays(column), time);
    }
    if (handleViewDrop(m_actions, event->mimeData(), dropTime, false, mapToGlobal(pos), this))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool TimelineWidget::focusNextPrevChild(bool)
{
    // Returning false keeps Qt from moving the focus to another widget on Tab, so the key reaches
    // keyPressEvent and steps between occurrences.
    return false;
}
