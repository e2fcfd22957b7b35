/*
 * Asks widgets and text helpers for the times, dates and counted texts they show and compares
 * these with literal expectations. A table row names its widget by a key, which shownTime or
 * shownDate maps to the code that yields the text, so each key in a table needs a branch spelled
 * the same way. Times vary with the clock pattern handed in, dates with the default locale, which
 * is shared by the whole process and so is set and put back around the call. Counted texts are
 * translated while their table is built, which works because Qt Test runs initTestCase, where the
 * translators are installed, before the data functions.
 */
#include "app/clockformat.h"
#include "app/navigation.h"
#include "app/englishplurals.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/recurrencetext.h"
#include "dialogs/agendapdf.h"
#include "recordingcanvas.h"
#include "support/testmain.h"
#include "views/agendarows.h"
#include "views/datetimepicker.h"
#include "views/eventdetailspopover.h"
#include "views/minimonthcalendar.h"
#include "views/monthgridwidget.h"
#include "views/taskdetailspopover.h"
#include "views/taskrowtexts.h"
#include "views/timelineboxes.h"
#include "views/timelinewidget.h"
#include "views/weekgridwidget.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

// With "AP" the hour runs from 1 to 12 without a leading zero, so 13:15 reads "1:15 PM"; "HH"
// pads, so half past midnight reads "00:30".
const QString twelveHour = QStringLiteral("h:mm AP");
const QString twentyFourHour = QStringLiteral("HH:mm");

// A late event that runs past midnight: 23:30 on Thursday 12 March 2026 to 00:30.
Event lateEvent()
{
    Event event;
    event.id = QStringLiteral("late");
    event.calendarId = QStringLiteral("cal");
    event.title = QStringLiteral("Late");
    // No time zone is given, so start and end are local times and the expected texts can name
    // 23:30 and 00:30 directly.
    event.startTime = QDateTime(QDate(2026, 3, 12), QTime(23, 30));
    event.endTime = QDateTime(QDate(2026, 3, 13), QTime(0, 30));
    return event;
}

// The time text a widget shows for the late event in a clock pattern.
QString shownTime(const QString &widget, const QString &pattern)
{
    const Event event = lateEvent();
    if (widget == u"agenda row") {
        AgendaRowContext context;
        context.timeFormat = pattern;
        const AgendaEventRow row(event, context);
        // The first two texts of the row are the start and the end, joined here as "23:30 /
        // 00:30".
        return row.shownTexts().mid(0, 2).join(QStringLiteral(" / "));
    }
    if (widget == u"grid pill")
        return WeekGridWidget::itemText(event, pattern);
    // The pattern is set before the time here; timeFieldListFollowsTheClock covers the opposite
    // order.
    if (widget == u"time field") {
        DateTimePicker picker(Qt::Monday);
        picker.setTimeFormat(pattern);
        picker.setDateTime(event.startTime);
        return picker.timeCombo()->currentText();
    }
    // The other date passed in is two days before the event, and the full date is still expected.
    if (widget == u"task date")
        return taskDateText(event.startTime, false, QDate(2026, 3, 10), pattern);
    if (widget == u"agenda pdf") {
        AgendaEntries entries;
        entries.events = {event};
        entries.timeFormat = pattern;
        RecordingCanvas canvas;
        renderAgendaPdf(canvas, QStringLiteral("Agenda"), QDate(2026, 3, 12), QDate(2026, 3, 13), entries);
        // value(0) gives an empty string when nothing was drawn, so a missing line fails the
        // comparison instead of reading past the end of the list.
        return canvas.eventLines().value(0);
    }
    // The axis labels whole hours and does not use the event: 13 becomes "1 PM" or "13:00".
    if (widget == u"hour axis")
        return TimelineWidget::hourLabel(13, pattern);
    if (widget == u"month cell") {
        MonthGridWidget grid;
        // The grid is not shown on screen, so it gets its size by hand before its cells are read.
        grid.resize(1400, 900);
        grid.setTimeFormat(pattern);
        grid.setData(event.startTime.date(), {event}, {}, {}, {});
        // The event runs on into 13 March, so the cell is looked up by the start day. If that cell
        // holds no line, the empty string returned below fails the comparison.
        for (const MonthCell &cell : grid.cells()) {
            if (cell.date == event.startTime.date() && !cell.lines.isEmpty())
                return cell.lines.constFirst().text;
        }
        return QString();
    }
    return QString();
}

// The date text a widget shows for Tuesday 15 December 2026 in the default locale.
QString shownDate(const QString &widget)
{
    const QDate day(2026, 12, 15);
    if (widget == u"event popover") {
        const ViewSettings settings(nullptr);
        Event event = lateEvent();
        event.startTime = QDateTime(day, QTime(10, 0));
        event.endTime = QDateTime(day, QTime(11, 0));
        // Keeps the first line, which carries the date; what follows the line break is no part of
        // this test.
        return eventTimeText(settings, event).section(QLatin1Char('\n'), 0, 0);
    }
    // The day is given as midnight UTC. Converted to local time west of Greenwich it would fall on
    // 14 December, so the expected 15 December needs the day to be read as it is stored.
    if (widget == u"task row")
        return relativeDateText(QDateTime(day, QTime(0, 0), Qt::UTC), true, QDate(2026, 3, 10));
    if (widget == u"date field") {
        DateTimePicker picker(Qt::Monday);
        picker.setDateTime(QDateTime(day, QTime(9, 0)));
        return picker.dateEdit()->text();
    }
    if (widget == u"pdf day") {
        AgendaEntries entries;
        // The late event serves as a template; both its times are moved to the day asked for, as
        // the agenda is drawn for that single day.
        entries.events = {lateEvent()};
        entries.events[0].startTime = QDateTime(day, QTime(10, 0));
        entries.events[0].endTime = QDateTime(day, QTime(11, 0));
        RecordingCanvas canvas;
        renderAgendaPdf(canvas, QStringLiteral("Agenda"), day, day, entries);
        return canvas.headers().value(0);
    }
    // Keeps the last three words, which are the whole date in "Dec 15, 2026" and "15. Dez. 2026".
    // The Japanese date has no spaces, so words before it can be kept too, which the comparison by
    // ending allows.
    if (widget == u"repeat end")
        return describeRecurrence(QStringLiteral("FREQ=DAILY;UNTIL=20261215")).section(QLatin1Char(' '), -3);
    if (widget == u"month title")
        return QLocale().toString(day, localMonthYearPattern());
    if (widget == u"mini month") {
        // Declared before the calendar that receives its address, so it is destroyed after it.
        Navigation navigation;
        navigation.setCurrentDate(day);
        const MiniMonthCalendar month(&navigation, nullptr, nullptr);
        return month.titleText();
    }
    // Uses the late event instead of the December day: it starts on a Thursday and ends on a
    // Friday, so both weekdays have to appear.
    if (widget == u"event block over midnight") {
        const Event event = lateEvent();
        return timelineTimeText(event.startTime, event.endTime, twentyFourHour);
    }
    if (widget == u"grid day")
        return WeekGridWidget::dayHeaderText(day);
    // From Monday 14 to Sunday 20 December, within one month, so English and German name the month
    // once.
    if (widget == u"week title")
        return localDateRangeText(day.addDays(-1), day.addDays(5));
    // From Monday 28 December 2026 to Sunday 3 January 2027, so both months have to be named.
    if (widget == u"week title over two months")
        return localDateRangeText(day.addDays(13), day.addDays(19));
    // A key without a branch gives an empty text, which no expectation in the tables matches.
    return QString();
}

} // namespace

class TestLocalTexts : public QObject
{
    Q_OBJECT

private slots:
    // Every widget that shows a time of day follows the user's clock.
    void timesFollowTheClock_data()
    {
        // The column names and types must agree with the QFETCH lines of the test, which look the
        // values up by name.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const struct
        {
            // The texts hold characters such as "·" and "–" beyond ASCII, hence the conversion
            // with fromUtf8 when the rows are added.
            const char *widget;
            const char *twelve;
            const char *twentyFour;
        } rows[] = {
            {"agenda row", "11:30 PM / 12:30 AM", "23:30 / 00:30"},
            {"grid pill", "11:30p  Late", "23:30  Late"},
            {"time field", "11:30 PM", "23:30"},
            {"task date", "Thursday, March 12, 2026  ·  11:30 PM", "Thursday, March 12, 2026  ·  23:30"},
            {"agenda pdf", "11:30 PM – 12:30 AM  Late", "23:30 – 00:30  Late"},
            {"hour axis", "1 PM", "13:00"},
            {"month cell", "11:30 PM Late", "23:30 Late"},
        };
        // Each entry yields two data rows, one for each clock, so a failure names both the widget
        // and the clock, as in "grid pill, 24-hour".
        for (const auto &row : rows) {
            QTest::addRow("%s, 12-hour", row.widget)
                << QString::fromUtf8(row.widget) << twelveHour << QString::fromUtf8(row.twelve);
            QTest::addRow("%s, 24-hour", row.widget)
                << QString::fromUtf8(row.widget) << twentyFourHour << QString::fromUtf8(row.twentyFour);
        }
    }

    void timesFollowTheClock()
    {
        QFETCH(QString, widget);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QString shown = shownTime(widget, pattern);
        QCOMPARE(shown, expected);
        // No half-day marker on the 24-hour clock, whole or short ("PM", "p").
        if (pattern == twentyFourHour) {
            // Looks for a digit, optional spaces and a marker that ends a word. "11:30p" and
            // "11:30 PM" match, while "23:30  Late" does not, as the letter after the digits
            // begins no marker.
            static const QRegularExpression halfDay(QStringLiteral("\\d\\s*(AM|PM|am|pm|a|p)\\b"));
            QVERIFY2(!halfDay.match(shown).hasMatch(), qPrintable(shown));
        }
    }

    // The time list of a field offers the quarter hours in the user's clock, and a field told
    // the clock after it holds a time shows that time anew.
    void timeFieldListFollowsTheClock()
    {
        DateTimePicker picker(Qt::Monday);
        picker.setDateTime(QDateTime(QDate(2026, 3, 12), QTime(13, 15)));
        // No pattern has been set so far, so this checks the clock the field starts with, which
        // the switch below has to replace.
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("1:15 PM"));
        picker.setTimeFormat(twentyFourHour);
        QCOMPARE(picker.timeCombo()->itemText(0), QStringLiteral("00:00"));
        // Four entries an hour make 96 for the day, so the last index is 95, and 95 × 15 minutes
        // is 23:45.
        QCOMPARE(picker.timeCombo()->itemText(95), QStringLiteral("23:45"));
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("13:15"));
        // A new clock changes the text alone; the time held by the field has to stay the same.
        QCOMPARE(picker.dateTime().time(), QTime(13, 15));
    }

    // A counted text takes its count through the translator: English without a catalogue entry
    // still reads "1 result" and "2 results", and a text whose verb changes with the count has
    // its own singular in the English catalogue.
    void pluralsTakeTheirCount_data()
    {
        // The finished text is stored in the row, so the translators do their work here and the
        // test itself merely compares.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one result") << QCoreApplication::translate("SearchDialog", "%n result(s).", nullptr, 1)
                                    << QStringLiteral("1 result.");
        QTest::newRow("three filters") << QCoreApplication::translate("MainWindow", "%n filter(s) applied", nullptr, 3)
                                       << QStringLiteral("3 filters applied");
        QTest::newRow("no calendars")
            << QCoreApplication::translate("CalDavConnectionDialog", "Found %n calendar(s). Pick which to add.", nullptr, 0)
            << QStringLiteral("Found 0 calendars. Pick which to add.");
        // The offset is counted in minutes: 1440 is 24 × 60, one whole day, and 120 is two hours.
        QTest::newRow("one day before") << reminderOffsetText(1440) << QStringLiteral("1 day before");
        QTest::newRow("two hours before") << reminderOffsetText(120) << QStringLiteral("2 hours before");
        // Each entry holds the source text, its singular and its plural. Dropping or keeping the
        // "(s)" cannot turn "need password" into "needs a password" or "need a password", so these
        // forms have to come from the catalogue.
        const char *const accountPills[][3] = {
            {"%n account(s) need password", "1 account needs a password", "2 accounts need a password"},
            {"%n account(s) need sign-in", "1 account needs sign-in", "2 accounts need sign-in"},
            {"%n account(s) need attention", "1 account needs attention", "2 accounts need attention"},
        };
        for (const auto &pill : accountPills) {
            QTest::addRow("%s, one", pill[1]) << QCoreApplication::translate("MainWindow", pill[0], nullptr, 1)
                                              << QString::fromUtf8(pill[1]);
            QTest::addRow("%s, two", pill[1]) << QCoreApplication::translate("MainWindow", pill[0], nullptr, 2)
                                              << QString::fromUtf8(pill[2]);
        }
        QTest::newRow("one unread event")
            << QCoreApplication::translate(
                   "CalDavSyncClient", "%n event(s) on the server could not be read; they were left as they were.",
                   nullptr, 1)
            << QStringLiteral("1 event on the server could not be read; it was left as it was.");
        QTest::newRow("one replaced change")
            << QCoreApplication::translate("ProviderSync", "%n change(s) on the server were replaced by yours", nullptr, 1)
            << QStringLiteral("1 change on the server was replaced by yours");
        // The source text is a plain plural without "(s)", so the rule has nothing to shorten and
        // "1 second" needs a catalogue entry.
        QTest::newRow("one second")
            << QCoreApplication::translate("RestTransport", "The server did not answer within %n seconds.", nullptr, 1)
            << QStringLiteral("The server did not answer within 1 second.");
        // The singular also drops the word "all", which the "(s)" rule could not do.
        QTest::newRow("one completed reminder")
            << QCoreApplication::translate("RemindersPane",
                                           "Delete all %n completed reminder(s)? This cannot be undone.", nullptr, 1)
            << QStringLiteral("Delete 1 completed reminder? This cannot be undone.");
        // %Ln is the count written in the locale's digits. %1 and %2 stay in the result because no
        // arg() call follows, and a translation has to keep both for the caller to fill in.
        QTest::newRow("one damaged event")
            << QCoreApplication::translate(
                   "IcsImportQueue",
                   "\"%1\" is damaged at line %2: %Ln event(s) could not be read and were left out.", nullptr, 1)
            << QStringLiteral("\"%1\" is damaged at line %2: 1 event could not be read and was left out.");
        // Without a count, translate() passes -1 and leaves %n in place. The "(s)" has to stay as
        // well, since there is no number to choose a form by.
        QTest::newRow("not counted") << QCoreApplication::translate("SearchDialog", "%n result(s).")
                                     << QStringLiteral("%n result(s).");
    }

    void pluralsTakeTheirCount()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // Dates follow the language's own order and words, not English patterns.
    void datesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const struct
        {
            // One entry holds the same text in three languages and becomes three data rows. The
            // English one runs under the "C" locale, whose month and weekday names are English.
            const char *widget;
            const char *english;
            const char *german;
            const char *japanese;
        } rows[] = {
            {"event popover", "Tuesday, December 15, 2026", "Dienstag, 15. Dezember 2026", "2026年12月15日火曜日"},
            {"task row", "Dec 15, 2026", "15. Dez. 2026", "2026年12月15日"},
            {"date field", "Tue, Dec 15, 2026", "Di., 15. Dez. 2026", "2026年12月15日火"},
            {"pdf day", "Tuesday, Dec 15", "Dienstag, 15. Dez.", "12月15日火曜日"},
            {"repeat end", "Dec 15, 2026", "15. Dez. 2026", "2026年12月15日"},
            {"month title", "December 2026", "Dezember 2026", "2026年12月"},
            {"mini month", "December 2026", "Dezember 2026", "2026年12月"},
            {"grid day", "Tue · Dec 15", "Di. · 15. Dez.", "火 · 12月15日"},
            {"event block over midnight", "Thu 23:30 – Fri 00:30", "Do. 23:30 – Fr. 00:30", "木 23:30 – 金 00:30"},
            {"week title", "Dec 14 – 20, 2026", "14. – 20. Dez. 2026", "2026年12月14日 – 20日"},
            {"week title over two months", "Dec 28 – Jan 3, 2027", "28. Dez. – 3. Jan. 2027",
             "2026年12月28日 – 1月3日"},
        };
        for (const auto &row : rows) {
            QTest::addRow("%s, English", row.widget) << QString::fromUtf8(row.widget) << QStringLiteral("C")
                                                     << QString::fromUtf8(row.english);
            QTest::addRow("%s, German", row.widget) << QString::fromUtf8(row.widget) << QStringLiteral("de_DE")
                                                    << QString::fromUtf8(row.german);
            QTest::addRow("%s, Japanese", row.widget) << QString::fromUtf8(row.widget) << QStringLiteral("ja_JP")
                                                      << QString::fromUtf8(row.japanese);
        }
    }

    void datesFollowTheLanguage()
    {
        QFETCH(QString, widget);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // Has to come before the text is built, since the widgets take their names and date order
        // from the default locale at that moment.
        QLocale::setDefault(QLocale(locale));
        const QString shown = shownDate(widget);
        // Put back before the checks: a failed QVERIFY2 returns at once and would leave the German
        // or Japanese locale set for the tests that follow.
        QLocale::setDefault(QLocale::c());
        // Compares the ending, so a widget may put words of its own before the date.
        QVERIFY2(shown.endsWith(expected), qPrintable(shown));
        // German and Japanese keep no English month or weekday name.
        if (locale != u"C") {
            // Searches the whole text, including what stands before the expected ending. The
            // German names cannot trip it: "Dez", "Dienstag" and "Do." contain none of the three.
            for (const char *english : {"Dec", "Tue", "Thu"})
                QVERIFY2(!shown.contains(QLatin1String(english)), qPrintable(shown));
        }
    }

    // As the application does: the English catalogue is asked first, the "(s)" rule after it.
    void initTestCase()
    {
        // Qt asks the translator installed last first. The rule therefore goes in before the
        // catalogue and gets the texts the catalogue has no entry for; swapped, it would answer
        // first and hide singulars such as "needs".
        QCoreApplication::installTranslator(&m_plurals);
        // A failure here ends the run before the other tests, which would otherwise fail one by
        // one for want of the catalogue.
        QVERIFY(m_english.load(QStringLiteral(":/i18n/calendar_en.qm")));
        QCoreApplication::installTranslator(&m_english);
    }

private:
    // installTranslator does not take ownership, so both are members and last as long as the test
    // object.
    EnglishPluralTranslator m_plurals;
    QTranslator m_english;
};

CALENDAR_TEST_MAIN(TestLocalTexts)
#include "tst_localtexts.moc"
