#include "views/eventtimechange.h"

#include "app/appstate.h"
#include "app/undostack.h"
#include "model/icalwriter.h"
#include "storage/eventrepository.h"
#include "views/formsport.h"

QDateTime movedOccurrenceStart(const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    const QDateTime local = instanceStart.toLocalTime();
    const QDateTime sameClock(local.date().addDays(dayDelta), local.time(), Qt::LocalTime);
    return sameClock.addSecs(qint64(minuteOffset) * 60);
}

QDateTime resizedOccurrenceEnd(const Event &stored, const QDateTime &instanceStart, int minuteDelta)
{
    const qint64 duration = stored.endTime ? stored.startTime.secsTo(*stored.endTime) : 0;
    const QDateTime end = instanceStart.addSecs(duration + qint64(minuteDelta) * 60);
    const QDateTime shortest = instanceStart.addSecs(15 * 60);
    return end < shortest ? shortest : end;
}

void writeEventTimes(AppState *state, QWidget *parent, const Event &stored, const QDateTime &instanceStart,
                     const QDateTime &newStart, const std::optional<QDateTime> &newEnd, const QString &summary)
{
    if (!stored.recurrenceRule.isEmpty()) {
        if (const auto &change = formsPort().changeRecurringTimes)
            change(parent, stored, instanceStart, newStart, newEnd);
        return;
    }
    Event updated = stored;
    updated.startTime = newStart;
    updated.endTime = newEnd;
    updated.lastModified = QDateTime::currentDateTimeUtc();
    updated.syncStatus = QStringLiteral("pending");
    updated.rawIcalendar = rewriteIcsEventTimes(stored.rawIcalendar, newStart, newEnd ? *newEnd : newStart);
    if (!state->events->update(updated))
        return;
    EventRepository *events = state->events;
    state->undoStack->push(UndoStack::Entry{summary, [events, stored] { events->update(stored); }});
}
