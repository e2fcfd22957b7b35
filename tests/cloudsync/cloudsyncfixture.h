/*
 * Sets up what the cloud sync tests run against: a local database with its repositories, a fake
 * account service on this machine, and an API client holding tokens that service issued. A test
 * calls `start`, fills rows through the device's helpers, hands `stores()` and the client to the
 * code under test, then calls `stop`. The stores are pointers into the device, so it must outlive
 * whatever uses them. The helpers write to the local database only; calendars the service should
 * know are added to it separately.
 */
#pragma once

#include "account/apiclient.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "caldav/accountwriter.h"
#include "caldav/conflictresolutionservice.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/cloudsyncstores.h"
#include "model/event.h"
#include "model/icalwriter.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/storedtext.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"
#include "support/fakeaccountservice.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// One device of the user: its own database file with every store the cloud sync uses.
struct Device
{
    // The repositories already hold the database's address when it is opened here. `isOpen` stays
    // false if either step fails, and a failed open skips the migration.
    Device(const QString &name, const QString &folder)
        : database(name)
    {
        isOpen = database.open(folder + u'/' + name + QStringLiteral(".db")) && database.migrate();
    }

    // Hands out pointers to this device's own members, so no ownership passes and the result is
    // unusable once the device is gone.
    CloudSyncStores stores()
    {
        return CloudSyncStores{&database, &accounts, &calendars, &events, &tasks, &preferences,
                               &filterRules, &views, &templates, &conflicts};
    }

    // The account of the maker's service ("acc-vel").
    void addServiceAccount() { addAccount(QStringLiteral("acc-vel"), AccountKind::Velmora); }

    // Returns what the insert reports, so a caller that needs the account can check it; both times
    // get the same instant.
    bool addAccount(const QString &id, AccountKind type)
    {
        Account account;
        account.id = id;
        account.name = accountKindText(type);
        account.type = type;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        return accounts.insert(account);
    }

    Calendar addCalendar(const QString &id, const QString &url, const QString &name,
                         const QString &accountId = QStringLiteral("acc-vel"))
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = accountId;
        calendar.url = url;
        calendar.name = name;
        calendar.syncEnabled = true;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        calendars.insert(calendar);
        // Reads the row back so the caller works with what was stored, and falls back to the
        // unsaved copy if it can't be found.
        return calendars.getById(id).value_or(calendar);
    }

    // A pending event as the user's writer stores it.
    Event addEvent(const QString &calendarId, const QString &uid, const QString &title,
                   const QDateTime &start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC))
    {
        Event event;
        // The row id comes from the uid alone: "l-1" becomes "ev-l-1". The same uid in two
        // calendars would give one id twice, so a test that wants both copies must replace the id.
        event.id = QStringLiteral("ev-") + uid;
        event.calendarId = calendarId;
        event.uid = uid;
        event.title = title;
        event.startTime = start;
        event.endTime = start.addSecs(3600);
        event.syncStatus = SyncStatus::Pending;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        // Generated after the other fields are set, so that the stored text agrees with the
        // columns.
        event.rawIcalendar = eventToIcs(event);
        events.insert(event);
        return event;
    }

    // The user's edit of a stored event: new title, text and change time, pending.
    bool editEvent(const QString &id, const QString &title)
    {
        std::optional<Event> event = events.getById(id);
        if (!event)
            return false;
        event->title = title;
        // One millisecond ahead, so an edit made in the same millisecond as the insert still
        // counts as the later change.
        event->lastModified = QDateTime::currentDateTimeUtc().addMSecs(1);
        event->syncStatus = SyncStatus::Pending;
        // Raised before the text is generated, so that the writer sees the new number.
        ++event->sequence;
        event->rawIcalendar = eventToIcs(*event);
        return events.update(*event);
    }

    // Declared before the repositories because they take its address, and members are destroyed in
    // reverse order: the database goes after them.
    Database database;
    bool isOpen = false;
    AccountRepository accounts{&database};
    CalendarRepository calendars{&database};
    EventRepository events{&database};
    TaskRepository tasks{&database};
    PreferencesRepository preferences{&database};
    FilterRuleRepository filterRules{&database};
    ViewRepository views{&database};
    TemplateRepository templates{&database};
    Sync::ConflictResolutionService conflicts;
    // The writer of the accounts, without a credential store.
    AccountWriter accountWriter{AccountWriterParts{&accounts, &calendars, &preferences, {}, canonicalCalendarKey, {}},
                                nullptr};
};

// The sync API's request client of one signed-in user of the fake service.
struct SyncApi
{
    // The vault is created here, so two clients never share tokens. The pair comes straight from
    // the service, without a sign-in request, and the service must outlive this constructor call.
    SyncApi(FakeAccountService &service, const QString &userId)
        : tokens(std::make_unique<VelAccount::InMemoryTokenStore>(
                     "app.velmora.test", std::make_shared<VelAccount::InMemoryTokenStore::Vault>()),
                 nullptr)
        , api(&tokens, nullptr)
    {
        const FakeAccountService::TokenPair pair = service.issuePair(userId);
        tokens.setTokens(pair.accessToken, pair.refreshToken);
        api.setBaseUrl(service.syncApiUrl());
    }

    // Declared before `api`, which keeps a pointer to it.
    VelAccount::TokenManager tokens;
    VelAccount::ApiClient api;
};

// The fake service on 127.0.0.1 with the user "u1" (Ann), and one device with the service
// account signed in to it as Ann; `start` per test, `stop` after it.
struct ServiceFixture
{
    // On false, what was built so far stays in place until `stop`. The client comes last because
    // it needs the user's token pair and the address of a service that is already listening.
    bool start()
    {
        folder = std::make_unique<QTemporaryDir>();
        service = std::make_unique<FakeAccountService>();
        if (!service->listen())
            return false;
        service->addUser({"u1", "ann@example.org", "Ann"});
        device = std::make_unique<Device>(QStringLiteral("deviceA"), folder->path());
        if (!device->isOpen)
            return false;
        device->addServiceAccount();
        api = std::make_unique<SyncApi>(*service, QStringLiteral("u1"));
        return true;
    }

    // Takes things down in reverse order of use: the client before its service, and the database
    // before the folder, whose destructor deletes the files. After a failed `start` the empty
    // pointers are simply skipped.
    void stop()
    {
        api.reset();
        device.reset();
        service.reset();
        folder.reset();
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeAccountService> service;
    std::unique_ptr<Device> device;
    std::unique_ptr<SyncApi> api;
};
