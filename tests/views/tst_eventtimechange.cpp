// Times written by a drag or a resize on the timelines, in zones east and west of UTC and across
// their clock changes: each is stored as an instant, so it stays where it was put when the
// machine moves to another zone, as the rest of the calendar does.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/clockchangedays.h"
#include "support/machinezone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/eventtimechange.h"
#include "views/formsport.h"

#include <QTimeZone>

#include <memory>

namespace {

const QString calendarId = QStringLiteral("cal");

// A timed row of the calendar at `start` for an hour, in the given zone.
Event timedRow(const QString &id, const QDateTime &start, const QString &zone)
{
    Event event;
    event.id = id;
    event.uid = id + QStringLiteral("-uid");
    event.calendarId = calendarId;
    event.title = id;
    event.timezone = zone;
    event.startTime = start.toUTC();
    event.endTime = start.addSecs(3600).toUTC();
    return event;
}

} // namespace

class TestEventTimeChange : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        database = std::make_unique<TempDatabase>();
        QVERIFY(database->isValid());
        calendars = std::make_unique<CalendarRepository>(database->database());
        accounts = std::make_unique<AccountRepository>(database->database());
        events = std::make_unique<EventRepository>(database->database());
        tasks = std::make_unique<TaskRepository>(database->database());
        filterRules = std::make_unique<FilterRuleRepository>(database->database());
        undo = std::make_unique<UndoStack>();
        changes = std::make_unique<CalendarChanges>(
            CalendarStores{events.get(), tasks.get(), calendars.get(), accounts.get(), filterRules.get()}, undo.get());
        Account account;
        account.id = QStringLiteral("local");
        account.name = QStringLiteral("On this computer");
        account.type = AccountKind::Velmora;
        QVERIFY(accounts->insert(account));
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = account.id;
        calendar.name = QStringLiteral("Home");
        calendar.url = QStringLiteral("local://cal");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(calendars->insert(calendar));
        formsPort().changeRecurringTimes = [this](QWidget *, const Event &master, const QDateTime &instanceStart,
                                                  const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
            QVERIFY(changes->changeRecurringTimes(master, instanceStart, newStart, newEnd, RecurringEditScope::ThisEvent));
        };
    }

    void cleanup()
    {
        formsPort() = FormsPort();
        changes.reset();
        undo.reset();
        filterRules.reset();
        tasks.reset();
        events.reset();
        accounts.reset();
        calendars.reset();
        database.reset();
    }

    // `day` lies a day or two before the zone's change of the clocks (where it has one); a move
    // by three days crosses it.
    void dragStoresInstants_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("UTC") << QByteArray("UTC") << QDate(2026, 3, 6);
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << QDate(2026, 3, 6);
        QTest::newRow("New York") << QByteArray("America/New_York") << QDate(2026, 3, 6);
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QDate(2026, 3, 27);
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland") << QDate(2026, 4, 3);
    }

    // A single event stored in UTC moved three days and an hour later, another one's end
    // dragged half an hour later, and one occurrence of a daily series in the user's zone
    // moved alone: after the machine moves to Kolkata, each is still at the instant it was put.
    void dragStoresInstants()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        MachineZone machine(zone);
        const QTimeZone here(zone);
        const QDateTime nine(day, QTime(9, 0), here);
        QVERIFY(events->insert(timedRow(QStringLiteral("single"), nine, QStringLiteral("UTC"))));
        QVERIFY(events->insert(timedRow(QStringLiteral("sized"), nine, QStringLiteral("UTC"))));
        Event series = timedRow(QStringLiteral("series"), nine.addDays(-2), QString::fromUtf8(zone));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        QVERIFY(events->insert(series));

        ViewActionContext context;
        context.changes = changes.get();
        const auto shown = [&](const QString &id) { return events->getById(id)->startTime; };
        commitEventMove(context, nullptr, QStringLiteral("single"), shown(QStringLiteral("single")), 3, 60);
        commitEventResize(context, nullptr, QStringLiteral("sized"), shown(QStringLiteral("sized")), 30);
        commitEventMove(context, nullptr, QStringLiteral("series"), nine, 3, 60);

        // The wall clock the user dragged to: 10:00 three days later, across the change.
        const QDateTime movedTo(day.addDays(3), QTime(10, 0), here);
        const auto check = [&](const char *when) {
            const QString where = QString::fromLatin1(when);
            const std::optional<Event> single = events->getById(QStringLiteral("single"));
            QVERIFY2(single->startTime == movedTo, qPrintable(where + single->startTime.toString(Qt::ISODate)));
            QVERIFY2(*single->endTime == movedTo.addSecs(3600), qPrintable(where));
            const std::optional<Event> sized = events->getById(QStringLiteral("sized"));
            QVERIFY2(sized->startTime == nine, qPrintable(where));
            QVERIFY2(*sized->endTime == nine.addSecs(90 * 60), qPrintable(where + sized->endTime->toString(Qt::ISODate)));
            const QList<Event> overrides = events->getOverrides(QStringLiteral("series-uid"), calendarId);
            QCOMPARE(overrides.size(), 1);
            QVERIFY2(overrides.first().startTime == movedTo,
                     qPrintable(where + overrides.first().startTime.toString(Qt::ISODate)));
            QVERIFY2(*overrides.first().endTime == movedTo.addSecs(3600), qPrintable(where));
            // The series shows the moved occurrence there, and every other one at 09:00 of the
            // series' zone.
            QList<QDateTime> starts;
            for (const Event &occurrence : expandRecurrences(events->getForCalendar(calendarId),
                                                             nine.addDays(-3), nine.addDays(10))) {
                if (occurrence.uid == series.uid)
                    starts.append(occurrence.startTime);
            }
            std::sort(starts.begin(), starts.end());
            QList<QDateTime> expected;
            for (int i = -2; i < 8; ++i)
                expected.append(i == 0 ? movedTo : QDateTime(day.addDays(i), QTime(9, 0), here));
            std::sort(expected.begin(), expected.end());
            QCOMPARE(starts, expected);
        };
        check("in the zone it was made in: ");
        if (QTest::currentTestFailed())
            return;
        machine.set("Asia/Kolkata");
        check("after a move to Kolkata: ");
    }

    void dragOntoClockChangeDay_data() { addClockChangeRows(); }

    // A half-hour event at the day's wall time on the day before, dragged one day on: it lands
    // where that wall time is read on the day the clocks change, keeps its length, and the move
    // can be undone.
    void dragOntoClockChangeDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, wall);
        QFETCH(QDateTime, instant);
        MachineZone machine(zone);
        const QTimeZone here(zone);
        Event event = timedRow(QStringLiteral("single"), zonedWallTime(date.addDays(-1), wall, here), QString::fromUtf8(zone));
        event.endTime = event.startTime.addSecs(1800);
        QVERIFY(events->insert(event));

        ViewActionContext context;
        context.changes = changes.get();
        commitEventMove(context, nullptr, QStringLiteral("single"), event.startTime, 1, 0);
        const std::optional<Event> moved = events->getById(QStringLiteral("single"));
        QCOMPARE(moved->startTime.toUTC(), instant);
        QCOMPARE(moved->endTime->toUTC(), instant.addSecs(1800));
        QVERIFY(undo->canUndo());

        // A whole daily series dragged one day on starts there too.
        Event series = timedRow(QStringLiteral("series"), zonedWallTime(date.addDays(-1), wall, here), QString::fromUtf8(zone));
        series.endTime = series.startTime.addSecs(1800);
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=3");
        QVERIFY(events->insert(series));
        formsPort().changeRecurringTimes = [this](QWidget *, const Event &master, const QDateTime &instanceStart,
                                                  const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
            QVERIFY(changes->changeRecurringTimes(master, instanceStart, newStart, newEnd, RecurringEditScope::AllEvents));
        };
        commitEventMove(context, nullptr, QStringLiteral("series"), series.startTime, 1, 0);
        const QList<Event> shown = expandRecurringEvent(*events->getById(QStringLiteral("series")), instant.addDays(-2),
                                                        instant.addDays(4));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.first().startTime.toUTC(), instant);
        QCOMPARE(shown.first().endTime->toUTC(), instant.addSecs(1800));
    }

private:
    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<UndoStack> undo;
    std::unique_ptr<CalendarChanges> changes;
};

CALENDAR_TEST_MAIN(TestEventTimeChange)
#include "tst_eventtimechange.moc"
