/*
 * Translates filter rules, views, templates, accounts and calendar settings into the JSON records
 * of the settings bucket, and turns rule, view and template records back into rows. Records name
 * calendars by canonical key rather than by local id, so CalendarKeyIndex is built first from the
 * live calendars and passed to the functions that need it. The readers never refuse a record: they
 * put defaults in place of missing or mistyped fields. The checks for size, calendar scope,
 * unknown calendars and deletion are therefore separate functions, to be asked before a record is
 * read into a row.
 */
#include "cloudsync/configsyncrecords.h"

#include "storage/storedtext.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Velmora {

namespace {

// The span of times a record may carry: the years 1 to 9999.
constexpr double earliestMs = -62135596800000.0;
constexpr double latestMs = 253402300799999.0;

// Text columns hold no NULL: anything but a string reads as empty text.
QString textOf(const QJsonValue &value)
{
    // For a value that is not a string, toString gives a null QString, which Qt's SQL layer would
    // bind as NULL; it is swapped for an empty, non-null one.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

// The flag is separate from the text so that an empty text can still be sent as text, as with an
// empty but existing password.
QJsonValue textOrNull(const QString &text, bool isNull)
{
    return isNull ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Malformed text and JSON that is not an array give an empty list, just as "[]" does. An element
// that is not a string stays in the list as an empty id.
QStringList idsOfJsonArray(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    QStringList ids;
    if (!document.isArray())
        return ids;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array)
        ids.append(value.toString());
    return ids;
}


// Skips unusable entries instead of refusing them: ["a", 5, ""] gives only "a".
// calendarScopeRefusal is the strict check of the same list.
QStringList keysOf(const QJsonValue &value)
{
    QStringList keys;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &key : array) {
        if (key.isString() && !key.toString().isEmpty())
            keys.append(key.toString());
    }
    return keys;
}

QString idListText(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

// A key that is not a string or finds no id becomes empty, non-null text, since the result goes
// into a text column.
QString resolvedId(const QJsonValue &key, const CalendarKeyIndex &calendarKeys)
{
    const QString id = key.isString() ? calendarKeys.idOf(key.toString()) : QString();
    return id.isNull() ? QStringLiteral("") : id;
}

// deleted_at is written only for a deleted row; its absence is what isDeletionChange reads as
// still living.
void putTimes(QJsonObject &record, const QDateTime &createdAt, const QDateTime &updatedAt,
              const std::optional<QDateTime> &deletedAt)
{
    record.insert(QLatin1String("created_at"), bucketTimeMs(createdAt));
    record.insert(QLatin1String("updated_at"), bucketTimeMs(updatedAt));
    if (deletedAt)
        record.insert(QLatin1String("deleted_at"), bucketTimeMs(*deletedAt));
}

} // namespace

// Calendars without a canonical key enter neither map, so no record can name them. When two
// calendars share a key, both ids translate to it, but the key translates back to the one later in
// the list.
CalendarKeyIndex::CalendarKeyIndex(const QList<Calendar> &liveCalendars)
{
    for (const Calendar &calendar : liveCalendars) {
        if (calendar.canonicalKey.isEmpty())
            continue;
        m_keyOfId.insert(calendar.id, calendar.canonicalKey);
        m_idOfKey.insert(calendar.canonicalKey, calendar.id);
    }
}

// Keeps the order and drops ids without a key, so the result may be shorter: for a, b, c with b
// unknown it holds the keys of a and c.
QStringList CalendarKeyIndex::keysOf(const QStringList &calendarIds) const
{
    QStringList keys;
    for (const QString &id : calendarIds) {
        const auto found = m_keyOfId.constFind(id);
        if (found != m_keyOfId.constEnd())
            keys.append(*found);
    }
    return keys;
}

// The reverse of keysOf, with the same silent dropping of keys that have no calendar here.
QStringList CalendarKeyIndex::idsOf(const QStringList &keys) const
{
    QStringList ids;
    for (const QString &key : keys) {
        const auto found = m_idOfKey.constFind(key);
        if (found != m_idOfKey.constEnd())
            ids.append(*found);
    }
    return ids;
}

// Gives the reason for refusing a record, or nothing when it is within the limits. Plain strings
// are measured in UTF-16 units, objects and nested entries in bytes of their compact JSON.
std::optional<QString> bucketRecordRefusal(const QJsonObject &data)
{
    constexpr qsizetype maximumFields = 64;
    constexpr qsizetype maximumNameLength = 64;
    constexpr qsizetype maximumText = 4096;
    constexpr qsizetype maximumLongText = 64 * 1024;
    constexpr qsizetype maximumEntries = 1000;
    if (data.size() > maximumFields)
        return QStringLiteral("more than %1 fields").arg(maximumFields);
    for (auto member = data.constBegin(); member != data.constEnd(); ++member) {
        const QString name = member.key();
        if (name.size() > maximumNameLength)
            return QStringLiteral("a field name longer than %1 characters").arg(maximumNameLength);
        const QJsonValue value = member.value();
        // These two fields may hold 65536 characters, the others 4096: a text of 5000 passes as a
        // description but is refused as a location.
        const bool isLong = name == u"description" || name == u"conditions";
        const qsizetype textLimit = isLong ? maximumLongText : maximumText;
        if (value.isString() && value.toString().size() > textLimit)
            return QStringLiteral("\"%1\" is longer than %2 characters").arg(name).arg(textLimit);
        // An object gets the larger limit whatever its field is called, so structured conditions
        // have the same room as conditions sent as text.
        if (value.isObject()
            && QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).size() > maximumLongText)
            return QStringLiteral("\"%1\" is larger than %2 bytes").arg(name).arg(maximumLongText);
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            if (array.size() > maximumEntries)
                return QStringLiteral("\"%1\" has more than %2 entries").arg(name).arg(maximumEntries);
            for (const QJsonValue &entry : array) {
                // Numbers, booleans and null leave the document null and skip the size test;
                // strings are measured just below.
                const QJsonDocument nested = entry.isObject() ? QJsonDocument(entry.toObject())
                                             : entry.isArray() ? QJsonDocument(entry.toArray())
                                                               : QJsonDocument();
                if (!nested.isNull() && nested.toJson(QJsonDocument::Compact).size() > maximumText)
                    return QStringLiteral("an entry of \"%1\" is larger than %2 bytes").arg(name).arg(maximumText);
                if (entry.isString() && entry.toString().size() > maximumText)
                    return QStringLiteral("an entry of \"%1\" is longer than %2 characters").arg(name).arg(maximumText);
            }
        }
    }
    return std::nullopt;
}

// A record without the field passes, and so does an empty list. A null value is refused, because
// it is present but not an array.
std::optional<QString> calendarScopeRefusal(const QJsonObject &data)
{
    const auto found = data.constFind(QLatin1String("calendar_keys"));
    if (found == data.constEnd())
        return std::nullopt;
    if (!found->isArray())
        return QStringLiteral("\"calendar_keys\" is not a list");
    const QJsonArray keys = found->toArray();
    for (const QJsonValue &key : keys) {
        if (!key.isString() || key.toString().isEmpty())
            return QStringLiteral("\"calendar_keys\" holds an entry that is not a calendar key");
    }
    return std::nullopt;
}

// Tells a record without a scope from one whose calendars are all missing here; read into a row,
// both would end with an empty id list. Keys k1 and k2 give true when neither is known, but false
// when k1 is, and the row then keeps k1 alone.
bool namesOnlyUnknownCalendars(const QJsonValue &calendarKeysValue, const CalendarKeyIndex &calendarKeys)
{
    const QStringList keys = keysOf(calendarKeysValue);
    return !keys.isEmpty() && calendarKeys.idsOf(keys).isEmpty();
}

// The outgoing counterpart of namesOnlyUnknownCalendars. A scope whose ids all lack a key would be
// sent like an empty one, so it is reported as not expressible, while a scope that really is empty
// is fine.
bool isScopeExpressible(const QString &calendarIdsJson, const CalendarKeyIndex &calendarKeys)
{
    const QStringList ids = idsOfJsonArray(calendarIdsJson);
    return ids.isEmpty() || !calendarKeys.keysOf(ids).isEmpty();
}

// An invalid time is sent as the current one, so the field always holds a number.
qint64 bucketTimeMs(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

// Accepts a number of milliseconds or an ISO text and gives UTC. Whatever cannot be read,
// including a missing field, becomes the current time, so callers that care about absence must
// test for it first.
QDateTime parseBucketTime(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double ms = value.toDouble();
        // The range is tested before the cast, because converting a double that does not fit into
        // qint64 is undefined behaviour.
        if (std::isfinite(ms) && ms >= earliestMs && ms <= latestMs)
            return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    } else if (value.isString()) {
        const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (parsed.isValid())
            return parsed.toUTC();
    }
    return QDateTime::currentDateTimeUtc();
}

// Absent, null, empty text and 0 all mean not deleted. Every other value counts as a deletion,
// even one that holds no readable time, such as true.
bool isDeletionChange(const QJsonObject &data)
{
    const auto found = data.constFind(QLatin1String("deleted_at"));
    if (found == data.constEnd())
        return false;
    const QJsonValue value = found.value();
    if (value.isNull() || value.isUndefined())
        return false;
    if (value.isString() && value.toString().isEmpty())
        return false;
    if (value.isDouble() && value.toDouble() == 0.0)
        return false;
    return true;
}

// The time at which the record last changed, taken from its update and, for a deletion, from the
// deletion too.
QDateTime recordChangeTime(const QJsonObject &data)
{
    const QDateTime updated = parseBucketTime(data.value(QLatin1String("updated_at")));
    if (!isDeletionChange(data))
        return updated;
    const QJsonValue deleted = data.value(QLatin1String("deleted_at"));
    // A deletion marked by a value such as true carries no time. Parsing it would give the current
    // time and make the record look newer than it is, so the update time is used.
    if (!deleted.isDouble() && !deleted.isString())
        return updated;
    // The later time counts: updated at 1000 and deleted at 2000 gives 2000.
    return std::max(updated, parseBucketTime(deleted));
}

// Turns a timestamp into cursor text: a number loses its fraction, so 1500.75 becomes "1500", and
// a non-empty string passes unchanged. Other values give no cursor.
std::optional<QString> cursorFromTimestamp(const QJsonValue &timestamp)
{
    if (timestamp.isDouble()) {
        const double value = std::trunc(timestamp.toDouble());
        // The bound lies below the qint64 maximum of about 9.22e18, which keeps the cast below in
        // range.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
            return std::nullopt;
        return QString::number(qint64(value));
    }
    if (timestamp.isString() && !timestamp.toString().isEmpty())
        return timestamp.toString();
    return std::nullopt;
}

QString caldavPasswordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-") + accountId;
}

// Optional references are left out rather than sent empty. A rule whose calendars all lack keys
// thus yields the same record as one with no calendars, which isScopeExpressible can tell apart
// beforehand.
QJsonObject filterRuleRecord(const FilterRule &rule, const CalendarKeyIndex &calendarKeys)
{
    // Conditions are stored as text but sent as an object; text that does not parse to an object
    // is sent as an empty one.
    const QJsonDocument conditions = QJsonDocument::fromJson(rule.conditions.toUtf8());
    QJsonObject record{{"id", rule.id},
                       {"name", rule.name},
                       {"type", rule.type},
                       {"action", rule.action},
                       {"enabled", rule.enabled},
                       {"priority", rule.priority},
                       {"conditions", conditions.isObject() ? conditions.object() : QJsonObject()},
                       {"suppress_reminders", rule.suppressReminders}};
    const QStringList keys = calendarKeys.keysOf(idsOfJsonArray(rule.calendarIds));
    if (!keys.isEmpty())
        record.insert(QLatin1String("calendar_keys"), QJsonArray::fromStringList(keys));
    if (!rule.eventUid.isEmpty())
        record.insert(QLatin1String("event_uid"), rule.eventUid);
    const QString eventCalendarKey = calendarKeys.keyOf(rule.eventCalendarId);
    if (!eventCalendarKey.isEmpty())
        record.insert(QLatin1String("event_calendar_key"), eventCalendarKey);
    putTimes(record, rule.createdAt, rule.updatedAt, rule.deletedAt);
    return record;
}

// Unlike a filter rule, a view always carries calendar_keys, as an empty array when no id has a
// key.
QJsonObject calendarViewRecord(const CalendarView &view, const CalendarKeyIndex &calendarKeys)
{
    QJsonObject record{
        {"id", view.id},
        {"name", view.name},
        {"color", view.color},
        {"calendar_keys",
         QJsonArray::fromStringList(calendarKeys.keysOf(idsOfJsonArray(view.calendarIds)))},
        {"is_default", view.isDefault},
        {"sort_order", view.sortOrder}};
    putTimes(record, view.createdAt, view.updatedAt, view.deletedAt);
    return record;
}

QJsonObject eventTemplateRecord(const EventTemplate &eventTemplate, const CalendarKeyIndex &calendarKeys)
{
    QJsonArray reminders;
    for (int minutes : eventTemplate.reminders)
        reminders.append(minutes);
    // A template without a calendar, or with one that has no key, sends calendar_key as null, so
    // the field is always present.
    const QString calendarKey = calendarKeys.keyOf(eventTemplate.calendarId);
    QJsonObject record{{"id", eventTemplate.id},
                       {"name", eventTemplate.name},
                       {"title", eventTemplate.title},
                       {"description", eventTemplate.description},
                       {"location", eventTemplate.location},
                       {"color", eventTemplate.color},
                       {"is_all_day", eventTemplate.isAllDay},
                       {"duration_minutes", eventTemplate.durationMinutes},
                       {"recurrence_rule", eventTemplate.recurrenceRule},
                       {"calendar_key", textOrNull(calendarKey, calendarKey.isEmpty())},
                       {"reminders", reminders},
                       {"sort_order", eventTemplate.sortOrder}};
    putTimes(record, eventTemplate.createdAt, eventTemplate.updatedAt, eventTemplate.deletedAt);
    return record;
}

// A missing password is sent as null and an empty one as empty text, so the two stay distinct for
// the receiver.
QJsonObject caldavAccountRecord(const Account &account, const std::optional<QString> &password)
{
    QJsonObject record{{"id", account.id},
                       {"account_type", accountTypeText(account)},
                       {"server_url", account.serverUrl},
                       {"username", account.username},
                       {"display_name", account.name},
                       {"calendar_home_set", account.calendarHomeSet},
                       {"principal_url", account.principalUrl},
                       {"sync_interval_minutes", account.syncIntervalMinutes},
                       {"color", account.color},
                       {"exclude_from_sync", account.excludeFromSync},
                       {"password", textOrNull(password.value_or(QString()), !password)}};
    putTimes(record, account.createdAt, account.updatedAt, account.deletedAt);
    return record;
}

// Gives a single calendar the shape of an account record: its own URL stands as the server URL,
// the interval comes from its account, and the login fields are null. The id prefix keeps it apart
// from the bare calendar id. No deletion time is passed, so this record never states a deletion.
QJsonObject webcalCalendarRecord(const Calendar &calendar, const Account &webcalAccount)
{
    const QJsonValue null(QJsonValue::Null);
    QJsonObject record{{"id", QStringLiteral("webcal-calendar-") + calendar.id},
                       {"account_type", webcalCalendarType},
                       {"server_url", calendar.url},
                       {"display_name", calendar.name},
                       {"color", calendar.color},
                       {"sync_interval_minutes", webcalAccount.syncIntervalMinutes},
                       {"exclude_from_sync", false},
                       {"username", null},
                       {"calendar_home_set", null},
                       {"principal_url", null},
                       {"password", null}};
    putTimes(record, calendar.createdAt, calendar.updatedAt, std::nullopt);
    return record;
}

QJsonObject oauthAccountRecord(const Account &account)
{
    QJsonObject record{{"id", account.id},
                       {"provider", accountTypeText(account)},
                       {"user_email", account.username},
                       {"display_name", account.name},
                       {"color", account.color},
                       {"exclude_from_sync", account.excludeFromSync}};
    putTimes(record, account.createdAt, account.updatedAt, account.deletedAt);
    return record;
}

QJsonObject calendarPreferenceRecord(const Calendar &calendar, const std::optional<Account> &account)
{
    // The flag is sent as true only for calendars of the service's own account type; for others,
    // or without an account, it is false even when the local row has sync switched on.
    const bool syncEnabled = account && account->type == AccountKind::Velmora && calendar.syncEnabled;
    QJsonObject record{{"canonical_key", calendar.canonicalKey},
                       {"is_visible", calendar.isVisible},
                       {"color_override", calendar.color},
                       {"display_name_override", calendar.name},
                       {"sort_order", calendar.sortOrder},
                       {"sync_enabled", syncEnabled},
                       {"account_id", calendar.accountId},
                       {"calendar_url", calendar.url},
                       {"provider", account ? QJsonValue(accountTypeText(*account)) : QJsonValue(QJsonValue::Null)}};
    putTimes(record, calendar.createdAt, calendar.updatedAt, std::nullopt);
    return record;
}

// An invalid change time becomes 0 here, not the current time as in bucketTimeMs, so a setting
// with no known change does not pass for a fresh one. The number travels as text beside its type:
// 1 is sent as "1" with "int".
QJsonObject initialSettingRecord(int weekStartDay, const QDateTime &changedAt)
{
    return {{"key", weekStartDayKey},
            {"value", QString::number(weekStartDay)},
            {"type", "int"},
            {"updated_at", changedAt.isValid() ? changedAt.toMSecsSinceEpoch() : qint64(0)}};
}

// Reads what filterRuleRecord writes, except deleted_at: the row comes back without a deletion
// time, so a caller has to ask isDeletionChange about the record itself.
FilterRule filterRuleFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys)
{
    FilterRule rule;
    rule.id = textOf(data.value(QLatin1String("id")));
    rule.name = textOf(data.value(QLatin1String("name")));
    rule.type = textOf(data.value(QLatin1String("type")));
    rule.action = textOf(data.value(QLatin1String("action")));
    rule.enabled = data.value(QLatin1String("enabled")).toBool(false);
    rule.priority = data.value(QLatin1String("priority")).toInt(0);
    const QJsonValue conditions = data.value(QLatin1String("conditions"));
    // Both forms are accepted: an object is written compactly, a string is taken as it is, and
    // anything else becomes an empty object, so the column holds JSON text even when the field is
    // missing.
    if (conditions.isObject())
        rule.conditions = QString::fromUtf8(QJsonDocument(conditions.toObject()).toJson(QJsonDocument::Compact));
    else if (conditions.isString())
        rule.conditions = conditions.toString();
    else
        rule.conditions = QStringLiteral("{}");
    // Unknown keys vanish here, and if all do, the text is "[]", as for a rule without calendars.
    // namesOnlyUnknownCalendars must be asked first where that difference matters.
    rule.calendarIds =
        idListText(calendarKeys.idsOf(keysOf(data.value(QLatin1String("calendar_keys")))));
    rule.eventUid = textOf(data.value(QLatin1String("event_uid")));
    rule.eventCalendarId = resolvedId(data.value(QLatin1String("event_calendar_key")), calendarKeys);
    rule.suppressReminders = data.value(QLatin1String("suppress_reminders")).toBool(false);
    rule.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
    rule.updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    return rule;
}

// The reverse of calendarViewRecord, with the same loss of unknown keys and the same silence about
// deletion as in filterRuleFromRecord.
CalendarView calendarViewFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys)
{
    CalendarView view;
    view.id = textOf(data.value(QLatin1String("id")));
    view.name = textOf(data.value(QLatin1String("name")));
    view.color = textOf(data.value(QLatin1String("color")));
    view.calendarIds =
        idListText(calendarKeys.idsOf(keysOf(data.value(QLatin1String("calendar_keys")))));
    view.isDefault = data.value(QLatin1String("is_default")).toBool(false);
    view.sortOrder = data.value(QLatin1String("sort_order")).toInt(0);
    view.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
    view.updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    return view;
}

EventTemplate eventTemplateFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys)
{
    EventTemplate eventTemplate;
    eventTemplate.id = textOf(data.value(QLatin1String("id")));
    eventTemplate.name = textOf(data.value(QLatin1String("name")));
    eventTemplate.title = textOf(data.value(QLatin1String("title")));
    eventTemplate.description = textOf(data.value(QLatin1String("description")));
    eventTemplate.location = textOf(data.value(QLatin1String("location")));
    eventTemplate.color = textOf(data.value(QLatin1String("color")));
    eventTemplate.isAllDay = data.value(QLatin1String("is_all_day")).toBool(false);
    // The default of 60 applies when the field is missing, is not a number or is not whole: 90
    // stays 90, while 90.5 becomes 60.
    eventTemplate.durationMinutes = data.value(QLatin1String("duration_minutes")).toInt(60);
    eventTemplate.recurrenceRule = textOf(data.value(QLatin1String("recurrence_rule")));
    // A null key, which eventTemplateRecord sends for a template without a calendar, comes back as
    // an empty id.
    eventTemplate.calendarId = resolvedId(data.value(QLatin1String("calendar_key")), calendarKeys);
    const QJsonArray reminders = data.value(QLatin1String("reminders")).toArray();
    for (const QJsonValue &minutes : reminders)
        eventTemplate.reminders.append(minutes.toInt(0));
    eventTemplate.sortOrder = data.value(QLatin1String("sort_order")).toInt(0);
    eventTemplate.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
    eventTemplate.updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    return eventTemplate;
}

} // namespace Velmora
