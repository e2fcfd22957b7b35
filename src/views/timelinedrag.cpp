/*
 * Turns pointer positions and pixel distances into drag state, snapped times and column steps, and
 * finds the box or occurrence that a click or key press refers to. The functions keep no state of
 * their own: beginTimelineDrag fills a TimelineDragState at the press, the caller writes later
 * offsets into it, and timelineDragPreviewRect reads it back. The hit tests take list order as
 * painting order, so a scan from the end finds the topmost box and a scan from the start the
 * lowest.
 */
#include "views/timelinedrag.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

QRect timelineDragPreviewRect(const TimelineDragState &drag, int hourHeight, int columnShift)
{
    QRect rect = drag.pressRect;
    // Multiplying before dividing keeps the precision: 45 minutes at 56 px per hour are 2520 / 60
    // = 42 px.
    const int dy = hourHeight * drag.minuteOffset / 60;
    if (drag.mode == DragMode::Resizing)
        rect.setHeight(std::max(8, rect.height() + dy));
    else
        rect.translate(columnShift, dy);
    return rect;
}

void paintTimelineDragPreview(QPainter &painter, const QRect &rect, const QString &label, const QColor &lineColor,
                              const QColor &textColor, const QFont &labelFont)
{
    painter.save();
    QPen pen(lineColor, 1.6, Qt::DashLine);
    painter.setPen(pen);
    QColor fill = lineColor;
    fill.setAlpha(40);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 4, 4);
    painter.setPen(textColor);
    painter.setFont(labelFont);
    painter.drawText(QRect(rect.left() + 4, rect.top() - 18, rect.width() - 8, 16),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    painter.restore();
}

bool passesDragThreshold(const QPoint &delta, bool horizontalToo)
{
    return std::abs(delta.y()) > timelineDragThreshold
        || (horizontalToo && std::abs(delta.x()) > timelineDragThreshold);
}

bool isInResizeZone(const QRect &box, int y)
{
    // A box 30 px high has a zone of min(10, 7) = 7 px; one 12 px high has only 4, so most of a
    // small box can still be grabbed to move it.
    return y >= box.top() + box.height() - std::min(box.height() / 3, 7);
}

int snapMinuteOffset(int dy, int hourHeight)
{
    if (hourHeight <= 0)
        return 0;
    const double minutes = dy / (hourHeight / 60.0);
    // At 56 px per hour, 20 px are about 21.4 minutes, or 1.43 quarters, which round to 15
    // minutes.
    return int(std::round(minutes / 15.0)) * 15;
}

QTime timelinePointerTime(int y, int hourHeight)
{
    // The upper bound 1425 is 23:45, which keeps the QTime valid for a y below the last row.
    const int minutes = std::clamp(std::max(0, y) * 60 / std::max(1, hourHeight), 0, 1425) / 15 * 15;
    return QTime(minutes / 60, minutes % 60);
}

int timelineDayDelta(int dx, int dayWidth, int startColumn, int dayCount)
{
    const int delta = int(std::round(double(dx) / std::max(1, dayWidth)));
    // From column 2 of 7 the result stays within −2..4.
    return std::clamp(delta, -startColumn, std::max(0, dayCount - 1 - startColumn));
}

qsizetype topmostHitIndex(const QList<TimelineHitRect> &hits, const QPoint &pos)
{
    for (qsizetype i = hits.size() - 1; i >= 0; --i) {
        if (hits.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

qsizetype firstHitIndex(const QList<TimelineHitRect> &hits, const QPoint &pos)
{
    for (qsizetype i = 0; i < hits.size(); ++i) {
        if (hits.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

TimelineDragState beginTimelineDrag(const TimelineBox &box, const QPoint &pos)
{
    TimelineDragState drag;
    drag.eventId = box.eventId;
    drag.instanceStart = box.start;
    drag.instanceEnd = box.end;
    drag.pressPos = pos;
    drag.pressRect = box.rect;
    drag.mode = isInResizeZone(box.rect, pos.y()) ? DragMode::Resizing : DragMode::Pending;
    return drag;
}

std::optional<TimelineFocus> steppedTimelineFocus(const QList<Event> &occurrences, const TimelineFocus &current,
                                                  bool forward)
{
    QList<const Event *> order;
    for (const Event &occurrence : occurrences) {
        if (!occurrence.isAllDay)
            order.append(&occurrence);
    }
    if (order.isEmpty())
        return std::nullopt;
    // The stable sort keeps occurrences with equal starts in list order, so repeated steps visit
    // them in the same sequence.
    std::stable_sort(order.begin(), order.end(),
                     [](const Event *a, const Event *b) { return a->startTime < b->startTime; });
    qsizetype position = -1;
    if (!current.eventId.isEmpty()) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order.at(i)->id != current.eventId)
                continue;
            // The first match by id is only the fallback; an exact start found later replaces it.
            if (position < 0)
                position = i;
            if (current.start.isValid() && order.at(i)->startTime == current.start) {
                position = i;
                break;
            }
        }
    }
    const qsizetype count = order.size();
    if (position < 0)
        position = forward ? 0 : count - 1;
    else
        position = (position + (forward ? 1 : count - 1)) % count;
    return TimelineFocus{order.at(position)->id, order.at(position)->startTime};
}

qsizetype focusedBoxIndex(const QList<TimelineBox> &boxes, const TimelineFocus &focus)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).eventId != focus.eventId)
            continue;
        if (found < 0)
            found = i;
        if (focus.start.isValid() && boxes.at(i).start == focus.start)
            return i;
    }
    return found;
}
