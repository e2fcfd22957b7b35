// The event store against the bare SQLite C API on the same file: range queries of a week, a
// month and a year over the generated 100,000 events (ten years, 20 calendars, 2,000 recurring
// series, two reminders and three attendees on a third of them), and a bulk write of 10,000
// events with their child rows. The floor runs the old range statement and reads the same rows
// and columns.
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/storedtime.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Heap accounting for the peak-memory figure: every allocation of the process (Qt and SQLite
// included) passes through these wrappers around glibc's allocator.
extern "C" {
// These are glibc's own entry points. The wrappers below have to call them, because a call to
// plain malloc or free from inside a wrapper would land in the wrapper again and recurse without
// end.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {

// Constant-initialized, so the counter is valid for allocations made before main, while other
// static objects are still being constructed.
std::atomic<long long> heapInUse{0};
// The high-water mark of heapInUse. It only rises by itself, so a benchmark sets it back to the
// current use just before the run it wants to measure.
std::atomic<long long> heapPeak{0};

// Counts the usable size of a block, not the requested one, because that is the figure noteFreed
// can ask for again without storing anything beside the block. It must not allocate, since that
// would re-enter the wrappers.
void noteAllocated(void *block)
{
    if (!block)
        return;
    // fetch_add returns the value before the addition, so the size is added once more to get the
    // total this thread has just produced.
    const long long now = heapInUse.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
                          static_cast<long long>(malloc_usable_size(block));
    // Raises the peak without a lock. A failed exchange reloads `peak`: with a peak of 100 and
    // `now` at 120, another thread storing 130 makes the exchange fail, `peak` becomes 130 and the
    // loop ends without lowering it.
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

// Must run before the block is released, because malloc_usable_size may only be asked about a live
// block.
void noteFreed(void *block)
{
    if (block)
        heapInUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    void *block = __libc_malloc(size);
    noteAllocated(block);
    return block;
}
void *calloc(size_t count, size_t size)
{
    void *block = __libc_calloc(count, size);
    noteAllocated(block);
    return block;
}
void *realloc(void *old, size_t size)
{
    // The old block is taken off the count first, as its size can't be asked for once it has been
    // reallocated. A null `old` is ignored by noteFreed, so realloc(nullptr, n) counts like
    // malloc(n).
    noteFreed(old);
    void *block = __libc_realloc(old, size);
    noteAllocated(block);
    return block;
}
void free(void *block)
{
    noteFreed(block);
    __libc_free(block);
}
void *memalign(size_t alignment, size_t size)
{
    void *block = __libc_memalign(alignment, size);
    noteAllocated(block);
    return block;
}
void *aligned_alloc(size_t alignment, size_t size)
{
    // Goes through the memalign wrapper, which already counts the block; counting it here too
    // would leave a surplus after free.
    return memalign(alignment, size);
}
int posix_memalign(void **out, size_t alignment, size_t size)
{
    // Counted by the memalign wrapper. Failure is reported through the return value, and `*out` is
    // then left untouched.
    void *block = memalign(alignment, size);
    if (!block)
        return 12; // ENOMEM
    *out = block;
    return 0;
}
}

namespace {

constexpr int calendarCount = 20;
constexpr int bulkCount = 10000;

using BenchData::bareInsert;
using BenchData::calendarId;
using BenchData::check;
using BenchData::eventColumns;
using BenchData::generatedEvent;
using BenchData::RowTexts;
using BenchData::rowTexts;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so `text` must stay
// alive and unchanged until the statement is done with it. A temporary string must not be passed
// here. Parameter indexes start at 1.
void bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

// The first half of the calendars, 0 to 9 of 20, so that the range queries have a calendar filter
// to apply.
QStringList selectedCalendars()
{
    QStringList ids;
    for (int i = 0; i < calendarCount / 2; ++i)
        ids.append(calendarId(i));
    return ids;
}

// Members are destroyed in reverse order: the repositories go before the database they point to,
// and the temporary directory goes last. `bare` is a raw handle that the struct doesn't close;
// main does that.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> repository;
    std::unique_ptr<EventRepository> oneThreadRepository;  // never splits a range read
    sqlite3 *bare = nullptr;
    std::vector<Event> bulk;
    std::vector<RowTexts> bulkRows;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("calendar.db"));
        if (!BenchData::createDatabase(path).ok)
            std::abort();
        database = std::make_unique<Database>();
        if (!database->open(path))
            std::abort();
        repository = std::make_unique<EventRepository>(database.get());
        oneThreadRepository = std::make_unique<EventRepository>(database.get(), nullptr, RangeSplit{0, 1});
        // The bulk events get a calendar of their own. selectedCalendars() doesn't list it, and
        // clearBulk() can delete by it without touching the generated events.
        QSqlQuery query(database->connection());
        query.exec(QStringLiteral("INSERT INTO calendars (id, account_id, url, name) "
                                  "VALUES ('cal-bulk', 'acc', 'local://cal-bulk', 'cal-bulk')"));
        // A second connection to the same file. Without the create flag it fails if the file isn't
        // there, so it has to come after createDatabase.
        check(sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr), bare, "open");
        // Moves what the write-ahead log holds into the database file and empties the log, so
        // set-up writes don't weigh on the first measurements.
        sqlite3_exec(bare, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);

        // The events are built here once, outside any timing, in two forms with the same content
        // and order: Event objects for the store and prepared texts for the floor.
        const QDateTime bulkBase(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < bulkCount; ++i) {
            bulk.push_back(generatedEvent(i, QStringLiteral("bulk-"), QStringLiteral("cal-bulk"), bulkBase, 365 * 86400LL,
                                          bulkCount));
            bulkRows.push_back(rowTexts(bulk.back()));
        }
    }

    // Removes the bulk rows so that the next iteration can insert the same ids again. Child rows
    // are found by the "bulk-" prefix of their event id. The checkpoint follows COMMIT because it
    // can't run inside a transaction. The deletes use the bare connection, and SQLite allows one
    // writer at a time, so the store's batch must have ended before the call.
    void clearBulk()
    {
        sqlite3_exec(bare,
                     "BEGIN; DELETE FROM reminders WHERE event_id LIKE 'bulk-%'; "
                     "DELETE FROM attendees WHERE event_id LIKE 'bulk-%'; "
                     "DELETE FROM events WHERE calendar_id = 'cal-bulk'; COMMIT; PRAGMA wal_checkpoint(TRUNCATE);",
                     nullptr, nullptr, nullptr);
    }
};

std::unique_ptr<Fixture> theFixture;

// Builds the fixture on first use, without a lock; main makes that first call before any benchmark
// runs.
Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

struct Range
{
    QDateTime from;
    QDateTime to;
};

// Calendar steps from 1 June 2020 in local time: 0 ends on 8 June, 1 on 1 July, and any other kind
// on 1 June 2021.
Range rangeOf(int kind)
{
    const QDateTime from(QDate(2020, 6, 1), QTime(0, 0), Qt::LocalTime);
    switch (kind) {
    case 0:
        return {from, from.addDays(7)};
    case 1:
        return {from, from.addMonths(1)};
    default:
        return {from, from.addYears(1)};
    }
}

const char *rangeName(int kind)
{
    return kind == 0 ? "week" : kind == 1 ? "month" : "year";
}

// What the floor keeps of a row: every column as the C API hands it over.
struct BareRow
{
    // A value lands in one of the two arrays, at its column's index; the other array keeps its
    // empty string or 0 there. The size must cover the column count passed to readRow.
    std::array<std::string, 32> texts;
    std::array<long long, 32> numbers{};
};

struct BareChild
{
    // Sized for the attendee query with its 8 columns; the reminder query fills the first 6.
    std::array<std::string, 8> texts;
    std::array<long long, 8> numbers{};
};

template<typename Row>
void readRow(sqlite3_stmt *statement, Row &row, int columns)
{
    // NULL leaves both arrays at their defaults. Text is copied because SQLite's pointer is valid
    // only until the next step or finalize, and the byte count is asked for after the text, so it
    // matches the form the text was returned in.
    for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_INTEGER) {
            row.numbers[c] = sqlite3_column_int64(statement, c);
        } else {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
            if (text)
                row.texts[c].assign(text, size_t(sqlite3_column_bytes(statement, c)));
        }
    }
}

// The floor of a range query: the store's statement and child queries through the C API.
size_t bareRange(sqlite3 *db, const Range &range, const QStringList &calendars)
{
    // A recurring event passes whatever its own end time is, since later occurrences can fall in
    // the range long after the first one ended.
    std::string sql = std::string("SELECT ") + eventColumns +
                      " FROM events WHERE start_time < ? AND (end_time IS NULL OR end_time = '' OR end_time > ? OR "
                      "(recurrence_rule IS NOT NULL AND recurrence_rule != '')) AND deleted_at IS NULL";
    sql += " AND calendar_id IN (";
    for (int i = 0; i < calendars.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ") ORDER BY start_time";
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db, "prepare range");
    // Named variables, not temporaries, because bindText keeps only pointers to them. The upper
    // bound is parameter 1, as the statement compares start_time first.
    const std::string upper = utf8(storedTimeBound(range.to, 86400));
    const std::string lower = utf8(storedTimeBound(range.from, -86400));
    bindText(statement, 1, upper);
    bindText(statement, 2, lower);
    // Filled completely before the first bind: a growing vector moves its strings, and short ones
    // carry their characters along, which would leave bound pointers dangling.
    std::vector<std::string> ids;
    for (const QString &id : calendars)
        ids.push_back(utf8(id));
    // Parameters 1 and 2 are the time bounds, so ten calendars take 3 to 12.
    for (size_t i = 0; i < ids.size(); ++i)
        bindText(statement, int(i) + 3, ids[i]);
    std::vector<BareRow> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows.emplace_back();
        readRow(statement, rows.back(), 32);
    }
    sqlite3_finalize(statement);

    // Maps an event id to its row's position, so each child row finds its owner in one lookup. It
    // relies on the id being the first of eventColumns.
    std::unordered_map<std::string, size_t> indexOf;
    for (size_t i = 0; i < rows.size(); ++i)
        indexOf.emplace(rows[i].texts[0], i);
    std::vector<std::vector<BareChild>> reminders(rows.size());
    std::vector<std::vector<BareChild>> attendees(rows.size());
    // SQLite limits the parameters of one statement, so the ids go in groups: 1,200 rows make
    // groups of 500, 500 and 200.
    const size_t chunk = 500;
    for (size_t first = 0; first < rows.size(); first += chunk) {
        const size_t count = std::min(chunk, rows.size() - first);
        std::string in;
        for (size_t i = 0; i < count; ++i)
            in += i ? ",?" : "?";
        const std::string queries[2] = {
            "SELECT id, event_id, minutes_before, action, acknowledged, trigger_time FROM reminders WHERE event_id IN (" +
                in + ") ORDER BY minutes_before ASC",
            "SELECT id, event_id, email, name, role, status, type, rsvp FROM attendees WHERE event_id IN (" + in +
                ") ORDER BY name, email"};
        for (int q = 0; q < 2; ++q) {
            sqlite3_stmt *children = nullptr;
            check(sqlite3_prepare_v2(db, queries[q].c_str(), -1, &children, nullptr), db, "prepare children");
            for (size_t i = 0; i < count; ++i)
                bindText(children, int(i) + 1, rows[first + i].texts[0]);
            while (sqlite3_step(children) == SQLITE_ROW) {
                BareChild child;
                readRow(children, child, q == 0 ? 6 : 8);
                // Column 1 is event_id in both child queries. Children are appended as they
                // arrive, so each event's list keeps the order of the query.
                const auto owner = indexOf.find(child.texts[1]);
                if (owner != indexOf.end())
                    (q == 0 ? reminders : attendees)[owner->second].push_back(std::move(child));
            }
            sqlite3_finalize(children);
        }
    }
    benchmark::DoNotOptimize(reminders.data());
    benchmark::DoNotOptimize(attendees.data());
    return rows.size();
}

void BM_RepositoryRange(benchmark::State &state)
{
    Fixture &f = fixture();
    const Range range = rangeOf(int(state.range(0)));
    const QStringList calendars = selectedCalendars();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<Event> events = f.repository->getInRange(range.from, range.to, calendars);
        found = events.size();
        benchmark::DoNotOptimize(events.constData());
    }
    // The peak is measured in one extra, untimed query. The lists from the loop are already freed,
    // so the baseline leaves them out and the difference is what this query adds at its highest
    // point.
    heapPeak = heapInUse.load();
    const long long before = heapInUse.load();
    {
        const QList<Event> events = f.repository->getInRange(range.from, range.to, calendars);
        benchmark::DoNotOptimize(events.constData());
    }
    state.counters["events"] = double(found);
    state.counters["peak_heap_MiB"] = double(heapPeak.load() - before) / (1024.0 * 1024.0);
    state.SetLabel(rangeName(int(state.range(0))));
}

// A year of the rows a range scan bounds, as the occurrence source reads them. Arg 0: 1 reads
// on one thread, 0 in as many parts as the machine allows (up to four). Arg 1: 1 without
// reminder and attendee rows.
void BM_BoundedYear(benchmark::State &state)
{
    Fixture &f = fixture();
    const Range range = rangeOf(2);
    const QStringList calendars = selectedCalendars();
    const bool oneThread = state.range(0) == 1;
    const ChildRows childRows = state.range(1) != 0 ? ChildRows::Omitted : ChildRows::Included;
    EventRepository &repository = oneThread ? *f.oneThreadRepository : *f.repository;
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<Event> events = repository.getBoundedInRange(range.from, range.to, calendars, false, childRows);
        found = events.size();
        benchmark::DoNotOptimize(events.constData());
    }
    state.counters["events"] = double(found);
    // Worked out here for the label alone: 8 ideal threads give "4 threads", 2 give "2 threads".
    // The repository isn't asked how many it used.
    const int threads = oneThread ? 1 : std::min(4, QThread::idealThreadCount());
    state.SetLabel(std::to_string(threads) + (threads == 1 ? " thread" : " threads")
                   + (childRows == ChildRows::Omitted ? ", without child rows" : ""));
}

void BM_BareSqliteRange(benchmark::State &state)
{
    Fixture &f = fixture();
    const Range range = rangeOf(int(state.range(0)));
    const QStringList calendars = selectedCalendars();
    size_t rows = 0;
    for (auto _ : state)
        rows = bareRange(f.bare, range, calendars);
    // Same method as in BM_RepositoryRange, so the two memory figures can be compared; here it
    // includes the floor's rows, id map and child vectors.
    heapPeak = heapInUse.load();
    const long long before = heapInUse.load();
    bareRange(f.bare, range, calendars);
    state.counters["rows"] = double(rows);
    state.counters["peak_heap_MiB"] = double(heapPeak.load() - before) / (1024.0 * 1024.0);
    state.SetLabel(rangeName(int(state.range(0))));
}

void BM_RepositoryBulkWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // All 10,000 inserts share one batch, and the first failing insert stops it by returning
        // false.
        const bool ok = f.repository->writeBatch([&] {
            for (const Event &event : f.bulk) {
                if (!f.repository->insert(event))
                    return false;
            }
            return true;
        });
        if (!ok)
            state.SkipWithError("bulk write failed");
        // The clean-up is kept out of the measured time, yet has to happen in each iteration
        // because the same events are inserted again.
        state.PauseTiming();
        f.clearBulk();
        state.ResumeTiming();
    }
    state.counters["events"] = bulkCount;
}

void BM_BareSqliteBulkWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        bareInsert(f.bare, f.bulkRows);
        state.PauseTiming();
        f.clearBulk();
        state.ResumeTiming();
    }
    state.counters["events"] = bulkCount;
}

} // namespace

// Real time is used because the CPU time of the calling thread would miss work done on other
// threads and waits for the disk.
BENCHMARK(BM_RepositoryRange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSqliteRange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
// Four runs: one thread or several, each with and without child rows.
BENCHMARK(BM_BoundedYear)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count of 5, or 50,000 inserted events. Left to itself the library chooses the count from
// the measured time, which doesn't include the paused clean-up.
BENCHMARK(BM_RepositoryBulkWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareSqliteBulkWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Creating the database takes long, so it is done here and not inside the first benchmark.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed by hand, and before the reset that deletes the directory holding the file.
    sqlite3_close(theFixture->bare);
    theFixture.reset();
    return 0;
}
