// The sync of a service calendar of 5,000 events against a loopback stand-in for the maker's
// sync service (kept-alive HTTP/1.1, canned answers).
//
// Timed: the first pull into an empty database, against its floor in the same run (parsing
// the same 5,000 iCalendar texts with parseIcsEvents plus one EventRepository::writeBatch of
// the records); a pull with nothing new; a push of 5,000 pending rows; a move of a local
// calendar of 5,000 events onto the service. The first pull also reports the longest stretch
// the event loop was kept busy (`longest_block_ms`, from a 5 ms probe timer).
#include "account/apiclient.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "cloudsync/calendarupgradeservice.h"
#include "cloudsync/syncclient.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/keepaliveserver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

constexpr int eventCount = 5000;
const QString calendarId = QStringLiteral("cal");

// Everything follows from the index, so ids and UIDs are unique and equal in every run.
Event generatedEvent(int i)
{
    Event event;
    event.id = QStringLiteral("ev-%1").arg(i);
    event.calendarId = calendarId;
    event.uid = QStringLiteral("uid-%1@bench.example").arg(i);
    event.title = QStringLiteral("Meeting %1").arg(i);
    event.description = QStringLiteral("Agenda item %1: review, plan and follow up.").arg(i);
    event.location = QStringLiteral("Room %1").arg(i % 40);
    // Starts are 90 minutes apart and events last an hour, so they never overlap. Event 16 starts
    // 24 hours after the first.
    event.startTime = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(i) * 5400);
    event.endTime = event.startTime.addSecs(3600);
    event.created = event.lastModified = event.startTime;
    // Must come after the other fields are set, since the text is made from them.
    event.rawIcalendar = eventToIcs(event);
    return event;
}

// The list is built on the first call and then shared. Callers get a const reference and copy an
// event before changing it, as addPending() does.
const QList<Event> &events()
{
    static const QList<Event> list = [] {
        QList<Event> all;
        for (int i = 0; i < eventCount; ++i)
            all.append(generatedEvent(i));
        return all;
    }();
    return list;
}

// The answer to a full pull, serialized once and sent again for each request. Its timestamp of
// 5000 is the same as in the empty answer of server().
const QByteArray &fullPull()
{
    static const QByteArray body = [] {
        QJsonArray list;
        for (const Event &event : events())
            list.append(QJsonObject{{"uid", event.uid}, {"raw_icalendar", event.rawIcalendar}, {"etag", "e1"}});
        return QJsonDocument(QJsonObject{{"events", list}, {"timestamp", 5000}}).toJson(QJsonDocument::Compact);
    }();
    return body;
}

// One server for all benchmarks, started on first use. A GET for events is answered with the full
// list, or with an empty one if the request head contains "since="; anything else gets a fixed
// etag, so each write appears accepted.
KeepAliveServer &server()
{
    static KeepAliveServer instance([](const QByteArray &head, const QByteArray &) {
        if (head.startsWith("GET ") && head.contains("/events")) {
            if (head.contains("since="))
                return QByteArray(R"({"events":[],"timestamp":5000})");
            return fullPull();
        }
        return QByteArray(R"({"etag":"e2"})");
    });
    return instance;
}

// One device: a database file of its own with the stores and the sync API client.
struct Bench
{
    // The counter gives every Bench a different database name, so one can be created while the
    // program still holds traces of an earlier one. The api member uses the token manager and is
    // therefore declared after it.
    Bench()
        : database(QStringLiteral("bench-%1").arg(++serial))
        , tokens(std::make_unique<VelAccount::InMemoryTokenStore>(
                     "app.velmora.bench", std::make_shared<VelAccount::InMemoryTokenStore::Vault>()),
                 nullptr)
        , api(&tokens, nullptr)
    {
        database.open(folder.path() + QStringLiteral("/bench.db"));
        database.migrate();
        Account account;
        account.id = "acc";
        account.name = "Velmora";
        account.type = AccountKind::Velmora;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        accounts.insert(account);
        tokens.setTokens(QStringLiteral("a.eyJleHAiOjQxMDI0NDQ4MDB9."), QStringLiteral("r"));
        // Sends the client's requests to the loopback server, which the first call to server()
        // creates.
        api.setBaseUrl(server().url(QStringLiteral("/sync/v1")));
    }

    // The id is fixed, so a Bench holds one calendar. The URL decides whether it is a local or a
    // service calendar, and the cursor is stored as its sync token.
    void addCalendar(const QString &url, const QString &cursor = {})
    {
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = "acc";
        calendar.url = url;
        calendar.name = "Bench";
        calendar.syncEnabled = true;
        calendar.deltaSyncToken = cursor;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        calendars.insert(calendar);
    }

    // Inserts copies of the shared events, marked as pending, in one batch. A failed insert
    // returns false from the callback and ends the batch early.
    void addPending()
    {
        eventStore.writeBatch([&] {
            for (Event event : ::events()) {
                event.syncStatus = SyncStatus::Pending;
                if (!eventStore.insert(event))
                    return false;
            }
            return true;
        });
    }

    // The pointers lead into this Bench, so it must outlive the work done by whoever receives
    // them.
    CloudSyncStores stores()
    {
        return CloudSyncStores{&database, &accounts, &calendars, &eventStore, &tasks};
    }

    // One syncCalendar to its end; the longest event-loop block meanwhile, in ms.
    qint64 sync()
    {
        // A success and a failure both end the wait, and the result does not tell them apart.
        // Benchmarks that need to know look at the stored rows afterwards.
        Velmora::SyncClient client(stores(), &api);
        bool ended = false;
        QObject::connect(&client, &Velmora::SyncClient::calendarSyncCompleted, [&] { ended = true; });
        QObject::connect(&client, &Velmora::SyncClient::calendarSyncFailed, [&] { ended = true; });
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer probe;
        // An idle loop gives gaps of about 5 ms, so smaller results say nothing about blocking.
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        sinceTick.start();
        probe.start();
        client.syncCalendar(*calendars.getById(calendarId));
        QEventLoop loop;
        // Waiting on a flag also works if a signal is emitted within syncCalendar() itself: the
        // loop is then skipped. WaitForMoreEvents sleeps between events instead of spinning.
        while (!ended)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        // The time since the last tick is included, because a long step that ends the sync leaves
        // the probe no chance to fire. With a longest gap of 12 ms and 30 ms since the last tick
        // the result is 30.
        return std::max(longest, sinceTick.elapsed());
    }

    static inline int serial = 0;
    // Declared before the database, so the folder is removed only after the database object is
    // destroyed.
    QTemporaryDir folder;
    Database database;
    AccountRepository accounts{&database};
    CalendarRepository calendars{&database};
    EventRepository eventStore{&database};
    TaskRepository tasks{&database};
    VelAccount::TokenManager tokens;
    VelAccount::ApiClient api;
};

// The lower bound for BM_FirstPull: the same texts are parsed and the same number of rows written,
// without HTTP, JSON or the sync client.
void BM_FloorParseAndWrite(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        bench->addCalendar(QStringLiteral("velmora://cal"));
        state.ResumeTiming();
        QList<Event> parsed;
        parsed.reserve(eventCount);
        for (const Event &event : events()) {
            // value(0) gives a default event instead of failing if nothing was parsed. The row id
            // and the calendar id are then set from the source event.
            Event record = parseIcsEvents(event.rawIcalendar).value(0);
            record.id = event.id;
            record.calendarId = calendarId;
            parsed.append(record);
        }
        bench->eventStore.writeBatch([&] {
            for (const Event &event : std::as_const(parsed)) {
                if (!bench->eventStore.insert(event))
                    return false;
            }
            return true;
        });
        // Closing the database and deleting its folder stay out of the measured time.
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void BM_FirstPull(benchmark::State &state)
{
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        bench->addCalendar(QStringLiteral("velmora://cal"));
        state.ResumeTiming();
        longest = std::max(longest, bench->sync());
        state.PauseTiming();
        // sync() also returns after a failure, so the row count shows whether the pull really
        // stored everything.
        if (bench->eventStore.getForCalendar(calendarId).size() != eventCount)
            state.SkipWithError("not every event was stored");
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = double(longest);
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void BM_PullNothingNew(benchmark::State &state)
{
    Bench bench;
    bench.addCalendar(QStringLiteral("velmora://cal"));
    // The full pull happens here, outside the timed loop.
    bench.sync();
    for (auto _ : state)
        bench.sync();
}

void BM_Push(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        // The cursor equals the timestamp in the server's answers, as if the calendar had been
        // pulled before; the work left is the 5,000 pending rows.
        bench->addCalendar(QStringLiteral("velmora://cal"), QStringLiteral("5000"));
        bench->addPending();
        state.ResumeTiming();
        bench->sync();
        state.PauseTiming();
        // A row still pending after the sync was not pushed, and the measured time would then
        // stand for less work.
        if (!bench->eventStore.getPending(calendarId).isEmpty())
            state.SkipWithError("rows were left pending");
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void BM_Move(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        bench->addCalendar(QStringLiteral("local://calendar/cal"));
        bench->addPending();
        state.ResumeTiming();
        Velmora::CalendarUpgradeService service(bench->stores(), &bench->api);
        // Two flags are needed here: ended stops the wait in both cases, while completed is set by
        // success alone and is checked after the loop.
        bool ended = false;
        bool completed = false;
        QObject::connect(&service, &Velmora::CalendarUpgradeService::upgradeCompleted, [&] { ended = completed = true; });
        QObject::connect(&service, &Velmora::CalendarUpgradeService::upgradeFailed, [&] { ended = true; });
        service.upgradeCalendar(*bench->calendars.getById(calendarId));
        QEventLoop loop;
        while (!ended)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (!completed)
            state.SkipWithError("the move failed");
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

} // namespace

// No iteration count is given, so the library repeats each benchmark until the timing is stable
// enough. Real time also counts the waits in the event loop, which use hardly any CPU time.
BENCHMARK(BM_FloorParseAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PullNothingNew)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Push)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Has to exist before the benchmarks run, as they create the server, the timers and the event
    // loops on first use.
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
