#pragma once

class AccountRepository;
class CalendarRepository;
class PreferencesRepository;

// The start-up step over the stored data, run once per start after the database is migrated:
// unless the local calendar waits for the sign-in decision, makes sure the device has a calendar
// to write to, then runs the one-time data migrations (each guarded by a preference so that it
// runs once per database).
void prepareStartupData(PreferencesRepository &preferences, AccountRepository &accounts, CalendarRepository &calendars,
                        bool localCalendarWaits);

// Makes sure the device has a calendar of the maker's account type to write to: revives a
// removed Personal calendar (and its local account), or seeds the local account and its Personal
// calendar, unless a calendar of the maker's kind exists.
void ensureLocalAccountAndCalendar(AccountRepository &accounts, CalendarRepository &calendars);
