// A CalDAV server that moves: Sync Now against a real Radicale over https, reached first through
// its old http address on the same host (a small front that answers with the move), and a
// calendar that moves to another host, which is never followed.
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/paths.h"
#include "app/syncdriver.h"
#include "statefixture.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/localhttpserver.h"
#include "support/radicaleserver.h"
#include "support/recordinglistener.h"
#include "support/testmain.h"

#include <QFile>
#include <QSignalSpy>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("moved pw");

// A front on the server's old http address: every request is told that the same path now lives
// at `target`'s scheme, host and port (a permanent move).
void answerWithMove(LocalHttpServer &front, const QUrl &target)
{
    front.setRequestHandler([target](const LocalHttpServer::Request &request) {
        QUrl moved = target;
        moved.setPath(request.path);
        return std::optional<LocalHttpServer::Response>(LocalHttpServer::Response::redirect(301, moved.toEncoded()));
    });
}

} // namespace

class TestHttpsMove : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault = m_vault](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        m_fixture = std::make_unique<StateFixture>();
        m_state = m_fixture->open();
        QVERIFY(m_fixture->initialized);
    }

    void cleanup()
    {
        m_fixture.reset();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
    }

    // The server moved from http to https on the same host, and the account and its "Work"
    // calendar still have the http address (the front answers every request with the move), or
    // the user entered the https address for the account while its calendar still has the old
    // one (nothing answers there any more). Either way Sync Now sends the change made before to
    // the server, the calendar's address becomes the https one, no second "Work" appears, and
    // the next Sync Now finds nothing left to do.
    void movedToHttpsOnTheSameHost_data()
    {
        QTest::addColumn<bool>("accountMoved");
        QTest::newRow("server answers with the move") << false;
        QTest::newRow("user entered the https address") << true;
    }
    void movedToHttpsOnTheSameHost()
    {
        QFETCH(bool, accountMoved);
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        radicale.useTls();
        radicale.addUser(user, password);
        radicale.addCalendar(user, QStringLiteral("work"), QStringLiteral("Work"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        LocalHttpServer front;
        QVERIFY(front.listen());
        answerWithMove(front, radicale.baseUrl());
        const QUrl oldCalendar = front.url(QStringLiteral("/alice/work/"));
        const QUrl newCalendar = radicale.collectionUrl(user, QStringLiteral("work"));

        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.serverUrl = front.url(QStringLiteral("/")).toString();
        account.username = user;
        account.trustedCertSha256 = radicale.certificateSha256();
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->accounts->insert(account));
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save(QStringLiteral("caldav-password-acc"), password);
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = account.id;
        work.name = QStringLiteral("Work");
        work.url = oldCalendar.toString();
        work.syncEnabled = true;
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->calendars->insert(work));
        Event event;
        event.id = QStringLiteral("before-move");
        event.uid = event.id;
        event.calendarId = work.id;
        event.title = QStringLiteral("Written before the move");
        event.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
        event.endTime = event.startTime.addSecs(3600);
        event.syncStatus = SyncStatus::Pending;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->events->insert(event));
        if (accountMoved) {
            account.serverUrl = radicale.baseUrl().toString();
            QVERIFY(m_state->accounts->update(account));
        }

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        QSignalSpy messages(&driver, &SyncDriver::statusMessage);
        // One Sync Now to its end: the last status message is no longer "Syncing…".
        const auto syncNow = [&] {
            m_state->sync->setLastSyncError(QString(), QString());
            messages.clear();
            driver.runSyncNow();
            const bool ended = QTest::qWaitFor([&] {
                return !messages.isEmpty() && !messages.last().at(0).toString().startsWith(u"Syncing")
                    && m_state->sync->inFlight() == 0 && !driver.isSyncing(work.id);
            }, 30000);
            QTest::qWait(200);  // nothing more comes
            return ended;
        };
        QVERIFY(syncNow());
        QVERIFY2(m_state->sync->lastSyncError().isEmpty(), qPrintable(m_state->sync->lastSyncError()));
        QVERIFY(m_state->events->getPending(work.id).isEmpty());
        QVERIFY(QFile::exists(radicale.storageFolder() + QStringLiteral("/collection-root/alice/work/before-move.ics")));
        QList<Calendar> calendars = m_state->calendars->getForAccount(account.id);
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first().id, work.id);
        QCOMPARE(calendars.first().url, newCalendar.toString());

        // The next round goes straight to the new address and still finds one calendar.
        const int frontRequests = int(front.requests().size());
        QVERIFY(syncNow());
        QVERIFY2(m_state->sync->lastSyncError().isEmpty(), qPrintable(m_state->sync->lastSyncError()));
        calendars = m_state->calendars->getForAccount(account.id);
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first().url, newCalendar.toString());
        if (accountMoved)
            QCOMPARE(front.requests().size(), 0);
        else
            QVERIFY(std::none_of(front.requests().cbegin() + frontRequests, front.requests().cend(),
                                 [](const LocalHttpServer::Request &request) { return request.path == u"/alice/work/"; }));
    }

    // A calendar whose server says it moved to another host is not followed: the sync says so
    // in words, and the other host receives nothing.
    void moveToAnotherHostIsNotFollowed()
    {
        RecordingListener elsewhere;
        QVERIFY(elsewhere.listen());
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.addResponse("PROPFIND", QStringLiteral("/alice/work/"),
                           LocalHttpServer::Response::redirect(301, elsewhere.url(QStringLiteral("/alice/work/")).toEncoded()));

        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.serverUrl = server.url(QStringLiteral("/")).toString();
        account.username = user;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->accounts->insert(account));
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save(QStringLiteral("caldav-password-acc"), password);
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = account.id;
        work.name = QStringLiteral("Work");
        work.url = server.url(QStringLiteral("/alice/work/")).toString();
        work.syncEnabled = true;
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->calendars->insert(work));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(!m_state->sync->lastSyncError().isEmpty() && m_state->sync->inFlight() == 0
                                     && !driver.isSyncing(work.id),
                                 20000);
        QVERIFY2(m_state->sync->lastSyncError().endsWith(
                     QStringLiteral("The server says \"Work\" moved to another host, 127.0.0.2. The move was not "
                                    "followed, so nothing was sent there.")),
                 qPrintable(m_state->sync->lastSyncError()));
        QCOMPARE(elsewhere.connections(), 0);
        QCOMPARE(m_state->calendars->getById(work.id)->url, work.url);
    }

private:
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<StateFixture> m_fixture;
    AppState *m_state = nullptr;
};

CALENDAR_TEST_MAIN(TestHttpsMove)
#include "tst_httpsmove.moc"
