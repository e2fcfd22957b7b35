#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/notificationservice.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "model/icalreader.h"
#include "model/localday.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSystemTrayIcon>

namespace {

const QString calendarId = QStringLiteral("velmora-personal-default");

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 5, day), QTime(hour, minute), Qt::LocalTime);
}

Event eventAt(const QString &id, const QDateTime &start, int minutesBefore, const QString &rule = QString())
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = QStringLiteral("Event ") + id;
    event.startTime = start;
    event.endTime = start.addSecs(1800);
    event.recurrenceRule = rule;
    Reminder reminder;
    reminder.id = id + QStringLiteral("-r");
    reminder.minutesBefore = minutesBefore;
    event.reminders = {reminder};
    return event;
}

// The current minute on the machine's clock.
QDateTime thisMinute()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    return now;
}

// The series "daily" that began two days before `place`, reminded 10 minutes before.
Event dailySeries(const QDateTime &place)
{
    Event series = eventAt("daily", place.addDays(-2), 10, "FREQ=DAILY");
    series.title = "Daily";
    return series;
}

// The override "daily-moved" of the series "daily" that moves its occurrence at `place` to
// `movedStart`, as a pull or the form writes it: without alarms of its own.
Event movedDaily(const QDateTime &place, const QDateTime &movedStart)
{
    Event moved = eventAt("daily-moved", movedStart, 0);
    moved.uid = "daily";
    moved.title = "Daily";
    moved.masterEventUid = "daily";
    moved.recurrenceId = place.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
    moved.reminders.clear();
    return moved;
}

} // namespace

class NotificationsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;

    QVariant reminderColumn(const QString &table, const QString &id, const QString &column)
    {
        QSqlQuery query(state->database->connection());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table));
        query.addBindValue(id);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }

    // A task row with one reminder, written as the task store writes it.
    void insertTask(const QString &id, const QString &title, std::optional<QDateTime> due,
                    std::optional<QDateTime> start, bool dateOnly, int minutes,
                    const QString &status = QStringLiteral("needs-action"))
    {
        const auto text = [](const std::optional<QDateTime> &value) {
            return value ? QVariant(value->toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
        };
        QSqlQuery query(state->database->connection());
        query.prepare("INSERT INTO tasks (id, calendar_id, uid, title, status, due_date, start_date, "
                      "due_is_date_only, start_is_date_only, raw_icalendar) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
        for (const QVariant &value : QVariantList{id, calendarId, id, title, status, text(due), text(start),
                                                  dateOnly ? 1 : 0, dateOnly ? 1 : 0})
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        query.prepare("INSERT INTO task_reminders (id, task_id, minutes_before) VALUES (?, ?, ?)");
        query.addBindValue(id + "-r");
        query.addBindValue(id);
        query.addBindValue(minutes);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // The messages of one poll at `now`, as "title | text".
    QStringList pollAt(NotificationService &service, const QDateTime &now)
    {
        QStringList shown;
        QMetaObject::Connection c = connect(&service, &NotificationService::reminderFired, this,
                                            [&shown](const QString &title, const QString &text) {
                                                shown.append(title + QStringLiteral(" | ") + text);
                                            });
        service.pollAt(now);
        disconnect(c);
        return shown;
    }

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    void cleanup()
    {
        fixture.reset();
        state = nullptr;
    }

    void eventTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "" << 0 << "Starting now (10:00)";
        QTest::newRow("15") << 15 << "" << 0 << "In 15 minutes (10:00)";
        QTest::newRow("negative") << -5 << "" << 0 << "In -5 minutes (10:00)";
        QTest::newRow("90") << 90 << "" << 0 << "In 1h (10:00)";
        QTest::newRow("1439") << 1439 << "" << 1 << "In 23h (10:00)";
        QTest::newRow("1440") << 1440 << "" << 1 << "Tomorrow at 10:00";
        QTest::newRow("2880") << 2880 << "" << 2 << "Tue, Jun 1 at 10:00";
        QTest::newRow("1440 seen late") << 1440 << "" << 0 << "Tue, Jun 1 at 10:00";
        QTest::newRow("location") << 15 << "Room 4" << 0 << "In 15 minutes (10:00) · Room 4";
    }

    void eventTexts()
    {
        QFETCH(int, minutes);
        QFETCH(QString, location);
        QFETCH(int, daysAhead);
        QFETCH(QString, text);
        const QDate start(2027, 6, 1);
        QCOMPARE(eventReminderText(minutes, "10:00", location, start, start.addDays(-daysAhead)), text);
    }

    // A reminder a day or more ahead says "Tomorrow" only on the day before the start.
    void daysAheadNameTheStartDay_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QDateTime>("shownAt");
        QTest::addColumn<QString>("day");
        const auto may = [](int day) { return QDateTime(QDate(2027, 5, day), QTime(10, 0), Qt::LocalTime); };
        QTest::newRow("1 day before") << 1440 << may(31) << "Tomorrow";
        QTest::newRow("2 days before") << 2880 << may(30) << "Tue, Jun 1";
        QTest::newRow("1 week before") << 10080 << may(25) << "Tue, Jun 1";
    }

    void daysAheadNameTheStartDay()
    {
        QFETCH(int, minutes);
        QFETCH(QDateTime, shownAt);
        QFETCH(QString, day);
        const QDateTime start(QDate(2027, 6, 1), QTime(10, 0), Qt::LocalTime);
        Event event = eventAt("dentist", start, minutes);
        event.title = "Dentist";
        QVERIFY(state->events->insert(event));
        NotificationService service(state, nullptr);
        QVERIFY(pollAt(service, shownAt.addSecs(-60)).isEmpty());
        QCOMPARE(pollAt(service, shownAt), QStringList{"Dentist | " + day + " at " + formatTime(state, start)});
    }

    void taskTexts()
    {
        QCOMPARE(taskReminderText(0, QString(), false), QString("Due today"));
        QCOMPARE(taskReminderText(30, QString(), false), QString("Due soon"));
        QCOMPARE(taskReminderText(0, "17:00", false), QString("Due now (17:00)"));
        QCOMPARE(taskReminderText(30, "17:00", false), QString("Due soon (17:00)"));
        QCOMPARE(taskReminderText(0, "17:00", true), QString("Starts now (17:00)"));
        QCOMPARE(taskReminderText(30, QString(), true), QString("Starts soon"));
    }

    void firesOnceAtItsMinute()
    {
        QVERIFY(state->events->insert(eventAt("a", at(6, 10), 15)));
        NotificationService service(state, nullptr);
        const QString start = formatTime(state, at(6, 10));
        QVERIFY(pollAt(service, at(6, 9, 44)).isEmpty());
        QCOMPARE(reminderColumn("reminders", "a-r", "acknowledged").toInt(), 0);
        QCOMPARE(pollAt(service, at(6, 9, 45)), QStringList{"Event a | In 15 minutes (" + start + ")"});
        QCOMPARE(reminderColumn("reminders", "a-r", "acknowledged").toInt(), 1);
        QVERIFY(pollAt(service, at(6, 9, 50)).isEmpty());
        QCOMPARE(service.lastShownEventId(), QString("a"));
        QCOMPARE(service.lastShownDate(), QDate(2030, 5, 6));
    }

    void textFollowsConfiguredMinutesWhenLate()
    {
        QVERIFY(state->events->insert(eventAt("a", at(6, 10), 15)));
        NotificationService service(state, nullptr);
        const QStringList shown = pollAt(service, at(6, 9, 58));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains("In 15 minutes"));
    }

    void missedRemindersStaySilent()
    {
        QVERIFY(state->events->insert(eventAt("recent", at(6, 10), 0)));
        QVERIFY(state->events->insert(eventAt("old", at(6, 9, 58), 0)));
        NotificationService service(state, nullptr);
        // 10:29: "recent" began 29 minutes ago, "old" 31.
        const QStringList shown = pollAt(service, at(6, 10, 29));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("Event recent"));
        // Missed for good: settled without a message, so that no later check reads it again.
        QCOMPARE(reminderColumn("reminders", "old-r", "acknowledged").toInt(), 1);
    }

    // A check reads only what it can still show: reminders missed while the program was closed
    // (an imported history with alarms too) are settled at the first check, in any number, and a
    // long lead still reminds, also one written after a check with its trigger long past.
    void checksReadWhatCanStillBeShown()
    {
        for (int day = 1; day <= 5; ++day) {
            QVERIFY(state->events->insert(eventAt(QStringLiteral("missed%1").arg(day), at(day, 9), 10)));
            insertTask(QStringLiteral("late%1").arg(day), QStringLiteral("Late"), at(day, 9), std::nullopt, false, 10);
        }
        Event yesterday = eventAt("yesterday", QDateTime(QDate(2030, 5, 9), QTime(0, 0), Qt::UTC), 0);
        yesterday.isAllDay = true;
        yesterday.endTime = yesterday.startTime.addDays(1);
        QVERIFY(state->events->insert(yesterday));
        QVERIFY(state->events->insert(eventAt("week-ahead", at(13, 9), 7 * 24 * 60)));
        QVERIFY(state->events->insert(eventAt("later", at(20, 9), 10)));
        NotificationService service(state, nullptr);

        QCOMPARE(pollAt(service, at(10, 12)), QStringList{"Event week-ahead | Mon, May 13 at 9:00 AM"});
        for (int day = 1; day <= 5; ++day) {
            QCOMPARE(reminderColumn("reminders", QStringLiteral("missed%1-r").arg(day), "acknowledged").toInt(), 1);
            QCOMPARE(reminderColumn("task_reminders", QStringLiteral("late%1-r").arg(day), "acknowledged").toInt(), 1);
        }
        QCOMPARE(reminderColumn("reminders", "yesterday-r", "acknowledged").toInt(), 1);
        QCOMPARE(reminderColumn("reminders", "later-r", "acknowledged").toInt(), 0);

        // Written after the check: a lead of two weeks, its trigger eleven days before the check.
        QVERIFY(state->events->insert(eventAt("fortnight", at(13, 10), 14 * 24 * 60)));
        QCOMPARE(pollAt(service, at(10, 12, 1)), QStringList{"Event fortnight | Mon, May 13 at 10:00 AM"});
        QVERIFY(pollAt(service, at(10, 12, 2)).isEmpty());
        QCOMPARE(pollAt(service, at(20, 8, 55)), QStringList{"Event later | In 10 minutes (9:00 AM)"});
    }

    void deletedEventsAreNotReminded()
    {
        Event cancelled = eventAt("c", at(6, 10), 5);
        cancelled.status = "cancelled";
        QVERIFY(state->events->insert(cancelled));
        QVERIFY(state->events->insert(eventAt("d", at(6, 10), 5)));
        QVERIFY(state->events->remove("d"));
        NotificationService service(state, nullptr);
        const QStringList shown = pollAt(service, at(6, 9, 55));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("Event c"));
    }

    void recurringEventRemindsEveryOccurrence()
    {
        QVERIFY(state->events->insert(eventAt("daily", at(6, 9), 10, "FREQ=DAILY")));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 8, 50)).size(), 1);
        QCOMPARE(service.lastShownDate(), QDate(2030, 5, 6));
        QVERIFY(pollAt(service, at(6, 8, 55)).isEmpty());
        // The trigger moved on to the next day's occurrence, still unacknowledged.
        QCOMPARE(reminderColumn("reminders", "daily-r", "acknowledged").toInt(), 0);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 8, 50));
        QVERIFY(pollAt(service, at(7, 8, 49)).isEmpty());
        const QStringList second = pollAt(service, at(7, 8, 52));
        QCOMPARE(second.size(), 1);
        QCOMPARE(service.lastShownEventId(), QString("daily"));
        QCOMPARE(service.lastShownDate(), QDate(2030, 5, 7));

        // Days missed while the program was closed are skipped, not shown late.
        QVERIFY(pollAt(service, at(10, 12)).isEmpty());
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 at(11, 8, 50));
        QCOMPARE(pollAt(service, at(11, 8, 50)).size(), 1);
    }

    void momentSeriesRemindsEveryOccurrence()
    {
        // A series of moments (end equal to start): each occurrence starts exactly where the
        // window of its trigger begins.
        Event moment = eventAt("moment", at(6, 9), 10, "FREQ=DAILY");
        moment.endTime = moment.startTime;
        QVERIFY(state->events->insert(moment));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 8, 50)).size(), 1);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "moment-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 8, 50));
        QCOMPARE(pollAt(service, at(7, 8, 50)).size(), 1);
    }

    void beganOccurrenceIsNeverAnnounced()
    {
        QVERIFY(state->events->insert(eventAt("daily", at(6, 9), 10, "FREQ=DAILY")));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 8, 50)).size(), 1);
        // A trigger put back to the occurrence that has now begun (as an older write did).
        QSqlQuery rewind(state->database->connection());
        QVERIFY(rewind.exec("UPDATE reminders SET trigger_time = '" + at(6, 8, 50).toUTC().toString(Qt::ISODate)
                            + "' WHERE id = 'daily-r'"));
        QVERIFY(pollAt(service, at(6, 9, 10)).isEmpty());
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 8, 50));
    }

    void editingSeriesKeepsTriggerAhead()
    {
        // A daily series whose occurrence of today starts in five minutes, its reminder ten
        // minutes before: announced, then the series is renamed before the occurrence begins.
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute()));
        const QDateTime today = now.addSecs(5 * 60);
        QVERIFY(state->events->insert(eventAt("daily", today.addDays(-2), 10, "FREQ=DAILY")));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, now).size(), 1);
        Event renamed = *state->events->getById("daily");
        renamed.title = "Renamed";
        QVERIFY(state->events->update(renamed));
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 today.addDays(1).addSecs(-600));
        QVERIFY(pollAt(service, now.addSecs(60)).isEmpty());
    }

    void movedOccurrenceRemindsAtItsOwnTime()
    {
        QVERIFY(state->events->insert(eventAt("daily", at(6, 9), 10, "FREQ=DAILY")));
        // The occurrence of the 7th moved from 9:00 to 11:00.
        Event moved = eventAt("daily-moved", at(7, 11), 0);
        moved.uid = "daily";
        moved.title = "Moved";
        moved.masterEventUid = "daily";
        moved.recurrenceId = at(7, 9).toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
        moved.reminders.clear();
        QVERIFY(state->events->insert(moved));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 8, 50)).size(), 1);
        QVERIFY(pollAt(service, at(7, 8, 50)).isEmpty());
        QCOMPARE(pollAt(service, at(7, 10, 50)), QStringList{"Moved | In 10 minutes (" + formatTime(state, at(7, 11)) + ")"});
        QCOMPARE(service.lastShownEventId(), QString("daily-moved"));
        QCOMPARE(pollAt(service, at(8, 8, 50)).size(), 1);
    }

    void finishedSeriesIsAcknowledged()
    {
        QVERIFY(state->events->insert(eventAt("twice", at(6, 9), 0, "FREQ=DAILY;COUNT=2")));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 9)).size(), 1);
        QCOMPARE(pollAt(service, at(7, 9)).size(), 1);
        QCOMPARE(reminderColumn("reminders", "twice-r", "acknowledged").toInt(), 1);
        QVERIFY(pollAt(service, at(8, 9)).isEmpty());
    }

    void filterRulesCanSilenceReminders()
    {
        FilterRule quiet;
        quiet.id = "rule-quiet";
        quiet.name = "Quiet";
        quiet.type = "pattern";
        quiet.conditions = R"({"runtimeType":"pattern","titleContains":["quiet"]})";
        quiet.action = "dim";
        quiet.suppressReminders = true;
        quiet.createdAt = QDateTime::currentDateTimeUtc();
        quiet.updatedAt = quiet.createdAt;
        FilterRule dimOnly = quiet;
        dimOnly.id = "rule-dim";
        dimOnly.conditions = R"({"runtimeType":"pattern","titleContains":["dimmed"]})";
        dimOnly.suppressReminders = false;
        QVERIFY(state->filterRules->insert(quiet));
        QVERIFY(state->filterRules->insert(dimOnly));

        Event silent = eventAt("s", at(6, 10), 5);
        silent.title = "quiet focus time";
        Event dimmed = eventAt("d", at(6, 10), 5);
        dimmed.title = "dimmed review";
        Event series = eventAt("q", at(6, 10), 5, "FREQ=DAILY");
        series.title = "quiet daily";
        QVERIFY(state->events->insert(silent));
        QVERIFY(state->events->insert(dimmed));
        QVERIFY(state->events->insert(series));
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, at(6, 9, 55)), QStringList{"dimmed review | In 5 minutes (" + formatTime(state, at(6, 10)) + ")"});
        // Silenced reminders are done all the same: they do not come back.
        QCOMPARE(reminderColumn("reminders", "s-r", "acknowledged").toInt(), 1);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "q-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 9, 55));
        QVERIFY(pollAt(service, at(6, 9, 56)).isEmpty());
    }

    void remindersFollowTheSourceNotTheShownGroup()
    {
        // A calendar the views do not show still reminds; an event a rule hides is done in silence.
        Calendar hidden;
        hidden.id = "hidden";
        hidden.accountId = "personal-local-account";
        hidden.name = "Hidden";
        hidden.url = "local://calendar/hidden";
        hidden.isVisible = false;
        hidden.createdAt = hidden.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(hidden));
        FilterRule hide;
        hide.id = "rule-hide";
        hide.name = "Hide";
        hide.type = "pattern";
        hide.conditions = R"({"runtimeType":"pattern","titleContains":["secret"]})";
        hide.action = "hide";
        hide.createdAt = hide.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->filterRules->insert(hide));

        Event unseen = eventAt("u", at(6, 10), 5);
        unseen.calendarId = "hidden";
        Event secret = eventAt("s", at(6, 10), 5);
        secret.title = "secret";
        Event secretSeries = eventAt("ss", at(6, 10), 5, "FREQ=DAILY");
        secretSeries.title = "secret daily";
        // A daily series in the hidden calendar whose occurrence of the 6th moved from 10:00 to 14:00.
        Event daily = eventAt("w", at(5, 10), 10, "FREQ=DAILY");
        daily.calendarId = "hidden";
        Event moved = eventAt("w-moved", at(6, 14), 0);
        moved.calendarId = "hidden";
        moved.uid = "w";
        moved.title = "Moved";
        moved.masterEventUid = "w";
        moved.recurrenceId = at(6, 10).toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
        moved.reminders.clear();
        for (const Event &event : {unseen, secret, secretSeries, daily, moved})
            QVERIFY(state->events->insert(event));
        QVERIFY(!state->occurrences->activeCalendarIds().contains("hidden"));

        NotificationService service(state->database, state->events, state->occurrences, state->viewSettings, nullptr);
        QCOMPARE(pollAt(service, at(6, 9, 55)),
                 QStringList{"Event u | In 5 minutes (" + formatTime(state, at(6, 10)) + ")"});
        QCOMPARE(reminderColumn("reminders", "s-r", "acknowledged").toInt(), 1);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "ss-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 9, 55));

        // The series' occurrences are the source's answer for its calendar. The source reads only
        // the overrides in its range, yet the slot the 6th's occurrence left stays silent (the
        // 5th's has begun), and the moved occurrence reminds at its own time.
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "w-r", "trigger_time").toString(), Qt::ISODate),
                 at(6, 13, 50));
        const int loads = state->occurrences->loadCount();
        QCOMPARE(pollAt(service, at(6, 13, 50)),
                 QStringList{"Moved | In 10 minutes (" + formatTime(state, at(6, 14)) + ")"});
        QVERIFY(state->occurrences->loadCount() > loads);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "w-r", "trigger_time").toString(), Qt::ISODate),
                 at(7, 9, 50));
    }

    void tasksRemindByDueOrStart()
    {
        const auto addTask = [this](const QString &id, std::optional<QDateTime> due, std::optional<QDateTime> start,
                                    bool dateOnly, int minutes, const QString &status = "needs-action") {
            insertTask(id, "Task " + id, due, start, dateOnly, minutes, status);
        };
        addTask("soon", at(6, 17), std::nullopt, false, 30);
        addTask("now", at(6, 16, 30), std::nullopt, false, 0);
        addTask("done", at(6, 17), std::nullopt, false, 30, "completed");
        addTask("undated", std::nullopt, std::nullopt, false, 0);
        // A task with a start and no due reminds relative to its start.
        addTask("starting", std::nullopt, at(6, 16, 45), false, 15);
        NotificationService service(state, nullptr);
        QEventLoop().processEvents();
        const QStringList shown = pollAt(service, at(6, 16, 30));
        QCOMPARE(shown, (QStringList{"Task now | Due now (" + formatTime(state, at(6, 16, 30)) + ")",
                                     "Task starting | Starts soon (" + formatTime(state, at(6, 16, 45)) + ")",
                                     "Task soon | Due soon (" + formatTime(state, at(6, 17)) + ")"}));
        QVERIFY(service.lastShownEventId().isEmpty());
        QCOMPARE(reminderColumn("task_reminders", "soon-r", "acknowledged").toInt(), 1);
        QCOMPARE(reminderColumn("task_reminders", "done-r", "acknowledged").toInt(), 0);
        QVERIFY(pollAt(service, at(6, 16, 40)).isEmpty());
    }

    void dateOnlyTaskIsDueToday()
    {
        insertTask("day", "Pay rent", QDateTime(QDate(2030, 5, 6), QTime(0, 0), Qt::UTC), std::nullopt, true, 0);
        NotificationService service(state, nullptr);
        QCOMPARE(pollAt(service, QDateTime(QDate(2030, 5, 6), QTime(0, 10), Qt::UTC).toLocalTime()),
                 QStringList{"Pay rent | Due today"});
    }

    void allDayEventsFromICalendarRemindBeforeLocalMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }

    // An all-day event read from iCalendar is stored at 00:00 UTC of its date; its reminder
    // counts back from local midnight of that date, as for one entered here. A task due on a
    // date is due from local midnight.
    void allDayEventsFromICalendarRemindBeforeLocalMidnight()
    {
        QFETCH(QByteArray, zone);
        fixture.reset();
        const SystemZone systemZone(zone);
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        const QString alarm = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        const QString text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nUID:day\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20300305\r\n"
                             "DTEND;VALUE=DATE:20300306\r\n" + alarm + "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Gym day\r\nDTSTART;VALUE=DATE:20300306\r\n"
                             "RRULE:FREQ=WEEKLY\r\n" + alarm + "END:VEVENT\r\n"
                             "BEGIN:VTODO\r\nUID:rent\r\nSUMMARY:Pay rent\r\nDUE;VALUE=DATE:20300305\r\n"
                             "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n"
                             "END:VTODO\r\nEND:VCALENDAR\r\n";
        for (Event event : parseIcsEvents(text)) {
            event.id = event.uid;
            event.calendarId = calendarId;
            QCOMPARE(event.reminders.size(), 1);
            QVERIFY(state->events->insert(event));
        }
        for (Task task : parseIcsTasks(text)) {
            task.id = task.uid;
            task.calendarId = calendarId;
            QCOMPARE(task.reminders.size(), 1);
            QVERIFY(state->tasks->insert(task));
        }
        NotificationService service(state, nullptr);
        const auto local = [](int day, int hour, int minute) {
            return QDateTime(QDate(2030, 3, day), QTime(hour, minute), Qt::LocalTime);
        };
        const QString midnight = formatTime(state, local(5, 0, 0));

        QCOMPARE(pollAt(service, local(4, 23, 44)), QStringList());
        QCOMPARE(pollAt(service, local(4, 23, 45)), QStringList{"Holiday | In 15 minutes (" + midnight + ")"});
        QCOMPARE(service.lastShownDate(), QDate(2030, 3, 5));
        QCOMPARE(pollAt(service, local(4, 23, 59)), QStringList());
        QCOMPARE(pollAt(service, local(5, 0, 0)), QStringList{"Pay rent | Due today"});

        QCOMPARE(pollAt(service, local(5, 23, 44)), QStringList());
        QCOMPARE(pollAt(service, local(5, 23, 45)), QStringList{"Gym day | In 15 minutes (" + midnight + ")"});
        QCOMPARE(service.lastShownDate(), QDate(2030, 3, 6));
        // The series moves on to its next date's local midnight.
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", state->events->getById("weekly")->reminders.first().id,
                                                      "trigger_time").toString(), Qt::ISODate),
                 local(12, 23, 45));
        QCOMPARE(pollAt(service, local(12, 23, 45)), QStringList{"Gym day | In 15 minutes (" + midnight + ")"});
    }

    // A sync writes an item again with its alarms read afresh (no row ids, not acknowledged).
    // What was shown stays shown while the offset and the start stay; a changed start or offset
    // arms it again. The repositories' clock is the real one, so the times are around now.
    void pulledRewriteKeepsShownReminder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("shownAgain");
        for (const char *kind : {"event", "series", "task"}) {
            QTest::newRow(qPrintable(QString("%1, same").arg(kind))) << kind << "same" << 0;
            QTest::newRow(qPrintable(QString("%1, start later").arg(kind))) << kind << "start" << 1;
            QTest::newRow(qPrintable(QString("%1, other offset").arg(kind))) << kind << "offset" << 1;
        }
    }

    void pulledRewriteKeepsShownReminder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, change);
        QFETCH(int, shownAgain);
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute()));
        const QDateTime start = now.addSecs(10 * 60);
        const auto afresh = [](QList<Reminder> &reminders, const QString &change) {
            for (Reminder &reminder : reminders) {
                reminder.id.clear();
                reminder.acknowledged = false;
                reminder.triggerTime.reset();
                if (change == "offset")
                    reminder.minutesBefore = 20;
            }
        };
        const int moved = change == "start" ? 5 * 60 : 0;
        if (kind == "task") {
            insertTask("rent", "Pay rent", start, std::nullopt, false, 15);
        } else {
            Event event = eventAt("standup", kind == "series" ? start.addDays(-3) : start, 15,
                                  kind == "series" ? "FREQ=DAILY" : "");
            event.title = "Standup";
            QVERIFY(state->events->insert(event));
        }
        NotificationService service(state, nullptr);
        const QString shown = kind == "task" ? "Pay rent | Due soon (" + formatTime(state, start) + ")"
                                             : "Standup | In 15 minutes (" + formatTime(state, start) + ")";
        QCOMPARE(pollAt(service, now), QStringList{shown});

        if (kind == "task") {
            Task pulled = *state->tasks->getById("rent");
            afresh(pulled.reminders, change);
            pulled.dueDate = pulled.dueDate->addSecs(moved);
            pulled.description = "Notes from the phone";
            QVERIFY(state->tasks->update(pulled));
        } else {
            Event pulled = *state->events->getById("standup");
            afresh(pulled.reminders, change);
            pulled.startTime = pulled.startTime.addSecs(moved);
            pulled.endTime = pulled.endTime->addSecs(moved);
            pulled.description = "Notes from the phone";
            QVERIFY(state->events->update(pulled));
        }
        QCOMPARE(pollAt(service, now.addSecs(120)).size(), shownAgain);
        QVERIFY(pollAt(service, now.addSecs(180)).isEmpty());
    }

    // A daily series whose next trigger is stored for today's occurrence; an override written
    // for that occurrence (as a pull or the form writes it, without alarms of its own) moves it
    // earlier or later: its one message comes at its own time.
    void overrideMovesTheSeriesTrigger_data()
    {
        QTest::addColumn<int>("movedMinutes"); // from the occurrence's place
        QTest::newRow("earlier") << -150;
        QTest::newRow("later") << 120;
    }

    void overrideMovesTheSeriesTrigger()
    {
        QFETCH(int, movedMinutes);
        const QDateTime now = thisMinute();
        const QDateTime place = now.addSecs(3 * 3600);
        QVERIFY(state->events->insert(dailySeries(place)));
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 place.addSecs(-600));

        const QDateTime movedStart = place.addSecs(60LL * movedMinutes);
        QVERIFY(state->events->insert(movedDaily(place, movedStart)));

        NotificationService service(state, nullptr);
        QList<QDateTime> polls{now.addSecs(60), movedStart.addSecs(-660), movedStart.addSecs(-600),
                               movedStart.addSecs(-540), place.addSecs(-600), place.addSecs(60)};
        std::sort(polls.begin(), polls.end());
        QStringList shown;
        for (const QDateTime &at : std::as_const(polls))
            shown += pollAt(service, at);
        QCOMPARE(shown, QStringList{"Daily | In 10 minutes (" + formatTime(state, movedStart) + ")"});
        QCOMPARE(service.lastShownEventId(), QString("daily-moved"));
        // The next day is reminded at its place again.
        QCOMPARE(pollAt(service, place.addDays(1).addSecs(-600)).size(), 1);
    }

    // Another client moves an occurrence of a daily series and then takes the move back: the
    // sync writes the series and then deletes the override (or a tombstone takes its place). The
    // occurrence is back at its place, and so is its one message.
    void overrideTakenBackRemindsAtThePlace_data()
    {
        QTest::addColumn<bool>("tombstone");
        QTest::newRow("deleted") << false;
        QTest::newRow("tombstone") << true;
    }

    void overrideTakenBackRemindsAtThePlace()
    {
        QFETCH(bool, tombstone);
        const QDateTime now = thisMinute();
        const QDateTime place = now.addSecs(3 * 3600);
        QVERIFY(state->events->insert(dailySeries(place)));

        const QDateTime movedStart = place.addSecs(4 * 3600);
        QVERIFY(state->events->insert(movedDaily(place, movedStart)));
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 movedStart.addSecs(-600));

        Event written = *state->events->getById("daily");
        written.sequence += 1;
        QVERIFY(state->events->update(written));
        QVERIFY(tombstone ? state->events->remove("daily-moved") : state->events->hardDelete("daily-moved"));

        NotificationService service(state, nullptr);
        QStringList shown;
        for (const QDateTime &at : {now.addSecs(60), place.addSecs(-660), place.addSecs(-600), place.addSecs(-540),
                                    movedStart.addSecs(-600), movedStart.addSecs(60)})
            shown += pollAt(service, at);
        QCOMPARE(shown, QStringList{"Daily | In 10 minutes (" + formatTime(state, place) + ")"});
    }

    // A whole-day item lasts until its day ends: a task due on a date with "Due today" and an
    // all-day event reminded at its time are shown once when the program first runs on that day,
    // early or late, and not after the day. Also where the clock skips the day's midnight.
    void wholeDayItemsRemindOnTheirDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("startedAfter"); // seconds after the day's first instant
        QTest::addColumn<bool>("shown");
        const struct
        {
            const char *zone;
            QDate day;
        } zones[] = {{"Asia/Tokyo", QDate(2027, 6, 1)},
                     {"America/New_York", QDate(2027, 6, 1)},
                     {"America/Santiago", QDate(2024, 9, 8)}};
        for (const auto &zone : zones) {
            QTest::addRow("%s, started at 00:10", zone.zone) << QByteArray(zone.zone) << zone.day << 600 << true;
            QTest::addRow("%s, started at 08:00", zone.zone) << QByteArray(zone.zone) << zone.day << 8 * 3600 << true;
            QTest::addRow("%s, started the day after", zone.zone)
                << QByteArray(zone.zone) << zone.day << 24 * 3600 + 600 << false;
        }
    }

    void wholeDayItemsRemindOnTheirDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(int, startedAfter);
        QFETCH(bool, shown);
        fixture.reset();
        const SystemZone systemZone(zone);
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        // Dates stored as the iCalendar reader stores them, at 00:00 UTC.
        insertTask("rent", "Pay rent", QDateTime(day, QTime(0, 0), Qt::UTC), std::nullopt, true, 0);
        Event holiday = eventAt("holiday", QDateTime(day, QTime(0, 0), Qt::UTC), 0);
        holiday.title = "Holiday";
        holiday.isAllDay = true;
        holiday.endTime = QDateTime(day.addDays(1), QTime(0, 0), Qt::UTC);
        QVERIFY(state->events->insert(holiday));

        NotificationService service(state, nullptr);
        const QDateTime dayStart = localDay(day).start;
        const QDateTime started = dayStart.addSecs(startedAfter);
        const QStringList expected = shown ? QStringList{"Holiday | Starting now (" + formatTime(state, dayStart) + ")",
                                                         "Pay rent | Due today"}
                                           : QStringList();
        QCOMPARE(pollAt(service, started), expected);
        // Shown, or missed for good and settled.
        QCOMPARE(reminderColumn("reminders", "holiday-r", "acknowledged").toInt(), 1);
        QCOMPARE(reminderColumn("task_reminders", "rent-r", "acknowledged").toInt(), 1);
        QVERIFY(pollAt(service, started.addSecs(60)).isEmpty());
    }

    // The first check after a month away goes straight to the occurrence that can still be shown
    // and moves the trigger on to the next one, at the series' wall time in its zone: east and
    // west of UTC, on the change days themselves (a skipped 02:30 is read with the offset before
    // the gap, a repeated 01:30 or 02:30 is its first pass) and where the clock skips midnight.
    // The machine's clock is the series' zone; a whole-day series counts from local midnight.
    void seriesCaughtUpAfterAnAbsence_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QTime>("wall"); // invalid: a whole-day series
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("occurrence");     // the day's occurrence begins
        QTest::addColumn<QDateTime>("nextOccurrence"); // the next day's
        const auto utc = [](int y, int m, int d, int h, int min) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
        };
        // Years ahead: a series written now counts its first trigger from today.
        QTest::newRow("Tokyo, 09:00") << QByteArray("Asia/Tokyo") << QTime(9, 0) << QDate(2030, 6, 4)
                                      << utc(2030, 6, 4, 0, 0) << utc(2030, 6, 5, 0, 0);
        QTest::newRow("New York, spring day, 02:30") << QByteArray("America/New_York") << QTime(2, 30)
                                                     << QDate(2030, 3, 10) << utc(2030, 3, 10, 7, 30)
                                                     << utc(2030, 3, 11, 6, 30);
        QTest::newRow("New York, autumn day, 01:30") << QByteArray("America/New_York") << QTime(1, 30)
                                                     << QDate(2030, 11, 3) << utc(2030, 11, 3, 5, 30)
                                                     << utc(2030, 11, 4, 6, 30);
        QTest::newRow("Berlin, spring day, 02:30") << QByteArray("Europe/Berlin") << QTime(2, 30)
                                                   << QDate(2030, 3, 31) << utc(2030, 3, 31, 1, 30)
                                                   << utc(2030, 4, 1, 0, 30);
        QTest::newRow("Berlin, autumn day, 02:30") << QByteArray("Europe/Berlin") << QTime(2, 30)
                                                   << QDate(2030, 10, 27) << utc(2030, 10, 27, 0, 30)
                                                   << utc(2030, 10, 28, 1, 30);
        QTest::newRow("Santiago, midnight skipped, 00:30") << QByteArray("America/Santiago") << QTime(0, 30)
                                                           << QDate(2030, 9, 8) << utc(2030, 9, 8, 4, 30)
                                                           << utc(2030, 9, 9, 3, 30);
        // Sep 8 begins at 01:00 -03 (04:00Z), Sep 9 at 00:00 -03.
        QTest::newRow("Santiago, midnight skipped, all day") << QByteArray("America/Santiago") << QTime()
                                                             << QDate(2030, 9, 8) << utc(2030, 9, 8, 4, 0)
                                                             << utc(2030, 9, 9, 3, 0);
    }

    void seriesCaughtUpAfterAnAbsence()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QTime, wall);
        QFETCH(QDate, day);
        QFETCH(QDateTime, occurrence);
        QFETCH(QDateTime, nextOccurrence);
        fixture.reset();
        const SystemZone systemZone(zone);
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        const QDate first = day.addDays(-40);
        const bool wholeDay = !wall.isValid();
        Event series = eventAt("daily", QDateTime(), wholeDay ? 0 : 10, "FREQ=DAILY");
        if (wholeDay) {
            // Dates stored as the iCalendar reader stores them, at 00:00 UTC.
            series.isAllDay = true;
            series.startTime = QDateTime(first, QTime(0, 0), Qt::UTC);
            series.endTime = series.startTime.addDays(1);
        } else {
            series.timezone = QString::fromLatin1(zone);
            series.startTime = QDateTime(first, wall, QTimeZone(zone));
            series.endTime = series.startTime.addSecs(1800);
        }
        QVERIFY(state->events->insert(series));
        NotificationService service(state, nullptr);

        // Never checked since the series began: 40 days of triggers have passed. A timed
        // occurrence is caught 5 minutes after its trigger, a whole-day one at 08:00 on its day.
        const QDateTime check = wholeDay ? localDay(day).start.addSecs(7 * 3600) : occurrence.addSecs(-300);
        QCOMPARE(pollAt(service, check).size(), 1);
        QCOMPARE(service.lastShownDate(), day);
        const QDateTime nextTrigger = nextOccurrence.addSecs(wholeDay ? 0 : -600);
        QCOMPARE(QDateTime::fromString(reminderColumn("reminders", "daily-r", "trigger_time").toString(), Qt::ISODate),
                 nextTrigger);
        QVERIFY(pollAt(service, check.addSecs(60)).isEmpty());
        QVERIFY(pollAt(service, nextTrigger.addSecs(-60)).isEmpty());
        QCOMPARE(pollAt(service, nextTrigger).size(), 1);
        QCOMPARE(service.lastShownDate(), day.addDays(1));
    }

    void clickOpensTheLastEventMessage()
    {
        QVERIFY(state->events->insert(eventAt("first", at(6, 10), 0)));
        QVERIFY(state->events->insert(eventAt("second", at(6, 10, 1), 0)));
        QSystemTrayIcon icon;
        NotificationService service(state, &icon);
        QSignalSpy clicked(&service, &NotificationService::reminderClicked);
        QCOMPARE(pollAt(service, at(6, 10, 1)).size(), 2);
        emit icon.messageClicked();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), QString("second"));
        QCOMPARE(clicked.first().at(1).toDate(), QDate(2030, 5, 6));

        // A click on the test reminder opens nothing.
        service.showTestReminder();
        emit icon.messageClicked();
        QCOMPARE(clicked.size(), 1);
    }
};

CALENDAR_TEST_MAIN(NotificationsTest)
#include "tst_notifications.moc"
