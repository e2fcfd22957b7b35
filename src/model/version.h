#pragma once

#include <QString>

// The program's version ("1.3.7"), as the build's project version gives it: the one source for
// the application object, the user-agent texts and the update check.
QString calendarVersion();
