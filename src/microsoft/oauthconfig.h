#pragma once

#include <QString>

// The OAuth client id of Microsoft sign-in, supplied by the build (the CMake cache variable
// CALENDAR_MICROSOFT_CLIENT_ID); empty unless the build sets it.
QString microsoftClientId();
// True when the id is set; sign-in and refresh stop as "not configured" otherwise.
bool microsoftOAuthConfigured();
