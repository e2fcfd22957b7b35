#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// What a press on a timeline box has started.
enum class DragMode { None = 0, Pending = 1, Moving = 2, Resizing = 3 };

// The state of a drag on a timeline: which box was pressed and how far it has been moved.
struct TimelineDragState
{
    DragMode mode = DragMode::None;
    QString eventId;
    QDateTime instanceStart;  // start of the pressed occurrence
    QPoint pressPos;
    QRect pressRect;          // the pressed box
    int minuteOffset = 0;     // minutes moved (Moving) or added to the end (Resizing)
    int dayDelta = 0;         // columns moved, on a many-column timeline
    int startColumn = 0;      // column of the pressed box, on a many-column timeline

    // A preview is drawn while a box is being moved or resized by a non-zero amount.
    bool showsPreview() const
    {
        return (mode == DragMode::Moving || mode == DragMode::Resizing) && !eventId.isEmpty()
            && (minuteOffset != 0 || dayDelta != 0);
    }
};

// The box a drag would leave: the pressed box moved down by the offset (and `columnShift` pixels
// across), or for a resize with its height changed by the offset, never below 8 px.
QRect timelineDragPreviewRect(const TimelineDragState &drag, int hourHeight, int columnShift = 0);

// Paints a drag preview: a dashed outline in `lineColor` filled with it at alpha 40, and `label`
// in `labelFont` and `textColor` just above the rectangle.
void paintTimelineDragPreview(QPainter &painter, const QRect &rect, const QString &label, const QColor &lineColor,
                              const QColor &textColor, const QFont &labelFont);
