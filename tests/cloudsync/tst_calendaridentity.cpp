/*
 * Checks how a calendar gets an identity that can be compared across devices. One half covers the
 * canonical key, a SHA-256 of an account family and a normalised address, and the lookups between
 * keys and local ids. The other half covers server ids, which are cut out of service and local
 * addresses and keep their letter case. Most cases are table rows, each pairing an input with the
 * exact text or id expected from it.
 */
#include "cloudsync/calendaridentity.h"
#include "storage/storedtext.h"
#include "support/testmain.h"

#include <QCryptographicHash>

namespace {

// Gives 64 lower-case hex digits of the UTF-8 bytes. It lets the table hold readable text instead
// of digests, so a row shows exactly what is meant to be hashed.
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

        // For this family the scheme and host are dropped, the path is lower-cased and its final
        // slash goes.
        QTest::newRow("caldav path only") << "caldav" << "https://dav.example.com/DAV/Cal/" << "caldav:/dav/cal";
        // Other CalDAV providers hash under the "caldav" prefix too, so the same path gives the
        // same key whatever the account type, host or port.
        QTest::newRow("icloud same family") << "icloud" << "https://dav.example.com/DAV/Cal/" << "caldav:/dav/cal";
        QTest::newRow("zoho other host") << "zoho" << "http://other.example.org:8443/dav/cal" << "caldav:/dav/cal";
        // The slash before the query is not at the end of the text, so it stays: "/cal/?A=1"
        // becomes "/cal/?a=1".
        QTest::newRow("caldav query") << "caldav" << "https://h.example/cal/?A=1" << "caldav:/cal/?a=1";
        QTest::newRow("caldav escape decoded") << "caldav" << "https://h.example/my%20cal/" << "caldav:/my cal";
        QTest::newRow("caldav without scheme") << "caldav" << "/dav/cal/" << "caldav:/dav/cal";
        // Here scheme and host are part of the identity, and more than one trailing slash is
        // removed.
        QTest::newRow("webcal whole value") << "webcal" << "WEBCAL://Feeds.Example/Hol.ics//"
                                            << "webcal:webcal://feeds.example/hol.ics";
        QTest::newRow("google id") << "google" << "Team@Group.Calendar.Google.com" << "google:team@group.calendar.google.com";
        QTest::newRow("microsoft id") << "microsoft" << "AAMkAD/" << "microsoft:aamkad";
        QTest::newRow("velmora local personal") << "velmora" << "local://calendar/velmora-personal-default"
                                                << "velmora:velmora-personal-default";
        // The alias applies only to "personal" without a slash, in any letter case. The next row,
        // with a slash, is hashed as plain "personal" and so gets a different key.
        QTest::newRow("velmora personal alias") << "velmora" << "velmora://Personal" << "velmora:velmora-personal-default";
        QTest::newRow("velmora personal slash") << "velmora" << "velmora://personal/" << "velmora:personal";
        QTest::newRow("velmora server id") << "velmora" << "velmora://3F2A-11" << "velmora:3f2a-11";
        // An address with nothing after its prefix still has a key, made from the family prefix
        // alone.
        QTest::newRow("velmora empty remainder") << "velmora" << "local://calendar/" << "velmora:";
    }

    void hashedText()
    {
        QFETCH(QString, accountType);
        QFETCH(QString, remote);
        QFETCH(QString, hashedText);
        const std::optional<QString> key = canonicalCalendarKey(accountKindFromText(accountType), remote);
        // Must hold before the key is dereferenced below; a failed check leaves the test function.
        QVERIFY(key.has_value());
        QCOMPARE(*key, sha256Hex(hashedText));
        QCOMPARE(key->size(), 64);
        QCOMPARE(*key, key->toLower());
    }

    void unknownTypesHaveNoKey_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::newRow("local") << "local";
        // Type names are matched with their letter case, so this one isn't recognised as "caldav".
        QTest::newRow("wrong case") << "CalDAV";
        QTest::newRow("empty") << "";
    }

    void unknownTypesHaveNoKey()
    {
        QFETCH(QString, accountType);
        QCOMPARE(canonicalCalendarKey(accountKindFromText(accountType), "https://h.example/cal/"), std::nullopt);
    }

    void serverCalendarIds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("serverId");

        QTest::newRow("service uuid") << "velmora://6f1c-22" << "x" << "6f1c-22";
        QTest::newRow("local uuid") << "local://calendar/6f1c-22" << "x" << "6f1c-22";
        QTest::newRow("local personal") << "local://calendar/velmora-personal-default" << "x"
                                        << "velmora-personal-default";
        // Blanks and the final slash are removed before the alias is looked up, so this form does
        // reach the personal id, unlike in the key table.
        QTest::newRow("personal, blanks, slash, any case") << "  VELMORA://Personal/ " << "x"
                                                           << "velmora-personal-default";
        // The prefix is matched in any case but the id itself is left alone, whereas the canonical
        // key lower-cases it.
        QTest::newRow("own letter case kept") << "velmora://AbC" << "x" << "AbC";
        QTest::newRow("nothing left") << "velmora://" << "fb" << "fb";
        QTest::newRow("empty") << "" << "fb" << "fb";
        QTest::newRow("local prefix only") << "local://calendar/" << "fb" << "fb";
        QTest::newRow("bare id") << "team-1" << "fb" << "team-1";
    }

    void serverCalendarIds()
    {
        QFETCH(QString, value);
        QFETCH(QString, fallback);
        QFETCH(QString, serverId);
        QCOMPARE(normaliseServerCalendarId(value, fallback), serverId);
        // The fallback "x" marks rows where the value itself yields an id. There the version
        // without a fallback has to agree.
        if (fallback == u"x")
            QCOMPARE(serverCalendarId(value), serverId);
    }

    void serverCalendarIdFallsBackToItself()
    {
        // With no id left and no fallback given, the input comes back unchanged.
        QCOMPARE(serverCalendarId("velmora://"), QStringLiteral("velmora://"));
    }

    void keysAndIds()
    {
        const auto calendar = [](const QString &id, const QString &key) {
            Calendar c;
            c.id = id;
            c.canonicalKey = key;
            return c;
        };
        // Id "a" has two keys and key "kc" has two calendars, to show that the later entry wins in
        // both directions; "b" has no key.
        const QList<Calendar> calendars{calendar("a", "ka"), calendar("b", ""), calendar("c", "kc"),
                                        calendar("a", "ka2"), calendar("d", "kc")};
        // The order and repeats of the request are kept: "c" gives "kc" twice and "a" gives its
        // later key "ka2", while "b" without a key and the absent "gone" are left out.
        QCOMPARE(canonicalKeysForCalendarIds({"c", "a", "b", "gone", "c"}, calendars),
                 QStringList({"kc", "ka2", "kc"}));
        QCOMPARE(canonicalKeysForCalendarIds({"a"}, {}), QStringList());

        // "kc" finds "d", the later of its two calendars. The empty key is reported as unknown and
        // does not match "b", whose key is empty as well.
        const CalendarKeyLookup lookup = resolveCanonicalKeys(calendars, {"kc", "nope", "ka2", ""});
        QCOMPARE(lookup.calendarIds, QStringList({"d", "a"}));
        QCOMPARE(lookup.unknownKeys, QStringList({"nope", ""}));
        const CalendarKeyLookup none = resolveCanonicalKeys({}, {"k1", "k2"});
        QVERIFY(none.calendarIds.isEmpty());
        QCOMPARE(none.unknownKeys, QStringList({"k1", "k2"}));
    }

    void serverIdSets()
    {
        // Ids are normalised on their way into the set: "personal" becomes the full personal id
        // and "x/" loses its slash.
        const QSet<QString> known = serverIdSet({"personal", "Team", "x/"});
        QCOMPARE(known, QSet<QString>({"velmora-personal-default", "Team", "x"}));
        QVERIFY(containsServerId(known, "local://calendar/velmora-personal-default", "id"));
        QVERIFY(containsServerId(known, "velmora://Team", "id"));
        // Membership respects letter case, since "Team" was stored as written.
        QVERIFY(!containsServerId(known, "velmora://team", "id"));
        // Nothing is left of this address, so the fallback "Team" is looked up instead.
        QVERIFY(containsServerId(known, "velmora://", "Team"));
        QVERIFY(serverIdSet({}).isEmpty());
    }
};

CALENDAR_TEST_MAIN(CalendarIdentityTest)
#include "tst_calendaridentity.moc"
