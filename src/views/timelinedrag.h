#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QList>
#include <QString>
#include <QTime>

#include "model/event.h"
#include "views/timelineboxes.h"
#include "views/timelinehitrect.h"

#include <optional>

class QPainter;

// What a press on a timeline box has started.
enum class DragMode { None = 0, Pending = 1, Moving = 2, Resizing = 3 };

// The state of a drag on a timeline: which box was pressed and how far it has been moved.
struct TimelineDragState
{
    DragMode mode = DragMode::None;
    QString eventId;
    QDateTime instanceStart;  // start of the pressed occurrence
    std::optional<QDateTime> instanceEnd;  // and its end, when it has one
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

// Drag arithmetic shared by the timelines. Pixel values are widget coordinates; `hourHeight` is the
// effective pixels per hour.

// A press turns into a move once the pointer has gone more than this many pixels from the press.
inline constexpr int timelineDragThreshold = 3;

// Whether a pointer `delta` from the press starts a move: vertically only, or (many columns)
// horizontally too.
bool passesDragThreshold(const QPoint &delta, bool horizontalToo);

// Whether a press at `y` on `box` grabs its bottom edge: the lowest third of the box, at most 7 px.
bool isInResizeZone(const QRect &box, int y);

// Minutes a vertical pointer movement stands for, rounded (half away from zero) to 15 minutes.
int snapMinuteOffset(int dy, int hourHeight);

// The time of day at `y`, rounded down to 15 minutes, 00:00..23:45; negative y counts as 0.
QTime timelinePointerTime(int y, int hourHeight);

// Columns moved by a horizontal movement of `dx` over columns `dayWidth` wide, rounded half away
// from zero and kept so the target column stays within 0..dayCount − 1.
int timelineDayDelta(int dx, int dayWidth, int startColumn, int dayCount);

// Index of the box under `pos`: the last one painted (topmost) or the first one in painting order;
// −1 when none.
qsizetype topmostHitIndex(const QList<TimelineHitRect> &hits, const QPoint &pos);
qsizetype firstHitIndex(const QList<TimelineHitRect> &hits, const QPoint &pos);

// The drag a left press on `box` at `pos` starts: on the pressed occurrence itself (its own start,
// not the first loaded occurrence of the event), resizing in the box's resize zone, else pending.
TimelineDragState beginTimelineDrag(const TimelineBox &box, const QPoint &pos);

// The occurrence the keyboard focus is on: an event id and which of its occurrences.
struct TimelineFocus
{
    QString eventId;
    QDateTime start;  // invalid: the event's first occurrence
};

// Tab / Shift+Tab stepping over the timed occurrences sorted by start: from the focused
// occurrence (the first with the id when its start is not known) to the next or previous one,
// wrapping; from nothing to the first or the last. None when there is no timed occurrence.
std::optional<TimelineFocus> steppedTimelineFocus(const QList<Event> &occurrences, const TimelineFocus &current,
                                                  bool forward);

// Index of the box showing the focused occurrence (the event's first box when the start is not
// known or not shown); −1 when the event has no box.
qsizetype focusedBoxIndex(const QList<TimelineBox> &boxes, const TimelineFocus &focus);
