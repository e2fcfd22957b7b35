#include "microsoft/oauthconfig.h"

#ifndef CALENDAR_MICROSOFT_CLIENT_ID
#define CALENDAR_MICROSOFT_CLIENT_ID ""
#endif

QString microsoftClientId()
{
    return QStringLiteral(CALENDAR_MICROSOFT_CLIENT_ID);
}

bool microsoftOAuthConfigured()
{
    return !microsoftClientId().isEmpty();
}
