#pragma once

#include <QString>

struct Calendar;

// What an account or calendar can do, from its stored type and components.

// Whether an account of this type speaks CalDAV: "caldav", "icloud" and "zoho".
bool isCalDavFamily(const QString &accountType);

// Whether the calendars of an account of this type push the user's changes to a server (the
// CalDAV family, "google", "microsoft"), so that a pending change there waits for a sync.
bool isSyncable(const QString &accountType);

// Whether tasks can be stored in the calendar: its server lists VTODO among its components (in
// any letter case), or the user allowed tasks in it.
bool takesTasks(const Calendar &calendar);
// Whether the calendar's server lists VTODO among its components (in any letter case).
bool serverTakesTasks(const Calendar &calendar);
