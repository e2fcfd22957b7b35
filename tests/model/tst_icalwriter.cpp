// test-env: TZ=America/New_York
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

// Builds a UTC time, midnight unless told otherwise. Date-only values are held the same way in
// these tests: utc(2024, 3, 5) with a date-only or all-day flag is expected in the text as
// VALUE=DATE:20240305.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// The text must hold bare line feeds, because a "\r\n" already in it would come out as "\r\r\n".
// The parameter is a copy, so the in-place replace leaves the caller's string alone. Texts joined
// from parts are therefore converted part by part, each part once.
QString crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Replaces the DTSTAMP value by "<now>" after checking that it is the current time.
QString maskStamp(const QString &text, const QDateTime &before)
{
    // The pattern accepts only the UTC form with eight digits, T, six digits and Z. A stamp in
    // another form is left unmasked, so the caller's comparison with "<now>" fails and shows it.
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:(\\d{8}T\\d{6}Z)"));
    QString out = text;
    const QRegularExpressionMatch match = stamp.match(text);
    if (match.hasMatch()) {
        // The Z is quoted in the format and so is plain text to the parser, which returns the
        // digits as local time.
        const QDateTime written
            = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        // Takes the same date and clock digits again as UTC. Without this step the value would be
        // four or five hours off under New York time and the check below would fail.
        const QDateTime value(written.date(), written.time(), Qt::UTC);
        // The stamp has whole seconds while the clock has milliseconds: with before at
        // 12:00:00.700 a stamp of 12:00:00 is right although it is earlier, hence the second of
        // slack. A wrong stamp is reported by returning a message in place of the text, which then
        // shows up as the actual value in the caller's QCOMPARE.
        if (value < before.addSecs(-1) || value > QDateTime::currentDateTimeUtc().addSecs(1))
            return QStringLiteral("DTSTAMP not the current time: ") + match.captured(1);
        // This masks each DTSTAMP found in the text, while the check above looks at the first. The
        // texts passed in here hold a single event or task.
        out.replace(stamp, QStringLiteral("DTSTAMP:<now>"));
    }
    return out;
}

// Gives the reminders as "minutes/action" pairs, such as "0/audio" for an audio reminder at the
// time itself. Order counts: the same reminders in another order give another string. An empty
// list gives an empty string.
QString reminderText(const QList<Reminder> &reminders)
{
    QStringList out;
    for (const Reminder &r : reminders)
        out << QStringLiteral("%1/%2").arg(r.minutesBefore).arg(r.action);
    return out.join(QLatin1Char(','));
}

// An empty field still takes its place between the bars, so a name that moved into the role field
// would show as a difference. As with the reminders, the order of the attendees counts.
QString attendeeText(const QList<Attendee> &attendees)
{
    QStringList out;
    for (const Attendee &a : attendees)
        out << QStringList { a.email, a.name, a.role, a.status, a.type, a.rsvp ? "rsvp" : "-" }.join(QLatin1Char('|'));
    return out.join(QLatin1Char(','));
}

// Two times are equal here when they mean the same instant to the second: 09:00 in Berlin in
// January and 08:00 UTC give the same text. A lost zone or a floating time turned into UTC does
// not show, so the tests that care about the form look at the written lines instead. Any two
// invalid times are equal.
QString timeText(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(Qt::ISODate) : QStringLiteral("invalid");
}

// Every field two events differ in, the raw text and row ids aside.
QString eventDifferences(const Event &a, const Event &b)
{
    QStringList out;
    // Adds a line only on a mismatch, so an empty result means that the records agree. The name
    // and both values go into one arg() call, which fills the places in a single pass. Chained
    // calls would also replace a "%2" that happens to stand inside a value.
    auto check = [&](const char *name, const QString &x, const QString &y) {
        if (x != y)
            out << QStringLiteral("%1: '%2' vs '%3'").arg(QLatin1StringView(name), x, y);
    };
    check("uid", a.uid, b.uid);
    check("title", a.title, b.title);
    check("description", a.description, b.description);
    check("location", a.location, b.location);
    check("geoLocation", a.geoLocation, b.geoLocation);
    check("startTime", timeText(a.startTime), timeText(b.startTime));
    // An absent end gives "none" and a present but invalid one gives "invalid", so the two count
    // as different.
    check("endTime", a.endTime ? timeText(*a.endTime) : "none", b.endTime ? timeText(*b.endTime) : "none");
    check("isAllDay", QString::number(a.isAllDay), QString::number(b.isAllDay));
    check("timezone", a.timezone, b.timezone);
    check("recurrenceRule", a.recurrenceRule, b.recurrenceRule);
    check("recurrenceDates", a.recurrenceDates, b.recurrenceDates);
    check("exceptionDates", a.exceptionDates, b.exceptionDates);
    check("recurrenceId", a.recurrenceId, b.recurrenceId);
    check("masterEventUid", a.masterEventUid, b.masterEventUid);
    check("status", a.status, b.status);
    check("eventUrl", a.eventUrl, b.eventUrl);
    check("conferenceUrl", a.conferenceUrl, b.conferenceUrl);
    check("organizerEmail", a.organizerEmail, b.organizerEmail);
    check("organizerName", a.organizerName, b.organizerName);
    check("sequence", QString::number(a.sequence), QString::number(b.sequence));
    check("created", timeText(a.created), timeText(b.created));
    check("lastModified", timeText(a.lastModified), timeText(b.lastModified));
    check("relatedToUid", a.relatedToUid, b.relatedToUid);
    check("reminders", reminderText(a.reminders), reminderText(b.reminders));
    check("attendees", attendeeText(a.attendees), attendeeText(b.attendees));
    return out.join(QLatin1Char('\n'));
}

// The task counterpart of eventDifferences, with the same contract: one line per differing field,
// empty when they agree. The stored raw text is not compared. A field added to Task has to be
// added here too, or the round trip and update tests will not notice when it is lost.
QString taskDifferences(const Task &a, const Task &b)
{
    QStringList out;
    auto check = [&](const char *name, const QString &x, const QString &y) {
        if (x != y)
            out << QStringLiteral("%1: '%2' vs '%3'").arg(QLatin1StringView(name), x, y);
    };
    // Keeps three states apart: no date set, a date set but invalid, and a readable date.
    auto optional = [](const std::optional<QDateTime> &t) { return t ? timeText(*t) : QStringLiteral("none"); };
    check("uid", a.uid, b.uid);
    check("title", a.title, b.title);
    check("description", a.description, b.description);
    check("status", a.status, b.status);
    check("priority", QString::number(a.priority), QString::number(b.priority));
    check("percentComplete", QString::number(a.percentComplete), QString::number(b.percentComplete));
    check("dueDate", optional(a.dueDate), optional(b.dueDate));
    check("startDate", optional(a.startDate), optional(b.startDate));
    check("dueIsDateOnly", QString::number(a.dueIsDateOnly), QString::number(b.dueIsDateOnly));
    check("startIsDateOnly", QString::number(a.startIsDateOnly), QString::number(b.startIsDateOnly));
    check("completedDate", optional(a.completedDate), optional(b.completedDate));
    // Joined by a bar because a category may contain a comma. With commas, the one category "Home,
    // garden" and the two categories "Home" and " garden" would look alike.
    check("categories", a.categories.join(QLatin1Char('|')), b.categories.join(QLatin1Char('|')));
    check("parentTaskUid", a.parentTaskUid, b.parentTaskUid);
    check("sortOrder", QString::number(a.sortOrder), QString::number(b.sortOrder));
    check("recurrenceRule", a.recurrenceRule, b.recurrenceRule);
    check("repeatMode", a.repeatMode, b.repeatMode);
    check("itemType", a.itemType, b.itemType);
    check("sequence", QString::number(a.sequence), QString::number(b.sequence));
    check("reminders", reminderText(a.reminders), reminderText(b.reminders));
    return out.join(QLatin1Char('\n'));
}

// The opening lines expected of an event text that is written anew. The task tests spell the same
// three lines out in their own expected texts, so a change of the product line has to be made in
// both places.
const QString CalendarHeader = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n");

// A CalDAV object as a server keeps it: zone definition, master with properties and
// parameters the record has no field for, and an override of the same series.
const QString ServerObject = crlf(QStringLiteral(
    "BEGIN:VCALENDAR\n"
    "VERSION:2.0\n"
    "PRODID:-//Other Client//EN\n"
    "X-WR-CALNAME:Work\n"
    "BEGIN:VTIMEZONE\n"
    "TZID:Europe/Berlin\n"
    "BEGIN:STANDARD\n"
    "DTSTART:19701025T030000\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
    "TZOFFSETFROM:+0200\n"
    "TZOFFSETTO:+0100\n"
    "END:STANDARD\n"
    "END:VTIMEZONE\n"
    "BEGIN:VEVENT\n"
    "UID:series-1\n"
    "DTSTAMP:20240101T000000Z\n"
    "SUMMARY;LANGUAGE=de:Planning\n"
    "DESCRIPTION:A long description that the server folded onto a second line fo\n"
    " r us\n"
    "DTSTART;TZID=Europe/Berlin:20240108T090000\n"
    "DTEND;TZID=Europe/Berlin:20240108T100000\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO\n"
    "EXDATE;TZID=Europe/Berlin:20240115T090000\n"
    "ORGANIZER;CN=Boss;SENT-BY=\"mailto:assistant@example.org\":mailto:boss@example.org\n"
    "ATTENDEE;CN=Ann;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;X-NUM-GUESTS=0:mailto:ann@example.org\n"
    "ATTENDEE;CN=Bo;ROLE=OPT-PARTICIPANT;PARTSTAT=NEEDS-ACTION;SCHEDULE-STATUS=1.1:mailto:bo@example.org\n"
    "CATEGORIES:Work,Planning\n"
    "ATTACH;FMTTYPE=application/pdf:https://files.example.org/agenda.pdf\n"
    "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Video call:https://meet.example.org/xyz\n"
    "X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC\n"
    "CLASS:PRIVATE\n"
    "BEGIN:VALARM\n"
    "ACTION:DISPLAY\n"
    "DESCRIPTION:Planning soon\n"
    "X-WR-ALARMUID:alarm-1\n"
    "TRIGGER:-PT15M\n"
    "END:VALARM\n"
    "BEGIN:VALARM\n"
    "ACTION:DISPLAY\n"
    "TRIGGER;VALUE=DATE-TIME:20240108T070000Z\n"
    "END:VALARM\n"
    "END:VEVENT\n"
    "BEGIN:VEVENT\n"
    "UID:series-1\n"
    "RECURRENCE-ID;TZID=Europe/Berlin:20240122T090000\n"
    "DTSTAMP:20240101T000000Z\n"
    "SUMMARY:Planning (moved)\n"
    "DTSTART;TZID=Europe/Berlin:20240122T110000\n"
    "DTEND;TZID=Europe/Berlin:20240122T120000\n"
    "X-OVERRIDE-NOTE:keep\n"
    "END:VEVENT\n"
    "END:VCALENDAR\n"));

} // namespace

// Tests the writer in three ways: records written as a whole new text, edits merged into a text
// that a server already stores, and new times put straight into a text. Most checks either compare
// the exact text, with DTSTAMP masked because it follows the clock, or read the result back with
// the reader and compare records. The expected UTC values of the local-time rows depend on the New
// York time zone set for the run.
class TestIcalWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name plus "_data" supplies.
    // The two names have to be changed together, or the slot runs without its rows and its QFETCH
    // finds no data.
    void escape_data();
    void escape();
    void taskExact_data();
    void taskExact();
    void taskUnreadableDatesAreLeftOut();
    void taskCategoryWithComma();
    void eventWholeRecord();
    void eventAllDayAndZone();
    void eventValuesCannotAddLines();
    void eventRoundTrip_data();
    void eventRoundTrip();
    void taskRoundTrip();

    // From here on the writer gets a stored text together with the record. These tests watch what
    // must survive an edit as closely as what must change.
    void updateKeepsWhatTheRecordDoesNotHold();
    void updateWithoutChangesKeepsTheText();
    void updateAddsOverrideAndZone();
    void updateWithoutStoredText();
    void updateEachFieldAloneAndTogether_data();
    void updateEachFieldAloneAndTogether();
    void updateTaskKeepsWhatTheRecordDoesNotHold();
    void updateTaskNeverSendsDueWithDuration_data();
    void updateTaskNeverSendsDueWithDuration();
    void updateTaskWritesTheSeries();
    void updateTaskKeepsTheFormOfItsTimes_data();
    void updateTaskKeepsTheFormOfItsTimes();

    void rewriteTimes_data();
    void rewriteTimes();

    void floatingTimesStayFloating_data();
    void floatingTimesStayFloating();
};

void TestIcalWriter::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The expected side is a raw string, so its backslashes stand for themselves. The input has
    // one backslash, between c and d, which comes out doubled, while comma and semicolon each get
    // one in front.
    QTest::newRow("specials") << "a,b;c\\d" << R"(a\,b\;c\\d)";
    // The pair "\r\n" counts as one line end. The three line ends, one of each kind, become three
    // escapes and not four.
    QTest::newRow("line ends") << "1\r\n2\r3\n4" << R"(1\n2\n3\n4)";
    QTest::newRow("plain") << "Ünïcode ✓" << "Ünïcode ✓";
}

void TestIcalWriter::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(escapeIcsText(text), expected);
    // Escaping does not keep which kind of line end was used, so the way back gives line feeds
    // only and the expected text is normalised to match. The pairs must be replaced before the
    // single carriage returns: the other way round "\r\n" would become two line feeds.
    // QString(text) makes a copy because replace works in place.
    QCOMPARE(unescapeIcsText(escapeIcsText(text)), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// The expected texts fix the order of the lines as well as their content, so a new property in the
// writer needs its place in these rows.
void TestIcalWriter::taskExact_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<QString>("expected");

    Task minimal;
    minimal.uid = QStringLiteral("t-1");
    minimal.title = QStringLiteral("Call; Bob, now");
    // An empty status is still written, as NEEDS-ACTION. Sequence, priority, percentage and the
    // other fields left at their defaults give no line.
    minimal.status.clear();
    QTest::newRow("minimal, empty status") << minimal
                                          << QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                                                            "BEGIN:VTODO\r\nUID:t-1\r\nDTSTAMP:<now>\r\nSUMMARY:Call\\; Bob\\, now\r\n"
                                                            "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");

    Task full;
    full.uid = QStringLiteral("t-2");
    full.title = QStringLiteral("Pay, rent");
    full.status = QStringLiteral("completed");
    full.sequence = 4;
    full.priority = 1;
    full.percentComplete = 100;
    // A task's start is written in UTC even when the value carries a zone. On 1 March Berlin is
    // one hour ahead of UTC, so 09:30 becomes 083000Z and the text needs no TZID.
    full.startDate = QDateTime(QDate(2024, 3, 1), QTime(9, 30), QTimeZone("Europe/Berlin"));
    full.startIsDateOnly = false;
    // The date-only flag decides the form of the line. With it the midnight value is written as
    // DUE;VALUE=DATE:20240305, without a time.
    full.dueDate = utc(2024, 3, 5);
    full.dueIsDateOnly = true;
    full.completedDate = utc(2024, 3, 4, 18, 5, 7);
    full.recurrenceRule = QStringLiteral("FREQ=MONTHLY");
    // The comma that separates the two categories stays bare, while the semicolon inside the
    // second is escaped. A reader can so tell separators from text.
    full.categories = QStringList { "Home", "Bills; monthly" };
    full.parentTaskUid = QStringLiteral("parent");
    full.repeatMode = QStringLiteral("fromCompletionDate");
    full.itemType = QStringLiteral("reminder");
    full.sortOrder = 12;
    full.description = QStringLiteral("Line 1\nLine 2");
    // The action is left at its default, which is expected as ACTION:DISPLAY. This reminder is
    // used again for the next two tasks.
    Reminder fifteen;
    fifteen.minutesBefore = 15;
    Reminder atTime;
    // Zero minutes is a real reminder, at the time itself, and not a missing one. It is written as
    // PT0S without a minus sign.
    atTime.minutesBefore = 0;
    atTime.action = QStringLiteral("audio");
    // With a due date present the triggers count back from it, hence RELATED=END. Each alarm
    // repeats the escaped title as its description, and the alarms come after the task's own lines
    // because they are components nested in the VTODO.
    full.reminders = { fifteen, atTime };
    QTest::newRow("every line") << full
                                << QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                                                  "BEGIN:VTODO\r\nUID:t-2\r\nDTSTAMP:<now>\r\nSUMMARY:Pay\\, rent\r\nSTATUS:COMPLETED\r\n"
                                                  "SEQUENCE:4\r\nPRIORITY:1\r\nPERCENT-COMPLETE:100\r\n"
                                                  "DTSTART:20240301T083000Z\r\nDUE;VALUE=DATE:20240305\r\n"
                                                  "COMPLETED:20240304T180507Z\r\nRRULE:FREQ=MONTHLY\r\n"
                                                  "CATEGORIES:Home,Bills\\; monthly\r\nRELATED-TO;RELTYPE=PARENT:parent\r\n"
                                                  "X-VELMORA-REPEAT-MODE:fromCompletionDate\r\nX-VELMORA-ITEM-TYPE:reminder\r\n"
                                                  "X-VELMORA-SORT-ORDER:12\r\nDESCRIPTION:Line 1\\nLine 2\r\n"
                                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Pay\\, rent\r\n"
                                                  "TRIGGER;RELATED=END:-PT15M\r\nEND:VALARM\r\n"
                                                  "BEGIN:VALARM\r\nACTION:AUDIO\r\nDESCRIPTION:Pay\\, rent\r\n"
                                                  "TRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n"
                                                  "END:VTODO\r\nEND:VCALENDAR\r\n");

    Task startOnly;
    startOnly.uid = QStringLiteral("t-3");
    startOnly.title = QStringLiteral("Start");
    // There is no due date, so the trigger has to name the start with RELATED=START. The date-only
    // flag is not touched, and the expected line shows that a start is date-only by default.
    startOnly.startDate = utc(2024, 3, 1);
    startOnly.reminders = { fifteen };
    QTest::newRow("alarm related to the start") << startOnly
                                                << QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                                                                  "BEGIN:VTODO\r\nUID:t-3\r\nDTSTAMP:<now>\r\nSUMMARY:Start\r\n"
                                                                  "STATUS:NEEDS-ACTION\r\nDTSTART;VALUE=DATE:20240301\r\n"
                                                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Start\r\n"
                                                                  "TRIGGER;RELATED=START:-PT15M\r\nEND:VALARM\r\n"
                                                                  "END:VTODO\r\nEND:VCALENDAR\r\n");

    // The copy still has its reminder but no date to count from. A relative trigger would have
    // nothing to refer to, so no alarm is expected at all.
    Task undated = startOnly;
    undated.startDate.reset();
    QTest::newRow("no dates, no alarms") << undated
                                         << QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                                                           "BEGIN:VTODO\r\nUID:t-3\r\nDTSTAMP:<now>\r\nSUMMARY:Start\r\n"
                                                           "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
}

void TestIcalWriter::taskUnreadableDatesAreLeftOut()
{
    // Dates the reader could not read arrive as invalid values: nothing is written for them.
    Task task;
    task.uid = QStringLiteral("t-4");
    task.title = QStringLiteral("Unreadable");
    // This sets the optional to a value that is itself invalid, which is different from leaving it
    // unset. The writer has to look at both: whether there is a date and whether it is valid.
    task.startDate = QDateTime();
    task.dueDate = QDateTime();
    task.completedDate = QDateTime();
    // The reminder has two dates it could refer to, but neither is valid, so it must not leave an
    // alarm behind.
    task.reminders.append(Reminder());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QCOMPARE(maskStamp(taskToIcs(task), before),
             QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n"
                            "BEGIN:VTODO\r\nUID:t-4\r\nDTSTAMP:<now>\r\nSUMMARY:Unreadable\r\n"
                            "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
    // The same case by way of the reader: month 13 and day 45 make no date, and the task read from
    // that text must be written without a DUE line.
    const Task fromText = parseIcsTasks(crlf(QStringLiteral("BEGIN:VTODO\nUID:t-5\nDUE:2024-13-45\nEND:VTODO\n"))).value(0);
    QVERIFY(!taskToIcs(fromText).contains(QStringLiteral("DUE")));
}

void TestIcalWriter::taskExact()
{
    QFETCH(Task, task);
    QFETCH(QString, expected);
    // Taken before the text is written, so the stamp cannot be older than this moment except by
    // the fraction of a second it drops.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QCOMPARE(maskStamp(taskToIcs(task), before), expected);
}

void TestIcalWriter::taskCategoryWithComma()
{
    Task task;
    task.uid = QStringLiteral("c");
    task.categories = QStringList { "Home, garden", "Back\\slash" };
    // Only the comma inside the first category gets a backslash. The reader splits at the bare one
    // and so returns two categories, not three.
    const QString text = taskToIcs(task);
    QVERIFY(text.contains(QStringLiteral("CATEGORIES:Home\\, garden,Back\\\\slash\r\n")));
    QCOMPARE(parseIcsTasks(text).value(0).categories, task.categories);
}

void TestIcalWriter::eventWholeRecord()
{
    Event event;
    event.uid = QStringLiteral("ev-1");
    event.title = QStringLiteral("Lunch, with; Ann");
    event.description = QStringLiteral("Menu:\nsoup");
    event.location = QStringLiteral("Café");
    // The semicolon separates latitude and longitude. It belongs to the form of the value and is
    // written bare, unlike the one in the title. The semicolon in the recurrence rule is treated
    // the same way.
    event.geoLocation = QStringLiteral("52.5;13.4");
    event.startTime = utc(2024, 3, 1, 12);
    event.endTime = utc(2024, 3, 1, 13);
    event.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=5");
    // The exception dates are held as a JSON array in a string. The writer has to unpack it, and
    // the brackets and quotes must not reach the EXDATE line.
    event.exceptionDates = QStringLiteral(R"(["20240302T120000Z"])");
    event.status = QStringLiteral("tentative");
    event.sequence = 2;
    event.eventUrl = QStringLiteral("https://example.org/e");
    event.conferenceUrl = QStringLiteral("https://meet.example.org/1");
    event.organizerEmail = QStringLiteral("boss@example.org");
    event.organizerName = QStringLiteral("The Boss");
    Attendee ann;
    ann.email = QStringLiteral("ann@example.org");
    // A name goes into the CN parameter, where a comma is protected by quotes around the value and
    // not by a backslash. "The Boss" has no such character and is expected without quotes.
    ann.name = QStringLiteral("Doe, Ann");
    ann.status = QStringLiteral("accepted");
    ann.rsvp = true;
    event.attendees = { ann };
    event.relatedToUid = QStringLiteral("task-9");
    event.created = utc(2024, 1, 1);
    event.lastModified = utc(2024, 2, 1);
    Reminder reminder;
    reminder.minutesBefore = 10;
    event.reminders = { reminder };

    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Lower-case record values come out as the upper-case words of the format, such as TENTATIVE
    // and ACCEPTED. Unlike a task's alarm, the event's trigger names no relation, since a plain
    // trigger counts from the start. The times are UTC, so the event follows the header directly
    // with no zone definition in between.
    QCOMPARE(maskStamp(eventToIcs(event), before),
             CalendarHeader
                 + QStringLiteral("BEGIN:VEVENT\r\nUID:ev-1\r\nDTSTAMP:<now>\r\nSUMMARY:Lunch\\, with\\; Ann\r\n"
                                  "DTSTART:20240301T120000Z\r\nDTEND:20240301T130000Z\r\n"
                                  "DESCRIPTION:Menu:\\nsoup\r\nLOCATION:Café\r\nGEO:52.5;13.4\r\n"
                                  "URL:https://example.org/e\r\nCONFERENCE;VALUE=URI:https://meet.example.org/1\r\n"
                                  "STATUS:TENTATIVE\r\nSEQUENCE:2\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                                  "EXDATE:20240302T120000Z\r\nORGANIZER;CN=The Boss:mailto:boss@example.org\r\n"
                                  "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=\"Doe, Ann\":"
                                  "mailto:ann@example.org\r\n"
                                  "RELATED-TO;RELTYPE=PARENT:task-9\r\nCREATED:20240101T000000Z\r\n"
                                  "LAST-MODIFIED:20240201T000000Z\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Lunch\\, with\\; Ann\r\nTRIGGER:-PT10M\r\n"
                                  "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));

    // Without an end a timed event ends where it starts.
    Event open;
    open.uid = QStringLiteral("open");
    open.startTime = utc(2024, 3, 1, 12);
    QVERIFY(eventToIcs(open).contains(QStringLiteral("DTSTART:20240301T120000Z\r\nDTEND:20240301T120000Z\r\n")));
}

void TestIcalWriter::eventAllDayAndZone()
{
    Event allDay;
    allDay.uid = QStringLiteral("a");
    allDay.isAllDay = true;
    allDay.startTime = utc(2024, 3, 5);
    // The end of an all-day event is the day after its last day, in the record as in the text. 5
    // to 7 March means the 5th and the 6th, and the writer must pass the date on without adding or
    // taking a day.
    allDay.endTime = utc(2024, 3, 7);
    allDay.recurrenceRule = QStringLiteral("FREQ=YEARLY");
    // Exceptions may be stored as a bare date or as midnight UTC. Both must end as eight digits,
    // because the exceptions of an all-day series have to be dates like its start.
    allDay.exceptionDates = QStringLiteral(R"(["20250305","20260305T000000Z"])");
    const QString allDayText = eventToIcs(allDay);
    QVERIFY(allDayText.contains(QStringLiteral("DTSTART;VALUE=DATE:20240305\r\nDTEND;VALUE=DATE:20240307\r\n")));
    QVERIFY(allDayText.contains(QStringLiteral("EXDATE;VALUE=DATE:20250305,20260305\r\n")));
    // Dates are not tied to a zone, so no zone definition is needed.
    QVERIFY(!allDayText.contains(QStringLiteral("VTIMEZONE")));

    Event zoned;
    zoned.uid = QStringLiteral("z");
    zoned.timezone = QStringLiteral("Europe/Berlin");
    zoned.startTime = utc(2024, 7, 1, 7); // 09:00 in Berlin (summer time)
    zoned.endTime = utc(2024, 7, 1, 8);
    // The record keeps the occurrence it replaces in UTC, while the text names it in the event's
    // zone: 07:00 UTC is 09:00 in Berlin in July. It so has the same form as the start of the
    // series it points into.
    zoned.recurrenceId = QStringLiteral("20240701T070000Z");
    zoned.masterEventUid = QStringLiteral("z");
    const QString text = eventToIcs(zoned);
    QVERIFY(text.contains(QStringLiteral("DTSTART;TZID=Europe/Berlin:20240701T090000\r\n")));
    QVERIFY(text.contains(QStringLiteral("DTEND;TZID=Europe/Berlin:20240701T100000\r\n")));
    QVERIFY(text.contains(QStringLiteral("RECURRENCE-ID;TZID=Europe/Berlin:20240701T090000\r\n")));
    // One VTIMEZONE, ahead of the event, with both transitions of the year.
    QCOMPARE(text.count(QStringLiteral("BEGIN:VTIMEZONE")), 1);
    QVERIFY(text.indexOf(QStringLiteral("BEGIN:VTIMEZONE")) < text.indexOf(QStringLiteral("BEGIN:VEVENT")));
    // A transition is given in the local time that applies just before it. Summer time starts on
    // the last Sunday of March, the 31st in 2024, when 02:00 at +0100 becomes 03:00 at +0200.
    QVERIFY(text.contains(QStringLiteral("BEGIN:DAYLIGHT\r\nDTSTART:20240331T020000\r\n"
                                         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                                         "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n")));
    // The way back is read at +0200: on 27 October, the last Sunday of the month, 03:00 becomes
    // 02:00. The offsets are those of the other block the other way round.
    QVERIFY(text.contains(QStringLiteral("BEGIN:STANDARD\r\nDTSTART:20241027T030000\r\n"
                                         "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                                         "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n")));
}

void TestIcalWriter::eventValuesCannotAddLines()
{
    Event event;
    event.uid = QStringLiteral("u\r\nATTACH:evil");
    event.title = QStringLiteral("t");
    // A recurrence rule is not escaped like text, because its semicolons have a meaning. The line
    // break in it therefore has to be handled apart from the uid and the title.
    event.recurrenceRule = QStringLiteral("FREQ=DAILY\nX-INJECTED:1");
    event.organizerEmail = QStringLiteral("a@b.org");
    // The name holds a quote, which would close a quoted parameter, then a semicolon, a colon and
    // a line break. Every one of these would end the parameter or the line if it were copied as it
    // stands.
    event.organizerName = QStringLiteral("Evil\";X-P=1:\r\nATTACH:x");
    event.startTime = utc(2024, 1, 1);
    const QString text = eventToIcs(event);
    // The lines are unfolded first, so the test sees whole properties as a reader would and not
    // the pieces of a folded line. The words may well occur inside a value, but no property may
    // start with them.
    for (const QString &line : unfoldIcsLines(text)) {
        QVERIFY2(!line.startsWith(QStringLiteral("ATTACH")), qPrintable(line));
        QVERIFY2(!line.startsWith(QStringLiteral("X-INJECTED")), qPrintable(line));
    }
    const Event read = parseIcsEvents(text).value(0);
    // The uid keeps its line break, as an escape in the text and as a single line feed after
    // reading. The replace changes event.uid itself, which does no harm here because the text has
    // been written already.
    QCOMPARE(read.uid, event.uid.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(read.organizerEmail, QStringLiteral("a@b.org"));

    Task task;
    task.uid = QStringLiteral("x\nATTACH:evil");
    // This looks for a real line feed before the word. The escaped form is a backslash followed by
    // the letter n and does not match.
    QVERIFY(!taskToIcs(task).contains(QStringLiteral("\nATTACH")));
}

void TestIcalWriter::eventRoundTrip_data()
{
    QTest::addColumn<QString>("source");
    // Wraps the lines of a body in one event of a calendar and converts the whole to CRLF at the
    // end. The bodies must use bare line feeds and end with one, or END:VEVENT would join their
    // last line.
    const auto vevent = [](const QString &body) {
        return crlf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:rt-1\nDTSTAMP:20240101T000000Z\n") + body
                    + QStringLiteral("END:VEVENT\nEND:VCALENDAR\n"));
    };
    QTest::newRow("timed, escaped text")
        << vevent("SUMMARY:A\\, B\\; C\\\\ D\nDESCRIPTION:Two\\nlines\nLOCATION:Here\\, there\n"
                  "DTSTART:20240301T090000Z\nDTEND:20240301T100000Z\nSTATUS:CANCELLED\nSEQUENCE:7\n"
                  "URL:https://x.org\nGEO:1.5;-2.25\nCONFERENCE;VALUE=URI:https://m.x.org/c\n"
                  "CREATED:20230101T000000Z\nLAST-MODIFIED:20230102T030405Z\nRELATED-TO:task-1\n");
    QTest::newRow("all-day") << vevent("SUMMARY:Holiday\nDTSTART;VALUE=DATE:20241224\nDTEND;VALUE=DATE:20241227\n");
    QTest::newRow("all-day without end") << vevent("SUMMARY:Day\nDTSTART;VALUE=DATE:20241224\n");
    // On this day Los Angeles goes over to summer time at 02:00, so 09:00 is 16:00 UTC and not
    // 17:00. The end comes from a DURATION. The test compares the end time itself, whichever
    // property carries it in the written text.
    QTest::newRow("named zone") << vevent("SUMMARY:Standup\nDTSTART;TZID=America/Los_Angeles:20240310T090000\n"
                                          "DURATION:PT15M\n");
    QTest::newRow("recurring master with exceptions")
        << vevent("SUMMARY:Weekly\nDTSTART;TZID=Europe/Berlin:20240101T090000\n"
                  "DTEND;TZID=Europe/Berlin:20240101T100000\nRRULE:FREQ=WEEKLY;BYDAY=MO\n"
                  "EXDATE;TZID=Europe/Berlin:20240108T090000,20240115T090000\nEXDATE:20240122T080000Z\n"
                  "RDATE:20240201T120000Z\nRDATE;VALUE=PERIOD:20240301T120000Z/PT1H\n");
    QTest::newRow("all-day master with date exceptions")
        << vevent("SUMMARY:Birthday\nDTSTART;VALUE=DATE:20240105\nRRULE:FREQ=YEARLY\nEXDATE;VALUE=DATE:20250105\n");
    // The RECURRENCE-ID names the original slot at 09:00 and the start gives the new one at 11:00.
    // Both have to come back as they were, or the override would replace the wrong occurrence.
    QTest::newRow("override") << vevent("SUMMARY:Moved\nRECURRENCE-ID;TZID=Europe/Berlin:20240108T090000\n"
                                        "DTSTART;TZID=Europe/Berlin:20240108T110000\n"
                                        "DTEND;TZID=Europe/Berlin:20240108T120000\n");
    QTest::newRow("all-day override") << vevent("SUMMARY:Moved day\nRECURRENCE-ID;VALUE=DATE:20240108\n"
                                                "DTSTART;VALUE=DATE:20240109\n");
    QTest::newRow("alarms and attendees")
        << vevent("SUMMARY:Meeting\nDTSTART:20240301T090000Z\nDTEND:20240301T100000Z\n"
                  "ORGANIZER;CN=\"Doe, Jane\":mailto:jane@x.org\n"
                  "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=\"Ann, A\":mailto:ann@x.org\n"
                  "ATTENDEE;ROLE=OPT-PARTICIPANT;PARTSTAT=DECLINED:mailto:bo@x.org\n"
                  "ATTENDEE;ROLE=CHAIR;CUTYPE=ROOM;CN=Room 1:mailto:room@x.org\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT30M\nEND:VALARM\n"
                  "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-P1D\nEND:VALARM\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:PT0S\nEND:VALARM\n");
}

// Reads the source, writes the record and reads that again, then compares the two records. The
// source text itself is not compared, since the writer may put the same facts in another form.
void TestIcalWriter::eventRoundTrip()
{
    QFETCH(QString, source);
    const QList<Event> first = parseIcsEvents(source);
    QCOMPARE(first.size(), 1);
    const QString written = eventToIcs(first[0]);
    const QList<Event> second = parseIcsEvents(written);
    QCOMPARE(second.size(), 1);
    const QString differences = eventDifferences(first[0], second[0]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences + QStringLiteral("\n") + written));
    // Writing the same record again gives the same text, the stamp aside.
    QCOMPARE(maskStamp(eventToIcs(second[0]), QDateTime::currentDateTimeUtc().addSecs(-5)),
             maskStamp(written, QDateTime::currentDateTimeUtc().addSecs(-5)));
}

void TestIcalWriter::taskRoundTrip()
{
    // Start and due have different forms, a UTC time and a bare date, so the two date-only flags
    // must survive separately.
    const QString source = crlf(QStringLiteral(
        "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:task-rt\nSUMMARY:Pack\\, ship\nDESCRIPTION:a\\nb\nSTATUS:IN-PROCESS\n"
        "PRIORITY:3\nPERCENT-COMPLETE:50\nDTSTART:20240301T090000Z\nDUE;VALUE=DATE:20240310\n"
        "COMPLETED:20240309T100000Z\nRRULE:FREQ=WEEKLY\nCATEGORIES:Work\\, urgent,Home\n"
        "RELATED-TO;RELTYPE=PARENT:parent-uid\nSEQUENCE:5\nX-VELMORA-REPEAT-MODE:fromCompletionDate\n"
        "X-VELMORA-ITEM-TYPE:reminder\nX-VELMORA-SORT-ORDER:4\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-PT15M\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER;RELATED=END:PT0S\nEND:VALARM\n"
        "END:VTODO\nEND:VCALENDAR\n"));
    const Task first = parseIcsTasks(source).value(0);
    const Task second = parseIcsTasks(taskToIcs(first)).value(0);
    const QString differences = taskDifferences(first, second);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    // Comparing the two records would not show a mistake that the reader makes in both passes.
    // This holds the result against the source: two categories, the first with its comma.
    QCOMPARE(second.categories, QStringList({ "Work, urgent", "Home" }));
}

void TestIcalWriter::updateKeepsWhatTheRecordDoesNotHold()
{
    // The first event is the master of the series and the second its override of 22 January. The
    // edit goes to the master alone.
    const QList<Event> events = parseIcsEvents(ServerObject);
    QCOMPARE(events.size(), 2);
    Event edited = events[0];
    edited.title = QStringLiteral("Planning, revised");
    edited.location = QStringLiteral("Room 7");
    edited.attendees.removeAt(1); // Bo leaves
    // Ann stays but changes her answer. Her line has a parameter the record knows nothing of,
    // which has to outlive the rewriting of the line.
    edited.attendees[0].status = QStringLiteral("declined");
    Attendee cy;
    // Only address and name are set, so the new line shows what the writer fills in for the rest:
    // a required participant who has not answered.
    cy.email = QStringLiteral("cy@example.org");
    cy.name = QStringLiteral("Cy");
    edited.attendees.append(cy);
    Reminder hour;
    hour.minutesBefore = 60;
    edited.reminders.append(hour);
    edited.sequence = 1;

    const QString updated = updateIcsEvent(ServerObject, edited);
    // Comparing unfolded lines makes the checks below independent of where a long line is broken.
    const QStringList lines = unfoldIcsLines(updated);
    // These lines belong to parts the edit does not touch: the calendar's own properties, the
    // zone, unedited fields of the master, data without a field in the record, and the override.
    // They must come back with the same parameters in the same order.
    const QStringList kept = {
        "PRODID:-//Other Client//EN",
        "X-WR-CALNAME:Work",
        "TZID:Europe/Berlin",
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
        "DESCRIPTION:A long description that the server folded onto a second line for us",
        "DTSTART;TZID=Europe/Berlin:20240108T090000",
        "DTEND;TZID=Europe/Berlin:20240108T100000",
        "EXDATE;TZID=Europe/Berlin:20240115T090000",
        "ORGANIZER;CN=Boss;SENT-BY=\"mailto:assistant@example.org\":mailto:boss@example.org",
        "CATEGORIES:Work,Planning",
        "ATTACH;FMTTYPE=application/pdf:https://files.example.org/agenda.pdf",
        "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Video call:https://meet.example.org/xyz",
        "X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC",
        "CLASS:PRIVATE",
        "X-WR-ALARMUID:alarm-1",
        "TRIGGER;VALUE=DATE-TIME:20240108T070000Z",
        "SUMMARY:Planning (moved)",
        "X-OVERRIDE-NOTE:keep",
        "RECURRENCE-ID;TZID=Europe/Berlin:20240122T090000",
    };
    for (const QString &line : kept)
        QVERIFY2(lines.contains(line), qPrintable(QStringLiteral("lost: ") + line + QStringLiteral("\n") + updated));
    // The folded description is written back as it was.
    QVERIFY(updated.contains(QStringLiteral("second line fo\r\n r us\r\n")));
    QVERIFY(lines.contains(QStringLiteral("SUMMARY;LANGUAGE=de:Planning\\, revised")));
    QVERIFY(lines.contains(QStringLiteral("LOCATION:Room 7")));
    QVERIFY(lines.contains(QStringLiteral("SEQUENCE:1")));
    // The unknown parameter is kept and now stands first, followed by those the record holds.
    // PARTSTAT has the new answer.
    QVERIFY(lines.contains(QStringLiteral("ATTENDEE;X-NUM-GUESTS=0;ROLE=REQ-PARTICIPANT;PARTSTAT=DECLINED;CN=Ann:"
                                          "mailto:ann@example.org")));
    QVERIFY(!updated.contains(QStringLiteral("bo@example.org")));
    QVERIFY(lines.contains(QStringLiteral("ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=Cy:mailto:cy@example.org")));
    // Both events had this stamp at the start. At most one of them may still have it, as the
    // edited event gets a new one.
    QVERIFY(!lines.contains(QStringLiteral("DTSTAMP:20240101T000000Z")) || updated.count(QStringLiteral("DTSTAMP:20240101T000000Z")) == 1);
    QCOMPARE(updated.count(QStringLiteral("BEGIN:VTIMEZONE")), 1);
    // Two stored alarms and a new one. The stored absolute trigger is 07:00 UTC and the series
    // starts at 08:00 UTC, so it rings at the same moment as the added 60-minute reminder. The new
    // one must be added all the same.
    QCOMPARE(updated.count(QStringLiteral("BEGIN:VALARM")), 3);
    QVERIFY(updated.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    QVERIFY(!updated.contains(QStringLiteral("\r\n\r\n")));

    // Read back: the record's fields are what was written, the override is untouched.
    const QList<Event> reread = parseIcsEvents(updated);
    QCOMPARE(reread.size(), 2);
    Event expected = edited;
    // Cy was added without a role. The text says REQ-PARTICIPANT for him, which the reader returns
    // as "required", so the expected record takes that value before the comparison.
    expected.attendees[1].role = QStringLiteral("required");
    const QString differences = eventDifferences(expected, reread[0]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QVERIFY(eventDifferences(events[1], reread[1]).isEmpty());

    // Alarms are matched as a set: removing the 15-minute one removes only it.
    Event fewer = reread[0];
    // The first reminder is the 15-minute one, which belongs to the alarm with the identifier
    // alarm-1. That whole alarm must go, and the one with the absolute trigger must stay.
    fewer.reminders.removeFirst();
    const QString withoutAlarm = updateIcsEvent(updated, fewer);
    QVERIFY(!withoutAlarm.contains(QStringLiteral("X-WR-ALARMUID:alarm-1")));
    QVERIFY(withoutAlarm.contains(QStringLiteral("TRIGGER;VALUE=DATE-TIME:20240108T070000Z")));
    QCOMPARE(reminderText(parseIcsEvents(withoutAlarm).value(0).reminders), reminderText(fewer.reminders));
}

void TestIcalWriter::updateWithoutChangesKeepsTheText()
{
    const QList<Event> events = parseIcsEvents(ServerObject);
    // The comparison covers the full text, DTSTAMP included: a record without changes must not
    // even renew the stamp. The three calls take the master, the override and the reader's own raw
    // text in turn.
    QCOMPARE(updateIcsEvent(ServerObject, events[0]), ServerObject);
    QCOMPARE(updateIcsEvent(ServerObject, events[1]), ServerObject);
    QCOMPARE(updateIcsEvent(events[0].rawIcalendar, events[0]), events[0].rawIcalendar);
}

void TestIcalWriter::updateAddsOverrideAndZone()
{
    const QList<Event> events = parseIcsEvents(ServerObject);
    // A new override of the series joins the object.
    Event override = events[0];
    // The override starts as a copy of the master. The rule and the exceptions describe the whole
    // series and must not go into a single occurrence.
    override.recurrenceRule.clear();
    override.exceptionDates.clear();
    // 29 January is a Monday of the weekly series, and 08:00 UTC is its usual 09:00 in Berlin. The
    // new start at 12:00 UTC moves that occurrence and leaves the rest of the series alone.
    override.recurrenceId = QStringLiteral("20240129T080000Z");
    override.masterEventUid = override.uid;
    override.startTime = utc(2024, 1, 29, 12);
    override.endTime = utc(2024, 1, 29, 13);
    const QString withOverride = updateIcsEvent(ServerObject, override);
    const QList<Event> reread = parseIcsEvents(withOverride);
    // The new event stands last, after the master and the stored override, which is why it is
    // found at index 2. The Berlin zone was defined already, so there must still be one
    // definition.
    QCOMPARE(reread.size(), 3);
    QCOMPARE(reread[2].recurrenceId, QStringLiteral("20240129T080000Z"));
    QCOMPARE(reread[2].startTime, utc(2024, 1, 29, 12));
    QCOMPARE(withOverride.count(QStringLiteral("BEGIN:VTIMEZONE")), 1);

    // The reader's raw text has no VTIMEZONE: a zoned edit brings one along.
    Event moved = events[0];
    // Half an hour on both ends, so 09:00 in Berlin becomes 09:30. The new line names its zone by
    // TZID, and a text that uses a TZID must also define it.
    moved.startTime = moved.startTime.addSecs(1800);
    moved.endTime = moved.endTime->addSecs(1800);
    const QString patched = updateIcsEvent(events[0].rawIcalendar, moved);
    QVERIFY(patched.contains(QStringLiteral("DTSTART;TZID=Europe/Berlin:20240108T093000\r\n")));
    QVERIFY(patched.contains(QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n")));
    QVERIFY(patched.indexOf(QStringLiteral("BEGIN:VTIMEZONE")) < patched.indexOf(QStringLiteral("BEGIN:VEVENT")));
    QVERIFY(patched.contains(QStringLiteral("X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC")));
    QVERIFY(eventDifferences(parseIcsEvents(patched).value(0), moved).isEmpty());

    // Another event's text is not this event's: it is written anew.
    Event other = events[0];
    // The stored text is about another uid, so nothing in it can be carried over. The result must
    // not name the old series at all.
    other.uid = QStringLiteral("someone-else");
    QVERIFY(!updateIcsEvent(ServerObject, other).contains(QStringLiteral("series-1")));
}

void TestIcalWriter::updateWithoutStoredText()
{
    Event event;
    event.uid = QStringLiteral("fresh");
    event.title = QStringLiteral("New");
    event.startTime = utc(2024, 5, 1, 9);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Without a stored text an update is the same as writing the record anew. Both texts are
    // masked because the two calls may fall on either side of a full second.
    QCOMPARE(maskStamp(updateIcsEvent(QString(), event), before), maskStamp(eventToIcs(event), before));
}

void TestIcalWriter::updateEachFieldAloneAndTogether_data()
{
    QTest::addColumn<QStringList>("fields");
    // The row name is also the field name that the test looks for, so the strings here must match
    // those in the test. Single edits and combined ones are separate rows because an edit may work
    // alone and still disturb another when lines before or after it change in length.
    for (const char *field : {"title", "conference", "location", "description", "start", "clear conference"})
        QTest::newRow(field) << QStringList{QString::fromLatin1(field)};
    QTest::newRow("title and conference") << QStringList{"title", "conference"};
    // "clear conference" is left out here because it would undo the change of the conference link.
    QTest::newRow("all") << QStringList{"title", "conference", "location", "description", "start"};
}

void TestIcalWriter::updateEachFieldAloneAndTogether()
{
    // A stored event whose CONFERENCE comes before its DTSTAMP, as some servers write it.
    QFETCH(QStringList, fields);
    const QString stored = crlf(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Other Client//EN\nBEGIN:VEVENT\nUID:conf-1\n"
        "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Call:https://meet.example.org/a\n"
        "DTSTAMP:20240101T000000Z\nSUMMARY:Standup\nDTSTART:20240108T090000Z\nDTEND:20240108T091500Z\n"
        "LOCATION:Room 1\nX-KEEP:yes\nEND:VEVENT\nEND:VCALENDAR\n"));
    Event event = parseIcsEvents(stored).value(0);
    QCOMPARE(event.conferenceUrl, QStringLiteral("https://meet.example.org/a"));
    // contains() on a string list compares whole entries. The row "clear conference" therefore
    // does not trigger the branch for "conference".
    if (fields.contains(QStringLiteral("title")))
        event.title = QStringLiteral("Daily standup");
    if (fields.contains(QStringLiteral("conference")))
        event.conferenceUrl = QStringLiteral("https://meet.example.org/b");
    if (fields.contains(QStringLiteral("clear conference")))
        event.conferenceUrl.clear();
    if (fields.contains(QStringLiteral("location")))
        event.location = QStringLiteral("Room 2");
    if (fields.contains(QStringLiteral("description")))
        event.description = QStringLiteral("Agenda");
    if (fields.contains(QStringLiteral("start"))) {
        // Start and end move by an hour together, so the quarter of an hour stays: 10:00 to 10:15.
        event.startTime = utc(2024, 1, 8, 10);
        event.endTime = utc(2024, 1, 8, 10, 15);
    }

    const QString written = updateIcsEvent(stored, event);
    QVERIFY(written != stored);
    // The stamp must be replaced and neither doubled nor lost. In multiline mode the caret matches
    // at the start of each line, so the word inside another value would not count.
    QCOMPARE(written.count(QRegularExpression(QStringLiteral("^DTSTAMP:"), QRegularExpression::MultilineOption)), 1);
    // These are the lines as written, not unfolded. That works because the longest, the conference
    // line, has 72 characters and stays below the 75 at which the format folds. A longer link
    // would bring a continuation line, which the pattern below rejects.
    const QStringList lines = written.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QRegularExpression lineShape(QStringLiteral("^(BEGIN|END|VERSION|PRODID|UID|CONFERENCE|DTSTAMP|SUMMARY|"
                                                      "DTSTART|DTEND|LOCATION|DESCRIPTION|X-KEEP)[;:]"));
    // A line cut in the middle, or an insertion at the wrong place, leaves a line that does not
    // start with one of the known names. That is how an edit applied at a wrong position shows.
    for (const QString &line : lines)
        QVERIFY2(lineShape.match(line).hasMatch(), qPrintable(line));
    QVERIFY(written.contains(QStringLiteral("X-KEEP:yes\r\n")));
    // A new link keeps the parameters of the old line, FEATURE and LABEL, and an untouched link
    // keeps the line as it was. A cleared one takes the whole property away.
    if (fields.contains(QStringLiteral("conference")))
        QVERIFY(written.contains(QStringLiteral("CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Call:https://meet.example.org/b\r\n")));
    else if (!fields.contains(QStringLiteral("clear conference")))
        QVERIFY(written.contains(QStringLiteral("CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Call:https://meet.example.org/a\r\n")));
    else
        QVERIFY(!written.contains(QStringLiteral("CONFERENCE")));

    const Event back = parseIcsEvents(written).value(0);
    QCOMPARE(back.title, event.title);
    QCOMPARE(back.conferenceUrl, event.conferenceUrl);
    QCOMPARE(back.location, event.location);
    QCOMPARE(back.description, event.description);
    QCOMPARE(back.startTime, event.startTime);
    QCOMPARE(back.endTime, event.endTime);
}

// A task stored with a start and a DURATION: a moved start or due replaces the DURATION with a
// DUE (the two never stand together); an edit of anything else leaves the text's DURATION.
void TestIcalWriter::updateTaskNeverSendsDueWithDuration_data()
{
    // The shifts are in hours and are applied to the task as it was read. An empty due line stands
    // for an edit that must leave the DURATION in place.
    QTest::addColumn<int>("startShiftHours");
    QTest::addColumn<int>("dueShiftHours");
    QTest::addColumn<QString>("dueLine");
    QTest::newRow("title only") << 0 << 0 << QString();
    // The stored task runs from 09:00 for two and a half hours, so it is due at 11:30. Three hours
    // later is 14:30.
    QTest::newRow("due moved") << 0 << 3 << QStringLiteral("DUE:20260310T143000Z");
    // The start moves to 08:00 and the due time stays at 11:30. The old duration would now end at
    // 10:30, so it cannot stay and the due time has to be written out.
    QTest::newRow("start moved, due kept") << -1 << 0 << QStringLiteral("DUE:20260310T113000Z");
}

void TestIcalWriter::updateTaskNeverSendsDueWithDuration()
{
    QFETCH(int, startShiftHours);
    QFETCH(int, dueShiftHours);
    QFETCH(QString, dueLine);
    // The alarm has a DURATION of its own. It belongs to the repetition of the alarm and must not
    // be taken for that of the task.
    const QString stored = crlf(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:lasting\nDTSTAMP:20260101T000000Z\nSUMMARY:Paint\n"
        "DTSTART:20260310T090000Z\nDURATION:PT2H30M\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nDURATION:PT5M\nREPEAT:1\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n"));
    Task task = parseIcsTasks(stored).value(0);
    // The text has no DUE line, so the due date can only come from start plus duration. The edits
    // below rely on both dates being there.
    QVERIFY(task.dueDate && task.startDate);
    task.title = QStringLiteral("Paint the fence");
    task.startDate = task.startDate->addSecs(startShiftHours * 3600);
    task.dueDate = task.dueDate->addSecs(dueShiftHours * 3600);
    const QString updated = updateIcsTask(stored, task);
    const QStringList lines = unfoldIcsLines(updated);
    QVERIFY(lines.contains(QStringLiteral("SUMMARY:Paint the fence")));
    // The alarm's own DURATION stays.
    QVERIFY(lines.contains(QStringLiteral("REPEAT:1")));
    // Counts the task's full line, so the PT5M of the alarm is not included.
    const qsizetype taskDurations = lines.count(QStringLiteral("DURATION:PT2H30M"));
    if (dueLine.isEmpty()) {
        QCOMPARE(taskDurations, 1);
        // The line feed in front limits the search to the start of a line.
        QVERIFY(!updated.contains(u"\nDUE"));
    } else {
        QCOMPARE(taskDurations, 0);
        QVERIFY2(lines.contains(dueLine), qPrintable(updated));
    }
    const Task back = parseIcsTasks(updated).value(0);
    QCOMPARE(back.dueDate, task.dueDate);
    QCOMPARE(back.startDate, task.startDate);
}

// An edit of a repeating task goes into the series' VTODO, wherever it stands among the
// occurrences of the resource; the occurrences stay as they were.
void TestIcalWriter::updateTaskWritesTheSeries()
{
    // Kept as a string of its own so that the test can look for it unchanged, byte for byte, in
    // the updated text. Its stamp is part of that and must not be renewed either.
    const QString occurrence = crlf(QStringLiteral(
        "BEGIN:VTODO\nUID:bins\nDTSTAMP:20260101T000000Z\nRECURRENCE-ID;VALUE=DATE:20260302\nSUMMARY:Bins\n"
        "STATUS:COMPLETED\nEND:VTODO\n"));
    // The completed occurrence comes first and the series second. Both have the same uid, so an
    // update that took the first match would write into the wrong component.
    const QString stored = crlf(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\n")) + occurrence
        + crlf(QStringLiteral("BEGIN:VTODO\nUID:bins\nDTSTAMP:20260101T000000Z\nSUMMARY:Bins\nRRULE:FREQ=WEEKLY\n"
                              "END:VTODO\nEND:VCALENDAR\n"));
    Task task = parseIcsTaskRows(stored).value(0);
    task.title = QStringLiteral("Bins out");
    const QString updated = updateIcsTask(stored, task);
    QVERIFY2(updated.contains(occurrence), qPrintable(updated));
    const QList<Task> components = parseIcsTasks(updated);
    QCOMPARE(components.size(), 2);
    // Index 1 is the series. It has the new title and still has its rule.
    QCOMPARE(components.at(1).title, QStringLiteral("Bins out"));
    QCOMPARE(components.at(1).recurrenceRule, QStringLiteral("FREQ=WEEKLY"));
}

// A moved due takes the form of the line it replaces: a wall time in place of a floating line
// stays floating, a zoned line keeps its zone, and an instant set in place of a floating line,
// or any time in place of a UTC one, is written in UTC.
void TestIcalWriter::updateTaskKeepsTheFormOfItsTimes_data()
{
    QTest::addColumn<QString>("storedDue");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("expected");
    // The time specification marks this value as a wall time. The next row passes the same instant
    // in UTC, and that difference alone decides whether a floating line stays floating.
    const QDateTime wallTime(QDate(2027, 4, 10), QTime(9, 0), Qt::LocalTime); // 13:00 UTC in New York
    QTest::newRow("floating line, wall time") << "DUE:20270403T090000" << wallTime << "DUE:20270410T090000";
    QTest::newRow("floating line, instant") << "DUE:20270403T090000" << wallTime.toUTC() << "DUE:20270410T130000Z";
    QTest::newRow("UTC line, wall time") << "DUE:20270403T130000Z" << wallTime << "DUE:20270410T130000Z";
    // On 10 April New York and Santiago are both four hours behind UTC, so the same instant reads
    // 09:00 in both. The line keeps its TZID and gets the new date.
    QTest::newRow("zoned line, wall time") << "DUE;TZID=America/Santiago:20270403T090000" << wallTime
                                           << "DUE;TZID=America/Santiago:20270410T090000";
}

void TestIcalWriter::updateTaskKeepsTheFormOfItsTimes()
{
    QFETCH(QString, storedDue);
    QFETCH(QDateTime, due);
    QFETCH(QString, expected);
    // The stored line is put between two converted parts. It has no line end of its own, and the
    // second part begins with the one that closes it.
    const QString stored = crlf(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:bins\n"
                                               "DTSTAMP:20270101T000000Z\nSUMMARY:Bins\n"))
        + storedDue + crlf(QStringLiteral("\nRRULE:FREQ=WEEKLY\nEND:VTODO\nEND:VCALENDAR\n"));
    Task task = parseIcsTasks(stored).value(0);
    task.dueDate = due;
    const QString updated = updateIcsTask(stored, task);
    QVERIFY2(unfoldIcsLines(updated).contains(expected), qPrintable(updated));
    // Compared as instants in UTC, because the reader may return the value with another time
    // specification than the one it was given.
    QCOMPARE(parseIcsTasks(updated).value(0).dueDate->toUTC(), due.toUTC());
}

void TestIcalWriter::updateTaskKeepsWhatTheRecordDoesNotHold()
{
    // A VTODO as another client stored it: a comment, its own X- properties, a parent relation
    // without RELTYPE, a sibling relation, zoned dates and two alarms.
    const QString stored = crlf(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Other Client//EN\nBEGIN:VTODO\nUID:task-srv\n"
        "DTSTAMP:20240101T000000Z\nSUMMARY;LANGUAGE=de:Bericht\nCOMMENT:Checked by Ann\n"
        "X-OTHER-CLIENT-FLAG:starred\nRELATED-TO:parent-1\nRELATED-TO;RELTYPE=SIBLING:sibling-1\n"
        "DTSTART;TZID=Europe/Berlin:20240301T090000\nDUE;TZID=Europe/Berlin:20240305T170000\n"
        "STATUS:NEEDS-ACTION\nCATEGORIES:Work\n"
        "BEGIN:VALARM\nX-WR-ALARMUID:alarm-1\nACTION:DISPLAY\nTRIGGER;RELATED=END:-PT30M\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-PT5M\nEND:VALARM\n"
        "END:VTODO\nEND:VCALENDAR\n"));
    const Task task = parseIcsTasks(stored).value(0);
    // A relation without RELTYPE means the parent, by the default of the format. The sibling
    // relation after it must not take its place.
    QCOMPARE(task.parentTaskUid, QStringLiteral("parent-1"));
    QCOMPARE(task.reminders.size(), 2);
    QCOMPARE(updateIcsTask(stored, task), stored);

    // Completed and renamed: only those properties change.
    Task done = task;
    done.title = QStringLiteral("Report, final");
    done.status = QStringLiteral("completed");
    done.completedDate = utc(2024, 3, 4, 12);
    done.percentComplete = 100;
    done.sequence = 1;
    const QString updated = updateIcsTask(stored, done);
    const QStringList lines = unfoldIcsLines(updated);
    const QStringList kept = {
        "PRODID:-//Other Client//EN",
        "COMMENT:Checked by Ann",
        "X-OTHER-CLIENT-FLAG:starred",
        "RELATED-TO:parent-1",
        "RELATED-TO;RELTYPE=SIBLING:sibling-1",
        "DTSTART;TZID=Europe/Berlin:20240301T090000",
        "DUE;TZID=Europe/Berlin:20240305T170000",
        "CATEGORIES:Work",
        "X-WR-ALARMUID:alarm-1",
        "TRIGGER;RELATED=END:-PT5M",
    };
    for (const QString &line : kept)
        QVERIFY2(lines.contains(line), qPrintable(QStringLiteral("lost: ") + line + QStringLiteral("\n") + updated));
    QVERIFY(lines.contains(QStringLiteral("SUMMARY;LANGUAGE=de:Report\\, final")));
    QVERIFY(lines.contains(QStringLiteral("STATUS:COMPLETED")));
    QVERIFY(lines.contains(QStringLiteral("COMPLETED:20240304T120000Z")));
    QVERIFY(lines.contains(QStringLiteral("PERCENT-COMPLETE:100")));
    QVERIFY(lines.contains(QStringLiteral("SEQUENCE:1")));
    // The stored parent line has no RELTYPE. Writing it out as RELTYPE=PARENT would mean the same
    // but would change a line that nobody edited.
    QVERIFY(!updated.contains(QStringLiteral("RELTYPE=PARENT")));
    QCOMPARE(updated.count(QStringLiteral("DTSTAMP:")), 1);
    QVERIFY(!lines.contains(QStringLiteral("DTSTAMP:20240101T000000Z")));
    QCOMPARE(updated.count(QStringLiteral("BEGIN:VALARM")), 2);
    QVERIFY(updated.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    QVERIFY(!updated.contains(QStringLiteral("\r\n\r\n")));
    Task expected = done;
    expected.rawIcalendar.clear();
    Task reread = parseIcsTasks(updated).value(0);
    reread.rawIcalendar.clear();
    QVERIFY2(taskDifferences(expected, reread).isEmpty(), qPrintable(taskDifferences(expected, reread)));

    // A moved due time keeps its zone, a new parent its form, a dropped reminder only its alarm.
    Task moved = reread;
    // A day is added and the hour is kept: 17:00 on 5 March becomes 17:00 on the 6th, still under
    // the Berlin zone. The start is not moved, so its line must stay as it is.
    moved.dueDate = moved.dueDate->addDays(1);
    moved.parentTaskUid = QStringLiteral("parent-2");
    // The 30-minute reminder belongs to the alarm with the identifier alarm-1. The 5-minute alarm
    // must be left alone.
    moved.reminders.removeIf([](const Reminder &r) { return r.minutesBefore == 30; });
    const QString second = updateIcsTask(updated, moved);
    const QStringList secondLines = unfoldIcsLines(second);
    QVERIFY2(secondLines.contains(QStringLiteral("DUE;TZID=Europe/Berlin:20240306T170000")), qPrintable(second));
    QVERIFY(secondLines.contains(QStringLiteral("DTSTART;TZID=Europe/Berlin:20240301T090000")));
    QVERIFY(secondLines.contains(QStringLiteral("RELATED-TO:parent-2")));
    QVERIFY(secondLines.contains(QStringLiteral("RELATED-TO;RELTYPE=SIBLING:sibling-1")));
    QVERIFY(!second.contains(QStringLiteral("alarm-1")));
    QVERIFY(secondLines.contains(QStringLiteral("TRIGGER;RELATED=END:-PT5M")));
    QVERIFY(secondLines.contains(QStringLiteral("COMMENT:Checked by Ann")));
    QCOMPARE(reminderText(parseIcsTasks(second).value(0).reminders), reminderText(moved.reminders));

    // Text without this task's VTODO: the task is written anew.
    Task other = task;
    other.uid = QStringLiteral("someone-else");
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // With a foreign uid, or with no text at all, an update must give the same as writing the task
    // anew. Nothing of the stored VTODO may be mixed in.
    QCOMPARE(maskStamp(updateIcsTask(stored, other), before), maskStamp(taskToIcs(other), before));
    QCOMPARE(maskStamp(updateIcsTask(QString(), other), before), maskStamp(taskToIcs(other), before));
}

void TestIcalWriter::rewriteTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("expected");
    // A shared opening without any times, so the rows differ only in the lines they are about.
    const QString head = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:m\r\n");
    QTest::newRow("utc lines replaced")
        << head + "DTSTART:20240301T090000Z\r\nDTEND:20240301T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
        << utc(2024, 3, 2, 9) << utc(2024, 3, 2, 11)
        << head + "DTSTART:20240302T090000Z\r\nDTEND:20240302T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // 08:00 UTC is 09:00 in Berlin in March. The stored DURATION would contradict the new end and
    // is dropped, while the one inside the alarm stays. The new DTEND goes in just before
    // END:VEVENT. Bare line feeds become CRLF, but a text without a final line end does not gain
    // one.
    QTest::newRow("zone kept, own duration dropped, alarm duration kept, end added")
        << QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:m\nDTSTART;TZID=Europe/Berlin;X-A=1:20240301T090000\n"
                          "DURATION:PT1H\nBEGIN:VALARM\nTRIGGER:-PT5M\nDURATION:PT5M\nREPEAT:2\nEND:VALARM\n"
                          "X-KEEP:1\nEND:VEVENT\nEND:VCALENDAR")
        << utc(2024, 3, 2, 8) << utc(2024, 3, 2, 10)
        << QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:m\r\n"
                          "DTSTART;X-A=1;TZID=Europe/Berlin:20240302T090000\r\n"
                          "BEGIN:VALARM\r\nTRIGGER:-PT5M\r\nDURATION:PT5M\r\nREPEAT:2\r\nEND:VALARM\r\nX-KEEP:1\r\n"
                          "DTEND;TZID=Europe/Berlin:20240302T110000\r\nEND:VEVENT\r\nEND:VCALENDAR");
    // The start is folded across two lines, and the second piece has to go with the first or it
    // would be left as a stray continuation. A zone that cannot be resolved gives way to UTC. The
    // invalid end is replaced by the start.
    QTest::newRow("unknown zone becomes utc, folded line replaced whole")
        << head + "DTSTART;TZID=Nowhere/City:2024030\r\n 1T090000\r\nEND:VEVENT\r\n"
        << utc(2024, 3, 2, 9) << QDateTime()
        << head + "DTSTART:20240302T090000Z\r\nDTEND:20240302T090000Z\r\nEND:VEVENT\r\n";
    QTest::newRow("all-day stays all-day")
        << head + "DTSTART;VALUE=DATE:20240301\r\nDTEND;VALUE=DATE:20240302\r\nEND:VEVENT\r\n"
        << utc(2024, 3, 5) << utc(2024, 3, 6)
        << head + "DTSTART;VALUE=DATE:20240305\r\nDTEND;VALUE=DATE:20240306\r\nEND:VEVENT\r\n";
    // The end passed in equals the start, and the text has no DTEND. An end on the same day would
    // be an empty span, so none is written.
    QTest::newRow("all-day without end gets no end")
        << head + "DTSTART;VALUE=DATE:20240301\r\nEND:VEVENT\r\n" << utc(2024, 3, 5) << utc(2024, 3, 5)
        << head + "DTSTART;VALUE=DATE:20240305\r\nEND:VEVENT\r\n";
    // A time of day other than midnight can no longer be a date. Both lines lose VALUE=DATE and
    // are written as times in UTC.
    QTest::newRow("all-day moved into the day becomes timed")
        << head + "DTSTART;VALUE=DATE:20240301\r\nDTEND;VALUE=DATE:20240302\r\nEND:VEVENT\r\n"
        << utc(2024, 3, 5, 14) << utc(2024, 3, 5, 15)
        << head + "DTSTART:20240305T140000Z\r\nDTEND:20240305T150000Z\r\nEND:VEVENT\r\n";
    QTest::newRow("only the first event, later ones copied")
        << head + "DTSTART:20240301T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20240101T000000Z\r\nEND:VEVENT\r\n"
        << utc(2024, 3, 2, 9) << utc(2024, 3, 2, 10)
        << head + "DTSTART:20240302T090000Z\r\nDTEND:20240302T100000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                  "DTSTART:20240101T000000Z\r\nEND:VEVENT\r\n";
    // A VTODO has a DTSTART as well but is no event. The text is returned as it was, down to its
    // bare line feeds.
    QTest::newRow("no event: unchanged") << QStringLiteral("BEGIN:VTODO\nDTSTART:20240101T000000Z\nEND:VTODO\n")
                                         << utc(2024, 3, 2, 9) << utc(2024, 3, 2, 10)
                                         << QStringLiteral("BEGIN:VTODO\nDTSTART:20240101T000000Z\nEND:VTODO\n");
    QTest::newRow("invalid start: unchanged") << head << QDateTime() << utc(2024, 3, 2, 10) << head;
    // The text stops inside the event. The start is replaced, but the end would go in before
    // END:VEVENT, which never comes, so none is added.
    QTest::newRow("event never ends") << head + "DTSTART:20240301T090000Z" << utc(2024, 3, 2, 9)
                                      << utc(2024, 3, 2, 10) << head + "DTSTART:20240302T090000Z";
}

void TestIcalWriter::rewriteTimes()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, expected);
    QCOMPARE(rewriteIcsEventTimes(text, start, end), expected);
}

void TestIcalWriter::floatingTimesStayFloating_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The rows take UTC and zones on both sides of it, because a floating time wrongly fixed to
    // UTC would pass unnoticed if the tests ran in UTC alone.
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
    QTest::newRow("New York") << QByteArray("America/New_York");
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
}

// A time without zone or "Z" means that wall time wherever it is read: shown at that hour, and
// written back without a zone whether it is moved, rewritten whole or copied to a new text.
void TestIcalWriter::floatingTimesStayFloating()
{
    QFETCH(QByteArray, zone);
    // The object is named so that it lives until the end of the slot. An unnamed temporary would
    // be destroyed at the end of this statement, before any time is read or written.
    const SystemZone systemZone(zone);
    const QString text = crlf(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:f\nSUMMARY:Standup\n"
                                             "DTSTART:20260305T100000\nDTEND:20260305T103000\nRRULE:FREQ=DAILY;COUNT=3\n"
                                             "EXDATE:20260306T100000\nEND:VEVENT\nEND:VCALENDAR\n"));
    const Event event = parseIcsEvents(text).first();
    // The hour must be 10 in local time for each row, whatever instant that is: 18:00 UTC in Los
    // Angeles, 01:00 UTC in Tokyo.
    QCOMPARE(event.startTime.toLocalTime().time(), QTime(10, 0));

    const QString whole = eventToIcs(event);
    QVERIFY2(whole.contains(QStringLiteral("\r\nDTSTART:20260305T100000\r\nDTEND:20260305T103000\r\n")), qPrintable(whole));
    QVERIFY2(whole.contains(QStringLiteral("\r\nEXDATE:20260306T100000\r\n")), qPrintable(whole));

    Event moved = event;
    // One hour forward, on a day when none of the listed zones changes its clock, so the wall time
    // also moves by exactly one hour.
    moved.startTime = event.startTime.addSecs(3600);
    moved.endTime = event.endTime->addSecs(3600);
    const QString updated = updateIcsEvent(text, moved);
    QVERIFY2(updated.contains(QStringLiteral("\r\nDTSTART:20260305T110000\r\nDTEND:20260305T113000\r\n")),
             qPrintable(updated));
    // The same move through the function that works on the text without a record. It must come to
    // the same lines as the update above.
    const QString dragged = rewriteIcsEventTimes(text, moved.startTime, *moved.endTime);
    QVERIFY2(dragged.contains(QStringLiteral("\r\nDTSTART:20260305T110000\r\nDTEND:20260305T113000\r\n")),
             qPrintable(dragged));

    // A view handing in a moved override's times in local time does not make a zoned text float.
    const QString zoned = crlf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:z\nDTSTART:20260305T100000Z\n"
                                              "END:VEVENT\nEND:VCALENDAR\n"));
    Event local = parseIcsEvents(zoned).first();
    // The instant stays the same and only its specification becomes local time. That must not be
    // enough to drop the Z: the stored line decides the form, and the result is 11:00 UTC in each
    // zone.
    local.startTime = local.startTime.addSecs(3600).toLocalTime();
    local.endTime = local.startTime;
    const QString still = updateIcsEvent(zoned, local);
    QVERIFY2(still.contains(QStringLiteral("\r\nDTSTART:20260305T110000Z\r\n")), qPrintable(still));
}

// The test class is declared in a source file and not in a header, so the code that moc generates
// for it has to be included below. Without that include the program would not link.
CALENDAR_TEST_MAIN(TestIcalWriter)
#include "tst_icalwriter.moc"
