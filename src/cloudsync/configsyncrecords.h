#pragma once

#include "model/filterrule.h"
#include "storage/account.h"
#include "storage/calendar.h"
#include "storage/calendarview.h"
#include "storage/eventtemplate.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The records of the settings bucket on the maker's sync service: one JSON object per filter
// rule, calendar group, template, account, subscribed feed, calendar preference and the first
// day of the week. Local calendar ids never travel; canonical calendar keys stand for them.
// Times are milliseconds since the epoch (UTC). Pure functions.
namespace Velmora {

namespace BucketType {
inline constexpr QLatin1StringView filterRules("filter_rules");
inline constexpr QLatin1StringView calendarViews("calendar_views");
inline constexpr QLatin1StringView eventTemplates("event_templates");
inline constexpr QLatin1StringView caldavAccounts("caldav_accounts");
inline constexpr QLatin1StringView oauthAccounts("oauth_accounts");
inline constexpr QLatin1StringView calendarPreferences("calendar_preferences");
inline constexpr QLatin1StringView initialSettings("initial_settings");
} // namespace BucketType

// The "account_type" of a subscribed feed travelling as a "caldav_accounts" record.
inline constexpr QLatin1StringView webcalCalendarType("webcal_calendar");
// The only initial setting the bucket carries.
inline constexpr QLatin1StringView weekStartDayKey("ui/weekStartDay");

// The live calendars' ids and canonical keys, looked up both ways (of two calendars with one
// id or key, the later in the list wins). Built once per push or pull.
class CalendarKeyIndex
{
public:
    explicit CalendarKeyIndex(const QList<Calendar> &liveCalendars);
    // The keys of the ids, in their order; ids without a calendar or key are dropped.
    QStringList keysOf(const QStringList &calendarIds) const;
    QString keyOf(const QString &calendarId) const { return m_keyOfId.value(calendarId); }
    // The local ids of the keys, in their order; unknown keys are dropped.
    QStringList idsOf(const QStringList &keys) const;
    QString idOf(const QString &key) const { return m_idOfKey.value(key); }

private:
    QHash<QString, QString> m_keyOfId;
    QHash<QString, QString> m_idOfKey;
};

// The time as bucket milliseconds; an invalid time gives the current time's.
qint64 bucketTimeMs(const QDateTime &time);
// A bucket time read back (UTC): a number as milliseconds, a string as ISO 8601; anything
// else, or a time no date can hold, gives the current time.
QDateTime parseBucketTime(const QJsonValue &value);
// Whether the record is a tombstone: "deleted_at" present and not null, "" or 0.
bool isDeletionChange(const QJsonObject &data);
// When the record's change was made: its "updated_at", or for a tombstone the later of that
// and its "deleted_at".
QDateTime recordChangeTime(const QJsonObject &data);
// The next pull cursor from a reply's "timestamp": a number's integer part, a string as it is;
// none for anything else or an empty text.
std::optional<QString> cursorFromTimestamp(const QJsonValue &timestamp);
// The credential-store key of a CalDAV-family account's password.
QString caldavPasswordKey(const QString &accountId);

QJsonObject filterRuleRecord(const FilterRule &rule, const CalendarKeyIndex &calendarKeys);
QJsonObject calendarViewRecord(const CalendarView &view, const CalendarKeyIndex &calendarKeys);
QJsonObject eventTemplateRecord(const EventTemplate &eventTemplate, const CalendarKeyIndex &calendarKeys);
// A CalDAV-family or service account; `password` travels only when given.
QJsonObject caldavAccountRecord(const Account &account, const std::optional<QString> &password);
// One subscribed feed of the webcal account.
QJsonObject webcalCalendarRecord(const Calendar &calendar, const Account &webcalAccount);
QJsonObject oauthAccountRecord(const Account &account);
// `account` is the calendar's account when this device has it.
QJsonObject calendarPreferenceRecord(const Calendar &calendar, const std::optional<Account> &account);
QJsonObject initialSettingRecord(int weekStartDay, const QDateTime &changedAt);

// Why a pulled record's data is refused, or none when every field keeps within its bounds: at
// most 64 fields with names of at most 64 characters; texts of at most 4096 characters ("description"
// and "conditions" 64 KiB); lists of at most 1000 entries of at most 4096 characters (or bytes
// of compact JSON) each; objects ("conditions") of at most 64 KiB as compact JSON. For the log.
std::optional<QString> bucketRecordRefusal(const QJsonObject &data);

// Why a rule's or group's "calendar_keys" cannot be read as a scope, or none when it can: when
// present it must be a list of non-empty texts. Anything else (a text, numbers, nulls, empty
// texts, an object) would otherwise read as "[]", every calendar.
std::optional<QString> calendarScopeRefusal(const QJsonObject &data);

// Whether a record's "calendar_keys" names calendars and none of them is known here: read as
// they stand, the rule or group would apply to every calendar instead of to none.
bool namesOnlyUnknownCalendars(const QJsonValue &calendarKeysValue, const CalendarKeyIndex &calendarKeys);
// Whether a rule or group scoped to calendars can travel: at least one of them has a key. One
// whose calendars have none (subscriptions, calendars not yet on a server) would read as "all
// calendars" on the user's other devices.
bool isScopeExpressible(const QString &calendarIdsJson, const CalendarKeyIndex &calendarKeys);

// The local records of a pulled rule, group or template, calendar keys resolved against the
// live calendars (unknown keys dropped). Times UTC; the sync status is "pending".
FilterRule filterRuleFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys);
CalendarView calendarViewFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys);
EventTemplate eventTemplateFromRecord(const QJsonObject &data, const CalendarKeyIndex &calendarKeys);

} // namespace Velmora
