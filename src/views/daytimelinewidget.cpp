#include "views/daytimelinewidget.h"

#include "theme/theme.h"
#include "views/timelinegeometry.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int boxLeft = 68;          // gutter plus 4 px
constexpr int boxRightMargin = 8;

} // namespace

DayTimelineWidget::DayTimelineWidget(AppState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
}

DayTimelineWidget::~DayTimelineWidget() = default;

void DayTimelineWidget::setData(const QList<Event> &occurrences, const QHash<QString, QString> &calendarColors,
                                const QSet<QString> &dimmedIds, const QSet<QString> &syncableCalendarIds)
{
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_syncableCalendarIds = syncableCalendarIds;
    m_multiDayEventIds.clear();
    for (const Event &occurrence : std::as_const(m_occurrences)) {
        const QDate startDate = occurrence.startTime.toLocalTime().date();
        const QDate endDate = occurrence.endTime ? occurrence.endTime->toLocalTime().date() : startDate;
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
    update();
}

void DayTimelineWidget::setWorkingHours(int startHour, int endHour)
{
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
    m_clock = std::move(clock);
    update();
}

QDateTime DayTimelineWidget::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int DayTimelineWidget::effectiveHourHeight() const
{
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
    const QDateTime current = now().toLocalTime();
    if (!m_date.isValid() || current.date() != m_date)
        return std::nullopt;
    return minutesToY(current.time());
}

void DayTimelineWidget::setDragState(const TimelineDragState &drag)
{
    m_drag = drag;
    update();
}

QSize DayTimelineWidget::sizeHint() const
{
    return QSize(800, m_hourHeight * 24);
}

void DayTimelineWidget::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

void DayTimelineWidget::ensureLayout() const
{
    if (m_layoutValid && m_layoutSize == size())
        return;
    m_layoutValid = true;
    m_layoutSize = size();
    m_fonts = TimelineBoxFonts::fromWidgetFont(font());
    TimelineColumnInput input;
    input.date = m_date;
    input.hourHeight = effectiveHourHeight();
    input.left = boxLeft;
    input.width = std::max(0, width() - boxLeft - boxRightMargin);
    input.style = TimelineBoxStyle::day(m_compact);
    input.fonts = m_fonts;
    input.timeFormat = m_timeFormat;
    input.calendarColors = m_calendarColors;
    input.dimmedIds = m_dimmedIds;
    input.syncableCalendarIds = m_syncableCalendarIds;
    m_boxes = m_date.isValid() ? layoutTimelineBoxes(m_occurrences, input) : QList<TimelineBox>();
    m_hitRects.clear();
    m_hitRects.reserve(m_boxes.size());
    for (const TimelineBox &box : std::as_const(m_boxes))
        m_hitRects.append(TimelineHitRect{box.eventId, box.rect, box.occurrenceStart});
}

void DayTimelineWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
}

void DayTimelineWidget::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const int H = effectiveHourHeight();
    const int w = width();

    painter.fillRect(rect(), pal.base());

    QColor shade = pal.color(QPalette::WindowText);
    shade.setAlpha(18);
    for (const QRect &area : workingHoursRects())
        painter.fillRect(area, shade);

    painter.setPen(pal.color(QPalette::Mid));
    for (int i = 0; i <= 24; ++i)
        painter.drawLine(timelineGutterWidth, i * H, w, i * H);

    painter.setFont(resizedFont(font(), -1));
    painter.setPen(pal.color(QPalette::WindowText));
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

    const TimelineBoxStyle style = TimelineBoxStyle::day(m_compact);
    const QColor textColor = pal.color(QPalette::WindowText);
    for (const TimelineBox &box : std::as_const(m_boxes))
        paintTimelineBox(painter, box, style, m_fonts, textColor, box.eventId == m_selectedEventId);

    paintDragPreview(painter);
}

void DayTimelineWidget::paintDragPreview(QPainter &painter) const
{
    if (!m_drag.showsPreview())
        return;
    const int H = std::max(1, effectiveHourHeight());
    const QRect preview = timelineDragPreviewRect(m_drag, H);
    QString label;
    if (m_drag.mode == DragMode::Moving) {
        const int minutes = std::clamp(preview.top() * 60 / H, 0, 1425);
        label = QTime(minutes / 60, minutes % 60).toString(m_timeFormat);
    } else {
        label = tr("%1 min").arg(std::max(0, preview.height() * 60 / H));
    }
    QFont labelFont = resizedFont(font(), -1, 8);
    labelFont.setWeight(QFont::Bold);
    paintTimelineDragPreview(painter, preview, label, Theme::accent(), Theme::textPrimary(), labelFont);
}
