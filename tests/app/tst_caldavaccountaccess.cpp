// How a client for a stored CalDAV account is set up: the user's yes to plain http, per account.
#include "app/caldavaccountaccess.h"
#include "app/syncjob.h"
#include "caldav/caldavclient.h"
#include "statefixture.h"
#include "storage/account.h"
#include "storage/preferencesrepository.h"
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
};

CALENDAR_TEST_MAIN(TestCalDavAccountAccess)
#include "tst_caldavaccountaccess.moc"
