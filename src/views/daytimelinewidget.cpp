/*
 * Paints one day as a vertical timeline and turns mouse, key, wheel and drop input into signals or
 * a drop handler call. Setters that affect the boxes mark the layout stale, and the next paint or
 * hit test rebuilds it through ensureLayout; the other setters just repaint. The box list and the
 * hit rectangles are built together in the same order, so an index found in one is used in the
 * other, provided hitRects() or boxes() ran first. Press, move and release share one drag state.
 * Moving or resizing never alters the stored occurrences: the owner gets a request signal, and new
 * data arrives through setData.
 */
#include "views/daytimelinewidget.h"

#include "theme/theme.h"
#include "views/localdates.h"
#include "views/taskdrop.h"
#include "views/timelinegeometry.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

constexpr int boxLeft = 68;          // gutter plus 4 px
constexpr int boxRightMargin = 8;

} // namespace

DayTimelineWidget::DayTimelineWidget(const ViewActionContext &actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
{
}

DayTimelineWidget::~DayTimelineWidget() = default;

// Selection, focused start and a running drag are left as they are. Multi-day status is kept per
// event id, so one occurrence that crosses midnight stops press-dragging for all occurrences that
// share its id.
void DayTimelineWidget::setData(const QList<Event> &occurrences, const QHash<QString, QString> &calendarColors,
                                const QSet<QString> &dimmedIds, const QSet<QString> &syncableCalendarIds)
{
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_syncableCalendarIds = syncableCalendarIds;
    m_multiDayEventIds.clear();
    // Local dates from the zone's offsets over the occurrences' starts; an instant outside that
    // span (a later end) takes the full conversion.
    qint64 firstMs = std::numeric_limits<qint64>::max();
    // The bounds start crossed over, so firstMs <= lastMs holds only once a valid start has been
    // seen. With an empty list, or one of invalid starts, the default LocalDates is used instead
    // of a meaningless span.
    qint64 lastMs = std::numeric_limits<qint64>::min();
    for (const Event &occurrence : std::as_const(m_occurrences)) {
        if (!occurrence.startTime.isValid())
            continue;
        const qint64 ms = occurrence.startTime.toMSecsSinceEpoch();
        firstMs = std::min(firstMs, ms);
        lastMs = std::max(lastMs, ms);
    }
    const LocalDates localDates = firstMs <= lastMs
                                      ? LocalDates(QDateTime::fromMSecsSinceEpoch(firstMs, Qt::UTC),
                                                   QDateTime::fromMSecsSinceEpoch(lastMs, Qt::UTC))
                                      : LocalDates();
    for (const Event &occurrence : std::as_const(m_occurrences)) {
        const QDate startDate = localDates.dateOf(occurrence.startTime);
        // Without an end the start date stands in, so such an occurrence never counts as
        // multi-day. An end at exactly midnight belongs to the next date: 22:00 to 00:00 is
        // counted as multi-day.
        const QDate endDate = occurrence.endTime ? localDates.dateOf(*occurrence.endTime) : startDate;
        if (endDate > startDate)
            m_multiDayEventIds.insert(occurrence.id);
    }
    invalidateLayout();
}

void DayTimelineWidget::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    invalidateLayout();
}

void DayTimelineWidget::setSelectedEventId(const QString &eventId)
{
    if (eventId == m_selectedEventId)
        return;
    m_selectedEventId = eventId;
    // The focused start belongs to the previous event and would match no occurrence of the new
    // one. Setting the same id again returns above, which keeps the focus on the occurrence
    // already chosen.
    m_focusedStart = QDateTime();
    update();
}

void DayTimelineWidget::setWorkingHours(int startHour, int endHour)
{
    // Clamping comes before the comparison, so an out-of-range value such as 30 equals a stored 24
    // and causes no repaint.
    startHour = std::clamp(startHour, 0, 24);
    endHour = std::clamp(endHour, 0, 24);
    if (startHour == m_workdayStart && endHour == m_workdayEnd)
        return;
    m_workdayStart = startHour;
    m_workdayEnd = endHour;
    update();
}

void DayTimelineWidget::setHourHeight(int pixels)
{
    if (pixels == m_hourHeight || pixels <= 0)
        return;
    m_hourHeight = pixels;
    // sizeHint() depends on the hour height, so the parent layout has to be told to ask for it
    // again.
    updateGeometry();
    invalidateLayout();
}

void DayTimelineWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    invalidateLayout();
}

void DayTimelineWidget::setTimeFormat(const QString &format)
{
    if (format == m_timeFormat)
        return;
    m_timeFormat = format;
    invalidateLayout();
}

void DayTimelineWidget::setClock(std::function<QDateTime()> clock)
{
    // Nothing here runs a timer: the current-time line is placed anew whenever the widget
    // repaints.
    m_clock = std::move(clock);
    update();
}

QDateTime DayTimelineWidget::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int DayTimelineWidget::effectiveHourHeight() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::effectiveHourHeight(m_hourHeight, height());
}

int DayTimelineWidget::minutesToY(const QTime &time) const
{
    return timelineMinutesToY(effectiveHourHeight(), time);
}

int DayTimelineWidget::dateTimeToY(const QDateTime &dateTime) const
{
    return timelineDateTimeToY(effectiveHourHeight(), dateTime, m_date);
}

const QList<TimelineHitRect> &DayTimelineWidget::hitRects() const
{
    // Hit tests can come before the first paint or between a change and its paint, so the layout
    // is brought up to date here. The returned reference is to a member that the next layout
    // refills, so copy what must outlive it.
    ensureLayout();
    return m_hitRects;
}

const QList<TimelineBox> &DayTimelineWidget::boxes() const
{
    ensureLayout();
    return m_boxes;
}

QList<QRect> DayTimelineWidget::workingHoursRects() const
{
    return workingHoursShading(m_workdayStart, m_workdayEnd, effectiveHourHeight(), timelineGutterWidth,
                               width() - timelineGutterWidth, height());
}

std::optional<int> DayTimelineWidget::nowLineY() const
{
    // The clock may hand back a time in another zone, while m_date and the vertical scale are
    // local.
    const QDateTime current = now().toLocalTime();
    if (!m_date.isValid() || current.date() != m_date)
        return std::nullopt;
    return minutesToY(current.time());
}

void DayTimelineWidget::setDragState(const TimelineDragState &drag)
{
    // The preview is drawn over the finished boxes, so a drag needs a repaint but no new layout.
    m_drag = drag;
    update();
}

QSize DayTimelineWidget::sizeHint() const
{
    // Uses the hour height as set, not the stretched one, which depends on the current height and
    // would make the hint follow the widget's own size. At the default 56 pixels the hint is 1344
    // high.
    return QSize(800, m_hourHeight * 24);
}

void DayTimelineWidget::invalidateLayout()
{
    // Just marks the layout stale, so several setters in a row cost a single rebuild.
    m_layoutValid = false;
    update();
}

void DayTimelineWidget::ensureLayout() const
{
    // Comparing the size catches resizes without a resize handler; both the box width and the
    // effective hour height depend on it.
    if (m_layoutValid && m_layoutSize == size())
        return;
    m_layoutValid = true;
    m_layoutSize = size();
    m_fonts = TimelineBoxFonts::fromWidgetFont(font());
    TimelineColumnInput input;
    input.date = m_date;
    input.hourHeight = effectiveHourHeight();
    input.left = boxLeft;
    // A widget narrower than the margins would give a negative width: 60 - 68 - 8 is -16, which
    // becomes 0.
    input.width = std::max(0, width() - boxLeft - boxRightMargin);
    input.style = TimelineBoxStyle::day(m_compact);
    input.fonts = m_fonts;
    input.timeFormat = m_timeFormat;
    input.calendarColors = m_calendarColors;
    input.dimmedIds = m_dimmedIds;
    input.syncableCalendarIds = m_syncableCalendarIds;
    m_boxes = m_date.isValid() ? layoutTimelineBoxes(m_occurrences, input, &m_texts) : QList<TimelineBox>();
    m_hitRects.clear();
    m_hitRects.reserve(m_boxes.size());
    // Keeps one hit rectangle per box in the same order; the mouse handlers index both lists with
    // one number.
    for (const TimelineBox &box : std::as_const(m_boxes))
        m_hitRects.append(TimelineHitRect{box.eventId, box.rect, box.occurrenceStart});
}

void DayTimelineWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
}

void DayTimelineWidget::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const int H = effectiveHourHeight();
    const int w = width();

    // Later steps cover earlier ones: background, shading, hour lines, labels, current-time line,
    // boxes and last the drag preview. The current-time line therefore runs beneath the boxes.
    painter.fillRect(rect(), pal.base());

    QColor shade = pal.color(QPalette::WindowText);
    shade.setAlpha(18);
    for (const QRect &area : workingHoursRects())
        fillTranslucentRect(painter, area, shade);

    painter.setPen(pal.color(QPalette::Mid));
    for (int i = 0; i <= 24; ++i)
        painter.drawLine(timelineGutterWidth, i * H, w, i * H);

    painter.setFont(resizedFont(font(), -1));
    painter.setPen(pal.color(QPalette::WindowText));
    // Hours 0 and 24 get no label, since text centred on the top or bottom edge would be cut in
    // half.
    for (int i = 1; i <= 23; ++i) {
        painter.drawText(QRect(0, i * H - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QTime(i, 0).toString(QStringLiteral("h AP")));
    }

    if (const std::optional<int> y = nowLineY()) {
        painter.setPen(QPen(Theme::danger(), 2));
        painter.drawLine(timelineGutterWidth, *y, w, *y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::danger());
        painter.drawEllipse(QPoint(timelineGutterWidth, *y), 5, 5);
        painter.setBrush(Qt::NoBrush);
    }

    paintTimelineBoxes(painter, m_boxes, event->rect(), TimelineBoxStyle::day(m_compact), m_fonts,
                       pal.color(QPalette::WindowText), m_selectedEventId);

    paintDragPreview(painter);
}

void DayTimelineWidget::paintDragPreview(QPainter &painter) const
{
    if (!m_drag.showsPreview())
        return;
    // H is a divisor below, so it must not be 0.
    const int H = std::max(1, effectiveHourHeight());
    const QRect preview = timelineDragPreviewRect(m_drag, H);
    QString label;
    if (m_drag.mode == DragMode::Moving) {
        // Turns pixels back into minutes: at 56 pixels per hour a top of 504 gives 540, shown as
        // 09:00. The upper limit 1425 is 23:45; 1440 would ask QTime for hour 24, which is
        // invalid.
        const int minutes = std::clamp(preview.top() * 60 / H, 0, 1425);
        label = QTime(minutes / 60, minutes % 60).toString(m_timeFormat);
    } else {
        label = tr("%1 min").arg(std::max(0, preview.height() * 60 / H));
    }
    QFont labelFont = resizedFont(font(), -1, 8);
    labelFont.setWeight(QFont::Bold);
    paintTimelineDragPreview(painter, preview, label, Theme::accent(), Theme::textPrimary(), labelFont);
}

QRect DayTimelineWidget::globalRect(const QRect &rect) const
{
    return QRect(mapToGlobal(rect.topLeft()), rect.size());
}

void DayTimelineWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const qsizetype index = firstHitIndex(hitRects(), pos);
    // Multi-day events start no drag, so the mode stays None and the release is handled as a plain
    // click.
    if (index < 0 || m_multiDayEventIds.contains(m_boxes.at(index).eventId)) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_drag = beginTimelineDrag(m_boxes.at(index), pos);
    event->accept();
}

void DayTimelineWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag.mode == DragMode::None) {
        const qsizetype index = firstHitIndex(hitRects(), pos);
        if (index < 0 || m_multiDayEventIds.contains(m_boxes.at(index).eventId))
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
        // Until the pointer has moved far enough the press stays pending, and a release then
        // counts as a click. Once Moving, the mode does not return to Pending.
        if (!passesDragThreshold(delta, false)) {
            QWidget::mouseMoveEvent(event);
            return;
        }
        m_drag.mode = DragMode::Moving;
        setCursor(Qt::ClosedHandCursor);
    }
    // Measured from the press point rather than the last move, so snapping errors do not add up.
    m_drag.minuteOffset = snapMinuteOffset(delta.y(), effectiveHourHeight());
    update();
    event->accept();
}

void DayTimelineWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const TimelineDragState drag = m_drag;
    // The shared state is reset before any signal goes out, so a slot that repaints or opens a
    // dialog finds no drag under way; the local copy serves the rest of this method.
    m_drag = TimelineDragState();
    setCursor(Qt::ArrowCursor);
    update();
    if (drag.mode == DragMode::Moving && drag.minuteOffset != 0) {
        emit eventMoveRequested(drag.eventId, drag.instanceStart, drag.minuteOffset);
        event->accept();
        return;
    }
    if (drag.mode == DragMode::Resizing && drag.minuteOffset != 0) {
        emit eventResizeRequested(drag.eventId, drag.instanceStart, drag.minuteOffset);
        event->accept();
        return;
    }
    // A drag brought back to offset 0 also arrives here and is treated as a click.
    const QPoint pos = event->position().toPoint();
    const qsizetype topmost = topmostHitIndex(hitRects(), pos);
    if (topmost < 0) {
        emit eventSelected(QString(), QDateTime(), QRect());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QString eventId = m_hitRects.at(topmost).eventId;
    // The first box of that event under the point: the occurrence that was clicked.
    qsizetype index = topmost;
    for (qsizetype i = 0; i < m_hitRects.size(); ++i) {
        if (m_hitRects.at(i).eventId == eventId && m_hitRects.at(i).rect.contains(pos)) {
            index = i;
            break;
        }
    }
    // Copied because a slot of the signal below may cause a new layout that refills both lists.
    const TimelineHitRect hit = m_hitRects.at(index);
    const QDateTime ownStart = m_boxes.at(index).start;
    // Set directly, before the signal: setSelectedEventId would clear the focused start. A slot
    // that passes the same id back then returns early and leaves the focus on the clicked
    // occurrence.
    m_selectedEventId = eventId;
    m_focusedStart = ownStart;
    emit eventSelected(eventId, hit.occurrenceStart, globalRect(hit.rect));
    event->accept();
}

void DayTimelineWidget::mouseDoubleClickEvent(QMouseEvent *event)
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
    // The hour labels are not a slot, so a double-click on them is passed on.
    if (int(event->position().x()) < timelineGutterWidth) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit emptySlotActivated(timelinePointerTime(int(event->position().y()), effectiveHourHeight()));
    event->accept();
}

void DayTimelineWidget::contextMenuEvent(QContextMenuEvent *event)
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

void DayTimelineWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the event goes on to the parent, so an enclosing scroll area can scroll.
        event->ignore();
        return;
    }
    // Qt reports 120 units for a standard wheel notch, so -240 gives -2.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        emit zoomRequested(notches);
    event->accept();
}

bool DayTimelineWidget::stepFocus(bool forward)
{
    const std::optional<TimelineFocus> next =
        steppedTimelineFocus(m_occurrences, TimelineFocus{m_selectedEventId, m_focusedStart}, forward);
    // With nothing to step to, selection and focus stay unchanged and the caller passes the key to
    // the base class.
    if (!next)
        return false;
    m_selectedEventId = next->eventId;
    m_focusedStart = next->start;
    update();
    emit eventFocused(next->eventId);
    return true;
}

void DayTimelineWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool forward = (key == Qt::Key_Tab && !shift) || key == Qt::Key_Down;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the modifier, so both are recognised.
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
        const qsizetype index = focusedBoxIndex(laid, TimelineFocus{m_selectedEventId, m_focusedStart});
        // The selected event may have no box on this day; it is then reported with a null start
        // and an empty rectangle.
        if (index >= 0)
            emit eventSelected(m_selectedEventId, laid.at(index).occurrenceStart, globalRect(laid.at(index).rect));
        else
            emit eventSelected(m_selectedEventId, QDateTime(), QRect());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DayTimelineWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayTimelineWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (viewAcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayTimelineWidget::dropEvent(QDropEvent *event)
{
    // Stays null when no date is set, so the handler receives a drop without a time.
    QDateTime dropTime;
    if (m_date.isValid()) {
        const QTime time = timelinePointerTime(qRound(event->position().y()), effectiveHourHeight());
        dropTime = QDateTime(m_date, time, Qt::LocalTime);
    }
    const QPoint globalPos = mapToGlobal(event->position().toPoint());
    if (handleViewDrop(m_actions, event->mimeData(), dropTime, false, globalPos, this))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool DayTimelineWidget::focusNextPrevChild(bool)
{
    // Returning false makes Qt hand Tab on to keyPressEvent, which steps through the events; true
    // would use up the key here.
    return false;
}
