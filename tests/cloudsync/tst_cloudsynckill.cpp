// A service calendar's sync or move, or the merge of duplicate calendars, killed with SIGKILL at
// any stage loses nothing: it runs in a child process (this binary, started again) against the
// fake service behind a relay that freezes one request or its reply; the file must then be
// intact, every pending row still pending with its content, and the next run must converge
// with no duplicate here or on the service.
#include "cloudsync/calendarreconciler.h"
#include "cloudsync/calendarupgradeservice.h"
#include "cloudsync/serviceobjects.h"
#include "cloudsync/syncclient.h"
#include "cloudsyncfixture.h"
#include "support/stallingproxy.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

const char childDatabaseVariable[] = "CALENDAR_CLOUDSYNC_CHILD_DATABASE";
const char childTokenVariable[] = "CALENDAR_CLOUDSYNC_CHILD_TOKEN";
const char childUrlVariable[] = "CALENDAR_CLOUDSYNC_CHILD_URL";
const char childModeVariable[] = "CALENDAR_CLOUDSYNC_CHILD_MODE";
const QString calendarId = QStringLiteral("cal");
const QStringList titles{"One", "Two", "Three"};

// The child: one sync ("sync") or move ("move") of the calendar in the given file, or one run of
// the duplicate merge ("merge").
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = qEnvironmentVariable(childDatabaseVariable);
    const QFileInfo file(path);
    Device device(file.completeBaseName(), file.absolutePath());
    if (!device.isOpen)
        return 3;
    VelAccount::TokenManager tokens(std::make_unique<VelAccount::InMemoryTokenStore>(
                                        "app.velmora.test", std::make_shared<VelAccount::InMemoryTokenStore::Vault>()),
                                    nullptr);
    tokens.setTokens(qEnvironmentVariable(childTokenVariable), QStringLiteral("refresh"));
    VelAccount::ApiClient api(&tokens, nullptr);
    api.setBaseUrl(QUrl(qEnvironmentVariable(childUrlVariable)));
    const std::optional<Calendar> calendar = device.calendars.getById(calendarId);
    if (!calendar)
        return 4;
    if (qEnvironmentVariable(childModeVariable) == u"merge") {
        Velmora::CalendarReconciler reconciler(device.stores(), &api);
        QObject::connect(&reconciler, &Velmora::CalendarReconciler::finished, &app, [&app] { app.exit(0); });
        reconciler.start();
        return app.exec();
    }
    if (qEnvironmentVariable(childModeVariable) == u"move") {
        Velmora::CalendarUpgradeService service(device.stores(), &api);
        QObject::connect(&service, &Velmora::CalendarUpgradeService::upgradeCompleted, &app, [&app] { app.exit(0); });
        QObject::connect(&service, &Velmora::CalendarUpgradeService::upgradeFailed, &app, [&app] { app.exit(1); });
        service.upgradeCalendar(*calendar);
        return app.exec();
    }
    Velmora::SyncClient client(device.stores(), &api);
    QObject::connect(&client, &Velmora::SyncClient::calendarSyncCompleted, &app, [&app] { app.exit(0); });
    QObject::connect(&client, &Velmora::SyncClient::calendarSyncFailed, &app, [&app] { app.exit(1); });
    client.syncCalendar(*calendar);
    return app.exec();
}

// The device's copy of an event that is on the service as it is here.
void addSyncedEvent(Device &device, FakeSyncService &sync, const QString &calendar, const QString &uid,
                    const QString &title, const QDateTime &start)
{
    const Event event = device.addEvent(calendar, uid, title, start);
    device.events.markSynced(event.id, event.id, QStringLiteral("e0"));
    sync.putEvent(calendar, eventToServiceJson(event));
}

// Every row of every calendar of the device, tombstones included.
QList<Event> allRows(Device &device)
{
    QList<Event> rows;
    for (const Calendar &calendar : device.calendars.getAll())
        rows += device.events.getForCalendarIncludingDeleted(calendar.id);
    return rows;
}

} // namespace

class CloudSyncKillTest : public QObject
{
    Q_OBJECT

private slots:
    void killedRunLosesNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("holdReply");
        // sync: 1 registration, 2 pull, 3.. one push per row; move: 1 registration, 2.. uploads;
        // merge: 1 the merge of "Cal", 2 the merge of "Work" (after "Cal" was merged here).
        QTest::newRow("sync: registration sent") << "sync" << 1 << false;
        QTest::newRow("sync: registration answered") << "sync" << 1 << true;
        QTest::newRow("sync: pull answered") << "sync" << 2 << true;
        QTest::newRow("sync: second push answered") << "sync" << 4 << true;
        QTest::newRow("move: registration answered") << "move" << 1 << true;
        QTest::newRow("move: second upload answered") << "move" << 3 << true;
        QTest::newRow("move: last upload sent") << "move" << 4 << false;
        QTest::newRow("merge: request sent") << "merge" << 1 << false;
        QTest::newRow("merge: answered") << "merge" << 1 << true;
        QTest::newRow("merge: next merge sent") << "merge" << 2 << false;
    }

    void killedRunLosesNothing()
    {
        QFETCH(QString, mode);
        QFETCH(int, request);
        QFETCH(bool, holdReply);
        QTemporaryDir folder;
        FakeAccountService service;
        QVERIFY(service.listen());
        service.addUser({"u1", "ann@example.org", "Ann"});
        // A service calendar that already holds "One" in an older version, and a remote change.
        // For the merge: two service calendars "Cal" on the device and the service, "One" and
        // "Three" synced in either, "Two" pending in the later one; and two empty ones "Work".
        service.sync.addCalendar(calendarId, "Cal", "u1");
        {
            Device device("device", folder.path());
            QVERIFY(device.isOpen);
            device.addServiceAccount();
            if (mode == u"merge") {
                service.sync.addCalendar("cal-2", "Cal", "u1");
                device.addCalendar(calendarId, "velmora://" + calendarId, "Cal");
                device.addCalendar("cal-2", "velmora://cal-2", "Cal");
                for (const QString &id : QStringList{"work", "work-2"}) {
                    service.sync.addCalendar(id, "Work", "u1");
                    device.addCalendar(id, "velmora://" + id, "Work");
                }
                const QDateTime start(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
                addSyncedEvent(device, service.sync, calendarId, "uid-0", titles.at(0), start);
                device.addEvent("cal-2", "uid-1", titles.at(1), start.addDays(1));
                addSyncedEvent(device, service.sync, "cal-2", "uid-2", titles.at(2), start.addDays(2));
            } else {
                device.addCalendar(calendarId, "local://calendar/" + calendarId, "Cal");
                for (int i = 0; i < titles.size(); ++i)
                    device.addEvent(calendarId, QStringLiteral("uid-%1").arg(i), titles.at(i),
                                    QDateTime(QDate(2026, 6, i + 1), QTime(8, 0), Qt::UTC));
            }
        }
        if (mode == u"sync") {
            Event older;
            older.uid = "uid-0";
            older.title = "One, older";
            older.startTime = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
            service.sync.putEvent(calendarId, {{"uid", "uid-0"}, {"raw_icalendar", eventToIcs(older)}});
        }
        const qsizetype calendarCount = mode == u"merge" ? 2 : 1;
        const auto onService = [&service](const Event &row) {
            for (auto it = service.sync.calendars.cbegin(); it != service.sync.calendars.cend(); ++it) {
                for (const QJsonObject &object : service.sync.liveEvents(it.key())) {
                    if (object.value("uid").toString() == row.uid && object.value("title").toString() == row.title)
                        return true;
                }
            }
            return false;
        };

        StallingProxy proxy(service.server().port());
        QVERIFY(proxy.listen());
        proxy.stallAt(request, holdReply ? StallingProxy::Stall::HoldReply : StallingProxy::Stall::HoldRequest);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childDatabaseVariable, folder.path() + "/device.db");
        environment.insert(childTokenVariable, service.issuePair("u1").accessToken);
        environment.insert(childUrlVariable, proxy.url("/sync/v1").toString());
        environment.insert(childModeVariable, mode);
        const QString failure = proxy.killChildWhenStalled(environment);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        Device device("device", folder.path());
        QVERIFY(device.isOpen);
        QSqlQuery check(device.database.connection());
        QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
        check.finish();  // an open read would keep this connection on the file as it was
        // Every row is still there with its content; a row marked synced is on the service.
        const QList<Event> rows = allRows(device);
        QCOMPARE(rows.size(), titles.size());
        for (const Event &row : rows) {
            QVERIFY(titles.contains(row.title));
            QVERIFY(!row.deletedAt);
            if (row.syncStatus != SyncStatus::Pending)
                QVERIFY2(onService(row), qPrintable(row.title));
        }

        // The next run converges.
        proxy.stallAt(0, StallingProxy::Stall::HoldRequest);
        SyncApi api(service, "u1");
        if (mode == u"move" && !device.calendars.getById(calendarId)->url.startsWith("velmora://")) {
            Velmora::CalendarUpgradeService upgrade(device.stores(), &api.api);
            QSignalSpy completed(&upgrade, &Velmora::CalendarUpgradeService::upgradeCompleted);
            upgrade.upgradeCalendar(*device.calendars.getById(calendarId));
            QVERIFY(completed.wait(10000));
        }
        if (mode == u"merge") {
            Velmora::CalendarReconciler reconciler(device.stores(), &api.api);
            QSignalSpy finished(&reconciler, &Velmora::CalendarReconciler::finished);
            reconciler.start();
            QVERIFY(finished.wait(10000));
        }
        for (const Calendar &calendar : device.calendars.getAll()) {
            Velmora::SyncClient client(device.stores(), &api.api);
            QSignalSpy synced(&client, &Velmora::SyncClient::calendarSyncCompleted);
            client.syncCalendar(calendar);
            QVERIFY(synced.wait(10000));
            QVERIFY(device.events.getPending(calendar.id).isEmpty());
        }
        QStringList local;
        for (const Event &row : device.events.getForCalendarIncludingDeleted(calendarId))
            local.append(row.title);
        local.sort();
        QStringList remote;
        for (const QJsonObject &object : service.sync.liveEvents(calendarId))
            remote.append(object.value("title").toString());
        remote.sort();
        QStringList expected = titles;
        expected.sort();
        QCOMPARE(local, expected);
        QCOMPARE(remote, expected);
        QCOMPARE(allRows(device).size(), titles.size());
        QCOMPARE(device.calendars.getAll().size(), calendarCount);
        QCOMPARE(service.sync.calendars.size(), calendarCount);
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariable(childDatabaseVariable).isEmpty())
        return runChild(argc, argv);
    TestEnvironment environment;
    QApplication app(argc, argv);
    CloudSyncKillTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloudsynckill.moc"
