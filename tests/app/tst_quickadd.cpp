// test-env: TZ=America/New_York
#include "app/quickadd.h"
#include "app/statefixture.h"
#include "model/eventdays.h"
#include "model/localday.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "storage/database.h"
#include "storage/storedtime.h"
#include "support/clockchangedays.h"
#include "support/localdaycases.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QSqlQuery>

namespace {

const QString personal = QStringLiteral("velmora-personal-default");

Calendar makeCalendar(const QString &id, int sortOrder)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("personal-local-account");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.sortOrder = sortOrder;
    calendar.supportedComponents = QStringLiteral(R"(["VEVENT","VTODO"])");
    calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
    return calendar;
}

QDate nextWeekday(int isoDay)
{
    const QDate today = QDate::currentDate();
    const int ahead = (isoDay - today.dayOfWeek() + 7) % 7;
    return today.addDays(ahead);
}

} // namespace

class QuickAddTest : public QObject
{
    Q_OBJECT

private slots:
    void reminderWithDate()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QString id = createQuickAddItem(state->changes, "remind me to pay rent tomorrow", QString());
        QVERIFY(!id.isEmpty());
        const std::optional<Task> task = state->tasks->getById(id);
        QVERIFY(task);
        QCOMPARE(task->uid, id);
        QCOMPARE(task->itemType, QString("reminder"));
        QCOMPARE(task->title, QString("pay rent"));
        QCOMPARE(task->calendarId, personal);
        QCOMPARE(task->syncStatus, SyncStatus::Pending);
        QVERIFY(task->dueDate);
        QCOMPARE(task->dueDate->toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
        QVERIFY(!task->dueIsDateOnly);
        QCOMPARE(task->reminders.size(), 1);
        QCOMPARE(task->reminders.first().minutesBefore, 0);
        QCOMPARE(task->reminders.first().action, QString("display"));
        QVERIFY(task->rawIcalendar.contains("BEGIN:VALARM"));
    }

    void reminderWithoutDate()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const std::optional<Task> task = state->tasks->getById(createQuickAddItem(state->changes, "remind me to stretch", {}));
        QVERIFY(task);
        QCOMPARE(task->itemType, QString("reminder"));
        QCOMPARE(task->title, QString("stretch"));
        QVERIFY(!task->dueDate);
        QVERIFY(task->reminders.isEmpty());
    }

    void taskWithDayAndTag()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const std::optional<Task> task =
            state->tasks->getById(createQuickAddItem(state->changes, "task: file taxes friday #home", {}));
        QVERIFY(task);
        QCOMPARE(task->itemType, QString("task"));
        QCOMPARE(task->title, QString("file taxes"));
        QVERIFY(task->dueDate);
        QCOMPARE(task->dueDate->date(), nextWeekday(5));
        QCOMPARE(task->dueDate->time(), QTime(0, 0));
        QVERIFY(task->dueIsDateOnly);
        QCOMPARE(task->categories, QStringList{"home"});
        QVERIFY(task->reminders.isEmpty());

        const std::optional<Task> plain = state->tasks->getById(createQuickAddItem(state->changes, "Buy milk", {}));
        QVERIFY(plain);
        QCOMPARE(plain->itemType, QString("task"));
        QVERIFY(!plain->dueDate);
    }

    void timedAndAllDayEvents()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const std::optional<Event> standup =
            state->events->getById(createQuickAddItem(state->changes, "Standup at 9:30am #work", {}));
        QVERIFY(standup);
        QCOMPARE(standup->title, QString("Standup"));
        QCOMPARE(standup->uid, standup->id);
        QCOMPARE(standup->startTime.toLocalTime(), QDateTime(QDate::currentDate(), QTime(9, 30)));
        QCOMPARE(standup->endTime->toLocalTime(), QDateTime(QDate::currentDate(), QTime(10, 30)));
        QVERIFY(!standup->isAllDay);
        QCOMPARE(standup->syncStatus, SyncStatus::Pending);
        QVERIFY(standup->reminders.isEmpty());
        QVERIFY(standup->rawIcalendar.contains("BEGIN:VEVENT"));

        const std::optional<Event> allDay = state->events->getById(createQuickAddItem(state->changes, "tomorrow", {}));
        QVERIFY(allDay);
        QCOMPARE(allDay->title, QString("tomorrow"));
        QVERIFY(allDay->isAllDay);
        QCOMPARE(allDay->startTime.toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
        QCOMPARE(allDay->endTime->toLocalTime(), QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    }

    void refusedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("impossible hour") << "Lunch at 25:00";
        QTest::newRow("impossible minutes") << "Call at 10:75pm";
        QTest::newRow("impossible day") << "Party feb 30";
        QTest::newRow("impossible bare hour") << "dentist fri 25:00";
        QTest::newRow("impossible bare minutes") << "call 9:75 tomorrow";
    }

    void refusedTexts()
    {
        QFETCH(QString, text);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(createQuickAddItem(state->changes, text, {}).isEmpty());
        QVERIFY(state->events->getForCalendar(personal).isEmpty());
        QVERIFY(state->tasks->getForCalendar(personal).isEmpty());
    }

    // A bare clock value is no time of the item and stays in the title; only an impossible one
    // is refused.
    void bareClockValueStaysInTheTitle()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const std::optional<Event> event = state->events->getById(createQuickAddItem(state->changes, "dentist fri 18:30", {}));
        QVERIFY(event);
        QCOMPARE(event->title, QString("dentist 18:30"));
        QVERIFY(event->isAllDay);
    }

    // The stored row, its iCalendar text and the display all name the same moment, in any zone:
    // a timed item is stored as its instant with its offset, an event in the user's zone.
    void storedTimeNamesOneInstant()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDateTime lunch(QDate::currentDate().addDays(1), QTime(13, 0), Qt::LocalTime);
        const QString id = createQuickAddItem(state->changes, "Lunch with Ana tomorrow 1pm", {});
        QVERIFY(!id.isEmpty());
        QSqlQuery query(state->database->connection());
        query.prepare("SELECT start_time, end_time, raw_icalendar FROM events WHERE id = ?");
        query.addBindValue(id);
        QVERIFY(query.exec() && query.next());
        const QString start = query.value(0).toString();
        QVERIFY2(start.endsWith('Z') || start.contains('+') || start.lastIndexOf('-') > 9, qPrintable(start));
        QCOMPARE(parseStoredTime(start), lunch.toUTC());
        QCOMPARE(parseStoredTime(query.value(1).toString()), lunch.addSecs(3600).toUTC());
        // The event is kept in the user's zone, so the text names the wall clock there.
        QVERIFY2(query.value(2).toString().contains("DTSTART;TZID=America/New_York:" + lunch.toString("yyyyMMdd'T'HHmmss")),
                 qPrintable(query.value(2).toString()));
        QCOMPARE(state->events->getById(id)->startTime.toLocalTime(), lunch);
        QCOMPARE(state->events->getById(id)->timezone, QString("America/New_York"));

        const QString taskId = createQuickAddItem(state->changes, "remind me to call Ana tomorrow at 5pm", {});
        query.prepare("SELECT due_date FROM tasks WHERE id = ?");
        query.addBindValue(taskId);
        QVERIFY(query.exec() && query.next());
        QCOMPARE(parseStoredTime(query.value(0).toString()),
                 QDateTime(QDate::currentDate().addDays(1), QTime(17, 0), Qt::LocalTime).toUTC());
        QVERIFY(query.value(0).toString().endsWith('Z'));
    }

    void relativeTimeIsRealTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        const auto utc = [](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
        };
        QTest::newRow("UTC") << QByteArray("UTC") << utc(11, 1, 3, 30);
        // 23:30 EDT on 31 October; three hours later it is 01:30 EST, the repeated hour's second
        // meaning.
        QTest::newRow("New York, autumn") << QByteArray("America/New_York") << utc(11, 1, 3, 30);
        // 00:30 EST on 8 March; three hours later the clock reads 04:30 EDT.
        QTest::newRow("New York, spring") << QByteArray("America/New_York") << utc(3, 8, 5, 30);
        QTest::newRow("Los Angeles, autumn") << QByteArray("America/Los_Angeles") << utc(11, 1, 6, 30);
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << utc(10, 24, 22, 30);
        QTest::newRow("Auckland, autumn") << QByteArray("Pacific/Auckland") << utc(4, 4, 11, 30);
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << utc(11, 1, 3, 30);
    }

    // "In 3 hours" is three hours of real time, also where the clock is set back or forward in
    // between.
    void relativeTimeIsRealTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        const SystemZone systemZone(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        const QuickAddPlan event = planQuickAdd(state->calendars, "call in 3 hours", {}, now.toLocalTime());
        QCOMPARE(event.kind, QuickAddPlan::Kind::Event);
        QCOMPARE(event.event.startTime.toUTC(), now.addSecs(3 * 3600));
        QCOMPARE(event.event.endTime->toUTC(), now.addSecs(4 * 3600));
        const QuickAddPlan reminder = planQuickAdd(state->calendars, "remind me to call in 3 hours", {}, now.toLocalTime());
        QCOMPARE(reminder.kind, QuickAddPlan::Kind::Task);
        QCOMPARE(reminder.task.dueDate->toUTC(), now.addSecs(3 * 3600));
    }

    // An all-day item on a day whose midnight the clock skips, and on the day before (which ends
    // at that midnight), is stored on its date; 12:30 AM of that day is half an hour after the
    // day's first instant, also where the clock skips it.
    void daysAsTheFormStoresThem_data() { addLocalDayRows(); }
    void daysAsTheFormStoresThem()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QDateTime, start);
        const SystemZone systemZone(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDateTime now = localDayStart(date.addDays(-3)).addSecs(12 * 3600);
        for (const QDate &day : {date, date.addDays(-1)}) {
            const QString text = QStringLiteral("Holiday ") + QLocale::c().toString(day, u"MMM d");
            const QuickAddPlan plan = planQuickAdd(state->calendars, text, {}, now);
            QCOMPARE(plan.refusal, QuickAddRefusal::None);
            QCOMPARE(plan.kind, QuickAddPlan::Kind::Event);
            QVERIFY(plan.event.isAllDay);
            const QuickAddResult result = storeQuickAddPlan(state->changes, plan);
            QVERIFY2(!result.id.isEmpty(), qPrintable(text));
            const std::optional<Event> stored = state->events->getById(result.id);
            QVERIFY(stored);
            QCOMPARE(eventDays(*stored).first, day);
            QCOMPARE(eventDays(*stored).last, day);
        }
        const QString text = QStringLiteral("Call mom ") + QLocale::c().toString(date, u"MMM d") + QStringLiteral(" at 12:30am");
        const QuickAddPlan plan = planQuickAdd(state->calendars, text, {}, now);
        QCOMPARE(plan.refusal, QuickAddRefusal::None);
        QCOMPARE(plan.event.startTime.toUTC(), start.addSecs(1800));
    }

    // A time the clock skips or repeats on a change day is read as the form reads it: after the
    // gap, or the first pass.
    void clockChangeTimesAsTheFormReadsThem_data() { addClockChangeRows(); }
    void clockChangeTimesAsTheFormReadsThem()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, wall);
        QFETCH(QDateTime, instant);
        const SystemZone systemZone(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        // "Call mom Mar 14 at 2:30am"
        const QString text = QStringLiteral("Call mom %1 at %2")
                                 .arg(QLocale::c().toString(date, u"MMM d"), QLocale::c().toString(wall, u"h:mmap"));
        const QuickAddPlan plan = planQuickAdd(state->calendars, text, {}, localDayStart(date.addDays(-3)));
        QCOMPARE(plan.refusal, QuickAddRefusal::None);
        QCOMPARE(plan.event.startTime.toUTC(), instant);
        QCOMPARE(plan.event.endTime->toUTC(), instant.addSecs(3600));
        QVERIFY(!storeQuickAddPlan(state->changes, plan).id.isEmpty());
    }

    // The preview is built by the code that saves: what it shows is what is stored.
    void planIsWhatIsStored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("long text without a date") << QString("word ").repeated(1000) << int(QuickAddPlan::Kind::Task);
        QTest::newRow("timed event") << "Standup tomorrow at 9:30am" << int(QuickAddPlan::Kind::Event);
        QTest::newRow("all-day event") << "Dentist friday" << int(QuickAddPlan::Kind::Event);
        QTest::newRow("impossible time") << "dentist fri 25:00" << int(QuickAddPlan::Kind::Nothing);
    }

    void planIsWhatIsStored()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        StateFixture fixture;
        AppState *state = fixture.open();
        const QuickAddPlan plan = planQuickAddItem(state, text, {});
        QCOMPARE(int(plan.kind), kind);
        const QuickAddResult result = addQuickAddItem(state->changes, text, {});
        if (plan.kind == QuickAddPlan::Kind::Nothing) {
            QVERIFY(result.id.isEmpty());
            QCOMPARE(result.refusal, plan.refusal);
        } else if (plan.kind == QuickAddPlan::Kind::Task) {
            const std::optional<Task> task = state->tasks->getById(result.id);
            QVERIFY(task);
            QCOMPARE(task->title, plan.task.title);
            QCOMPARE(bool(task->dueDate), bool(plan.task.dueDate));
        } else {
            const std::optional<Event> event = state->events->getById(result.id);
            QVERIFY(event);
            QCOMPARE(event->title, plan.event.title);
            QCOMPARE(event->isAllDay, plan.event.isAllDay);
            QCOMPARE(event->startTime.toUTC(), plan.event.startTime.toUTC());
        }
    }

    void noCalendarStoresNothing()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->calendars->softDelete(personal));
        QVERIFY(createQuickAddItem(state->changes, "Standup at 9:30am", {}).isEmpty());
        QVERIFY(createQuickAddItem(state->changes, "Buy milk", {}).isEmpty());
    }

    void targetCalendarRules()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        Calendar personalCalendar = *state->calendars->getById(personal);
        personalCalendar.isDefault = false;
        personalCalendar.isVisible = false;
        personalCalendar.sortOrder = 0;
        QVERIFY(state->calendars->update(personalCalendar));
        Calendar hidden = makeCalendar("b-hidden", 1);
        hidden.isVisible = false;
        QVERIFY(state->calendars->insert(hidden));
        QVERIFY(state->calendars->insert(makeCalendar("c-visible", 2)));
        QVERIFY(state->calendars->insert(makeCalendar("d-visible", 3)));

        // No default: the first visible one in sort order.
        QCOMPARE(resolveQuickAddCalendar(state, {}, false), QString("c-visible"));
        // A given live calendar wins; an unknown id falls back.
        QCOMPARE(resolveQuickAddCalendar(state, "d-visible", false), QString("d-visible"));
        QCOMPARE(resolveQuickAddCalendar(state, "gone", false), QString("c-visible"));
        // A default calendar is preferred over visibility.
        Calendar defaultOne = *state->calendars->getById("b-hidden");
        defaultOne.isDefault = true;
        QVERIFY(state->calendars->update(defaultOne));
        QCOMPARE(resolveQuickAddCalendar(state, {}, true), QString("b-hidden"));
        const QString id = createQuickAddItem(state->changes, "Buy milk", {});
        QCOMPARE(state->tasks->getById(id)->calendarId, QString("b-hidden"));
    }

    // Items never land where they cannot live: not in read-only calendars, tasks not in
    // calendars without task support, events not in task-only calendars.
    void writableCalendarOfTheRightKind()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        Calendar personalCalendar = *state->calendars->getById(personal);
        personalCalendar.isReadOnly = true; // still the default
        QVERIFY(state->calendars->update(personalCalendar));
        Calendar eventsOnly = makeCalendar("events-only", 1);
        eventsOnly.supportedComponents = R"(["VEVENT"])";
        QVERIFY(state->calendars->insert(eventsOnly));
        Calendar tasksOnly = makeCalendar("tasks-only", 2);
        tasksOnly.supportedComponents = R"(["VTODO"])";
        QVERIFY(state->calendars->insert(tasksOnly));

        const QString eventId = createQuickAddItem(state->changes, "Standup at 9:30am", personal);
        QCOMPARE(state->events->getById(eventId)->calendarId, QString("events-only"));
        const QString taskId = createQuickAddItem(state->changes, "Buy milk", personal);
        QCOMPARE(state->tasks->getById(taskId)->calendarId, QString("tasks-only"));

        // The override lets a calendar take tasks although it does not list them.
        QVERIFY(state->calendars->softDelete("tasks-only"));
        QVERIFY(createQuickAddItem(state->changes, "remind me to stretch", {}).isEmpty());
        eventsOnly.allowTasksOverride = true;
        QVERIFY(state->calendars->update(eventsOnly));
        const QString reminderId = createQuickAddItem(state->changes, "remind me to stretch", {});
        QCOMPARE(state->tasks->getById(reminderId)->calendarId, QString("events-only"));
    }
};

CALENDAR_TEST_MAIN(QuickAddTest)
#include "tst_quickadd.moc"
