// A settings-bucket run killed with SIGKILL while it pushes, waits for the pull or applies the
// pulled records loses nothing: it runs in a child process (this binary, started again) against
// the fake service, the database file must then be intact, the pull's records and its cursor
// are either both stored or neither, and the next run converges.
#include "cloudsync/configsyncservice.h"
#include "cloudsyncfixture.h"
#include "support/stallingproxy.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

// The parent passes these to its child process. The database variable also serves as the switch:
// when it is set, main() takes the child's path.
const char childDatabaseVariable[] = "CALENDAR_CONFIGSYNC_CHILD_DATABASE";
const char childTokenVariable[] = "CALENDAR_CONFIGSYNC_CHILD_TOKEN";
const char childUrlVariable[] = "CALENDAR_CONFIGSYNC_CHILD_URL";
// Large enough that storing the pulled records takes a while, which gives the parent time to
// notice the start of it and kill the child before the end.
constexpr int ruleCount = 3000;

// Used by the child and by the parent's second run alike. The parts point into the device and at
// the API client, so both must outlive the service built from them.
Velmora::ConfigSyncParts partsOf(Device &device, VelAccount::ApiClient *api)
{
    Velmora::ConfigSyncParts parts;
    parts.stores = device.stores();
    parts.accountWriter = &device.accountWriter;
    parts.syncApi = api;
    parts.isSignedIn = [] { return true; };
    return parts;
}

// The child: one run of the settings-bucket sync of the given file.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QFileInfo file(qEnvironmentVariable(childDatabaseVariable));
    // Device takes a name and a folder, so a path ending in "/device.db" is split into "device"
    // and the folder before it.
    Device device(file.completeBaseName(), file.absolutePath());
    if (!device.isOpen)
        return 3;
    VelAccount::TokenManager tokens(std::make_unique<VelAccount::InMemoryTokenStore>(
                                        "app.velmora.test", std::make_shared<VelAccount::InMemoryTokenStore::Vault>()),
                                    nullptr);
    tokens.setTokens(qEnvironmentVariable(childTokenVariable), QStringLiteral("refresh"));
    VelAccount::ApiClient api(&tokens, nullptr);
    api.setBaseUrl(QUrl(qEnvironmentVariable(childUrlVariable)));
    Velmora::ConfigSyncService service(partsOf(device, &api), nullptr);
    // Ends the child on the first state other than Syncing, whether the run worked or not. The
    // exit code is 0 either way; the parent relies on the child still running, not on its code.
    QObject::connect(&service, &Velmora::ConfigSyncService::stateChanged, &app,
                     [&app](Velmora::ConfigSyncService::State state) {
                         if (state != Velmora::ConfigSyncService::State::Syncing)
                             app.exit(0);
                     });
    service.syncNow();
    return app.exec();
}

} // namespace

class ConfigSyncKillTest : public QObject
{
    Q_OBJECT

private slots:
    void killedRunConverges_data()
    {
        QTest::addColumn<int>("stallRequest");  // 0: kill once the apply has begun
        QTest::addColumn<bool>("holdReply");
        // Requests are counted from 1: the push of this device's own rule comes first, the pull
        // second.
        QTest::newRow("push sent") << 1 << false;
        QTest::newRow("pull answered") << 2 << true;
        QTest::newRow("applying the pull") << 0 << false;
    }

    void killedRunConverges()
    {
        QFETCH(int, stallRequest);
        QFETCH(bool, holdReply);
        QTemporaryDir folder;
        FakeAccountService service;
        QVERIFY(service.listen());
        service.addUser({"u1", "ann@example.org", "Ann"});
        // Put on the service before the child starts, so a finished pull leaves 3000 rules plus
        // the device's own, 3001 in all.
        for (int i = 0; i < ruleCount; ++i)
            service.sync.putBucketRecord("filter_rules", {{"id", QStringLiteral("rule-%1").arg(i)},
                                                          {"name", "Hide"},
                                                          {"type", "pattern"},
                                                          {"updated_at", 1700000000000.0}});
        {
            // A rule of this device, so that the run pushes before it pulls.
            Device device("device", folder.path());
            QVERIFY(device.isOpen);
            FilterRule own;
            own.id = "own";
            own.name = "Mine";
            own.type = "pattern";
            own.conditions = "{}";
            own.createdAt = own.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(device.filterRules.insert(own));
        }

        StallingProxy proxy(service.server().port());
        QVERIFY(proxy.listen());
        bool stalled = false;
        // With 0 no stall is set and the relay passes everything on; the moment to kill is then
        // read from the child's log.
        if (stallRequest > 0) {
            proxy.stallAt(stallRequest, holdReply ? StallingProxy::Stall::HoldReply : StallingProxy::Stall::HoldRequest);
            connect(&proxy, &StallingProxy::stalled, this, [&] { stalled = true; });
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childDatabaseVariable, folder.path() + "/device.db");
        environment.insert(childTokenVariable, service.issuePair("u1").accessToken);
        environment.insert(childUrlVariable, proxy.url("/sync/v1").toString());
        // Turns on the debug output in which applying() looks for its marker; without it that case
        // would never see the apply begin.
        environment.insert("QT_LOGGING_RULES", "calendar.configsync.debug=true");
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.start();
        QVERIFY(child.waitForStarted());
        QByteArray log;
        // Each read returns only new output, so it is appended to the log; a marker split over two
        // reads is still found.
        const auto applying = [&] {
            log += child.readAllStandardError();
            return log.contains("[ConfigSync] filter_rule");
        };
        // A child that ends early also stops the wait, so such a failure shows at once and not
        // after 60 seconds.
        QVERIFY2(QTest::qWaitFor([&] { return stalled || (stallRequest == 0 && applying())
                                              || child.state() == QProcess::NotRunning; }, 60000),
                 "the child neither stalled nor ended");
        log += child.readAllStandardError();
        // Killing a child that had already finished would prove nothing, so it must still be
        // running here. The end of its log goes into the failure message.
        QVERIFY2(child.state() == QProcess::Running, qPrintable("the child ended first: " + log.right(2000)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));

        Device device("device", folder.path());
        QVERIFY(device.isOpen);
        QSqlQuery check(device.database.connection());
        QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
        // Only two outcomes are allowed: the device's own rule alone and no cursor, or all 3001
        // rules with the cursor. For example, 1500 rules, or a cursor beside a single rule, would
        // mean the pull was stored in parts.
        const bool hasCursor = device.preferences.get("config/sync/since").has_value();
        const qsizetype stored = device.filterRules.getAll().size();
        QVERIFY2((stored == 1 && !hasCursor) || (stored == ruleCount + 1 && hasCursor),
                 qPrintable(QStringLiteral("%1 rules, cursor %2").arg(stored).arg(hasCursor)));

        proxy.stallAt(0, StallingProxy::Stall::HoldRequest);
        SyncApi api(service, "u1");
        Velmora::ConfigSyncService again(partsOf(device, &api.api), nullptr);
        again.syncNow();
        QVERIFY(QTest::qWaitFor([&] { return !again.isRunning(); }, 60000));
        // That the run has stopped does not say it succeeded, so its final state is checked as
        // well.
        QCOMPARE(again.state(), Velmora::ConfigSyncService::State::Idle);
        QCOMPARE(device.filterRules.getAll().size(), qsizetype(ruleCount + 1));
        // The own rule must have reached the service, whether the killed run or this one pushed
        // it.
        QVERIFY(!service.sync.bucketRecord("filter_rules", "own").isEmpty());
        QVERIFY(device.preferences.get("config/sync/since"));
    }
};

int main(int argc, char **argv)
{
    // Decided before anything else is created, because runChild() makes its own QCoreApplication
    // and a process may hold only one application object.
    if (!qEnvironmentVariable(childDatabaseVariable).isEmpty())
        return runChild(argc, argv);
    TestEnvironment environment;
    QApplication app(argc, argv);
    ConfigSyncKillTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configsynckill.moc"
