#pragma once

// Every conversion to or from local time (Qt's for Qt::LocalTime, mktime, localtime) makes the
// C library check the system's zone file again when TZ is unset: one file-system call per
// conversion, which dominates loading and laying out thousands of occurrences. Naming that same
// file in TZ lets the library read it once. Call at the very start of main, before any thread
// starts; does nothing when TZ is set. The zone is then the one in effect at start: a change of
// the system's zone shows after a restart.
void pinLocalTimeZoneFile();
