#include "views/eventtimechange.h"

#include "app/appstate.h"
#include "app/undostack.h"
#include "model/displaytext.h"
#include "model/icalwriter.h"
#include "storage/eventrepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"

namespace {

// The stored text with the new times: an override row's own VEVENT is found by UID and recurrence
// id (a pulled override may carry the whole series, the master first); any other row's first
// VEVENT is moved. A text holding no VEVENT (a provider's JSON) stays as it is, and so does the
// text of a row a CalDAV server holds (the text of the last sync, which its push updates).
QString movedEventText(const Event &stored, const Event &updated)
{
    if (!stored.href.isEmpty() || !stored.rawIcalendar.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return stored.rawIcalendar;
    if (!stored.recurrenceId.isEmpty())
        return updateIcsEvent(stored.rawIcalendar, updated);
    return rewriteIcsEventTimes(stored.rawIcalendar, updated.startTime,
                                updated.endTime ? *updated.endTime : updated.startTime);
}

void undoTimeChange(EventRepository *events, const Event &before)
{
    const std::optional<Event> current = events->getById(before.id);
    if (!current || current->deletedAt)
        return;
    Event restored = before;
    restored.etag = current->etag;
    restored.href = current->href;
    restored.providerEventId = current->providerEventId;
    restored.deletedAt.reset();
    restored.syncStatus = QStringLiteral("pending");
    restored.lastModified = QDateTime::currentDateTimeUtc();
    events->update(restored);
}

} // namespace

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

void commitEventMove(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                     const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    if ((dayDelta == 0 && minuteOffset == 0) || !instanceStart.isValid())
        return;
    const std::optional<Event> stored = liveStoredEvent(*context.events, eventId);
    if (!stored)
        return;
    const QDateTime newStart = movedOccurrenceStart(instanceStart, dayDelta, minuteOffset);
    std::optional<QDateTime> newEnd;
    if (stored->endTime)
        newEnd = newStart.addSecs(stored->startTime.secsTo(*stored->endTime));
    writeEventTimes(context, parent, *stored, instanceStart, newStart, newEnd,
                    EventTimeChange::tr("Moved \"%1\"").arg(displayLine(stored->title)));
}

void commitEventMove(AppState *state, QWidget *parent, const QString &eventId, const QDateTime &instanceStart,
                     int dayDelta, int minuteOffset)
{
    commitEventMove(viewActionContextOf(state), parent, eventId, instanceStart, dayDelta, minuteOffset);
}

void commitEventResize(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                       const QDateTime &instanceStart, int minuteDelta)
{
    if (minuteDelta == 0 || !instanceStart.isValid())
        return;
    const std::optional<Event> stored = liveStoredEvent(*context.events, eventId);
    if (!stored || !stored->endTime)
        return;
    const QDateTime newEnd = resizedOccurrenceEnd(*stored, instanceStart, minuteDelta);
    const QDateTime start = stored->recurrenceRule.isEmpty() ? stored->startTime : instanceStart;
    writeEventTimes(context, parent, *stored, instanceStart, start, newEnd,
                    EventTimeChange::tr("Resized \"%1\"").arg(displayLine(stored->title)));
}

void commitEventResize(AppState *state, QWidget *parent, const QString &eventId, const QDateTime &instanceStart,
                       int minuteDelta)
{
    commitEventResize(viewActionContextOf(state), parent, eventId, instanceStart, minuteDelta);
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
    Event updated = stored;
    updated.startTime = newStart;
    updated.endTime = newEnd;
    updated.lastModified = QDateTime::currentDateTimeUtc();
    updated.syncStatus = QStringLiteral("pending");
    updated.rawIcalendar = movedEventText(stored, updated);
    EventRepository *events = context.events;
    if (!events->update(updated)) {
        reportFailedWrite(parent);
        return;
    }
    context.undoStack->push(UndoStack::Entry{summary, [events, stored] { undoTimeChange(events, stored); }});
}
