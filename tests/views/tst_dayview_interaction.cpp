/*
 * Sends real mouse, wheel, key and drop events to the timeline of a shown DayView and follows them
 * to the stored row. A gesture becomes a signal of the timeline, the view turns it into a write
 * through the repositories, and the outcome is read from the database, the undo stack or the
 * window's status bar. Dialogs are reached through the global formsPort(), whose entries the tests
 * replace with lambdas; init() saves it and cleanup() puts it back. The pixel distances assume 56
 * px an hour, which init() checks, so 14 px are a quarter of an hour.
 */
#include "app/recurringedit.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "app/viewsettings.h"
#include "model/task.h"
#include "storage/database.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskdragmime.h"
#include "views/timelinedrag.h"
#include "dayviewtestdata.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QUrl>

namespace {

const QDate tenth(2026, 3, 10);

// Events are stored in UTC, so rows are built and compared in it. A date is given only for days
// other than the tenth.
QDateTime at(int hour, int minute = 0, const QDate &date = tenth)
{
    return QDateTime(date, QTime(hour, minute), Qt::UTC);
}

// The Z is literal text in the format and nothing is converted, so both times must already be in
// UTC. The uid also serves as the summary.
QString icsText(const QString &uid, const QDateTime &start, const QDateTime &end)
{
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                          "SUMMARY:%1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, start.toString(stamp), end.toString(stamp));
}

// Runs the write and returns whether eventsChanged was sent during it or within the next two
// seconds. A write that is expected to change nothing should not go through here, as it would wait
// out the full time.
template <typename Write>
bool writeAndWait(AppState *state, Write write)
{
    // Connected before the write, which may send the signal before it returns. For the same reason
    // the spy is looked at first: wait() notices only a further signal.
    QSignalSpy changed(state->events, &EventRepository::eventsChanged);
    write();
    return !changed.isEmpty() || changed.wait(2000);
}

// A drag on the timeline: press, one move `dy` down with the button held, release there.
void drag(QWidget *timeline, const QPoint &from, int dy)
{
    const QPoint to = from + QPoint(0, dy);
    QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, from);
    // QTest::mouseMove() cannot say that a button is held, so the event is built by hand: no
    // button caused it, the left one is down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(timeline->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(timeline, &move);
    QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, to);
}

// Drop events reach a widget only inside a platform drag; the widget's handler is run directly.
bool dropOn(QWidget *target, const QPointF &pos, QMimeData *mime)
{
    QDropEvent drop(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that a true result can only come from the target's handler.
    drop.setAccepted(false);
    // event() is protected in QWidget but public in QObject. The call through the base is virtual
    // and still reaches the widget's own handler.
    static_cast<QObject *>(target)->event(&drop);
    return drop.isAccepted();
}

// Without a start the first box with the id is taken, which is enough for a single event; an
// occurrence of a series needs its start. If nothing matches, the rectangle is null and isValid()
// is false.
QRect boxOf(const DayView &view, const QString &id, const QDateTime &start = QDateTime())
{
    for (const TimelineBox &box : view.timeline()->boxes()) {
        if (box.eventId == id && (!start.isValid() || box.start == start))
            return box.rect;
    }
    return QRect();
}

} // namespace

// The day view under the pointer and keys: what gestures emit, and what the view then stores.
class TestDayViewInteraction : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Saved before a test can replace any entry.
        savedPort = formsPort();
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        window = std::make_unique<QMainWindow>();
        // The first call creates the bar. The tests read the view's messages from it.
        window->statusBar();
        view = new DayView(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        // The window takes ownership of the view, which is therefore not deleted on its own.
        window->setCentralWidget(view);
        window->resize(1000, 700);
        view->setDate(tenth);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A different hour height would give other minutes for the same distances and make the
        // tests below fail in confusing ways.
        QCOMPARE(view->timeline()->effectiveHourHeight(), 56);
    }

    void cleanup()
    {
        // The window goes first and takes the view with it, as the view still uses the state that
        // comes from the fixture.
        window.reset();
        formsPort() = savedPort;
        fixture.reset();
    }

    void dragThresholdAndSnap_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("minutes");  // 0: the release is a click
        QTest::newRow("3 px click") << 3 << 0;
        QTest::newRow("4 px moves by nothing") << 4 << 0;
        QTest::newRow("6 px click") << 6 << 0;
        // Distances are rounded to the nearest quarter hour of 14 px: 6 px is less than half a
        // step and stays a click, 7 px is half and gives 15 minutes, 20 px (about 21 minutes) also
        // gives 15, and -30 px (about -32) gives -30.
        QTest::newRow("7 px") << 7 << 15;
        QTest::newRow("20 px") << 20 << 15;
        QTest::newRow("-30 px") << -30 << -30;
    }

    void dragThresholdAndSnap()
    {
        QFETCH(int, dy);
        QFETCH(int, minutes);
        QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("talk"), at(9), at(10))}));
        TimelineWidget *timeline = view->timeline();
        QSignalSpy moves(timeline, &TimelineWidget::eventMoveRequested);
        QSignalSpy clicks(timeline, &TimelineWidget::eventSelected);
        formsPort().changeRecurringTimes = nullptr;
        // The view's commit is not wanted here: only what the timeline says.
        disconnect(timeline, &TimelineWidget::eventMoveRequested, view, nullptr);
        drag(timeline, boxOf(*view, QStringLiteral("talk")).center(), dy);
        if (minutes == 0) {
            QCOMPARE(moves.size(), 0);
            QCOMPARE(clicks.size(), 1);
            QCOMPARE(clicks.first().at(0).toString(), QStringLiteral("talk"));
            QCOMPARE(clicks.first().at(1).toDateTime(), at(9));
            QCOMPARE(state->selection->selectedEventId(), QStringLiteral("talk"));
        } else {
            QCOMPARE(clicks.size(), 0);
            QCOMPARE(moves.size(), 1);
            // The signal gives the start the event had before the drag, and the shift apart from
            // it in days and minutes.
            QCOMPARE(moves.first().at(1).toDateTime(), at(9));
            QCOMPARE(moves.first().at(2).toInt(), 0);  // no other column to move to
            QCOMPARE(moves.first().at(3).toInt(), minutes);
        }
        // Whether it ended as a click or a move, the release must leave no drag behind.
        QCOMPARE(timeline->dragState().mode, DragMode::None);
    }

    // The box after midnight of a repeating overnight occurrence stands for that occurrence: a
    // click or Return opens it at the evening it started, not at midnight.
    void partAfterMidnightOpensItsOccurrence()
    {
        Event shift = storedEvent(QStringLiteral("shift"), at(23, 0, tenth.addDays(-5)), at(1, 0, tenth.addDays(-4)));
        shift.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=30");
        QVERIFY(insertEvents(state, {shift}));
        // The occurrence of the evening before, which runs from 11:00 PM to 1:00 AM on the date
        // shown.
        const QDateTime started = at(23, 0, tenth.addDays(-1));
        // The box keeps the occurrence's true start although it is drawn from midnight, so it is
        // found by the evening's time and lies at the very top.
        const QRect early = boxOf(*view, shift.id, started);
        QCOMPARE(early.top(), 0);
        TimelineWidget *timeline = view->timeline();
        QSignalSpy opened(timeline, &TimelineWidget::eventSelected);
        QTest::mouseClick(timeline, Qt::LeftButton, Qt::NoModifier, early.center());
        EventDetailsPopover *popover = nullptr;
        QTRY_VERIFY((popover = window->findChild<EventDetailsPopover *>()));
        const QString shown = popover->timeLabel()->text();
        // The occurrence ends at 1:00 AM, so "12:00 AM" could only come from the place where the
        // date cuts it.
        QVERIFY2(shown.contains(QStringLiteral("11:00 PM")) && !shown.contains(QStringLiteral("12:00 AM")),
                 qPrintable(shown));
        // Return acts on the occurrence that the click left focused, so both signals must hold the
        // same start.
        QTest::keyClick(timeline, Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).at(1).toDateTime(), started);
        QCOMPARE(opened.at(1).at(1).toDateTime(), started);
    }

    void resizeZone_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");  // from the box's top
        QTest::addColumn<bool>("inZone");
        // The zone is the bottom 7 px of a box, but no more than a third of it: an hour box has it
        // from 56 - 7 = 49, a box of 15 px from 15 - 5 = 10. The rest of a small box is thus left
        // for moving it.
        QTest::newRow("hour box, 8 px up") << 56 << 48 << false;
        QTest::newRow("hour box, 7 px up") << 56 << 49 << true;
        QTest::newRow("hour box, last row") << 56 << 55 << true;
        QTest::newRow("small box, a third") << 15 << 10 << true;
        QTest::newRow("small box, above a third") << 15 << 9 << false;
    }

    void resizeZone()
    {
        QFETCH(int, height);
        QFETCH(int, y);
        QFETCH(bool, inZone);
        // The box's top is put at 200, so a zone worked out from y alone, without the box's own
        // position, would fail.
        QCOMPARE(isInResizeZone(QRect(100, 200, 50, height), 200 + y), inZone);
    }

    void doubleClickTimes_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QTime>("time");  // invalid: nothing opens
        // A double click rounds down, unlike a drag: 504 + 41 = 545 px is just before 9:44, and
        // the nearest quarter hour would have been 9:45.
        QTest::newRow("09:44 gives 09:30") << QPoint(300, 9 * 56 + 44 * 56 / 60) << QTime(9, 30);
        // The last pixel, 1343, is nearly 23:59 and must still give a slot on this date, not
        // midnight of the next.
        QTest::newRow("bottom edge") << QPoint(300, 24 * 56 - 1) << QTime(23, 45);
        QTest::newRow("gutter") << QPoint(40, 9 * 56) << QTime();
    }

    void doubleClickTimes()
    {
        QFETCH(QPoint, point);
        QFETCH(QTime, time);
        QList<QDateTime> opened;
        // Stands in for the event form, so no dialog opens and the proposed times can be read. The
        // list stays empty if it is not called.
        formsPort().newEvent = [&opened](const QDateTime &start, const QDateTime &end, bool) {
            opened = {start, end};
        };
        QTest::mouseDClick(view->timeline(), Qt::LeftButton, Qt::NoModifier, point);
        if (!time.isValid()) {
            QVERIFY(opened.isEmpty());
            return;
        }
        const QDateTime start(tenth, time, Qt::LocalTime);
        // A new event is proposed with a length of one hour. From 23:45 it ends on the next day.
        QCOMPARE(opened, (QList<QDateTime>{start, start.addSecs(3600)}));
    }

    void ctrlWheelZooms_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("hourHeight");
        // Qt counts 120 for one notch of a wheel. 60 is not yet a step, and 240 is two steps of 8
        // px: 56 + 16 = 72.
        QTest::newRow("part of a notch") << 60 << 56;
        QTest::newRow("two notches") << 240 << 72;
    }

    void ctrlWheelZooms()
    {
        QFETCH(int, angle);
        QFETCH(int, hourHeight);
        QScrollBar *bar = view->scrollArea()->verticalScrollBar();
        const int scrolled = bar->value();
        const QPointF pos(300, 300);
        QWheelEvent wheel(pos, view->timeline()->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->timeline(), &wheel);
        // Accepted even when it is too little to zoom. An ignored wheel event would go on to the
        // scroll area and move the bar, which the next check rules out.
        QVERIFY(wheel.isAccepted());
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(state->viewSettings->hourHeight(), hourHeight);
        QCOMPARE(view->timeline()->hourHeight(), hourHeight);
        // The default of "56" covers the row without a zoom, where there may be no stored value.
        QCOMPARE(state->preferences->get(QStringLiteral("ui/timelineHourHeight"), QStringLiteral("56")),
                 QString::number(hourHeight));
    }

    // A move is written as a pending change with the new times (the text stays the one of the
    // last sync, which the push brings up to date); its undo is a new pending change over the
    // row as the sync left it.
    void moveAndUndoReachTheServer()
    {
        Event talk = storedEvent(QStringLiteral("talk"), at(9), at(10));
        talk.rawIcalendar = icsText(talk.uid, at(9), at(10));
        QVERIFY(insertEvents(state, {talk}));
        // Gives the row the href and etag of a synced event, so that the Pending status below is
        // due to the move.
        QVERIFY(state->events->markSynced(talk.id, QStringLiteral("/cal/talk.ics"), QStringLiteral("\"1\"")));
        // 42 px are three steps of 14 px, so 45 minutes.
        QVERIFY(writeAndWait(state, [&] { drag(view->timeline(), boxOf(*view, talk.id).center(), 42); }));
        Event moved = *state->events->getById(talk.id);
        QCOMPARE(moved.startTime, at(9, 45));
        QCOMPARE(moved.endTime, at(10, 45));
        QCOMPARE(moved.syncStatus, SyncStatus::Pending);
        QCOMPARE(moved.rawIcalendar, talk.rawIcalendar);

        // The push went through meanwhile.
        QVERIFY(state->events->markSynced(talk.id, QStringLiteral("/cal/talk.ics"), QStringLiteral("\"2\"")));
        // The etag changed from "1" to "2" between the move and its undo. Putting back the whole
        // row as it was before the move would bring the old etag back, so the undo may restore
        // only what the move changed.
        QVERIFY(writeAndWait(state, [&] { state->undoStack->undo(); }));
        const Event undone = *state->events->getById(talk.id);
        QCOMPARE(undone.startTime, at(9));
        QCOMPARE(undone.endTime, at(10));
        QCOMPARE(undone.syncStatus, SyncStatus::Pending);
        QCOMPARE(undone.etag, QStringLiteral("\"2\""));
        QCOMPARE(undone.href, QStringLiteral("/cal/talk.ics"));
        // Unlike the move, the undo also leaves a text with the right start time.
        QVERIFY(undone.rawIcalendar.contains(QStringLiteral("DTSTART:20260310T090000Z")));

        // An undo after the row was deleted writes nothing.
        QVERIFY(writeAndWait(state, [&] { drag(view->timeline(), boxOf(*view, talk.id).center(), 42); }));
        QVERIFY(state->events->remove(talk.id));
        // Called without writeAndWait(), since no change is to be announced.
        state->undoStack->undo();
        // A removed event stays in the table with deletedAt set, so it can still be read, and the
        // undo must not bring it back to life.
        QVERIFY(state->events->getById(talk.id)->deletedAt);
    }

    // A refused write says so in the window's status bar and leaves nothing to undo.
    void failedMoveIsReported()
    {
        QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("talk"), at(9), at(10))}));
        QSqlQuery trigger(state->database->connection());
        // Created after the insert and fired by updates alone: the event gets in, and the move
        // that follows is refused by the database.
        QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON events "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // No wait for eventsChanged here, as a refused write does not change anything.
        drag(view->timeline(), boxOf(*view, QStringLiteral("talk")).center(), 42);
        QCOMPARE(state->events->getById(QStringLiteral("talk"))->startTime, at(9));
        QVERIFY(!state->undoStack->canUndo());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Couldn't save the change — see log."));
    }

    void resize()
    {
        QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("talk"), at(9), at(10)),
                                     storedEvent(QStringLiteral("open"), at(14), std::nullopt)}));
        const QRect box = boxOf(*view, QStringLiteral("talk"));
        // Two pixels above the box's last row lies in the resize zone, so the drag moves the end
        // and not the event. An hour up would put the end on the start at 9:00; it stops at the
        // shortest length, 15 minutes.
        QVERIFY(writeAndWait(state, [&] { drag(view->timeline(), QPoint(box.center().x(), box.bottom() - 2), -56); }));
        const Event shortened = *state->events->getById(QStringLiteral("talk"));
        QCOMPARE(shortened.startTime, at(9));
        QCOMPARE(shortened.endTime, at(9, 15));
        QCOMPARE(state->undoStack->canUndo(), true);

        // An event without an end has nothing to resize.
        const Event open = *state->events->getById(QStringLiteral("open"));
        // Called directly, so that the view's own refusal is tested and not that of the timeline.
        view->commitResize(open.id, open.startTime, 30);
        QCOMPARE(state->events->getById(open.id)->endTime, std::nullopt);
        // An unchanged lastModified shows that the row was not written at all, not even with the
        // same values.
        QCOMPARE(state->events->getById(open.id)->lastModified, open.lastModified);
    }

    // Dragging the later box of a twice-a-day series changes that occurrence, not the first one.
    void dragActsOnThePressedOccurrence()
    {
        Event series = storedEvent(QStringLiteral("meds"), at(3), at(3, 30));
        // Every 12 hours from 3:00 puts two boxes on the date, at 3:00 and 15:00, with the same
        // event id.
        series.recurrenceRule = QStringLiteral("FREQ=HOURLY;INTERVAL=12");
        QVERIFY(insertEvents(state, {series}));
        EventRepository *events = state->events;
        // Stands in for the question of which occurrences to change and answers at once with this
        // one alone. A QVERIFY that fails in here leaves only the lambda.
        formsPort().changeRecurringTimes = [events](QWidget *, const Event &master, const QDateTime &instanceStart,
                                                    const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
            QVERIFY(applyRecurringEdit(events, master, instanceStart, newStart, newEnd,
                                       int(RecurringEditScope::ThisEvent)));
        };
        const QRect later = boxOf(*view, series.id, at(15));
        QVERIFY(later.isValid());
        QVERIFY(writeAndWait(state, [&] { drag(view->timeline(), later.center(), 56); }));
        const std::optional<Event> override =
            state->events->getByUidAndRecurrenceId(series.uid, series.calendarId, QStringLiteral("20260310T150000Z"));
        QVERIFY(override);
        QCOMPARE(override->masterEventUid, series.uid);
        QCOMPARE(override->startTime, at(16));
        QCOMPARE(override->endTime, at(16, 30));
        QCOMPARE(state->events->getById(series.id)->startTime, at(3));
        // A change made through the recurring form is not put on the view's undo stack.
        QVERIFY(!state->undoStack->canUndo());
    }

    // A pulled override whose text holds the whole series: the move rewrites its own VEVENT.
    void movedOverrideKeepsTheMastersText()
    {
        const QString master = QStringLiteral(
            "BEGIN:VEVENT\r\nUID:walk\r\nDTSTART:20260309T080000Z\r\nDTEND:20260309T090000Z\r\n"
            "RRULE:FREQ=DAILY\r\nSUMMARY:walk\r\nEND:VEVENT\r\n");
        const QString own = QStringLiteral(
            "BEGIN:VEVENT\r\nUID:walk\r\nRECURRENCE-ID:20260310T080000Z\r\nDTSTART:20260310T100000Z\r\n"
            "DTEND:20260310T110000Z\r\nSUMMARY:walk\r\nEND:VEVENT\r\n");
        // The row stands for the occurrence of 8:00, already moved to 10:00: recurrenceId keeps
        // the original time, startTime the present one.
        Event row = storedEvent(QStringLiteral("walk-10"), at(10), at(11));
        row.uid = QStringLiteral("walk");
        row.masterEventUid = QStringLiteral("walk");
        row.recurrenceId = QStringLiteral("20260310T080000Z");
        row.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + master + own
            + QStringLiteral("END:VCALENDAR\r\n");
        QVERIFY(insertEvents(state, {row}));
        QVERIFY(writeAndWait(state, [&] { view->commitMove(row.id, row.startTime, 30); }));
        const QString text = state->events->getById(row.id)->rawIcalendar;
        // The series' block has to survive character for character. Losing it would drop the rule
        // of the whole series from the text.
        QVERIFY2(text.contains(master), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("DTSTART:20260310T103000Z")), qPrintable(text));
        QCOMPARE(state->events->getById(row.id)->startTime, at(10, 30));
    }

    // Tab steps through the occurrences of a series one by one and then on to the next event;
    // Return opens the focused occurrence.
    void keyboardStepsPastASeries()
    {
        Event series = storedEvent(QStringLiteral("slots"), at(9), at(10));
        // Occurrences at 9:00, 10:00 and 11:00, all under one id, so stepping by id alone would
        // stick at the first or skip the others.
        series.recurrenceRule = QStringLiteral("FREQ=HOURLY;COUNT=3");
        QVERIFY(insertEvents(state, {series, storedEvent(QStringLiteral("lunch"), at(12), at(13)),
                                     storedAllDay(QStringLiteral("holiday"), tenth, 1)}));
        TimelineWidget *timeline = view->timeline();
        QSignalSpy focused(timeline, &TimelineWidget::eventFocused);
        QSignalSpy opened(timeline, &TimelineWidget::eventSelected);
        timeline->setFocus();
        // Three steps go through the series and the fourth reaches lunch. The all-day event does
        // not appear among them.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(timeline, Qt::Key_Tab);
        QStringList ids;
        for (const QList<QVariant> &signal : focused)
            ids.append(signal.at(0).toString());
        QCOMPARE(ids, (QStringList{series.id, series.id, series.id, QStringLiteral("lunch")}));
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("lunch"));
        QTest::keyClick(timeline, Qt::Key_Backtab);
        QTest::keyClick(timeline, Qt::Key_Backtab);
        // Back from lunch to 11:00 and then to 10:00.
        QCOMPARE(timeline->focusedOccurrenceStart(), at(10));
        // Keeps the view from opening the details, so the check of the focus at the end is about
        // the timeline alone.
        disconnect(timeline, &TimelineWidget::eventSelected, view, nullptr);
        QTest::keyClick(timeline, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toDateTime(), at(10));
        QVERIFY(timeline->hasFocus());
    }

    void taskDrops_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("eventForm");
        QTest::newRow("event") << "event" << true;
        QTest::newRow("start") << "start" << true;
        QTest::newRow("due") << "due" << true;
        QTest::newRow("ask") << "ask" << true;
        QTest::newRow("unknown word asks") << "later" << true;
        QTest::newRow("not stored asks") << "" << true;
        // Without the event form an event cannot be made: the drop offers what it can do.
        QTest::newRow("event without the event form asks") << "event" << false;
        QTest::newRow("ask without the event form") << "ask" << false;
    }

    // A task dropped at 14:15 does what the preference says; asking shows the menu at the pointer.
    void taskDrops()
    {
        QFETCH(QString, action);
        QFETCH(bool, eventForm);
        if (!action.isEmpty())
            QVERIFY(state->preferences->set(QStringLiteral("ui/taskDropAction"), action));
        Task task;
        task.id = QStringLiteral("task-1");
        task.uid = QStringLiteral("task-uid");
        task.calendarId = QStringLiteral("velmora-personal-default");
        task.title = QStringLiteral("File taxes");
        task.color = QStringLiteral("#112233");
        task.dueDate = at(8).addDays(5);
        // Not zero, so that an increase can be told from a reset.
        task.sequence = 2;
        task.created = QDateTime::currentDateTimeUtc();
        task.lastModified = task.created;
        QVERIFY(state->tasks->insert(task));
        std::optional<Event> draft;
        if (eventForm)
            formsPort().newEventFrom = [&draft](const Event &event) { draft = event; };
        else
            formsPort().newEventFrom = nullptr;

        QMimeData mime;
        // The drop holds nothing but the id. The task itself has to be in the repository, where
        // the view looks it up.
        mime.setData(taskIdMimeType(), task.id.toUtf8());
        // 14.25 * 56 = 798 px down is 14:15.
        const QPointF point(300, 14.25 * 56);
        QVERIFY(dropOn(view->timeline(), point, &mime));

        QString chosen = action;
        if ((action != u"event" || !eventForm) && action != u"start" && action != u"due") {
            QMenu *menu = nullptr;
            // The drop has already returned, so the menu must open without blocking it. One that
            // ran its own event loop would keep this line from being reached.
            QTRY_VERIFY((menu = view->timeline()->findChild<QMenu *>(QStringLiteral("taskDropMenu"))));
            QTRY_VERIFY(menu->isVisible());
            QStringList texts;
            for (QAction *entry : menu->actions())
                texts.append(entry->text());
            QStringList expected{QStringLiteral("Set start date"), QStringLiteral("Set due date")};
            if (eventForm)
                expected.prepend(QStringLiteral("Create event from task"));
            QCOMPARE(texts, expected);
            // The menu may be shifted a little to fit the screen, so its corner has to be near the
            // pointer, not exactly on it.
            QVERIFY((menu->geometry().topLeft() - view->timeline()->mapToGlobal(point.toPoint())).manhattanLength() < 40);
            // The due date is the last entry whether or not the event entry is there. trigger()
            // does not close the menu, so that is done next.
            menu->actions().last()->trigger();
            menu->close();
            chosen = QStringLiteral("due");
        }
        const QDateTime dropTime(tenth, QTime(14, 15), Qt::LocalTime);
        const Task stored = *state->tasks->getById(task.id);
        if (chosen == u"event") {
            QVERIFY(draft);
            QCOMPARE(draft->startTime, dropTime);
            QCOMPARE(draft->endTime, dropTime.addSecs(3600));
            QCOMPARE(draft->title, task.title);
            QCOMPARE(draft->calendarId, task.calendarId);
            QCOMPARE(draft->color, task.color);
            QCOMPARE(draft->relatedToUid, task.uid);
            // The draft is only handed to the form: it has no id yet, and the task's own row is
            // left unchanged.
            QVERIFY(draft->id.isEmpty());
            QCOMPARE(stored.sequence, task.sequence);
            return;
        }
        QVERIFY(!draft);
        // Setting a date counts as an edit of the task: its sequence rises by one, it waits for
        // the next sync, and its text is written anew.
        QCOMPARE(stored.sequence, task.sequence + 1);
        QCOMPARE(stored.syncStatus, SyncStatus::Pending);
        QVERIFY(stored.rawIcalendar.contains(QStringLiteral("BEGIN:VTODO")));
        const QString when = QLocale::system().toString(dropTime, QLocale::ShortFormat);
        if (chosen == u"start") {
            QCOMPARE(stored.startDate, dropTime);
            // The drop gives a time of day as well, so the date must not be stored as date-only.
            QVERIFY(!stored.startIsDateOnly);
            QCOMPARE(stored.dueDate, task.dueDate);
            QCOMPARE(window->statusBar()->currentMessage(),
                     QStringLiteral("Set start date for \"File taxes\" to %1").arg(when));
        } else {
            QCOMPARE(stored.dueDate, dropTime);
            QVERIFY(!stored.dueIsDateOnly);
            QCOMPARE(window->statusBar()->currentMessage(),
                     QStringLiteral("Set due date for \"File taxes\" to %1").arg(when));
        }
    }

    // A drop holding an .ics file and a task imports the file and leaves the task alone.
    void icsDropWinsOverATask()
    {
        // With this preference a task drop would be written at once without asking, so an empty
        // due date at the end proves that the task was passed over.
        QVERIFY(state->preferences->set(QStringLiteral("ui/taskDropAction"), QStringLiteral("due")));
        Task task;
        task.id = QStringLiteral("task-2");
        task.uid = task.id;
        task.calendarId = QStringLiteral("velmora-personal-default");
        task.title = QStringLiteral("Call");
        QVERIFY(state->tasks->insert(task));
        QStringList imported;
        formsPort().importIcs = [&imported](const QStringList &paths) { imported += paths; };
        QMimeData mime;
        // Of the three only the second counts: the first has another suffix, the third is not a
        // local file. The suffix is matched regardless of case.
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/Trip.ICS")), QUrl(QStringLiteral("https://x/a.ics"))});
        mime.setData(taskIdMimeType(), task.id.toUtf8());
        QVERIFY(dropOn(view->timeline(), QPointF(300, 500), &mime));
        QCOMPARE(imported, QStringList{QStringLiteral("/tmp/Trip.ICS")});
        QCOMPARE(state->tasks->getById(task.id)->dueDate, std::nullopt);
    }

private:
    // A copy of the global entries, since tests overwrite them in place.
    FormsPort savedPort;
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    std::unique_ptr<QMainWindow> window;
    // Owned by the window and gone once cleanup() resets it.
    DayView *view = nullptr;
};

// The generated moc code is included in this source because the class with Q_OBJECT is declared
// here and not in a header.
CALENDAR_TEST_MAIN(TestDayViewInteraction)
#include "tst_dayview_interaction.moc"
