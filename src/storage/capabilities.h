#pragma once

#include "storage/accountkind.h"

struct Calendar;

// What an account or calendar can do, from its kind and components.

// Whether an account of this kind speaks CalDAV: a CalDAV server, iCloud or Zoho.
bool isCalDavFamily(AccountKind kind);

// Whether the calendars of an account of this kind push the user's changes to a server (the
// CalDAV family, Google, Microsoft), so that a pending change there waits for a sync.
bool isSyncable(AccountKind kind);

// Whether tasks can be stored in the calendar: its server lists VTODO among its components (in
// any letter case), or the user allowed tasks in it.
bool takesTasks(const Calendar &calendar);
// Whether the calendar's server lists VTODO among its components (in any letter case).
bool serverTakesTasks(const Calendar &calendar);
