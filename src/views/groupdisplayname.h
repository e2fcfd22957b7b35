#pragma once

#include <QString>

struct CalendarView;

// A calendar group's name as shown: the seeded "All Calendars" group in the UI language, an
// unnamed group as "(Unnamed)"; the names the user gave stay as written.
QString groupDisplayName(const CalendarView &group);
