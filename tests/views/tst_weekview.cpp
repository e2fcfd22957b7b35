/*
 * Drives WeekView in its week and days modes over a real store and compares its dates, headings,
 * boxes and load counts with worked-out values. A slot inserts events, builds a view from the
 * parts of the AppState, then acts on it by setDate, commit calls, emitted signals or synthetic
 * mouse and drop events. Store changes caused by the view are wrapped in writeAndWait, so that the
 * result is read after the write. Dialogs and menus are reached through the global formsPort(),
 * whose callbacks the tests replace with lambdas; init saves the port and cleanup puts it back.
 * Event times are in UTC, while the clock given to a view is in local time.
 */
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/selection.h"
#include "app/statefixture.h"
#include "app/viewsettings.h"
#include "model/task.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/layoutrequests.h"
#include "support/localhttpserver.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/alldaystrip.h"
#include "views/formsport.h"
#include "views/taskdragmime.h"
#include "weather/weatherservice.h"
#include "weekviewtestdata.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Shared by stored() and the task in the drop test, so events and tasks land in the same calendar.
const QString personal = QStringLiteral("velmora-personal-default");

// The id doubles as uid and title, so a test can find the same word in the store, in a box and in
// a dialog's text, as "gone" is in the delete question.
Event stored(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = personal;
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// Spares the tests a dependence on the machine's time zone when they compare stored times.
QDateTime utc(const QDate &date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute), Qt::UTC);
}

// The whole list goes in under one writeAndWait, so a test waits once for the batch and not once
// for an event. The result is that of the wait.
bool insertAll(AppState *state, const QList<Event> &events)
{
    return writeAndWait(state, [&] {
        for (const Event &event : events)
            state->events->insert(event);
    });
}

// Texts come in column order, with newlines kept: weekday, then date, then the weather line if
// there is one.
QStringList headerTexts(const WeekView &view)
{
    QStringList texts;
    for (const QLabel *label : view.headerLabels())
        texts.append(label->text());
    return texts;
}

// Today's heading is the bold one, so the tests expect a list of one here, and its text tells
// which day the view takes for today.
QStringList boldHeaders(const WeekView &view)
{
    QStringList texts;
    for (const QLabel *label : view.headerLabels()) {
        if (label->font().weight() == QFont::Bold)
            texts.append(label->text());
    }
    return texts;
}

// A set, because the order of the boxes does not matter and an event drawn as several boxes counts
// once. It tells which events are shown, not how many boxes they take.
QSet<QString> boxIds(const WeekView &view)
{
    QSet<QString> ids;
    for (const TimelineBox &box : view.timeline()->boxes())
        ids.insert(box.eventId);
    return ids;
}

} // namespace

// The week and days views over real data: the range, loading, header, commits and menu.
class TestWeekView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A copy of the port, taken before a test can change it. The tests install lambdas that
        // capture their own locals by reference, and those must not outlive the slot.
        savedPort = formsPort();
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    void cleanup()
    {
        // Views are locals of the slots, so they are already destroyed when the port is restored
        // and the fixture goes.
        formsPort() = savedPort;
        fixture.reset();
    }

    // First days are numbered as in Qt::DayOfWeek, 1 for Monday to 7 for Sunday. In week mode the
    // expected start lies (day of week - first day + 7) % 7 days before the date; in days mode it
    // is the date itself.
    void range_data()
    {
        QTest::addColumn<bool>("weekMode");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("horizon");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastHeader");
        // Sunday is 7, so (7 - 1 + 7) % 7 = 6 days back from 15 March gives 9 March.
        QTest::newRow("Monday first, a Sunday") << true << 1 << 7 << QDate(2026, 3, 15) << QDate(2026, 3, 9) << 7
                                                << QStringLiteral("Sun\nMar 15");
        // The date is itself the first day of the week: 0 days back, the lower end of the formula.
        QTest::newRow("Sunday first, a Sunday") << true << 7 << 7 << QDate(2026, 3, 15) << QDate(2026, 3, 15) << 7
                                                << QStringLiteral("Sat\nMar 21");
        QTest::newRow("Sunday first, a Saturday") << true << 7 << 7 << QDate(2026, 3, 14) << QDate(2026, 3, 8) << 7
                                                  << QStringLiteral("Sat\nMar 14");
        // Tuesday is 2, so (2 - 3 + 7) % 7 = 6 days back from 10 March gives 4 March. Without the
        // + 7 the start would come after the date.
        QTest::newRow("Wednesday first, a Tuesday") << true << 3 << 7 << QDate(2026, 3, 10) << QDate(2026, 3, 4)
                                                    << 7 << QStringLiteral("Tue\nMar 10");
        // The range counts its first day, so 14 days from 11 March end on 24 March, not on the
        // 25th.
        QTest::newRow("14 days") << false << 1 << 14 << QDate(2026, 3, 11) << QDate(2026, 3, 11) << 14
                                 << QStringLiteral("Tue\nMar 24");
        QTest::newRow("a horizon of 1 shows 2") << false << 1 << 1 << QDate(2026, 3, 11) << QDate(2026, 3, 11) << 2
                                                << QStringLiteral("Thu\nMar 12");
    }

    void range()
    {
        QFETCH(bool, weekMode);
        QFETCH(int, firstDay);
        QFETCH(int, horizon);
        QFETCH(QDate, date);
        QFETCH(QDate, start);
        QFETCH(int, count);
        QFETCH(QString, lastHeader);
        state->preferences->setInt(QStringLiteral("ui/weekStartDay"), firstDay);
        // Checks that the setting has reached the view settings before a view is built on them, so
        // a failure here is not mistaken for one in the range.
        QCOMPARE(int(state->viewSettings->firstDayOfWeek()), firstDay);
        state->navigation->setWeekHorizon(horizon);  // clamped to 2..21 by the navigation
        // The last day shown, inclusive: 9 March with a count of 7 gives 15 March.
        const QDate last = start.addDays(count - 1);
        // Two events sit on the first and last day and two on the days just outside, so a range
        // one day too long or too short at either end changes the set of boxes compared below.
        QVERIFY(insertAll(state, {stored(QStringLiteral("before"), utc(start.addDays(-1), 10), utc(start.addDays(-1), 11)),
                                     stored(QStringLiteral("first"), utc(start, 10), utc(start, 11)),
                                     stored(QStringLiteral("last"), utc(last, 10), utc(last, 11)),
                                     stored(QStringLiteral("after"), utc(last.addDays(1), 10), utc(last.addDays(1), 11))}));

        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), weekMode);
        view.resize(1400, 900);
        view.setDate(date);
        view.show();
        // The view, its timeline and its all-day strip each keep a range; they have to agree, or
        // columns and headings would stand for different days.
        QCOMPARE(view.startDate(), start);
        QCOMPARE(view.dayCount(), count);
        QCOMPARE(view.timeline()->startDate(), start);
        QCOMPARE(view.timeline()->dayCount(), count);
        QCOMPARE(view.allDayStrip()->firstDate(), start);
        QCOMPARE(view.allDayStrip()->dayCount(), count);
        const QStringList headers = headerTexts(view);
        QCOMPARE(headers.size(), count);
        // The C locale keeps the expected English names independent of the machine's language: 9
        // March gives "Mon", a newline, "Mar 9".
        QCOMPARE(headers.first(), QLocale::c().toString(start, QStringLiteral("ddd\nMMM d")));
        QCOMPARE(headers.last(), lastHeader);
        QCOMPARE(boxIds(view), (QSet<QString>{QStringLiteral("first"), QStringLiteral("last")}));
        // Plain text keeps QLabel from guessing at rich text and reading a heading as markup.
        for (const QLabel *label : view.headerLabels())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A hidden view keeps the date and loads once when shown; a shown one once per notice.
    void loadsOnlyWhatIsSeen()
    {
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        view.resize(1400, 900);
        // Taken after construction, so whatever building the view loads is not counted.
        const int before = state->occurrences->loadCount();
        // A notice and a date change both reach the view while it is hidden. Neither may load;
        // together they leave it stale, and the show below settles both with one load.
        emit state->occurrences->changed();
        view.setDate(QDate(2026, 3, 11));
        // The date is worked out without a load: Wednesday 11 March falls in the week that starts
        // on Monday the 9th.
        QCOMPARE(view.startDate(), QDate(2026, 3, 9));
        QCOMPARE(state->occurrences->loadCount(), before);
        QVERIFY(view.isStale());
        view.show();
        QCOMPARE(state->occurrences->loadCount(), before + 1);
        emit state->occurrences->changed();
        QCOMPARE(state->occurrences->loadCount(), before + 2);
        // Friday the 13th still gives a start of 9 March, so the range is unchanged and there is
        // nothing to load.
        view.setDate(QDate(2026, 3, 13));  // the same week
        QCOMPARE(state->occurrences->loadCount(), before + 2);
        view.setDate(QDate(2026, 3, 16));
        QCOMPARE(state->occurrences->loadCount(), before + 3);
        QCOMPARE(view.timeline()->startDate(), QDate(2026, 3, 16));
        // A change of the horizon does not concern the week mode.
        state->navigation->setWeekHorizon(10);
        QCOMPARE(state->occurrences->loadCount(), before + 3);
    }

    // The week a step shows next is laid out from the event loop once it is loaded ahead, with
    // no load counted and nothing shown changed; a write to it lets that layout go, and the step
    // shows the write.
    void nextWeekIsLaidOutAhead()
    {
        const QDate monday(2026, 3, 9);
        // "next" is on Tuesday 17 March, 8 days after the Monday shown, so it is outside this week
        // and inside the one a step leads to.
        QVERIFY(insertAll(state, {stored(QStringLiteral("this"), utc(monday, 10), utc(monday, 11)),
                                  stored(QStringLiteral("next"), utc(monday.addDays(8), 10), utc(monday.addDays(8), 11))}));
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather,
                      SessionParts::actions(state), true);
        view.resize(1400, 900);
        view.setDate(monday);
        view.show();
        QCOMPARE(boxIds(view), QSet<QString>{QStringLiteral("this")});
        const TimelineWidget *timeline = view.timeline();
        // Both counters are read after the first show, so what follows measures the work done
        // ahead and nothing else.
        const int loads = state->occurrences->loadCount();
        const int layouts = timeline->layoutCount();
        // Names the start date the view should prepare for; the load and the layout then happen
        // from the event loop.
        view.expectDates({monday.addDays(7)});
        // QTRY_VERIFY keeps the event loop running while it waits, which the load ahead needs in
        // order to finish.
        QTRY_VERIFY(!state->occurrences->isLoadingAhead());
        QCOMPARE(state->occurrences->loadCount(), loads);
        // One layout more for the prepared week, although the timeline still starts on this Monday
        // and shows this week's box.
        QCOMPARE(timeline->layoutCount(), layouts + 1);
        QCOMPARE(timeline->startDate(), monday);
        QCOMPARE(boxIds(view), QSet<QString>{QStringLiteral("this")});
        view.setDate(monday.addDays(7));
        QCOMPARE(boxIds(view), QSet<QString>{QStringLiteral("next")});
        // The count is the same as before the step: the layout made ahead was taken over, not made
        // again.
        QCOMPARE(timeline->layoutCount(), layouts + 1);

        // Back, and a write to the week ahead: the layout made before it is not the one shown.
        view.setDate(monday);
        QTRY_VERIFY(!state->occurrences->isLoadingAhead());
        // Goes to Wednesday 18 March, in the week prepared but not shown, so the boxes on screen
        // must stay as they are.
        QVERIFY(insertAll(state, {stored(QStringLiteral("added"), utc(monday.addDays(9), 10), utc(monday.addDays(9), 11))}));
        QTRY_VERIFY(!state->occurrences->isLoadingAhead());
        QCOMPARE(boxIds(view), QSet<QString>{QStringLiteral("this")});
        // Read after the new load ahead has ended, so the layout made again for the write is
        // already in this count.
        const int beforeStep = timeline->layoutCount();
        view.setDate(monday.addDays(7));
        // With the old layout still in use, "added" would be missing here.
        QCOMPARE(boxIds(view), (QSet<QString>{QStringLiteral("next"), QStringLiteral("added")}));
        QCOMPARE(timeline->layoutCount(), beforeStep);  // laid out again ahead, after the write
    }

    // A drag on the timeline writes through the store: days and minutes, then undo.
    void dragMovesAndResizes()
    {
        const QDate tuesday(2026, 3, 10);
        QVERIFY(insertAll(state, {stored(QStringLiteral("talk"), utc(tuesday, 9), utc(tuesday, 10))}));
        // At 60 pixels an hour a pixel stands for a minute. The test still reads
        // effectiveHourHeight() below, since that is the height the timeline really draws with.
        state->viewSettings->setHourHeight(60);
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        view.resize(1400, 900);
        view.setDate(tuesday);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        TimelineWidget *timeline = view.timeline();
        QCOMPARE(timeline->boxes().size(), 1);
        const QRect box = timeline->boxes().first().rect;
        const int H = timeline->effectiveHourHeight();
        // The middle of the box, away from its edges, so that the press takes hold of the whole
        // event.
        const QPoint from = box.center();
        // Two columns right and three quarters of an hour down: Tuesday 9:00 becomes Thursday
        // 9:45.
        const QPoint to = from + QPoint(timeline->dayWidth() * 2, H * 3 / 4);
        // The whole gesture runs inside the wait, so the store is read after the write that the
        // drag leads to.
        QVERIFY(writeAndWait(state, [&] {
            QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, from);
            // Built by hand to say that no button changed (NoButton) while the left one is held,
            // which is what tells a drag from a plain hover.
            QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(timeline->mapToGlobal(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(timeline, &move);
            QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, to);
        }));
        std::optional<Event> moved = state->events->getById(QStringLiteral("talk"));
        QCOMPARE(moved->startTime, utc(tuesday.addDays(2), 9, 45));
        // The end moves by the same amount as the start, so the hour's length is kept.
        QCOMPARE(moved->endTime, utc(tuesday.addDays(2), 10, 45));
        // The stored iCalendar text may be empty, but if there is one it must still carry a start
        // after the move.
        QVERIFY(moved->rawIcalendar.isEmpty() || moved->rawIcalendar.contains(QStringLiteral("DTSTART")));

        // Resizing by −60 minutes leaves the shortest event, 15 minutes.
        QVERIFY(writeAndWait(state, [&] { view.commitResize(QStringLiteral("talk"), moved->startTime, -60); }));
        moved = state->events->getById(QStringLiteral("talk"));
        QCOMPARE(moved->startTime, utc(tuesday.addDays(2), 9, 45));
        QCOMPARE(moved->endTime, utc(tuesday.addDays(2), 10, 0));

        // The move and the resize are separate undo steps, taken back in reverse order. Each undo
        // writes to the store and so needs its own wait.
        QVERIFY(writeAndWait(state, [&] { state->undoStack->undo(); }));
        QVERIFY(writeAndWait(state, [&] { state->undoStack->undo(); }));
        moved = state->events->getById(QStringLiteral("talk"));
        QCOMPARE(moved->startTime, utc(tuesday, 9));
        QCOMPARE(moved->endTime, utc(tuesday, 10));
        // Two commits, two undos: an empty stack shows that neither commit pushed more than one
        // step.
        QVERIFY(!state->undoStack->canUndo());
        // The timeline has to follow the undo as well, not just the store.
        QCOMPARE(timeline->boxes().first().start, utc(tuesday, 9));
    }

    // A series' occurrence goes to the port's scope question with its own start; without the port
    // nothing changes.
    void seriesMovesGoThroughThePort()
    {
        const QDate monday(2026, 3, 9);
        Event series = stored(QStringLiteral("pills"), utc(monday, 9), utc(monday, 9, 30));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY");
        QVERIFY(insertAll(state, {series}));
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        view.setDate(monday);

        // A null callback stands for an application without the forms; commitMove has to return
        // without writing or asking.
        formsPort().changeRecurringTimes = nullptr;
        // Arguments are the id, the occurrence's own start, then days and minutes to move. The
        // occurrence is Wednesday's, two days after the series starts.
        view.commitMove(series.id, utc(monday.addDays(2), 9), 1, 30);
        QCOMPARE(state->events->getById(series.id)->startTime, utc(monday, 9));
        QVERIFY(!state->undoStack->canUndo());

        QList<QList<QDateTime>> calls;
        // Records the times the view worked out and writes nothing. A missing end is recorded as a
        // null QDateTime, so it would show up as a mismatch below.
        formsPort().changeRecurringTimes = [&calls](QWidget *, const Event &master, const QDateTime &instanceStart,
                                                    const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
            QCOMPARE(master.id, QStringLiteral("pills"));
            calls.append({instanceStart, newStart, newEnd.value_or(QDateTime())});
        };
        view.commitMove(series.id, utc(monday.addDays(2), 9), 1, 30);
        view.commitResize(series.id, utc(monday.addDays(2), 9), 15);
        // The count comes first, because at() needs both entries to exist.
        QCOMPARE(calls.size(), 2);
        // One day and 30 minutes on from Wednesday 9:00 is Thursday 9:30, and the series' 30
        // minutes make the end 10:00.
        QCOMPARE(calls.at(0), (QList<QDateTime>{utc(monday.addDays(2), 9), utc(monday.addDays(3), 9, 30),
                                                utc(monday.addDays(3), 10)}));
        // A resize leaves the start alone and moves the end: 9:30 plus 15 minutes is 9:45.
        QCOMPARE(calls.at(1), (QList<QDateTime>{utc(monday.addDays(2), 9), utc(monday.addDays(2), 9),
                                                utc(monday.addDays(2), 9, 45)}));
        // The view pushes no undo step of its own for a series; the change is left to the port.
        QVERIFY(!state->undoStack->canUndo());
    }

    void contextMenuDeletesWithUndo()
    {
        const QDate monday(2026, 3, 9);
        QVERIFY(insertAll(state, {stored(QStringLiteral("gone"), utc(monday, 9), utc(monday, 10))}));
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        view.setDate(monday);
        QStringList entries;
        QString question;
        // With no edit form the menu must leave its entry out; the last part of this test sets it
        // and finds "Edit…".
        formsPort().editEvent = nullptr;
        // Takes the place of the menu's blocking exec: it notes the entries, with "-" for a
        // separator, and returns Delete as if the user had picked it.
        formsPort().execMenu = [&entries](QMenu *menu, const QPoint &) -> QAction * {
            QAction *remove = nullptr;
            for (QAction *action : menu->actions()) {
                entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == u"Delete")
                    remove = action;
            }
            return remove;
        };
        // Says Yes only if the default button is No. With any other default it answers No, nothing
        // is deleted and the test fails, so the default is checked too.
        formsPort().question = [&question](QWidget *, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
            question = title + QLatin1Char('|') + text;
            return defaultButton == QMessageBox::No ? QMessageBox::Yes : QMessageBox::No;
        };
        // A null instance start goes with an event that does not repeat.
        QVERIFY(writeAndWait(state, [&] { view.showEventContextMenu(QStringLiteral("gone"), QDateTime(), QPoint()); }));
        QCOMPARE(entries, QStringList{QStringLiteral("Delete")});
        // Just the beginning is compared; what follows "undo with" is left open.
        QVERIFY(question.startsWith(QStringLiteral("Delete event?|Delete \"gone\"? You can undo with ")));
        // Asking for the menu also selects the event it was asked for.
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("gone"));
        // Deleting sets deletedAt and keeps the row, which is why getById still finds the event
        // and undo can bring it back.
        QVERIFY(state->events->getById(QStringLiteral("gone"))->deletedAt);
        // A deleted event offers no menu and takes no move.
        entries.clear();
        view.showEventContextMenu(QStringLiteral("gone"), QDateTime(), QPoint());
        QVERIFY(entries.isEmpty());
        view.commitMove(QStringLiteral("gone"), utc(monday, 9), 1, 0);
        QVERIFY(state->events->getById(QStringLiteral("gone"))->deletedAt);
        // One undo is enough to restore the event. Had the move above pushed a step, this would
        // have taken back that one instead.
        QVERIFY(writeAndWait(state, [&] { state->undoStack->undo(); }));
        QVERIFY(!state->events->getById(QStringLiteral("gone"))->deletedAt);

        // With the forms there, the menu offers them.
        formsPort().editEvent = [](const QString &) {};
        formsPort().newFilterFromEvent = [](const QString &) {};
        formsPort().editFilterRule = [](const QString &) {};
        entries.clear();
        formsPort().execMenu = [&entries](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions())
                entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            // As if the menu were closed with nothing chosen, so the event stays.
            return nullptr;
        };
        view.showEventContextMenu(QStringLiteral("gone"), QDateTime(), QPoint());
        // A rule editor is set too, yet this event gets no entry for it.
        QCOMPARE(entries, (QStringList{QStringLiteral("Edit…"), QStringLiteral("Delete"), QStringLiteral("-"),
                                       QStringLiteral("Create Filter from Event…")}));
    }

    void emptySlotOpensTheNewEventForm()
    {
        QList<QDateTime> opened;
        // If the form were not called, the list would stay empty and fail the comparison below.
        formsPort().newEvent = [&opened](const QDateTime &start, const QDateTime &end, bool allDay) {
            QVERIFY(!allDay);
            opened = {start, end};
        };
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), false);
        view.setDate(QDate(2026, 3, 9));
        // Emitting the timeline's signal skips the mouse geometry and tests what the view makes of
        // a date and a time: an event of one hour, 14:45 to 15:45 in UTC.
        emit view.timeline()->emptySlotActivated(QDate(2026, 3, 10), QTime(14, 45));
        QCOMPARE(opened, (QList<QDateTime>{utc(QDate(2026, 3, 10), 14, 45), utc(QDate(2026, 3, 10), 15, 45)}));
    }

    // A task dropped on a column gets that column's date at the time under the pointer; the hour
    // gutter is on no date and refuses it.
    void taskDropTakesItsColumnsDate()
    {
        // Has a drop write the task's due date, the field checked below.
        QVERIFY(state->preferences->set(QStringLiteral("ui/taskDropAction"), QStringLiteral("due")));
        Task task;
        task.id = QStringLiteral("task-1");
        task.uid = task.id;
        task.calendarId = personal;
        task.title = QStringLiteral("File taxes");
        QVERIFY(state->tasks->insert(task));
        const QDate monday(2026, 3, 9);
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather,
                      SessionParts::actions(state), true);
        view.setDate(monday);
        view.resize(1400, 700);
        view.show();
        TimelineWidget *timeline = view.timeline();
        const int H = timeline->effectiveHourHeight();
        QMimeData mime;
        // The drag carries no more than the task's id, as UTF-8 bytes; the rest of the task is
        // already in the store.
        mime.setData(taskIdMimeType(), task.id.toUtf8());
        // Goes through QObject because QWidget::event is protected. Acceptance is cleared first,
        // so true means that the handler took the drop.
        const auto drop = [timeline, &mime](const QPointF &pos) {
            QDropEvent event(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            event.setAccepted(false);
            static_cast<QObject *>(timeline)->event(&event);
            return event.isAccepted();
        };

        // x = 40 is left of the columns, which begin at 64. The height is that of 14:15, so the
        // column alone is the reason to refuse.
        QVERIFY(!drop(QPointF(40, 14.25 * H)));
        QCOMPARE(state->tasks->getById(task.id)->dueDate, std::nullopt);
        const int column = 2;
        // 64 for the gutter, two columns, then 10 pixels into the third: Wednesday 11 March. 14.25
        // hours down is 14:15.
        QVERIFY(drop(QPointF(64 + timeline->dayWidth() * column + 10, 14.25 * H)));
        const QDate date = view.startDate().addDays(column);
        // Unlike the event times in these tests, the due date is in local time.
        QCOMPARE(state->tasks->getById(task.id)->dueDate, QDateTime(date, QTime(14, 15), Qt::LocalTime));
    }

    // Built from parts, the view follows the navigation and selection it was given, not the hub's.
    void viewFollowsTheGivenParts()
    {
        // Declared before the view and so destroyed after it, as the view holds pointers to both
        // parts.
        Navigation navigation;
        navigation.setWeekHorizon(3);
        Selection selection;
        // Set before the view exists, so the view has to read the current selection when it is
        // built and not wait for a change.
        selection.setSelectedEventId(QStringLiteral("kept"));
        // The weather service may be null; the view then has to do without it.
        WeekView view(&navigation, state->occurrences, state->viewSettings, &selection, nullptr,
                      SessionParts::actions(state), false);
        view.setDate(QDate(2026, 3, 9));
        QCOMPARE(view.dayCount(), 3);
        QCOMPARE(view.timeline()->selectedEventId(), QStringLiteral("kept"));

        // Both horizons change, to 5 and to 9. Ending on 5 shows that the view listens to the
        // object it was given and not to the state's.
        navigation.setWeekHorizon(5);
        state->navigation->setWeekHorizon(9);
        QCOMPARE(view.dayCount(), 5);
        QCOMPARE(view.headerLabels().size(), 5);

        // Selection runs both ways: focus in the timeline reaches the given Selection here, and
        // clearing that Selection below empties the timeline's.
        emit view.timeline()->eventFocused(QStringLiteral("focused"));
        QCOMPARE(selection.selectedEventId(), QStringLiteral("focused"));
        state->selection->setSelectedEventId(QStringLiteral("hub"));
        QCOMPARE(view.timeline()->selectedEventId(), QStringLiteral("focused"));
        selection.setSelectedEventId(QString());
        QVERIFY(view.timeline()->selectedEventId().isEmpty());
    }

    // The headers follow "Show weather in calendar headers" and the unit as soon as they are
    // saved, without navigating.
    void weatherHeadersFollowTheSettings()
    {
        const QDate monday(2026, 3, 9);
        LocalHttpServer server;
        QVERIFY(server.listen());
        // The answer covers Monday and Tuesday alone, which leaves Wednesday as the case of a day
        // without a forecast.
        server.setResponse(QStringLiteral("/v1/forecast"), 200,
                           R"({"daily":{"time":["2026-03-09","2026-03-10"],"temperature_2m_max":[20,21],)"
                           R"("temperature_2m_min":[10,11],"weather_code":[2,2]}})");
        // Set before weather is enabled, so the first request already goes to the local server.
        state->weather->setBaseUrl(server.url());
        // Saved in one call, so the service does not see weather enabled while the place or the
        // unit is still missing.
        QVERIFY(state->preferences->setValues({{QStringLiteral("weather/enabled"), QStringLiteral("1")},
                                               {QStringLiteral("weather/unit"), QStringLiteral("C")},
                                               {QStringLiteral("weather/location_lat"), QStringLiteral("52.52")},
                                               {QStringLiteral("weather/location_lng"), QStringLiteral("13.405")}}));
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather,
                      SessionParts::actions(state), true);
        view.resize(1400, 900);
        view.setDate(monday);
        view.show();
        // What the heading shows for weather code 2, with the space that parts it from the
        // temperatures.
        const QString partly = QStringLiteral(u"\u26C5 ");
        // The forecast arrives over HTTP, so the heading is polled while the event loop runs.
        QTRY_COMPARE(headerTexts(view).first(), QStringLiteral("Mon\nMar 9\n") + partly + QStringLiteral("20°/10°"));
        // A day without a forecast keeps an empty third line, seen as the trailing newline, while
        // weather is on.
        QCOMPARE(headerTexts(view).at(2), QStringLiteral("Wed\nMar 11\n"));

        // Fahrenheit, as the weather settings save it.
        QVERIFY(state->preferences->setValues({{QStringLiteral("weather/unit"), QStringLiteral("F")}}));
        // The server's numbers stay the same, so the new ones are converted here: 20 × 9 / 5 + 32
        // = 68 and 10 × 9 / 5 + 32 = 50.
        state->weather->clearCache();
        QTRY_COMPARE(headerTexts(view).first(), QStringLiteral("Mon\nMar 9\n") + partly + QStringLiteral("68°/50°"));
        // Back to Celsius without clearing the cache; the heading has to follow the saved unit by
        // itself.
        QVERIFY(state->preferences->setValues({{QStringLiteral("weather/unit"), QStringLiteral("C")}}));
        QTRY_COMPARE(headerTexts(view).at(1), QStringLiteral("Tue\nMar 10\n") + partly + QStringLiteral("21°/11°"));

        // Unticked in Preferences: the weather line goes at once.
        QVERIFY(state->preferences->setValues({{QStringLiteral("weather/enabled"), QStringLiteral("0")}}));
        // Compared without polling: the line must be gone by the time setValues returns. The
        // trailing newline goes with it.
        QCOMPARE(headerTexts(view).first(), QStringLiteral("Mon\nMar 9"));
        QCOMPARE(headerTexts(view).last(), QStringLiteral("Sun\nMar 15"));
        QVERIFY(state->preferences->setValues({{QStringLiteral("weather/enabled"), QStringLiteral("1")}}));
        QTRY_COMPARE(headerTexts(view).first(), QStringLiteral("Mon\nMar 9\n") + partly + QStringLiteral("20°/10°"));
    }

    // At midnight today's label and column move on.
    void todayMovesOnAtMidnight()
    {
        const QDate monday(2026, 3, 9);
        // One minute before midnight in local time, the time that decides which day is today.
        QDateTime now(monday, QTime(23, 59), Qt::LocalTime);
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        // Captures by reference, so changing the variable moves the view's clock. It is set before
        // the first date, so the first headings already use it.
        view.setClock([&now] { return now; });
        view.setDate(monday);
        view.show();
        QCOMPARE(boldHeaders(view), QStringList{QStringLiteral("Mon\nMar 9")});
        QCOMPARE(view.timeline()->todayColumn(), 0);
        // 23:59 plus 120 seconds is 00:01 on Tuesday.
        now = now.addSecs(120);
        // Called directly, which spares the test a real minute's wait. The date shown does not
        // change, just the day marked in it.
        view.onMinuteTimer();
        QCOMPARE(boldHeaders(view), QStringList{QStringLiteral("Tue\nMar 10")});
        QCOMPARE(view.timeline()->todayColumn(), 1);
    }

    // With the largest font in a narrow view, a day's heading wraps between its words and shows
    // whole instead of running into the next column's; in a wide one it keeps to its two lines.
    // Either way the header is as tall as the headings' text at their widths, and the view tells
    // the layouts above it a plain height (a height for every width would have the whole window
    // work those out on every date change).
    void headingsWrapInNarrowColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("narrow") << 560 << true;
        QTest::newRow("wide") << 1400 << false;
    }

    void headingsWrapInNarrowColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, wrapped);
        const QFont appFont = QApplication::font();
        // A failed check returns from the slot at once; the guard still puts the font back, or
        // later tests would run with 18 points.
        const auto restore = qScopeGuard([appFont] { QApplication::setFont(appFont); });
        QFont font = appFont;
        font.setPointSize(18);
        // Set before the view is built, so its labels and their measurements start out with the
        // large font.
        QApplication::setFont(font);
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather,
                      SessionParts::actions(state), true);
        view.setDate(QDate(2026, 12, 16));
        view.resize(width, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets layout requests posted by the show run, so that the widths and heights read below
        // are final.
        QCoreApplication::processEvents();
        QVERIFY(!view.hasHeightForWidth());
        int wraps = 0;
        for (QLabel *label : view.headerLabels()) {
            const QFontMetrics metrics(label->font());
            bool cut = false;
            for (const QString &line : label->text().split(QLatin1Char('\n'))) {
                // Measures the lines as the text itself divides them. One that is wider than the
                // label's inner width can be shown whole only by wrapping.
                cut = cut || metrics.horizontalAdvance(line) > label->contentsRect().width();
                // Wrapping happens between words, so a single word that is too wide would still be
                // cut.
                for (const QString &word : line.split(QLatin1Char(' ')))
                    QVERIFY2(metrics.horizontalAdvance(word) <= label->contentsRect().width(), qPrintable(word));
            }
            if (cut) {
                QVERIFY2(label->wordWrap(), qPrintable(label->text()));
                ++wraps;
            }
            // Exactly the height the text needs at this width: less would cut a wrapped line, more
            // would leave a gap.
            QCOMPARE(label->height(), label->heightForWidth(label->width()));
        }
        // The narrow view needs at least one wrapped heading, or it would not test wrapping; the
        // wide one must have none.
        QCOMPARE(wraps > 0, wrapped);
    }

    // A view stepped to other dates shows what a view made for those dates shows: its headings
    // where a fresh view puts them, pixel for pixel, also where they wrap in narrow columns and
    // when today's is bold; while the key is answered, a step whose headings keep their lines
    // relays out nothing above them.
    void steppedViewLaysOutAsAFreshOne_data()
    {
        QTest::addColumn<bool>("weekMode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");  // 0: the application's
        QTest::addColumn<QDate>("target");
        QTest::addColumn<bool>("relayoutAbove");
        // Today is Wednesday 11 March 2026.
        QTest::newRow("week, wide") << true << 1400 << 0 << QDate(2026, 3, 18) << false;
        QTest::newRow("week, into today's") << true << 1400 << 0 << QDate(2026, 3, 11) << false;
        QTest::newRow("week, narrow, large font") << true << 560 << 18 << QDate(2026, 12, 16) << false;
        QTest::newRow("days, narrow, large font") << false << 600 << 18 << QDate(2026, 3, 11) << false;
        QTest::newRow("days, wide") << false << 1200 << 0 << QDate(2026, 3, 20) << false;
    }

    void steppedViewLaysOutAsAFreshOne()
    {
        QFETCH(bool, weekMode);
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(QDate, target);
        QFETCH(bool, relayoutAbove);
        const QFont appFont = QApplication::font();
        const auto restore = qScopeGuard([appFont] { QApplication::setFont(appFont); });
        if (pointSize > 0) {
            QFont font = appFont;
            font.setPointSize(pointSize);
            QApplication::setFont(font);
        }
        // Matches the 5-day step used below for the days mode.
        state->navigation->setWeekHorizon(5);
        // A fixed time gives both views the same today and the same position for now; with the
        // real clock a minute passing between them could make the images differ.
        const QDateTime now(QDate(2026, 3, 11), QTime(10, 17), Qt::LocalTime);
        // Both views are built by the same steps in the same order, so a difference at the end
        // comes from the stepping.
        const auto makeView = [&](const QDate &date) {
            auto view = std::make_unique<WeekView>(state->navigation, state->occurrences, state->viewSettings,
                                                   state->selection, state->weather, SessionParts::actions(state),
                                                   weekMode);
            view->setClock([now] { return now; });
            view->setDate(date);
            view->resize(width, 700);
            view->show();
            return view;
        };

        // From a week away, one step at a time as the keys go.
        const int step = weekMode ? 7 : 5;
        // Starts two steps before the target. For 18 March that is 4 March, then the 11th, so this
        // row steps into today's week and out again.
        const std::unique_ptr<WeekView> stepped = makeView(target.addDays(-2 * step));
        QVERIFY(QTest::qWaitForWindowExposed(stepped.get()));
        // Runs off what the first show left for idle, so that it is not counted as work of the
        // first step.
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(1);
            QCoreApplication::sendPostedEvents();
        }
        // i = 1 is the week or range before the target, i = 0 the target itself.
        for (int i = 1; i >= 0; --i) {
            // Made anew for each step and before setDate, so it counts the layout requests of that
            // step alone.
            LayoutRequestCounter requests(stepped.get());
            stepped->setDate(target.addDays(-i * step));
            // Sent twice because handling the first batch can post further events that belong to
            // the same step.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
            QCOMPARE(requests.count > 0, relayoutAbove);
            // What the step left for idle (and what that posts in turn) runs before the next one,
            // however slow the machine.
            for (int round = 0; round < 5; ++round) {
                QTest::qWait(1);
                QCoreApplication::sendPostedEvents();
            }
        }

        const std::unique_ptr<WeekView> fresh = makeView(target);
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        QCoreApplication::processEvents();
        QCOMPARE(headerTexts(*stepped), headerTexts(*fresh));
        QCOMPARE(boldHeaders(*stepped), boldHeaders(*fresh));
        for (int i = 0; i < fresh->headerLabels().size(); ++i) {
            const QLabel *label = stepped->headerLabels().at(i);
            const QLabel *freshLabel = fresh->headerLabels().at(i);
            // Compared in the coordinates of each label's own view, so where the windows stand on
            // the screen does not matter.
            QCOMPARE(label->mapTo(stepped.get(), QPoint()), freshLabel->mapTo(fresh.get(), QPoint()));
            QCOMPARE(label->size(), freshLabel->size());
        }
        QCOMPARE(stepped->scrollArea()->geometry(), fresh->scrollArea()->geometry());
        // The two views may be scrolled to different hours, which is not under test; they are
        // lined up before the images are compared.
        stepped->scrollArea()->verticalScrollBar()->setValue(fresh->scrollArea()->verticalScrollBar()->value());
        QCOMPARE(stepped->grab().toImage(), fresh->grab().toImage());
    }

    // Expected is a scroll to the present time if today is shown and the time is outside the
    // working hours, and to 8:00 otherwise.
    void initialScroll_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("todayShown");
        QTest::addColumn<bool>("atNow");
        QTest::newRow("early morning today") << QTime(5, 0) << true << true;
        QTest::newRow("evening today") << QTime(21, 30) << true << true;
        QTest::newRow("working hours today") << QTime(11, 0) << true << false;
        QTest::newRow("today not shown") << QTime(5, 0) << false << false;
    }

    void initialScroll()
    {
        QFETCH(QTime, time);
        QFETCH(bool, todayShown);
        QFETCH(bool, atNow);
        const QDate monday(2026, 3, 9);
        // Monday plus 2 days is inside the week shown; plus 9 days is the Wednesday of the week
        // after, so today is not on screen.
        const QDateTime now(todayShown ? monday.addDays(2) : monday.addDays(9), time, Qt::LocalTime);
        WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
        view.setClock([now] { return now; });
        view.setDate(monday);
        view.resize(1400, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Asked for after the window is exposed, because the position depends on the viewport's
        // real height.
        view.requestInitialScroll();
        const int viewportHeight = view.scrollArea()->viewport()->height();
        // Puts the present time a third of the way down: with a viewport of 600 pixels it is 200
        // below the top. Early times would give a negative value and stop at 0.
        const int expected = atNow ? std::max(0, view.timeline()->minutesToY(time) - viewportHeight / 3)
                                   : view.timeline()->minutesToY(QTime(8, 0));
        const QScrollBar *bar = view.scrollArea()->verticalScrollBar();
        // Late times can ask for more than the bar allows, so the expected value is cut off at its
        // maximum as well.
        QCOMPARE(bar->value(), std::min(expected, bar->maximum()));
        // The header and strip stop where the timeline's columns do.
        const QLabel *lastLabel = view.headerLabels().last();
        // Both right edges are mapped into the view's coordinates, as the label and the timeline
        // have different parents.
        const int headerRight = lastLabel->mapTo(&view, QPoint(lastLabel->width(), 0)).x();
        const int timelineRight = view.timeline()->mapTo(&view, QPoint(view.timeline()->width(), 0)).x();
        // A few pixels of difference are allowed.
        QVERIFY(qAbs(headerRight - timelineRight) <= 7);
    }

private:
    FormsPort savedPort;
    std::unique_ptr<StateFixture> fixture;
    // Handed out by the fixture in init and set anew for each test; it is not deleted here.
    AppState *state = nullptr;
};

CALENDAR_TEST_MAIN(TestWeekView)
#include "tst_weekview.moc"
