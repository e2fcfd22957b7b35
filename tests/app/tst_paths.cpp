#include "app/paths.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

int permissionsOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace

// Restores one environment variable when it goes out of scope.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *name)
        : name(name), wasSet(qEnvironmentVariableIsSet(name)), value(qgetenv(name))
    {
    }
    ~EnvironmentGuard()
    {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    bool wasSet;
    QByteArray value;
};

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void defaultDataFolderIsCreated();
    void configuredDataFolderIsCreatedWithParents();
    void configuredDataFolderIsUsedUnchanged();
    void dataFolderIsPrivate();
    void instanceNameSuffixesTheIdentifierOnly_data();
    void instanceNameSuffixesTheIdentifierOnly();
};

void TestPaths::defaultDataFolderIsCreated()
{
    EnvironmentGuard dataDir("CALENDAR_DATA_DIR");
    qputenv("CALENDAR_DATA_DIR", "");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmora/Calendar";
    QDir(folder).removeRecursively();

    QCOMPARE(databasePath(), folder + "/calendar.db");
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(dataDirectory(), folder);
}

void TestPaths::configuredDataFolderIsCreatedWithParents()
{
    EnvironmentGuard dataDir("CALENDAR_DATA_DIR");
    const QString folder = QDir::tempPath() + "/tst_paths-" + QString::number(QCoreApplication::applicationPid())
        + "/ünïcode/deeper";
    QDir(folder).removeRecursively();
    qputenv("CALENDAR_DATA_DIR", folder.toUtf8());

    QCOMPARE(dataDirectory(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(databasePath(), folder + "/calendar.db");
    QDir(QDir::tempPath() + "/tst_paths-" + QString::number(QCoreApplication::applicationPid())).removeRecursively();
}

void TestPaths::configuredDataFolderIsUsedUnchanged()
{
    EnvironmentGuard dataDir("CALENDAR_DATA_DIR");
    QTemporaryDir existing;
    const QString withSlash = existing.path() + "/";
    qputenv("CALENDAR_DATA_DIR", withSlash.toUtf8());
    QCOMPARE(dataDirectory(), withSlash);
    QCOMPARE(databasePath(), existing.path() + "//calendar.db");
}

// Calendars are personal: a new data folder is the user's alone, and one that others may read is
// closed to them at start.
void TestPaths::dataFolderIsPrivate()
{
    EnvironmentGuard dataDir("CALENDAR_DATA_DIR");
    const mode_t previous = ::umask(022);
    QTemporaryDir root;
    const QString fresh = root.filePath("fresh");
    qputenv("CALENDAR_DATA_DIR", fresh.toUtf8());
    QCOMPARE(dataDirectory(), fresh);
    QCOMPARE(permissionsOf(fresh), 0700);

    const QString open = root.filePath("open");
    QVERIFY(QDir().mkpath(open));
    QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    qputenv("CALENDAR_DATA_DIR", open.toUtf8());
    QCOMPARE(databasePath(), open + "/calendar.db");
    QCOMPARE(permissionsOf(open), 0700);
    ::umask(previous);
}

void TestPaths::instanceNameSuffixesTheIdentifierOnly_data()
{
    QTest::addColumn<QByteArray>("instance");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("developer");

    QTest::newRow("unset") << QByteArray() << "app.velmora.calendar" << false;
    QTest::newRow("empty") << QByteArray("") << "app.velmora.calendar" << false;
    QTest::newRow("dev") << QByteArray("dev") << "app.velmora.calendar.dev" << true;
    QTest::newRow("Dev") << QByteArray("Dev") << "app.velmora.calendar.Dev" << false;
    QTest::newRow("utf-8") << QString("büro").toUtf8() << "app.velmora.calendar.büro" << false;
}

// The development instance, which loads sample data, has a default data folder of its own; a
// configured folder is used by every instance as it stands.
void TestPaths::instanceNameSuffixesTheIdentifierOnly()
{
    QFETCH(QByteArray, instance);
    QFETCH(QString, identifier);
    QFETCH(bool, developer);

    EnvironmentGuard guard("CALENDAR_INSTANCE");
    EnvironmentGuard dataDir("CALENDAR_DATA_DIR");
    qunsetenv("CALENDAR_DATA_DIR");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmora/";
    if (instance.isNull())
        qunsetenv("CALENDAR_INSTANCE");
    else
        qputenv("CALENDAR_INSTANCE", instance);

    QCOMPARE(applicationId(), identifier);
    QCOMPARE(isDevInstance(), developer);
    QCOMPARE(dataDirectory(), base + (developer ? "Calendar-dev" : "Calendar"));
    QTemporaryDir configured;
    qputenv("CALENDAR_DATA_DIR", configured.path().toUtf8());
    QCOMPARE(dataDirectory(), configured.path());
}

CALENDAR_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
