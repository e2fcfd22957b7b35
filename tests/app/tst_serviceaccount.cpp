#include "account/apiclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/serviceuserguard.h"
#include "app/statefixture.h"
#include "app/synccoordinator.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/fakeaccountservice.h"
#include "support/testmain.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace VelAccount;

namespace {

Event makeEvent(const QString &id, const QString &calendarId)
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

} // namespace

class ServiceAccountTest : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<FakeAccountService> m_service;
    SignInBrowser m_browser;

    bool signIn(AppState *state)
    {
        state->accountClient->authClient()->login();
        return QTest::qWaitFor([state] { return state->accountClient->isAuthenticated(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<InMemoryTokenStore>(serviceId, m_vault);
        });
        QDesktopServices::setUrlHandler("http", &m_browser, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("http");
        CredentialManagerTokenStore::setFactoryForTesting({});
    }

    void init()
    {
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->addUser({"u2", "bob@example.org", "Bob"});
        m_browser.service = m_service.get();
        qputenv("AUTH_API_URL", m_service->authBaseUrl().toUtf8());
        qputenv("ACCOUNT_API_URL", m_service->accountApiUrl().toUtf8());
        qputenv("SYNC_API_URL", m_service->syncApiUrl().toEncoded());
        qputenv("AUTH_CLIENT_ID", FakeAccountService::clientId);
    }

    void signInLastsUntilSignOut()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(!state->accountClient->isAuthenticated());
        QCOMPARE(state->accountClient->syncApi()->baseUrl(), m_service->syncApiUrl());
        QVERIFY(signIn(state));
        QCOMPARE(QUrlQuery(m_browser.opened.last()).queryItemValue("client_id"), QString(FakeAccountService::clientId));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));

        // A restart over the same credential store starts signed in, without the browser.
        state = fixture.reopen();
        QVERIFY(state->accountClient->isAuthenticated());

        state->accountClient->authClient()->logout();
        QVERIFY(!state->accountClient->isAuthenticated());
        QTRY_COMPARE(m_service->requestsTo("/api/v1/realms/velmora/auth/logout").size(), 1);
        for (const QString &target : m_vault->keys())
            QVERIFY2(!target.contains("velmora_access_token") && !target.contains("velmora_refresh_token"),
                     qPrintable(target));
        state = fixture.reopen();
        QVERIFY(!state->accountClient->isAuthenticated());
    }

    // One user's service data never flows into another user's account.
    void anotherUserSyncsNothingBeforeTheAnswer_data()
    {
        QTest::addColumn<bool>("continueAsNew");
        QTest::newRow("continue") << true;
        QTest::newRow("sign out") << false;
    }

    void anotherUserSyncsNothingBeforeTheAnswer()
    {
        QFETCH(bool, continueAsNew);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(signIn(state));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());

        // The first user's data on this device: the Personal calendar on the service with an
        // event, a service calendar, and a local CalDAV-free calendar of another account.
        Calendar personal = *state->calendars->getById("velmora-personal-default");
        personal.url = "velmora://velmora-personal-default";
        personal.syncToken = "cursor-1";
        QVERIFY(state->calendars->update(personal));
        QVERIFY(state->events->insert(makeEvent("unsent", personal.id)));
        Calendar work = personal;
        work.id = "work";
        work.url = "velmora://work";
        work.isDefault = false;
        QVERIFY(state->calendars->insert(work));
        QVERIFY(state->events->insert(makeEvent("meeting", "work")));
        state->preferences->set("config/sync/since", "12345");
        state->accountClient->authClient()->logout();

        m_service->setSignInUser("u2");
        QSignalSpy question(state->serviceUser, &ServiceUserGuard::otherUserSignedIn);
        QSignalSpy syncs(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signIn(state));
        QTRY_COMPARE(question.size(), 1);
        QCOMPARE(question.at(0).at(0).toString(), QString("ann@example.org"));
        QCOMPARE(question.at(0).at(1).toString(), QString("bob@example.org"));
        QVERIFY(!state->serviceUser->isUserConfirmed());
        // A full sync asked for meanwhile asks who is signed in, and still syncs nothing.
        emit state->sync->syncNowRequested();
        QTest::qWait(100);
        QVERIFY(!state->serviceUser->isUserConfirmed());
        QCOMPARE(syncs.size(), 1);

        if (continueAsNew) {
            state->serviceUser->continueAsNewUser();
            QVERIFY(state->serviceUser->isUserConfirmed());
            QVERIFY(!state->calendars->getById("work"));
            const Calendar emptied = *state->calendars->getById("velmora-personal-default");
            QCOMPARE(emptied.url, QString("local://calendar/velmora-personal-default"));
            QVERIFY(emptied.syncToken.isEmpty());
            QVERIFY(state->events->getForCalendar(emptied.id).isEmpty());
            QVERIFY(!state->preferences->get("config/sync/since"));
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u2"));
            QCOMPARE(syncs.size(), 2);
        } else {
            state->serviceUser->keepEarlierUser();
            QVERIFY(!state->accountClient->isAuthenticated());
            QCOMPARE(state->calendars->getById("work")->url, QString("velmora://work"));
            QCOMPARE(state->events->getForCalendar("velmora-personal-default").size(), 1);
            QCOMPARE(state->events->getForCalendar("work").size(), 1);
            QCOMPARE(state->preferences->get("config/sync/since", QString()), QString("12345"));
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));
            QCOMPARE(syncs.size(), 1);
        }
    }
};

CALENDAR_TEST_MAIN(ServiceAccountTest)
#include "tst_serviceaccount.moc"
