// test-env: TZ=America/New_York
#include "mainwindowfixture.h"
#include "support/testmain.h"

#include "app/occurrencesource.h"
#include "model/eventdays.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QLabel>
#include <QPointer>

#include <functional>

#include <QSignalSpy>
#include <QTest>

// West of UTC, the day an event is opened on is the local day the views show it on.
class TestMainWindowDays : public QObject
{
    Q_OBJECT

private:
    // The id doubles as uid and title, so one string finds the row and its label. recurrenceRule
    // stays unset; callers that want a series set it before inserting.
    static Event stored(const QString &id, const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        Event event;
        event.id = id;
        event.uid = id;
        event.calendarId = QStringLiteral("velmora-personal-default");
        event.title = id;
        event.startTime = start;
        event.endTime = end;
        event.isAllDay = allDay;
        event.created = QDateTime::currentDateTimeUtc();
        event.lastModified = event.created;
        return event;
    }

    // The spy exists before the first insert, but wait() counts just the signals that arrive while
    // it runs. True therefore means that every row was stored and that the source then reported a
    // change from the event loop. A failed insert returns at once, and two seconds without a
    // signal also give false.
    static bool insert(AppState *state, const QList<Event> &events)
    {
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        for (const Event &event : events) {
            if (!state->events->insert(event))
                return false;
        }
        return changed.wait(2000);
    }

private slots:
    void searchJumpOpensTheEventsDay_data()
    {
        QTest::addColumn<QString>("id");
        // New York is at UTC-4 on these dates, since daylight time began on 8 March 2026: 02:30
        // UTC is 22:30 the evening before. The all-day event would slip to the 9th as well if its
        // midnight UTC start were converted, so the two rows need opposite handling.
        QTest::addColumn<QDate>("day");
        // 02:30 UTC on the 10th is the evening of the 9th in New York.
        QTest::newRow("late evening") << "late" << QDate(2026, 3, 9);
        // An all-day event stays on its stored date.
        QTest::newRow("all day") << "fair" << QDate(2026, 3, 10);
    }

    void searchJumpOpensTheEventsDay()
    {
        QFETCH(QString, id);
        QFETCH(QDate, day);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(insert(state, {stored(QStringLiteral("late"), QDateTime(QDate(2026, 3, 10), QTime(2, 30), Qt::UTC),
                                      QDateTime(QDate(2026, 3, 10), QTime(3, 30), Qt::UTC)),
                               stored(QStringLiteral("fair"), QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC),
                                      QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::UTC), true)}));
        window->jumpToEvent(id);
        QCOMPARE(state->navigation->viewMode(), ViewMode::Day);
        QCOMPARE(state->navigation->currentDate(), day);
        QCOMPARE(state->selection->selectedEventId(), id);

        // An event that is gone changes nothing.
        state->navigation->setCurrentDate(QDate(2026, 1, 1));
        // 1 January is far from both events, so a jump that navigated by mistake would show in the
        // date.
        window->jumpToEvent(QStringLiteral("gone"));
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 1, 1));
        // So does one deleted (a tombstone waiting for its sync).
        QVERIFY(state->events->remove(id));
        window->jumpToEvent(id);
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 1, 1));
    }

    void detailsShowTheOccurrenceOfThatDay()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        // Daily at 23:30 New York time (04:30 UTC the next morning), 45 minutes long.
        Event series = stored(QStringLiteral("night"), QDateTime(QDate(2026, 2, 2), QTime(4, 30), Qt::UTC),
                              QDateTime(QDate(2026, 2, 2), QTime(5, 15), Qt::UTC));
        // Twenty local evenings, 1 to 20 February: 04:30 UTC on the 2nd is 23:30 on the 1st at
        // UTC-5.
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=20");
        Event weekly = stored(QStringLiteral("weekly"), QDateTime(QDate(2026, 2, 2), QTime(15, 0), Qt::UTC),
                              QDateTime(QDate(2026, 2, 2), QTime(16, 0), Qt::UTC));
        // Mondays 2, 9 and 16 February, so Thursday the 5th has no occurrence and takes the
        // fallback below.
        weekly.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=3");
        QVERIFY(insert(state, {series, weekly}));

        const QDate day(2026, 2, 5);
        // The occurrence wanted starts at 04:30 UTC on the 6th. Matching by UTC date would give
        // the one of the evening of the 4th instead, and eventFirstDay would differ from day.
        const std::optional<Event> shown = window->eventForDetails(QStringLiteral("night"), day);
        QVERIFY(shown);
        QCOMPARE(eventFirstDay(*shown), day);
        QCOMPARE(shown->startTime.toLocalTime().time(), QTime(23, 30));
        QCOMPARE(shown->startTime.secsTo(*shown->endTime), 45 * 60);

        // No occurrence on the day: the master moved there, keeping its time and length.
        const std::optional<Event> moved = window->eventForDetails(QStringLiteral("weekly"), day);
        QVERIFY(moved);
        const std::optional<Event> weeklyStored = state->events->getById(QStringLiteral("weekly"));
        QVERIFY(weeklyStored);
        // 10:00 in New York and 15:00 UTC fall on the same date, so this holds in either time
        // spec. The UTC times can be compared next because both dates have the same offset.
        QCOMPARE(moved->startTime.date(), day);
        QCOMPARE(moved->startTime.toUTC().time(), weeklyStored->startTime.toUTC().time());
        QCOMPARE(moved->startTime.secsTo(*moved->endTime), 3600);

        // Without a date: the stored master.
        const std::optional<Event> master = window->eventForDetails(QStringLiteral("night"), QDate());
        QVERIFY(master);
        QCOMPARE(master->startTime.toUTC(), series.startTime);
        QVERIFY(!window->eventForDetails(QStringLiteral("gone"), day));

        // A valid date also moves the calendar there; the invalid QDate() further down must leave
        // the current date alone.
        window->showEventDetails(QStringLiteral("night"), day);
        QCOMPARE(state->navigation->currentDate(), day);
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("night"));
        QVERIFY(window->isVisible());
        state->navigation->setCurrentDate(QDate(2026, 1, 1));
        window->showEventDetails(QStringLiteral("night"), QDate());
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 1, 1));
    }

    void detailsOpenTheirPopovers()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        // Daily at 23:30 New York time, 04:30 UTC the next morning.
        Event series = stored(QStringLiteral("night"), QDateTime(QDate(2026, 2, 2), QTime(4, 30), Qt::UTC),
                              QDateTime(QDate(2026, 2, 2), QTime(5, 15), Qt::UTC));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=20");
        QVERIFY(insert(state, {series}));
        Task task;
        task.id = QStringLiteral("task-1");
        task.uid = QStringLiteral("task-uid-1");
        task.calendarId = series.calendarId;
        // The angle brackets check that the title label holds the plain text: an HTML-escaped
        // title would differ from task.title in the comparison below.
        task.title = QStringLiteral("Pack <bags>");
        task.created = QDateTime::currentDateTimeUtc();
        task.lastModified = task.created;
        QVERIFY(state->tasks->insert(task));

        window->showEventDetails(QStringLiteral("night"), QDate(2026, 2, 5));
        // QPointer turns null when the popover is destroyed, so the later checks can wait for
        // deletion and not just for hiding.
        QPointer<EventDetailsPopover> eventPopover = window->findChild<EventDetailsPopover *>();
        QVERIFY(eventPopover && eventPopover->isVisible());
        // The start is on 6 February in UTC, so the label has to use local time; 11:30 is the
        // 12-hour form of 23:30.
        QVERIFY2(eventPopover->timeLabel()->text().contains(QLatin1String("February 5")),
                 qPrintable(eventPopover->timeLabel()->text()));
        QVERIFY(eventPopover->timeLabel()->text().contains(QLatin1String("11:30")));

        // The task popover closes the event one; by uid from the window, by id through the port.
        for (const auto &show : {std::function<void()>([&] { window->showTaskDetails(task.uid); }),
                                 std::function<void()>([&] { window->showTaskDetailsById(task.id); })}) {
            // Each pass needs an event popover open: the first uses the one from above, the second
            // the one reopened at the end of the pass before.
            show();
            QTRY_VERIFY(!eventPopover);
            QPointer<TaskDetailsPopover> taskPopover = window->findChild<TaskDetailsPopover *>();
            QVERIFY(taskPopover && taskPopover->isVisible());
            QCOMPARE(taskPopover->titleLabel()->text(), task.title);
            window->showEventDetails(QStringLiteral("night"), QDate());
            eventPopover = window->findChild<EventDetailsPopover *>();
            QVERIFY(eventPopover);
            QTRY_VERIFY(!taskPopover);
        }

        // Unknown or deleted items only bring the window up.
        QVERIFY(state->events->remove(QStringLiteral("night")));
        // The popover reopened by the last pass has to be gone first, or findChild below would
        // still find it.
        closeEventPopover();
        QTRY_VERIFY(!eventPopover);
        // Unlike jumpToEvent, this moves to the given day although the event is deleted; the date
        // was 5 February until now.
        window->showEventDetails(QStringLiteral("night"), QDate(2026, 2, 6));
        window->showTaskDetails(QStringLiteral("no-such-uid"));
        QTest::qWait(0);
        QVERIFY(!window->findChild<EventDetailsPopover *>());
        QVERIFY(!window->findChild<TaskDetailsPopover *>());
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 2, 6));
    }
};

CALENDAR_TEST_MAIN(TestMainWindowDays)
#include "tst_mainwindow_days.moc"
