/*
 * Hands out the OAuth client's two build-time values, compiled in as string literals, and reports
 * sign-in as configured only when both are non-empty.
 */
#include "google/oauthconfig.h"

#ifndef CALENDAR_GOOGLE_CLIENT_ID
#define CALENDAR_GOOGLE_CLIENT_ID ""
#endif
#ifndef CALENDAR_GOOGLE_CLIENT_SECRET
#define CALENDAR_GOOGLE_CLIENT_SECRET ""
#endif

QString googleClientId()
{
    return QStringLiteral(CALENDAR_GOOGLE_CLIENT_ID);
}

QString googleClientSecret()
{
    return QStringLiteral(CALENDAR_GOOGLE_CLIENT_SECRET);
}

bool googleOAuthConfigured()
{
    return !googleClientId().isEmpty() && !googleClientSecret().isEmpty();
}
