// test-env: TZ=America/New_York
// The events of a read-only calendar (a webcal feed mirrored from a loopback server) in the
// window: the views do not drag them, the popover, the form and the delete paths say why they
// cannot be changed, the writer refuses them, and the next refresh finds nothing to put back.
#include "mainwindowfixture.h"
#include "support/localhttpserver.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include "app/calendarchanges.h"
#include "app/navigation.h"
#include "app/undostack.h"
#include "caldav/webcalaccount.h"
#include "caldav/webcalsyncclient.h"
#include "editors/eventformdialog.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "views/eventactions.h"
#include "views/eventdetailspopover.h"
#include "views/timelinewidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDate day(2026, 3, 10);
// Both events fall on `day` in New York too, at UTC-4: alpha from 10:00 to 11:00, beta from 13:00
// to 14:00.
const QByteArray feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Feed//EN\r\n"
                        "BEGIN:VEVENT\r\nUID:alpha\r\nDTSTART:20260310T140000Z\r\nDURATION:PT1H\r\n"
                        "SUMMARY:Alpha\r\nEND:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:beta\r\nDTSTART:20260310T170000Z\r\nDURATION:PT1H\r\n"
                        "SUMMARY:Beta\r\nEND:VEVENT\r\n"
                        "END:VCALENDAR\r\n";

// A drag on the timeline: press, one move `dy` down with the button held, release there.
void drag(QWidget *timeline, const QPoint &from, int dy)
{
    const QPoint to = from + QPoint(0, dy);
    QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, from);
    // Built by hand so that it carries the held left button: in a move event button() is NoButton
    // and buttons() tells what is down. sendEvent delivers it synchronously, before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(timeline->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(timeline, &move);
    QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

// One window, server and feed calendar serve all the tests, which run in declaration order.
// initTestCase mirrors the feed; the tests then try to change its events through the views, the
// popover, the form and the writer, and each must leave the rows intact for the next. The final
// refresh relies on those refusals. Rows are looked up by the feed's uid, while boxes and the
// writer use the row id.
class TestReadOnlyCalendar : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    LocalHttpServer server;
    std::unique_ptr<Webcal::SyncClient> client;
    // A member because its id finds the mirrored rows and the whole value is passed to each sync.
    Calendar subscription;
    QStringList told;  // the information boxes shown, "title: text"

    // True just when the sync reported completion. Watching the failure signal too ends the wait
    // at once on an error instead of after 20 seconds. The condition looks at what the spies
    // already hold, so signals emitted inside syncCalendar count as well.
    bool refresh()
    {
        QSignalSpy completed(client.get(), &Webcal::SyncClient::calendarSyncCompleted);
        QSignalSpy failed(client.get(), &Webcal::SyncClient::calendarSyncFailed);
        client->syncCalendar(subscription);
        return QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, 20000)
            && !completed.isEmpty();
    }

    // Reads the rows afresh on each call, so a test can compare the result with an earlier copy.
    // An unknown uid gives a default Event, whose empty title fails the title checks.
    Event stored(const QString &uid) const
    {
        for (const Event &event : fixture->state->events->getForCalendar(subscription.id)) {
            if (event.uid == uid)
                return event;
        }
        return Event();
    }

    // A timeline inside a hidden view isn't visible either, so this finds one that is on screen,
    // or gives nullptr.
    TimelineWidget *shownTimeline() const
    {
        for (TimelineWidget *timeline : fixture->window->findChildren<TimelineWidget *>()) {
            if (timeline->isVisible())
                return timeline;
        }
        return nullptr;
    }

    // A null QRect, for which isValid() is false, means that the event has no box yet;
    // initTestCase uses this as its sign to keep waiting.
    QRect boxOf(TimelineWidget *timeline, const QString &id) const
    {
        for (const TimelineBox &box : timeline->boxes()) {
            if (box.eventId == id)
                return box.rect;
        }
        return QRect();
    }

private slots:
    void initTestCase()
    {
        // Information boxes are recorded instead of shown, so no test blocks on one. The handler
        // captures this, which is why cleanupTestCase clears it.
        formsPort().information = [this](QWidget *, const QString &title, const QString &text) {
            told.append(title + QStringLiteral(": ") + text);
        };
        server.addResponse("GET", QStringLiteral("/holidays.ics"),
                           LocalHttpServer::Response{200, feed, {{"Content-Type", "text/calendar"}}});
        QVERIFY(server.listen());
        fixture = std::make_unique<WindowFixture>();
        MainWindow *window = fixture->open();
        AppState *state = fixture->state;
        // The account comes first because the calendar row names it in accountId.
        Webcal::ensureSubscriptionsAccount(state->accountWriter, state->accounts);
        subscription.id = QStringLiteral("feed");
        subscription.accountId = QString::fromLatin1(Webcal::subscriptionsAccountId);
        subscription.url = server.url(QStringLiteral("/holidays.ics")).toString();
        subscription.name = QStringLiteral("Town holidays");
        subscription.isReadOnly = true;
        subscription.createdAt = subscription.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(subscription));
        client = std::make_unique<Webcal::SyncClient>(state->events, state->database);
        // The sync client writes the mirrored rows itself, so the read-only flag doesn't stop this
        // first fill.
        QVERIFY(refresh());
        QCOMPARE(stored(QStringLiteral("alpha")).title, QStringLiteral("Alpha"));

        window->resize(1100, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        state->navigation->navigateTo(ViewMode::Day, day);
        // The tests aim the mouse at box positions, which exist once the day view has been laid
        // out. A missing timeline counts as not ready.
        QVERIFY(QTest::qWaitFor([this] {
            TimelineWidget *timeline = shownTimeline();
            return timeline && boxOf(timeline, stored(QStringLiteral("alpha")).id).isValid();
        }));
    }

    void cleanupTestCase()
    {
        // The client goes before the fixture, whose repository and database it was given. The
        // handler goes last, so it is still in place while the window is torn down.
        client.reset();
        fixture.reset();
        formsPort().information = nullptr;
    }

    // A press on a feed's event selects it and never drags or resizes it; nothing is written.
    void viewsDoNotDragIt()
    {
        const Event alpha = stored(QStringLiteral("alpha"));
        TimelineWidget *timeline = shownTimeline();
        QSignalSpy moveRequested(timeline, &TimelineWidget::eventMoveRequested);
        QSignalSpy resizeRequested(timeline, &TimelineWidget::eventResizeRequested);
        const QRect box = boxOf(timeline, alpha.id);
        // The centre is where a move would start; the second drag begins two pixels above the
        // bottom edge, where a resize would.
        drag(timeline, box.center(), 56);
        drag(timeline, QPoint(box.center().x(), box.bottom() - 2), 56);
        QCOMPARE(moveRequested.count(), 0);
        QCOMPARE(resizeRequested.count(), 0);
        const Event after = stored(QStringLiteral("alpha"));
        QCOMPARE(after.startTime, alpha.startTime);
        QCOMPARE(after.endTime, alpha.endTime);
        QCOMPARE(after.syncStatus, alpha.syncStatus);
        QVERIFY(!fixture->state->undoStack->canUndo());
        // Pressing and releasing on a box can leave the details popover open, and the next test
        // should find just its own.
        closeEventPopover();
    }

    // The popover says why, and its Delete (as every delete path) tells it instead of asking.
    void popoverAndDeleteSayWhy()
    {
        const Event beta = stored(QStringLiteral("beta"));
        TimelineWidget *timeline = shownTimeline();
        QTest::mouseClick(timeline, Qt::LeftButton, Qt::NoModifier, boxOf(timeline, beta.id).center());
        EventDetailsPopover *popover = nullptr;
        // A closed popover may remain a child until it is deleted, so the visible one is looked
        // for. The returned pointer keeps the wait going while it is null.
        QVERIFY(QTest::qWaitFor([&] {
            for (EventDetailsPopover *shown : fixture->window->findChildren<EventDetailsPopover *>()) {
                if (shown->isVisible())
                    popover = shown;
            }
            return popover;
        }));
        const QString reason =
            QStringLiteral("\"Town holidays\" is a read-only calendar: its events can't be changed or deleted here.");
        QVERIFY(popover->readOnlyLabel()->isVisible());
        QCOMPARE(popover->readOnlyLabel()->text(), reason);
        // Both records are emptied first, so the checks see just what this click adds; an empty
        // questions list then means that the refusal came without a confirmation.
        told.clear();
        fixture->questions.clear();
        popover->deleteButton()->click();
        QCOMPARE(told, QStringList{QStringLiteral("Can't delete event: ") + reason});
        QVERIFY(fixture->questions.isEmpty());
        QVERIFY(!stored(QStringLiteral("beta")).deletedAt);
        QVERIFY(!fixture->state->undoStack->canUndo());
    }

    // Edit opens the form read-only, saying why, with Close alone.
    void formOpensReadOnly()
    {
        const Event alpha = stored(QStringLiteral("alpha"));
        // QVERIFY returns without a value and can't be used in a lambda that returns bool, so the
        // result leaves through checked, which stays false if the step doesn't reach the form.
        bool checked = false;
        ModalScript script;
        script.then([&] {
            auto *form = ModalScript::modal<EventFormDialog>();
            if (!form)
                return false;
            auto *buttons = form->findChild<QDialogButtonBox *>();
            checked = !buttons->button(QDialogButtonBox::Ok)->isVisible()
                && buttons->button(QDialogButtonBox::Cancel)->text() == QStringLiteral("Close")
                && form->findChild<QLineEdit *>(QStringLiteral("titleEdit"))->isReadOnly()
                && form->findChild<QLineEdit *>(QStringLiteral("titleEdit"))->text() == QStringLiteral("Alpha")
                && !form->findChild<QWidget *>(QStringLiteral("startPicker"))->isEnabled()
                && form->findChild<QLabel *>(QStringLiteral("subtitleLabel"))->text().contains(u"read-only calendar");
            // Enter saves nothing.
            QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("titleEdit")), Qt::Key_Return);
            // If Enter left the form open it is closed here, as editEvent would otherwise not
            // return.
            if (form->isVisible())
                form->reject();
            return true;
        });
        script.start();
        fixture->window->editEvent(alpha.id);
        QVERIFY(script.finished());
        QVERIFY(checked);
        QCOMPARE(stored(QStringLiteral("alpha")).lastModified, alpha.lastModified);
    }

    // The writer itself refuses every change to such a row, and an undo whose calendar became
    // read-only since refuses too.
    void writerRefuses()
    {
        AppState *state = fixture->state;
        CalendarChanges *changes = state->changes;
        const Event alpha = stored(QStringLiteral("alpha"));
        // changeEventTimes and deleteEvent report a refusal as false, saveEvent and addEvent as an
        // empty id.
        QVERIFY(!changes->changeEventTimes(alpha, alpha.startTime.addSecs(3600), alpha.endTime->addSecs(3600),
                                           QStringLiteral("Moved")));
        QVERIFY(changes->saveEvent(alpha.id, [](Event &event) { event.title = QStringLiteral("Mine"); },
                                   QStringLiteral("Edited"))
                    .isEmpty());
        // The target is the personal calendar and not the feed, so this refusal has to come from
        // the calendar that the event is in now.
        const auto toPersonal = [](Event &event) { event.calendarId = QStringLiteral("velmora-personal-default"); };
        QVERIFY(changes->saveEvent(alpha.id, toPersonal, QStringLiteral("Edited")).isEmpty());
        QVERIFY(!changes->deleteEvent(alpha.id));
        // Without an id the draft is a new event, but it still names the feed's calendar, so
        // adding is refused as well.
        Event draft = alpha;
        draft.id.clear();
        QVERIFY(changes->addEvent(draft, QStringLiteral("Added")).isEmpty());
        QVERIFY(!state->undoStack->canUndo());
        const Event after = stored(QStringLiteral("alpha"));
        QCOMPARE(after.title, QStringLiteral("Alpha"));
        QCOMPARE(after.startTime, alpha.startTime);
        QVERIFY(!after.deletedAt);

        // A change made while a calendar could be written, undone after it became read-only.
        Calendar shared = subscription;
        // A writable copy with its own id, name and url, so that addEvent succeeds and leaves an
        // undo step behind.
        shared.id = QStringLiteral("shared");
        shared.name = QStringLiteral("Shared");
        shared.url = QStringLiteral("local://calendar/shared");
        shared.isReadOnly = false;
        QVERIFY(state->calendars->insert(shared));
        Event talk = alpha;
        talk.id.clear();
        talk.uid.clear();
        talk.calendarId = shared.id;
        const QString talkId = changes->addEvent(talk, QStringLiteral("Added talk"));
        QVERIFY(!talkId.isEmpty());
        // From here on the calendar is read-only, while the undo step dates from before.
        QVERIFY(state->calendars->updateServiceFlags(shared.id, false, true));
        QSignalSpy refused(state->undoStack, &UndoStack::refused);
        // Undoing the addition would delete the talk. The message names "Shared", so the talk's
        // own calendar is checked at undo time, and the talk is still live afterwards.
        state->undoStack->undo();
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(),
                 QStringLiteral("\"Shared\" is a read-only calendar: its events can't be changed or deleted here."));
        QVERIFY(changes->liveEvent(talkId));
    }

    // Nothing was accepted, so the next refresh of the unchanged feed has nothing to put back.
    void refreshFindsItAsItWas()
    {
        // Copied before the refresh, so a start time changed by the sync would show.
        const Event alpha = stored(QStringLiteral("alpha"));
        QVERIFY(refresh());
        QCOMPARE(stored(QStringLiteral("alpha")).startTime, alpha.startTime);
        QCOMPARE(stored(QStringLiteral("alpha")).title, QStringLiteral("Alpha"));
        QVERIFY(!stored(QStringLiteral("beta")).deletedAt);
    }
};

CALENDAR_TEST_MAIN(TestReadOnlyCalendar)
#include "tst_readonlycalendar.moc"
