/*
 * Checks the mapping between Microsoft Graph event JSON and the calendar's Event in both
 * directions, almost wholly through table-driven cases. Reading tests turn a fixture into an Event
 * and compare its fields; writing tests build or edit an Event and compare the whole JSON
 * produced, so an extra key fails as surely as a missing one. Round-trip tests feed what was
 * written back into the reader, which shows that instants and recurrence rules survive. The last
 * two tests go further: one passes the mapped events on to recurrence expansion, the other replays
 * the fuzz corpus through both the Google and Microsoft mappings.
 */
#include "microsoft/eventmapping.h"
#include "model/recurrence.h"
#include "support/clockchangedays.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include "google/eventmapping.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

// JSON fixtures below write "/" as "\/" inside raw strings, which JSON reads as "/".

namespace {

// Aborts the whole run on a malformed fixture, so a typo can't pass as an empty object. Valid JSON
// with an array at the top still gives an empty object, which is why an array fixture has to be
// wrapped in an object and taken out by key.
QJsonObject json(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("fixture is not JSON: %s", text.constData());
    return document.object();
}

// Spelled with Qt::UTC so that expected instants don't depend on the zone of the machine or on a
// zone a test has set.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// A "second Tuesday" meeting shown as out of office, with an HTML agenda and a reminder.
QJsonObject secondTuesdays()
{
    // 14 May 2024 is itself the second Tuesday of its month, so the start agrees with the pattern.
    // The mixed-case address and the seven-digit fraction in the modification time are deliberate
    // inputs for readsAResource, and patchCarriesOnlyChanges uses these same values as its
    // unchanged baseline.
    return json(R"({
  "id": "AAMk=", "changeKey": "ck1", "subject": "Review", "showAs": "oof", "isAllDay": false,
  "body": {"contentType": "html", "content": "<html><body><p>Agenda<\/p><\/body><\/html>"},
  "location": {"displayName": "Room 4"}, "webLink": "https:\/\/outlook.example\/e",
  "onlineMeeting": {"joinUrl": "https:\/\/teams.example\/j"},
  "start": {"dateTime": "2024-05-14T08:00:00.0000000", "timeZone": "UTC"},
  "end": {"dateTime": "2024-05-14T09:00:00.0000000", "timeZone": "UTC"},
  "recurrence": {"pattern": {"type": "relativeMonthly", "interval": 1, "daysOfWeek": ["tuesday"], "index": "second"},
                 "range": {"type": "noEnd", "startDate": "2024-05-14"}},
  "isReminderOn": true, "reminderMinutesBeforeStart": 15,
  "attendees": [{"type": "required", "emailAddress": {"address": "Me@Example.org", "name": "Me"},
                 "status": {"response": "none"}}],
  "responseStatus": {"response": "tentativelyAccepted"},
  "lastModifiedDateTime": "2024-05-01T10:00:00.1234567Z"
})");
}

// Swaps only the recurrence in the full fixture and reads the event back, so a rule is tested
// through the public reader. An empty string means that no rule was made.
QString ruleOf(const QJsonObject &recurrence)
{
    QJsonObject resource = secondTuesdays();
    resource.insert("recurrence", recurrence);
    return Microsoft::eventFromJson(resource, QString(), QString()).recurrenceRule;
}

// Sets nothing but a start and a rule, because the start supplies the range's startDate and any
// day or month the rule leaves out. QJsonObject::value gives Undefined for an absent key, so
// callers can tell "no recurrence sent" from an explicit null.
QJsonValue recurrenceWritten(const QString &rule, const QDateTime &start)
{
    Event event;
    event.startTime = start;
    event.recurrenceRule = rule;
    return Microsoft::eventToJson(event).value("recurrence");
}

} // namespace

// Qt Test runs each private slot as a test, and calls the slot of the same name ending in _data
// first to fill the rows that QFETCH reads. Column names and types in the two must therefore
// match.
class TestGraphEventMapping : public QObject
{
    Q_OBJECT

private slots:
    void readsAResource()
    {
        // The account address differs from the attendee's only in letter case, and they must still
        // be matched for the event's own answer to replace the attendee's "none".
        const Event event = Microsoft::eventFromJson(secondTuesdays(), QStringLiteral("cal"), QStringLiteral("me@example.org"));
        QCOMPARE(event.uid, QStringLiteral("AAMk="));
        QCOMPARE(event.providerEventId, QStringLiteral("AAMk="));
        QCOMPARE(event.etag, QStringLiteral("ck1"));
        QCOMPARE(event.description, QStringLiteral("<html><body><p>Agenda</p></body></html>"));
        QCOMPARE(event.conferenceUrl, QStringLiteral("https://teams.example/j"));
        QCOMPARE(event.startTime, utc(2024, 5, 14, 8));
        QCOMPARE(event.endTime.value(), utc(2024, 5, 14, 9));
        // Out of office counts as confirmed, and the tentative answer to the invitation affects
        // the attendee, not the event's status.
        QCOMPARE(event.status, QStringLiteral("confirmed"));
        QCOMPARE(event.recurrenceRule, QStringLiteral("FREQ=MONTHLY;BYDAY=2TU"));
        QCOMPARE(event.reminders.size(), 1);
        QCOMPARE(event.reminders[0].minutesBefore, 15);
        QCOMPARE(event.attendees.size(), 1);
        QCOMPARE(event.attendees[0].status, QStringLiteral("tentative")); // the event's own answer
        // Graph sends seven fractional digits but QDateTime holds milliseconds, so .1234567
        // becomes 123 ms.
        QCOMPARE(event.lastModified, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 123), Qt::UTC));
        // The source resource must come back whole from the event, including values such as "oof"
        // that have no field of their own here.
        QCOMPARE(ProviderJson::storedResource(event.rawIcalendar), secondTuesdays());

        // The second half covers fallbacks: a missing subject gets a placeholder title, and a
        // reminder that is switched off is not read even though its minutes are still present.
        QJsonObject other = secondTuesdays();
        other.remove("subject");
        other.insert("showAs", "free");
        other.insert("isReminderOn", false);
        // An unanswered response must not override the attendee entry for the account, which is
        // why "declined" survives below.
        other.insert("responseStatus", QJsonObject{{"response", "notResponded"}});
        // Three attendees go in and two come out, as the one without an address is dropped. The
        // type "resource" falls back to required, "Optional" matches whatever its case, and the
        // response "organizer" reads as accepted.
        other.insert("attendees", json(R"({"a": [
            {"type": "resource", "emailAddress": {"address": "room@example.org"}, "status": {"response": "organizer"}},
            {"type": "Optional", "emailAddress": {"address": "me@example.org"}, "status": {"response": "declined"}},
            {"type": "required", "emailAddress": {"name": "No address"}}]})").value("a"));
        const Event plain = Microsoft::eventFromJson(other, QString(), QStringLiteral("me@example.org"));
        QCOMPARE(plain.title, QStringLiteral("Untitled Event"));
        QCOMPARE(plain.status, QStringLiteral("tentative"));
        QVERIFY(plain.reminders.isEmpty());
        QCOMPARE(plain.attendees.size(), 2);
        QCOMPARE(plain.attendees[0].role, QStringLiteral("required"));
        QCOMPARE(plain.attendees[0].status, QStringLiteral("accepted"));
        QCOMPARE(plain.attendees[1].role, QStringLiteral("optional"));
        QCOMPARE(plain.attendees[1].status, QStringLiteral("declined"));
    }

    void readsTimes_data()
    {
        QTest::addColumn<QByteArray>("zone"); // the machine's zone
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("timezone");
        // One zone lies behind UTC and one ahead, so a mistaken conversion through local time
        // shows up in either direction. For example, midnight UTC on 1 May is still 30 April in
        // Los Angeles.
        for (const char *zone : {"America/Los_Angeles", "Pacific/Auckland"}) {
            QTest::addRow("all-day, %s", zone)
                << QByteArray(zone) << QByteArray(R"({"dateTime": "2024-05-01T00:00:00.0000000", "timeZone": "UTC"})") << true
                << utc(2024, 5, 1) << "UTC";
            QTest::addRow("UTC wall time, %s", zone)
                << QByteArray(zone) << QByteArray(R"({"dateTime": "2024-05-01T08:00:00.0000000", "timeZone": "utc"})") << false
                << utc(2024, 5, 1, 8) << "utc";
        }
        // This name is neither an IANA nor a Windows zone id, yet it has to be read as UTC. The
        // expected timezone shows that the name is kept as received.
        QTest::newRow("Graph's own UTC name") << QByteArray("Pacific/Auckland")
            << QByteArray(R"({"dateTime": "2024-05-01T08:00:00", "timeZone": "tzone:\/\/Microsoft\/Utc"})") << false
            << utc(2024, 5, 1, 8) << "tzone://Microsoft/Utc";
        // Despite "Standard" in the name, daylight time applies in May, so the offset is seven
        // hours: 08:00 becomes 15:00 UTC.
        QTest::newRow("Windows zone name") << QByteArray("Pacific/Auckland")
            << QByteArray(R"({"dateTime": "2024-05-01T08:00:00.0000000", "timeZone": "Pacific Standard Time"})") << false
            << utc(2024, 5, 1, 15) << "Pacific Standard Time";
        // 08:00 at +02:00 is 06:00 UTC; applying the zone field instead would leave it at 08:00.
        QTest::newRow("offset wins over the zone") << QByteArray("UTC")
            << QByteArray(R"({"dateTime": "2024-05-01T08:00:00+02:00", "timeZone": "UTC"})") << false
            << utc(2024, 5, 1, 6) << "UTC";
        // Without a dateTime the start stays invalid, but the zone name is still read.
        QTest::newRow("no time") << QByteArray("UTC") << QByteArray(R"({"timeZone": "UTC"})") << false
            << QDateTime() << "UTC";        // A wall time the clock skips or repeats that day names the instant RFC 5545 gives it.
        for (const ClockChangeDay &day : clockChangeDays()) {
            const QByteArray windows = QTimeZone::ianaIdToWindowsId(day.zone);
            // The wall time is formatted as if it were UTC because a real zone could shift a time
            // that its clock skips. ISODate then ends in "Z", and chopped(1) removes it so that
            // the text carries no offset and the Windows name decides the instant.
            const QByteArray wall = QDateTime(day.date, day.wall, Qt::UTC).toString(Qt::ISODate).chopped(1).toLatin1();
            QTest::addRow("%s, Windows name", day.name) << QByteArray("UTC")
                << QByteArray(R"({"dateTime": ")" + wall + R"(.0000000", "timeZone": ")" + windows + R"("})") << false
                << day.instant << QString::fromLatin1(windows);
        }
    }

    void readsTimes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, start);
        QFETCH(bool, allDay);
        QFETCH(QDateTime, expected);
        QFETCH(QString, timezone);
        // Set before the event is read, so that the conversion runs under the row's zone.
        const SystemZone systemZone(zone);
        QJsonObject resource{{"id", "x"}, {"isAllDay", allDay}, {"start", json(start)}};
        const Event event = Microsoft::eventFromJson(resource, QString(), QString());
        // Validity is compared first; for the row without a time, this and the zone name are all
        // that is checked.
        QCOMPARE(event.startTime.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(event.startTime.toUTC(), expected);
        QCOMPARE(event.timezone, timezone);
        // The resource has no end, so writing must supply one. An all-day end is exclusive: an
        // event on 1 May ends at midnight on 2 May, and both dates must hold whichever system zone
        // is set.
        if (allDay) {
            QVERIFY(event.isAllDay);
            const QJsonObject body = Microsoft::eventToJson(event);
            QCOMPARE(body.value("start").toObject(), json(R"({"dateTime": "2024-05-01T00:00:00", "timeZone": "UTC"})"));
            QCOMPARE(body.value("end").toObject(), json(R"({"dateTime": "2024-05-02T00:00:00", "timeZone": "UTC"})"));
        }
    }

    // Patterns keep their meaning both ways: a "second Tuesday" stays on second Tuesdays.
    void writesEveryPass_data() { addClockChangeRows(); }

    // An event made here at the day's wall time, and at its second pass when the wall time
    // comes twice, reads back from what is sent at the same instant.
    void writesEveryPass()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, instant);
        QFETCH(int, repeatSeconds);
        // repeatSeconds is above zero only where the wall time comes twice, and the second pass
        // lies that many seconds after the first. The two share a wall time, so what is sent must
        // carry more than wall time and zone name to keep them apart.
        QList<QDateTime> passes{instant};
        if (repeatSeconds > 0)
            passes.append(instant.addSecs(repeatSeconds));
        for (const QDateTime &at : std::as_const(passes)) {
            Event event;
            event.title = QStringLiteral("Here");
            event.timezone = QString::fromLatin1(zone);
            // toTimeZone keeps the instant and changes only how it is expressed, so the mapping
            // receives a start in the event's own zone.
            event.startTime = at.toTimeZone(QTimeZone(zone));
            event.endTime = at.addSecs(1800);
            const QJsonObject body = Microsoft::eventToJson(event);
            // Only start and end are carried over, so the instant has to be recoverable from the
            // sent fields alone.
            const QJsonObject resource{{"id", "x"}, {"isAllDay", false}, {"start", body.value("start")},
                                       {"end", body.value("end")}};
            const Event back = Microsoft::eventFromJson(resource, QString(), QString());
            QCOMPARE(back.startTime.toUTC(), at);
            QCOMPARE(back.endTime->toUTC(), at.addSecs(1800));
        }
    }

    void patternsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QString>("rule");
        // An index with a single day becomes an ordinal on that day, as in 2TU, and "last" becomes
        // -1. An interval of 1 is left out of the rule but must reappear in the written pattern.
        QTest::newRow("second Tuesday") << QByteArray(R"({"type": "relativeMonthly", "interval": 1,
            "daysOfWeek": ["tuesday"], "index": "second"})") << "FREQ=MONTHLY;BYDAY=2TU";
        QTest::newRow("last Friday of March") << QByteArray(R"({"type": "relativeYearly", "interval": 1, "month": 3,
            "daysOfWeek": ["friday"], "index": "last"})") << "FREQ=YEARLY;BYMONTH=3;BYDAY=-1FR";
        // With several days an ordinal on each would mean the first Monday, the first Tuesday and
        // so on. BYSETPOS=1 picks the first match from the whole set instead, which is the first
        // weekday.
        QTest::newRow("first weekday") << QByteArray(R"({"type": "relativeMonthly", "interval": 1, "index": "first",
            "daysOfWeek": ["monday", "tuesday", "wednesday", "thursday", "friday"]})")
            << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1";
        // WKST matters here because with an interval of 2 the first day of the week decides which
        // days fall in the same counted week.
        QTest::newRow("every other week") << QByteArray(R"({"type": "weekly", "interval": 2,
            "daysOfWeek": ["monday", "Wednesday"], "firstDayOfWeek": "monday"})")
            << "FREQ=WEEKLY;BYDAY=MO,WE;INTERVAL=2;WKST=MO";
        QTest::newRow("fifteenth") << QByteArray(R"({"type": "absoluteMonthly", "interval": 1, "dayOfMonth": 15})")
            << "FREQ=MONTHLY;BYMONTHDAY=15";
        QTest::newRow("15 March") << QByteArray(R"({"type": "absoluteYearly", "interval": 1, "month": 3, "dayOfMonth": 15})")
            << "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15";
        QTest::newRow("daily") << QByteArray(R"({"type": "daily", "interval": 3})") << "FREQ=DAILY;INTERVAL=3";
    }

    void patternsRoundTrip()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QString, rule);
        // The startDate equals the date of the start passed to recurrenceWritten below, since the
        // rule text itself has no place for it.
        const QJsonObject range = json(R"({"type": "noEnd", "startDate": "2024-05-14"})");
        const QString read = ruleOf(QJsonObject{{"pattern", json(pattern)}, {"range", range}});
        QCOMPARE(read, rule);
        QJsonObject expected = json(pattern);
        // Day names are read in any case but written in lower case, so "Wednesday" in the fixture
        // is expected back as "wednesday".
        if (expected.contains("daysOfWeek")) {
            QJsonArray days;
            for (const QJsonValue &day : expected.value("daysOfWeek").toArray())
                days.append(day.toString().toLower());
            expected.insert("daysOfWeek", days);
        }
        QCOMPARE(recurrenceWritten(read, utc(2024, 5, 14, 8)).toObject().value("pattern").toObject(), expected);
        QCOMPARE(recurrenceWritten(read, utc(2024, 5, 14, 8)).toObject().value("range").toObject(), range);
    }

    void readsRanges_data()
    {
        QTest::addColumn<QByteArray>("recurrence");
        QTest::addColumn<QString>("rule");
        // A usable limit turns into UNTIL or COUNT. A bad one, such as month 13 or zero
        // occurrences, is dropped while the pattern is kept, so the series becomes endless rather
        // than vanishing.
        QTest::newRow("end date") << QByteArray(R"({"pattern": {"type": "daily"},
            "range": {"type": "endDate", "endDate": "2024-12-31"}})") << "FREQ=DAILY;UNTIL=20241231";
        QTest::newRow("ten times") << QByteArray(R"({"pattern": {"type": "daily"},
            "range": {"type": "numbered", "numberOfOccurrences": 10}})") << "FREQ=DAILY;COUNT=10";
        QTest::newRow("end date not a date") << QByteArray(R"({"pattern": {"type": "daily"},
            "range": {"type": "endDate", "endDate": "2024-13-45"}})") << "FREQ=DAILY";
        QTest::newRow("zero times") << QByteArray(R"({"pattern": {"type": "daily"},
            "range": {"type": "numbered", "numberOfOccurrences": 0}})") << "FREQ=DAILY";
        // Without a pattern that can be mapped there is no rule at all, and the event reads as a
        // single one.
        QTest::newRow("unknown type") << QByteArray(R"({"pattern": {"type": "hourly"}, "range": {}})") << "";
        QTest::newRow("no pattern") << QByteArray(R"({"range": {"type": "noEnd"}})") << "";
    }

    void readsRanges()
    {
        QFETCH(QByteArray, recurrence);
        QFETCH(QString, rule);
        QCOMPARE(ruleOf(json(recurrence)), rule);
    }

    void writesRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("expected"); // "null" for no recurrence at all
        // Rows expecting "null" are rules for which nothing is written, because an approximate
        // pattern would put occurrences on the wrong days. A fifth Tuesday is one: Graph's index
        // goes from first to fourth and then last.
        QTest::newRow("hourly") << "FREQ=HOURLY" << QByteArray("null");
        QTest::newRow("lower case") << "freq=daily" << QByteArray("null");
        QTest::newRow("fifth Tuesday") << "FREQ=MONTHLY;BYDAY=5TU" << QByteArray("null");
        // An ordinal has no meaning in a weekly pattern, so 1TU is skipped and Monday alone
        // remains.
        QTest::newRow("ordinal in a weekly rule") << "FREQ=WEEKLY;BYDAY=MO,1TU" << QByteArray(R"({"pattern":
            {"type": "weekly", "interval": 1, "daysOfWeek": ["monday"]},
            "range": {"type": "noEnd", "startDate": "2024-03-15"}})");
        // The rule names neither month nor day, so both come from the 15 March start. INTERVAL=0
        // is written as 1, and the unreadable COUNT leaves the range without an end.
        QTest::newRow("start's day, count not a number") << "FREQ=YEARLY;COUNT=x;INTERVAL=0" << QByteArray(R"({"pattern":
            {"type": "absoluteYearly", "interval": 1, "month": 3, "dayOfMonth": 15},
            "range": {"type": "noEnd", "startDate": "2024-03-15"}})");
        QTest::newRow("last day of the month") << "FREQ=MONTHLY;BYMONTHDAY=-1" << QByteArray("null");
        QTest::newRow("two months") << "FREQ=YEARLY;BYMONTH=1,7" << QByteArray("null");
        // The range holds only a date, so the time after 20241231 is dropped.
        QTest::newRow("until with a time") << "FREQ=DAILY;UNTIL=20241231T235959Z" << QByteArray(R"({"pattern":
            {"type": "daily", "interval": 1}, "range": {"type": "endDate", "endDate": "2024-12-31", "startDate": "2024-03-15"}})");
        // An unusable UNTIL does not fall back to COUNT: the range is noEnd although COUNT=3 is
        // valid.
        QTest::newRow("short until") << "FREQ=DAILY;UNTIL=2024;COUNT=3" << QByteArray(R"({"pattern":
            {"type": "daily", "interval": 1}, "range": {"type": "noEnd", "startDate": "2024-03-15"}})");
        QTest::newRow("until not a date") << "FREQ=DAILY;UNTIL=-1  OUx" << QByteArray(R"({"pattern":
            {"type": "daily", "interval": 1}, "range": {"type": "noEnd", "startDate": "2024-03-15"}})");
    }

    void writesRules()
    {
        QFETCH(QString, rule);
        QFETCH(QByteArray, expected);
        const QJsonValue written = recurrenceWritten(rule, utc(2024, 3, 15, 9));
        // The key must be absent altogether, not present with a null value; in a patch, an
        // explicit null is what removes a recurrence.
        if (expected == "null")
            QVERIFY(written.isUndefined());
        else
            QCOMPARE(written.toObject(), json(expected));
    }

    void writesABody()
    {
        // No end is set, so the all-day end is derived as the next midnight. Cancelled is written
        // as "free", text without markup goes out as "text", and of the two reminders only the
        // 10-minute one is sent, as Graph has a single reminder field.
        Event event;
        event.title = QStringLiteral("Off");
        event.isAllDay = true;
        event.startTime = utc(2024, 5, 1);
        event.status = QStringLiteral("cancelled");
        event.description = QStringLiteral("plain words");
        event.reminders = {Reminder{}, Reminder{}};
        event.reminders[0].minutesBefore = 10;
        event.reminders[1].minutesBefore = 30;
        const QJsonObject body = Microsoft::eventToJson(event);
        QCOMPARE(body, json(R"({"subject": "Off", "isAllDay": true, "showAs": "free",
            "body": {"contentType": "text", "content": "plain words"},
            "start": {"dateTime": "2024-05-01T00:00:00", "timeZone": "UTC"},
            "end": {"dateTime": "2024-05-02T00:00:00", "timeZone": "UTC"},
            "isReminderOn": true, "reminderMinutesBeforeStart": 10})"));
    }

    // An update carries only what changed: out of office, the HTML agenda and the pattern stay.
    void patchCarriesOnlyChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("expected");
        // The untouched event is the key case: if "oof" were rewritten from the status
        // "confirmed", or the body resent, this patch would not be empty.
        QTest::newRow("nothing") << "none" << QByteArray("{}");
        QTest::newRow("title") << "title" << QByteArray(R"({"subject": "Review 2"})");
        QTest::newRow("tentative") << "status" << QByteArray(R"({"showAs": "tentative"})");
        // Only the switch is sent; the minutes are left out.
        QTest::newRow("reminder removed") << "reminders" << QByteArray(R"({"isReminderOn": false})");
        QTest::newRow("description removed") << "description"
            << QByteArray(R"({"body": {"contentType": "text", "content": ""}})");
        // Start, end and isAllDay travel together when the event moves, and the times are written
        // with an explicit "Z".
        QTest::newRow("moved") << "moved" << QByteArray(R"({"isAllDay": false,
            "start": {"dateTime": "2024-05-14T09:00:00.000Z", "timeZone": "UTC"},
            "end": {"dateTime": "2024-05-14T10:00:00.000Z", "timeZone": "UTC"}})");
        // Removing a rule has to send null, because a key left out of a patch means no change.
        QTest::newRow("rule removed") << "rule" << QByteArray(R"({"recurrence": null})");
    }

    void patchCarriesOnlyChanges()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, expected);
        // eventPatchJson receives nothing but the event, so the earlier state it compares against
        // must travel inside it. Each row then edits one aspect, and "none" matches no branch.
        Event event = Microsoft::eventFromJson(secondTuesdays(), QStringLiteral("cal"), QString());
        if (change == u"title")
            event.title = QStringLiteral("Review 2");
        else if (change == u"status")
            event.status = QStringLiteral("tentative");
        else if (change == u"reminders")
            event.reminders.clear();
        else if (change == u"description")
            event.description.clear();
        else if (change == u"moved")
            event.startTime = event.startTime.addSecs(3600), event.endTime = event.endTime->addSecs(3600);
        else if (change == u"rule")
            event.recurrenceRule.clear();
        QCOMPARE(Microsoft::eventPatchJson(event), json(expected));
    }

    // A moved occurrence shows once, at its new time; a cancelled one does not show.
    void occurrencesPairWithTheirSeries()
    {
        const SystemZone systemZone("America/Los_Angeles");
        Event master = Microsoft::eventFromJson(secondTuesdays(), QStringLiteral("cal"), QString());
        // The moved occurrence takes its series' id as uid and keeps its own id as
        // providerEventId. Its recurrenceId comes from originalStart, 11 June, not from the new
        // start on 12 June, because it has to name the slot that it replaces.
        const Event moved = Microsoft::eventFromJson(json(R"({"id": "inst-1", "seriesMasterId": "AAMk=",
            "type": "exception", "originalStart": "2024-06-11T08:00:00Z",
            "start": {"dateTime": "2024-06-12T08:00:00.0000000", "timeZone": "UTC"},
            "end": {"dateTime": "2024-06-12T09:00:00.0000000", "timeZone": "UTC"}})"), QStringLiteral("cal"), QString());
        QCOMPARE(moved.uid, QStringLiteral("AAMk="));
        QCOMPARE(moved.masterEventUid, QStringLiteral("AAMk="));
        QCOMPARE(moved.recurrenceId, QStringLiteral("20240611T080000Z"));
        QCOMPARE(moved.providerEventId, QStringLiteral("inst-1"));

        const std::optional<CancelledOccurrence> cancelled = Microsoft::cancelledOccurrenceFromJson(json(R"({
            "id": "inst-2", "seriesMasterId": "AAMk=", "isCancelled": true, "originalStart": "2024-07-09T08:00:00Z"})"));
        QVERIFY(cancelled);
        QCOMPARE(cancelled->masterProviderId, QStringLiteral("AAMk="));
        // An ordinary series resource must give an empty result, or live events would be taken for
        // cancellations.
        QVERIFY(!Microsoft::cancelledOccurrenceFromJson(secondTuesdays()));
        // exceptionDates holds a JSON array as text, so the id is quoted and bracketed before
        // expansion sees it.
        master.exceptionDates = QStringLiteral("[\"%1\"]").arg(cancelled->recurrenceId);

        // In this window the rule falls on 11 June and 9 July, while 14 May lies before it. The
        // first is replaced by the moved event and the second is excluded, which leaves only 12
        // June at 08:00.
        const QList<Event> shown = expandRecurrences({master, moved}, utc(2024, 6, 1), utc(2024, 8, 1));
        QList<QDateTime> starts;
        for (const Event &occurrence : shown)
            starts.append(occurrence.startTime.toUTC());
        QCOMPARE(starts, (QList<QDateTime>{utc(2024, 6, 12, 8)}));
    }

    // The fuzz corpus (seeds and findings) goes through what the fuzz target runs.
    void fuzzCorpusReplays()
    {
        const QDir dir(qEnvironmentVariable("CALENDAR_SOURCE_DIR") + QStringLiteral("/fuzz/corpus-providers"));
        const QStringList files = dir.entryList(QDir::Files);
        // A wrong or unset source directory would list no files and the loop would pass without
        // testing anything, so an empty corpus fails.
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // Input that doesn't parse yields an empty object, so the mappings are exercised with
            // that too. The results of the calls below are ignored: the point is that they return
            // without crashing.
            const QJsonObject resource = QJsonDocument::fromJson(bytes).object();
            Event google = Google::eventFromJson(resource, QStringLiteral("cal"));
            Google::eventPatchJson(google);
            Google::cancelledOccurrenceFromJson(resource);
            Event graph = Microsoft::eventFromJson(resource, QStringLiteral("cal"), QStringLiteral("me@example.org"));
            Microsoft::eventPatchJson(graph);
            Microsoft::cancelledOccurrenceFromJson(resource);

            // The same bytes are also tried as recurrence rule text, so one corpus serves both the
            // JSON reader and the rule writer.
            const QJsonValue written = recurrenceWritten(QString::fromUtf8(bytes), utc(2026, 3, 10, 9));
            // Arbitrary text may not give a writable rule. When it does, reading the recurrence
            // and writing it again must reproduce it exactly; both writes use the same start,
            // because the range's startDate and any defaults depend on it.
            if (written.isObject()) {
                const QJsonObject carrying{{"id", "x"}, {"recurrence", written}};
                const QString rule = Microsoft::eventFromJson(carrying, QString(), QString()).recurrenceRule;
                QVERIFY2(recurrenceWritten(rule, utc(2026, 3, 10, 9)) == written, qPrintable(name));
            }
        }
    }
};

// The .moc include has to stay at the end of the file: the class with Q_OBJECT is defined in this
// source file rather than a header, so its generated code must be compiled here, after the
// definition.
CALENDAR_TEST_MAIN(TestGraphEventMapping)
#include "tst_eventmapping.moc"
