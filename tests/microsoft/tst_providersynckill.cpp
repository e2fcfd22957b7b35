// A Google or Microsoft calendar's sync killed with SIGKILL while its listing is applied or its
// pushes are out loses nothing: it runs in a child process (this binary, started again) against
// the provider fake behind a relay that freezes one request or its reply; the file must then be
// intact, every pending row still pending with its content, and the next sync must converge
// with no duplicate here or on the provider.
#include "account/inmemorytokenstore.h"
#include "google/syncclient.h"
#include "microsoft/syncclient.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/providerfake.h"
#include "support/stallingproxy.h"
#include "support/storedsignin.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using Api = ProviderFake::Api;

Q_DECLARE_METATYPE(ProviderFake::Api)

namespace {

const char childDatabaseVariable[] = "CALENDAR_PROVIDER_CHILD_DATABASE";
const char childApiVariable[] = "CALENDAR_PROVIDER_CHILD_API";
const char childUrlVariable[] = "CALENDAR_PROVIDER_CHILD_URL";
const QString calendarId = QStringLiteral("local-cal");
// "Zero" is on both sides, "Remote" only on the provider, the others are new on the device.
const QStringList pendingTitles{"One", "Two", "Three"};
const QStringList allTitles{"One", "Remote", "Three", "Two", "Zero"};

QDateTime startOf(int day)
{
    return QDateTime(QDate::currentDate().addDays(7 + day), QTime(9, 0), Qt::UTC);
}

// An event resource of the API, one hour long.
QJsonObject resource(Api api, const QString &id, const QString &title, const QDateTime &start)
{
    if (api == Api::Google) {
        const auto time = [](const QDateTime &at) { return QJsonObject{{"dateTime", at.toString(Qt::ISODateWithMs)}}; };
        return QJsonObject{{"id", id}, {"summary", title}, {"status", "confirmed"},
                           {"start", time(start)}, {"end", time(start.addSecs(3600))}};
    }
    const auto time = [](const QDateTime &at) {
        return QJsonObject{{"dateTime", at.toString("yyyy-MM-ddTHH:mm:ss.0000000")}, {"timeZone", "UTC"}};
    };
    return QJsonObject{{"id", id}, {"subject", title}, {"type", "singleInstance"},
                       {"start", time(start)}, {"end", time(start.addSecs(3600))}};
}

QString titleOf(Api api, const QJsonObject &event)
{
    return event.value(api == Api::Google ? "summary" : "subject").toString();
}

// One device: the database file with the stores a provider sync uses, signed in.
struct Device
{
    Device(const QString &path, Api api)
        : api(api)
        , database(QStringLiteral("device"))
    {
        isOpen = database.open(path) && database.migrate()
            && storeSignIn(tokens, tokensKey(), {"at-1", "rt-1", QDateTime::currentDateTimeUtc().addSecs(3600)});
    }

    QString tokensKey() const
    {
        return (api == Api::Google ? QStringLiteral("google-tokens-") : QStringLiteral("microsoft-tokens-"))
            + QStringLiteral("acc");
    }

    // Starts one sync of the calendar against the API at `base`; `ended` is called with whether
    // it completed.
    void startSync(const QUrl &base, std::function<void(bool)> ended)
    {
        const ProviderSyncParts parts{&events, &calendars, &accounts, &tokens,
                                      OAuthClient{"client", "secret", base, base}, base, &database};
        const Calendar calendar = *calendars.getById(calendarId);
        if (api == Api::Google) {
            auto *google = new Google::SyncClient(parts, nullptr);
            QObject::connect(google, &Google::SyncClient::calendarSyncCompleted, [ended] { ended(true); });
            QObject::connect(google, &Google::SyncClient::calendarSyncFailed, [ended] { ended(false); });
            client.reset(google);
            google->syncCalendar(calendar);
        } else {
            auto *microsoft = new Microsoft::SyncClient(parts, nullptr);
            QObject::connect(microsoft, &Microsoft::SyncClient::calendarSyncCompleted, [ended] { ended(true); });
            QObject::connect(microsoft, &Microsoft::SyncClient::calendarSyncFailed, [ended] { ended(false); });
            client.reset(microsoft);
            microsoft->syncCalendar(calendar);
        }
    }

    // One sync to its end; true when it completed.
    bool sync(const QUrl &base)
    {
        auto outcome = std::make_shared<int>(-1);
        startSync(base, [outcome](bool completed) { *outcome = completed ? 1 : 0; });
        return QTest::qWaitFor([&] { return *outcome >= 0; }, 10000) && *outcome == 1;
    }

    Api api;
    Database database;
    bool isOpen = false;
    AccountRepository accounts{&database};
    CalendarRepository calendars{&database};
    EventRepository events{&database};
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    ProviderTokens tokens{[vault = vault] { return std::make_unique<VelAccount::InMemoryTokenStore>("test", vault); },
                          &accounts, nullptr};
    std::unique_ptr<QObject> client;  // the sync client of the last sync
};

// The child: one sync of the calendar in the given file.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Api api = qEnvironmentVariable(childApiVariable) == u"google" ? Api::Google : Api::Graph;
    Device device(qEnvironmentVariable(childDatabaseVariable), api);
    if (!device.isOpen)
        return 3;
    device.startSync(QUrl(qEnvironmentVariable(childUrlVariable)), [&app](bool completed) { app.exit(completed ? 0 : 1); });
    return app.exec();
}

} // namespace

class ProviderSyncKillTest : public QObject
{
    Q_OBJECT

private slots:
    void killedSyncLosesNothing_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("holdReply");
        // Google: 1 the listing, 2.. the three inserts at once. Graph: 1 the windowed listing,
        // 2 the request for a delta link, 3.. the three inserts at once.
        QTest::newRow("google: listing answered") << Api::Google << 1 << true;
        QTest::newRow("google: first insert sent") << Api::Google << 2 << false;
        QTest::newRow("google: an insert answered") << Api::Google << 3 << true;
        QTest::newRow("microsoft: delta link answered") << Api::Graph << 2 << true;
        QTest::newRow("microsoft: first insert sent") << Api::Graph << 3 << false;
        QTest::newRow("microsoft: an insert answered") << Api::Graph << 4 << true;
    }

    void killedSyncLosesNothing()
    {
        QFETCH(Api, api);
        QFETCH(int, request);
        QFETCH(bool, holdReply);
        QTemporaryDir folder;
        const QString path = folder.filePath("device.db");
        ProviderFake fake(api);
        fake.pageSize = 50;  // one page: a page link would name the fake, not the relay
        fake.putEvent(resource(api, "zero", "Zero", startOf(0)));
        fake.putEvent(resource(api, "remote", "Remote", startOf(1)));
        {
            Device device(path, api);
            QVERIFY(device.isOpen);
            Account account;
            account.id = "acc";
            account.name = "Ann";
            account.type = api == Api::Google ? AccountKind::Google : AccountKind::Microsoft;
            account.username = "ann@example.com";
            QVERIFY(device.accounts.insert(account));
            Calendar calendar;
            calendar.id = calendarId;
            calendar.accountId = "acc";
            calendar.url = fake.calendarId;
            calendar.name = "Work";
            calendar.syncEnabled = true;
            QVERIFY(device.calendars.insert(calendar));
            Event zero;
            zero.id = "row-zero";
            zero.uid = "zero-uid";
            zero.calendarId = calendarId;
            zero.title = "Zero";
            zero.startTime = startOf(0);
            zero.endTime = startOf(0).addSecs(3600);
            zero.providerEventId = "zero";
            zero.syncStatus = SyncStatus::Synced;
            QVERIFY(device.events.insert(zero));
            for (int i = 0; i < pendingTitles.size(); ++i) {
                Event event;
                event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);  // as the app makes them
                event.uid = QStringLiteral("uid-%1").arg(i);
                event.calendarId = calendarId;
                event.title = pendingTitles.at(i);
                event.startTime = startOf(2 + i);
                event.endTime = event.startTime.addSecs(3600);
                event.syncStatus = SyncStatus::Pending;
                event.created = event.lastModified = QDateTime::currentDateTimeUtc();
                QVERIFY(device.events.insert(event));
            }
        }

        StallingProxy proxy(fake.base().port());
        QVERIFY(proxy.listen());
        proxy.stallAt(request, holdReply ? StallingProxy::Stall::HoldReply : StallingProxy::Stall::HoldRequest);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childDatabaseVariable, path);
        environment.insert(childApiVariable, api == Api::Google ? "google" : "microsoft");
        environment.insert(childUrlVariable, proxy.url("/").toString());
        const QString failure = proxy.killChildWhenStalled(environment);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        Device device(path, api);
        QVERIFY(device.isOpen);
        QSqlQuery check(device.database.connection());
        QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
        check.finish();
        // Every row the user made is still there with its content; a row marked synced is on
        // the provider as it is here.
        const QList<Event> rows = device.events.getForCalendarIncludingDeleted(calendarId);
        QStringList kept;
        for (const Event &row : rows) {
            QVERIFY2(allTitles.contains(row.title), qPrintable(row.title));
            QVERIFY(!row.deletedAt);
            if (row.syncStatus != SyncStatus::Pending) {
                QVERIFY2(fake.hasEvent(row.providerEventId), qPrintable(row.title));
                QCOMPARE(titleOf(api, fake.event(row.providerEventId)), row.title);
            }
            if (pendingTitles.contains(row.title))
                kept.append(row.title);
        }
        kept.sort();
        QStringList expectedKept = pendingTitles;
        expectedKept.sort();
        QCOMPARE(kept, expectedKept);

        // The next sync converges, with no duplicate on either side.
        QVERIFY(device.sync(fake.base()));
        QVERIFY(device.events.getPending(calendarId).isEmpty());
        QStringList local;
        for (const Event &row : device.events.getForCalendarIncludingDeleted(calendarId))
            local.append(row.title);
        local.sort();
        QCOMPARE(local, allTitles);
        QStringList remote;
        for (const Event &row : device.events.getForCalendar(calendarId)) {
            QVERIFY(fake.hasEvent(row.providerEventId));
            remote.append(titleOf(api, fake.event(row.providerEventId)));
        }
        remote.sort();
        QCOMPARE(remote, allTitles);
        QCOMPARE(fake.liveEventCount(), int(allTitles.size()));
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariable(childDatabaseVariable).isEmpty())
        return runChild(argc, argv);
    TestEnvironment environment;
    QApplication app(argc, argv);
    ProviderSyncKillTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_providersynckill.moc"
