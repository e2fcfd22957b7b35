// The reminder check on the GUI thread: the first check after the program was closed for 30 days
// over 300 daily meetings with reminders and 3,000 single events, beside its floor, the same
// check with nothing overdue. Each absence round checks 30 days after the one before, so every
// round finds 30 days of every series overdue. Beside them, the check over 50,000 single events'
// reminders missed in the past year, or ahead in the next.

#include "app/appstate.h"
#include "app/notificationservice.h"
#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int seriesCount = 300;
constexpr int singleCount = 3000;
const QString calendarId = QStringLiteral("velmora-personal-default");

Event eventWithReminder(const QString &id, const QDateTime &start, int minutesBefore, const QString &rule)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = QStringLiteral("Meeting ") + id;
    event.startTime = start;
    event.endTime = start.addSecs(1800);
    event.recurrenceRule = rule;
    event.timezone = QStringLiteral("UTC");
    Reminder reminder;
    reminder.minutesBefore = minutesBefore;
    event.reminders = {reminder};
    return event;
}

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<AppState> state;
    std::unique_ptr<NotificationService> service;
    QDateTime lastCheck;

    Fixture()
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime today(now.date(), QTime(0, 0), Qt::UTC);
        const bool written = state->events->writeBatch([&] {
            for (int i = 0; i < seriesCount; ++i) {
                // Meetings through the working day, every day, since two months ago.
                const QDateTime start = today.addDays(-60).addSecs(3600LL * 8 + 120LL * i);
                if (!state->events->insert(eventWithReminder(QStringLiteral("series-%1").arg(i), start, 15,
                                                             QStringLiteral("FREQ=DAILY"))))
                    return false;
            }
            for (int i = 0; i < singleCount; ++i) {
                // From two months ago to two months ahead.
                const QDateTime start = today.addDays(-60 + (i % 120)).addSecs(3600LL * 7 + 300LL * (i % 150));
                if (!state->events->insert(eventWithReminder(QStringLiteral("single-%1").arg(i), start, 10, QString())))
                    return false;
            }
            return true;
        });
        if (!written)
            std::abort();
        service = std::make_unique<NotificationService>(state.get(), nullptr);
        lastCheck = now;
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Checks, each `step` seconds after the one before, with the machine's load beside the times.
void checkEvery(benchmark::State &bench, qint64 step)
{
    Fixture &data = fixture();
    for (auto _ : bench) {
        data.lastCheck = data.lastCheck.addSecs(step);
        data.service->pollAt(data.lastCheck.toLocalTime());
    }
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        bench.counters["load_avg_1m"] = load[0];
}

// The first check after 30 days closed: every series is 30 days overdue.
void BM_ReminderCheckAfterAbsence(benchmark::State &bench)
{
    checkEvery(bench, 30LL * 24 * 3600);
}
BENCHMARK(BM_ReminderCheckAfterAbsence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The floor: the same check 30 s after the last one, with nothing overdue.
void BM_ReminderCheckNoAbsence(benchmark::State &bench)
{
    checkEvery(bench, 30);
}
BENCHMARK(BM_ReminderCheckNoAbsence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A file of its own holding 50,000 single events with a reminder each, unacknowledged: their
// starts over the past year (missed while the program was closed, as an imported history with
// alarms), or over the year ahead. A check every 30 s after the first, which settles what the
// history can no longer show; the first check's time is a counter.
struct History
{
    static constexpr int eventCount = 50000;

    QTemporaryDir folder;
    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<NotificationService> service;
    QDateTime lastCheck;
    double firstCheckMs = 0;

    explicit History(bool ahead)
    {
        database = std::make_unique<Database>(ahead ? QStringLiteral("bench-ahead") : QStringLiteral("bench-missed"));
        if (!database->open(folder.filePath(QStringLiteral("calendar.db"))) || !database->migrate())
            std::abort();
        events = std::make_unique<EventRepository>(database.get());
        // The events' calendar row is of no concern to the check.
        QSqlQuery(database->connection()).exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const bool written = events->writeBatch([&] {
            for (int i = 0; i < eventCount; ++i) {
                const qint64 offset = 600 + (365LL * 24 * 3600 * i) / eventCount;
                const QDateTime start = ahead ? now.addSecs(3 * 3600 + offset) : now.addSecs(-offset);
                if (!events->insert(eventWithReminder(QStringLiteral("h-%1").arg(i), start, 10, QString())))
                    return false;
            }
            return true;
        });
        if (!written)
            std::abort();
        service = std::make_unique<NotificationService>(database.get(), events.get(), nullptr, nullptr, nullptr);
        lastCheck = now;
        QElapsedTimer first;
        first.start();
        service->pollAt(lastCheck.toLocalTime());
        firstCheckMs = double(first.nsecsElapsed()) / 1e6;
    }
};

// 50,000 reminders missed over the past year (argument 0) or ahead over the next year (1): a
// check 30 s after the one before, beside BM_ReminderCheckNoAbsence.
void BM_ReminderCheckHistory(benchmark::State &bench)
{
    static History missed(false);
    static History ahead(true);
    History &history = bench.range(0) == 0 ? missed : ahead;
    for (auto _ : bench) {
        history.lastCheck = history.lastCheck.addSecs(30);
        history.service->pollAt(history.lastCheck.toLocalTime());
    }
    bench.counters["first_check_ms"] = history.firstCheckMs;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        bench.counters["load_avg_1m"] = load[0];
}
BENCHMARK(BM_ReminderCheckHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
