// test-env: TZ=America/New_York
#include "mainwindowfixture.h"
#include "support/testmain.h"

#include "app/occurrencesource.h"
#include "mainwindow/commandpalette.h"
#include "mainwindow/windowactions.h"
#include "storage/calendarview.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "storage/viewrepository.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

// The palette over a real window and database, driven by keys typed into its input. West of UTC,
// so an evening event is on the day before its UTC date.
class TestCommandPalette : public QObject
{
    Q_OBJECT

private:
    // Builds an event in the default personal calendar without saving it. The id doubles as the
    // uid, so each id passed in has to be distinct within a test, and the tests later recognise
    // the event in the list or the selection by that same id.
    static Event stored(const QString &id, const QString &title, const QDateTime &start, const QDateTime &end,
                        bool allDay = false)
    {
        Event event;
        event.id = id;
        event.uid = id;
        event.calendarId = QStringLiteral("velmora-personal-default");
        event.title = title;
        event.startTime = start;
        event.endTime = end;
        event.isAllDay = allDay;
        event.created = QDateTime::currentDateTimeUtc();
        event.lastModified = event.created;
        return event;
    }

    // 02:30 UTC on 10 March is 22:30 (daylight time) on 9 March in New York; the all-day one stays on the 10th.
    static bool addEvents(AppState *state)
    {
        // Inserting and being searchable are separate steps, so the helper also waits for the
        // occurrence source to report a change. QSignalSpy::wait counts only emissions that arrive
        // while it runs, so this relies on the signal coming through the event loop after the
        // inserts have returned.
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        // The && stops at the first failed insert, and the return below then skips the wait as
        // well, so a storage failure shows at once instead of after two seconds. The all-day event
        // ends at midnight of the following day, 11 March, though it covers only the 10th.
        const bool ok = state->events->insert(stored(QStringLiteral("late"), QStringLiteral("Zyxplan review"),
                                                     QDateTime(QDate(2026, 3, 10), QTime(2, 30), Qt::UTC),
                                                     QDateTime(QDate(2026, 3, 10), QTime(3, 30), Qt::UTC)))
            && state->events->insert(stored(QStringLiteral("fair"), QStringLiteral("Qwfair"),
                                            QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC),
                                            QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::UTC), true));
        return ok && changed.wait(2000);
    }

    // Opens the palette through the window's own action, as a user would. The pointer is read
    // after the trigger because paletteWidget() is null until the palette has been opened once;
    // later calls give back the same object.
    static CommandPalette *openPalette(MainWindow *window)
    {
        window->actions()->commandPalette->trigger();
        return window->paletteWidget();
    }

    // Commands and events share one list, told apart by IsEventRole. This returns the names of the
    // commands or the ids of the events in row order, so comparing the result also checks the
    // sorting.
    static QStringList itemNames(const QListWidget *list, bool events)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            if (item->data(CommandPalette::IsEventRole).toBool() == events)
                names.append(item->data(CommandPalette::NameOrIdRole).toString());
        }
        return names;
    }

private slots:
    // Each row gives the typed text, whether a sync driver is set, the commands expected in order,
    // and whether an event search should be pending afterwards.
    void listsMatchingCommands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withDriver");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("searchDue");
        // The order matters, since the lists are compared element by element. Filtered results
        // keep this order too: "day" expects today before day, although day is the exact match.
        const QStringList all = {"today", "goto", "view", "new", "resync", "notifytest", "day", "week",
                                 "days", "grid", "month", "year", "3day", "5day", "10day", "14day"};
        QStringList withoutSync = all;
        withoutSync.removeAll(QStringLiteral("resync"));
        QTest::newRow("empty, with a sync driver") << "" << true << all << false;
        QTest::newRow("empty, no sync driver") << "" << false << withoutSync << false;
        // The text may match anywhere in a name: "day" finds today and 14day as well as days. At
        // three letters it is also long enough for an event search to be due.
        QTest::newRow("day") << "day" << false
                             << QStringList{"today", "day", "days", "3day", "5day", "10day", "14day"} << true;
        QTest::newRow("one letter: no search") << "g" << false << QStringList{"goto", "grid"} << false;
        // Leading blanks and case are ignored and only the first word picks the command, so "Work"
        // does not narrow the list. The search is due all the same.
        QTest::newRow("first word only, any case") << "  VIEW Work" << false << QStringList{"view"} << true;
        QTest::newRow("no command") << "zyxplan" << false << QStringList{} << true;
    }

    void listsMatchingCommands()
    {
        QFETCH(QString, text);
        QFETCH(bool, withDriver);
        QFETCH(QStringList, names);
        QFETCH(bool, searchDue);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        // The two empty callbacks are enough to make resync appear; no sync takes place.
        if (withDriver)
            window->setSyncDriver({[] {}, [] {}});
        CommandPalette *palette = openPalette(window);
        QVERIFY(palette && palette->isVisible());
        // With an empty text this sends no keys, so the two "empty" rows check the list just as it
        // opens.
        QTest::keyClicks(palette->inputField(), text);
        QCOMPARE(itemNames(palette->resultList(), false), names);
        QCOMPARE(itemNames(palette->resultList(), true), QStringList());
        // Read straight after typing without running the event loop, so it tells that a search is
        // pending, not that one has finished.
        QCOMPARE(palette->isSearchDue(), searchDue);
        // The first row is current whenever there is one, so Enter has a target without arrow
        // keys. An empty list has row -1.
        QCOMPARE(palette->resultList()->currentRow(), names.isEmpty() ? -1 : 0);
    }

    // An empty group means the active group must stay as it was. The rows that stay open expect
    // the starting mode and date, so a refused command may change nothing.
    void enterRunsTheCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("group");

        const QDate start(2026, 1, 15);
        // Part of a name is enough: "tod" leaves today as the first row and Enter runs it. The
        // date changes, the Month mode does not.
        QTest::newRow("tod runs today") << "tod" << false << ViewMode::Month << QDate::currentDate() << "";
        QTest::newRow("impossible date") << "goto 2025-02-30" << true << ViewMode::Month << start << "";
        QTest::newRow("valid date") << "goto 2025-03-04" << false << ViewMode::Day << QDate(2025, 3, 4) << "";
        QTest::newRow("group by a word, any case") << "view STUFF" << false << ViewMode::Month << start << "group-work";
        // "days" is a command by itself, but after "view" it matches neither a mode nor the group
        // "Work stuff", so the palette stays open.
        QTest::newRow("days names no group") << "view days" << true << ViewMode::Month << start << "";
        QTest::newRow("mode") << "view year" << false << ViewMode::Year << start << "";
        QTest::newRow("new without text") << "new" << true << ViewMode::Month << start << "";
        QTest::newRow("horizon") << "5day" << false << ViewMode::Days << start << "";
    }

    void enterRunsTheCommand()
    {
        QFETCH(QString, text);
        QFETCH(bool, staysOpen);
        QFETCH(ViewMode, mode);
        QFETCH(QDate, date);
        QFETCH(QString, group);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        CalendarView view;
        view.id = QStringLiteral("group-work");
        view.name = QStringLiteral("Work stuff");
        view.sortOrder = 10;
        view.createdAt = QDateTime::currentDateTimeUtc();
        view.updatedAt = view.createdAt;
        QVERIFY(state->views->insert(view));
        // Read after the insert and before any key, so that a row with an empty group shows the
        // command left the active group alone.
        const QString activeBefore = state->activeGroup->activeViewId();
        // A fixed start, away from today and in Month mode, makes every move by a command visible.
        state->navigation->navigateTo(ViewMode::Month, QDate(2026, 1, 15));
        // Counts tasks and events together in the default calendar. Comparing the count before and
        // after Enter shows that no row creates anything, which matters most for "new" without a
        // text.
        const auto stored = [state] {
            return state->tasks->getForCalendar(QStringLiteral("velmora-personal-default")).size()
                + state->events->getForCalendar(QStringLiteral("velmora-personal-default")).size();
        };
        const auto storedBefore = stored();

        CommandPalette *palette = openPalette(window);
        QTest::keyClicks(palette->inputField(), text);
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QCOMPARE(palette->isVisible(), staysOpen);
        // A refused command keeps what was typed, so it can be corrected rather than typed again.
        if (staysOpen)
            QCOMPARE(palette->inputField()->text(), text);
        QCOMPARE(state->navigation->viewMode(), mode);
        QCOMPARE(state->navigation->currentDate(), date);
        QCOMPARE(state->activeGroup->activeViewId(), group.isEmpty() ? activeBefore : group);
        QCOMPARE(stored(), storedBefore);
        // The mode is Days for other horizons too, so this row also checks the number of days.
        if (text == QLatin1String("5day"))
            QCOMPARE(state->navigation->weekHorizon(), 5);
    }

    // "view" finds the seeded group by the name it is shown under in the UI language too.
    void viewFindsAGroupByItsShownName()
    {
        // Locals are destroyed in reverse order: first the fixture with its window, then the guard
        // that removes the translator, then the translator itself. Keep the declarations in this
        // order. The guard also runs when a failed check returns early, so German does not leak
        // into the tests that follow.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/calendar_de.qm")));
        // Installed before the fixture opens the window, so everything is built with the German
        // texts.
        QCoreApplication::installTranslator(&german);
        const auto removeGerman = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        CalendarView view;
        view.id = QStringLiteral("group-work");
        view.name = QStringLiteral("Work");
        view.sortOrder = 10;
        view.createdAt = QDateTime::currentDateTimeUtc();
        view.updatedAt = view.createdAt;
        QVERIFY(fixture.state->views->insert(view));
        // Moves away from the seeded group first; otherwise the final check could pass without
        // "view" having done anything.
        fixture.state->activeGroup->setActiveViewId(view.id);

        CommandPalette *palette = openPalette(window);
        QTest::keyClicks(palette->inputField(), QStringLiteral("view alle kal"));
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QCOMPARE(fixture.state->activeGroup->activeViewId(), QStringLiteral("all-calendars"));
    }

    // The palette's "today" is the window's one Go to Today action, not a way of its own.
    void todayTriggersTheWindowsTodayAction()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        fixture.state->navigation->navigateTo(ViewMode::Month, QDate(2026, 1, 15));
        // Exactly one emission is expected: none would mean the palette navigates by itself, two
        // that it does so twice.
        QSignalSpy triggered(window->actions()->goToday, &QAction::triggered);
        CommandPalette *palette = openPalette(window);
        QTest::keyClicks(palette->inputField(), QStringLiteral("today"));
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(fixture.state->navigation->currentDate(), QDate::currentDate());
        QCOMPARE(fixture.state->navigation->viewMode(), ViewMode::Month);
    }

    // Midnight UTC on 10 March is 20:00 on 9 March in New York. The all-day event must therefore
    // open on its stored date without conversion, while the timed one must be converted to local
    // time.
    void enterRightAfterTypingOpensTheEventsDay_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("day");
        QTest::newRow("evening, west of UTC") << "zyxplan" << "late" << QDate(2026, 3, 9);
        QTest::newRow("all-day on its stored date") << "qwfair" << "fair" << QDate(2026, 3, 10);
    }

    void enterRightAfterTypingOpensTheEventsDay()
    {
        QFETCH(QString, word);
        QFETCH(QString, id);
        QFETCH(QDate, day);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(addEvents(state));
        CommandPalette *palette = openPalette(window);
        QTest::keyClicks(palette->inputField(), word);
        // Confirms that Enter is pressed while the search is still pending, which is the case
        // under test.
        QVERIFY(palette->isSearchDue());
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        // The event loop has to run for the answer to arrive, so this polls until the palette
        // closes; only then are the mode, date and selection settled.
        QTRY_VERIFY(!palette->isVisible());
        QCOMPARE(state->navigation->viewMode(), ViewMode::Day);
        QCOMPARE(state->navigation->currentDate(), day);
        QCOMPARE(state->selection->selectedEventId(), id);
    }

    // Enter right after typing does not search on the window's thread: it returns at once, the
    // window goes on, and the event opens when the worker's answer is listed. A keystroke before
    // then takes the Enter back.
    void enterWaitsForTheWorker()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(addEvents(state));
        // Opening an event switches to Day, so starting in Month makes a premature opening show up
        // in the checks below.
        state->navigation->navigateTo(ViewMode::Month, QDate(2026, 1, 15));
        CommandPalette *palette = openPalette(window);
        QSignalSpy listed(palette, &CommandPalette::eventsListed);

        // One letter short of the title's word, so the next key can both lengthen the text and
        // cancel the waiting Enter.
        QTest::keyClicks(palette->inputField(), QStringLiteral("qwfai"));
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QVERIFY(palette->isVisible());
        QVERIFY(palette->isSearchDue());
        QCOMPARE(state->navigation->viewMode(), ViewMode::Month);
        // The text is now "qwfair" and still matches the event. The palette staying open after the
        // answer therefore comes from the cancelled Enter, not from an empty result.
        QTest::keyClick(palette->inputField(), Qt::Key_R);
        QVERIFY(listed.wait(3000));
        QVERIFY(palette->isVisible());
        QCOMPARE(state->navigation->viewMode(), ViewMode::Month);

        // Deleting and retyping the last letter gives the same text, but each edit drops the
        // listed events. The search is due again, and the Enter that follows has to wait for it.
        QTest::keyClick(palette->inputField(), Qt::Key_Backspace);
        QTest::keyClick(palette->inputField(), Qt::Key_R);
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QVERIFY(palette->isVisible());
        QCOMPARE(state->navigation->viewMode(), ViewMode::Month);
        QTRY_VERIFY(!palette->isVisible());
        QCOMPARE(state->navigation->viewMode(), ViewMode::Day);
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 3, 10));
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("fair"));
    }

    void eventsComeAfterThePause()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QVERIFY(addEvents(fixture.state));
        CommandPalette *palette = openPalette(window);
        QSignalSpy listed(palette, &CommandPalette::eventsListed);
        QListWidget *list = palette->resultList();

        QTest::keyClicks(palette->inputField(), QStringLiteral("zyx"));
        // No command matches "zyx" and the pause has not passed, so the list is still without
        // events.
        QCOMPARE(itemNames(list, true), QStringList());
        QVERIFY(listed.wait(3000));
        QCOMPARE(itemNames(list, true), QStringList{QStringLiteral("late")});
        // No key was pressed to select it: the first event becomes current when it arrives in an
        // empty list.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Event: Zyxplan review   —   Mon, Mar 9 · 10:30 PM"));

        // A keystroke drops the events found for the older text; a text of a wildcard finds nothing.
        QTest::keyClick(palette->inputField(), Qt::Key_Backspace);
        // The text is now "zy%". Taken as a wildcard it would match "Zyxplan", so an empty result
        // shows that the percent sign is searched for literally.
        QTest::keyClicks(palette->inputField(), QStringLiteral("%"));
        QCOMPARE(list->count(), 0);
        // The signal comes even when nothing was found, so a waiting caller learns that the search
        // is over.
        QVERIFY(listed.wait(3000));
        QCOMPARE(list->count(), 0);

        // All-day items say so.
        palette->showPalette();
        // showPalette() has emptied the input. Otherwise these letters would be added to "zy%" and
        // match nothing.
        QTest::keyClicks(palette->inputField(), QStringLiteral("qwfair"));
        QVERIFY(listed.wait(3000));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Event: Qwfair   —   Tue, Mar 10 · all-day"));
    }

    // A year of weekly one-to-ones: of more matches than it shows, the palette lists the coming
    // ones, then the most recent past ones; a series begun long ago shows and opens at its next
    // occurrence.
    void comingEventsComeFirst()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        // An hour ahead, so the event of week 0 still counts as coming while the test runs.
        const QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
        QStringList expected;
        // Makes 52 events: 45 past ones and 7 coming ones, weeks 0 to 6. The coming ones are
        // expected soonest first.
        for (int week = -45; week <= 6; ++week) {
            const QString id = QStringLiteral("w%1").arg(week);
            const QDateTime start = soon.addDays(7 * week);
            QVERIFY(state->events->insert(stored(id, QStringLiteral("1:1 with Dana"), start, start.addSecs(1800))));
            if (week >= 0)
                expected.append(id);
        }
        // The palette shows 15 events at most. The 7 coming ones leave 8 places, filled backwards
        // from last week: w-1 to w-8.
        for (int week = -1; expected.size() < 15; --week)
            expected.append(QStringLiteral("w%1").arg(week));
        // 728 days are exactly 104 weeks, so one occurrence of the weekly series falls on the time
        // in soon, about an hour ahead.
        const QDateTime seriesStart = soon.addDays(-730 + 2);
        Event series = stored(QStringLiteral("series"), QStringLiteral("Planning with Dana"), seriesStart,
                              seriesStart.addSecs(3600));
        series.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        QVERIFY(state->events->insert(series));

        CommandPalette *palette = openPalette(window);
        QSignalSpy listed(palette, &CommandPalette::eventsListed);
        QTest::keyClicks(palette->inputField(), QStringLiteral("1:1 with"));
        QVERIFY(listed.wait(3000));
        QCOMPARE(itemNames(palette->resultList(), true), expected);

        palette->showPalette();
        QTest::keyClicks(palette->inputField(), QStringLiteral("planning with"));
        QVERIFY(listed.wait(3000));
        QCOMPARE(itemNames(palette->resultList(), true), QStringList{QStringLiteral("series")});
        // Weekly from two years and two days ago: next on the weekday two days on.
        QDateTime next = seriesStart;
        // Steps in whole weeks from the first start, as the rule does, until a start is no longer
        // in the past. That date, not the one stored two years ago, is where the palette must
        // navigate.
        while (next < QDateTime::currentDateTime())
            next = next.addDays(7);
        // The events are already listed here, so Enter opens the current row at once and the
        // checks need no waiting.
        QTest::keyClick(palette->inputField(), Qt::Key_Return);
        QCOMPARE(state->navigation->viewMode(), ViewMode::Day);
        QCOMPARE(state->navigation->currentDate(), next.date());
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("series"));
    }

    void keysMoveTheRowAndEscapeHides()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        // The palette is created on first use, not together with the window.
        QVERIFY(window->paletteWidget() == nullptr);
        CommandPalette *palette = openPalette(window);
        QLineEdit *input = palette->inputField();
        QCOMPARE(palette->resultList()->currentRow(), 0);
        // The arrow keys go to the input, which keeps the focus for typing, and yet they move the
        // row in the list.
        QTest::keyClick(input, Qt::Key_Down);
        QTest::keyClick(input, Qt::Key_Down);
        QCOMPARE(palette->resultList()->currentRow(), 2);
        QTest::keyClick(input, Qt::Key_Up);
        QCOMPARE(palette->resultList()->currentRow(), 1);
        // Enter with nothing typed runs nothing.
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY(palette->isVisible());
        // Sent to the palette itself, not to its input as the other keys are.
        QTest::keyClick(palette, Qt::Key_Escape);
        QVERIFY(!palette->isVisible());

        // The same palette comes back, starting empty.
        QTest::keyClicks(input, QStringLiteral("xx"));
        CommandPalette *again = openPalette(window);
        QCOMPARE(again, palette);
        QCOMPARE(again->inputField()->text(), QString());
        // The 16 commands without resync, as no sync driver is set here.
        QCOMPARE(again->resultList()->count(), 15);
    }

    void ctrlKOpensThePalette()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        // A shortcut reaches its action only in an active window, so this test has to show and
        // activate it first. The other tests trigger the action directly.
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(window->paletteWidget());
        QTRY_VERIFY(window->paletteWidget()->isVisible());
        // Centred over the window, 80 px below its top (give or take the platform's frame).
        const QRect frame = window->geometry();
        // 240 is half the palette's width. With the window at x 100 and 1000 wide, the centre is
        // 600 and the palette should start at 360, within 4 pixels.
        QVERIFY(qAbs(window->paletteWidget()->x() + 240 - (frame.x() + frame.width() / 2)) <= 4);
        QVERIFY(qAbs(window->paletteWidget()->y() - (frame.y() + 80)) <= 4);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output must be included here,
// after the class.
CALENDAR_TEST_MAIN(TestCommandPalette)
#include "tst_commandpalette.moc"
