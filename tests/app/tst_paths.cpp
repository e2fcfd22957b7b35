#include "app/paths.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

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

void TestPaths::instanceNameSuffixesTheIdentifierOnly()
{
    QFETCH(QByteArray, instance);
    QFETCH(QString, identifier);
    QFETCH(bool, developer);

    EnvironmentGuard guard("CALENDAR_INSTANCE");
    const QString folderBefore = dataDirectory();
    if (instance.isNull())
        qunsetenv("CALENDAR_INSTANCE");
    else
        qputenv("CALENDAR_INSTANCE", instance);

    QCOMPARE(applicationId(), identifier);
    QCOMPARE(isDevInstance(), developer);
    QCOMPARE(dataDirectory(), folderBefore);
}

CALENDAR_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
