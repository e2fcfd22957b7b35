#pragma once

#include <QByteArray>
#include <QStringList>

class AppState;
class SingleInstance;

// Steps of the first instance's start-up that the application object runs in order.

// Initialises the state hub; when the database cannot be opened or migrated, shows the
// "Database Error" box naming the data folder and returns false.
bool initializeStateOrReport(AppState *state);
// Merges duplicate CalDAV account rows once per database (guard "sync/accountsDedupedV3").
void mergeDuplicateAccountsOnce(AppState *state);
// False when "ui/startMinimized" is set or the arguments hold "--background".
bool shouldShowMainWindow(AppState *state, const QStringList &arguments);
// Dispatches the first instance's own command once the event loop runs, unless it is a plain
// focus request.
void scheduleFirstCommand(SingleInstance *singleInstance, const QByteArray &command);
