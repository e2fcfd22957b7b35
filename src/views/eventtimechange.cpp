#include "views/eventtimechange.h"

#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "model/displaytext.h"
#include "model/icalwriter.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"

QDateTime movedOccurrenceStart(const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    const QDateTime local = instanceStart.toLocalTime();
    const QDateTime sameClock = localWallTime(local.date().addDays(dayDelta), local.time());
    return sameClock.addSecs(qint64(minuteOffset) * 60);
}

QDateTime resizedOccurrenceEnd(const Event &stored, const QDateTime &instanceStart, int minuteDelta)
{
    const qint64 duration = stored.endTime ? stored.startTime.secsTo(*stored.endTime) : 0;
    const QDateTime end = instanceStart.addSecs(duration + qint64(minuteDelta) * 60);
    const QDateTime shortest = instanceStart.addSecs(15 * 60);
    return end < shortest ? shortest : end;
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
    const QDateTime start = stored->recurrenceRule.isEmpty() ? stored->startTime : instanceStart;
    writeEventTimes(context, parent, *stored, instanceStart, start, newEnd,
                    EventTimeChange::tr("Resized \"%1\"").arg(displayLine(stored->title)));
}

void writeEventTimes(const ViewActionContext &context, QWidget *parent, const Event &stored,
                     const QDateTime &instanceStart, const QDateTime &newStart, const std::optional<QDateTime> &newEnd,
                     const QString &summary)
{
    if (!stored.recurrenceRule.isEmpty()) {
        if (const auto &change = formsPort().changeRecurringTimes)
            change(parent, stored, instanceStart, newStart, newEnd);
        return;
    }
    if (!context.changes->changeEventTimes(stored, newStart, newEnd, summary))
        reportFailedWrite(parent);
}
