#pragma once

#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "app/appstate.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/fakeaccountservice.h"

#include <QDesktopServices>
#include <QTest>

#include <memory>

// The account service as the state and the window meet it in tests: a fresh local fake per test
// with two users (Ann signs in on the page until told otherwise, and Bob), the state's
// configuration pointed at it through the environment, tokens kept in memory, and a browser
// that plays the sign-in page's redirect. `install` once per test case, `reset` per test.
struct ServiceAccountFixture
{
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    std::unique_ptr<FakeAccountService> service;
    SignInBrowser browser;

    void install()
    {
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        QDesktopServices::setUrlHandler("http", &browser, "open");
    }

    void uninstall()
    {
        QDesktopServices::unsetUrlHandler("http");
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
    }

    bool reset()
    {
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        service = std::make_unique<FakeAccountService>();
        if (!service->listen())
            return false;
        service->addUser({"u1", "ann@example.org", "Ann"});
        service->addUser({"u2", "bob@example.org", "Bob"});
        browser.service = service.get();
        browser.opened.clear();
        browser.dropTokens = false;
        qputenv("AUTH_API_URL", service->authBaseUrl().toUtf8());
        qputenv("ACCOUNT_API_URL", service->accountApiUrl().toUtf8());
        qputenv("SYNC_API_URL", service->syncApiUrl().toEncoded());
        qputenv("AUTH_CLIENT_ID", FakeAccountService::clientId);
        return true;
    }

    // Whether the credential store holds either token of the account service.
    bool hasTokenEntries() const
    {
        (void)QTest::qWaitFor([] { return !VelAccount::secretWritesRunning(); }, 10000);
        for (const QString &target : vault->keys()) {
            if (target.contains("velmora_access_token") || target.contains("velmora_refresh_token"))
                return true;
        }
        return false;
    }

    // The signed-in user's service data on this device: the Personal calendar on the service
    // (with a cursor) holding an unsent event, and the service calendar "work" with an event.
    static bool addServiceCalendars(AppState *state)
    {
        std::optional<Calendar> personal = state->calendars->getById("velmora-personal-default");
        if (!personal)
            return false;
        personal->url = "velmora://velmora-personal-default";
        personal->syncToken = "cursor-1";
        Calendar work = *personal;
        work.id = "work";
        work.url = "velmora://work";
        work.isDefault = false;
        return state->calendars->update(*personal) && state->events->insert(event("unsent", personal->id))
            && state->calendars->insert(work) && state->events->insert(event("meeting", "work"));
    }

    static Event event(const QString &id, const QString &calendarId)
    {
        Event event;
        event.id = id;
        event.uid = id;
        event.calendarId = calendarId;
        event.title = id;
        event.startTime = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        event.endTime = event.startTime.addSecs(3600);
        return event;
    }
};
