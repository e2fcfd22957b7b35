// test-env: TZ=America/New_York
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

namespace {

// Turns each LF into CR LF. Text that already holds CR LF must not be passed in, as it would end
// up with a second CR.
QString ics(const QString &lines)
{
    QString text = lines;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The body must end with a line break, or its last line would run into END:VEVENT. UID e1 is
// already written here, which is why bodies leave it out and tests expect it.
QString vevent(const QString &body)
{
    return ics(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e1\n") + body
               + QStringLiteral("END:VEVENT\nEND:VCALENDAR\n"));
}

// Same contract as vevent, with UID t1.
QString vtodo(const QString &body)
{
    return ics(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:t1\n") + body
               + QStringLiteral("END:VTODO\nEND:VCALENDAR\n"));
}

// A wrong count only prints a warning. For an empty list value(0) gives a default Event, so the
// caller's comparisons fail instead of an index going out of range. With several events the first
// is returned, and the warning is the only sign of the others.
Event onlyEvent(const QString &text)
{
    const QList<Event> events = parseIcsEvents(text);
    if (events.size() != 1)
        qWarning("expected one event, got %lld", qlonglong(events.size()));
    return events.value(0);
}

// Handles a wrong count as onlyEvent does: a warning, then the first task or a default one.
Task onlyTask(const QString &text)
{
    const QList<Task> tasks = parseIcsTasks(text);
    if (tasks.size() != 1)
        qWarning("expected one task, got %lld", qlonglong(tasks.size()));
    return tasks.value(0);
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

// A slot whose name ends in _data fills the table for the slot with the same name; the others
// build their input inline. Rows about local time build their expected value with Qt::LocalTime
// and so follow the zone of the process. Under the zone named at the top, local time differs from
// both UTC and Berlin, so mixing them up shows as a failure.
class TestIcalReader : public QObject
{
    Q_OBJECT

private slots:
    void unfold_data();
    void unfold();
    void contentLine_data();
    void contentLine();
    void unescape_data();
    void unescape();
    void dateTime_data();
    void dateTime();
    void duration_data();
    void duration();

    void eventFields();
    void eventTimes_data();
    void eventTimes();
    void eventRecurrenceIdInZone();
    void eventOrganizer();
    void eventExceptionAndRecurrenceDates();
    void allDayDaysWrittenAsMidnights_data();
    void allDayDaysWrittenAsMidnights();
    void eventAlarmsAndNestedComponents();
    void eventAlarmTriggers_data();
    void eventAlarmTriggers();
    void namesAreCaseInsensitive();
    void eventAttendees();
    void eventRawTextUsesCrLf();
    void incompleteComponentsAreDropped();

    void taskFields();
    void taskAlarms();
    void taskDueAndAlarmsFromOtherClients_data();
    void taskDueAndAlarmsFromOtherClients();
    void taskRowsPreferTheSeries();
    void taskCategories();
    void taskOwnProperties_data();
    void taskOwnProperties();

    void hostileInput_data();
    void hostileInput();
    void fuzzFindings();
};

void TestIcalReader::unfold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Unfolding takes away the line break and exactly one blank, so the two words join without a
    // space.
    QTest::newRow("blank continuation") << "SUMMARY:Team\r\n meeting" << QStringList { "SUMMARY:Teammeeting" };
    // A tab and two spaces follow the break. Only the tab goes, and the two spaces remain part of
    // the value.
    QTest::newRow("tab continuation, one char removed")
        << "A:x\n\t  y\nB:z" << QStringList { "A:x  y", "B:z" };
    // Text that ends in a line break gives one more, empty line at the end.
    QTest::newRow("bare LF like CR LF") << "A:1\nB:2\n" << QStringList { "A:1", "B:2", "" };
    // With nothing before it to join, the first line keeps its leading blank.
    QTest::newRow("first piece has no predecessor") << " A:1\r\nB:2" << QStringList { " A:1", "B:2" };
    QTest::newRow("empty pieces kept") << "A\r\n\r\nB\n" << QStringList { "A", "", "B", "" };
    // The continuation joins the empty line before it, not the A further up, so B stands alone.
    QTest::newRow("continuation of an empty line") << "A\r\n\r\n B" << QStringList { "A", "B" };
}

void TestIcalReader::unfold()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(unfoldIcsLines(text), lines);
}

void TestIcalReader::contentLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("value");
    // Only the first colon separates name and value; the one after Hi belongs to the value.
    QTest::newRow("plain") << "summary:Hi: there" << "SUMMARY" << "" << "Hi: there";
    QTest::newRow("params upper-cased names, values as written")
        << "DTSTART;tzid=Europe/Berlin;VALUE=date-time:20240301T090000" << "DTSTART"
        << "TZID=Europe/Berlin|VALUE=date-time" << "20240301T090000";
    // Without a colon the whole text becomes the upper-cased name, semicolon included, and no
    // parameters are split off.
    QTest::newRow("no colon") << "garbage;x=y" << "GARBAGE;X=Y" << "" << "";
    // flag has no equals sign and =v has no key, so neither becomes a parameter. The second A
    // replaces the first.
    QTest::newRow("pieces without = or starting with = skipped, last key wins")
        << "X;A=1;flag;=v;A=2:val" << "X" << "A=2" << "val";
    // The colon in the delegate's address and the semicolon in the name stand inside quotes and
    // split nothing. The quotes stay in the values, so code that uses a parameter has to deal with
    // them.
    QTest::newRow("quoted value keeps quotes and its colon")
        << "ATTENDEE;DELEGATED-FROM=\"mailto:a@x.org\";CN=\"Doe; J\":mailto:b@x.org" << "ATTENDEE"
        << "CN=\"Doe; J\"|DELEGATED-FROM=\"mailto:a@x.org\"" << "mailto:b@x.org";
    // The quote never closes. Honouring it would leave no colon to split at, so the line is cut at
    // its first colon and CN keeps its lone quote.
    QTest::newRow("unclosed quote falls back to the first colon")
        << "X;CN=\"abc:def" << "X" << "CN=\"abc" << "def";
}

void TestIcalReader::contentLine()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, params);
    QFETCH(QString, value);
    const ContentLine parsed = parseContentLine(line);
    QCOMPARE(parsed.name, name);
    QStringList pairs;
    for (auto it = parsed.params.constBegin(); it != parsed.params.constEnd(); ++it)
        pairs.append(it.key() + QLatin1Char('=') + it.value());
    // The table lists the pairs in sorted order, so the result does not depend on the order in
    // which the parameters are iterated.
    pairs.sort();
    QCOMPARE(pairs.join(QLatin1Char('|')), params);
    QCOMPARE(parsed.value, value);
    // No row uses the name MISSING, so the fallback has to come back each time.
    QCOMPARE(contentLineParam(parsed.params, QStringLiteral("MISSING"), QStringLiteral("fb")), QStringLiteral("fb"));
}

void TestIcalReader::unescape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Both \n and \N stand for a line break.
    QTest::newRow("all escapes") << R"(a\,b\;c\nd\Ne\\f)" << "a,b;c\nd\ne\\f";
    QTest::newRow("unknown escape stays") << R"(a\xb)" << R"(a\xb)";
    // Read from left to right, the two backslashes make one and the n after them is an ordinary
    // letter. Replacing one kind of escape after another, with \n first, would leave a backslash
    // followed by a line break.
    QTest::newRow("backslash before escape") << R"(\\n)" << R"(\n)";
    // A backslash with nothing after it escapes nothing and is kept.
    QTest::newRow("trailing backslash") << R"(end\)" << R"(end\)";
}

void TestIcalReader::unescape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(unescapeIcsText(text), expected);
}

void TestIcalReader::dateTime_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tzid");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("dateOnly");
    const QTimeZone berlin("Europe/Berlin");
    // A date is read as midnight UTC, whatever the local zone is.
    QTest::newRow("date") << "20240305" << "" << utc(2024, 3, 5) << true;
    // The shape of the value alone decides dateOnly: 30 February gives an invalid time but still
    // counts as a date.
    QTest::newRow("invalid date") << "20240230" << "" << QDateTime() << true;
    // The Z wins over the TZID, so this is 10:15 UTC and not 10:15 in Berlin.
    QTest::newRow("utc") << "20240305T101500Z" << "Europe/Berlin" << utc(2024, 3, 5, 10, 15) << false;
    QTest::newRow("named zone") << "20240305T090000" << "Europe/Berlin"
                                << QDateTime(QDate(2024, 3, 5), QTime(9, 0), berlin) << false;
    // parseContentLine leaves the quotes on parameter values, so they arrive here and must not
    // hide the zone's name.
    QTest::newRow("quoted zone") << "20240305T090000" << "\"Europe/Berlin\""
                                 << QDateTime(QDate(2024, 3, 5), QTime(9, 0), berlin) << false;
    QTest::newRow("unknown zone is local time") << "20240305T090000" << "Mars/Olympus"
                                                << QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime) << false;
    // The id is treated like any other unknown name and must not be followed into the file system.
    QTest::newRow("zone id that names a path is local time")
        << "20240305T090000" << "../../../../etc/localtime"
        << QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime) << false;
    QTest::newRow("floating") << "20240305T090000" << "" << QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime)
                              << false;
    QTest::newRow("bad hour") << "20240305T250000Z" << "" << QDateTime() << false;
    // QString::toInt takes a leading sign and would read +024 as the year 24, so a successful
    // conversion is not enough to accept a field.
    QTest::newRow("signs are not digits") << "+0240305T090000" << "" << QDateTime() << false;
    QTest::newRow("too long") << "20240305T0900000" << "" << QDateTime() << false;
}

void TestIcalReader::dateTime()
{
    QFETCH(QString, value);
    QFETCH(QString, tzid);
    QFETCH(QDateTime, expected);
    QFETCH(bool, dateOnly);
    QHash<QString, QString> params;
    if (!tzid.isEmpty())
        params.insert(QStringLiteral("TZID"), tzid);
    // Starts as the opposite of the expected answer, so a parser that leaves the flag untouched
    // fails the last comparison.
    bool isDateOnly = !dateOnly;
    const QDateTime parsed = parseIcsDateTime(value, params, &isDateOnly);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) {
        // QDateTime equality compares the instant only. The date and time checks also pin the wall
        // clock, so 09:00 in Berlin may not come back as 08:00 UTC.
        QCOMPARE(parsed, expected);
        QCOMPARE(parsed.date(), expected.date());
        QCOMPARE(parsed.time(), expected.time());
    }
    QCOMPARE(isDateOnly, dateOnly);
}

void TestIcalReader::duration_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("hours and minutes") << "PT1H30M" << qint64(5400);
    // A sign in front, minus or plus, makes the result zero. Code that reads a trigger such as
    // -PT15M therefore cannot get its length by passing in the signed text.
    QTest::newRow("negative") << "-PT1H" << qint64(0);
    QTest::newRow("plus sign") << "+PT1H" << qint64(0);
    // Before the T an M means months, counted as 30 days each: 30 * 86400 = 2592000. After the T
    // it means minutes.
    QTest::newRow("month before T") << "P1M" << qint64(2592000);
    QTest::newRow("week") << "P2W" << qint64(1209600);
    QTest::newRow("days and time") << "P1DT2H3S" << qint64(86400 + 7200 + 3);
    // Hours and seconds only count after the T, so neither number adds anything here.
    QTest::newRow("H and S before T ignored") << "P1H2S" << qint64(0);
    // The 30 has no unit after it and is dropped, which leaves 5 * 60 = 300.
    QTest::newRow("trailing digits ignored") << "PT5M30" << qint64(300);
    QTest::newRow("empty") << "" << qint64(0);
    // The result stops at 100000000000000 seconds. That still fits in a qint64 after conversion to
    // milliseconds, so a time can be moved by it without the number wrapping.
    QTest::newRow("huge values are held, not wrapped") << "P99999999999999999999999W" << qint64(100000000000000);
}

void TestIcalReader::duration()
{
    QFETCH(QString, value);
    QFETCH(qint64, seconds);
    QCOMPARE(parseIcsDuration(value), seconds);
}

void TestIcalReader::eventFields()
{
    // Besides one line per field, the body holds lines that must lose: a SIBLING relation ahead of
    // the plain ones, a second plain relation, and a PHONE conference after the VIDEO one.
    const Event event = onlyEvent(vevent(QStringLiteral(
        "SUMMARY:Review\\, final\n"
        "DESCRIPTION:Line one\\nLine two\n"
        "LOCATION:Room 4\\; east\n"
        "DTSTART:20240301T090000Z\n"
        "DTEND:20240301T100000Z\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\n"
        "STATUS:TENTATIVE\n"
        "SEQUENCE:3\n"
        "URL:https://example.org/e/1\n"
        "CREATED:20240101T000000Z\n"
        "LAST-MODIFIED:20240102T000000Z\n"
        "RELATED-TO;RELTYPE=SIBLING:other\n"
        "RELATED-TO:task-1\n"
        "RELATED-TO:task-2\n"
        "GEO:52.52;13.405\n"
        "CONFERENCE;VALUE=URI;FEATURE=VIDEO:https://meet.example.org/abc\n"
        "CONFERENCE;VALUE=URI;FEATURE=PHONE:tel:+1-555-0100\n")));
    QCOMPARE(event.uid, QStringLiteral("e1"));
    // The reader fills uid from the text and leaves id empty.
    QVERIFY(event.id.isEmpty());
    QCOMPARE(event.title, QStringLiteral("Review, final"));
    QCOMPARE(event.description, QStringLiteral("Line one\nLine two"));
    QCOMPARE(event.location, QStringLiteral("Room 4; east"));
    QCOMPARE(event.startTime, utc(2024, 3, 1, 9));
    QCOMPARE(event.endTime.value(), utc(2024, 3, 1, 10));
    QCOMPARE(event.recurrenceRule, QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE"));
    // The status is stored in lower case, however the text writes it.
    QCOMPARE(event.status, QStringLiteral("tentative"));
    QCOMPARE(event.sequence, 3);
    QCOMPARE(event.eventUrl, QStringLiteral("https://example.org/e/1"));
    QCOMPARE(event.created, utc(2024, 1, 1));
    QCOMPARE(event.lastModified, utc(2024, 1, 2));
    // The SIBLING line is passed over, and of the two plain lines the first one wins.
    QCOMPARE(event.relatedToUid, QStringLiteral("task-1"));
    QCOMPARE(event.geoLocation, QStringLiteral("52.52;13.405"));
    // The PHONE line comes later and must not replace the VIDEO link.
    QCOMPARE(event.conferenceUrl, QStringLiteral("https://meet.example.org/abc"));
    // There is no TZID on the start, so the name comes from its trailing Z.
    QCOMPARE(event.timezone, QStringLiteral("UTC"));
    // Without a RECURRENCE-ID the event is a master or a single event, and both fields that tie an
    // occurrence to its series stay empty.
    QVERIFY(event.recurrenceId.isEmpty());
    QVERIFY(event.masterEventUid.isEmpty());
}

void TestIcalReader::eventTimes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("startText"); // wall time in the value's own zone
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QString>("timezone");
    QTest::addColumn<QDateTime>("end"); // invalid: no end
    const QTimeZone berlin("Europe/Berlin");
    // A date start is held as midnight UTC, with UTC as its zone name. No end is made up for it.
    QTest::newRow("all-day date") << "DTSTART;VALUE=DATE:20240305\n" << utc(2024, 3, 5) << "2024-03-05 00:00"
                                  << true << "UTC" << QDateTime();
    QTest::newRow("known zone") << "DTSTART;TZID=Europe/Berlin:20240305T090000\n"
                                << QDateTime(QDate(2024, 3, 5), QTime(9, 0), berlin) << "2024-03-05 09:00" << false
                                << "Europe/Berlin" << QDateTime();
    // The time falls back to local, yet the zone's name is kept as written although it cannot be
    // resolved.
    QTest::newRow("unknown zone keeps its name, local wall time")
        << "DTSTART;TZID=Custom Zone:20240305T090000\n"
        << QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime) << "2024-03-05 09:00" << false << "Custom Zone"
        << QDateTime();
    QTest::newRow("duration gives the end") << "DTSTART:20240305T090000Z\nDURATION:PT1H30M\n" << utc(2024, 3, 5, 9)
                                            << "2024-03-05 09:00" << false << "UTC" << utc(2024, 3, 5, 10, 30);
    // The signed duration reads as zero, and the end is then left unset instead of being made
    // equal to the start.
    QTest::newRow("negative duration, no end") << "DTSTART:20240305T090000Z\nDURATION:-PT1H\n" << utc(2024, 3, 5, 9)
                                               << "2024-03-05 09:00" << false << "UTC" << QDateTime();
    // Thirty days after 5 March is 4 April; a calendar month would have given 5 April.
    QTest::newRow("month duration is 30 days") << "DTSTART:20240305T090000Z\nDURATION:P1M\n" << utc(2024, 3, 5, 9)
                                               << "2024-03-05 09:00" << false << "UTC" << utc(2024, 4, 4, 9);
    // The end is ten minutes after the start, from DTEND, although DURATION stands later in the
    // text.
    QTest::newRow("DTEND wins over DURATION") << "DTSTART:20240305T090000Z\nDTEND:20240305T091000Z\nDURATION:PT1H\n"
                                              << utc(2024, 3, 5, 9) << "2024-03-05 09:00" << false << "UTC"
                                              << utc(2024, 3, 5, 9, 10);
}

void TestIcalReader::eventTimes()
{
    QFETCH(QString, body);
    QFETCH(QDateTime, start);
    QFETCH(QString, startText);
    QFETCH(bool, allDay);
    QFETCH(QString, timezone);
    QFETCH(QDateTime, end);
    const Event event = onlyEvent(vevent(body));
    QCOMPARE(event.startTime, start);
    // The comparison above accepts the same instant in any zone. The formatted text also proves
    // that the value kept its own zone's wall time.
    QCOMPARE(event.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")), startText);
    QCOMPARE(event.isAllDay, allDay);
    QCOMPARE(event.timezone, timezone);
    QCOMPARE(event.endTime.has_value(), end.isValid());
    if (end.isValid())
        QCOMPARE(*event.endTime, end);
}

void TestIcalReader::eventRecurrenceIdInZone()
{
    const Event event = onlyEvent(vevent(QStringLiteral("RECURRENCE-ID;TZID=Europe/Berlin:20240110T090000\n"
                                                        "DTSTART;TZID=Europe/Berlin:20240110T100000\n")));
    // Berlin is one hour ahead of UTC in January, so 09:00 becomes 080000Z. The id names the
    // original time of the occurrence and not the 10:00 it was moved to.
    QCOMPARE(event.recurrenceId, QStringLiteral("20240110T080000Z"));
    // An occurrence shares its UID with the series, so the master's UID is the event's own.
    QCOMPARE(event.masterEventUid, QStringLiteral("e1"));

    const Event unreadable = onlyEvent(vevent(QStringLiteral("RECURRENCE-ID:not-a-date\n")));
    // An unreadable id is kept as written. Dropping it would make the occurrence look like a
    // master, whose recurrenceId is empty. This event has no DTSTART either and is still returned.
    QCOMPARE(unreadable.recurrenceId, QStringLiteral("not-a-date"));
}

void TestIcalReader::eventOrganizer()
{
    // The mailto prefix is removed in any letter case, and the comma inside the quoted name splits
    // nothing.
    const Event capitals = onlyEvent(vevent(QStringLiteral("ORGANIZER;CN=\"Doe, Jane\":MAILTO:jane@example.org\n")));
    QCOMPARE(capitals.organizerEmail, QStringLiteral("jane@example.org"));
    // Organizer names keep their quotes, while eventAttendees expects attendee names without them.
    QCOMPARE(capitals.organizerName, QStringLiteral("\"Doe, Jane\""));
    // The quoted SENT-BY holds a mailto address of its own, which must not be taken for the value.
    const Event lower = onlyEvent(vevent(QStringLiteral(
        "ORGANIZER;SENT-BY=\"mailto:assistant@example.org\";CN=Jane:mailto:jane@example.org\n")));
    QCOMPARE(lower.organizerEmail, QStringLiteral("jane@example.org"));
    QCOMPARE(lower.organizerName, QStringLiteral("Jane"));
}

void TestIcalReader::eventExceptionAndRecurrenceDates()
{
    // Several lines and comma lists add up; dates stay dates, date-times become UTC.
    const Event event = onlyEvent(vevent(QStringLiteral(
        "DTSTART;TZID=Europe/Berlin:20240101T090000\n"
        "RRULE:FREQ=DAILY\n"
        "EXDATE;TZID=Europe/Berlin:20240102T090000,20240103T090000\n"
        "EXDATE:20240110T080000Z\n"
        "EXDATE;VALUE=DATE:20240120\n"
        "EXDATE:garbage,20240111T080000Z\n"
        "RDATE:20240201T120000Z\n"
        "RDATE;VALUE=PERIOD:20240301T120000Z/PT2H,20240302T120000Z/20240302T130000Z\n")));
    // Berlin's 09:00 in January is 08:00 UTC. The result is one JSON array in the order of the
    // text, and the unreadable entry is left out without losing the good one after it on the same
    // line.
    QCOMPARE(event.exceptionDates, QStringLiteral(R"(["20240102T080000Z","20240103T080000Z","20240110T080000Z",)"
                                                  R"("20240120","20240111T080000Z"])"));
    // A period keeps its second half, a length or an end time, behind the slash. Only single times
    // and periods of this form are expected in the array.
    QCOMPARE(event.recurrenceDates, QStringLiteral(R"(["20240201T120000Z","20240301T120000Z/PT2H",)"
                                                   R"("20240302T120000Z/20240302T130000Z"])"));
}

void TestIcalReader::allDayDaysWrittenAsMidnights_data()
{
    QTest::addColumn<QString>("day"); // an EXDATE, RDATE or RECURRENCE-ID line's parameters and value
    QTest::newRow("date") << QStringLiteral(";VALUE=DATE:20270310");
    QTest::newRow("UTC midnight") << QStringLiteral(":20270310T000000Z");
    QTest::newRow("Berlin midnight") << QStringLiteral(";TZID=Europe/Berlin:20270310T000000");
    // Midnight in Tokyo is 15:00 UTC on 9 March, so converting to UTC before taking the date would
    // hit the wrong day.
    QTest::newRow("Tokyo midnight") << QStringLiteral(";TZID=Asia/Tokyo:20270310T000000");
    QTest::newRow("Auckland midnight") << QStringLiteral(";TZID=Pacific/Auckland:20270310T000000");
    QTest::newRow("New York midnight") << QStringLiteral(";TZID=America/New_York:20270310T000000");
    QTest::newRow("floating midnight") << QStringLiteral(":20270310T000000");
}

// The days of an all-day series written as midnights of a zone, east or west of UTC, or floating
// (not conformant, but seen): each names its own date, as a date would.
void TestIcalReader::allDayDaysWrittenAsMidnights()
{
    QFETCH(QString, day);
    const QString series = QStringLiteral("DTSTART;VALUE=DATE:20270308\nSUMMARY:Shift\nRRULE:FREQ=DAILY;COUNT=5\n");
    // Reads, expands and lists the occurrences as day and title. The window from 1 to 20 March
    // leaves room on both sides of the series, so an occurrence that slips by a day still shows up
    // in the list. Sorting makes the result independent of the order of expansion.
    const auto shown = [](const QString &text) {
        QStringList days;
        const QDateTime from(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2027, 3, 20), QTime(0, 0), Qt::UTC);
        for (const Event &occurrence : expandRecurrences(parseIcsEvents(text), from, to))
            days.append(occurrence.startTime.date().toString(QStringLiteral("dd")) + u' ' + occurrence.title);
        days.sort();
        return days;
    };

    const QString excluded = vevent(series + QStringLiteral("EXDATE") + day + u'\n');
    // The series runs from 8 to 12 March, and only the 10th may go. An exclusion that matched no
    // day would leave all five.
    QCOMPARE(shown(excluded), (QStringList{"08 Shift", "09 Shift", "11 Shift", "12 Shift"}));

    // COUNT=2 yields only the 8th and 9th, so the 10th can come from nowhere but the RDATE.
    const QString added = vevent(QStringLiteral("DTSTART;VALUE=DATE:20270308\nSUMMARY:Shift\nRRULE:FREQ=DAILY;COUNT=2\nRDATE")
                                 + day + u'\n');
    QCOMPARE(shown(added), (QStringList{"08 Shift", "09 Shift", "10 Shift"}));

    // The second VEVENT shares the UID and stands in for the 10th. If its id matched no occurrence
    // of the series, the plain shift of that day would be listed beside the late one.
    const QString moved = ics(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e1\n") + series
                              + QStringLiteral("END:VEVENT\nBEGIN:VEVENT\nUID:e1\nRECURRENCE-ID") + day
                              + QStringLiteral("\nDTSTART;VALUE=DATE:20270310\nSUMMARY:Late shift\nEND:VEVENT\nEND:VCALENDAR\n"));
    QCOMPARE(shown(moved), (QStringList{"08 Shift", "09 Shift", "10 Late shift", "11 Shift", "12 Shift"}));
}

void TestIcalReader::eventAlarmsAndNestedComponents()
{
    // A VALARM's own DESCRIPTION, UID, SUMMARY and ATTENDEE must not become the event's.
    const Event event = onlyEvent(vevent(QStringLiteral(
        "SUMMARY:Dentist\n"
        "DESCRIPTION:Bring the card\n"
        "BEGIN:VALARM\n"
        "UID:alarm-uid\n"
        "ACTION:AUDIO\n"
        "DESCRIPTION:Reminder text\n"
        "SUMMARY:Alarm summary\n"
        "ATTENDEE:mailto:alarm@example.org\n"
        "TRIGGER;RELATED=START:-PT15M\n"
        "DURATION:PT5M\n"
        "END:VALARM\n"
        "BEGIN:VALARM\n"
        "TRIGGER;VALUE=DATE-TIME:20240101T080000Z\n"
        "ACTION:DISPLAY\n"
        "END:VALARM\n"
        "BEGIN:VALARM\n"
        "TRIGGER:PT0S\n"
        "END:VALARM\n"
        "BEGIN:X-SOMETHING\n"
        "LOCATION:Nested location\n"
        "END:X-SOMETHING\n"
        "DTSTART:20240301T090000Z\n")));
    QCOMPARE(event.uid, QStringLiteral("e1"));
    QCOMPARE(event.title, QStringLiteral("Dentist"));
    QCOMPARE(event.description, QStringLiteral("Bring the card"));
    // Properties inside a component of an unknown kind are kept away from the event as well.
    QVERIFY(event.location.isEmpty());
    QVERIFY(event.attendees.isEmpty());
    // The DURATION belongs to the alarm, so it must not give the event an end five minutes after
    // its start.
    QVERIFY(!event.endTime.has_value());
    // DTSTART follows the nested components, so reading has to be back at the event's own level by
    // then.
    QCOMPARE(event.startTime, utc(2024, 3, 1, 9));
    // Three alarms are written and two come back: the one with an absolute date-time trigger gives
    // no reminder.
    QCOMPARE(event.reminders.size(), 2);
    QCOMPARE(event.reminders[0].minutesBefore, 15);
    QCOMPARE(event.reminders[0].action, QStringLiteral("audio"));
    QCOMPARE(event.reminders[1].minutesBefore, 0);
    // The last alarm names no ACTION, and display is the default.
    QCOMPARE(event.reminders[1].action, QStringLiteral("display"));
}

void TestIcalReader::eventAlarmTriggers_data()
{
    // The alarm comes before the times it may relate to, as servers often write it.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("times");
    QTest::addColumn<int>("minutesBefore");  // -1: no reminder

    const QString hour = QStringLiteral("DTSTART:20240301T090000Z\nDTEND:20240301T100000Z\n");
    QTest::newRow("before the start") << "TRIGGER:-PT15M" << hour << 15;
    // A reminder counts minutes before the start, so a trigger after it has no number to store.
    QTest::newRow("after the start") << "TRIGGER:PT15M" << hour << -1;
    QTest::newRow("after the start, plus sign") << "TRIGGER:+PT15M" << hour << -1;
    QTest::newRow("related start") << "TRIGGER;RELATED=START:-PT1H" << hour << 60;
    // Fifteen minutes before the 10:00 end is 09:45, which is already after the 09:00 start.
    QTest::newRow("before the end, after the start") << "TRIGGER;RELATED=END:-PT15M" << hour << -1;
    // Ninety minutes before 10:00 is 08:30, which is 30 minutes before the start.
    QTest::newRow("before the end and the start") << "TRIGGER;RELATED=END:-PT90M" << hour << 30;
    // The end equals the start here, so the result is a real reminder at 0 minutes, which is not
    // the same as having none. The parameter value end also counts in lower case.
    QTest::newRow("at the end of a zero-length event")
        << "TRIGGER;RELATED=end:PT0S" << "DTSTART:20240301T090000Z\nDTEND:20240301T090000Z\n" << 0;
    // The start plus 30 minutes puts the end at 09:30. Taking 45 minutes off gives 08:45, 15
    // before the start.
    QTest::newRow("before the end given by a duration")
        << "TRIGGER;RELATED=END:-PT45M" << "DTSTART:20240301T090000Z\nDURATION:PT30M\n" << 15;
    // An all-day event without DTEND lasts one day, so it ends at midnight on 2 March. Going back
    // 25 hours leads to 23:00 on 29 February, 60 minutes before the start.
    QTest::newRow("before the end of a day without DTEND")
        << "TRIGGER;RELATED=END:-P1DT1H" << "DTSTART;VALUE=DATE:20240301\n" << 60;
}

void TestIcalReader::eventAlarmTriggers()
{
    QFETCH(QString, trigger);
    QFETCH(QString, times);
    QFETCH(int, minutesBefore);

    const QString text = vevent(QStringLiteral("BEGIN:VALARM\nACTION:DISPLAY\n") + trigger
                                + QStringLiteral("\nEND:VALARM\n") + times);
    const Event event = onlyEvent(text);
    if (minutesBefore < 0) {
        QVERIFY(event.reminders.isEmpty());
        QVERIFY(event.rawIcalendar.contains(trigger));  // the alarm stays in the text
    } else {
        QCOMPARE(event.reminders.size(), 1);
        QCOMPARE(event.reminders.first().minutesBefore, minutesBefore);
    }
}

void TestIcalReader::namesAreCaseInsensitive()
{
    // Mixes the letter case of component, property and parameter names. The event and the task
    // share one text, and each parser must pick out its own kind only.
    const QString text = ics(QStringLiteral("Begin:VCalendar\nbegin:vevent\nUid:e1\nSummary:Lower case\n"
                                            "dtStart;tzid=Europe/Berlin:20240301T090000\n"
                                            "Begin:VAlarm\nTrigger:-PT5M\nEnd:VAlarm\nEnd:VEvent\n"
                                            "BEGIN:vtodo\nuid:t1\nsummary:Task\ndue:20240302T100000Z\nend:VTODO\n"
                                            "End:VCalendar\n"));
    const Event event = onlyEvent(text);
    QCOMPARE(event.uid, QStringLiteral("e1"));
    QCOMPARE(event.title, QStringLiteral("Lower case"));
    QCOMPARE(event.startTime, QDateTime(QDate(2024, 3, 1), QTime(9, 0), QTimeZone("Europe/Berlin")));
    QCOMPARE(event.reminders.size(), 1);
    QCOMPARE(event.reminders.first().minutesBefore, 5);
    const Task task = onlyTask(text);
    QCOMPARE(task.title, QStringLiteral("Task"));
    QCOMPARE(task.dueDate.value_or(QDateTime()), utc(2024, 3, 2, 10));
}

void TestIcalReader::eventAttendees()
{
    // The delegate's mailto stands inside quotes ahead of the real address, and the first name
    // holds a comma, so splitting without regard to quotes would break the first line.
    const Event event = onlyEvent(vevent(QStringLiteral(
        "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=\"Doe, Ann\";"
        "DELEGATED-FROM=\"mailto:boss@example.org\":mailto:ann@example.org\n"
        "ATTENDEE;ROLE=OPT-PARTICIPANT;PARTSTAT=TENTATIVE;CN=Bo:MAILTO:bo@example.org\n"
        "ATTENDEE;ROLE=CHAIR;CUTYPE=ROOM:room@example.org\n")));
    QCOMPARE(event.attendees.size(), 3);
    const Attendee &ann = event.attendees[0];
    QCOMPARE(ann.email, QStringLiteral("ann@example.org"));
    // The quotes around the name are removed here. Role, status and type are mapped to the
    // program's own lower-case words, such as required for REQ-PARTICIPANT.
    QCOMPARE(ann.name, QStringLiteral("Doe, Ann"));
    QCOMPARE(ann.role, QStringLiteral("required"));
    QCOMPARE(ann.status, QStringLiteral("accepted"));
    QCOMPARE(ann.type, QStringLiteral("individual"));
    QVERIFY(ann.rsvp);
    const Attendee &bo = event.attendees[1];
    QCOMPARE(bo.email, QStringLiteral("bo@example.org"));
    QCOMPARE(bo.role, QStringLiteral("optional"));
    QCOMPARE(bo.status, QStringLiteral("tentative"));
    // A missing CUTYPE leaves the type empty and a missing RSVP means false.
    QVERIFY(bo.type.isEmpty());
    QVERIFY(!bo.rsvp);
    const Attendee &room = event.attendees[2];
    // An address without the mailto prefix is taken as it stands.
    QCOMPARE(room.email, QStringLiteral("room@example.org"));
    QCOMPARE(room.role, QStringLiteral("chair"));
    // The line has no PARTSTAT, so the status falls back to needs-action.
    QCOMPARE(room.status, QStringLiteral("needs-action"));
    QCOMPARE(room.type, QStringLiteral("room"));
}

void TestIcalReader::eventRawTextUsesCrLf()
{
    const QString text = QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:X\nEND:VTIMEZONE\n"
                                        "BEGIN:VEVENT\nUID:a\nSUMMARY:Long\n  title\nEND:VEVENT\n"
                                        "BEGIN:VEVENT\nUID:b\nEND:VEVENT\nEND:VCALENDAR\n");
    const QList<Event> events = parseIcsEvents(text);
    QCOMPARE(events.size(), 2);
    // The folded line starts with two spaces. Unfolding removes one of them and the other
    // separates the words.
    QCOMPARE(events[0].title, QStringLiteral("Long title"));
    // The raw text is a calendar of its own with a fresh header and only this event in it. The
    // time zone block and the second event are left out, and the folded line is written out as
    // one.
    QCOMPARE(events[0].rawIcalendar,
             QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Long title\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    QCOMPARE(events[1].uid, QStringLiteral("b"));
    // The same input with CR LF must give the identical raw text, so the line ends of the source
    // leave no trace.
    QCOMPARE(parseIcsEvents(ics(text)).value(0).rawIcalendar, events[0].rawIcalendar);
}

void TestIcalReader::incompleteComponentsAreDropped()
{
    QVERIFY(parseIcsEvents(QStringLiteral("BEGIN:VEVENT\nSUMMARY:no uid\nEND:VEVENT\n")).isEmpty());
    // An event counts only once its END line has been read, so a cut-off file does not deliver
    // half an event.
    QVERIFY(parseIcsEvents(QStringLiteral("BEGIN:VEVENT\nUID:x\nSUMMARY:no end\n")).isEmpty());
    QVERIFY(parseIcsTasks(QStringLiteral("BEGIN:VTODO\nSUMMARY:no uid\nEND:VTODO\n")).isEmpty());
    QVERIFY(parseIcsTasks(QStringLiteral("BEGIN:VTODO\nUID:x\n")).isEmpty());
    // A BEGIN inside an unfinished VEVENT starts over.
    const QList<Event> restarted
        = parseIcsEvents(QStringLiteral("BEGIN:VEVENT\nUID:lost\nBEGIN:VEVENT\nUID:kept\nEND:VEVENT\n"));
    QCOMPARE(restarted.size(), 1);
    QCOMPARE(restarted[0].uid, QStringLiteral("kept"));
    QVERIFY(parseIcsEvents(QString()).isEmpty());
}

void TestIcalReader::taskFields()
{
    const Task task = onlyTask(vtodo(QStringLiteral(
        "SUMMARY:Buy milk\\, eggs\n"
        "DESCRIPTION:Two\\nlines\n"
        "DTSTART;TZID=Europe/Berlin:20240301T090000\n"
        "DUE;VALUE=DATE:20240305\n"
        "COMPLETED:20240304T120000Z\n"
        "STATUS:COMPLETED\n"
        "PRIORITY:5\n"
        "PERCENT-COMPLETE:40\n"
        "RRULE:FREQ=WEEKLY\n"
        "RELATED-TO:parent-1\n"
        "RELATED-TO;RELTYPE=PARENT:parent-2\n"
        "RELATED-TO;RELTYPE=CHILD:child\n"
        "SEQUENCE:2\n"
        "CREATED:20240101T000000Z\n"
        "LAST-MODIFIED:20240102T000000Z\n")));
    QCOMPARE(task.uid, QStringLiteral("t1"));
    QCOMPARE(task.title, QStringLiteral("Buy milk, eggs"));
    QCOMPARE(task.description, QStringLiteral("Two\nlines"));
    // Berlin's 09:00 on 1 March is 08:00 UTC.
    QCOMPARE(task.startDate.value(), utc(2024, 3, 1, 8));
    QVERIFY(!task.startIsDateOnly);
    // A due given as a date is held as midnight UTC; dueIsDateOnly is what tells it from a real
    // midnight.
    QCOMPARE(task.dueDate.value(), utc(2024, 3, 5));
    QVERIFY(task.dueIsDateOnly);
    QCOMPARE(task.completedDate.value(), utc(2024, 3, 4, 12));
    QCOMPARE(task.status, QStringLiteral("completed"));
    QCOMPARE(task.priority, 5);
    // The 40 is kept as written although the status says completed. The reader does not bring the
    // two into line.
    QCOMPARE(task.percentComplete, 40);
    QCOMPARE(task.recurrenceRule, QStringLiteral("FREQ=WEEKLY"));
    // The line marked PARENT is chosen over the unmarked one before it, and the CHILD line after
    // it changes nothing.
    QCOMPARE(task.parentTaskUid, QStringLiteral("parent-2"));
    QCOMPARE(task.sequence, 2);
    QCOMPARE(task.created, utc(2024, 1, 1));
    QCOMPARE(task.lastModified, utc(2024, 1, 2));
    // The raw text of a task is the bare VTODO, without the calendar wrapper that an event's raw
    // text gets.
    QVERIFY(task.rawIcalendar.startsWith(QStringLiteral("BEGIN:VTODO\r\nUID:t1\r\n")));
    QVERIFY(task.rawIcalendar.endsWith(QStringLiteral("END:VTODO\r\n")));
}

void TestIcalReader::taskAlarms()
{
    const Task task = onlyTask(vtodo(QStringLiteral(
        "DUE:20240305T090000Z\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Not the task's\nTRIGGER;RELATED=END:-PT15M\nEND:VALARM\n"
        "BEGIN:VALARM\nTRIGGER:PT0S\nEND:VALARM\n"
        "BEGIN:VALARM\nTRIGGER;VALUE=DATE-TIME:20240305T080000Z\nEND:VALARM\n"
        "BEGIN:X-NESTED\nSUMMARY:Not the task's either\nEND:X-NESTED\n")));
    QVERIFY(task.description.isEmpty());
    QVERIFY(task.title.isEmpty());
    // The alarm with the absolute time is left out here too. With no start in the task, the plain
    // PT0S trigger counts from the due.
    QCOMPARE(task.reminders.size(), 2);
    QCOMPARE(task.reminders[0].minutesBefore, 15);
    QCOMPARE(task.reminders[0].action, QStringLiteral("display"));
    QCOMPARE(task.reminders[1].minutesBefore, 0);
}

// Dates and alarms as other clients write them: a start with a DURATION gives the due; a due
// before the start keeps its alarms, counted back from the due by their own offsets.
void TestIcalReader::taskDueAndAlarmsFromOtherClients_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<bool>("dueIsDateOnly");
    // A task's reminders are counted back from its due when it has one.
    QTest::addColumn<QList<int>>("minutesBefore");
    const QString alarm = QStringLiteral("BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM\n");
    // 09:00 plus two and a half hours makes the due 11:30. The alarm relates to the start and
    // rings at 08:45, which is 165 minutes before the due.
    QTest::newRow("timed start and duration")
        << QStringLiteral("DTSTART:20260310T090000Z\nDURATION:PT2H30M\n") + alarm << utc(2026, 3, 10, 11, 30)
        << false << QList<int>{165};
    // A date start with a length in whole days gives a due that is a date as well.
    QTest::newRow("date start and whole days")
        << QStringLiteral("DTSTART;VALUE=DATE:20260310\nDURATION:P2D\n") << utc(2026, 3, 12) << true << QList<int>{};
    // Berlin's clocks go forward on 29 March 2026. 09:00 is 08:00 UTC on the 28th but 07:00 UTC on
    // the 29th, so a day keeps the wall time; adding 24 hours would give 08:00 UTC.
    QTest::newRow("zoned start and a day across the clock change")
        << QStringLiteral("DTSTART;TZID=Europe/Berlin:20260328T090000\nDURATION:P1D\n") << utc(2026, 3, 29, 7)
        << false << QList<int>{};
    QTest::newRow("due wins over duration")
        << QStringLiteral("DTSTART:20260310T090000Z\nDUE:20260311T090000Z\nDURATION:PT1H\n") << utc(2026, 3, 11, 9)
        << false << QList<int>{};
    // The ten minutes belong to the alarm, so the task gets no due. The reminder is then the
    // trigger's own five minutes.
    QTest::newRow("duration of an alarm is not the task's")
        << QStringLiteral("DTSTART:20260310T090000Z\nBEGIN:VALARM\nTRIGGER:-PT5M\nDURATION:PT10M\nREPEAT:2\nEND:VALARM\n")
        << QDateTime() << false << QList<int>{5};
    // Measured from the start, the plain alarm would ring on 12 March, two days after the due. Its
    // 15 minutes are kept as they are instead, beside the 60 of the alarm that relates to the end.
    QTest::newRow("due before start")
        << QStringLiteral("DTSTART:20260312T090000Z\nDUE:20260310T090000Z\n") + alarm
               + QStringLiteral("BEGIN:VALARM\nTRIGGER;RELATED=END:-PT1H\nEND:VALARM\n")
        << utc(2026, 3, 10, 9) << false << QList<int>{15, 60};
}

void TestIcalReader::taskDueAndAlarmsFromOtherClients()
{
    QFETCH(QString, body);
    QFETCH(QDateTime, due);
    QFETCH(bool, dueIsDateOnly);
    QFETCH(QList<int>, minutesBefore);
    const Task task = onlyTask(vtodo(body));
    // An unset due turns into an invalid QDateTime, so one comparison covers tasks with and
    // without a due.
    QCOMPARE(task.dueDate.value_or(QDateTime()).toUTC(), due.isValid() ? due.toUTC() : QDateTime());
    // The flag says nothing about a task without a due, so it is left unchecked there.
    if (due.isValid())
        QCOMPARE(task.dueIsDateOnly, dueIsDateOnly);
    QList<int> minutes;
    for (const Reminder &reminder : task.reminders)
        minutes.append(reminder.minutesBefore);
    QCOMPARE(minutes, minutesBefore);
}

// A resource's rows: one per UID, the series' master wherever it stands among its occurrences.
void TestIcalReader::taskRowsPreferTheSeries()
{
    const QString text = ics(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\n"
        "BEGIN:VTODO\nUID:s\nRECURRENCE-ID;VALUE=DATE:20260302\nSUMMARY:done one\nSTATUS:COMPLETED\nEND:VTODO\n"
        "BEGIN:VTODO\nUID:only\nRECURRENCE-ID;VALUE=DATE:20260302\nSUMMARY:lone occurrence\nEND:VTODO\n"
        "BEGIN:VTODO\nUID:s\nSUMMARY:series\nRRULE:FREQ=WEEKLY\nEND:VTODO\n"
        "BEGIN:VTODO\nUID:s\nRECURRENCE-ID;VALUE=DATE:20260309\nSUMMARY:later one\nEND:VTODO\n"
        "END:VCALENDAR\n"));
    // The plain parser returns each VTODO as it stands, occurrences included.
    QCOMPARE(parseIcsTasks(text).size(), 4);
    const QList<Task> rows = parseIcsTaskRows(text);
    QCOMPARE(rows.size(), 2);
    // The master of s is third in the text, behind one of its occurrences. It still takes the
    // first row, because its UID was met first.
    QCOMPARE(rows.at(0).title, QStringLiteral("series"));
    QCOMPARE(rows.at(0).recurrenceRule, QStringLiteral("FREQ=WEEKLY"));
    // This UID has no master in the text, so its single occurrence fills the row.
    QCOMPARE(rows.at(1).title, QStringLiteral("lone occurrence"));
}

void TestIcalReader::taskCategories()
{
    // Escaped commas stay inside a category; blank pieces give empty categories; lines add up.
    const Task task = onlyTask(vtodo(QStringLiteral("CATEGORIES:Home\\, garden, Work,  ,,Errands\\;x\n"
                                                    "CATEGORIES:Second line\n")));
    // Between Work and Errands stand a piece of two blanks and an entirely empty one. Together
    // they yield a single empty category. Blanks around a name are trimmed, but those inside Home,
    // garden stay.
    QCOMPARE(task.categories,
             QStringList({ "Home, garden", "Work", "", "Errands;x", "Second line" }));
}

void TestIcalReader::taskOwnProperties_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("repeatMode");
    QTest::addColumn<QString>("itemType");
    // The blank in front of the 7 is ignored and the item type is lowered, while the repeat mode
    // is taken exactly as written.
    QTest::newRow("all set") << "X-VELMORA-SORT-ORDER: 7\nX-VELMORA-REPEAT-MODE:fromCompletionDate\n"
                                "X-VELMORA-ITEM-TYPE:REMINDER\n"
                             << 7 << "fromCompletionDate" << "reminder";
    QTest::newRow("zero sort order") << "X-VELMORA-SORT-ORDER:0\n" << 0 << "fromDueDate" << "task";
    // A negative or unreadable order becomes 0, the same as when the line is missing.
    QTest::newRow("negative sort order") << "X-VELMORA-SORT-ORDER:-3\n" << 0 << "fromDueDate" << "task";
    QTest::newRow("non-number sort order") << "X-VELMORA-SORT-ORDER:abc\n" << 0 << "fromDueDate" << "task";
    // The repeat mode is matched with its letter case, so this spelling falls back to fromDueDate.
    QTest::newRow("other repeat mode") << "X-VELMORA-REPEAT-MODE:fromcompletiondate\n" << 0 << "fromDueDate" << "task";
}

void TestIcalReader::taskOwnProperties()
{
    QFETCH(QString, body);
    QFETCH(int, sortOrder);
    QFETCH(QString, repeatMode);
    QFETCH(QString, itemType);
    const Task task = onlyTask(vtodo(body));
    QCOMPARE(task.sortOrder, sortOrder);
    QCOMPARE(task.repeatMode, repeatMode);
    QCOMPARE(task.itemType, itemType);
}

void TestIcalReader::hostileInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events");
    QString deep = QStringLiteral("BEGIN:VEVENT\nUID:deep\n");
    // None of the 20000 inner components is closed, yet END:VEVENT still has to finish the event.
    // A parser that recursed for each BEGIN would use up a stack frame every time.
    for (int i = 0; i < 20000; ++i)
        deep += QStringLiteral("BEGIN:X\n");
    deep += QStringLiteral("END:VEVENT\n");
    QTest::newRow("deep nesting") << deep << 1;
    // Each run of four letters becomes three letters and a fold, so the 200000 letters turn into
    // 50000 folds within one property.
    QTest::newRow("huge folded line") << QStringLiteral("BEGIN:VEVENT\nUID:x\nDESCRIPTION:")
            + QString(200000, QLatin1Char('a')).replace(QStringLiteral("aaaa"), QStringLiteral("aaa\n "))
            + QStringLiteral("\nEND:VEVENT\n")
                                      << 1;
    QString binary;
    // The pattern is the same on every run, so a failure can be repeated. The modulus keeps each
    // code below the surrogate range, which has a row of its own.
    for (int i = 0; i < 4096; ++i)
        binary += QChar(char16_t((i * 7919) % 0xD7FF));
    QTest::newRow("binary") << binary << 0;
    // The text stops inside a quoted parameter, without a colon after it and without an END line.
    QTest::newRow("truncated") << QStringLiteral("BEGIN:VEVENT\nUID:x\nDTSTART;TZID=\"Europe") << 0;
    // One half of a surrogate pair stands alone in the UID and the other in the title. No line
    // break follows END:VEVENT, and the event must still be closed.
    QTest::newRow("broken surrogates") << QStringLiteral("BEGIN:VEVENT\nUID:") + QChar(char16_t(0xD800))
            + QStringLiteral("\nSUMMARY:") + QChar(char16_t(0xDC00)) + QStringLiteral("\nEND:VEVENT")
                                       << 1;
    // These numbers exceed what an int or a qint64 can hold, in a plain field, a duration and a
    // trigger. The event has to survive all three.
    QTest::newRow("overflowing numbers")
        << QStringLiteral("BEGIN:VEVENT\nUID:x\nSEQUENCE:99999999999999999999\nDTSTART:20240101T000000Z\n"
                          "DURATION:P999999999999999999999W\nBEGIN:VALARM\nTRIGGER:-P99999999999999999W\n"
                          "END:VALARM\nEND:VEVENT\n")
        << 1;
}

void TestIcalReader::hostileInput()
{
    QFETCH(QString, text);
    QFETCH(int, events);
    QCOMPARE(parseIcsEvents(text).size(), events);
    // The result goes unchecked: the call only has to return on input that was built for the event
    // parser.
    parseIcsTasks(text);
}

void TestIcalReader::fuzzFindings()
{
    // Inputs the fuzzer kept for the paths they reach, and hostile recurrence rules: each must
    // read, expand over a month, and what was read must write and read back, without a crash or
    // a sanitizer report.
    const QDir dir(QString::fromLocal8Bit(qgetenv("CALENDAR_SOURCE_DIR")) + QStringLiteral("/tests/model/data/fuzz"));
    const QStringList files = dir.entryList(QDir::Files);
    // A wrong path gives an empty list, and the loop would then pass without having read a single
    // file.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        expandRecurrences(parseIcsEvents(text), from, from.addMonths(1));
        for (const Event &event : parseIcsEvents(text)) {
            // Writing an event and reading it back must give exactly one event, whatever odd
            // values the input put into its fields.
            QCOMPARE(parseIcsEvents(eventToIcs(event)).size(), 1);
            Event edited = event;
            edited.title += QStringLiteral(" (edited)");
            // The edit is applied to the whole file, which may hold several components, and then
            // to the event's own raw text, which holds just that one. The results are ignored,
            // since only a crash or a sanitizer report matters here.
            updateIcsEvent(text, edited);
            updateIcsEvent(event.rawIcalendar, edited);
            // An event without an end uses its start in place of it, so both new times are equal
            // and still one hour later.
            rewriteIcsEventTimes(event.rawIcalendar, event.startTime.addSecs(3600),
                                 event.endTime.value_or(event.startTime).addSecs(3600));
        }
        // Tasks get the same round trip of writing and reading, without the edits.
        for (const Task &task : parseIcsTasks(text))
            QCOMPARE(parseIcsTasks(taskToIcs(task)).size(), 1);
    }
}

CALENDAR_TEST_MAIN(TestIcalReader)
#include "tst_icalreader.moc"
