// The occurrence source over the generated 100,000-event file: navigating to a new day, week and
// month with warm caches, the reload after one event is edited, after a notice naming calendars
// not known or after a change of calendars, a year, the first week after start (cold caches),
// the filter rules over 20,000 occurrences, and the floor: an index range scan of the same rows
// through the SQLite C API plus expanding the same series to starts only.
// Peak heap of the source with a month loaded is reported as a counter.
#include "app/occurrencesource.h"
#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/storedtime.h"
#include "storage/viewrepository.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <memory>

// Heap accounting for the peak-memory figure: every allocation of the process passes through
// these wrappers around glibc's allocator.
extern "C" {
// glibc's own entry points to its allocator. The wrappers below replace malloc and its relatives
// for the whole process, so they must call these names; calling malloc from inside malloc would
// recurse without end.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {

// Bytes now allocated, in usable block sizes. Any thread may allocate, hence the atomics; their
// constant initialisation also matters, since allocations can arrive before dynamic initialisation
// has run.
std::atomic<long long> heapInUse{0};
// Highest value heapInUse has reached since the last reset. BM_SourceMonthMemory lowers it to the
// current level before it measures.
std::atomic<long long> heapPeak{0};

// Counts the block's usable size rather than the size asked for, because noteFreed gets only the
// pointer and must subtract exactly what was added here. If a request for 20 bytes yields 24
// usable ones, 24 are added and later 24 subtracted.
void noteAllocated(void *block)
{
    // A failed allocation returns null and must leave both counts as they are.
    if (!block)
        return;
    const long long size = static_cast<long long>(malloc_usable_size(block));
    // fetch_add returns the value before the addition, so size is added once more to get the total
    // that includes this block.
    const long long now = heapInUse.fetch_add(size) + size;
    long long peak = heapPeak.load();
    // A failed exchange loads the current peak into peak, so the test is repeated against the
    // newest value. With now 120 and peak 100, if another thread stores 130 first, the exchange
    // fails, peak becomes 130 and the loop ends without lowering it.
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

// Must run before the block is released, since malloc_usable_size reads the bookkeeping of a live
// block. Null is ignored, as free(nullptr) is legal.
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
    // The check for overflow of count * size is left to glibc; it answers null, which
    // noteAllocated skips.
    void *block = __libc_calloc(count, size);
    noteAllocated(block);
    return block;
}
void *realloc(void *old, size_t size)
{
    // The old size has to be read before the call, because a successful realloc may already have
    // released the old block. Growing a block from 100 to 160 usable bytes thus subtracts 100 and
    // then adds 160.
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
    // Goes through the memalign wrapper, which does the counting; noting the block here as well
    // would count it twice.
    return memalign(alignment, size);
}
// Reports failure through its return value and leaves *out untouched then. The block is counted
// once, inside memalign.
int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *block = memalign(alignment, size);
    if (!block)
        return 12; // ENOMEM
    *out = block;
    return 0;
}
}

namespace {

// The stores and the source over one connection.
struct Stores
{
    // Opens the file without migrating it, so the schema must exist already. Callers that open
    // several Stores in one run give each its own connection name.
    explicit Stores(const QString &path, const QString &connectionName)
        : database(std::make_unique<Database>(connectionName))
    {
        if (!database->open(path))
            std::abort();
        events = std::make_unique<EventRepository>(database.get());
        calendars = std::make_unique<CalendarRepository>(database.get());
        accounts = std::make_unique<AccountRepository>(database.get());
        filterRules = std::make_unique<FilterRuleRepository>(database.get());
        views = std::make_unique<ViewRepository>(database.get());
        source = std::make_unique<OccurrenceSource>(events.get(), calendars.get(), accounts.get(), filterRules.get(),
                                                    views.get());
        source->setActiveViewId(QStringLiteral("all-calendars"));
    }

    // Takes the objects down in the reverse order of their construction: the source was given raw
    // pointers to the repositories, and they to the database, so whatever is pointed to goes last.
    ~Stores()
    {
        source.reset();
        views.reset();
        filterRules.reset();
        accounts.reset();
        calendars.reset();
        events.reset();
        database.reset();
    }

    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<ViewRepository> views;
    std::unique_ptr<OccurrenceSource> source;
};

// The destructor body closes the bare connection first; then the members go in reverse order of
// declaration, so the stores are closed before dir removes the folder with the file. Keep dir the
// first member.
struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<Stores> stores;
    // A second connection to the same file, past the repositories: BM_Floor reads through it, and
    // BM_ReloadAfterUnknownNotice writes rows through it that the stores did not write themselves.
    sqlite3 *bare = nullptr;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        stores = std::make_unique<Stores>(data.path, QStringLiteral("bench"));
        BenchData::check(sqlite3_open_v2(data.path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr), bare,
                         "open");
    }

    ~Fixture()
    {
        sqlite3_close(bare);
    }
};

// A global pointer rather than a function's static object, so that main can destroy the fixture
// while the application object still exists.
std::unique_ptr<Fixture> theFixture;

// Builds the fixture on the first call, which takes the whole data generation. main makes that
// call before the benchmarks run, so none of them pays for it.
Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// The values travel as benchmark arguments and index the names in spanName, so the order here and
// there must agree.
enum Span { Day, Week, Month, Year };

// There is no range check: span must be one of the four Span values.
const char *spanName(int span)
{
    static const char *const names[] = {"day", "week", "month", "year"};
    return names[span];
}

// The k-th range of a kind, walking back from the busiest one (the data ends soon after), in
// local time.
std::pair<QDateTime, QDateTime> rangeOf(int span, int k)
{
    const Fixture &f = fixture();
    QDate first;
    QDate last;
    switch (span) {
    case Day:
        // k = 0 gives the busiest range itself, larger k earlier ones.
        first = f.data.busiestDay.addDays(-k);
        last = first.addDays(1);
        break;
    case Week:
        first = f.data.busiestWeek.addDays(-7 * k);
        last = first.addDays(7);
        break;
    case Month:
        first = f.data.busiestMonth.addMonths(-k);
        last = first.addMonths(1);
        break;
    // Stands for Year. k % 3 keeps to three calendar years, so k = 1 is the year before the
    // busiest month's, and k = 3 is the same year as k = 0.
    default:
        first = QDate(f.data.busiestMonth.year() - k % 3, 1, 1);
        last = first.addYears(1);
        break;
    }
    // Both ends are local midnights, and the second is the midnight after the last day, so
    // neighbouring ranges share a boundary and leave no gap.
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0))};
}

// Waits for the store's coalesced change notice to reach the source.
void settle(Stores &stores)
{
    // The notice is delivered from the event loop, so one has to run here. Call this straight
    // after the write: if the notice had already gone out, the wait would last until the timer.
    QEventLoop loop;
    QObject::connect(stores.source.get(), &OccurrenceSource::changed, &loop, &QEventLoop::quit);
    // Ends the wait after a second if no notice comes. With the loop as its context, the timer is
    // dropped when the loop is destroyed.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Arg 0: the span. Arg 1: 1 to load as the year view does, without reminders and attendees.
void BM_Navigate(benchmark::State &state)
{
    Fixture &f = fixture();
    const int span = int(state.range(0));
    const ChildRows childRows = state.range(1) != 0 ? ChildRows::Omitted : ChildRows::Included;
    const QStringList ids = f.stores->source->activeCalendarIds();
    // Fills the caches from range 0 outside the timing; the timed rounds start at k = 1.
    f.stores->source->load(rangeOf(span, 0).first, rangeOf(span, 0).second, ids, childRows);  // warm
    int k = 1;
    qsizetype shown = 0;
    for (auto _ : state) {
        const auto [from, to] = rangeOf(span, k);
        const Occurrences loaded = f.stores->source->load(from, to, ids, childRows);
        shown = loaded.events.size();
        benchmark::DoNotOptimize(loaded.events.constData());
        // Cycles through 1 to 24: 23 gives 24, and 24 gives 1. Range 0, loaded as warm-up, is left
        // out, though for years k = 3 names the same year again.
        k = k % 24 + 1;
    }
    // The count of the last range loaded, not a sum or a mean over the rounds.
    state.counters["occurrences"] = double(shown);
    state.SetLabel(std::string(spanName(span)) + (childRows == ChildRows::Omitted ? ", as the year view loads it" : ""));
}

void BM_ReloadAfterEdit(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Week, 0);
    Occurrences loaded = f.stores->source->load(from, to);
    // value() returns a default Event when the index is out of range, so an empty week leads to a
    // lookup with an empty id instead of a read past the end.
    std::optional<Event> edited = f.stores->events->getById(loaded.events.value(loaded.events.size() / 2).id);
    if (!edited) {
        state.SkipWithError("no event to edit");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The round number makes each title differ from the one before, so every update changes
        // the row.
        edited->title = QStringLiteral("Edited %1").arg(++round);
        f.stores->events->update(*edited);
        // The source has to hear of the edit before the clock resumes; otherwise the timed load
        // could run ahead of the notice.
        settle(*f.stores);
        state.ResumeTiming();
        loaded = f.stores->source->load(from, to);
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(loaded.events.size());
}

// A year loaded one calendar at a time, as the year view does (without reminders and attendees); after
// one event is edited it loads again only the calendars the notice names.
void BM_YearPerCalendarReloadAfterEdit(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Year, 0);
    // One answer per calendar id. A later insert under the same id replaces that calendar's part
    // and leaves the others alone.
    QHash<QString, Occurrences> parts;
    for (const QString &id : f.data.calendarIds)
        parts.insert(id, f.stores->source->load(from, to, {id}, ChildRows::Omitted));
    std::optional<Event> edited;
    for (const Occurrences &part : std::as_const(parts)) {
        for (const Event &event : part.events) {
            // Neither a series nor an override of one occurrence, so the edit concerns a single
            // plain event. QHash has no fixed order, so the event picked may differ between runs.
            if (event.recurrenceRule.isEmpty() && event.recurrenceId.isEmpty()) {
                edited = f.stores->events->getById(event.id);
                break;
            }
        }
        // The break above leaves only the inner loop; this one ends the search over the calendars.
        if (edited)
            break;
    }
    if (!edited) {
        state.SkipWithError("no event to edit");
        return;
    }
    QSet<QString> named;
    // Declared after named and therefore destroyed before it, which cuts the connection while the
    // set the lambda refers to still exists. Without it, edits in later benchmarks would write
    // into a dead set.
    QObject context;
    QObject::connect(f.stores->source.get(), &OccurrenceSource::eventsChanged, &context,
                     [&named](const QSet<QString> &calendarIds, ChangeOrigin) { named.unite(calendarIds); });
    int round = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Names from the round before would otherwise pile up, and the timed part would reload
        // more calendars than this edit touched.
        named.clear();
        edited->title = QStringLiteral("Edited %1").arg(++round);
        f.stores->events->update(*edited);
        settle(*f.stores);
        state.ResumeTiming();
        for (const QString &id : std::as_const(named))
            parts.insert(id, f.stores->source->load(from, to, {id}, ChildRows::Omitted));
        // Adding up all parts belongs to the timed work; it visits the calendars, not their
        // events.
        shown = 0;
        for (const Occurrences &part : std::as_const(parts))
            shown += part.events.size();
    }
    state.counters["occurrences"] = double(shown);
}

// The busy month reloaded after a notice naming calendars not known: arg 0, one that no write of
// this file made (a relayed notice; the stores' write counts show nothing changed); arg 1, a
// change made with plain SQL and announced for calendars not known, after which every calendar
// is read again.
void BM_ReloadAfterUnknownNotice(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Month, 0);
    const bool written = state.range(0) != 0;
    Occurrences loaded = f.stores->source->load(from, to);
    const QString edited = loaded.events.value(loaded.events.size() / 2).id;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (written) {
            // Written through the bare connection, so the repository has no part in the change and
            // learns of it only from the notice below.
            sqlite3_stmt *statement = nullptr;
            BenchData::check(sqlite3_prepare_v2(f.bare, "UPDATE events SET title = ? WHERE id = ?", -1, &statement,
                                                nullptr),
                             f.bare, "prepare");
            const QByteArray title = QStringLiteral("Plain %1").arg(++round).toUtf8();
            const QByteArray id = edited.toUtf8();
            sqlite3_bind_text(statement, 1, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            // sqlite3_step answers SQLITE_DONE for a finished UPDATE, not SQLITE_OK, so the result
            // is translated before it is checked.
            BenchData::check(sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR, f.bare, "update");
            sqlite3_finalize(statement);
            // The null string stands for calendars not known; the notice is coalesced, hence the
            // wait after it.
            f.stores->events->notifyChanged(QString());
            settle(*f.stores);
        } else {
            // Emits the repository's signal directly with no row written. It does not wait as the
            // other branch does: directly connected slots have run by the time emit returns.
            emit f.stores->events->eventsChanged({QString()}, ChangeOrigin::Sync);
        }
        state.ResumeTiming();
        loaded = f.stores->source->load(from, to);
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(loaded.events.size());
    state.SetLabel(written ? "plain change announced" : "nothing written");
}

// The busy month reloaded after a calendar's sync state is stored, as every sync round does: a
// change of calendars that leaves every event as it was.
void BM_ReloadAfterCalendarChange(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Month, 0);
    Occurrences loaded = f.stores->source->load(from, to);
    const QString calendarId = f.data.calendarIds.value(0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new tag each round, so the stored state really differs from the last one.
        f.stores->calendars->updateSyncState(calendarId, QStringLiteral("ctag-%1").arg(++round), QString(), QString());
        state.ResumeTiming();
        loaded = f.stores->source->load(from, to);
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(loaded.events.size());
}

void BM_FirstWeekCold(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Week, 3);
    int round = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New stores on a connection of their own have empty caches. Only the program's caches are
        // cold: nothing here clears the operating system's file cache.
        auto stores = std::make_unique<Stores>(f.data.path, QStringLiteral("cold-%1").arg(++round));
        state.ResumeTiming();
        const Occurrences loaded = stores->source->load(from, to);
        shown = loaded.events.size();
        benchmark::DoNotOptimize(loaded.events.constData());
        state.PauseTiming();
        // Closing the stores is kept out of the timing. The answer itself lives until the end of
        // the round and is freed with the clock running.
        stores.reset();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(shown);
}

void BM_ApplyFilterRules(benchmark::State &state)
{
    Fixture &f = fixture();
    QList<Event> occurrences;
    // Gathers whole years until 20,000 occurrences are reached. Since rangeOf repeats its three
    // years, k = 3 to 5 append the same occurrences again if the first three were not enough.
    for (int k = 0; occurrences.size() < 20000 && k < 6; ++k) {
        const auto [from, to] = rangeOf(Year, k);
        const QList<Event> stored = f.stores->events->getInRange(from, to, f.data.calendarIds);
        occurrences.append(expandRecurrences(stored, from, to));
    }
    // The minimum keeps resize from padding a shorter list with default events.
    occurrences.resize(std::min<qsizetype>(occurrences.size(), 20000));
    const QList<FilterRule> rules = f.stores->filterRules->getEnabled();
    for (auto _ : state) {
        // The list is passed as an lvalue, so it stays intact for the next round;
        // BM_ApplyFilterRulesOwnList hands its list over instead.
        FilteredEvents filtered = applyFilterRules(occurrences, rules);
        benchmark::DoNotOptimize(filtered.events.constData());
        state.PauseTiming();  // freeing the answer is the caller's work
        filtered = FilteredEvents();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(occurrences.size());
    state.counters["rules"] = double(rules.size());
}

// As the source runs it: on a list of its own, which keeps its records instead of copying them.
void BM_ApplyFilterRulesOwnList(benchmark::State &state)
{
    Fixture &f = fixture();
    QList<Event> occurrences;
    for (int k = 0; occurrences.size() < 20000 && k < 6; ++k) {
        const auto [from, to] = rangeOf(Year, k);
        occurrences.append(expandRecurrences(f.stores->events->getInRange(from, to, f.data.calendarIds), from, to));
    }
    occurrences.resize(std::min<qsizetype>(occurrences.size(), 20000));
    const QList<FilterRule> rules = f.stores->filterRules->getEnabled();
    for (auto _ : state) {
        state.PauseTiming();
        QList<Event> input = occurrences;
        // Copying a QList only shares its data. Detaching here makes the real copy while the clock
        // is stopped; otherwise the first write to the shared list would make it inside the timed
        // call.
        input.detach();
        state.ResumeTiming();
        FilteredEvents filtered = applyFilterRules(std::move(input), rules);
        benchmark::DoNotOptimize(filtered.events.constData());
        state.PauseTiming();
        filtered = FilteredEvents();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(occurrences.size());
    state.counters["rules"] = double(rules.size());
}

// The floor of a load: the rows the source reads for the range through a bare index range
// scan (same columns, same child rows; arg 1 set: none, as the year view reads), and the starts
// of the series the range needs.
void BM_Floor(benchmark::State &state)
{
    Fixture &f = fixture();
    const int span = int(state.range(0));
    const bool withChildRows = state.range(1) == 0;
    // Range 1 is the first one BM_Navigate times, so the two can be compared.
    const auto [from, to] = rangeOf(span, 1);
    // The series and their parsed rules are prepared once, outside the timing. rules and masters
    // run in parallel: rules.at(i) belongs to masters.at(i).
    const QList<Event> masters = f.stores->events->getUnbounded(f.data.calendarIds);
    QList<RecurrenceRule> rules;
    for (const Event &master : masters)
        rules.append(parseRRule(master.recurrenceRule));
    // The scan tests start_time alone, so the bounds are wider than the range: 3 days (259,200 s)
    // before its start and 1 day (86,400 s) after its end.
    const std::string lower = storedTimeBound(from, -3 * 86400).toStdString();
    const std::string upper = storedTimeBound(to, 86400).toStdString();
    std::string columns = BenchData::eventColumns;
    // Puts NULL in place of two columns instead of removing them, so the other columns keep their
    // positions. If a name is absent from the list, find returns npos and replace throws
    // std::out_of_range.
    for (const char *dropped : {"raw_icalendar,", "description,"})
        columns.replace(columns.find(dropped), std::string(dropped).size(), "NULL,");
    // Rows with a recurrence rule are left out, whether the column is NULL or empty otherwise,
    // because series are accounted for through masters below.
    const std::string sql = "SELECT " + columns + " FROM events WHERE start_time >= ? AND start_time < ? "
                            "AND deleted_at IS NULL AND COALESCE(recurrence_rule, '') = '' ORDER BY start_time";
    const std::string children =
        "SELECT id, event_id, minutes_before, action, acknowledged, trigger_time FROM reminders WHERE event_id = ?";
    const std::string attendees =
        "SELECT id, event_id, email, name, role, status, type, rsvp FROM attendees WHERE event_id = ?";
    size_t rows = 0;
    size_t starts = 0;
    for (auto _ : state) {
        sqlite3_stmt *scan = nullptr;
        sqlite3_stmt *reminders = nullptr;
        sqlite3_stmt *people = nullptr;
        BenchData::check(sqlite3_prepare_v2(f.bare, sql.c_str(), -1, &scan, nullptr), f.bare, "prepare scan");
        BenchData::check(sqlite3_prepare_v2(f.bare, children.c_str(), -1, &reminders, nullptr), f.bare, "prepare");
        BenchData::check(sqlite3_prepare_v2(f.bare, attendees.c_str(), -1, &people, nullptr), f.bare, "prepare");
        // SQLITE_STATIC makes no copy, which holds because lower and upper outlive the statement.
        sqlite3_bind_text(scan, 1, lower.data(), int(lower.size()), SQLITE_STATIC);
        sqlite3_bind_text(scan, 2, upper.data(), int(upper.size()), SQLITE_STATIC);
        std::vector<std::string> texts;
        rows = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 32; ++c) {
                // Fetch the text before asking for its byte count: the count then refers to the
                // UTF-8 form. An SQL NULL gives a null pointer and is skipped.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(scan, c));
                if (text)
                    texts.emplace_back(text, size_t(sqlite3_column_bytes(scan, c)));
            }
            if (!withChildRows)
                continue;
            const auto *id = reinterpret_cast<const char *>(sqlite3_column_text(scan, 0));
            for (sqlite3_stmt *child : {reminders, people}) {
                // The id points into the scan's current row and is valid only until that statement
                // moves on; SQLITE_TRANSIENT has SQLite take its own copy.
                sqlite3_bind_text(child, 1, id, -1, SQLITE_TRANSIENT);
                while (sqlite3_step(child) == SQLITE_ROW)
                    texts.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(child, 0)));
                // A statement that has been stepped must be reset before it takes the next event's
                // id; binding without that fails.
                sqlite3_reset(child);
            }
        }
        sqlite3_finalize(scan);
        sqlite3_finalize(reminders);
        sqlite3_finalize(people);
        starts = 0;
        for (qsizetype i = 0; i < masters.size(); ++i) {
            // A series that begins at or after the end of the range can have no start in it.
            if (masters.at(i).startTime >= to)
                continue;
            starts += size_t(generateOccurrenceStarts(rules.at(i), masters.at(i).startTime, to, from).size());
        }
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["rows"] = double(rows);
    state.counters["series_starts"] = double(starts);
    state.SetLabel(std::string(spanName(span)) + (withChildRows ? "" : ", no child rows"));
}

// Heap the source holds with a month loaded (its caches and the answer), from a cold start.
void BM_SourceMonthMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto [from, to] = rangeOf(Month, 0);
    double peakMiB = 0;
    double heldMiB = 0;
    int round = 0;
    for (auto _ : state) {
        // Built before the baseline is read, so the heap of the stores themselves is not part of
        // either figure.
        auto stores = std::make_unique<Stores>(f.data.path, QStringLiteral("memory-%1").arg(++round));
        const long long before = heapInUse.load();
        // Without this reset the peak would still be that of the data generation or an earlier
        // benchmark.
        heapPeak = before;
        {
            const Occurrences loaded = stores->source->load(from, to);
            // Read while loaded is alive, so it covers the answer together with what the source
            // keeps.
            heldMiB = double(heapInUse.load() - before) / (1024.0 * 1024.0);
            benchmark::DoNotOptimize(loaded.events.constData());
        }
        // The peak is a high-water mark, so freeing the answer has not lowered it: a baseline of
        // 50 MiB and a peak of 80 MiB give 30.
        peakMiB = double(heapPeak.load() - before) / (1024.0 * 1024.0);
        stores.reset();
    }
    state.counters["peak_heap_MiB"] = peakMiB;
    state.counters["held_with_answer_MiB"] = heldMiB;
}

} // namespace

BENCHMARK(BM_Navigate)->ArgsProduct({{Day, Week, Month}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed number of rounds, because each one waits for a notice outside the timing, which the
// library would not see when choosing a count. The edited titles stay in the shared file for the
// benchmarks that follow.
BENCHMARK(BM_ReloadAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Navigate)->ArgsProduct({{Year}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YearPerCalendarReloadAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ReloadAfterUnknownNotice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ReloadAfterCalendarChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FirstWeekCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ApplyFilterRules)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyFilterRulesOwnList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Floor)->ArgsProduct({{Day, Week, Month, Year}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
// The counterpart of BM_Navigate's year with argument 1: both leave out reminders and attendees.
BENCHMARK(BM_Floor)->ArgsProduct({{Year}, {1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SourceMonthMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    // Must exist before any benchmark runs, since settle relies on an event loop and a timer.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    // Forces the generation now; the time printed below covers it and the opening of the stores.
    const Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events (%d series, %d overrides) in %lld ms; busiest week %s\n",
                 f.data.eventCount, f.data.recurringCount, f.data.overrideCount, clock.elapsed(),
                 qPrintable(f.data.busiestWeek.toString(Qt::ISODate)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the connections and removes the folder before app goes out of scope.
    theFixture.reset();
    return 0;
}
