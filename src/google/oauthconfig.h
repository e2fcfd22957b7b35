#pragma once

#include <QString>

// The OAuth client of Google sign-in, supplied by the build (the CMake cache variables
// CALENDAR_GOOGLE_CLIENT_ID and CALENDAR_GOOGLE_CLIENT_SECRET); empty unless the build sets them.
QString googleClientId();
QString googleClientSecret();
// True when both values are set; sign-in and refresh stop as "not configured" otherwise.
bool googleOAuthConfigured();
