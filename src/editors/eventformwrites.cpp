#include "editors/eventformwrites.h"

#include "app/undostack.h"
#include "model/icalwriter.h"
#include "storage/changeorigin.h"
#include "storage/eventrepository.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace {

const QString kPending = QStringLiteral("pending");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The stored text with the record merged in, when it is the program's to keep current: a text
// holding a VEVENT of a row no server holds. A provider's JSON stays as it is, and so does the
// text of the last sync of a row a CalDAV server holds, which its push merges the record into.
QString mergedText(const QString &raw, const Event &event)
{
    if (!event.href.isEmpty() || !raw.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return raw;
    return updateIcsEvent(raw, event);
}

void stampChange(Event &event)
{
    event.lastModified = QDateTime::currentDateTimeUtc();
    event.syncStatus = kPending;
}

// The record as a row no server has seen: a new id (also its uid when it has none), no server identity, sequence 0, created now,
// pending, its child rows keyed to it.
void makeNewRow(Event &event)
{
    event.id = newId();
    if (event.uid.isEmpty())
        event.uid = event.id;
    event.etag.clear();
    event.href.clear();
    event.providerEventId.clear();
    event.sequence = 0;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    event.syncStatus = kPending;
    event.deletedAt.reset();
    for (Reminder &reminder : event.reminders) {
        reminder.id = newId();
        reminder.eventId = event.id;
        reminder.taskId.clear();
    }
    for (Attendee &attendee : event.attendees) {
        attendee.id = newId();
        attendee.eventId = event.id;
    }
}

std::optional<Event> liveEvent(EventRepository *events, const QString &eventId)
{
    if (eventId.isEmpty())
        return std::nullopt;
    std::optional<Event> event = events->getById(eventId);
    if (!event || event->deletedAt)
        return std::nullopt;
    return event;
}

void pushUndo(UndoStack *undoStack, const QString &summary, std::function<void()> undo)
{
    if (undoStack && !summary.isEmpty())
        undoStack->push(UndoStack::Entry{summary, std::move(undo)});
}

// Puts `before` back over the row as it is now, as a new local change that keeps what the server
// knows of the row. Nothing when the row is gone or deleted by then.
void restoreEarlier(EventRepository *events, const Event &before)
{
    const std::optional<Event> current = liveEvent(events, before.id);
    if (!current)
        return;
    Event restored = before;
    restored.etag = current->etag;
    restored.href = current->href;
    restored.providerEventId = current->providerEventId;
    restored.sequence = std::max(before.sequence, current->sequence) + 1;
    restored.rawIcalendar = mergedText(current->rawIcalendar, restored);
    stampChange(restored);
    events->writeBatch([&] { return events->update(restored); }, ChangeOrigin::User);
}

QString moveEvent(EventRepository *events, UndoStack *undoStack, const Event &stored, Event moved,
                  const QString &undoSummary)
{
    if (!stored.masterEventUid.isEmpty() && !stored.recurrenceId.isEmpty())
        return QString();
    QList<Event> overrides;
    if (!stored.recurrenceRule.isEmpty() && stored.recurrenceId.isEmpty()) {
        const QList<Event> siblings = events->getForCalendar(stored.calendarId);
        std::copy_if(siblings.cbegin(), siblings.cend(), std::back_inserter(overrides), [&](const Event &row) {
            return row.id != stored.id && !row.recurrenceId.isEmpty()
                && (row.masterEventUid == stored.uid || (row.masterEventUid.isEmpty() && row.uid == stored.uid));
        });
    }

    moved.uid.clear();
    makeNewRow(moved);
    moved.rawIcalendar = eventToIcs(moved);
    QList<Event> movedOverrides;
    for (Event row : std::as_const(overrides)) {
        row.calendarId = moved.calendarId;
        row.uid = moved.uid;
        row.masterEventUid = moved.uid;
        makeNewRow(row);
        row.rawIcalendar = eventToIcs(row);
        movedOverrides.append(row);
    }
    const bool written = events->writeBatch([&] {
        if (!events->remove(stored.id) || !events->insert(moved))
            return false;
        for (qsizetype i = 0; i < overrides.size(); ++i) {
            if (!events->remove(overrides.at(i).id) || !events->insert(movedOverrides.at(i)))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
    if (!written)
        return QString();

    QList<Event> earlier = overrides;
    earlier.prepend(stored);
    QStringList newIds{moved.id};
    for (const Event &row : std::as_const(movedOverrides))
        newIds.append(row.id);
    pushUndo(undoStack, undoSummary, [events, earlier, newIds] {
        events->writeBatch([&] {
            for (const QString &id : newIds) {
                if (!events->remove(id))
                    return false;
            }
            return events->undoRestore(earlier);
        }, ChangeOrigin::User);
    });
    return moved.id;
}

} // namespace

QString addEventFromForm(EventRepository *events, UndoStack *undoStack, Event draft, const QString &undoSummary)
{
    makeNewRow(draft);
    draft.rawIcalendar = eventToIcs(draft);
    if (!events->writeBatch([&] { return events->insert(draft); }, ChangeOrigin::User))
        return QString();
    const QString id = draft.id;
    pushUndo(undoStack, undoSummary, [events, id] {
        events->writeBatch([&] { return events->remove(id); }, ChangeOrigin::User);
    });
    return id;
}

QString saveEventFromForm(EventRepository *events, UndoStack *undoStack, const QString &eventId,
                          const std::function<void(Event &)> &edit, const QString &undoSummary)
{
    const std::optional<Event> stored = liveEvent(events, eventId);
    if (!stored) {
        Event draft;
        edit(draft);
        return addEventFromForm(events, undoStack, draft, undoSummary);
    }
    Event updated = *stored;
    edit(updated);
    if (updated.calendarId != stored->calendarId)
        return moveEvent(events, undoStack, *stored, updated, undoSummary);

    updated.id = stored->id;
    updated.sequence = stored->sequence + 1;
    stampChange(updated);
    updated.rawIcalendar = mergedText(stored->rawIcalendar, updated);
    if (!events->writeBatch([&] { return events->update(updated); }, ChangeOrigin::User))
        return QString();
    const Event before = *stored;
    pushUndo(undoStack, undoSummary, [events, before] { restoreEarlier(events, before); });
    return updated.id;
}
