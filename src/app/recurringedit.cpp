#include "app/recurringedit.h"

#include "app/applogging.h"
#include "model/icalwriter.h"
#include "storage/eventrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <functional>

namespace {

const QString utcPattern = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
const QString floatingPattern = QStringLiteral("yyyyMMdd'T'HHmmss");
const QString datePattern = QStringLiteral("yyyyMMdd");

QString utcStamp(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(utcPattern);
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

// One exception date moved by `seconds`, written in the form it came in.
QString shiftedDate(const QString &item, qint64 seconds, QDateTime *original)
{
    if (item.contains(u'T')) {
        const bool isUtc = item.endsWith(u'Z');
        const QDateTime parsed = QDateTime::fromString(isUtc ? item.chopped(1) : item, floatingPattern);
        if (!parsed.isValid())
            return QString();
        const QDateTime at(parsed.date(), parsed.time(), isUtc ? Qt::UTC : Qt::LocalTime);
        *original = at;
        return isUtc ? at.addSecs(seconds).toString(utcPattern) : at.addSecs(seconds).toString(floatingPattern);
    }
    const QDate date = QDate::fromString(item, datePattern);
    if (!date.isValid())
        return QString();
    const QDateTime at(date, QTime(0, 0), Qt::UTC);
    *original = at;
    return at.addSecs(seconds).date().toString(datePattern);
}

bool insertOverride(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                    const QDateTime &newStart, const std::optional<QDateTime> &newEnd)
{
    Event row = rowFromMaster(master, newStart, newEnd);
    row.uid = master.uid;
    row.masterEventUid = master.uid;
    row.recurrenceId = utcStamp(occurrenceStart);
    // A deleted override of the same occurrence holds the series key: bring it back.
    const std::optional<Event> existing =
        repository->getByUidAndRecurrenceId(master.uid, master.calendarId, row.recurrenceId);
    if (existing) {
        row.id = existing->id;
        row.etag = existing->etag;
        row.href = existing->href;
        row.providerEventId = existing->providerEventId;
        row.created = existing->created.isValid() ? existing->created : row.created;
        row.sequence = existing->sequence + 1;
        return repository->update(row);
    }
    row.id = newRowId();
    return repository->insert(row);
}

bool splitSeries(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                 const QDateTime &newStart, const std::optional<QDateTime> &newEnd)
{
    Event ended = master;
    ended.recurrenceRule = setRuleUntil(master.recurrenceRule, occurrenceStart.addSecs(-1));
    ended.lastModified = QDateTime::currentDateTimeUtc();
    ended.syncStatus = SyncStatus::Pending;
    ended.sequence = master.sequence + 1;
    ended.rawIcalendar = updatedText(master.rawIcalendar, ended);

    Event following = rowFromMaster(master, newStart, newEnd);
    following.id = newRowId();
    following.uid = following.id;
    QStringList parts;
    for (const QString &part : ended.recurrenceRule.split(u';', Qt::SkipEmptyParts)) {
        if (!part.startsWith(QLatin1String("UNTIL="), Qt::CaseInsensitive))
            parts.append(part);
    }
    following.recurrenceRule = parts.join(u';');
    following.exceptionDates =
        shiftedExceptionDates(master.exceptionDates, occurrenceStart, occurrenceStart.secsTo(newStart), true);

    return repository->writeBatch([&] { return repository->update(ended) && repository->insert(following); });
}

bool shiftSeries(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                 const QDateTime &newStart, const std::optional<QDateTime> &newEnd)
{
    const qint64 delta = occurrenceStart.secsTo(newStart);
    qint64 endDelta = delta;
    if (newEnd && master.endTime)
        endDelta = delta + newStart.secsTo(*newEnd) - master.startTime.secsTo(*master.endTime);
    Event shifted = master;
    shifted.startTime = master.startTime.addSecs(delta);
    if (master.endTime)
        shifted.endTime = master.endTime->addSecs(endDelta);
    shifted.exceptionDates = shiftedExceptionDates(master.exceptionDates, QDateTime(), delta, false);
    shifted.lastModified = QDateTime::currentDateTimeUtc();
    shifted.syncStatus = SyncStatus::Pending;
    shifted.sequence = master.sequence + 1;
    shifted.rawIcalendar = updatedText(master.rawIcalendar, shifted);
    return repository->update(shifted);
}

// The live override rows of the master's series, by recurrence id.
QList<Event> liveOverridesOf(EventRepository *repository, const Event &master)
{
    QList<Event> overrides;
    for (const EventRepository::SyncRow &row : repository->getSyncRows(master.calendarId)) {
        if (row.uid != master.uid || row.recurrenceId.isEmpty() || row.isDeleted)
            continue;
        if (std::optional<Event> stored = repository->getById(row.id))
            overrides.append(*stored);
    }
    return overrides;
}

// `exceptionDates` (a JSON list) with the occurrence added in the series' own form: a date for
// an all-day series, a UTC time otherwise.
QString withExceptionDate(const QString &exceptionDates, const Event &master, const QDateTime &occurrenceStart)
{
    const QJsonDocument document = QJsonDocument::fromJson(exceptionDates.toUtf8());
    QJsonArray dates = document.isArray() ? document.array() : QJsonArray();
    const QString added = master.isAllDay ? occurrenceStart.date().toString(datePattern) : utcStamp(occurrenceStart);
    if (!dates.contains(added))
        dates.append(added);
    return QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact));
}

Event changedMaster(const Event &master)
{
    Event changed = master;
    changed.lastModified = QDateTime::currentDateTimeUtc();
    changed.syncStatus = SyncStatus::Pending;
    changed.sequence = master.sequence + 1;
    return changed;
}

} // namespace

QDateTime occurrenceStartOf(const Event &override)
{
    const QString id = override.recurrenceId;
    if (id.isEmpty())
        return QDateTime();
    QDateTime at;
    if (shiftedDate(id, 0, &at).isEmpty())
        return QDateTime();
    return at;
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
                                                 const QDateTime &occurrenceStart, RecurringEditScope scope)
{
    if (!repository)
        return std::nullopt;
    const QList<Event> overrides = liveOverridesOf(repository, master);
    if (scope == RecurringEditScope::ThisAndFollowing && occurrenceStart <= master.startTime)
        scope = RecurringEditScope::AllEvents;

    QList<Event> saved{master};
    std::function<bool()> writes;
    Event changed = changedMaster(master);
    switch (scope) {
    case RecurringEditScope::ThisEvent: {
        changed.exceptionDates = withExceptionDate(master.exceptionDates, master, occurrenceStart);
        QStringList gone;
        for (const Event &row : overrides) {
            const QDateTime at = occurrenceStartOf(row);
            if (master.isAllDay ? at.date() == occurrenceStart.date() : at == occurrenceStart) {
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
        changed.recurrenceRule = setRuleUntil(master.recurrenceRule, occurrenceStart.addSecs(-1));
        changed.rawIcalendar = updatedText(master.rawIcalendar, changed);
        QStringList gone;
        for (const Event &row : overrides) {
            const QDateTime at = occurrenceStartOf(row);
            if (at.isValid() && at >= occurrenceStart) {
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

QString setRuleUntil(const QString &rule, const QDateTime &until)
{
    const QString untilPart = QStringLiteral("UNTIL=") + utcStamp(until);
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

QString shiftedExceptionDates(const QString &exceptionDates, const QDateTime &from, qint64 seconds, bool dropEarlier)
{
    if (exceptionDates.trimmed().isEmpty())
        return exceptionDates;
    const QJsonDocument document = QJsonDocument::fromJson(exceptionDates.toUtf8());
    if (!document.isArray())
        return dropEarlier ? QString() : exceptionDates;
    QJsonArray shifted;
    for (const QJsonValue &value : document.array()) {
        const QString item = value.toString();
        QDateTime original;
        const QString moved = shiftedDate(item, seconds, &original);
        if (moved.isEmpty()) {
            if (!dropEarlier)
                shifted.append(item);
            continue;
        }
        if (from.isValid() && original < from) {
            if (!dropEarlier)
                shifted.append(item);
            continue;
        }
        shifted.append(moved);
    }
    if (shifted.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(shifted).toJson(QJsonDocument::Compact));
}

bool applyRecurringEdit(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                        const QDateTime &newStart, std::optional<QDateTime> newEnd, int scope)
{
    if (!repository)
        return false;
    bool written = false;
    switch (RecurringEditScope(scope)) {
    case RecurringEditScope::Cancel:
        return true;
    case RecurringEditScope::ThisEvent:
        written = insertOverride(repository, master, occurrenceStart, newStart, newEnd);
        break;
    case RecurringEditScope::ThisAndFollowing:
        written = splitSeries(repository, master, occurrenceStart, newStart, newEnd);
        break;
    case RecurringEditScope::AllEvents:
        written = shiftSeries(repository, master, occurrenceStart, newStart, newEnd);
        break;
    default:
        return false;
    }
    if (!written)
        qCWarning(lcApp) << "recurring edit of" << master.id << "in scope" << scope << "was not written";
    return written;
}
