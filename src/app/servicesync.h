#pragma once

#include "cloudsync/cloudsyncstores.h"

class AppState;

// The stores of the state that the service calendars' sync classes are given.
CloudSyncStores cloudSyncStoresOf(const AppState *state);
