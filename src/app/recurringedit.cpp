#include "app/recurringedit.h"

#include "app/applogging.h"
#include "model/eventdays.h"
#include "model/eventzone.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <functional>

namespace {

const QString utcPattern = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
const QString floatingPattern = QStringLiteral("yyyyMMdd'T'HHmmss");
const QString datePattern = QStringLiteral("yyyyMMdd");

QString utcStamp(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(utcPattern);
}

// A timed occurrence's key (a recurrence id or an exception date) in the series' own form: the
// wall time of a floating series, which names the same occurrence in every zone, else the
// instant in UTC.
QString occurrenceKey(const Event &master, const QDateTime &at)
{
    if (hasFloatingTimes(master))
        return at.toLocalTime().toString(floatingPattern);
    return utcStamp(at);
}

QString newRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A text that is iCalendar (not a provider's JSON or nothing) gets the record's new values;
// anything else stays as it is, and so does the text of a row a CalDAV server holds (the text
// of the last sync, which its push updates).
QString updatedText(const QString &raw, const Event &event)
{
    if (!event.href.isEmpty() || !raw.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return raw;
    return updateIcsEvent(raw, event);
}

// The fields a row made from the master shares with it; the rest stays empty.
Event rowFromMaster(const Event &master, const QDateTime &start, const std::optional<QDateTime> &end)
{
    Event row;
    row.calendarId = master.calendarId;
    row.title = master.title;
    row.description = master.description;
    row.location = master.location;
    row.color = master.color;
    row.timezone = master.timezone;
    row.status = master.status;
    row.organizerEmail = master.organizerEmail;
    row.organizerName = master.organizerName;
    row.isAllDay = master.isAllDay;
    row.startTime = start;
    row.endTime = end;
    row.sequence = 0;
    row.created = QDateTime::currentDateTimeUtc();
    row.lastModified = row.created;
    row.syncStatus = SyncStatus::Pending;
    row.rawIcalendar = QLatin1String("");
    return row;
}

// The wall clock a series steps on, as its expansion does: the time representation of its
// start (a named zone, the machine's local time, UTC or a fixed offset); a timed series whose
// start is not in its named zone yet takes that zone.
class SeriesClock
{
public:
    explicit SeriesClock(const Event &master)
        : m_start(master.startTime)
        , m_isAllDay(master.isAllDay)
        , m_spec(master.startTime.timeSpec())
        , m_offset(master.startTime.offsetFromUtc())
        , m_zone(m_spec == Qt::TimeZone ? master.startTime.timeZone() : QTimeZone())
    {
        if (!master.isAllDay && m_spec != Qt::TimeZone && !master.timezone.isEmpty()
            && master.timezone != QLatin1String("UTC")) {
            const QTimeZone named = eventTimeZone(master);
            if (named.isValid()) {
                m_spec = Qt::TimeZone;
                m_zone = named;
            }
        }
    }

    // The same instant on this clock.
    QDateTime on(const QDateTime &at) const
    {
        switch (m_spec) {
        case Qt::UTC:
            return at.toUTC();
        case Qt::OffsetFromUTC:
            return at.toOffsetFromUtc(m_offset);
        case Qt::TimeZone:
            return at.toTimeZone(m_zone);
        case Qt::LocalTime:
            break;
        }
        return at.toLocalTime();
    }

    // The time this clock shows as `date` `time`, as the shared resolver reads a skipped or
    // repeated one.
    QDateTime at(const QDate &date, const QTime &time) const
    {
        switch (m_spec) {
        case Qt::UTC:
            return QDateTime(date, time, Qt::UTC);
        case Qt::OffsetFromUTC:
            return QDateTime(date, time, Qt::OffsetFromUTC, m_offset);
        case Qt::TimeZone:
            return zonedWallTime(date, time, m_zone);
        case Qt::LocalTime:
            break;
        }
        return localWallTime(date, time);
    }

    // Whether the series' occurrences are days.
    bool isAllDay() const { return m_isAllDay; }

    // The day an exception date, a recurrence id or an occurrence start of an all-day series names.
    QDate dayOf(const QDateTime &at) const { return allDaySeriesDate(at, m_start); }
    QDate dayOf(const QString &item) const { return allDaySeriesDate(item, m_start); }

private:
    QDateTime m_start;
    bool m_isAllDay = false;
    Qt::TimeSpec m_spec;
    int m_offset;
    QTimeZone m_zone;
};

// How a series' start moved on its own clock: whole days and a change of the time of day
// (none for an all-day series), so that every occurrence moves alike on either side of a
// daylight-saving change.
struct WallShift
{
    int days = 0;
    qint64 msecs = 0;

    bool isNone() const { return days == 0 && msecs == 0; }
    bool isLater() const { return days > 0 || (days == 0 && msecs > 0); }
};

// The whole days an all-day occurrence moved from `from` to `to`: the times come from a clock
// that may be another than the series' (a view's), whose daylight-saving change moves them by
// an hour or so, never by half a day.
int wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return int(std::lround(double(from.secsTo(to)) / 86400.0));
}

WallShift wallShift(const SeriesClock &clock, const Event &master, const QDateTime &from, const QDateTime &to)
{
    WallShift shift;
    if (master.isAllDay) {
        shift.days = wholeDaysBetween(from, to);
        return shift;
    }
    const QDateTime before = clock.on(from);
    const QDateTime after = clock.on(to);
    shift.days = int(before.date().daysTo(after.date()));
    shift.msecs = before.time().msecsTo(after.time());
    return shift;
}

// `at` moved on the clock by `shift`: the wall time that many days and that much later.
QDateTime shiftedOn(const SeriesClock &clock, const QDateTime &at, const WallShift &shift)
{
    const QDateTime wall = clock.on(at);
    const QDateTime moved = QDateTime(wall.date(), wall.time(), Qt::UTC).addDays(shift.days).addMSecs(shift.msecs);
    return clock.at(moved.date(), moved.time());
}

// One exception date or recurrence id, read as the expansion reads it; invalid when unreadable.
QDateTime listedTime(const QString &item)
{
    if (item.contains(u'T')) {
        const bool isUtc = item.endsWith(u'Z');
        const QDateTime parsed = QDateTime::fromString(isUtc ? item.chopped(1) : item, floatingPattern);
        if (!parsed.isValid())
            return QDateTime();
        return isUtc ? QDateTime(parsed.date(), parsed.time(), Qt::UTC) : localWallTime(parsed.date(), parsed.time());
    }
    const QDate date = QDate::fromString(item, datePattern);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

// One exception date or recurrence id moved as the series' start moved, written in the form it
// came in: a date moves by whole days; empty when unreadable.
QString shiftedDate(const QString &item, const SeriesClock &clock, const WallShift &shift)
{
    const QDateTime at = listedTime(item);
    if (!at.isValid())
        return QString();
    if (!item.contains(u'T'))
        return at.date().addDays(shift.days).toString(datePattern);
    const QDateTime moved = shiftedOn(clock, at, shift);
    return item.endsWith(u'Z') ? moved.toUTC().toString(utcPattern) : moved.toLocalTime().toString(floatingPattern);
}

// What an item of the series' lists is.
enum class ListedItem { ExceptionDate, RecurrenceId };

// One exception date or recurrence id moved as the series' start moved. Of an all-day series it
// names a day (whatever instant an older row keyed it to): the day moves by whole days and is
// written as a date, or as a recurrence id of a day; of a timed series as shiftedDate writes it.
QString shiftedItem(const QString &item, const SeriesClock &clock, const WallShift &shift, ListedItem kind)
{
    if (!clock.isAllDay())
        return shiftedDate(item, clock, shift);
    const QDate day = clock.dayOf(item);
    if (!day.isValid())
        return QString();
    const QDate moved = day.addDays(shift.days);
    return kind == ListedItem::RecurrenceId ? allDayRecurrenceId(moved) : moved.toString(datePattern);
}

// The JSON list of exception dates with each date at or after `from` (every one when `from` is
// invalid) moved as the series' start moved, in its own form; the others are dropped when
// `dropEarlier` is set and kept otherwise.
// Where an exception date or a recurrence id of the series stands against the occurrence at
// `place`: below zero before it, zero at it, above zero after it; nothing when unreadable. Of an
// all-day series both name days and are compared as days, whatever instants they were stored at.
std::optional<int> againstPlace(const SeriesClock &clock, const QString &item, const QDateTime &place)
{
    if (clock.isAllDay()) {
        const QDate day = clock.dayOf(item);
        const QDate placeDay = clock.dayOf(place);
        if (!day.isValid() || !placeDay.isValid())
            return std::nullopt;
        return day < placeDay ? -1 : (day == placeDay ? 0 : 1);
    }
    const QDateTime at = listedTime(item);
    if (!at.isValid())
        return std::nullopt;
    return at < place ? -1 : (at == place ? 0 : 1);
}

bool isBeforePlace(const SeriesClock &clock, const QString &item, const QDateTime &place)
{
    const std::optional<int> where = againstPlace(clock, item, place);
    return where && *where < 0;
}

QString shiftedExceptionDates(const QString &exceptionDates, const QDateTime &from, const SeriesClock &clock,
                              const WallShift &shift, bool dropEarlier)
{
    if (exceptionDates.trimmed().isEmpty())
        return exceptionDates;
    const QJsonDocument document = QJsonDocument::fromJson(exceptionDates.toUtf8());
    if (!document.isArray())
        return dropEarlier ? QString() : exceptionDates;
    QJsonArray shifted;
    for (const QJsonValue &value : document.array()) {
        const QString item = value.toString();
        if (!listedTime(item).isValid() || (from.isValid() && isBeforePlace(clock, item, from))) {
            if (!dropEarlier)
                shifted.append(item);
            continue;
        }
        shifted.append(shiftedItem(item, clock, shift, ListedItem::ExceptionDate));
    }
    if (shifted.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(shifted).toJson(QJsonDocument::Compact));
}

// The JSON list of exception dates with only those before `place`, for a series that ends there.
QString exceptionDatesBefore(const QString &exceptionDates, const SeriesClock &clock, const QDateTime &place)
{
    const QJsonDocument document = QJsonDocument::fromJson(exceptionDates.toUtf8());
    if (!document.isArray())
        return exceptionDates;
    QJsonArray kept;
    for (const QJsonValue &value : document.array()) {
        if (!againstPlace(clock, value.toString(), place) || isBeforePlace(clock, value.toString(), place))
            kept.append(value);
    }
    if (kept.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact));
}

// The master's reminders for another row of its series: the same alarms, rows of their own.
QList<Reminder> remindersFor(const Event &master, const QString &eventId)
{
    QList<Reminder> reminders;
    for (Reminder reminder : master.reminders) {
        reminder.id.clear();
        reminder.eventId = eventId;
        reminder.taskId.clear();
        reminder.acknowledged = false;
        reminder.triggerTime.reset();
        reminders.append(reminder);
    }
    return reminders;
}

// A local change of a stored row of the series: one more sequence, pending, modified now.
Event changedRow(const Event &row)
{
    Event changed = row;
    changed.lastModified = QDateTime::currentDateTimeUtc();
    changed.syncStatus = SyncStatus::Pending;
    changed.sequence = row.sequence + 1;
    return changed;
}

// Every override row of the master's series, deleted ones too.
QList<Event> overridesOf(EventRepository *repository, const Event &master)
{
    QList<Event> overrides;
    for (const EventRepository::SyncRow &row : repository->getSyncRows(master.calendarId)) {
        if (row.uid != master.uid || row.recurrenceId.isEmpty())
            continue;
        if (std::optional<Event> stored = repository->getById(row.id))
            overrides.append(*stored);
    }
    return overrides;
}

// The occurrence the user acted on, shown at `shownStart`, as its place in the series: an
// override shown there (a moved occurrence) stands for the occurrence it replaces, unless the
// series itself has an occurrence at that time. `shownStart` otherwise.
QDateTime seriesPlaceOf(EventRepository *repository, const Event &master, const QDateTime &shownStart)
{
    QDateTime movedFrom;
    for (const Event &row : overridesOf(repository, master)) {
        const QDateTime at = occurrenceStartOf(row);
        if (at == shownStart)
            return shownStart;
        if (!row.deletedAt && at.isValid() && row.startTime == shownStart)
            movedFrom = at;
    }
    if (!movedFrom.isValid())
        return shownStart;
    const SeriesClock clock(master);
    const QList<QDateTime> starts = generateOccurrenceStarts(parseSeriesRule(master),
                                                             clock.on(master.startTime), shownStart.addSecs(1),
                                                             shownStart, master.skippedStartTime);
    return starts.contains(shownStart) ? shownStart : movedFrom;
}

// The rule of the series that goes on from `place` when the series is split there: the master's
// rule ending where it ended, with the COUNT of the occurrences left from `place` on, or its
// UNTIL moved as the start moved (so the last occurrence stays). Other parts keep their place.
QString followingRule(const Event &master, const SeriesClock &clock, const QDateTime &place, const WallShift &shift)
{
    const RecurrenceRule rule = parseSeriesRule(master);
    qsizetype left = 0;
    if (rule.count > 0) {
        // Generated from the place on, the starts before it are only counted.
        const QList<QDateTime> starts =
            generateOccurrenceStarts(rule, clock.on(master.startTime), QDateTime(), place, master.skippedStartTime);
        left = std::count_if(starts.cbegin(), starts.cend(), [&](const QDateTime &start) { return start >= place; });
    }
    QStringList parts;
    for (const QString &part : master.recurrenceRule.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        const QString key = equals < 0 ? QString() : part.left(equals).toUpper();
        if (key == QLatin1String("COUNT")) {
            parts.append(part.left(equals + 1) + QString::number(std::max<qsizetype>(left, 1)));
        } else if (key == QLatin1String("UNTIL")) {
            const QString moved = shiftedDate(part.mid(equals + 1), clock, shift);
            parts.append(moved.isEmpty() ? part : part.left(equals + 1) + moved);
        } else {
            parts.append(part);
        }
    }
    return parts.join(u';');
}

// `at` in the time representation of `like` (UTC, a fixed offset, a named zone or local time).
QDateTime inSpecOf(const QDateTime &at, const QDateTime &like)
{
    switch (like.timeSpec()) {
    case Qt::UTC:
        return at.toUTC();
    case Qt::OffsetFromUTC:
        return at.toOffsetFromUtc(like.offsetFromUtc());
    case Qt::TimeZone:
        return at.toTimeZone(like.timeZone());
    case Qt::LocalTime:
        break;
    }
    return at.toLocalTime();
}

// An override's own time moved to another day as its occurrence was: the same clock time on the
// series' clock (a date for an all-day row), in the time spec it had. The days are the series'
// own, not the viewer's: an occurrence that stays on its day there stays on it here too.
QDateTime movedByDays(const QDateTime &at, int days, bool isAllDay, const SeriesClock &clock)
{
    if (days == 0 || !at.isValid())
        return at;
    if (isAllDay)
        return at.addDays(days);
    const QDateTime wall = clock.on(at);
    return inSpecOf(clock.at(wall.date().addDays(days), wall.time()), at);
}

// An override row following its occurrence, which moved by `shift` on the series' clock: its
// recurrence id moves alike, its own times keep their clock time and move by the shift's days,
// so it stays on the day of its occurrence. False when its recurrence id cannot be read.
bool followOccurrence(Event &row, const SeriesClock &clock, const WallShift &shift)
{
    const QString recurrenceId = shiftedItem(row.recurrenceId, clock, shift, ListedItem::RecurrenceId);
    if (recurrenceId.isEmpty())
        return false;
    row.recurrenceId = recurrenceId;
    row.startTime = movedByDays(row.startTime, shift.days, row.isAllDay, clock);
    if (row.endTime)
        row.endTime = movedByDays(*row.endTime, shift.days, row.isAllDay, clock);
    return true;
}

// `rule` with its UNTIL moved as the series' start moved, in the form it was written, so that
// the last occurrence moves along instead of falling off; a rule without a readable UNTIL stays
// as it is.
QString ruleWithShiftedUntil(const QString &rule, const SeriesClock &clock, const WallShift &shift)
{
    if (shift.isNone())
        return rule;
    QStringList parts = rule.split(u';');
    for (QString &part : parts) {
        if (!part.startsWith(QLatin1String("UNTIL="), Qt::CaseInsensitive))
            continue;
        const QString moved = shiftedDate(part.mid(6).trimmed(), clock, shift);
        if (!moved.isEmpty())
            part = part.left(6) + moved;
    }
    return parts.join(u';');
}

bool insertOverride(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                    const QDateTime &newStart, const std::optional<QDateTime> &newEnd, RecurringEditWrites &writes)
{
    Event row = rowFromMaster(master, newStart, newEnd);
    row.uid = master.uid;
    row.masterEventUid = master.uid;
    row.recurrenceId = occurrenceKey(master, occurrenceStart);
    std::optional<Event> existing;
    if (master.isAllDay) {
        // An all-day occurrence is a day: keyed by its day, on the days it was moved to, at
        // midnight in the series' own representation (00:00 UTC where that clock skips it).
        const SeriesClock clock(master);
        const QDate day = clock.dayOf(occurrenceStart);
        const QDate first = day.addDays(wholeDaysBetween(occurrenceStart, newStart));
        row.recurrenceId = allDayRecurrenceId(day);
        row.startTime = allDayValueLike(first, master.startTime);
        if (newEnd)
            row.endTime = allDayValueLike(first.addDays(std::max(1, wholeDaysBetween(newStart, *newEnd))), master.startTime);
        // A deleted override of that day holds it, under whichever instant it was keyed to.
        for (const Event &held : overridesOf(repository, master)) {
            if (clock.dayOf(held.recurrenceId) == day) {
                existing = held;
                break;
            }
        }
    } else {
        existing = repository->getByUidAndRecurrenceId(master.uid, master.calendarId, row.recurrenceId);
        // A floating series' override may be keyed to the instant it had where it was read.
        if (!existing && row.recurrenceId != utcStamp(occurrenceStart))
            existing = repository->getByUidAndRecurrenceId(master.uid, master.calendarId, utcStamp(occurrenceStart));
    }
    // A deleted override of the same occurrence holds the series key: bring it back.
    if (existing) {
        const std::optional<Event> before = repository->getById(existing->id);
        if (!before)
            return false;
        // A moved occurrence moved again keeps what else was changed on it.
        if (!before->deletedAt) {
            const Event moved = row;
            row = changedRow(*before);
            if (!master.isAllDay)
                row.recurrenceId = moved.recurrenceId;
            row.startTime = moved.startTime;
            row.endTime = moved.endTime;
            row.rawIcalendar = updatedText(before->rawIcalendar, row);
            writes.before.append(*before);
            return repository->update(row);
        }
        row.id = existing->id;
        row.etag = existing->etag;
        row.href = existing->href;
        row.providerEventId = existing->providerEventId;
        row.created = existing->created.isValid() ? existing->created : row.created;
        row.sequence = existing->sequence + 1;
        row.reminders = remindersFor(master, row.id);
        writes.before.append(*before);
        return repository->update(row);
    }
    row.id = newRowId();
    row.reminders = remindersFor(master, row.id);
    writes.addedIds.append(row.id);
    return repository->insert(row);
}

bool splitSeries(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                 const QDateTime &newStart, const std::optional<QDateTime> &newEnd, RecurringEditWrites &writes)
{
    const SeriesClock clock(master);
    const WallShift shift = wallShift(clock, master, occurrenceStart, newStart);
    Event ended = changedRow(master);
    ended.recurrenceRule = ruleEndingBefore(master, occurrenceStart);
    ended.exceptionDates = exceptionDatesBefore(master.exceptionDates, clock, occurrenceStart);
    ended.rawIcalendar = updatedText(master.rawIcalendar, ended);

    Event following = rowFromMaster(master, newStart, newEnd);
    following.id = newRowId();
    following.uid = following.id;
    following.reminders = remindersFor(master, following.id);
    following.recurrenceRule = followingRule(master, clock, occurrenceStart, shift);
    following.exceptionDates = shiftedExceptionDates(master.exceptionDates, occurrenceStart, clock, shift, true);

    // The overrides from the occurrence on replace occurrences of the new series now: each gets a
    // row of that series (its own times, its recurrence id moved as the series' start moved), and
    // its old row goes from the old series.
    QList<Event> leaving;
    QList<Event> joining;
    for (const Event &row : overridesOf(repository, master)) {
        const std::optional<int> where = againstPlace(clock, row.recurrenceId, occurrenceStart);
        if (row.deletedAt || !where || *where < 0)
            continue;
        Event joined = row;
        if (!followOccurrence(joined, clock, shift))
            continue;
        // The occurrence being changed, moved before: it is the new series' first occurrence now,
        // at the new times, and keeps what else was changed on it.
        if (*where == 0) {
            joined.startTime = newStart;
            joined.endTime = newEnd;
        }
        joined.id = newRowId();
        joined.uid = following.uid;
        joined.masterEventUid = following.uid;
        joined.etag.clear();
        joined.href.clear();
        joined.providerEventId.clear();
        joined.sequence = 0;
        joined.created = QDateTime::currentDateTimeUtc();
        joined.lastModified = joined.created;
        joined.syncStatus = SyncStatus::Pending;
        joined.rawIcalendar = QLatin1String("");
        for (Reminder &reminder : joined.reminders) {
            reminder.id.clear();
            reminder.eventId = joined.id;
        }
        for (Attendee &attendee : joined.attendees) {
            attendee.id = newRowId();
            attendee.eventId = joined.id;
        }
        leaving.append(row);
        joining.append(joined);
    }

    writes.before.append(master);
    writes.before += leaving;
    writes.addedIds.append(following.id);
    for (const Event &row : std::as_const(joining))
        writes.addedIds.append(row.id);
    return repository->writeBatch([&] {
        if (!repository->update(ended) || !repository->insert(following))
            return false;
        for (qsizetype i = 0; i < leaving.size(); ++i) {
            if (!repository->remove(leaving.at(i).id) || !repository->insert(joining.at(i)))
                return false;
        }
        return true;
    });
}

bool shiftSeries(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                 const QDateTime &newStart, const std::optional<QDateTime> &newEnd, RecurringEditWrites &writes)
{
    // The start moves on the series' clock as the occurrence did; the length is the new one.
    const SeriesClock clock(master);
    Event shifted = changedRow(master);
    // From the wall time the series repeats at: a first start the clock skips (02:30 read as
    // 03:30) moves from its stated wall time, and keeps the one it lands on when that is skipped.
    const QDateTime first = clock.on(master.startTime);
    const QDate skipped = master.isAllDay ? QDate() : skippedWallDate(first, master.skippedStartTime);
    const QDateTime wall = skipped.isValid() ? QDateTime(skipped, master.skippedStartTime, Qt::UTC)
                                             : QDateTime(first.date(), first.time(), Qt::UTC);
    const WallShift shift = wallShift(clock, master, occurrenceStart, newStart);
    const QDateTime moved = wall.addDays(shift.days).addMSecs(shift.msecs);
    shifted.startTime = master.isAllDay ? shiftedOn(clock, master.startTime, shift) : clock.at(moved.date(), moved.time());
    shifted.skippedStartTime
        = skippedWallDate(shifted.startTime, moved.time()).isValid() && !master.isAllDay ? moved.time() : QTime();
    if (master.endTime)
        shifted.endTime = shifted.startTime.addSecs(newEnd ? newStart.secsTo(*newEnd)
                                                           : master.startTime.secsTo(*master.endTime));
    const SeriesStartMove rest = followSeriesStart(repository, master, occurrenceStart, newStart);
    shifted.recurrenceRule = rest.recurrenceRule;
    shifted.exceptionDates = rest.exceptionDates;
    shifted.rawIcalendar = updatedText(master.rawIcalendar, shifted);

    writes.before.append(master);
    writes.before += rest.before;
    return repository->writeBatch([&] {
        if (!repository->update(shifted))
            return false;
        for (const Event &row : rest.moved) {
            if (!repository->update(row))
                return false;
        }
        return true;
    });
}

// The live override rows of the master's series.
QList<Event> liveOverridesOf(EventRepository *repository, const Event &master)
{
    QList<Event> overrides = overridesOf(repository, master);
    overrides.removeIf([](const Event &row) { return row.deletedAt.has_value(); });
    return overrides;
}

// `exceptionDates` (a JSON list) with the occurrence added in the series' own form: a date for
// an all-day series, a UTC time otherwise.
QString withExceptionDate(const QString &exceptionDates, const Event &master, const QDateTime &occurrenceStart)
{
    const QJsonDocument document = QJsonDocument::fromJson(exceptionDates.toUtf8());
    QJsonArray dates = document.isArray() ? document.array() : QJsonArray();
    const QString added = master.isAllDay ? allDaySeriesDate(occurrenceStart, master.startTime).toString(datePattern)
                                          : occurrenceKey(master, occurrenceStart);
    if (!dates.contains(added))
        dates.append(added);
    return QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact));
}

} // namespace

SeriesStartMove followSeriesStart(EventRepository *repository, const Event &master, const QDateTime &from,
                                  const QDateTime &to)
{
    SeriesStartMove rest;
    const SeriesClock clock(master);
    const WallShift shift = wallShift(clock, master, from, to);
    rest.recurrenceRule = ruleWithShiftedUntil(master.recurrenceRule, clock, shift);
    rest.exceptionDates = shiftedExceptionDates(master.exceptionDates, QDateTime(), clock, shift, false);
    if (shift.isNone() || !repository)
        return rest;

    // Each override keeps replacing its occurrence: its recurrence id moves as the start did.
    // The series key is unique, so the rows move in the order that frees each key before another
    // row takes it: the latest first when the series moves later.
    QList<Event> overrides = overridesOf(repository, master);
    std::sort(overrides.begin(), overrides.end(), [later = shift.isLater()](const Event &a, const Event &b) {
        return later ? occurrenceStartOf(b) < occurrenceStartOf(a) : occurrenceStartOf(a) < occurrenceStartOf(b);
    });
    const QDateTime firstWall = clock.on(master.startTime);
    for (const Event &row : std::as_const(overrides)) {
        // The override that kept the first day of a series first on the later pass of a repeated
        // hour: its occurrence is the series' start, and it is at the later pass of that wall
        // time. The first day goes where the series' start goes, as every other day does.
        const QDateTime place = occurrenceStartOf(row);
        const QDateTime rowWall = row.startTime.isValid() ? clock.on(row.startTime) : QDateTime();
        const bool keptFirstDay = !master.isAllDay && place.isValid() && place == master.startTime
            && row.startTime != master.startTime && rowWall.date() == firstWall.date()
            && rowWall.time() == firstWall.time();
        Event changed = changedRow(row);
        if (!followOccurrence(changed, clock, shift))
            continue;
        if (keptFirstDay) {
            const std::optional<qint64> length =
                row.endTime ? std::optional<qint64>(row.startTime.secsTo(*row.endTime)) : std::nullopt;
            changed.startTime = occurrenceStartOf(changed);
            if (length)
                changed.endTime = changed.startTime.addSecs(*length);
        }
        // A text of its own (not a server's copy) follows the record: the VEVENT of the new key.
        if (row.href.isEmpty() && row.rawIcalendar.contains(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
            changed.rawIcalendar = eventToIcs(changed);
        rest.before.append(row);
        rest.moved.append(changed);
    }
    return rest;
}

QDateTime occurrenceStartOf(const Event &override)
{
    const QString id = override.recurrenceId;
    if (id.isEmpty())
        return QDateTime();
    return listedTime(id);
}

std::optional<Event> seriesMasterOf(EventRepository *repository, const Event &row)
{
    if (row.recurrenceId.isEmpty())
        return row;
    std::optional<Event> master = repository->getByUidAndRecurrenceId(row.uid, row.calendarId, QString());
    if (!master || master->deletedAt)
        return std::nullopt;
    return repository->getById(master->id);
}

std::optional<QList<Event>> applyRecurringDelete(EventRepository *repository, const Event &master,
                                                 const QDateTime &shownStart, RecurringEditScope scope)
{
    if (!repository)
        return std::nullopt;
    const QList<Event> overrides = liveOverridesOf(repository, master);
    const QDateTime occurrenceStart = seriesPlaceOf(repository, master, shownStart);
    if (scope == RecurringEditScope::ThisAndFollowing && occurrenceStart <= master.startTime)
        scope = RecurringEditScope::AllEvents;

    QList<Event> saved{master};
    std::function<bool()> writes;
    Event changed = changedRow(master);
    switch (scope) {
    case RecurringEditScope::ThisEvent: {
        changed.exceptionDates = withExceptionDate(master.exceptionDates, master, occurrenceStart);
        QStringList gone;
        const QDate day = master.isAllDay ? allDaySeriesDate(occurrenceStart, master.startTime) : QDate();
        for (const Event &row : overrides) {
            if (master.isAllDay ? allDaySeriesDate(row.recurrenceId, master.startTime) == day
                                : occurrenceStartOf(row) == occurrenceStart) {
                saved.append(row);
                gone.append(row.id);
            }
        }
        changed.rawIcalendar = updatedText(master.rawIcalendar, changed);
        writes = [repository, changed, gone] {
            if (!repository->update(changed))
                return false;
            for (const QString &id : gone) {
                if (!repository->remove(id))
                    return false;
            }
            return true;
        };
        break;
    }
    case RecurringEditScope::ThisAndFollowing: {
        changed.recurrenceRule = ruleEndingBefore(master, occurrenceStart);
        const SeriesClock clock(master);
        changed.exceptionDates = exceptionDatesBefore(master.exceptionDates, clock, occurrenceStart);
        changed.rawIcalendar = updatedText(master.rawIcalendar, changed);
        QStringList gone;
        for (const Event &row : overrides) {
            const std::optional<int> where = againstPlace(clock, row.recurrenceId, occurrenceStart);
            if (where && *where >= 0) {
                saved.append(row);
                gone.append(row.id);
            }
        }
        writes = [repository, changed, gone] {
            if (!repository->update(changed))
                return false;
            for (const QString &id : gone) {
                if (!repository->remove(id))
                    return false;
            }
            return true;
        };
        break;
    }
    case RecurringEditScope::AllEvents: {
        saved += overrides;
        QStringList gone{master.id};
        for (const Event &row : overrides)
            gone.append(row.id);
        writes = [repository, gone] {
            for (const QString &id : gone) {
                if (!repository->remove(id))
                    return false;
            }
            return true;
        };
        break;
    }
    default:
        return std::nullopt;
    }
    if (!repository->writeBatch(writes)) {
        qCWarning(lcApp) << "deleting occurrences of" << master.id << "in scope" << int(scope) << "was not written";
        return std::nullopt;
    }
    return saved;
}

namespace {

// `rule` without COUNT and with its UNTIL (appended when it has none) set to `untilValue`.
QString withUntilValue(const QString &rule, const QString &untilValue)
{
    const QString untilPart = QStringLiteral("UNTIL=") + untilValue;
    QStringList parts;
    bool hadUntil = false;
    for (const QString &part : rule.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0) {
            parts.append(part);
            continue;
        }
        const QString key = part.left(equals).toUpper();
        if (key == QLatin1String("COUNT"))
            continue;
        if (key == QLatin1String("UNTIL")) {
            parts.append(untilPart);
            hadUntil = true;
            continue;
        }
        parts.append(part);
    }
    if (!hadUntil)
        parts.append(untilPart);
    return parts.join(u';');
}

} // namespace

QString setRuleUntil(const QString &rule, const QDateTime &until)
{
    return withUntilValue(rule, utcStamp(until));
}

QString ruleEndingBefore(const Event &master, const QDateTime &place)
{
    if (!master.isAllDay)
        return withUntilValue(master.recurrenceRule, occurrenceKey(master, place.addSecs(-1)));
    const QDate day = allDaySeriesDate(place, master.startTime);
    if (!day.isValid())
        return setRuleUntil(master.recurrenceRule, place.addSecs(-1));
    return withUntilValue(master.recurrenceRule, day.addDays(-1).toString(datePattern));
}

std::optional<RecurringEditWrites> writeRecurringEdit(EventRepository *repository, const Event &master,
                                                      const QDateTime &shownStart, const QDateTime &newStart,
                                                      const std::optional<QDateTime> &newEnd,
                                                      RecurringEditScope scope)
{
    if (!repository)
        return std::nullopt;
    // "All events" moves the series by the change the user made to what was shown; the other
    // scopes act on the occurrence's place in the series.
    const QDateTime occurrenceStart =
        scope == RecurringEditScope::AllEvents ? shownStart : seriesPlaceOf(repository, master, shownStart);
    if (scope == RecurringEditScope::ThisAndFollowing && occurrenceStart <= master.startTime)
        scope = RecurringEditScope::AllEvents;
    RecurringEditWrites writes;
    bool written = false;
    switch (scope) {
    case RecurringEditScope::Cancel:
        return writes;
    case RecurringEditScope::ThisEvent:
        written = insertOverride(repository, master, occurrenceStart, newStart, newEnd, writes);
        break;
    case RecurringEditScope::ThisAndFollowing:
        written = splitSeries(repository, master, occurrenceStart, newStart, newEnd, writes);
        break;
    case RecurringEditScope::AllEvents:
        written = shiftSeries(repository, master, occurrenceStart, newStart, newEnd, writes);
        break;
    default:
        return std::nullopt;
    }
    if (!written) {
        qCWarning(lcApp) << "recurring edit of" << master.id << "in scope" << int(scope) << "was not written";
        return std::nullopt;
    }
    return writes;
}

bool applyRecurringEdit(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                        const QDateTime &newStart, std::optional<QDateTime> newEnd, int scope)
{
    if (scope < int(RecurringEditScope::Cancel) || scope > int(RecurringEditScope::AllEvents))
        return false;
    return writeRecurringEdit(repository, master, occurrenceStart, newStart, newEnd, RecurringEditScope(scope))
        .has_value();
}
