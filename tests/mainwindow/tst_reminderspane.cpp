// test-env: TZ=America/New_York
#include "../app/statefixture.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/taskspanerow.h"
#include "storage/viewrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "taskspanetestdata.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const QDate today(2026, 3, 10);
const QDateTime now(today, QTime(10, 0));

} // namespace

class TestRemindersPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        recorder = PaneRecorder();
        recorder.install();
    }

    void cleanup()
    {
        pane.reset();
        flushDeletes();
        formsPort() = FormsPort();
        fixture.reset();
    }

    // Sections by the due day: date-only dates on their stored day, timed ones by local day,
    // the time of day plays no part.
    void sections()
    {
        auto add = [&](const QString &id, const std::optional<QDateTime> &due, bool isDateOnly,
                       const QString &status = QStringLiteral("needs-action")) {
            Task reminder = makeReminder(id);
            reminder.dueDate = due;
            reminder.dueIsDateOnly = isDateOnly;
            reminder.status = status;
            QVERIFY(state->tasks->insert(reminder));
        };
        add(QStringLiteral("morning today"), QDateTime(today, QTime(8, 0)), false);
        add(QStringLiteral("late yesterday"), QDateTime(today.addDays(-1), QTime(23, 0)), false);
        add(QStringLiteral("date-only today"), dateOnly(today), true);
        add(QStringLiteral("date-only yesterday"), dateOnly(today.addDays(-1)), true);
        add(QStringLiteral("next week"), dateOnly(today.addDays(7)), true);
        add(QStringLiteral("tomorrow"), QDateTime(today.addDays(1), QTime(9, 0)), false);
        add(QStringLiteral("undated b"), std::nullopt, true);
        add(QStringLiteral("undated a"), std::nullopt, true);
        add(QStringLiteral("done"), dateOnly(today), true, QStringLiteral("completed"));
        add(QStringLiteral("dropped"), dateOnly(today), true, QStringLiteral("cancelled"));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("plain task"))));

        openPane();
        QStringList shown;
        for (const RemindersPane::Section &section : pane->sections())
            shown.append(section.title + QStringLiteral(": ") + section.titles.join(QStringLiteral(", ")));
        QCOMPARE(shown, QStringList({QStringLiteral("Overdue: date-only yesterday, late yesterday"),
                                     QStringLiteral("Today: date-only today, morning today"),
                                     QStringLiteral("Upcoming: tomorrow, next week"),
                                     QStringLiteral("No date: undated b, undated a")}));
        for (TasksPaneRow *row : pane->rows()) {
            QVERIFY(!row->dragEnabled);
            QCOMPARE(row->rowDepth(), 0);
            QCOMPARE(row->colorBarText(), state->calendars->getById(personalCalendarId)->color);
        }
    }

    void completedViewAndClear()
    {
        Calendar hidden = makeCalendar(QStringLiteral("cal-hidden"), QStringLiteral("Hidden"), 5);
        hidden.isVisible = false;
        QVERIFY(state->calendars->insert(hidden));
        auto add = [&](const QString &id, const std::optional<QDateTime> &completed, const QDateTime &modified,
                       const QString &calendarId = personalCalendarId) {
            Task reminder = makeReminder(id, calendarId);
            reminder.status = QStringLiteral("completed");
            reminder.completedDate = completed;
            reminder.lastModified = modified;
            QVERIFY(state->tasks->insert(reminder));
        };
        add(QStringLiteral("early"), QDateTime(today, QTime(8, 0)), QDateTime(today, QTime(23, 0)));
        add(QStringLiteral("no completion time"), std::nullopt, QDateTime(today, QTime(9, 0)));
        add(QStringLiteral("late"), QDateTime(today, QTime(9, 30)), QDateTime(today, QTime(1, 0)));
        add(QStringLiteral("elsewhere"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(7, 0)), hidden.id);
        Task cancelled = makeReminder(QStringLiteral("cancelled"));
        cancelled.status = QStringLiteral("cancelled");
        QVERIFY(state->tasks->insert(cancelled));

        openPane();
        QVERIFY(pane->clearButton()->isHidden());
        pane->completedToggle()->click();
        QVERIFY(pane->showCompleted());
        QVERIFY(!pane->clearButton()->isHidden());
        QCOMPARE(pane->sections().size(), 1);
        QCOMPARE(pane->sections().first().title, QStringLiteral("Completed"));
        QCOMPARE(pane->sections().first().titles,
                 QStringList({QStringLiteral("late"), QStringLiteral("no completion time"), QStringLiteral("early")}));

        recorder.answer = QMessageBox::No;
        pane->clearButton()->click();
        QCOMPARE(recorder.questions, QStringList({QStringLiteral("Clear completed reminders?")}));
        QCOMPARE(recorder.questionTexts.first(),
                 QStringLiteral("Delete all 3 completed reminder(s)? This cannot be undone."));
        QVERIFY(!state->tasks->getById(QStringLiteral("late"))->deletedAt);

        recorder.answer = QMessageBox::Yes;
        pane->clearButton()->click();
        for (const QString &id : {QStringLiteral("late"), QStringLiteral("no completion time"), QStringLiteral("early")})
            QVERIFY(state->tasks->getById(id)->deletedAt);
        QVERIFY(!state->tasks->getById(QStringLiteral("elsewhere"))->deletedAt);
        QVERIFY(!state->tasks->getById(QStringLiteral("cancelled"))->deletedAt);

        QTRY_VERIFY(!pane->emptyStateWidget()->isHidden());
        recorder.questions.clear();
        pane->clearButton()->click();
        QVERIFY(recorder.questions.isEmpty());
    }

    // The empty state needs no more height than the list: in the window's right column on a
    // laptop the pane is given little, and its texts scroll there instead of being squeezed
    // (German cut the top of the first line and lost the last) and its button pushed out of sight.
    void emptyStateFitsAShortPane()
    {
        openPane();
        QTRY_VERIFY(pane->emptyStateWidget()->isVisible());
        const int emptyMinimum = pane->minimumSizeHint().height();
        QVERIFY(state->tasks->insert(makeReminder(QStringLiteral("one"))));
        pane->reload();
        QTRY_VERIFY(!pane->rows().isEmpty());
        QVERIFY2(emptyMinimum <= pane->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("empty %1 px, with a reminder %2 px")
                                .arg(emptyMinimum).arg(pane->minimumSizeHint().height())));
    }

    void groupOfInvisibleCalendarShowsNothing_data()
    {
        QTest::addColumn<QString>("groupIds");
        QTest::addColumn<int>("rows");
        QTest::newRow("names only an invisible calendar") << R"(["cal-hidden"])" << 0;
        QTest::newRow("names the visible one") << R"(["velmora-personal-default"])" << 1;
        QTest::newRow("empty list: all visible") << "[]" << 1;
    }

    void groupOfInvisibleCalendarShowsNothing()
    {
        QFETCH(QString, groupIds);
        Calendar hidden = makeCalendar(QStringLiteral("cal-hidden"), QStringLiteral("Hidden"), 5);
        hidden.isVisible = false;
        QVERIFY(state->calendars->insert(hidden));
        QVERIFY(state->tasks->insert(makeReminder(QStringLiteral("mine"))));
        QVERIFY(state->tasks->insert(makeReminder(QStringLiteral("theirs"), hidden.id)));
        const CalendarView group = makeGroup(groupIds);
        QVERIFY(state->views->insert(group));
        state->activeGroup->setActiveViewId(group.id);
        openPane();
        QTEST(int(pane->rows().size()), "rows");
        QCOMPARE(pane->emptyStateWidget()->isHidden(), pane->rows().size() > 0);
    }

    void menuCompletesAndDeletes()
    {
        Task reminder = makeReminder(QStringLiteral("call mum"));
        reminder.dueDate = dateOnly(today);
        QVERIFY(state->tasks->insert(reminder));
        openPane();
        recorder.menuChoice = QStringLiteral("Mark Complete");
        recorder.duringMenu = [&] {
            pane->reload();
            flushDeletes();
        };
        TasksPaneRow *row = pane->rows().first();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 10), row->mapToGlobal(QPoint(40, 10)));
        QCoreApplication::sendEvent(row, &event);
        QCOMPARE(recorder.menuEntries, QStringList({QStringLiteral("Mark Complete"), QStringLiteral("Delete")}));
        QCOMPARE(state->tasks->getById(reminder.id)->status, QStringLiteral("completed"));

        recorder.duringMenu = nullptr;
        recorder.menuChoice = QStringLiteral("Delete");
        pane->showReminderMenu(reminder.id, QPoint());
        QCOMPARE(recorder.questions.last(), QStringLiteral("Delete reminder?"));
        QCOMPARE(recorder.questionTexts.last(), QStringLiteral("Delete \"call mum\"? This cannot be undone."));
        QVERIFY(state->tasks->getById(reminder.id)->deletedAt);
    }

    void followsMidnight()
    {
        Task reminder = makeReminder(QStringLiteral("r"));
        reminder.dueDate = dateOnly(today.addDays(1));
        QVERIFY(state->tasks->insert(reminder));
        QDateTime clock = now;
        openPane([&] { return clock; });
        QCOMPARE(pane->sections().first().title, QStringLiteral("Upcoming"));
        clock = QDateTime(today.addDays(1), QTime(0, 0, 1));
        pane->reload();
        QCOMPARE(pane->sections().first().title, QStringLiteral("Today"));
    }

private:
    void openPane(std::function<QDateTime()> clock = [] { return now; })
    {
        pane = std::make_unique<RemindersPane>(SessionParts::taskPane(state));
        pane->setClock(std::move(clock));
        pane->resize(360, 700);
        pane->show();
        pane->reload();
    }

    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    PaneRecorder recorder;
    std::unique_ptr<RemindersPane> pane;
};

CALENDAR_TEST_MAIN(TestRemindersPane)
#include "tst_reminderspane.moc"
