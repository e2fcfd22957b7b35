#pragma once

#include <QString>

class PreferencesRepository;

// Which calendar a new event or task starts in. GUI thread, as the preferences store is.

// The settings key of the calendar the event form (false) or task form (true) saved to last.
QString lastUsedCalendarKey(bool forTask);
// The calendar id to preselect for a new event or task, or empty: the stored default, or the
// last-used calendar when the default says so. Whether the calendar exists or takes writes is
// the caller's to check.
QString defaultCalendarId(PreferencesRepository *preferences, bool forTask);
