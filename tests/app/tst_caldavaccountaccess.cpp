// How a client for a stored CalDAV account is set up: the user's yes to plain http, per account.
#include "app/caldavaccountaccess.h"
#include "app/syncjob.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavorigins.h"
#include "statefixture.h"
#include "storage/account.h"
#include "storage/preferencesrepository.h"
#include "support/recordinglistener.h"
#include "support/testmain.h"

class TestCalDavAccountAccess : public QObject
{
    Q_OBJECT

    StateFixture fixture;
    AppState *state = nullptr;

private slots:
    void initTestCase()
    {
        state = fixture.open();
        QVERIFY(fixture.initialized);
    }

    // The dialogs' clients and the sync's credentials read the same stored answer, for this
    // account only, and a withdrawn yes refuses again.
    void plainHttpNeedsTheAccountsYes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("stored"); // "none", "yes", "other account", "withdrawn"
        QTest::addColumn<bool>("refused");
        QTest::newRow("loopback, no yes") << "http://127.0.0.1:5232/dav/" << "none" << false;
        QTest::newRow("localhost, no yes") << "http://localhost/dav/" << "none" << false;
        QTest::newRow("loopback, yes") << "http://127.0.0.1:5232/dav/" << "yes" << false;
        QTest::newRow("remote, no yes") << "http://dav.example.invalid/dav/" << "none" << true;
        QTest::newRow("lan, no yes") << "http://192.168.1.20/dav/" << "none" << true;
        QTest::newRow("remote, yes") << "http://dav.example.invalid/dav/" << "yes" << false;
        QTest::newRow("remote, yes for another account") << "http://dav.example.invalid/dav/" << "other account" << true;
        QTest::newRow("remote, yes withdrawn") << "http://dav.example.invalid/dav/" << "withdrawn" << true;
        QTest::newRow("remote https, no yes") << "https://dav.example.invalid/dav/" << "none" << false;
    }

    void plainHttpNeedsTheAccountsYes()
    {
        QFETCH(QString, url);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        Account account;
        account.id = QStringLiteral("acc-") + QString::fromLatin1(QTest::currentDataTag());
        account.type = AccountKind::CalDav;
        account.serverUrl = url;
        account.username = QStringLiteral("alice");
        const QString key = CalDavAccountAccess::plainHttpKey(account.id);
        if (stored == u"yes" || stored == u"withdrawn")
            state->preferences->setBool(key, true);
        if (stored == u"withdrawn")
            state->preferences->remove(key);
        if (stored == u"other account")
            state->preferences->setBool(CalDavAccountAccess::plainHttpKey(QStringLiteral("someone-else")), true);

        CalDavClient client;
        CalDavAccountAccess::configure(&client, state->preferences, account, QStringLiteral("pw"));
        const SyncJob::Credentials credentials = SyncJob::Credentials::forAccount(state->preferences, account, QStringLiteral("pw"));
        QCOMPARE(credentials.allowPlainHttp, client.allowsPlainHttp());
        QCOMPARE(!CalDavClient::refusalReason(QUrl(url), client.allowsPlainHttp()).isEmpty(), refused);

        // A refused request reaches nobody and says why.
        if (refused) {
            std::optional<CalDavClient::Response> response;
            client.propfind(QUrl(url), QByteArray(), 0, [&response](const CalDavClient::Response &r) { response = r; });
            QTRY_VERIFY(response.has_value());
            QCOMPARE(response->status, 0);
            QVERIFY2(response->error.contains(QStringLiteral("unencrypted")), qPrintable(response->error));
        }
    }

    // The account's password goes to its server and to the hosts the user confirmed for it,
    // never to another host a stored address names (a calendar created in a home set elsewhere).
    void passwordGoesOnlyToConfirmedHosts_data()
    {
        QTest::addColumn<bool>("toServer");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("confirmedAs"); // the host as the confirmation wrote it; empty: as the request does
        QTest::newRow("the account's server") << true << false << QString();
        QTest::newRow("another host") << false << false << QString();
        QTest::newRow("another host the user confirmed") << false << true << QString();
        QTest::newRow("confirmed as an IPv4-mapped IPv6 address") << false << true << QStringLiteral("::ffff:127.0.0.2");
        QTest::newRow("another IPv4-mapped IPv6 address") << false << false << QStringLiteral("::ffff:127.0.0.3");
    }

    void passwordGoesOnlyToConfirmedHosts()
    {
        QFETCH(bool, toServer);
        QFETCH(bool, confirmed);
        QFETCH(QString, confirmedAs);
        RecordingListener server(QHostAddress::LocalHost);
        RecordingListener elsewhere;
        QVERIFY(server.listen() && elsewhere.listen());
        Account account;
        account.id = QStringLiteral("origins-") + QString::fromLatin1(QTest::currentDataTag());
        account.type = AccountKind::CalDav;
        account.serverUrl = server.url(QStringLiteral("/dav/")).toString();
        account.username = QStringLiteral("alice");
        QUrl confirmation = elsewhere.url(QStringLiteral("/cal/"));
        if (!confirmedAs.isEmpty())
            confirmation.setHost(confirmedAs);
        if (confirmed || !confirmedAs.isEmpty())
            CalDavOrigins::confirm(state->preferences, account.id, {confirmation});

        CalDavClient client;
        CalDavAccountAccess::configure(&client, state->preferences, account, QStringLiteral("pw"));
        RecordingListener &target = toServer ? server : elsewhere;
        std::optional<CalDavClient::Response> response;
        client.mkcalendar(target.url(QStringLiteral("/home/new/")), QByteArray("<x/>"),
                          [&response](const CalDavClient::Response &r) { response = r; });
        if (toServer || confirmed) {
            QTRY_VERIFY(target.received().contains("Authorization: Basic"));
            return;
        }
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->status, 0);
        QVERIFY2(response->error.contains(QStringLiteral("password goes only to its own server")),
                 qPrintable(response->error));
        QCOMPARE(elsewhere.connections(), 0);
    }

    // An account whose stored server names no host has no origin its password may go to: its
    // client sends nothing anywhere and says so.
    void noServerSendsNothing_data()
    {
        QTest::addColumn<QString>("serverUrl");
        QTest::newRow("no scheme") << "dav.example.invalid/dav/";
        QTest::newRow("path only") << "/dav/";
        QTest::newRow("empty") << "";
    }

    void noServerSendsNothing()
    {
        QFETCH(QString, serverUrl);
        RecordingListener elsewhere;
        QVERIFY(elsewhere.listen());
        Account account;
        account.id = QStringLiteral("hostless-") + QString::fromLatin1(QTest::currentDataTag());
        account.type = AccountKind::CalDav;
        account.serverUrl = serverUrl;
        account.username = QStringLiteral("alice");

        CalDavClient client;
        CalDavAccountAccess::configure(&client, state->preferences, account, QStringLiteral("pw"));
        std::optional<CalDavClient::Response> response;
        client.propfind(elsewhere.url(QStringLiteral("/dav/")), QByteArray(), 0,
                        [&response](const CalDavClient::Response &r) { response = r; });
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->status, 0);
        QVERIFY2(response->error.contains(QStringLiteral("password goes only to its own server")),
                 qPrintable(response->error));
        QCOMPARE(elsewhere.connections(), 0);
    }
};

CALENDAR_TEST_MAIN(TestCalDavAccountAccess)
#include "tst_caldavaccountaccess.moc"
