/*
 * Runs the event search dialog against a real database with a fixed clock and checks its status
 * line, its rows and the events it opens. Each test stores its events through the fixture, opens a
 * dialog, may choose a range, and then types a text and waits until the status line changes; only
 * after that are the rows read. The search object works from the name of the fixture's database,
 * so the fixture is built before it and dropped after it. Dialogs are locals of the tests and are
 * gone before both.
 */
#include "app/eventsearch.h"
#include "dialogs/searchdialog.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/testmain.h"
#include "../views/overviewfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

// test-env: TZ=America/Los_Angeles

using namespace Overview;

namespace {

// Monday noon in the test's time zone. The range tables and the expected row texts are worked out
// from it: two days later reads as Wed, Jun 17, 12:00 PM. Moving it means working all of them out
// again.
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));

// The id also serves as the name and as the end of the URL, so it must be unique in a test, and a
// row of the calendar list can be looked up by it.
Calendar makeCalendar(const QString &id, bool visible)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("personal-local-account");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.isVisible = visible;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// The event lasts 3600 seconds, which is why a start at 9:30 AM is expected as "9:30 AM – 10:30
// AM" in the rows.
Event titled(const QString &id, const QString &title, const QDateTime &start, const QString &calendarId = personal)
{
    Event event = timedEvent(id, start, start.addSecs(3600), calendarId);
    event.title = title;
    return event;
}

} // namespace

// Find Events: what a search finds within its range and calendars, how the rows read, and that a
// result deleted meanwhile opens nothing.
class TestSearchDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<State> data;
    // Declared after the fixture, so it is also destroyed first if the test object goes away
    // without a cleanup.
    std::unique_ptr<EventSearch> search;
    // Events the dialog asked to show in detail, in click order. The test object outlives a single
    // test, so init empties the list.
    QList<Event> shown;

    // The dialog gets a bare pointer to the search and a callback that captures this object, so it
    // has to be destroyed before cleanup resets them.
    std::unique_ptr<SearchDialog> openDialog()
    {
        SearchDialogParts parts;
        parts.search = search.get();
        parts.events = data->state->events;
        parts.calendars = data->state->calendars;
        parts.settings = data->state->viewSettings;
        // The dialog takes its time from here instead of the system clock, which keeps the ranges
        // and the "next occurrence" the same on any day the test runs.
        parts.now = [] { return now; };
        // Records the event instead of opening a details popup, so a click can be checked by the
        // size and content of the list.
        parts.showEventDetails = [this](const Event &event, const QRect &, QWidget *) { shown.append(event); };
        return std::make_unique<SearchDialog>(parts, nullptr);
    }

    // Types the text and waits for the status line the search ends with.
    static QString searchFor(SearchDialog &dialog, const QString &text)
    {
        // The placeholder makes an answer visible even when it equals the one before, as with two
        // searches in a row that find nothing. QLineEdit signals no change for an equal text, so
        // each call needs a text that differs from what the field holds.
        auto *status = dialog.findChild<QLabel *>(QStringLiteral("searchStatus"));
        status->setText(QStringLiteral("…waiting"));
        dialog.findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(text);
        // Spins the event loop, because the answer may arrive after setText has returned. After
        // five seconds the caller gets a text that no expected status equals, so a comparison
        // fails with a readable value.
        if (!QTest::qWaitFor([status] { return status->text() != u"…waiting"; }, 5000))
            return QStringLiteral("<no answer>");
        return status->text();
    }

    // The first line of each row, in list order. The time and the calendar follow on lines of
    // their own, so cutting at the first line break leaves the title.
    static QStringList titles(SearchDialog &dialog)
    {
        QStringList result;
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("searchResults"));
        for (int row = 0; row < list->count(); ++row)
            result.append(list->item(row)->text().section(QLatin1Char('\n'), 0, 0));
        return result;
    }

    // Takes the first combo box found in the dialog, which has to be the one for the range. Its
    // items carry the enum value as an int; a range without an item would give index -1 and clear
    // the selection.
    static void setRange(SearchDialog &dialog, SearchDialog::Range range)
    {
        QComboBox *combo = dialog.findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findData(int(range)));
    }

private slots:
    // Runs before every test and every data row, so no row sees the events of another.
    void init()
    {
        shown.clear();
        data = std::make_unique<State>();
        // The search is given the database name rather than the fixture's connection, so the
        // fixture has to have its database open by now.
        search = std::make_unique<EventSearch>(data->state->database->connection().databaseName());
    }

    // The search goes first, while the database it was given still exists.
    void cleanup()
    {
        search.reset();
        data.reset();
    }

    // The rules for the text itself: it is trimmed, one remaining letter is too short to search,
    // two are enough, and wildcard characters are taken literally.
    void shortAndLiteralTexts()
    {
        QVERIFY(data->insert(titled(QStringLiteral("a"), QStringLiteral("Budget 50%"), now.addDays(1))));
        QVERIFY(data->insert(titled(QStringLiteral("b"), QStringLiteral("500 chairs"), now.addDays(2))));
        QVERIFY(data->insert(titled(QStringLiteral("c"), QStringLiteral("Lab review"), now.addDays(3))));
        auto dialog = openDialog();
        auto *status = dialog->findChild<QLabel *>(QStringLiteral("searchStatus"));
        QCOMPARE(status->text(), QStringLiteral("Type to search."));
        // All the rules need is one letter here: two of the stored titles contain an "a", yet no
        // search result is announced.
        QCOMPARE(searchFor(*dialog, QStringLiteral("a")), QStringLiteral("Keep typing…"));
        // The blanks are cut off, leaving "ab", which sits inside "Lab review". So a match may
        // start in the middle of a word.
        QCOMPARE(searchFor(*dialog, QStringLiteral(" ab ")), QStringLiteral("1 result(s)."));
        QCOMPARE(titles(*dialog), QStringList{QStringLiteral("Lab review")});
        // Read as a wildcard, "50%" would also match "500 chairs" and give two results.
        QCOMPARE(searchFor(*dialog, QStringLiteral("50%")), QStringLiteral("1 result(s)."));
        QCOMPARE(titles(*dialog), QStringList{QStringLiteral("Budget 50%")});
        // Blanks alone count as an empty field, and the rows of the search before must be gone
        // too.
        QCOMPARE(searchFor(*dialog, QStringLiteral("   ")), QStringLiteral("Type to search."));
        QVERIFY(titles(*dialog).isEmpty());
        // Outsized and odd texts end in an answer, not a crash.
        QCOMPARE(searchFor(*dialog, QString(10000, QLatin1Char('%'))), QStringLiteral("No matches in this range."));
        // A text cut off at the null character would be "ab" and find "Lab review"; finding
        // nothing shows that the whole text was compared.
        QCOMPARE(searchFor(*dialog, QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")),
                 QStringLiteral("No matches in this range."));
    }

    // The numbers in the titles are days from now, listed in order of start. The past ranges also
    // reach a little ahead: the event in 5 days is found and the one in 10 is not. The next ranges
    // leave out what has passed, so -20 is missing there.
    void ranges_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all time") << int(SearchDialog::Range::AllTime)
                                  << QStringList{"m-100", "m-20", "m+5", "m+10", "m+200", "m+400"};
        QTest::newRow("past 30 days") << int(SearchDialog::Range::Past30Days) << QStringList{"m-20", "m+5"};
        QTest::newRow("past 90 days") << int(SearchDialog::Range::Past90Days) << QStringList{"m-20", "m+5"};
        QTest::newRow("next 30 days") << int(SearchDialog::Range::Next30Days) << QStringList{"m+5", "m+10"};
        QTest::newRow("next 12 months") << int(SearchDialog::Range::Next12Months)
                                        << QStringList{"m+5", "m+10", "m+200"};
    }

    // The searched word stands only in the location, so this also shows that locations are
    // searched and not just titles.
    void ranges()
    {
        QFETCH(int, range);
        QFETCH(QStringList, found);
        for (int days : {-100, -20, 5, 10, 200, 400}) {
            // A negative number brings its own sign and a positive one needs the plus added: -100
            // gives "m-100" and 5 gives "m+5".
            const QString title = QStringLiteral("m%1%2").arg(days > 0 ? QStringLiteral("+") : QString()).arg(days);
            Event event = titled(title, title, now.addDays(days));
            event.location = QStringLiteral("Room 7");
            QVERIFY(data->insert(event));
        }
        auto dialog = openDialog();
        setRange(*dialog, SearchDialog::Range(range));
        // Called for its wait only; the rows are compared instead of the status.
        searchFor(*dialog, QStringLiteral("Room"));
        QCOMPARE(titles(*dialog), found);
    }

    // What a search finds: a series by an occurrence in the range, however long ago it began,
    // shown at its next occurrence there; any letter in any case; "%" and "_" as themselves.
    void findsSeriesAndAnyCase_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("when");  // the row's time line; empty: nothing found

        // Weekly from this date, the occurrences fall on Thursdays; 63 days later is Jun 18, the
        // first one after now.
        const QDateTime early(QDate(2026, 4, 16), QTime(9, 30));  // 60 days before now, a Thursday
        const QDateTime rent(QDate(2024, 6, 1), QTime(8, 0));
        const auto all = int(SearchDialog::Range::AllTime);
        const auto next30 = int(SearchDialog::Range::Next30Days);
        const auto next12 = int(SearchDialog::Range::Next12Months);
        const auto past30 = int(SearchDialog::Range::Past30Days);
        const QString thursday = QStringLiteral("Thu, Jun 18, 2026, 9:30 AM – 10:30 AM");
        const QString wednesday = QStringLiteral("Wed, Jun 17, 2026, 12:00 PM – 1:00 PM");
        // This year's Mar 14 is already past in June, so the coming occurrence is in 2027. The UTC
        // start tells the test body to build an all-day event.
        QTest::newRow("yearly since 1985, all time")
            << "Birthday Anna" << QDateTime(QDate(1985, 3, 14), QTime(0, 0), Qt::UTC) << "FREQ=YEARLY" << all
            << "birthday" << "Sun, Mar 14, 2027 (all day)";
        QTest::newRow("weekly begun 60 days ago, next 30 days")
            << "Team standup" << early << "FREQ=WEEKLY" << next30 << "standup" << thursday;
        // Jun 11 lies inside the past 30 days, but the range reaches a few days ahead as well, and
        // the coming Jun 18 is preferred over an occurrence that has passed.
        QTest::newRow("weekly begun 60 days ago, past 30 days: the coming one")
            << "Team standup" << early << "FREQ=WEEKLY" << past30 << "standup" << thursday;
        // Jun 1 is over by the middle of the month, so the next occurrence is Jul 1.
        QTest::newRow("monthly begun two years ago, next 12 months")
            << "Pay rent" << rent << "FREQ=MONTHLY" << next12 << "rent" << "Wed, Jul 1, 2026, 8:00 AM – 9:00 AM";
        // Twelve monthly occurrences from Jun 2024 end in May 2025, more than a year before now.
        QTest::newRow("series ended before the range")
            << "Pay rent" << rent << "FREQ=MONTHLY;COUNT=12" << next12 << "rent" << "";
        // The same ended series has no coming occurrence to show, so with no limit on the range it
        // falls back to its first one.
        QTest::newRow("series ended long ago, all time: where it began")
            << "Pay rent" << rent << "FREQ=MONTHLY;COUNT=12" << all << "rent"
            << "Sat, Jun 1, 2024, 8:00 AM – 9:00 AM";
        QTest::newRow("single event decades ago, all time")
            << "School reunion" << QDateTime(QDate(1990, 5, 5), QTime(18, 0)) << "" << all << "reunion"
            << "Sat, May 5, 1990, 6:00 PM – 7:00 PM";
        // SQLite's own case folding covers only ASCII letters, so a plain LIKE would miss "É" when
        // "é" is typed.
        QTest::newRow("accented text in upper case")
            << "ÉCOLE fête" << now.addDays(2) << "" << next30 << "école" << wednesday;
        QTest::newRow("umlaut searched in lower case")
            << "Ärztin, Kontrolle" << now.addDays(2) << "" << next30 << "ärztin" << wednesday;
        QTest::newRow("upper case search, accented series")
            << "Réunion d'équipe" << early << "FREQ=WEEKLY" << next30 << "RÉUNION" << thursday;
        // The text has a character on each side of the percent sign, so it matches only if the
        // sign is compared in its place.
        QTest::newRow("percent is itself") << "Budget 50% off" << now.addDays(2) << "" << next30 << "0% o"
                                           << wednesday;
        // As a wildcard the sign could stand for nothing, and "0 o" in "50 off" would match.
        QTest::newRow("percent is no wildcard") << "Budget 50 off" << now.addDays(2) << "" << next30 << "0% o" << "";
        // As a wildcard the underscore would stand for one character and match the hyphen.
        QTest::newRow("underscore is no wildcard")
            << "file-name" << now.addDays(2) << "" << next30 << "file_name" << "";
        QTest::newRow("underscore is itself") << "file_name" << now.addDays(2) << "" << next30 << "FILE_NAME"
                                              << wednesday;
    }

    void findsSeriesAndAnyCase()
    {
        QFETCH(QString, title);
        QFETCH(QDateTime, start);
        QFETCH(QString, rule);
        QFETCH(int, range);
        QFETCH(QString, text);
        QFETCH(QString, when);
        // The time spec of the start column decides the kind of event: UTC means all day on that
        // one date, local time means one hour from that start.
        Event event = start.timeSpec() == Qt::UTC ? allDayEvent(QStringLiteral("e"), start.date(), start.date())
                                                  : titled(QStringLiteral("e"), title, start);
        // The all-day branch was given no title, so it is set here for both kinds.
        event.title = title;
        event.recurrenceRule = rule;
        QVERIFY(data->insert(event));
        // Noise: a single event of another title in the range.
        QVERIFY(data->insert(titled(QStringLiteral("other"), QStringLiteral("Lunch"), now.addDays(1))));
        auto dialog = openDialog();
        setRange(*dialog, SearchDialog::Range(range));
        const QString status = searchFor(*dialog, text);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("searchResults"));
        // Nothing may be found, so the test ends here; there is no first row to read below.
        if (when.isEmpty()) {
            QCOMPARE(status, QStringLiteral("No matches in this range."));
            return;
        }
        // One result, not two: the second event lies in the range as well and must be kept out by
        // its title.
        QCOMPARE(status, QStringLiteral("1 result(s)."));
        // Only title and time are compared; the third line, the calendar, is the subject of the
        // row text test.
        QCOMPARE(list->item(0)->text().section(QLatin1Char('\n'), 0, 1), title + QLatin1Char('\n') + when);

        // The row opens the occurrence it shows.
        dialog->show();
        // The signal carries the event's id and then the start of the occurrence; the second value
        // is compared below.
        QSignalSpy activated(dialog.get(), &SearchDialog::eventActivated);
        const QPoint row = list->visualItemRect(list->item(0)).center();
        // A single click asks for the details and leaves the dialog open, while Return activates
        // the row. Both ways are used on the same row so that their starts can be compared.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(shown.size(), 1);
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        // For a series, the details and the activation must both name the occurrence and not the
        // stored start. The lower bound is the series start for all time, where an ended series
        // shows its first occurrence, and 30 days before now otherwise.
        if (!rule.isEmpty()) {
            QCOMPARE(shown.at(0).startTime, activated.at(0).at(1).toDateTime());
            QVERIFY(shown.at(0).startTime >= (range == int(SearchDialog::Range::AllTime) ? start : now.addDays(-30)));
        }
    }

    // A calendar name the pane cuts shows whole as the row's tooltip; a whole one has none.
    void cutCalendarNamesHaveToolTips()
    {
        Calendar wordy = makeCalendar(QStringLiteral("wordy"), true);
        wordy.name = QStringLiteral("Team planning, reviews and everything else the office shares");
        QVERIFY(data->state->calendars->insert(wordy));
        QVERIFY(data->state->calendars->insert(makeCalendar(QStringLiteral("Work"), true)));
        auto dialog = openDialog();
        // At this size the long name does not fit in the calendar pane while "Work" does, so both
        // cases occur in one dialog.
        dialog->resize(800, 500);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("searchCalendars"));
        // Sends the help event straight to the viewport instead of resting the mouse and waiting.
        // The row is found by its full name, so the item's text must stay whole even when it is
        // painted cut.
        const auto toolTipOf = [list](const QString &name) {
            const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            if (found.size() != 1)
                return QStringLiteral("<no row>");
            const QPoint at = list->visualItemRect(found.first()).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The short name is asked first, while no tooltip is up; one still showing from the long
        // name could be read as its own.
        QCOMPARE(toolTipOf(QStringLiteral("Work")), QString());
        QCOMPARE(toolTipOf(wordy.name), wordy.name);
    }

    // The range and the calendars go into the query before its limit: of 301 matches the one in
    // the next 30 days, the last by start, is found.
    void scopeBeforeLimit()
    {
        QVERIFY(data->state->calendars->insert(makeCalendar(QStringLiteral("team"), true)));
        QVERIFY(data->state->calendars->insert(makeCalendar(QStringLiteral("hidden"), false)));
        // Hourly starts from 400 days ago put the last of the 300 about 387 days in the past, so
        // none is in the next 30 days. A limit of 300 applied before the range would use itself up
        // on these.
        for (int n = 0; n < 300; ++n)
            QVERIFY(data->insert(titled(QStringLiteral("old%1").arg(n), QStringLiteral("Standup"),
                                        now.addDays(-400).addSecs(3600 * n))));
        QVERIFY(data->insert(titled(QStringLiteral("soon"), QStringLiteral("Standup soon"), now.addDays(3))));
        QVERIFY(data->insert(titled(QStringLiteral("team1"), QStringLiteral("Standup team"), now.addDays(4),
                                    QStringLiteral("team"))));
        QVERIFY(data->insert(titled(QStringLiteral("hidden1"), QStringLiteral("Standup hidden"), now.addDays(5),
                                    QStringLiteral("hidden"))));
        auto dialog = openDialog();
        auto *calendars = dialog->findChild<QListWidget *>(QStringLiteral("searchCalendars"));
        QCOMPARE(calendars->count(), 2);  // the hidden calendar is not offered
        setRange(*dialog, SearchDialog::Range::Next30Days);
        QCOMPARE(searchFor(*dialog, QStringLiteral("standup")), QStringLiteral("2 result(s)."));
        QCOMPARE(titles(*dialog), (QStringList{QStringLiteral("Standup soon"), QStringLiteral("Standup team")}));

        setRange(*dialog, SearchDialog::Range::AllTime);
        // The visible calendars now hold 302 matches, and the limit cuts them to 300. The text
        // loses a letter with each search because the field must change for a new answer.
        QCOMPARE(searchFor(*dialog, QStringLiteral("standu")), QStringLiteral("300 result(s)."));

        for (int row = 0; row < calendars->count(); ++row) {
            // The row is recognised by the id stored in it, so the test does not depend on the
            // order of the calendars.
            if (calendars->item(row)->data(Qt::UserRole).toString() == personal)
                calendars->item(row)->setCheckState(Qt::Unchecked);
        }
        setRange(*dialog, SearchDialog::Range::Next30Days);
        QCOMPARE(searchFor(*dialog, QStringLiteral("stand")), QStringLiteral("1 result(s)."));
        // With both calendars unchecked nothing is found; an empty choice does not mean all
        // calendars.
        calendars->item(0)->setCheckState(Qt::Unchecked);
        calendars->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(searchFor(*dialog, QStringLiteral("stan")), QStringLiteral("No matches in this range."));
    }

    // Checks whole rows: title, then time with an optional location, then calendar.
    void rowTexts()
    {
        QVERIFY(data->insert(allDayEvent(QStringLiteral("holiday"), QDate(2026, 6, 20), QDate(2026, 6, 20))));
        // The empty title has to appear as "(Untitled)", and the tags in the location have to come
        // out as typed, not as bold text.
        Event meeting = titled(QStringLiteral("meeting"), QString(), QDateTime(QDate(2026, 6, 16), QTime(13, 30)));
        meeting.location = QStringLiteral("<b>HQ</b>");
        QVERIFY(data->insert(meeting));
        // Set before the dialog opens; the meeting at 1:30 PM is then expected as "13:30 – 14:30".
        data->state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("24"));
        auto dialog = openDialog();
        QVERIFY(searchFor(*dialog, QStringLiteral("holiday")).startsWith(QStringLiteral("1 ")));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("searchResults"));
        // West of UTC the all-day event keeps its stored date.
        QCOMPARE(list->item(0)->text(), QStringLiteral("holiday\nSat, Jun 20, 2026 (all day)\nPersonal"));
        QVERIFY(searchFor(*dialog, QStringLiteral("HQ")).startsWith(QStringLiteral("1 ")));
        QCOMPARE(list->item(0)->text(), QStringLiteral("(Untitled)\nTue, Jun 16, 2026, 13:30 – 14:30  ·  <b>HQ</b>\nPersonal"));
        // A row is as tall as its three lines in the list's font, at any font size.
        for (const int pointSize : {list->font().pointSize(), 20}) {
            QFont font = list->font();
            font.setPointSize(pointSize);
            list->setFont(font);
            // The height hint is asked again after each font change, so a row height worked out
            // once for the first font would fail at 20 points.
            QVERIFY2(list->sizeHintForRow(0) >= 3 * QFontMetrics(font).lineSpacing(), qPrintable(QString::number(pointSize)));
        }
    }

    // A result deleted after it was listed opens nothing; a live one opens and closes the dialog.
    void deletedResultOpensNothing()
    {
        QVERIFY(data->insert(titled(QStringLiteral("keep"), QStringLiteral("Review A"), now.addDays(1))));
        QVERIFY(data->insert(titled(QStringLiteral("drop"), QStringLiteral("Review B"), now.addDays(2))));
        auto dialog = openDialog();
        dialog->show();
        QSignalSpy activated(dialog.get(), &SearchDialog::eventActivated);
        searchFor(*dialog, QStringLiteral("review"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("searchResults"));
        QCOMPARE(list->count(), 2);
        // Removed behind the dialog's back: the list still has both rows, ordered by start, so the
        // deleted event is row 1.
        QVERIFY(data->state->events->remove(QStringLiteral("drop")));

        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(shown.isEmpty());
        // A double click would activate a live row, so it is tried as well; the dialog must
        // neither signal nor close.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(activated.count(), 0);
        QVERIFY(dialog->isVisible());

        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).id, QStringLiteral("keep"));
        list->setCurrentRow(0);
        // Return activates the current row, which accepts and hides the dialog. The count of one
        // also covers the earlier clicks, none of which may have activated anything.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("keep"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
CALENDAR_TEST_MAIN(TestSearchDialog)
#include "tst_searchdialog.moc"
