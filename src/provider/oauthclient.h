#pragma once

#include <QString>
#include <QUrl>

// One OAuth client of a provider: what a build supplies and where its endpoints are. Handed to
// the sign-in, so tests point it at a local server; an empty secret is a public client, which
// sends none.
struct OAuthClient
{
    QString clientId;
    QString clientSecret;
    QUrl authorizationUrl;
    QUrl tokenUrl;
};
