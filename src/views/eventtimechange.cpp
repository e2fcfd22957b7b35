/*
 * Turns a drag on the timelines into new start and end times and writes them. The commit functions
 * look the event up by id, work the times out from the dragged occurrence's own start and hand
 * them to writeEventTimes, which refuses read-only calendars, passes a series to the forms port
 * and writes a single event directly. Shifts are made on wall-clock digits and turned back into
 * local time last, so a clock change in between does not move the hour.
 */
#include "views/eventtimechange.h"

#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "model/displaytext.h"
#include "model/icalwriter.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/timelinegeometry.h"

namespace {

// The instant of a face (local wall digits held as UTC) moved by days and minutes.
QDateTime movedFace(const QDateTime &face, int dayDelta, int minuteOffset)
{
    // Digits held as UTC meet no clock change while days and minutes are added: 23:30 moved by one
    // day and 45 minutes is 00:15 two days on.
    const QDateTime moved = face.addDays(dayDelta).addSecs(qint64(minuteOffset) * 60);
    return localWallTime(moved.date(), moved.time());
}

} // namespace

QDateTime movedOccurrenceStart(const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    return movedFace(timelineStartFace(instanceStart), dayDelta, minuteOffset);
}

QDateTime resizedEnd(const QDateTime &start, const QDateTime &end, int minuteDelta)
{
    const QDateTime moved = movedFace(timelineEndFace(end), 0, minuteDelta);
    // An event from 10:00 to 11:00 dragged by -55 minutes would end at 10:05 and ends at 10:15
    // instead.
    const QDateTime shortest = start.addSecs(15 * 60);
    return moved < shortest ? shortest : moved;
}

QDateTime resizedOccurrenceEnd(const Event &stored, const QDateTime &instanceStart, int minuteDelta)
{
    const qint64 duration = stored.endTime ? stored.startTime.secsTo(*stored.endTime) : 0;
    return resizedEnd(instanceStart, instanceStart.addSecs(duration), minuteDelta);
}

void commitEventMove(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                     const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    if ((dayDelta == 0 && minuteOffset == 0) || !instanceStart.isValid())
        return;
    const std::optional<Event> stored = context.changes->liveEvent(eventId);
    if (!stored)
        return;
    const QDateTime newStart = movedOccurrenceStart(instanceStart, dayDelta, minuteOffset);
    std::optional<QDateTime> newEnd;
    // The duration is carried over in elapsed seconds, and an event without an end stays without
    // one.
    if (stored->endTime)
        newEnd = newStart.addSecs(stored->startTime.secsTo(*stored->endTime));
    writeEventTimes(context, parent, *stored, instanceStart, newStart, newEnd,
                    EventTimeChange::tr("Moved \"%1\"").arg(displayLine(stored->title)));
}

void commitEventResize(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                       const QDateTime &instanceStart, int minuteDelta)
{
    if (minuteDelta == 0 || !instanceStart.isValid())
        return;
    const std::optional<Event> stored = context.changes->liveEvent(eventId);
    if (!stored || !stored->endTime)
        return;
    const QDateTime newEnd = resizedOccurrenceEnd(*stored, instanceStart, minuteDelta);
    // The stored start of a series belongs to its master, so the dragged occurrence passes its own
    // start instead.
    const QDateTime start = stored->recurrenceRule.isEmpty() ? stored->startTime : instanceStart;
    writeEventTimes(context, parent, *stored, instanceStart, start, newEnd,
                    EventTimeChange::tr("Resized \"%1\"").arg(displayLine(stored->title)));
}

void writeEventTimes(const ViewActionContext &context, QWidget *parent, const Event &stored,
                     const QDateTime &instanceStart, const QDateTime &newStart, const std::optional<QDateTime> &newEnd,
                     const QString &summary)
{
    if (const QString reason = context.changes->readOnlyReason(stored.calendarId); !reason.isEmpty()) {
        showInformation(parent, EventTimeChange::tr("Can't change event"), reason);
        return;
    }
    // With no callback set the drag changes nothing; writing the master here would alter the whole
    // series.
    if (!stored.recurrenceRule.isEmpty()) {
        if (const auto &change = formsPort().changeRecurringTimes)
            change(parent, stored, instanceStart, newStart, newEnd);
        return;
    }
    if (!context.changes->changeEventTimes(stored, newStart, newEnd, summary))
        reportFailedWrite(parent);
}
