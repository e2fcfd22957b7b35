#pragma once

#include <QString>

// Configuration of the account-service client: where the maker's authentication and account
// services are, which sign-in realm and client to use, and how this program names itself to
// them. Filled once at start-up from the environment (see AppState).
struct ClientConfig
{
    QString authBaseUrl;
    QString realmSlug;
    QString accountApiUrl;
    QString clientId;
    QString applicationId;
    QString appDisplayName;
    QString appVersion;
    QString platform; // empty: the client derives the platform name itself
};
