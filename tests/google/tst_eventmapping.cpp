#include "google/eventmapping.h"
#include "model/recurrence.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("fixture is not JSON: %s", text);
    return document.object();
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// A series with guests, a call link, skipped weeks, an HTML agenda and its own reminders, as
// Google keeps it.
QJsonObject richSeries()
{
    return json(R"({
  "id": "abc123", "etag": "W/3300", "summary": "Planning", "status": "confirmed",
  "description": "<p>Agenda: <b>budget</b></p>", "location": "Room 4",
  "htmlLink": "https:\/\/calendar.example/event?eid=abc", "hangoutLink": "https:\/\/meet.example/xyz",
  "conferenceData": {"entryPoints": [{"uri": "https:\/\/meet.example/xyz"}]},
  "start": {"dateTime": "2024-05-07T10:00:00-07:00", "timeZone": "America/Los_Angeles"},
  "end": {"dateTime": "2024-05-07T11:00:00-07:00", "timeZone": "America/Los_Angeles"},
  "recurrence": ["EXDATE;TZID=America/Los_Angeles:20240514T100000", "RRULE:FREQ=WEEKLY;BYDAY=TU",
                 "RDATE;VALUE=DATE:20240601"],
  "organizer": {"email": "boss@example.org", "displayName": "Boss"},
  "attendees": [{"email": "boss@example.org", "organizer": true, "optional": true, "responseStatus": "accepted"},
                {"displayName": "No address"},
                {"email": "me@example.org", "optional": true, "responseStatus": "needsAction"},
                {"email": "x@example.org", "responseStatus": "Accepted"}],
  "reminders": {"useDefault": false, "overrides": [{"method": "email", "minutes": 30}, {"minutes": -5},
                                                  {"method": "popup"}]},
  "sequence": 4, "updated": "2024-04-30T12:34:56.789Z"
})");
}

} // namespace

class TestGoogleEventMapping : public QObject
{
    Q_OBJECT

private slots:
    void readsAResource()
    {
        const Event event = Google::eventFromJson(richSeries(), QStringLiteral("cal-1"));
        QCOMPARE(event.calendarId, QStringLiteral("cal-1"));
        QCOMPARE(event.uid, QStringLiteral("abc123"));
        QCOMPARE(event.providerEventId, QStringLiteral("abc123"));
        QVERIFY(!event.id.isEmpty() && event.id != event.uid);
        QCOMPARE(event.etag, QStringLiteral("W/3300"));
        QCOMPARE(event.startTime, utc(2024, 5, 7, 17));
        QCOMPARE(event.endTime.value(), utc(2024, 5, 7, 18));
        QCOMPARE(event.timezone, QStringLiteral("America/Los_Angeles"));
        QVERIFY(!event.isAllDay);
        QCOMPARE(event.recurrenceRule, QStringLiteral("FREQ=WEEKLY;BYDAY=TU"));
        QCOMPARE(event.exceptionDates, QStringLiteral("[\"20240514T170000Z\"]"));
        QCOMPARE(event.recurrenceDates, QStringLiteral("[\"20240601\"]"));
        QCOMPARE(event.conferenceUrl, QStringLiteral("https://meet.example/xyz"));
        QCOMPARE(event.organizerName, QStringLiteral("Boss"));

        QCOMPARE(event.attendees.size(), 3);
        QCOMPARE(event.attendees[0].role, QStringLiteral("chair"));
        QCOMPARE(event.attendees[1].role, QStringLiteral("optional"));
        QCOMPARE(event.attendees[1].status, QStringLiteral("needs-action"));
        QCOMPARE(event.attendees[2].status, QStringLiteral("accepted"));
        QVERIFY(event.attendees[2].rsvp);

        QCOMPARE(event.reminders.size(), 1);
        QCOMPARE(event.reminders[0].action, QStringLiteral("email"));
        QCOMPARE(event.reminders[0].minutesBefore, 30);
        QCOMPARE(event.sequence, 4);
        QCOMPARE(event.lastModified, QDateTime(QDate(2024, 4, 30), QTime(12, 34, 56, 789), Qt::UTC));
        QCOMPARE(event.created, event.lastModified);
        QCOMPARE(ProviderJson::storedResource(event.rawIcalendar), richSeries());
    }

    void readsDefaultsAndOddValues()
    {
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const Event event = Google::eventFromJson(
            json(R"({"id": "e", "summary": "", "status": "Tentative", "start": {}, "sequence": "7",
                     "recurrence": [5, "rrule:FREQ=DAILY"], "attendees": "none", "reminders": {"useDefault": true}})"),
            QString());
        QCOMPARE(event.title, QStringLiteral("Untitled Event"));
        QCOMPARE(event.status, QStringLiteral("confirmed"));
        QVERIFY(!event.startTime.isValid());
        QVERIFY(!event.endTime.has_value());
        QVERIFY(event.recurrenceRule.isEmpty());
        QCOMPARE(event.sequence, 0);
        QVERIFY(event.attendees.isEmpty() && event.reminders.isEmpty());
        QVERIFY(event.lastModified >= before && event.created == event.lastModified);
    }

    // The stored copy of a resource reads back as the same object, whatever its texts and
    // numbers hold.
    void compactJsonReadsBack()
    {
        QString controls;
        for (char16_t c = 0; c < 0x20; ++c)
            controls += QChar(c);
        const QJsonObject object{
            {"quotes", "say \"hi\" \\ back/slash"},
            {"controls", controls + QStringLiteral("\x7f end")},
            {"unicode", QStringLiteral("Grüße, 日本語, \U0001F600")},
            {"numbers", QJsonArray{0, -1, 42, 9007199254740992.0, 1e300, -2.5e-300, 0.1, 1.0 / 3, -0.0}},
            {"nested", QJsonObject{{"empty", QJsonObject()}, {"list", QJsonArray{QJsonArray(), QJsonValue(), true, false}}}},
            {"", "empty key"},
            {"key \"with\" quotes\n", 1}};
        const QString text = ProviderJson::compactJson(object);
        QJsonParseError error;
        const QJsonDocument read = QJsonDocument::fromJson(text.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(read.object(), object);
        QCOMPARE(ProviderJson::storedResource(text), object);
        QVERIFY(!text.contains(u'\n') && !text.contains(u'\t') && text.startsWith(u'{'));
    }

    // The hand-written time texts read and write what Qt's ISO formats do.
    void isoTimeTexts_data()
    {
        QTest::addColumn<QDateTime>("time");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("utc") << QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
        QTest::newRow("milliseconds") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 7), Qt::UTC);
        QTest::newRow("year one") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        QTest::newRow("offset") << QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::OffsetFromUTC, 3600);
        QTest::newRow("zone") << QDateTime(QDate(2026, 10, 25), QTime(2, 30), berlin);
        QTest::newRow("local") << QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime);
        QTest::newRow("beyond 9999") << QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("invalid") << QDateTime();
    }

    void isoTimeTexts()
    {
        QFETCH(QDateTime, time);
        const QString expected = time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
        QCOMPARE(ProviderJson::isoUtcText(time), expected);

        if (!time.isValid() || time.date().year() > 9999)
            return;
        const QString wall = time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
        const auto read = ProviderJson::isoWallClock(wall);
        QVERIFY(read.has_value());
        QCOMPARE(read->first, time.date());
        QCOMPARE(read->second, time.time());
        const auto withoutFraction = ProviderJson::isoWallClock(wall.left(19));
        QVERIFY(withoutFraction.has_value());
        QCOMPARE(withoutFraction->second, QTime(time.time().hour(), time.time().minute(), time.time().second()));
        // Texts with an offset are instants, and malformed ones are nothing.
        for (const QString &other : {wall + u'Z', wall + QStringLiteral("+01:00"), wall.left(10),
                                     wall.left(10) + u' ' + wall.mid(11), QStringLiteral("2026-02-30T10:00:00")})
            QVERIFY2(!ProviderJson::isoWallClock(other).has_value(), qPrintable(other));
    }

    // All-day dates keep their day whatever the machine's zone, both ways.
    void allDayDatesHoldInEveryZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }

    void allDayDatesHoldInEveryZone()
    {
        QFETCH(QByteArray, zone);
        const SystemZone systemZone(zone);
        const Event event = Google::eventFromJson(
            json(R"({"id": "d", "start": {"date": "2024-05-01"}, "end": {"date": "2024-05-02"}})"), QString());
        QVERIFY(event.isAllDay);
        QCOMPARE(event.timezone, QStringLiteral("UTC"));
        QCOMPARE(event.startTime, utc(2024, 5, 1));
        QCOMPARE(event.endTime.value(), utc(2024, 5, 2));
        const QJsonObject body = Google::eventToJson(event);
        QCOMPARE(body.value("start").toObject(), json(R"({"date": "2024-05-01"})"));
        QCOMPARE(body.value("end").toObject(), json(R"({"date": "2024-05-02"})"));

        // A local wall-clock time without offset is the machine's local time.
        const Event timed = Google::eventFromJson(
            json(R"({"id": "t", "start": {"dateTime": "2024-05-01T10:00:00.250"}})"), QString());
        QCOMPARE(timed.startTime, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::LocalTime));
    }

    void writesABody_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected"); // the keys compared, as JSON
        QTest::newRow("timed without end") << "timed"
            << R"({"start": {"dateTime": "2024-05-01T08:00:00.000Z", "timeZone": "UTC"},
                   "end": {"dateTime": "2024-05-01T09:00:00.000Z", "timeZone": "UTC"}, "status": "confirmed"})";
        QTest::newRow("all-day ending on its start day") << "allday"
            << R"({"start": {"date": "2024-05-01"}, "end": {"date": "2024-05-02"}})";
        QTest::newRow("reminders") << "reminders"
            << R"({"reminders": {"useDefault": false, "overrides": [{"method": "popup", "minutes": 10},
                                                                   {"method": "email", "minutes": 30}]}})";
        QTest::newRow("rule with skipped and added dates") << "rule"
            << R"({"recurrence": ["RRULE:FREQ=DAILY;COUNT=5", "EXDATE:20240502T080000Z", "RDATE;VALUE=DATE:20240601"]})";
    }

    void writesABody()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        Event event;
        event.title = QStringLiteral("T");
        event.startTime = utc(2024, 5, 1, 8);
        if (change == u"allday") {
            event.isAllDay = true;
            event.startTime = utc(2024, 5, 1);
            event.endTime = utc(2024, 5, 1);
        } else if (change == u"reminders") {
            event.reminders = {Reminder{}, Reminder{}};
            event.reminders[0].minutesBefore = 10;
            event.reminders[1].minutesBefore = 30;
            event.reminders[1].action = QStringLiteral("email");
        } else if (change == u"rule") {
            event.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=5");
            event.exceptionDates = QStringLiteral("[\"20240502T080000Z\"]");
            event.recurrenceDates = QStringLiteral("[\"20240601\"]");
        }
        const QJsonObject body = Google::eventToJson(event);
        const QJsonObject want = json(expected.toUtf8().constData());
        for (auto it = want.constBegin(); it != want.constEnd(); ++it)
            QCOMPARE(body.value(it.key()), it.value());
        QVERIFY(!body.contains("id") && !body.contains("attendees"));
        QCOMPARE(body.contains("reminders"), change == u"reminders");
        QCOMPARE(body.contains("recurrence"), change == u"rule");
    }

    // An update carries only the keys the record changed, so what the program does not model
    // (guests, conference data, HTML) stays as the server has it.
    void patchCarriesOnlyChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "none" << "{}";
        QTest::newRow("title") << "title" << R"({"summary": "Planning, moved"})";
        QTest::newRow("description removed") << "description" << R"({"description": ""})";
        QTest::newRow("reminders removed") << "reminders"
            << R"({"reminders": {"useDefault": false, "overrides": []}})";
        // In the series' own zone; the date form is cleared, as a patch merges into the stored start.
        QTest::newRow("moved") << "moved"
            << R"({"start": {"date": null, "dateTime": "2024-05-07T11:00:00-07:00", "timeZone": "America/Los_Angeles"},
                   "end": {"date": null, "dateTime": "2024-05-07T12:00:00-07:00", "timeZone": "America/Los_Angeles"}})";
        QTest::newRow("another week skipped") << "exdate"
            << R"({"recurrence": ["RRULE:FREQ=WEEKLY;BYDAY=TU", "EXDATE;TZID=America/Los_Angeles:20240514T100000,20240521T100000",
                                  "RDATE;VALUE=DATE:20240601"]})";
    }

    void patchCarriesOnlyChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        Event event = Google::eventFromJson(richSeries(), QStringLiteral("cal"));
        if (change == u"title")
            event.title = QStringLiteral("Planning, moved");
        else if (change == u"description")
            event.description.clear();
        else if (change == u"reminders")
            event.reminders.clear();
        else if (change == u"moved")
            event.startTime = event.startTime.addSecs(3600), event.endTime = event.endTime->addSecs(3600);
        else if (change == u"exdate")
            event.exceptionDates = QStringLiteral("[\"20240514T170000Z\",\"20240521T170000Z\"]");
        QCOMPARE(Google::eventPatchJson(event), json(expected.toUtf8().constData()));
    }

    void patchWithoutStoredResourceIsTheWholeBody()
    {
        Event event;
        event.title = QStringLiteral("New");
        event.startTime = utc(2024, 5, 1, 8);
        event.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        QCOMPARE(Google::eventPatchJson(event), Google::eventToJson(event));
    }

    // A moved occurrence shows once, at its new time; a cancelled one does not show.
    void occurrencesPairWithTheirSeries()
    {
        const SystemZone systemZone("Pacific/Auckland");
        Event master = Google::eventFromJson(richSeries(), QStringLiteral("cal"));
        master.exceptionDates.clear();
        const Event moved = Google::eventFromJson(json(R"({
            "id": "abc123_20240521T170000Z", "recurringEventId": "abc123", "summary": "Planning",
            "originalStartTime": {"dateTime": "2024-05-21T10:00:00-07:00", "timeZone": "America/Los_Angeles"},
            "start": {"dateTime": "2024-05-22T09:00:00-07:00"}, "end": {"dateTime": "2024-05-22T10:00:00-07:00"}})"),
                                                  QStringLiteral("cal"));
        QCOMPARE(moved.uid, QStringLiteral("abc123"));
        QCOMPARE(moved.masterEventUid, QStringLiteral("abc123"));
        QCOMPARE(moved.recurrenceId, QStringLiteral("20240521T170000Z"));
        QCOMPARE(moved.providerEventId, QStringLiteral("abc123_20240521T170000Z"));
        QVERIFY(!Google::cancelledOccurrenceFromJson(Google::eventToJson(moved)));

        const QJsonObject cancelled = json(R"({"id": "abc123_20240528T170000Z", "recurringEventId": "abc123",
            "status": "cancelled", "originalStartTime": {"dateTime": "2024-05-28T17:00:00Z"}})");
        const std::optional<CancelledOccurrence> exclusion = Google::cancelledOccurrenceFromJson(cancelled);
        QVERIFY(exclusion);
        QCOMPARE(exclusion->masterProviderId, QStringLiteral("abc123"));
        master.exceptionDates = QStringLiteral("[\"%1\"]").arg(exclusion->recurrenceId);

        const QList<Event> shown = expandRecurrences({master, moved}, utc(2024, 5, 20), utc(2024, 6, 1));
        QList<QDateTime> starts;
        for (const Event &occurrence : shown)
            starts.append(occurrence.startTime.toUTC());
        QCOMPARE(starts, (QList<QDateTime>{utc(2024, 5, 22, 16)}));
    }

    void allDayOccurrenceKeyMatchesTheSeries()
    {
        const SystemZone systemZone("America/Los_Angeles");
        const Event instance = Google::eventFromJson(
            json(R"({"id": "d_20240508", "recurringEventId": "d", "originalStartTime": {"date": "2024-05-08"},
                     "start": {"date": "2024-05-09"}, "end": {"date": "2024-05-10"}})"), QString());
        QCOMPARE(instance.recurrenceId, QStringLiteral("20240508T000000Z"));
    }
};

CALENDAR_TEST_MAIN(TestGoogleEventMapping)
#include "tst_eventmapping.moc"
