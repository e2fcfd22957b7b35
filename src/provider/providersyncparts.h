#pragma once

#include "provider/oauthclient.h"

#include <QUrl>

class AccountRepository;
class CalendarRepository;
class Database;
class EventRepository;
class ProviderTokens;
namespace Sync {
class ConflictResolutionService;
}

// What the Google and Microsoft sign-ins and sync clients read and write through. Nothing is
// owned; every part must outlive the clients given it.
struct ProviderSyncParts
{
    EventRepository *events = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    ProviderTokens *tokens = nullptr;
    OAuthClient oauth;  // the sign-in client whose tokens are renewed
    QUrl apiBase;       // the provider's API base
    // The database of the stores; a sync stores its listings on a connection of its own to its
    // file. Without it they are stored on the stores' connection, on the GUI thread.
    Database *database = nullptr;
    // Where a server's change that the user's own replaced is kept; none when null.
    Sync::ConflictResolutionService *conflicts = nullptr;
};
