#pragma once

#include <QString>

// Where the program keeps its data and how one installation tells its instances apart. Every
// function reads the environment afresh (CALENDAR_DATA_DIR, CALENDAR_INSTANCE); nothing is cached.

// The data folder: CALENDAR_DATA_DIR unchanged when it is non-empty, else the generic data location
// followed by "/Velmora/Calendar" ("/Velmora/Calendar-dev" for the development instance). Makes sure the folder exists and is private to the user (0700,
// also when it existed with wider rights); a failure to create it surfaces
// later, when the database cannot be opened.
QString dataDirectory();

// The data folder used when CALENDAR_DATA_DIR is not set; neither created nor checked.
QString standardDataDirectory();

// The database file: the data folder followed by "/calendar.db".
QString databasePath();

// True exactly when CALENDAR_INSTANCE is "dev".
bool isDevInstance();

// The instance name (CALENDAR_INSTANCE decoded from UTF-8), empty for the default instance.
QString instanceName();

// The application identifier: "app.velmora.calendar", plus "." and the instance name when one is set.
// Service name of the credential store and the identity sent to the account service.
QString applicationId();
