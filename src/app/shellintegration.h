#pragma once

#include <QString>
#include <QStringList>

// Ties the program into the desktop for the current user only: opening at login and the
// association of .ics files (text/calendar). On Windows these are the per-user Run value and the
// "VelmoraCalendar.ics" program identifier in the registry; on other systems an autostart entry
// under the user's config folder ("autostart/") and a desktop entry under the user's data folder
// ("applications/"). Files opened through the association arrive as "--ics" and the file's path.

// True when opening at login is set up with a non-empty command.
bool isOpenAtLoginEnabled();
// Writes (enabled) or removes (disabled) the login entry, which starts the program with
// "--background". Returns false when the entry could not be written or removed.
bool setOpenAtLogin(bool enabled);
// "VelmoraCalendar", plus "-" and the instance name when one is set: each instance has its own
// login entry.
QString openAtLoginValueName();
// Writes the .ics association for the program's current path; every instance writes the same
// entries. Returns false when they could not be written.
bool registerIcsFileAssociation();

// Where the entries live on systems with desktop entries (not used on Windows).
QString openAtLoginEntryPath();
QString icsAssociationEntryPath();

// The value of a desktop entry's "Exec" key that runs `program` with `arguments`, quoted and
// escaped as desktop entries require. Arguments that are field codes ("%f") are kept as they are.
QString desktopEntryExec(const QString &program, const QStringList &arguments);
