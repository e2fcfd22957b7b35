/*
 * Checks what signing in, signing out and changing users do to the data a device keeps, running
 * the application state against fake account and sync services. A test opens a StateFixture, signs
 * in through signIn(), then waits for the service user to be confirmed, since being authenticated
 * comes first and does not imply it. The tests with two users sign out, change whom the service
 * signs in next, and sign in again on the same state. What was sent is read from the service's
 * request log, what was kept from the state's stores and the credential vault.
 */
#include "account/apiclient.h"
#include "account/client.h"
#include "app/appstate.h"
#include "app/serviceuserguard.h"
#include "app/statefixture.h"
#include "serviceaccountfixture.h"
#include "app/synccoordinator.h"
#include "app/syncdriver.h"
#include "app/syncjob.h"
#include "app/paths.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/configsyncservice.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/davreplies.h"
#include "support/localhttpserver.h"
#include "support/recordinglistener.h"
#include "support/testmain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace VelAccount;

class ServiceAccountTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests: installed once, reset before each test and each data row. Tests that
    // expect exactly one request to a path, such as the first pull, rely on that reset to start
    // the count afresh.
    ServiceAccountFixture m_account;

    // Requests to the sync API (calendars, events, the settings bucket) made as the user.
    int syncApiRequestsOf(const QString &userId) const
    {
        // The user is read from the request's own bearer token, so the count shows in whose name a
        // request went out, whoever is signed in now. Pass a non-empty id: a request without a
        // readable token has an empty "sub" and would match an empty one.
        int count = 0;
        for (const auto &request : m_account.service->requests()) {
            // A token of the form header.payload.signature splits into three parts, and part 1
            // holds the claims. A missing header splits into a single empty part, which the size
            // check below turns into empty claims.
            const QList<QByteArray> token = request.headers.value("authorization").split('.');
            const QJsonObject claims =
                token.size() < 2 ? QJsonObject()
                                 : QJsonDocument::fromJson(QByteArray::fromBase64(token.at(1), QByteArray::Base64UrlEncoding))
                                       .object();
            // The condition adds 1 when both the path prefix and the user match, and 0 otherwise.
            count += request.path.startsWith(QLatin1String(FakeSyncService::apiPath))
                     && claims.value("sub").toString() == userId;
        }
        return count;
    }

    // Starts the login and runs the event loop until the client is authenticated, or returns false
    // after five seconds. The user check that follows a sign-in may still be under way on return,
    // so callers wait for isUserConfirmed() or for the guard's question themselves.
    bool signIn(AppState *state)
    {
        state->accountClient->authClient()->login();
        return QTest::qWaitFor([state] { return state->accountClient->isAuthenticated(); }, 5000);
    }

private slots:
    void initTestCase() { m_account.install(); }
    void cleanupTestCase() { m_account.uninstall(); }
    // A failed reset fails the test here, before its body runs on leftovers of the one before.
    void init() { QVERIFY(m_account.reset()); }

    // Follows one session through sign-in, restart, sign-out and a second restart, each reopening
    // working on what the earlier state left in the stores.
    void signInLastsUntilSignOut()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(!state->accountClient->isAuthenticated());
        QCOMPARE(state->accountClient->syncApi()->baseUrl(), m_account.service->syncApiUrl());
        QVERIFY(signIn(state));
        QCOMPARE(QUrlQuery(m_account.browser.opened.last()).queryItemValue("client_id"),
                 QString(FakeAccountService::clientId));
        // Confirmation needs an answer from the service, so it is waited for; only then is the
        // remembered user id compared.
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));

        // A restart over the same credential store starts signed in, without the browser.
        state = fixture.reopen();
        // Checked without waiting: the session must already be restored when reopen() returns.
        QVERIFY(state->accountClient->isAuthenticated());

        state->accountClient->authClient()->logout();
        QVERIFY(!state->accountClient->isAuthenticated());
        // The client counts as signed out at once, while the logout request reaches the service
        // later, hence the wait for this one and not for the line above.
        QTRY_COMPARE(m_account.service->requestsTo("/api/v1/realms/velmora/auth/logout").size(), 1);
        QVERIFY(!m_account.hasTokenEntries());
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

    // The first user leaves calendars, events and a sync position behind, then a second user signs
    // in. Until the question is answered, nothing may be requested for the second user, even
    // across a restart; each data row then gives one of the two answers.
    void anotherUserSyncsNothingBeforeTheAnswer()
    {
        QFETCH(bool, continueAsNew);
        StateFixture fixture;
        AppState *state = fixture.open();
        // Waiting for this signal lets the first user's sign-in chain finish before the data is
        // planted, so that its full sync cannot be mistaken for one of the second user's.
        QSignalSpy firstSync(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signIn(state));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        // The sign-in chain (calendar list, duplicates) ends in a full sync.
        QTRY_VERIFY(!firstSync.isEmpty());

        // Service data and a sync position of the first user: the two things that must be either
        // cleared or kept whole, depending on the answer.
        QVERIFY(ServiceAccountFixture::addServiceCalendars(state));
        state->preferences->set("config/sync/since", "12345");
        state->accountClient->authClient()->logout();

        m_account.service->setSignInUser("u2");
        auto driver = std::make_unique<SyncDriver>(state, defaultSyncJobFactory(state));
        QSignalSpy question(state->serviceUser, &ServiceUserGuard::otherUserSignedIn);
        QSignalSpy syncs(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signIn(state));
        QTRY_COMPARE(question.size(), 1);
        QCOMPARE(question.at(0).at(0).toString(), QString("ann@example.org"));
        QCOMPARE(question.at(0).at(1).toString(), QString("bob@example.org"));
        QVERIFY(!state->serviceUser->isUserConfirmed());
        // A full sync asked for meanwhile asks who is signed in, and still syncs nothing.
        emit state->sync->syncNowRequested();
        driver->runSyncNow();
        // That something does not happen cannot be waited for, so a fixed pause gives a wrong
        // request time to show up.
        QTest::qWait(300);
        QVERIFY(!state->serviceUser->isUserConfirmed());
        // The one signal is the test's own emit above; the sign-in chain of the unconfirmed user
        // has asked for no sync.
        QCOMPARE(syncs.size(), 1);
        QCOMPARE(syncApiRequestsOf("u2"), 0);

        // A start with Bob's tokens in the store asks again before any request of his.
        driver.reset();
        // The driver was built on the old state and is destroyed before the state is replaced. The
        // spies watch the old objects too, so new ones are made below.
        state = fixture.reopen();
        QVERIFY(state->accountClient->isAuthenticated());
        driver = std::make_unique<SyncDriver>(state, defaultSyncJobFactory(state));
        QSignalSpy askedAgain(state->serviceUser, &ServiceUserGuard::otherUserSignedIn);
        QSignalSpy syncsAtStart(state->sync, &SyncCoordinator::syncNowRequested);
        driver->runSyncNow();
        QTRY_COMPARE(askedAgain.size(), 1);
        QTest::qWait(300);
        QCOMPARE(syncApiRequestsOf("u2"), 0);
        // While the question is open, the first user's calendar and its event are still there, so
        // either answer remains possible.
        QCOMPARE(state->calendars->getById("work")->url, QString("velmora://work"));
        QCOMPARE(state->events->getForCalendar("work").size(), 1);

        if (continueAsNew) {
            // Taking on the new user removes the service calendar "work" but keeps the default one
            // as an empty local calendar. Its sync token and the stored sync position go as well,
            // as they describe the first user's data.
            state->serviceUser->continueAsNewUser();
            QVERIFY(state->serviceUser->isUserConfirmed());
            QVERIFY(!state->calendars->getById("work"));
            const Calendar emptied = *state->calendars->getById("velmora-personal-default");
            QCOMPARE(emptied.url, QString("local://calendar/velmora-personal-default"));
            QVERIFY(emptied.syncToken.isEmpty());
            QVERIFY(state->events->getForCalendar(emptied.id).isEmpty());
            QVERIFY(!state->preferences->get("config/sync/since"));
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u2"));
            QTRY_COMPARE(syncsAtStart.size(), 1);  // after the sign-in chain
            QVERIFY(syncApiRequestsOf("u2") > 0);
        } else {
            // Keeping the earlier user signs the second one out and leaves calendars, events, sync
            // position and remembered id as they were, with no full sync asked for.
            state->serviceUser->keepEarlierUser();
            QVERIFY(!state->accountClient->isAuthenticated());
            QCOMPARE(state->calendars->getById("work")->url, QString("velmora://work"));
            QCOMPARE(state->events->getForCalendar("velmora-personal-default").size(), 1);
            QCOMPARE(state->events->getForCalendar("work").size(), 1);
            QCOMPARE(state->preferences->get("config/sync/since", QString()), QString("12345"));
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));
            QCOMPARE(syncsAtStart.size(), 0);
        }
    }

    // Nothing in Ann's settings bucket takes her CalDAV password to a host she did not confirm:
    // not a preference naming a calendar of her account on another host, nor a new account
    // whose home set or principal lies elsewhere than the server the question names. Her
    // settings sync, her yes to every connection it asks about and Sync Now run against the
    // account's server; nothing reaches the other loopback address.
    void bucketSendsNoPasswordElsewhere_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("calendar preference") << "calendar_url";
        QTest::newRow("new account's home set") << "calendar_home_set";
        QTest::newRow("new account's principal") << "principal_url";
    }

    // Two servers run: "dav" is the account's real server and "elsewhere" only counts connections.
    // A record pointing to "elsewhere" is planted in the bucket before the sign-in, so the first
    // pull brings it in.
    void bucketSendsNoPasswordElsewhere()
    {
        QFETCH(QString, planted);
        RecordingListener elsewhere;
        QVERIFY(elsewhere.listen());
        LocalHttpServer dav;
        QVERIFY(dav.listen());
        DavReplies::scriptDiscovery(dav, DavReplies::calendarEntry("/p/home/", "Home"));
        dav.addResponse("PROPFIND", "/p/home/",
                        {207, DavReplies::multistatus("<d:response><d:href>/p/home/</d:href><d:propstat><d:prop>"
                                                      "<d:getetag>\"c1\"</d:getetag></d:prop></d:propstat></d:response>"),
                         {}});
        // An empty report: the calendar syncs without finding events, which is enough to show that
        // the run reached this server.
        dav.addResponse("REPORT", "/p/home/", {207, DavReplies::multistatus(QByteArray()), {}});

        StateFixture fixture;
        AppState *state = fixture.open();
        Account account;
        account.id = "dav-1";
        account.name = "Ann's DAV";
        account.type = AccountKind::CalDav;
        account.serverUrl = dav.url("/").toString();
        account.username = "ann";
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->accounts->insert(account));
        // Without a stored password the account would have nothing to leak; the key ends in the
        // account's id.
        QVERIFY(CredentialManagerTokenStore::make(applicationId())->save("caldav-password-dav-1", "ann-secret"));
        Calendar home;
        home.id = "home";
        home.accountId = "dav-1";
        home.name = "Home";
        home.url = dav.url("/p/home/").toString();
        home.canonicalKey = canonicalCalendarKey(AccountKind::CalDav, home.url).value_or(QString());
        home.syncEnabled = true;
        home.createdAt = home.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(home));

        const QString elsewhereUrl = elsewhere.url("/planted/").toString();
        const double now = double(QDateTime::currentMSecsSinceEpoch());
        FakeSyncService &bucket = m_account.service->sync;
        if (planted == u"calendar_url") {
            // This record names the existing account "dav-1" but gives a calendar address on the
            // other host.
            bucket.putBucketRecord("calendar_preferences",
                                   {{"canonical_key", canonicalCalendarKey(AccountKind::CalDav, elsewhereUrl).value_or("")},
                                    {"account_id", "dav-1"}, {"calendar_url", elsewhereUrl},
                                    {"display_name_override", "Planted"}, {"updated_at", now}});
        } else {
            // The column value is itself the field name: the row "principal_url" gives a record
            // whose principal_url lies on the other host, while its server_url names the account's
            // usual server.
            bucket.putBucketRecord("caldav_accounts", {{"id", "dav-2"}, {"account_type", "caldav"},
                                                       {"server_url", dav.url("/").toString()}, {"username", "me"},
                                                       {"password", "me-secret"}, {planted, elsewhereUrl},
                                                       {"updated_at", now}});
        }

        QVERIFY(signIn(state));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        // Both conditions are needed: before the pull starts, isRunning() is false as well, so on
        // its own it could end the wait too early.
        QTRY_VERIFY_WITH_TIMEOUT(!m_account.service->requestsTo("/sync/v1/sync/pull").isEmpty()
                                     && !state->configSync->isRunning(),
                                 10000);
        // Every connection asked about is accepted, so the checks below hold even for a user who
        // says yes to all of them.
        for (const Account &pulled : state->accounts->getAll()) {
            if (state->configSync->pendingConnection(pulled.id))
                state->configSync->connectAccount(pulled.id);
        }
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        // The request count shows that a sync really took place; the other two conditions wait for
        // it to finish, so that a late connection is not missed.
        QTRY_VERIFY_WITH_TIMEOUT(dav.requestCount("/p/home/") > 0 && state->sync->inFlight() == 0
                                     && !driver.isSyncing("home"),
                                 20000);
        QTest::qWait(200);
        QCOMPARE(elsewhere.connections(), 0);
        // Even after the yes above, the planted account is not stored.
        QVERIFY(!state->accounts->getById("dav-2"));
        for (const Calendar &calendar : state->calendars->getAll())
            QVERIFY2(QUrl(calendar.url).host() != u"127.0.0.2", qPrintable(calendar.url));
    }

    // Ann's first pull, carrying her CalDAV account and password, is answered only after she
    // signed out and Bob signed in and was taken on: the reply is Ann's and changes nothing,
    // so neither this device nor Bob's bucket ever holds her account or password.
    void lateReplyOfAnEarlierUserIsDropped()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        FakeSyncService &sync = m_account.service->sync;
        sync.putBucketRecord("caldav_accounts",
                             {{"id", "dav-ann"}, {"account_type", "caldav"}, {"server_url", "https://dav.example.org/"},
                              {"username", "ann"}, {"password", "ann-secret"},
                              {"updated_at", double(QDateTime::currentMSecsSinceEpoch())}},
                             "u1");
        // The delay function reads this flag by reference at each call, so clearing it once the
        // first pull has arrived leaves later pulls undelayed.
        bool slow = true;
        sync.replyDelay = [&slow](const LocalHttpServer::Request &, const QStringList &segments) {
            return slow && segments == QStringList{"sync", "pull"} ? 1500 : 0;
        };
        const QString pullPath = QStringLiteral("/sync/v1/sync/pull");
        QVERIFY(signIn(state));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        // The pull must be on its way before the sign-out; otherwise there would be no late reply
        // to drop.
        QTRY_COMPARE(m_account.service->requestsTo(pullPath).size(), 1);
        slow = false;

        state->accountClient->authClient()->logout();
        m_account.service->setSignInUser("u2");
        QSignalSpy question(state->serviceUser, &ServiceUserGuard::otherUserSignedIn);
        QVERIFY(signIn(state));
        QTRY_COMPARE(question.size(), 1);
        QVERIFY(state->serviceUser->continueAsNewUser());

        // Ann's reply arrives in Bob's session; Bob's own run follows it.
        QTRY_VERIFY_WITH_TIMEOUT(m_account.service->requestsTo(pullPath).size() >= 2 && !state->configSync->isRunning(),
                                 10000);
        QVERIFY(!state->accounts->getById("dav-ann"));
        // All values are searched, not one expected key, so the password is found under whatever
        // name it was saved.
        for (auto entry = m_account.vault->cbegin(); entry != m_account.vault->cend(); ++entry)
            QVERIFY2(entry.value() != u"ann-secret", qPrintable(entry.key()));
        QVERIFY(sync.bucketRecord("caldav_accounts", "dav-ann", "u2").isEmpty());
        // Shows that the second user's sync did run, so the absences above are not just the result
        // of nothing having happened.
        QVERIFY(syncApiRequestsOf("u2") > 0);
    }

    // A "who am I" under way when Ann signs out answers for Ann, the user this device
    // remembers, only after Bob signed in: it confirms nobody, and Bob is asked about.
    void lateUserCheckConfirmsNobody()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(signIn(state));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        state->accountClient->authClient()->logout();

        const QString mePath = QStringLiteral("/api/v1/realms/velmora/users/me");
        // The first sign-in has already asked this path, so the wait below looks for one request
        // more than this count.
        const qsizetype asked = m_account.service->requestsTo(mePath).size();
        LocalHttpServer::Response slowAnn = jsonResponse(
            200, {{"id", "u1"}, {"email", "ann@example.org"}, {"display_name", "Ann"}, {"username", "ann"}});
        // The prepared answer names u1 and comes 1500 ms late, by which time u2 is meant to be
        // signed in.
        slowAnn.delayMs = 1500;
        m_account.service->answerNext("GET", mePath, slowAnn);
        QVERIFY(signIn(state));
        QTRY_COMPARE(m_account.service->requestsTo(mePath).size(), asked + 1);
        state->accountClient->authClient()->logout();

        m_account.service->setSignInUser("u2");
        QSignalSpy question(state->serviceUser, &ServiceUserGuard::otherUserSignedIn);
        QVERIFY(signIn(state));
        QTRY_COMPARE(question.size(), 1);
        QCOMPARE(question.at(0).at(1).toString(), QString("bob@example.org"));
        // Longer than the 1500 ms delay, so the late answer has had time to arrive before the
        // checks that it confirmed nobody.
        QTest::qWait(1800);
        QVERIFY(!state->serviceUser->isUserConfirmed());
        QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));
        QCOMPARE(syncApiRequestsOf("u2"), 0);
    }
};

CALENDAR_TEST_MAIN(ServiceAccountTest)
#include "tst_serviceaccount.moc"
