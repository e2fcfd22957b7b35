#include "app/appstate.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/statefixture.h"
#include "storage/preferencesrepository.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

class StartUpTest : public QObject
{
    Q_OBJECT

private:
    QString programPath() const
    {
        const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        for (const QString &path : {build + "/src/velmora-calendar", build + "/velmora-calendar"}) {
            if (QFile::exists(path))
                return path;
        }
        return {};
    }

    QProcessEnvironment programEnvironment(const QTemporaryDir &root) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CALENDAR_DATA_DIR", root.path() + "/data");
        env.insert("HOME", root.path());
        env.insert("XDG_CONFIG_HOME", root.path() + "/config");
        env.insert("XDG_DATA_HOME", root.path() + "/xdg-data");
        env.insert("XDG_RUNTIME_DIR", root.path() + "/runtime");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("UPDATE_FEED_URL", "http://127.0.0.1:9/calendar/stable/");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }

private slots:
    void databaseFailureIsReported()
    {
        QTemporaryDir folder;
        QFile garbage(folder.path() + "/calendar.db");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));

        QString title;
        QString text;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        AppState state;
        QVERIFY(!initializeStateOrReport(&state));
        QCOMPARE(title, QString("Database Error"));
        QCOMPARE(text, "Failed to initialize the database.\n\nData directory: " + folder.path()
                           + "\n\nPlease check file permissions and try again.");
    }

    void startsHiddenWhenAsked()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(shouldShowMainWindow(state, {"velmora-calendar"}));
        QVERIFY(!shouldShowMainWindow(state, {"velmora-calendar", "--background"}));
        QVERIFY(shouldShowMainWindow(state, {"velmora-calendar", "--Background"}));
        state->preferences->setBool("ui/startMinimized", true);
        QVERIFY(!shouldShowMainWindow(state, {"velmora-calendar"}));
    }

    void mergesDuplicateAccountsOnce()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(!state->preferences->getBool("sync/accountsDedupedV3", false));
        mergeDuplicateAccountsOnce(state);
        QVERIFY(state->preferences->getBool("sync/accountsDedupedV3", false));
    }

    void firstCommandRunsOnceTheLoopRuns()
    {
        SingleInstance channel;
        QSignalSpy today(&channel, &SingleInstance::showTodayRequested);
        QSignalSpy focus(&channel, &SingleInstance::focusRequested);
        scheduleFirstCommand(&channel, SingleInstance::buildCommand({"velmora-calendar", "--show-today"}));
        QCOMPARE(today.size(), 0);
        QTRY_COMPARE(today.size(), 1);

        // A plain focus request of the first instance is dropped.
        scheduleFirstCommand(&channel, SingleInstance::buildCommand({"velmora-calendar"}));
        QTest::qWait(20);
        QCOMPARE(focus.size(), 0);
    }

    void secondStartHandsOverAndExits()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        for (const char *folder : {"data", "config", "xdg-data", "runtime"})
            QDir(root.path()).mkpath(folder);
        QFile::setPermissions(root.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root));
        first.start(programPath(), {"--background"});
        QVERIFY(first.waitForStarted(10000));
        // The first instance listens once its socket appears in the runtime folder.
        const auto listening = [&root] {
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::Files | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            return it.hasNext();
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(programEnvironment(root));
        second.start(programPath(), {"--show-today"});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

CALENDAR_TEST_MAIN(StartUpTest)
#include "tst_startup.moc"
