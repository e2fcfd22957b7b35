/*
 * Paints a run of days as columns over 24 hours and turns pointer, wheel, key and drop input into
 * signals. Setters that affect the boxes only mark the layout stale; the next paint, or the next
 * call of `boxes()` or `hitRects()`, rebuilds it, so handlers go through one of these before they
 * index `m_boxes`. The box and hit lists run in parallel, and one index serves both. A drag lives
 * in `m_drag` from press to release and is drawn as a preview, with the occurrences left
 * untouched. The selection is an event id plus the start of one occurrence, shared by clicks and
 * keys.
 */
#include "views/weektimelinewidget.h"

#include "views/formsport.h"
#include "views/localdates.h"
#include "views/taskdrop.h"
#include "views/timelinegeometry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QColor nowLineColor(220, 53, 69);

} // namespace

WeekTimelineWidget::WeekTimelineWidget(QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(800);
    // The fixed vertical policy holds a parent layout to the height from `sizeHint`, which is what
    // makes the hour height set the widget's height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is down, and `mouseMoveEvent`
    // could not change the cursor on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
}

WeekTimelineWidget::~WeekTimelineWidget() = default;

// The selection, its focused start and a running drag are kept; only the data and what is derived
// from it are replaced.
void WeekTimelineWidget::setData(const QDate &startDate, int dayCount, const QList<Event> &occurrences,
                                 const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                                 const QSet<QString> &syncableCalendarIds)
{
    m_startDate = startDate;
    // `columnWidth` divides by the day count, so it must not drop below 1.
    m_dayCount = std::max(1, dayCount);
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_syncableCalendarIds = syncableCalendarIds;
    m_multiDayEventIds.clear();
    // Local dates from the zone's offsets over the shown days (a day to spare on each side);
    // instants outside take the full conversion.
    const LocalDates localDates(QDateTime(m_startDate, QTime(0, 0), Qt::LocalTime),
                                QDateTime(m_startDate.addDays(m_dayCount), QTime(0, 0), Qt::LocalTime));
    for (const Event &occurrence : std::as_const(m_occurrences)) {
        if (occurrence.isAllDay || !occurrence.endTime)
            continue;
        // Compares dates, not duration: 23:00 to 00:00 already ends on the next date and counts as
        // multi-day. One such occurrence is enough to put the event's id in the set.
        if (localDates.dateOf(*occurrence.endTime) > localDates.dateOf(occurrence.startTime))
            m_multiDayEventIds.insert(occurrence.id);
    }
    invalidateLayout();
}

void WeekTimelineWidget::setSelectedEventId(const QString &eventId)
{
    // Setting the same id again keeps the focused occurrence, so a caller may echo the selection
    // back without losing the place the keys step from.
    if (eventId == m_selectedEventId)
        return;
    m_selectedEventId = eventId;
    m_focusedStart = QDateTime();
    update();
}

void WeekTimelineWidget::setWorkingHours(int startHour, int endHour)
{
    startHour = std::clamp(startHour, 0, 24);
    endHour = std::clamp(endHour, 0, 24);
    if (startHour == m_workdayStart && endHour == m_workdayEnd)
        return;
    m_workdayStart = startHour;
    m_workdayEnd = endHour;
    // The hours affect only the shading, so a repaint is enough and the box layout stays valid.
    update();
}

void WeekTimelineWidget::setHourHeight(int pixels)
{
    if (pixels == m_hourHeight || pixels <= 0)
        return;
    m_hourHeight = pixels;
    // Tells the parent layout that `sizeHint` has changed; the boxes need their own invalidation
    // because their y positions depend on the hour height.
    updateGeometry();
    invalidateLayout();
}

void WeekTimelineWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    invalidateLayout();
}

void WeekTimelineWidget::setTimeFormat(const QString &format)
{
    if (format == m_timeFormat)
        return;
    m_timeFormat = format;
    invalidateLayout();
}

void WeekTimelineWidget::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    update();
}

QDateTime WeekTimelineWidget::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int WeekTimelineWidget::effectiveHourHeight() const
{
    // The `::` is needed: inside the class the plain name finds this method, which hides the free
    // function.
    return ::effectiveHourHeight(m_hourHeight, height());
}

int WeekTimelineWidget::dayWidth() const
{
    // The lower bound makes this usable as a divisor even when the widget is no wider than the
    // gutter.
    return std::max(1, columnWidth());
}

int WeekTimelineWidget::columnWidth() const
{
    // Integer division leaves the remainder unused at the right edge: 705 pixels beside the gutter
    // over 7 days give columns of 100 and a spare strip of 5.
    return std::max(0, width() - timelineGutterWidth) / m_dayCount;
}

int WeekTimelineWidget::minutesToY(const QTime &time) const
{
    return timelineMinutesToY(effectiveHourHeight(), time);
}

int WeekTimelineWidget::dateTimeToY(const QDateTime &dateTime, const QDate &columnDate) const
{
    return timelineDateTimeToY(effectiveHourHeight(), dateTime, columnDate);
}

int WeekTimelineWidget::snapMinuteOffset(int dy) const
{
    return ::snapMinuteOffset(dy, effectiveHourHeight());
}

int WeekTimelineWidget::columnAt(int x) const
{
    if (x < timelineGutterWidth)
        return -1;
    // The clamp gives the spare strip right of the last column to that column: with 7 columns of
    // 100 pixels, an offset of 703 yields 7 and becomes 6.
    return std::clamp((x - timelineGutterWidth) / dayWidth(), 0, m_dayCount - 1);
}

const QList<TimelineHitRect> &WeekTimelineWidget::hitRects() const
{
    // The reference points into the cache, so its contents change with the next layout.
    ensureLayout();
    return m_hitRects;
}

const QList<TimelineBox> &WeekTimelineWidget::boxes() const
{
    ensureLayout();
    return m_boxes;
}

std::optional<int> WeekTimelineWidget::todayColumn() const
{
    if (!m_startDate.isValid())
        return std::nullopt;
    // The difference in days is the column index: 0 on the start date, negative when today lies
    // before the range.
    const qint64 column = m_startDate.daysTo(now().toLocalTime().date());
    if (column < 0 || column >= m_dayCount)
        return std::nullopt;
    return int(column);
}

std::optional<int> WeekTimelineWidget::nowLineY() const
{
    if (!todayColumn())
        return std::nullopt;
    return minutesToY(now().toLocalTime().time());
}

QSize WeekTimelineWidget::sizeHint() const
{
    // Uses the set hour height, not the stretched one, so the hint does not feed back on the
    // current size. The default of 56 gives 1344 pixels.
    return QSize(1000, m_hourHeight * 24);
}

void WeekTimelineWidget::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

// Rebuilds the boxes and hit rectangles if an input or the size has changed. It is const and
// writes mutable members, so that getters and painting can call it.
void WeekTimelineWidget::ensureLayout() const
{
    // Comparing the size here catches a resize without a resize handler.
    if (m_layoutValid && m_layoutSize == size())
        return;
    // Set before the date check, so an invalid start date counts as a finished, empty layout and
    // is not retried on each call.
    m_layoutValid = true;
    m_layoutSize = size();
    m_fonts = TimelineBoxFonts::fromWidgetFont(font());
    m_boxes.clear();
    m_hitRects.clear();
    if (!m_startDate.isValid())
        return;
    const int R = columnWidth();
    TimelineColumnInput input;
    input.hourHeight = effectiveHourHeight();
    // Leaves 4 pixels free on both sides of a column together with the offset in `input.left`: a
    // column of 100 pixels gets 92 for its boxes.
    input.width = std::max(0, R - 8);
    input.style = TimelineBoxStyle::week(m_compact);
    input.fonts = m_fonts;
    input.timeFormat = m_timeFormat;
    input.calendarColors = m_calendarColors;
    input.dimmedIds = m_dimmedIds;
    input.syncableCalendarIds = m_syncableCalendarIds;
    // Each column lays out only the occurrences that touch its date.
    const QList<QList<qsizetype>> perDay = timedOccurrencesPerDay(m_occurrences, m_startDate, m_dayCount);
    for (int d = 0; d < m_dayCount; ++d) {
        input.date = m_startDate.addDays(d);
        input.left = timelineGutterWidth + R * d + 4;
        m_boxes.append(layoutTimelineBoxes(m_occurrences, perDay.at(d), input, &m_texts));
    }
    m_hitRects.reserve(m_boxes.size());
    // Keeps the order of `m_boxes`; the handlers look up a hit rectangle and then use its index on
    // the boxes.
    for (const TimelineBox &box : std::as_const(m_boxes))
        m_hitRects.append(TimelineHitRect{box.eventId, box.rect, box.occurrenceStart});
}

bool WeekTimelineWidget::isMultiDay(const TimelineBox &box) const
{
    // Judges the occurrence's own start and end, not the part shown in this column, and a box
    // without an end is not multi-day. Such boxes cannot be dragged or resized.
    return box.end && box.end->toLocalTime().date() > box.start.toLocalTime().date();
}

QRect WeekTimelineWidget::globalRect(const QRect &rect) const
{
    return QRect(mapToGlobal(rect.topLeft()), rect.size());
}

void WeekTimelineWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The layout caches fonts derived from the widget font, so the boxes would keep the old ones
    // without this.
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
}

// Draws from back to front: background, shading, today's column, grid, hour labels, current-time
// line, boxes and finally the drag preview. Moving a step changes what covers what.
void WeekTimelineWidget::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const int H = effectiveHourHeight();
    const int R = columnWidth();
    const int gridRight = timelineGutterWidth + R * m_dayCount;

    painter.fillRect(rect(), pal.base());

    QColor shade = pal.color(QPalette::WindowText);
    shade.setAlpha(18);
    for (const QRect &area : workingHoursShading(m_workdayStart, m_workdayEnd, H, timelineGutterWidth,
                                                 R * m_dayCount, height()))
        fillTranslucentRect(painter, area, shade);

    const std::optional<int> today = todayColumn();
    if (today) {
        QColor highlight = pal.color(QPalette::Highlight);
        highlight.setAlpha(20);
        fillTranslucentRect(painter, QRect(timelineGutterWidth + R * *today, 0, R, height()), highlight);
    }

    painter.setPen(pal.color(QPalette::Mid));
    for (int i = 0; i <= 24; ++i)
        painter.drawLine(timelineGutterWidth, i * H, gridRight, i * H);
    for (int j = 0; j <= m_dayCount; ++j)
        painter.drawLine(timelineGutterWidth + R * j, 0, timelineGutterWidth + R * j, 24 * H);

    painter.setFont(resizedFont(font(), -1));
    painter.setPen(pal.color(QPalette::WindowText));
    // Each label is a strip of 16 pixels centred on its hour line. Hour 0 is left out because its
    // strip would start at y = -8, above the widget.
    for (int i = 1; i <= 23; ++i) {
        painter.drawText(QRect(0, i * H - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QTime(i, 0).toString(QStringLiteral("h AP")));
    }

    if (const std::optional<int> y = nowLineY()) {
        const int left = timelineGutterWidth + R * *today;
        painter.setPen(QPen(nowLineColor, 2));
        painter.drawLine(left, *y, left + R, *y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(nowLineColor);
        painter.drawEllipse(QPoint(left, *y), 4, 4);
        painter.setBrush(Qt::NoBrush);
    }

    paintTimelineBoxes(painter, m_boxes, event->rect(), TimelineBoxStyle::week(m_compact), m_fonts,
                       pal.color(QPalette::WindowText), m_selectedEventId);
    paintDragPreview(painter);
}

void WeekTimelineWidget::paintDragPreview(QPainter &painter) const
{
    if (!m_drag.showsPreview())
        return;
    const int H = std::max(1, effectiveHourHeight());
    // The sideways shift uses the painted column width, so the preview lines up with the grid.
    const QRect preview = timelineDragPreviewRect(m_drag, H, columnWidth() * m_drag.dayDelta);
    QString label;
    if (m_drag.mode == DragMode::Moving) {
        // Turns the preview's top back into a time of day: at 56 pixels per hour, y = 532 gives
        // 570 minutes, or 9:30. The upper bound of 1425 is 23:45, which keeps the hour within what
        // `QTime` accepts.
        const int minutes = std::clamp(preview.top() * 60 / H, 0, 1425);
        const QDate date = m_startDate.addDays(m_drag.startColumn + m_drag.dayDelta);
        label = QLocale().toString(date, QStringLiteral("ddd")) + QStringLiteral("  ")
            + QTime(minutes / 60, minutes % 60).toString(m_timeFormat);
    } else {
        // Here the height is the duration: 84 pixels at 56 per hour read as 90 minutes.
        label = tr("%1 min").arg(std::max(0, preview.height() * 60 / H));
    }
    QFont labelFont = resizedFont(font(), -1, 8);
    labelFont.setWeight(QFont::Bold);
    const QPalette &pal = palette();
    paintTimelineDragPreview(painter, preview, label, pal.color(QPalette::Highlight),
                             pal.color(QPalette::WindowText), labelFont);
}

void WeekTimelineWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Calling `hitRects()` brings the layout up to date first, which makes the index valid for
    // `m_boxes`.
    const qsizetype index = firstHitIndex(hitRects(), pos);
    if (index < 0 || isMultiDay(m_boxes.at(index))) {
        QWidget::mousePressEvent(event);
        return;
    }
    const TimelineBox &box = m_boxes.at(index);
    m_drag = beginTimelineDrag(box, pos);
    // The column comes from the box's centre, not the pointer. It is the base for limiting the day
    // shift and for the date in the preview label.
    m_drag.startColumn = std::clamp((box.rect.center().x() - timelineGutterWidth) / dayWidth(), 0, m_dayCount - 1);
    event->accept();
}

void WeekTimelineWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // With no drag running, a move only picks the cursor: an arrow over empty space and multi-day
    // boxes, a vertical resize cursor in the resize zone, a hand elsewhere on a box.
    if (m_drag.mode == DragMode::None) {
        const qsizetype index = firstHitIndex(hitRects(), pos);
        if (index < 0 || isMultiDay(m_boxes.at(index)))
            setCursor(Qt::ArrowCursor);
        else if (isInResizeZone(m_boxes.at(index).rect, pos.y()))
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(Qt::PointingHandCursor);
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = pos - m_drag.pressPos;
    if (m_drag.mode == DragMode::Pending) {
        // Until the pointer passes the threshold the drag stays pending, so a slightly shaky click
        // still ends as a selection on release.
        if (!passesDragThreshold(delta, true)) {
            QWidget::mouseMoveEvent(event);
            return;
        }
        m_drag.mode = DragMode::Moving;
        setCursor(Qt::ClosedHandCursor);
    }
    // Measured from the press position each time, not added up, so rounding to steps does not
    // accumulate.
    m_drag.minuteOffset = snapMinuteOffset(delta.y());
    // A resize changes only minutes; its day shift is left alone however far the pointer moves
    // sideways.
    if (m_drag.mode == DragMode::Moving)
        m_drag.dayDelta = timelineDayDelta(delta.x(), dayWidth(), m_drag.startColumn, m_dayCount);
    update();
    event->accept();
}

void WeekTimelineWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag is copied and reset before any signal goes out, so a slot that calls back into the
    // widget finds no drag in progress.
    const TimelineDragState drag = m_drag;
    m_drag = TimelineDragState();
    setCursor(Qt::ArrowCursor);
    update();
    // A move dragged back to its starting slot has no offset and falls through to the click
    // handling below.
    if (drag.mode == DragMode::Moving && (drag.dayDelta != 0 || drag.minuteOffset != 0)) {
        emit eventMoveRequested(drag.eventId, drag.instanceStart, drag.dayDelta, drag.minuteOffset);
        event->accept();
        return;
    }
    if (drag.mode == DragMode::Resizing && drag.minuteOffset != 0) {
        emit eventResizeRequested(drag.eventId, drag.instanceStart, drag.minuteOffset);
        event->accept();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const qsizetype index = topmostHitIndex(hitRects(), pos);
    if (index < 0) {
        // A click on empty space clears the selection and reports it with an empty id, a null
        // start and a null rectangle.
        m_selectedEventId.clear();
        m_focusedStart = QDateTime();
        emit eventSelected(QString(), QDateTime(), QRect());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const TimelineBox &box = m_boxes.at(index);
    // Copies are taken because a slot may replace the data while the signal is being handled,
    // which would leave a reference into `m_boxes` dangling.
    const QString eventId = box.eventId;
    const QDateTime start = box.start;
    const QRect screenRect = globalRect(box.rect);
    m_selectedEventId = eventId;
    m_focusedStart = start;
    emit eventSelected(eventId, start, screenRect);
    event->accept();
}

void WeekTimelineWidget::mouseDoubleClickEvent(QMouseEvent *event)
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
    // No box was hit: the column and height name an empty slot, unless the pointer is in the
    // gutter or no start date is set.
    const int column = columnAt(int(event->position().x()));
    if (column < 0 || !m_startDate.isValid()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit emptySlotActivated(m_startDate.addDays(column), timelinePointerTime(pos.y(), effectiveHourHeight()));
    event->accept();
}

void WeekTimelineWidget::contextMenuEvent(QContextMenuEvent *event)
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

void WeekTimelineWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The base class ignores the event, which lets it travel on to a parent such as a scroll
        // area.
        QWidget::wheelEvent(event);
        return;
    }
    // Qt counts 120 per wheel notch, so 240 gives 2 and -120 gives -1. A smaller delta truncates
    // to 0 and emits nothing, yet is still accepted and does not scroll the parent.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        emit zoomRequested(notches);
    event->accept();
}

// Moves the selection to the neighbouring occurrence and announces it with `eventFocused`, not
// `eventSelected`. Returns false, with nothing changed, when there is no occurrence to step to.
bool WeekTimelineWidget::stepFocus(bool forward)
{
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

void WeekTimelineWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool forward = (key == Qt::Key_Tab && !shift) || key == Qt::Key_Down;
    // Qt usually reports Shift+Tab as `Key_Backtab`, so both forms are checked.
    const bool back = (key == Qt::Key_Tab && shift) || key == Qt::Key_Backtab || key == Qt::Key_Up;
    if (forward || back) {
        if (stepFocus(forward))
            event->accept();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    // Enter reports the focused occurrence with its screen rectangle; if it has no box in the
    // current layout, the stored start and a null rectangle are sent instead.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_selectedEventId.isEmpty()) {
        const QList<TimelineBox> &laid = boxes();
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

void WeekTimelineWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WeekTimelineWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WeekTimelineWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QStringList paths = icsPathsFromMime(mime);
    // Calendar files are handled before the column test, so they may be dropped anywhere, the hour
    // gutter included.
    if (!paths.isEmpty()) {
        // Any task in the same drop is ignored; without the import the drop is refused.
        const auto &import = formsPort().importIcs;
        if (!import) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        import(paths);
        return;
    }
    const QString taskId = taskIdFromMime(mime);
    const QPoint pos = event->position().toPoint();
    const int column = columnAt(pos.x());
    // A task needs a date, so a drop in the gutter is refused here even though the drag was
    // accepted while moving over it.
    if (taskId.isEmpty() || column < 0 || !m_startDate.isValid()) {
        event->ignore();
        return;
    }
    const QTime time = timelinePointerTime(qRound(event->position().y()), effectiveHourHeight());
    event->acceptProposedAction();
    emit taskDropped(taskId, QDateTime(m_startDate.addDays(column), time, Qt::LocalTime), mapToGlobal(pos));
}

// Returning false stops Qt from using Tab to move between widgets; the key then reaches
// `keyPressEvent`, which steps through the occurrences.
bool WeekTimelineWidget::focusNextPrevChild(bool)
{
    return false;
}
