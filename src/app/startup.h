#pragma once

#include <QByteArray>
#include <QStringList>

enum class DatabaseFailure;
class AppState;
class SingleInstance;

// Steps of the first instance's start-up that the application object runs in order.

// The exit code of a first start that has no display to show its window on.
inline constexpr int noDisplayExitCode = 3;
// Whether a window can be shown: on X11 and Wayland systems, a display is named (DISPLAY or
// WAYLAND_DISPLAY) or another platform is chosen (QT_QPA_PLATFORM, or "-platform" among
// `arguments`, program path first), and an X display the start would depend on answers. Without
// one, Qt would abort while creating the application.
enum class DisplayAvailability { Available, NoneSet, NotReachable };
DisplayAvailability displayAvailability(const QStringList &arguments);
// What a first start without a display prints: why it cannot start (none set, or which display
// (DISPLAY) could not be reached) and how to get a display.
QString noDisplayText(DisplayAvailability availability);

// The text of the "Database Error" box: why the database in `folder` cannot be used and what
// the user can do.
QString databaseErrorText(DatabaseFailure failure, const QString &folder);
// Initialises the session; when the database cannot be opened or migrated, shows the
// "Database Error" box saying why and naming the data folder, and returns false.
bool initializeStateOrReport(AppState *state);
// Merges duplicate CalDAV account rows once per database (guard "sync/accountsDedupedV3").
void mergeDuplicateAccountsOnce(AppState *state);
// On the development instance (CALENDAR_INSTANCE "dev"), loads the sample data on the first start
// of a data folder (guard "dev/sampleDataLoaded") unless the database holds user data; later
// starts leave the sample rows as they are.
void loadSampleDataOnFirstDevStart(AppState *state);
// False when "ui/startMinimized" is set or the arguments hold "--background".
bool shouldShowMainWindow(AppState *state, const QStringList &arguments);
// Dispatches the first instance's own command once the event loop runs, unless it is a plain
// focus request.
void scheduleFirstCommand(SingleInstance *singleInstance, const QByteArray &command);
