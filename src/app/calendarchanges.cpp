#include "app/calendarchanges.h"

#include "app/undostack.h"
#include "model/displaytext.h"
#include "model/eventzone.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A text that is iCalendar (not a provider's JSON, not empty) with the record merged in; any
// other text stays as it is, and so does the text of a row a CalDAV server holds (the text of
// the last sync, which its push updates).
QString mergedText(const QString &raw, const Event &event)
{
    if (!event.href.isEmpty() || !raw.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return raw;
    return updateIcsEvent(raw, event);
}

// The stored text with only the times moved: an override row's own VEVENT is found by UID and
// recurrence id (a pulled override may carry the whole series, the master first); any other
// row's first VEVENT is moved. A text holding no VEVENT (a provider's JSON) stays as it is, and
// so does the text of a row a CalDAV server holds (the text of the last sync, which its push
// updates).
QString movedTimesText(const Event &stored, const Event &updated)
{
    if (!stored.href.isEmpty() || !stored.rawIcalendar.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return stored.rawIcalendar;
    if (!stored.recurrenceId.isEmpty())
        return updateIcsEvent(stored.rawIcalendar, updated);
    return rewriteIcsEventTimes(stored.rawIcalendar, updated.startTime,
                                updated.endTime ? *updated.endTime : updated.startTime);
}

// A local change of a stored row: pending, last modified now.
void stampChange(Event &event)
{
    event.lastModified = QDateTime::currentDateTimeUtc();
    event.syncStatus = SyncStatus::Pending;
}

// The record as a row that no server has seen: a new id (also its uid when it has none), no
// server identity, sequence 0, created now, pending, its child rows re-keyed to it.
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
    event.syncStatus = SyncStatus::Pending;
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

void makeNewRow(Task &task)
{
    task.id = newId();
    if (task.uid.isEmpty())
        task.uid = task.id;
    task.etag.clear();
    task.href.clear();
    task.sequence = 0;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    task.syncStatus = SyncStatus::Pending;
    task.deletedAt.reset();
    for (Reminder &reminder : task.reminders) {
        reminder.id = newId();
        reminder.taskId = task.id;
        reminder.eventId.clear();
    }
    task.rawIcalendar = taskToIcs(task);
}

// One part of an event a change may set: read and put back as a whole, compared by what it
// means (instants, sets), so that a copy read back from a server compares equal.
struct EventPart
{
    bool (*same)(const Event &, const Event &);
    void (*take)(Event &to, const Event &from);
};

QStringList normalizedRule(const QString &rule)
{
    QStringList parts;
    for (const QString &part : rule.split(u';', Qt::SkipEmptyParts))
        parts.append(part.trimmed().toUpper());
    parts.sort();
    return parts;
}

QList<int> reminderMinutes(const Event &event)
{
    QList<int> minutes;
    for (const Reminder &reminder : event.reminders)
        minutes.append(reminder.minutesBefore);
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

QStringList attendeeReplies(const Event &event)
{
    QStringList addresses;
    for (const Attendee &attendee : event.attendees)
        addresses.append(attendee.email.toLower() + u' ' + attendee.role.toLower() + u' ' + attendee.status.toLower());
    addresses.sort();
    return addresses;
}

// A text field of the record as a part of its own.
template<QString Event::*field>
EventPart textPart()
{
    return {[](const Event &a, const Event &b) { return a.*field == b.*field; },
            [](Event &to, const Event &from) { to.*field = from.*field; }};
}

// Whether two values of the same kind are the same: all-day values are dates (one stored at
// local midnight here and the same day read back from a server at 00:00 UTC are one), timed
// values are instants.
bool sameTimeValue(bool isAllDay, const QDateTime &a, const QDateTime &b)
{
    return isAllDay ? a.date() == b.date() : a == b;
}

const EventPart eventParts[] = {
    {[](const Event &a, const Event &b) {
         return a.isAllDay == b.isAllDay && sameTimeValue(a.isAllDay, a.startTime, b.startTime)
             && a.endTime.has_value() == b.endTime.has_value()
             && (!a.endTime || sameTimeValue(a.isAllDay, *a.endTime, *b.endTime));
     },
     [](Event &to, const Event &from) {
         to.isAllDay = from.isAllDay;
         to.startTime = from.startTime;
         to.skippedStartTime = from.skippedStartTime;
         to.endTime = from.endTime;
         to.timezone = from.timezone;
     }},
    {[](const Event &a, const Event &b) { return normalizedRule(a.recurrenceRule) == normalizedRule(b.recurrenceRule); },
     [](Event &to, const Event &from) { to.recurrenceRule = from.recurrenceRule; }},
    {[](const Event &a, const Event &b) {
         return parseExceptionDates(a.exceptionDates) == parseExceptionDates(b.exceptionDates);
     },
     [](Event &to, const Event &from) { to.exceptionDates = from.exceptionDates; }},
    {[](const Event &a, const Event &b) {
         if (a.isAllDay && b.isAllDay)
             return allDaySeriesDate(a.recurrenceId, a.startTime) == allDaySeriesDate(b.recurrenceId, b.startTime);
         return occurrenceStartOf(a) == occurrenceStartOf(b);
     },
     [](Event &to, const Event &from) { to.recurrenceId = from.recurrenceId; }},
    {[](const Event &a, const Event &b) { return reminderMinutes(a) == reminderMinutes(b); },
     [](Event &to, const Event &from) { to.reminders = from.reminders; }},
    {[](const Event &a, const Event &b) { return attendeeReplies(a) == attendeeReplies(b); },
     [](Event &to, const Event &from) { to.attendees = from.attendees; }},
    {[](const Event &a, const Event &b) { return a.status.compare(b.status, Qt::CaseInsensitive) == 0; },
     [](Event &to, const Event &from) { to.status = from.status; }},
    textPart<&Event::title>(),
    textPart<&Event::description>(),
    textPart<&Event::location>(),
    textPart<&Event::geoLocation>(),
    textPart<&Event::recurrenceDates>(),
    textPart<&Event::eventUrl>(),
    textPart<&Event::conferenceUrl>(),
    textPart<&Event::organizerEmail>(),
    textPart<&Event::organizerName>(),
    textPart<&Event::color>(),
    textPart<&Event::relatedToUid>(),
};

// Whether two rows of one event say the same to the user.
bool sameContent(const Event &a, const Event &b)
{
    return std::all_of(std::begin(eventParts), std::end(eventParts),
                       [&](const EventPart &part) { return part.same(a, b); });
}

// `current` with one change taken back: each part the change set (where `before` and `after`
// differ) gets its earlier value, and every other part stays as it is now, so what arrived
// since (another client's edit pulled in by a sync) is kept. Nothing when a part the change set
// was changed since: the change can no longer be told apart from what came after it.
std::optional<Event> takenBack(const Event &before, const Event &after, const Event &current)
{
    Event restored = current;
    for (const EventPart &part : eventParts) {
        if (part.same(before, after))
            continue;
        if (!part.same(current, after) && !part.same(current, before))
            return std::nullopt;
        part.take(restored, before);
    }
    return restored;
}

// Takes back a change of event rows: `before` holds the stored rows it wrote over as they were,
// `after` the same rows (by id) as it left them (a row it removed as a tombstone), `added` the
// rows it added. The added rows become pending tombstones; the rows it wrote over get back what
// the change set (see takenBack), latest write first so that no row takes a series key another
// row still holds; the rows it removed come back as they were. Each is a pending change that
// keeps what the server knows of the row (href, ETag, provider id, the text last synced); a
// removed row gone since is inserted anew without it. Writes nothing and returns false when a
// row was changed elsewhere since in what the change set, or deleted since.
enum class TakeBack { Done, ChangedElsewhere, CalendarRemoved, NotWritten };

// Whether the calendar is still here and not being removed: an undo never writes a live row
// into a calendar that is gone (no view shows it, and a removed calendar's rows cannot be
// stored at all).
bool calendarIsLive(CalendarRepository *calendars, const QString &calendarId)
{
    const std::optional<Calendar> calendar = calendars->getById(calendarId);
    return calendar && !calendar->deletedAt.isValid();
}

// Writes a take-back as one batch of the user's: the rows `removals` become pending tombstones,
// then each restored row is inserted (where `inserts` says so) or written over its stored row.
TakeBack writeTakeBack(EventRepository *events, const QStringList &removals, const QList<Event> &restoredRows,
                       const QList<bool> &inserts)
{
    const bool written = events->writeBatch([&] {
        for (const QString &id : removals) {
            if (!events->remove(id))
                return false;
        }
        for (qsizetype i = 0; i < restoredRows.size(); ++i) {
            if (!(inserts.at(i) ? events->insert(restoredRows.at(i)) : events->update(restoredRows.at(i))))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
    return written ? TakeBack::Done : TakeBack::NotWritten;
}

TakeBack takeBack(EventRepository *events, CalendarRepository *calendars, const QList<Event> &before,
                  const QList<Event> &after, const QList<Event> &added)
{
    QList<Event> restoredRows;
    QList<bool> inserts;
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        const Event &was = before.at(i);
        const Event &left = after.value(i, was);
        const std::optional<Event> current = events->getById(was.id);
        Event restored;
        bool insert = false;
        if (left.deletedAt) {
            if (!current && was.deletedAt)
                continue;
            // A row the change removed that is live again was brought back by a sync: the
            // server's version stands. Unless it is what the change removed, the change can no
            // longer be told apart from what came after it.
            if (current && !current->deletedAt && !was.deletedAt) {
                if (!sameContent(*current, was))
                    return TakeBack::ChangedElsewhere;
                continue;
            }
            restored = was;
            insert = !current;
            if (current) {
                restored.etag = current->etag;
                restored.href = current->href;
                restored.providerEventId = current->providerEventId;
                if (!current->href.isEmpty())
                    restored.rawIcalendar = current->rawIcalendar;
            } else {
                restored.etag.clear();
                restored.href.clear();
                restored.providerEventId.clear();
            }
        } else {
            if (!current || (current->deletedAt && !was.deletedAt))
                return TakeBack::ChangedElsewhere;
            const std::optional<Event> merged = takenBack(was, left, *current);
            if (!merged)
                return TakeBack::ChangedElsewhere;
            restored = *merged;
            restored.deletedAt = was.deletedAt;
            // A text of its own starts from the one of the earlier key (a server's copy stays).
            restored.rawIcalendar =
                mergedText(current->href.isEmpty() ? was.rawIcalendar : current->rawIcalendar, restored);
        }
        restored.sequence = std::max(was.sequence, current ? current->sequence : 0) + 1;
        stampChange(restored);
        restoredRows.append(restored);
        inserts.append(insert);
    }
    QStringList removals;
    for (const Event &row : added) {
        const std::optional<Event> current = events->getById(row.id);
        if (!current || current->deletedAt)
            continue;
        if (!sameContent(*current, row))
            return TakeBack::ChangedElsewhere;
        removals.append(row.id);
    }
    for (const Event &row : std::as_const(restoredRows)) {
        if (!row.deletedAt && !calendarIsLive(calendars, row.calendarId))
            return TakeBack::CalendarRemoved;
    }
    return writeTakeBack(events, removals, restoredRows, inserts);
}

// What the undo of a change to the event `title` tells the user when it cannot take it back.
QString refusalText(TakeBack result, const QString &title)
{
    switch (result) {
    case TakeBack::ChangedElsewhere:
        return CalendarChanges::tr("Couldn't undo: \"%1\" was changed elsewhere since, so it stays as it is.")
            .arg(displayLine(title));
    case TakeBack::CalendarRemoved:
        return CalendarChanges::tr("Couldn't undo: the calendar of \"%1\" was removed, so it stays as it is.")
            .arg(displayLine(title));
    case TakeBack::NotWritten:
        return CalendarChanges::tr("Couldn't undo: \"%1\" could not be stored, so it stays as it is.")
            .arg(displayLine(title));
    case TakeBack::Done:
        break;
    }
    return QString();
}

// Takes back a move of event rows to another calendar: `earlier` holds the rows as they were
// (now tombstones, or gone once their deletion was synced), `written` the new rows the move wrote
// in their place, in the same order. Each row goes back to its calendar under its earlier
// identity with only what the move set taken back (see takenBack), so an edit pulled into the
// new row meanwhile comes along; the new rows become pending tombstones. A row that still holds
// its server identity keeps it; one gone is inserted anew without it. Writes nothing when a new
// row was deleted or changed elsewhere in what the move set, or an earlier calendar was removed.
TakeBack takeBackMove(EventRepository *events, CalendarRepository *calendars, const QList<Event> &earlier,
                      const QList<Event> &written)
{
    QList<Event> restoredRows;
    QList<bool> inserts;
    for (qsizetype i = 0; i < earlier.size() && i < written.size(); ++i) {
        const Event &was = earlier.at(i);
        const Event &left = written.at(i);
        const std::optional<Event> current = events->getById(left.id);
        if (!current || current->deletedAt)
            return TakeBack::ChangedElsewhere;
        const std::optional<Event> merged = takenBack(was, left, *current);
        if (!merged)
            return TakeBack::ChangedElsewhere;
        if (!calendarIsLive(calendars, was.calendarId))
            return TakeBack::CalendarRemoved;
        Event restored = *merged;
        restored.id = was.id;
        restored.uid = was.uid;
        restored.masterEventUid = was.masterEventUid;
        restored.recurrenceId = was.recurrenceId;
        restored.calendarId = was.calendarId;
        restored.created = was.created;
        restored.deletedAt.reset();
        for (Reminder &reminder : restored.reminders) {
            reminder.id.clear();
            reminder.eventId = was.id;
        }
        for (Attendee &attendee : restored.attendees) {
            attendee.id.clear();
            attendee.eventId = was.id;
        }
        const std::optional<Event> kept = events->getById(was.id);
        restored.etag = kept ? kept->etag : QString();
        restored.href = kept ? kept->href : QString();
        restored.providerEventId = kept ? kept->providerEventId : QString();
        // The earlier row's text as its server has it, else its own, with the record merged in.
        restored.rawIcalendar = mergedText(kept && !kept->href.isEmpty() ? kept->rawIcalendar : was.rawIcalendar,
                                           restored);
        restored.sequence = std::max({was.sequence, kept ? kept->sequence : 0, current->sequence}) + 1;
        stampChange(restored);
        restoredRows.append(restored);
        inserts.append(!kept);
    }
    QStringList removals;
    for (const Event &row : written)
        removals.append(row.id);
    return writeTakeBack(events, removals, restoredRows, inserts);
}

// The stored rows of these ids as they are now, tombstones included; a row gone counts as a
// tombstone.
QList<Event> storedRows(EventRepository *events, const QStringList &ids)
{
    QList<Event> stored;
    for (const QString &id : ids) {
        std::optional<Event> now = events->getById(id);
        if (!now) {
            now = Event();
            now->id = id;
            now->deletedAt = QDateTime::currentDateTimeUtc();
        }
        stored.append(*now);
    }
    return stored;
}

QStringList idsOf(const QList<Event> &rows)
{
    QStringList ids;
    for (const Event &row : rows)
        ids.append(row.id);
    return ids;
}

// The overrides of the series `master` (as stored) that kept its title take `title` too, as
// changes in `rest` (one already moved there is renamed where it stands); an occurrence with a
// title of its own keeps it.
void renameOverrides(EventRepository *events, const Event &master, const QString &title, SeriesStartMove &rest)
{
    for (const Event &row : events->getOverrides(master.uid, master.calendarId)) {
        if (row.title != master.title)
            continue;
        auto moved = std::find_if(rest.moved.begin(), rest.moved.end(),
                                  [&](const Event &changed) { return changed.id == row.id; });
        if (moved == rest.moved.end()) {
            Event changed = row;
            changed.sequence = row.sequence + 1;
            stampChange(changed);
            rest.before.append(row);
            rest.moved.append(changed);
            moved = std::prev(rest.moved.end());
        }
        Event &renamed = *moved;
        renamed.title = title;
        renamed.rawIcalendar = mergedText(renamed.rawIcalendar, renamed);
    }
}

} // namespace

CalendarChanges::CalendarChanges(const CalendarStores &stores, UndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_undoStack(undoStack)
{
}

std::optional<Event> CalendarChanges::liveEvent(const QString &eventId) const
{
    if (eventId.isEmpty())
        return std::nullopt;
    std::optional<Event> event = m_stores.events->getById(eventId);
    if (!event || event->deletedAt)
        return std::nullopt;
    return event;
}

std::optional<Task> CalendarChanges::liveTask(const QString &taskId) const
{
    if (taskId.isEmpty())
        return std::nullopt;
    std::optional<Task> task = m_stores.tasks->getById(taskId);
    if (!task || task->deletedAt)
        return std::nullopt;
    return task;
}

QString CalendarChanges::readOnlyReason(const QString &calendarId) const
{
    const std::optional<Calendar> calendar = m_stores.calendars->getById(calendarId);
    if (!calendar || !calendar->isReadOnly)
        return QString();
    return tr("\"%1\" is a read-only calendar: its events can't be changed or deleted here.")
        .arg(displayLine(calendar->name));
}

void CalendarChanges::pushUndo(const QString &summary, const QStringList &calendarIds, std::function<void()> undo)
{
    if (!m_undoStack || summary.isEmpty())
        return;
    UndoStack *stack = m_undoStack;
    QPointer<CalendarChanges> self(this);
    m_undoStack->push(UndoStack::Entry{summary, [self, stack, calendarIds, undo = std::move(undo)] {
        for (const QString &calendarId : calendarIds) {
            const QString reason = self ? self->readOnlyReason(calendarId) : QString();
            if (!reason.isEmpty()) {
                stack->refuse(reason);
                return;
            }
        }
        undo();
    }});
}

void CalendarChanges::pushTakeBack(const QString &summary, const QString &title, const QList<Event> &before,
                                   const QStringList &addedIds)
{
    if (!m_undoStack || summary.isEmpty())
        return;
    EventRepository *events = m_stores.events;
    UndoStack *stack = m_undoStack;
    CalendarRepository *calendars = m_stores.calendars;
    const QList<Event> after = storedRows(events, idsOf(before));
    const QList<Event> added = storedRows(events, addedIds);
    QStringList calendarIds;
    for (const QList<Event> *rows : {&before, &after, &added}) {
        for (const Event &row : *rows) {
            if (!calendarIds.contains(row.calendarId))
                calendarIds.append(row.calendarId);
        }
    }
    pushUndo(summary, calendarIds, [events, calendars, stack, before, after, added, title] {
        const TakeBack result = takeBack(events, calendars, before, after, added);
        if (result != TakeBack::Done)
            stack->refuse(refusalText(result, title));
    });
}

QString CalendarChanges::addEvent(Event draft, const QString &undoSummary)
{
    if (!readOnlyReason(draft.calendarId).isEmpty())
        return QString();
    makeNewRow(draft);
    draft.rawIcalendar = eventToIcs(draft);
    EventRepository *events = m_stores.events;
    if (!events->writeBatch([&] { return events->insert(draft); }, ChangeOrigin::User))
        return QString();
    const QString id = draft.id;
    pushUndo(undoSummary, {draft.calendarId}, [events, id] {
        events->writeBatch([&] { return events->remove(id); }, ChangeOrigin::User);
    });
    return id;
}

QString CalendarChanges::saveEvent(const QString &eventId, const std::function<void(Event &)> &edit,
                                   const QString &undoSummary)
{
    const std::optional<Event> stored = liveEvent(eventId);
    if (!stored) {
        Event draft;
        edit(draft);
        return addEvent(draft, undoSummary);
    }
    Event updated = *stored;
    edit(updated);
    if (!readOnlyReason(stored->calendarId).isEmpty() || !readOnlyReason(updated.calendarId).isEmpty())
        return QString();
    if (updated.calendarId != stored->calendarId)
        return moveEvent(*stored, updated, undoSummary);

    updated.id = stored->id;
    updated.sequence = stored->sequence + 1;
    stampChange(updated);
    EventRepository *events = m_stores.events;
    // A series whose start moves takes its exceptions along: each exception date and each
    // override's occurrence move by the same amount, so the overrides keep replacing theirs.
    const bool isMaster = !stored->recurrenceRule.isEmpty() && stored->recurrenceId.isEmpty();
    SeriesStartMove rest;
    if (isMaster && updated.startTime != stored->startTime) {
        rest = followSeriesStart(events, *stored, stored->startTime, updated.startTime);
        updated.exceptionDates = rest.exceptionDates;
        // An UNTIL the user left as it was moves with the start; one they changed stays theirs.
        if (updated.recurrenceRule == stored->recurrenceRule)
            updated.recurrenceRule = rest.recurrenceRule;
    }
    if (isMaster && updated.title != stored->title)
        renameOverrides(events, *stored, updated.title, rest);
    updated.rawIcalendar = mergedText(stored->rawIcalendar, updated);
    const bool written = events->writeBatch([&] {
        if (!events->update(updated))
            return false;
        for (const Event &row : std::as_const(rest.moved)) {
            if (!events->update(row))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
    if (!written)
        return QString();
    QList<Event> before = rest.before;
    before.prepend(*stored);
    pushTakeBack(undoSummary, stored->title, before, QStringList());
    return updated.id;
}

QString CalendarChanges::moveEvent(const Event &stored, Event moved, const QString &undoSummary)
{
    // An override cannot leave its series.
    if (!stored.masterEventUid.isEmpty() && !stored.recurrenceId.isEmpty())
        return QString();
    EventRepository *events = m_stores.events;
    const bool isMaster = !stored.recurrenceRule.isEmpty() && stored.recurrenceId.isEmpty();
    const QList<Event> overrides = isMaster ? events->getOverrides(stored.uid, stored.calendarId) : QList<Event>();

    moved.uid.clear();
    makeNewRow(moved);
    moved.rawIcalendar = eventToIcs(moved);
    QList<Event> movedOverrides;
    for (Event row : overrides) {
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
    const QList<Event> newRows = storedRows(events, newIds);
    UndoStack *stack = m_undoStack;
    CalendarRepository *calendars = m_stores.calendars;
    pushUndo(undoSummary, {stored.calendarId, moved.calendarId}, [events, calendars, stack, earlier, newRows] {
        const TakeBack result = takeBackMove(events, calendars, earlier, newRows);
        if (result != TakeBack::Done)
            stack->refuse(refusalText(result, earlier.first().title));
    });
    return moved.id;
}

bool CalendarChanges::changeEventTimes(const Event &stored, const QDateTime &newStart,
                                       const std::optional<QDateTime> &newEnd, const QString &undoSummary)
{
    if (!stored.recurrenceRule.isEmpty() || !readOnlyReason(stored.calendarId).isEmpty())
        return false;
    // The new times go onto the event's own clock: a time dragged on the viewer's grid is an
    // instant, never the viewer's wall clock.
    Event updated = stored;
    updated.startTime = onEventClock(stored, newStart);
    updated.endTime = newEnd ? std::optional<QDateTime>(onEventClock(stored, *newEnd)) : std::nullopt;
    stampChange(updated);
    updated.rawIcalendar = movedTimesText(stored, updated);
    EventRepository *events = m_stores.events;
    if (!events->writeBatch([&] { return events->update(updated); }, ChangeOrigin::User))
        return false;
    pushTakeBack(undoSummary, stored.title, {stored}, QStringList());
    return true;
}

bool CalendarChanges::changeRecurringTimes(const Event &master, const QDateTime &occurrenceStart,
                                           const QDateTime &newStart, const std::optional<QDateTime> &newEnd,
                                           RecurringEditScope scope)
{
    if (scope == RecurringEditScope::Cancel)
        return true;
    if (!readOnlyReason(master.calendarId).isEmpty())
        return false;
    EventRepository *events = m_stores.events;
    std::optional<RecurringEditWrites> writes;
    const bool written = events->writeBatch([&] {
        writes = writeRecurringEdit(events, master, occurrenceStart, onEventClock(master, newStart),
                                    newEnd ? std::optional<QDateTime>(onEventClock(master, *newEnd)) : std::nullopt,
                                    scope);
        return writes.has_value();
    }, ChangeOrigin::User);
    if (!written || !writes)
        return false;
    // A resize keeps the occurrence's start; a move changes it.
    const QString title = displayLine(master.title);
    const QString summary =
        newStart == occurrenceStart ? tr("Resized \"%1\"").arg(title) : tr("Moved \"%1\"").arg(title);
    pushTakeBack(summary, master.title, writes->before, writes->addedIds);
    return true;
}

bool CalendarChanges::deleteEvent(const QString &eventId)
{
    const std::optional<Event> stored = liveEvent(eventId);
    if (!stored || !readOnlyReason(stored->calendarId).isEmpty())
        return false;
    EventRepository *events = m_stores.events;
    if (!events->writeBatch([&] { return events->remove(eventId); }, ChangeOrigin::User))
        return false;
    const Event saved = *stored;
    UndoStack *stack = m_undoStack;
    CalendarRepository *calendars = m_stores.calendars;
    pushUndo(tr("Deleted \"%1\"").arg(displayLine(saved.title)), {saved.calendarId}, [events, calendars, stack, saved] {
        // A sync that could not delete it on the server brought the server's version back: that
        // version stands, and the undo writes nothing over it.
        const std::optional<Event> current = events->getById(saved.id);
        if (current && !current->deletedAt) {
            if (!sameContent(*current, saved))
                stack->refuse(refusalText(TakeBack::ChangedElsewhere, saved.title));
            return;
        }
        if (!calendarIsLive(calendars, saved.calendarId))
            stack->refuse(refusalText(TakeBack::CalendarRemoved, saved.title));
        else if (!events->undoRestore(saved))
            stack->refuse(refusalText(TakeBack::NotWritten, saved.title));
    });
    return true;
}

bool CalendarChanges::deleteOccurrences(const Event &master, const QDateTime &occurrenceStart,
                                        RecurringEditScope scope)
{
    if (!readOnlyReason(master.calendarId).isEmpty())
        return false;
    EventRepository *events = m_stores.events;
    const std::optional<QList<Event>> saved = applyRecurringDelete(events, master, occurrenceStart, scope);
    if (!saved)
        return false;
    pushTakeBack(tr("Deleted \"%1\"").arg(displayLine(master.title)), master.title, *saved, QStringList());
    return true;
}

bool CalendarChanges::removeCalendarKeepingTombstone(const QString &calendarId)
{
    EventRepository *events = m_stores.events;
    TaskRepository *tasks = m_stores.tasks;
    CalendarRepository *calendars = m_stores.calendars;
    return events->writeBatch([&] {
        return events->hardDeleteLive(calendarId)
            && tasks->writeBatch([&] { return tasks->hardDeleteLive(calendarId); }, ChangeOrigin::User)
            && calendars->softDelete(calendarId);
    }, ChangeOrigin::User);
}

QString CalendarChanges::addTask(Task draft)
{
    makeNewRow(draft);
    TaskRepository *tasks = m_stores.tasks;
    if (!tasks->writeBatch([&] { return tasks->insert(draft); }, ChangeOrigin::User))
        return QString();
    return draft.id;
}

bool CalendarChanges::changeTask(const Task &task)
{
    return changeTasks({task});
}

bool CalendarChanges::changeTasks(const QList<Task> &changed)
{
    TaskRepository *tasks = m_stores.tasks;
    return tasks->writeBatch([&] {
        for (const Task &task : changed) {
            if (!tasks->updateLocalChange(task))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
}

QString CalendarChanges::saveTask(const QString &taskId, const std::function<void(Task &)> &edit)
{
    const std::optional<Task> stored = liveTask(taskId);
    if (!stored) {
        Task draft;
        edit(draft);
        return addTask(draft);
    }
    Task updated = *stored;
    edit(updated);
    // Completing a repeating task continues its series, as the panes' check box does: the
    // store's completion rule moves it on in the same batch as the rest of the edit.
    const QString completed = QStringLiteral("completed");
    const bool continuesSeries =
        updated.status == completed && stored->status != completed && !updated.recurrenceRule.isEmpty();
    if (continuesSeries) {
        updated.status = stored->status;
        updated.percentComplete = stored->percentComplete;
        updated.completedDate = stored->completedDate;
    }
    TaskRepository *tasks = m_stores.tasks;
    QString written;
    const bool saved = tasks->writeBatch([&] {
        if (updated.calendarId != stored->calendarId) {
            written = moveTask(*stored, updated);
        } else {
            updated.id = stored->id;
            // The completion below raises the sequence once more; the save raises it once.
            updated.sequence = continuesSeries ? stored->sequence - 1 : stored->sequence;
            written = tasks->updateLocalChange(updated) ? updated.id : QString();
        }
        return !written.isEmpty() && (!continuesSeries || tasks->setCompleted(written, true));
    }, ChangeOrigin::User);
    return saved ? written : QString();
}

QString CalendarChanges::moveTask(const Task &stored, Task moved)
{
    TaskRepository *tasks = m_stores.tasks;
    // The subtree under the task, parents before their children.
    QList<Task> subtree;
    const QList<Task> siblings = tasks->getForCalendar(stored.calendarId);
    QSet<QString> parents{stored.uid};
    for (qsizetype grown = 1; grown > 0;) {
        grown = 0;
        for (const Task &task : siblings) {
            if (task.id == stored.id || task.uid == stored.uid || parents.contains(task.uid)
                || !parents.contains(task.parentTaskUid))
                continue;
            subtree.append(task);
            parents.insert(task.uid);
            ++grown;
        }
    }
    // Each task takes its text along, with the record merged in: what a server stored beside
    // the fields the program keeps (attachments, places, other clients' properties, alarms,
    // zones) goes to the new calendar too.
    const auto carryText = [](Task &task, const QString &storedText) {
        if (!storedText.isEmpty())
            task.rawIcalendar = updateIcsTask(storedText, task);
    };
    makeNewRow(moved);
    carryText(moved, stored.rawIcalendar);
    QList<Task> movedSubtree;
    for (Task task : std::as_const(subtree)) {
        task.calendarId = moved.calendarId;
        makeNewRow(task);
        carryText(task, subtree.at(movedSubtree.size()).rawIcalendar);
        movedSubtree.append(task);
    }
    const bool written = tasks->writeBatch([&] {
        if (!tasks->remove(stored.id) || !tasks->insert(moved))
            return false;
        for (qsizetype i = 0; i < subtree.size(); ++i) {
            if (!tasks->remove(subtree.at(i).id) || !tasks->insert(movedSubtree.at(i)))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
    return written ? moved.id : QString();
}

bool CalendarChanges::setTaskCompleted(const QString &taskId, bool completed)
{
    TaskRepository *tasks = m_stores.tasks;
    return tasks->writeBatch([&] { return tasks->setCompleted(taskId, completed); }, ChangeOrigin::User);
}

bool CalendarChanges::deleteTask(const QString &taskId)
{
    return deleteTasks({taskId});
}

bool CalendarChanges::deleteTasks(const QStringList &taskIds)
{
    TaskRepository *tasks = m_stores.tasks;
    return tasks->writeBatch([&] {
        for (const QString &id : taskIds) {
            if (!tasks->remove(id))
                return false;
        }
        return true;
    }, ChangeOrigin::User);
}
