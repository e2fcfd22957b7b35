#pragma once

#include "storage/accountkind.h"
#include "storage/calendar.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The identity key of one remote calendar across the user's devices: 64 lower-case hex digits
// of the SHA-256 of "<family>:<remote key>". The family is the stored text of the account kind
// ("caldav", "icloud" and "zoho" share "caldav"; "google", "microsoft", "velmora", "webcal"); an
// unknown kind has no key. Pure.
std::optional<QString> canonicalCalendarKey(AccountKind accountType, const QString &remoteUrlOrId);

// The id under which the sync service knows a calendar, taken from its URL ("velmora://<id>",
// "local://calendar/<id>") or a bare id: prefixes and trailing "/" dropped, "personal" and
// "velmora-personal-default" (any case) read as "velmora-personal-default"; `fallback` when
// nothing is left. Pure.
QString normaliseServerCalendarId(const QString &value, const QString &fallback);
// `normaliseServerCalendarId` with the value as its own fallback.
QString serverCalendarId(const QString &urlOrId);

// The canonical keys of the ids, in their order; ids whose calendar is not in the list or has
// an empty key are dropped (the later of two calendars with one id wins).
QStringList canonicalKeysForCalendarIds(const QStringList &calendarIds, const QList<Calendar> &calendars);

// The local calendars found for a list of canonical keys.
struct CalendarKeyLookup
{
    QStringList calendarIds;  // of the keys found, in the order of the keys
    QStringList unknownKeys;  // the keys no calendar carries, in order
};
// Looks the keys up among the calendars (the later of two calendars with one key wins).
CalendarKeyLookup resolveCanonicalKeys(const QList<Calendar> &calendars, const QStringList &keys);

// The normalised form of each raw server id of a list ("velmora://" + id, the raw id as fallback).
QSet<QString> serverIdSet(const QSet<QString> &rawServerIds);
// Whether `normaliseServerCalendarId(value, fallback)` is in the set.
bool containsServerId(const QSet<QString> &set, const QString &value, const QString &fallback);
