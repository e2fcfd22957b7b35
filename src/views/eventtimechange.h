#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QString>

#include <optional>

class AppState;
class QWidget;

// Writing a dragged new time of an event from the timelines. A single event (or an override row)
// is rewritten at once with an undo entry; a series' master goes through the forms port, which
// asks which occurrences change. GUI thread only.

// The start of an occurrence moved `dayDelta` calendar days and then `minuteOffset` minutes, in
// local time: a move across a clock change keeps the clock time.
QDateTime movedOccurrenceStart(const QDateTime &instanceStart, int dayDelta, int minuteOffset);

// The end of an occurrence whose end was dragged `minuteDelta` minutes: the occurrence's end (its
// start plus the stored duration) plus the delta, never less than 15 minutes after the start.
QDateTime resizedOccurrenceEnd(const Event &stored, const QDateTime &instanceStart, int minuteDelta);

// Gives the event `eventId`, shown as an occurrence starting at `instanceStart`, the new times.
// `summary` is the undo entry's text. Nothing happens when the event no longer exists.
void writeEventTimes(AppState *state, QWidget *parent, const Event &stored, const QDateTime &instanceStart,
                     const QDateTime &newStart, const std::optional<QDateTime> &newEnd, const QString &summary);
