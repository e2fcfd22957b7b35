#pragma once

#include "model/event.h"
#include "views/viewactioncontext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// Writing a dragged new time of an event from the timelines, the one commit path of the day and
// week views. A single event (or an override row) is rewritten at once with an undo entry; a
// series' master goes through the forms port, which asks which occurrences change. A write that
// fails shows "Couldn't save the change — see log." in the main window's status bar and leaves
// no undo entry. Writes through the context's writer, which must be set. GUI thread only.
class EventTimeChange
{
    Q_DECLARE_TR_FUNCTIONS(EventTimeChange)
};

// The start of an occurrence moved `dayDelta` calendar days and `minuteOffset` minutes over the
// timeline's rows, which are wall-clock times: the local wall time that far from its own, read
// through localWallTime (a row the clock skips lands after the gap, a repeated one at its first
// pass).
QDateTime movedOccurrenceStart(const QDateTime &instanceStart, int dayDelta, int minuteOffset);

// The end of an occurrence from `start` to `end` whose end was dragged `minuteDelta` minutes over
// the rows: the wall time of the row the end closes, that far on, read through localWallTime;
// never less than 15 minutes after the start.
QDateTime resizedEnd(const QDateTime &start, const QDateTime &end, int minuteDelta);
// The same for the occurrence of `stored` starting at `instanceStart`, which ends the stored
// duration later.
QDateTime resizedOccurrenceEnd(const Event &stored, const QDateTime &instanceStart, int minuteDelta);

// Moves the occurrence of `eventId` starting at `instanceStart` by whole days and minutes
// ("Moved "%1"" on the undo list). Nothing happens for a zero move or a row that is gone.
void commitEventMove(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                     const QDateTime &instanceStart, int dayDelta, int minuteOffset);
// Moves the end of that occurrence by `minuteDelta` ("Resized "%1""), keeping at least 15 minutes.
// Nothing happens for a zero change, a row that is gone or an event without an end.
void commitEventResize(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                       const QDateTime &instanceStart, int minuteDelta);

// Gives the stored event, shown as an occurrence starting at `instanceStart`, the new times.
// `summary` is the undo entry's text. Its undo is a new local change: it writes the earlier times,
// text and fields over the row as it then is (keeping its server ETag, href and provider id) as
// "pending", and nothing when the row is gone or deleted by then.
void writeEventTimes(const ViewActionContext &context, QWidget *parent, const Event &stored,
                     const QDateTime &instanceStart, const QDateTime &newStart, const std::optional<QDateTime> &newEnd,
                     const QString &summary);
