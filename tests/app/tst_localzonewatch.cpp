#include "app/localzonewatch.h"
#include "support/machinezone.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The machine's offset from UTC at noon on 15 January 2024, as local-time conversions give it.
int januaryOffset()
{
    return QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::LocalTime).offsetFromUtc();
}

// Puts the zone `id` at `path` the way the system does: a new file renamed over the old one.
bool installZone(const QString &path, const QString &id)
{
    const QString staged = path + QStringLiteral(".new");
    QFile::remove(staged);
    if (!QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + id, staged))
        return false;
    return ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

class TestLocalZoneWatch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
            QSKIP("no zone database");
        QVERIFY(dir.isValid());
        zoneFile = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(installZone(zoneFile, QStringLiteral("Europe/Berlin")));
    }

    void leavesTzThatIsSet_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("a zone") << QByteArray("America/New_York");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("empty") << QByteArray("");
    }

    void leavesTzThatIsSet()
    {
        QFETCH(QByteArray, tz);
        MachineZone machine(tz);
        const int offset = januaryOffset();
        {
            LocalZoneWatch watch(zoneFile);
            QVERIFY(!watch.isActive());
            QCOMPARE(qgetenv("TZ"), tz);
            QCOMPARE(januaryOffset(), offset);
        }
        QCOMPARE(qgetenv("TZ"), tz);
    }

    void namesTheZoneFileWhileTzIsUnset()
    {
        MachineZone machine("UTC");
        qunsetenv("TZ");
        {
            LocalZoneWatch watch(zoneFile);
            QVERIFY(watch.isActive());
            QCOMPARE(qgetenv("TZ"), ':' + QFile::encodeName(zoneFile));
            QCOMPARE(januaryOffset(), 3600);
        }
        QVERIFY(!qEnvironmentVariableIsSet("TZ"));
    }

    // The C library keeps the file it read while TZ names it; the watch makes it read a
    // replaced file again, on its own within a few seconds.
    void followsAReplacedZoneFile()
    {
        MachineZone machine("UTC");
        qunsetenv("TZ");
        LocalZoneWatch watch(zoneFile);
        QCOMPARE(januaryOffset(), 3600);

        QVERIFY(installZone(zoneFile, QStringLiteral("America/New_York")));
        watch.check();
        QCOMPARE(januaryOffset(), -5 * 3600);
        QVERIFY(watch.isActive());

        QVERIFY(installZone(zoneFile, QStringLiteral("Asia/Tokyo")));
        QTRY_COMPARE_WITH_TIMEOUT(januaryOffset(), 9 * 3600, 5 * LocalZoneWatch::checkIntervalMs);
        QCOMPARE(qgetenv("TZ"), ':' + QFile::encodeName(zoneFile));
    }

    // Without the file TZ is unset as it was (the C library then uses UTC, and checks for the
    // file itself); the watch names the file again once it is back.
    void stepsAsideWhileTheZoneFileIsGone()
    {
        MachineZone machine("UTC");
        qunsetenv("TZ");
        LocalZoneWatch watch(zoneFile);
        QVERIFY(QFile::remove(zoneFile));
        watch.check();
        QVERIFY(!watch.isActive());
        QVERIFY(!qEnvironmentVariableIsSet("TZ"));

        QVERIFY(installZone(zoneFile, QStringLiteral("America/New_York")));
        watch.check();
        QVERIFY(watch.isActive());
        QCOMPARE(januaryOffset(), -5 * 3600);
    }

    // A TZ someone else set after the watch started is theirs: the watch neither changes nor
    // unsets it.
    void yieldsToTzSetLater()
    {
        MachineZone machine("UTC");
        qunsetenv("TZ");
        {
            LocalZoneWatch watch(zoneFile);
            machine.set("Asia/Tokyo");
            QVERIFY(installZone(zoneFile, QStringLiteral("America/New_York")));
            watch.check();
            QVERIFY(!watch.isActive());
            QCOMPARE(januaryOffset(), 9 * 3600);
        }
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
    }

private:
    QTemporaryDir dir;
    QString zoneFile;
};

CALENDAR_TEST_MAIN(TestLocalZoneWatch)
#include "tst_localzonewatch.moc"
