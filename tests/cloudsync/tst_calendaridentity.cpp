#include "cloudsync/calendaridentity.h"
#include "support/testmain.h"

#include <QCryptographicHash>

namespace {

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class CalendarIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void hashedText_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("hashedText");

        QTest::newRow("caldav path only") << "caldav" << "https://dav.example.com/DAV/Cal/" << "caldav:/dav/cal";
        QTest::newRow("icloud same family") << "icloud" << "https://dav.example.com/DAV/Cal/" << "caldav:/dav/cal";
        QTest::newRow("zoho other host") << "zoho" << "http://other.example.org:8443/dav/cal" << "caldav:/dav/cal";
        QTest::newRow("caldav query") << "caldav" << "https://h.example/cal/?A=1" << "caldav:/cal/?a=1";
        QTest::newRow("caldav escape decoded") << "caldav" << "https://h.example/my%20cal/" << "caldav:/my cal";
        QTest::newRow("caldav without scheme") << "caldav" << "/dav/cal/" << "caldav:/dav/cal";
        QTest::newRow("webcal whole value") << "webcal" << "WEBCAL://Feeds.Example/Hol.ics//"
                                            << "webcal:webcal://feeds.example/hol.ics";
        QTest::newRow("google id") << "google" << "Team@Group.Calendar.Google.com" << "google:team@group.calendar.google.com";
        QTest::newRow("microsoft id") << "microsoft" << "AAMkAD/" << "microsoft:aamkad";
        QTest::newRow("velmora local personal") << "velmora" << "local://calendar/velmora-personal-default"
                                                << "velmora:velmora-personal-default";
        QTest::newRow("velmora personal alias") << "velmora" << "velmora://Personal" << "velmora:velmora-personal-default";
        QTest::newRow("velmora personal slash") << "velmora" << "velmora://personal/" << "velmora:personal";
        QTest::newRow("velmora server id") << "velmora" << "velmora://3F2A-11" << "velmora:3f2a-11";
        QTest::newRow("velmora empty remainder") << "velmora" << "local://calendar/" << "velmora:";
    }

    void hashedText()
    {
        QFETCH(QString, accountType);
        QFETCH(QString, remote);
        QFETCH(QString, hashedText);
        const std::optional<QString> key = canonicalCalendarKey(accountType, remote);
        QVERIFY(key.has_value());
        QCOMPARE(*key, sha256Hex(hashedText));
        QCOMPARE(key->size(), 64);
        QCOMPARE(*key, key->toLower());
    }

    void unknownTypesHaveNoKey_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::newRow("local") << "local";
        QTest::newRow("wrong case") << "CalDAV";
        QTest::newRow("empty") << "";
    }

    void unknownTypesHaveNoKey()
    {
        QFETCH(QString, accountType);
        QCOMPARE(canonicalCalendarKey(accountType, "https://h.example/cal/"), std::nullopt);
    }
};

CALENDAR_TEST_MAIN(CalendarIdentityTest)
#include "tst_calendaridentity.moc"
