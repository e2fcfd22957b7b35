#include "app/servicesync.h"

#include "app/appstate.h"

CloudSyncStores cloudSyncStoresOf(const AppState *state)
{
    return CloudSyncStores{state->database, state->accounts, state->calendars, state->events, state->tasks,
                           state->preferences, state->filterRules, state->views, state->templates, state->conflicts};
}
