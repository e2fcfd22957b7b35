/*
 * Checks the functions that turn local settings rows into settings-bucket records and back, with
 * no server or database involved. Three data-driven tests cover single JSON values: the deletion
 * mark, change times and the pull cursor, each with well-formed, mistyped and out-of-range input.
 * The two tests after them build rows in memory, write them with one device's CalendarKeyIndex and
 * read them with another's, so calendar ids must survive the trip through canonical keys. The
 * account test looks at the written records alone, mainly at where a password may appear.
 */
#include "cloudsync/calendaridentity.h"
#include "cloudsync/configsyncrecords.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Velmora;

namespace {

// The key is derived from the remote path, so two calendars with different ids but the same path
// share it. A path that yields no key leaves an empty one instead of failing here.
Calendar keyedCalendar(const QString &id, const QString &remote)
{
    Calendar calendar;
    calendar.id = id;
    calendar.url = remote;
    calendar.canonicalKey = canonicalCalendarKey(AccountKind::CalDav, remote).value_or(QString());
    return calendar;
}

} // namespace

class ConfigSyncRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void deletionMark_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("deleted");
        // Absent, null, empty text and the number 0 mean a live record. Anything else marks a
        // deletion, even false and empty containers, so the mark is not a plain truth test.
        QTest::newRow("absent") << QJsonObject{} << false;
        QTest::newRow("null") << QJsonObject{{"deleted_at", QJsonValue::Null}} << false;
        QTest::newRow("empty text") << QJsonObject{{"deleted_at", ""}} << false;
        QTest::newRow("zero") << QJsonObject{{"deleted_at", 0}} << false;
        QTest::newRow("false") << QJsonObject{{"deleted_at", false}} << true;
        QTest::newRow("true") << QJsonObject{{"deleted_at", true}} << true;
        QTest::newRow("time") << QJsonObject{{"deleted_at", 1700000000000.0}} << true;
        QTest::newRow("text") << QJsonObject{{"deleted_at", "2026-01-01"}} << true;
        QTest::newRow("array") << QJsonObject{{"deleted_at", QJsonArray()}} << true;
        QTest::newRow("object") << QJsonObject{{"deleted_at", QJsonObject()}} << true;
    }

    void deletionMark()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, deleted);
        QCOMPARE(isDeletionChange(data), deleted);
    }

    void bucketTimes_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("ms");  // -1: the current time
        QTest::newRow("number") << QJsonValue(1700000000123.0) << qint64(1700000000123);
        // Fractions are cut, not rounded: 123.9 ms at the end gives 123, not 124.
        QTest::newRow("fraction dropped") << QJsonValue(1700000000123.9) << qint64(1700000000123);
        QTest::newRow("iso text") << QJsonValue("2026-03-01T08:30:00.250Z") << qint64(1772353800250);
        QTest::newRow("year 9999") << QJsonValue(253402300799000.0) << qint64(253402300799000);
        // A number, but outside what a date can hold, so it is treated like unreadable text and
        // gives the current time.
        QTest::newRow("beyond any date") << QJsonValue(1e300) << qint64(-1);
        QTest::newRow("bad text") << QJsonValue("yesterday") << qint64(-1);
        QTest::newRow("bool") << QJsonValue(true) << qint64(-1);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(-1);
    }

    void bucketTimes()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, ms);
        // Taken before the parse, so a fallback to the current time can be checked as a lower
        // bound without knowing the exact millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QDateTime parsed = parseBucketTime(value);
        QVERIFY(parsed.isValid());
        QCOMPARE(parsed.timeSpec(), Qt::UTC);
        if (ms >= 0)
            QCOMPARE(parsed.toMSecsSinceEpoch(), ms);
        else
            QVERIFY(parsed.toMSecsSinceEpoch() >= before);
        // The way back to a number: a set time gives its milliseconds, an unset one the current
        // time.
        QCOMPARE(bucketTimeMs(QDateTime::fromMSecsSinceEpoch(42, Qt::UTC)), qint64(42));
        QVERIFY(bucketTimeMs(QDateTime()) >= before);
    }

    void cursors_data()
    {
        QTest::addColumn<QJsonValue>("timestamp");
        QTest::addColumn<QString>("cursor");  // empty: none
        QTest::newRow("integer") << QJsonValue(1234.0) << QStringLiteral("1234");
        QTest::newRow("fraction") << QJsonValue(1234.99) << QStringLiteral("1234");
        QTest::newRow("text") << QJsonValue("opaque-7") << QStringLiteral("opaque-7");
        QTest::newRow("empty text") << QJsonValue("") << QString();
        QTest::newRow("bool") << QJsonValue(true) << QString();
        QTest::newRow("huge") << QJsonValue(1e300) << QString();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    }

    void cursors()
    {
        QFETCH(QJsonValue, timestamp);
        QFETCH(QString, cursor);
        // No cursor and an empty cursor compare equal here, so the rows with an empty expectation
        // accept either.
        QCOMPARE(cursorFromTimestamp(timestamp).value_or(QString()), cursor);
    }

    // Calendar ids travel as canonical keys and come back as the other device's ids; a scope
    // that names no calendar with a key reads as every calendar.
    void calendarReferences()
    {
        Calendar unkeyed;
        unkeyed.id = "local";
        unkeyed.url = "local://calendar/local";
        const QList<Calendar> here{keyedCalendar("a1", "/dav/work/"), keyedCalendar("a2", "/dav/home/"), unkeyed};
        // Other ids and the reverse order of the same two paths: matching by position or by id
        // would give wrong results below.
        const QList<Calendar> there{keyedCalendar("b2", "/dav/home/"), keyedCalendar("b1", "/dav/work/")};

        FilterRule rule;
        rule.id = "r1";
        // "gone" names no calendar here and is dropped, so three ids become two keys. The order is
        // kept: a2, a1 is read on the other side as b2, b1.
        rule.calendarIds = R"(["a2","gone","a1"])";
        rule.eventCalendarId = "a1";
        rule.conditions = "not json";
        QJsonObject record = filterRuleRecord(rule, CalendarKeyIndex(here));
        QCOMPARE(record.value("calendar_keys").toArray().size(), 2);
        QCOMPARE(record.value("conditions").toObject(), QJsonObject());
        QVERIFY(!record.contains("deleted_at"));
        FilterRule back = filterRuleFromRecord(record, CalendarKeyIndex(there));
        QCOMPARE(back.calendarIds, QStringLiteral(R"(["b2","b1"])"));
        QCOMPARE(back.eventCalendarId, QStringLiteral("b1"));
        QCOMPARE(back.conditions, QStringLiteral("{}"));

        // With no key to write, the field is left out altogether, which the reader takes as the
        // empty list.
        rule.calendarIds = R"(["local"])";
        rule.eventCalendarId.clear();
        rule.deletedAt = QDateTime::currentDateTimeUtc();
        record = filterRuleRecord(rule, CalendarKeyIndex(here));
        QVERIFY(!record.contains("calendar_keys"));
        QVERIFY(!record.contains("event_calendar_key"));
        QVERIFY(isDeletionChange(record));
        QCOMPARE(filterRuleFromRecord(record, CalendarKeyIndex(there)).calendarIds, QStringLiteral("[]"));

        CalendarView view;
        view.id = "g1";
        // A scope that really is empty is written as an empty array, unlike the unkeyed scope
        // above, whose field is missing.
        view.calendarIds = "[]";
        QCOMPARE(calendarViewRecord(view, CalendarKeyIndex(here)).value("calendar_keys"), QJsonValue(QJsonArray()));

        EventTemplate eventTemplate;
        eventTemplate.id = "t1";
        eventTemplate.reminders = {15, 30};
        QJsonObject templateRecord = eventTemplateRecord(eventTemplate, CalendarKeyIndex(here));
        // isNull() is false for a missing field, so this needs an explicit null in the record.
        QVERIFY(templateRecord.value("calendar_key").isNull());
        // An entry that is not a number becomes 0 and keeps its place, giving 10, 0, 5. The
        // removed duration falls back to 60 minutes.
        templateRecord.insert("reminders", QJsonArray{10, "x", 5});
        templateRecord.remove("duration_minutes");
        const EventTemplate readBack = eventTemplateFromRecord(templateRecord, CalendarKeyIndex(there));
        QVERIFY(readBack.calendarId.isEmpty());
        QCOMPARE(readBack.reminders, (QList<int>{10, 0, 5}));
        QCOMPARE(readBack.durationMinutes, 60);
    }

    // Passwords travel only when given, and never for a record that must not carry one.
    void accountRecords()
    {
        Account account;
        account.id = "acc";
        account.type = AccountKind::CalDav;
        QCOMPARE(caldavAccountRecord(account, QStringLiteral("pw")).value("password").toString(), QStringLiteral("pw"));
        // The field is present with null when no password is given, while the OAuth record below
        // has no such field at all.
        QVERIFY(caldavAccountRecord(account, std::nullopt).value("password").isNull());
        QCOMPARE(caldavPasswordKey("acc"), QStringLiteral("caldav-password-acc"));
        account.type = AccountKind::Google;
        const QJsonObject oauth = oauthAccountRecord(account);
        QCOMPARE(oauth.value("provider").toString(), QStringLiteral("google"));
        QVERIFY(!oauth.contains("password"));
        // The number 3 travels as the text "3", and the change time as milliseconds.
        const QJsonObject setting = initialSettingRecord(3, QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC));
        QCOMPARE(setting.value("value").toString(), QStringLiteral("3"));
        QCOMPARE(setting.value("updated_at").toInteger(), qint64(5000));
    }
};

CALENDAR_TEST_MAIN(ConfigSyncRecordsTest)
#include "tst_configsyncrecords.moc"
