#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QString>

class AppState;

// Sample data for development: one account ("sample-account"), four calendars ("sample-cal-…"),
// 18 events ("sample-event-…") and 8 tasks ("sample-task-…"), dated around the day of loading.
// GUI thread only.

// True when the database holds data of the user's: an account besides the local and the sample
// one, or an event or task that is not a sample row (or when that cannot be read).
bool holdsUserData(AppState *state);
// Inserts the sample rows that are missing; returns the number of calendars, events and tasks
// inserted. Sample rows never join the user's own: nothing is inserted (0) when the database
// holds user data, or when the sample account can neither be found nor created.
int loadSampleData(AppState *state);
// Deletes every sample row; returns the number of rows deleted.
int clearSampleData(AppState *state);

// The iCalendar text stored with a sample event or task (CR LF lines, values not escaped).
QString sampleEventIcs(const Event &event);
QString sampleTaskIcs(const Task &task);
