// test-env: TZ=America/New_York
#include "agendatestdata.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Deletes the objects waiting on deleteLater(). The deferred deletes are sent explicitly because
// processEvents() alone can leave them queued when called straight from a test, and a QPointer to
// a closed popover would then still be set.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Builds task popovers over a fresh state and a shown host window for each test, then checks their
// labels, their buttons and what they write to the store. Calls that leave the popover, such as
// showing an event or asking a question, go to the recording port, so no dialog needs an answer by
// hand.
class TestTaskDetailsPopover : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        port.install();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup()
    {
        // The host goes first, so popovers built on it are gone before the state they were given.
        // The deferred deletes run next, while that state still exists, and the fixture is
        // released last.
        host.reset();
        flushDeletes();
        // The port is shared by the whole process, so the recorder's handlers are replaced with
        // empty ones.
        formsPort() = FormsPort();
        fixture.reset();
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<bool>("isDateOnly");
        QTest::addColumn<QString>("expected");
        const QDate today(2026, 3, 10);
        // UTC midnight of 10 March is 8 PM on 9 March in New York, so converting a date-only value
        // to local time would give "Yesterday".
        QTest::newRow("date-only today, stored at UTC midnight") << dateOnly(today) << true << QStringLiteral("Today");
        QTest::newRow("date-only far") << dateOnly(QDate(2026, 4, 2)) << true << QStringLiteral("Thursday, April 2, 2026");
        QTest::newRow("tomorrow morning, 12-hour form")
            << QDateTime(today.addDays(1), QTime(9, 30)) << false << QStringLiteral("Tomorrow  ·  9:30 AM");
        // A timed value at exactly local midnight shows the day without a time.
        QTest::newRow("yesterday at local midnight") << QDateTime(today.addDays(-1), QTime(0, 0)) << false
                                                      << QStringLiteral("Yesterday");
        // 02:00 UTC on 10 March is 22:00 EDT on 9 March: both the day and the hour must come from
        // local time. This row relies on the test's TZ setting.
        QTest::newRow("timed value in UTC, local evening before")
            << QDateTime(today, QTime(2, 0), Qt::UTC) << false << QStringLiteral("Yesterday  ·  10:00 PM");
    }

    void dateText()
    {
        QFETCH(QDateTime, value);
        QFETCH(bool, isDateOnly);
        QFETCH(QString, expected);
        // Today is passed in, so the expected texts hold whatever day the test runs.
        QCOMPARE(taskDateText(value, isDateOnly, QDate(2026, 3, 10)), expected);
    }

    void overdueRule_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("dueInDays");
        QTest::addColumn<bool>("isDateOnly");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("open, due yesterday") << QStringLiteral("needs-action") << -1 << false << true;
        QTest::newRow("open, date-only yesterday") << QStringLiteral("needs-action") << -1 << true << true;
        QTest::newRow("open, date-only today") << QStringLiteral("needs-action") << 0 << true << false;
        // Due at 00:00 today, a moment already past, yet not overdue: a task becomes overdue by
        // the day, not the hour.
        QTest::newRow("open, due today") << QStringLiteral("needs-action") << 0 << false << false;
        QTest::newRow("cancelled") << QStringLiteral("cancelled") << -1 << false << false;
        QTest::newRow("completed") << QStringLiteral("completed") << -3 << false << false;
    }

    void overdueRule()
    {
        QFETCH(QString, status);
        QFETCH(int, dueInDays);
        QFETCH(bool, isDateOnly);
        QFETCH(bool, overdue);
        Task task = makeTask(QStringLiteral("t"));
        task.status = status;
        // Counted from the real current date, since isTaskOverdue() is given no date to compare
        // with.
        const QDate due = QDate::currentDate().addDays(dueInDays);
        task.dueDate = isDateOnly ? dateOnly(due) : QDateTime(due, QTime(0, 0));
        task.dueIsDateOnly = isDateOnly;
        QCOMPARE(isTaskOverdue(task), overdue);
        auto *popover = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        QCOMPARE(popover->isShownOverdue(), overdue);
        // Comparing with the flag checks both directions: a task that is not overdue must not have
        // the danger colour.
        QCOMPARE(popover->dueLabel()->palette().color(QPalette::WindowText) == Theme::danger(), overdue);
        popover->close();
    }

    void contentOfACompletedTask()
    {
        // The markup in the title and notes must show as typed, hence the plain text format
        // expected of both labels.
        Task task = makeTask(QStringLiteral("<b>Report</b>"), 2);
        task.status = QStringLiteral("completed");
        // Blank and empty categories count as none, so the label is hidden.
        task.categories = {QStringLiteral("  "), QString()};
        task.description = QStringLiteral("<i>notes</i>");
        task.color = QStringLiteral("red;background:url(x)");
        auto *popover = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        QCOMPARE(popover->width(), 460);
        QVERIFY(popover->titleLabel()->font().strikeOut());
        QCOMPARE(popover->titleLabel()->textFormat(), Qt::PlainText);
        // The priority of 2 is hidden only because the task is completed; the reopened task below
        // shows it as high.
        QVERIFY(popover->priorityLabel()->isHidden());
        QVERIFY(popover->categoriesLabel()->isHidden());
        QCOMPARE(popover->notesLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(popover->toggleButton()->text(), QStringLiteral("Mark incomplete"));
        QVERIFY(!popover->calendarLabel()->text().contains(QLatin1String("url(")));
        popover->close();

        task.status = QStringLiteral("needs-action");
        task.categories = {QStringLiteral("<work>"), QStringLiteral(" ")};
        popover = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        QVERIFY(!popover->titleLabel()->font().strikeOut());
        QVERIFY(popover->priorityLabel()->text().contains(QLatin1String("High priority")));
        QVERIFY(popover->categoriesLabel()->text().contains(QLatin1String("&lt;work&gt;")));
        // One span for two categories: the blank one gets none.
        QCOMPARE(popover->categoriesLabel()->text().count(QLatin1String("<span")), 1);
        QCOMPARE(popover->toggleButton()->text(), QStringLiteral("Mark complete"));
        popover->close();
    }

    void linkedEventsLineOpensTheFirst()
    {
        Task task = makeTask(QStringLiteral("t"));
        QVERIFY(storeTasks(state, {task}));
        Event later = makeEvent(QStringLiteral("later"), QDateTime(QDate(2026, 3, 12), QTime(9, 0)), std::nullopt);
        Event earlier = makeEvent(QStringLiteral("earlier"), QDateTime(QDate(2026, 3, 11), QTime(9, 0)), std::nullopt);
        later.relatedToUid = earlier.relatedToUid = task.uid;
        // Stored with the later event first, so the expected order cannot simply be the order of
        // this list.
        QVERIFY(storeEvents(state, {later, earlier}));
        QPointer<TaskDetailsPopover> popover = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        showPopoverCentered(popover);
        const QString line = popover->linkedEventsLabel()->text();
        QVERIFY(line.contains(QLatin1String("Linked events:")));
        QVERIFY(line.indexOf(QLatin1String(">earlier<")) < line.indexOf(QLatin1String(">later<")));
        // Pressed 5 pixels from the label's right edge, away from the start of the line, and still
        // the first event opens.
        QTest::mousePress(popover->linkedEventsLabel(), Qt::LeftButton, {}, QPoint(popover->linkedEventsLabel()->width() - 5, 5));
        QCOMPARE(port.shownEvents, QStringList{QStringLiteral("earlier")});
        flushDeletes();
        // Opening the event also closes and deletes the popover, which is why it is held by a
        // QPointer.
        QVERIFY(!popover);
    }

    void oneTaskPopoverBesideAnEventPopover()
    {
        const Task task = makeTask(QStringLiteral("t"));
        QPointer<EventDetailsPopover> event = new EventDetailsPopover(
            SessionParts::actions(state), makeEvent(QStringLiteral("e"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)), std::nullopt), host.get());
        showPopoverCentered(event);
        QPointer<TaskDetailsPopover> first = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        // Building a second task popover is enough to close the first, though neither has been
        // shown. The event popover is left alone, here and by closeTaskPopover().
        QPointer<TaskDetailsPopover> second = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        flushDeletes();
        QVERIFY(!first);
        QVERIFY(second && event);
        closeTaskPopover();
        flushDeletes();
        QVERIFY(!second && event);
    }

    void toggleAndDeleteWriteTheStore()
    {
        Task task = makeTask(QStringLiteral("chores"));
        QVERIFY(storeTasks(state, {task}));
        auto *popover = new TaskDetailsPopover(SessionParts::actions(state), task, host.get());
        popover->toggleButton()->click();
        // Read back from the store, because the local task still has its old status.
        const std::optional<Task> done = state->tasks->getById(task.id);
        QVERIFY(done);
        QCOMPARE(done->status, QStringLiteral("completed"));
        QCOMPARE(done->syncStatus, SyncStatus::Pending);

        // Set before the click, as the delete button asks its question through the port.
        port.answer = QMessageBox::Yes;
        popover = new TaskDetailsPopover(SessionParts::actions(state), *done, host.get());
        popover->deleteButton()->click();
        QCOMPARE(port.questions, QStringList{QStringLiteral("Delete task?|Delete \"chores\"? This cannot be undone.|No")});
        QVERIFY(!liveStoredTask(*state->tasks, task.id));
        // Nothing is left to undo after the deletion, in line with the question's text.
        QVERIFY(!state->undoStack->canUndo());
    }

private:
    // Declared before the host and so destroyed after it, the same order cleanup() follows.
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    PortRecorder port;
    std::unique_ptr<QWidget> host;
};

CALENDAR_TEST_MAIN(TestTaskDetailsPopover)
#include "tst_taskdetailspopover.moc"
