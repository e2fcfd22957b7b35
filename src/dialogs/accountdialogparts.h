#pragma once

#include "provider/providersyncparts.h"

#include <functional>

class AccountRepository;
class AccountWriter;
class CalendarChanges;
class CalendarRepository;
class Database;
class EventRepository;
class PreferencesRepository;
class ProviderTokens;
class TaskRepository;
namespace VelAccount {
class Client;
}
namespace Velmora {
class ConfigSyncService;
}

// What the account and calendar dialogs read and write through. Nothing is owned; every store
// must outlive the dialogs given it.
struct AccountDialogParts
{
    PreferencesRepository *preferences = nullptr;
    AccountRepository *accounts = nullptr;  // read only: accounts are written through `accountWriter`
    // The writer of accounts, their passwords and the hosts confirmed for them.
    AccountWriter *accountWriter = nullptr;
    CalendarRepository *calendars = nullptr;
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    // The database of the stores; a feed's first fetch is stored on a connection of its own to
    // its file. Without it the feed is stored on the stores' connection, on the GUI thread.
    Database *database = nullptr;
    // The writer of the user's changes to events and tasks (a calendar's removal).
    CalendarChanges *changes = nullptr;
    // Asks for a sync of every account now; empty: nothing is asked.
    std::function<void()> requestSync;
    // The account-service client (the maker's account sign-in); null: no such entry is offered.
    VelAccount::Client *accountClient = nullptr;
    // Whether the signed-in user is the one whose service data this device holds (another
    // user's sign-in waits for the user's answer); empty: any signed-in user is.
    std::function<bool()> isServiceUserConfirmed;
    // Google and Microsoft sign-in tokens and what their sign-ins and imports work with; a
    // provider whose sign-in client is not configured is not offered.
    ProviderTokens *providerTokens = nullptr;
    ProviderSyncParts googleSync;
    ProviderSyncParts microsoftSync;
    // The settings bucket, which holds accounts from other devices until the user agrees to
    // connect them; null: no such accounts are offered for connecting.
    Velmora::ConfigSyncService *configSync = nullptr;
};
