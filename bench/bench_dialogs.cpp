// The dialogs over the generated 100,000-event file:
//   - the agenda PDF of the busiest month (its occurrences read, ordered and drawn into a PDF
//     writer), against its floor in the same run: the occurrence source's load of that range and
//     a bare loop drawing the same lines (time and title, detail) into a PDF writer;
//   - a three-letter search over all time and every calendar, as the search worker runs it,
//     against the same statement stepped through the SQLite C API, and as Find Events asks it
//     over "All time" and "Next 30 days", series found by their occurrences (and over "Next 30
//     days" as the first search of a store, before any answer it keeps for the next);
//   - a word no event holds, as Find Events asks it as it opens and over "Next 30 days" and as
//     the palette asks it, against one pass over the table;
//   - the word typed into Find Events and its events listed, over "All time" (argument 0) and
//     "Next 30 days" (3): the time until every row is in the list (200 ms of it the pause in
//     typing), with the longest the GUI thread went without serving a 5 ms timer meanwhile;
//   - opening Preferences with 500 calendars (built and laid out, then closed).
#include "app/appstate.h"
#include "app/eventsearch.h"
#include "app/occurrencesource.h"
#include "dialogs/agendapdf.h"
#include "dialogs/searchdialog.h"
#include "dialogs/settingsdialog.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString searchText = QStringLiteral("mee");
const QString rareText = QStringLiteral("zqxjv");
constexpr int searchLimit = 300;

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    sqlite3 *bare = nullptr;
    QDate from;
    QDate to;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        BenchData::check(sqlite3_open_v2(data.path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr), bare,
                         "open");
        from = QDate(data.busiestMonth.year(), data.busiestMonth.month(), 1);
        to = from.addMonths(1).addDays(-1);
    }
    ~Fixture() { sqlite3_close(bare); }

    EventSearchScope searchScope() const
    {
        const QDateTime now = QDateTime::currentDateTime();
        EventSearchScope scope;
        scope.from = now.addDays(-3650);
        scope.to = now.addDays(3650);
        scope.calendarIds = allCalendarIds();
        return scope;
    }

    QStringList allCalendarIds() const
    {
        QStringList ids;
        for (const Calendar &calendar : state->occurrences->calendarList())
            ids.append(calendar.id);
        return ids;
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_AgendaPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    int printed = 0;
    for (auto _ : state) {
        f.state->occurrences->clearCache();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas canvas(painter, writer.resolution(), [&writer] { return writer.newPage(); });
        printed = renderAgendaPdf(canvas, QStringLiteral("Agenda"), f.from, f.to,
                                  agendaEntries(*f.state->occurrences, f.from, f.to));
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["events"] = printed;
}

// The floor: the same occurrences loaded and the same lines drawn in the same fonts (title, range,
// a header per day, two lines per event), without ordering, colours or layout rules.
void BM_AgendaPdfFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    qsizetype drawn = 0;
    for (auto _ : state) {
        f.state->occurrences->clearCache();
        const Occurrences found = f.state->occurrences->load(f.from.startOfDay(), f.to.addDays(1).startOfDay(),
                                                             f.state->occurrences->activeCalendarIds());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        const QFont base = painter.font();
        QFont big = base, header = base, line = base, small = base;
        big.setPointSize(20);
        header.setPointSize(11);
        header.setBold(true);
        line.setPointSize(10);
        small.setPointSize(9);
        const int lineHeight = QFontMetrics(big, &writer).height();
        const QRect page = painter.viewport();
        const auto draw = [&painter, &page](const QFont &font, int y, int height, const QString &text) {
            painter.setFont(font);
            painter.drawText(QRect(0, y, page.width(), height), Qt::AlignLeft | Qt::TextSingleLine, text);
        };
        draw(big, 0, lineHeight, QStringLiteral("Agenda"));
        draw(line, lineHeight, lineHeight, QStringLiteral("August 1, 2024  →  August 31, 2024  ·  3101 events"));
        int y = 2 * lineHeight;
        QDate lastDay;
        for (const Event &event : found.events) {
            if (y + 3 * lineHeight > page.height()) {
                writer.newPage();
                y = 0;
            }
            const QDate day = event.startTime.toLocalTime().date();
            if (day != lastDay) {
                draw(header, y, lineHeight, day.toString(QStringLiteral("dddd, MMM d")));
                y += lineHeight;
                lastDay = day;
            }
            draw(line, y, lineHeight, event.startTime.toString(QStringLiteral("h:mm AP")) + QStringLiteral("  ") + event.title);
            y += lineHeight;
            draw(small, y, lineHeight, event.location);
            y += lineHeight;
        }
        painter.end();
        drawn = found.events.size();
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["events"] = double(drawn);
}

void BM_SearchThreeLetters(benchmark::State &state)
{
    Fixture &f = fixture();
    EventRepository &events = *f.state->events;
    const EventSearchScope scope = f.searchScope();
    qsizetype found = 0;
    for (auto _ : state)
        found = events.search(searchText, searchLimit, scope).size();
    state.counters["rows"] = double(found);
}

// The same search as Find Events asks it, series found by their occurrences and shown at their
// next one: over "All time" without bounds (argument 0) and over "Next 30 days" (1), where every
// series begun earlier is looked up in the range, both asked again as typing asks them; and
// over "Next 30 days" as the first search of a store that has answered none before (2).
void BM_SearchSeriesRanges(benchmark::State &state)
{
    Fixture &f = fixture();
    const QDateTime now = QDateTime::currentDateTime();
    EventSearchScope scope;
    if (state.range(0) >= 1) {
        scope.from = now;
        scope.to = now.addDays(30);
    }
    scope.calendarIds = f.allCalendarIds();
    scope.shownFrom = now;
    const bool isFirstSearch = state.range(0) == 2;
    qsizetype found = 0;
    std::unique_ptr<EventRepository> fresh;
    for (auto _ : state) {
        if (isFirstSearch) {
            state.PauseTiming();
            fresh = std::make_unique<EventRepository>(f.state->database);
            state.ResumeTiming();
        }
        found = (fresh ? *fresh : *f.state->events).search(searchText, searchLimit, scope).size();
    }
    state.counters["rows"] = double(found);
}

// The floor: the store's statement stepped through the C API, every column read as text.
void BM_SearchThreeLettersFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    const EventSearchScope scope = f.searchScope();
    const std::string sql =
        QStringLiteral("SELECT %1 FROM events WHERE deleted_at IS NULL AND (title LIKE ?1 ESCAPE '\\' OR location "
                       "LIKE ?1 ESCAPE '\\' OR description LIKE ?1 ESCAPE '\\') AND start_time >= ?2 AND "
                       "start_time <= ?3 AND calendar_id IN (SELECT value FROM json_each(?4)) "
                       "ORDER BY start_time ASC LIMIT ?5")
            .arg(QLatin1String(BenchData::eventColumns))
            .toStdString();
    const std::string pattern = (QLatin1Char('%') + searchText + QLatin1Char('%')).toStdString();
    const std::string lower = scope.from.toUTC().addDays(-1).toString(Qt::ISODate).left(19).toStdString();
    const std::string upper = scope.to.toUTC().addDays(1).toString(Qt::ISODate).left(19).toStdString();
    const std::string ids =
        QJsonDocument(QJsonArray::fromStringList(*scope.calendarIds)).toJson(QJsonDocument::Compact).toStdString();
    sqlite3_stmt *statement = nullptr;
    BenchData::check(sqlite3_prepare_v2(f.bare, sql.c_str(), -1, &statement, nullptr), f.bare, "prepare search");
    int rows = 0;
    for (auto _ : state) {
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, lower.data(), int(lower.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, upper.data(), int(upper.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 4, ids.data(), int(ids.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 5, searchLimit);
        rows = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_text(statement, c))
                    bytes += std::size_t(sqlite3_column_bytes(statement, c));
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = rows;
}

// A word no event holds, so that every row is looked at: over "All time" and every calendar as
// Find Events opens (argument 0), over "Next 30 days" (1), and as the palette asks (2: the coming
// ones first, 15 at most), each beside BM_SearchRareWordFloor.
void BM_SearchRareWord(benchmark::State &state)
{
    Fixture &f = fixture();
    EventRepository &events = *f.state->events;
    const QDateTime now = QDateTime::currentDateTime();
    EventSearchScope scope;
    int limit = searchLimit;
    switch (state.range(0)) {
    case 0:
        scope.calendarIds = f.allCalendarIds();
        break;
    case 1:
        scope.from = now;
        scope.to = now.addDays(30);
        scope.calendarIds = f.allCalendarIds();
        break;
    default:
        scope.comingFirst = true;
        limit = 15;
        break;
    }
    scope.shownFrom = now;
    qsizetype found = 0;
    for (auto _ : state)
        found = events.search(rareText, limit, scope).size();
    state.counters["rows"] = double(found);
}

// The floor: one pass over the table, each row's title, location and description matched by
// SQLite's LIKE, stepped through the C API.
void BM_SearchRareWordFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::string sql = "SELECT count(*) FROM events WHERE deleted_at IS NULL AND (title LIKE ?1 ESCAPE '\\' "
                            "OR location LIKE ?1 ESCAPE '\\' OR description LIKE ?1 ESCAPE '\\')";
    const std::string pattern = (QLatin1Char('%') + rareText + QLatin1Char('%')).toStdString();
    sqlite3_stmt *statement = nullptr;
    BenchData::check(sqlite3_prepare_v2(f.bare, sql.c_str(), -1, &statement, nullptr), f.bare, "prepare pass");
    int rows = 0;
    for (auto _ : state) {
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = rows;
}

// Runs the event loop until `done` says so; returns the longest it went without serving a 5 ms
// timer meanwhile, in ms.
double longestStallUntil(const std::function<bool()> &done)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    tick.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return double(std::max(longest, sinceTick.nsecsElapsed())) / 1e6;
}

void BM_SearchDialogTypeToListed(benchmark::State &state)
{
    Fixture &f = fixture();
    EventSearch search(f.data.path);
    SearchDialogParts parts;
    parts.search = &search;
    parts.events = f.state->events;
    parts.calendars = f.state->calendars;
    parts.settings = f.state->viewSettings;
    SearchDialog dialog(parts);
    dialog.show();
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("searchField"));
    auto *results = dialog.findChild<QListWidget *>(QStringLiteral("searchResults"));
    auto *range = dialog.findChild<QComboBox *>();
    auto *status = dialog.findChild<QLabel *>(QStringLiteral("searchStatus"));
    if (!field || !results || !range || !status)
        std::abort();
    range->setCurrentIndex(range->findData(int(state.range(0))));
    std::vector<double> stalls;
    qsizetype listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->clear();
        longestStallUntil([results] { return results->count() == 0; });
        // The status line changes once every row is listed.
        const QString cleared = status->text();
        state.ResumeTiming();
        field->setText(searchText);
        stalls.push_back(longestStallUntil([status, &cleared] { return status->text() != cleared; }));
        listed = results->count();
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["rows"] = double(listed);
    state.counters["median_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls[stalls.size() / 2];
    state.counters["longest_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls.back();
}

void BM_OpenPreferences(benchmark::State &state)
{
    Fixture &f = fixture();
    const int wanted = int(state.range(0));
    const QList<Calendar> existing = f.state->calendars->getAll();
    const QString accountId = existing.isEmpty() ? QString() : existing.first().accountId;
    for (int n = int(existing.size()); n < wanted; ++n) {
        Calendar calendar;
        calendar.id = QStringLiteral("bench-pref-%1").arg(n);
        calendar.accountId = accountId;
        calendar.url = QStringLiteral("local://calendar/") + calendar.id;
        calendar.name = QStringLiteral("Calendar %1").arg(n);
        calendar.createdAt = QDateTime::currentDateTimeUtc();
        calendar.updatedAt = calendar.createdAt;
        if (!f.state->calendars->insert(calendar))
            std::abort();
    }
    SettingsDialogParts parts;
    parts.preferences = f.state->preferences;
    parts.theme = f.state->theme;
    parts.accounts = f.state->accounts;
    parts.calendars = f.state->calendars;
    parts.isOpenAtLoginEnabled = [] { return false; };
    for (auto _ : state) {
        SettingsDialog dialog(parts);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.close();
    }
    state.counters["calendars"] = double(f.state->calendars->getAll().size());
}

} // namespace

BENCHMARK(BM_AgendaPdf)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_AgendaPdfFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchThreeLetters)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchThreeLettersFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchSeriesRanges)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchRareWord)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchRareWordFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchDialogTypeToListed)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenPreferences)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events and set up in %lld ms; busiest month %s\n", f.data.eventCount,
                 clock.elapsed(), qPrintable(f.from.toString(Qt::ISODate)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
