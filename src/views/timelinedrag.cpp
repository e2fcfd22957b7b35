#include "views/timelinedrag.h"

#include <QPainter>

#include <algorithm>

QRect timelineDragPreviewRect(const TimelineDragState &drag, int hourHeight, int columnShift)
{
    QRect rect = drag.pressRect;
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
