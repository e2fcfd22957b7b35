// The command palette over the generated 100,000-event file:
//   - one keystroke in the palette's input, the GUI thread's work for it (the command list
//     rebuilt, the search put off until typing pauses), alone (argument 0) and with the palette's
//     repaint that follows it (1);
//   - the event search itself, as the worker connection runs it, for a word most titles hold
//     (argument 0), a word of a few hundred titles (1) and a word no event holds (2);
//   - a word typed and its events listed: the time from the last keystroke until the events
//     are in the list (150 ms of it the pause), with the longest stall of the GUI thread meanwhile
//     (the longest gap between the ticks of a 2 ms probe timer) as counters: its median over the
//     iterations and the longest of all;
//   - Enter right after a word is typed: the time until its first event's day is open, with the
//     longest stall of the GUI thread meanwhile;
//   - the event search over 200 events of 1 MB descriptions each (in a file of their own), for a
//     text of 10 (argument 10) and of 100 characters (100) that no description holds, beside the
//     floor of one pass over the same bytes (SQLite's instr of one character in each
//     description).
#include "app/appstate.h"
#include "mainwindow/commandpalette.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString searchWords[3] = {QStringLiteral("meeting"), QStringLiteral("Series 17"), QStringLiteral("zqxjv")};

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    std::unique_ptr<CommandPalette> palette;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        palette = std::make_unique<CommandPalette>(state.get(), nullptr);
        palette->showPalette();
        QCoreApplication::processEvents();
    }

    void type(QChar character)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(palette->inputField(), &press);
    }

    void clear()
    {
        palette->inputField()->clear();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// The longest the GUI thread went without serving a 2 ms timer while it lives, in ms.
class StallProbe
{
public:
    StallProbe()
    {
        m_probe.setTimerType(Qt::PreciseTimer);
        m_probe.setInterval(2);
        QObject::connect(&m_probe, &QTimer::timeout, &m_probe, [this] { tick(); });
        m_sinceTick.start();
        m_probe.start();
    }

    void tick()
    {
        m_stall = std::max(m_stall, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
    }
    double longestMs() const { return static_cast<double>(m_stall) / 1e6; }

private:
    QTimer m_probe;
    QElapsedTimer m_sinceTick;
    qint64 m_stall = 0;
};

void setStallCounters(benchmark::State &state, std::vector<double> stalls)
{
    std::sort(stalls.begin(), stalls.end());
    state.counters["median_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls[stalls.size() / 2];
    state.counters["longest_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls.back();
}

void BM_PaletteKeystroke(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString word = QStringLiteral("team meeting");
    const bool withPaint = state.range(0) == 1;
    f.clear();
    int next = 0;
    for (auto _ : state) {
        if (next == word.size()) {
            state.PauseTiming();
            f.clear();
            next = 0;
            state.ResumeTiming();
        }
        f.type(word.at(next++));
        if (withPaint) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            f.palette->repaint();
        }
    }
    f.clear();
}

void BM_PaletteSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString &word = searchWords[state.range(0)];
    qsizetype found = 0;
    for (auto _ : state)
        found = f.state->events->search(word, 15).size();
    state.counters["events"] = static_cast<double>(found);
}

void BM_PaletteTypeToListed(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString &word = searchWords[state.range(0)];
    std::vector<double> stalls;
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        for (const QChar character : word)
            f.type(character);

        QEventLoop loop;
        QObject::connect(f.palette.get(), &CommandPalette::eventsListed, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        const StallProbe probe;
        loop.exec();
        stalls.push_back(probe.longestMs());
    }
    setStallCounters(state, stalls);
}

// Enter right after a word is typed, before the pause in typing is over: the time from Enter
// until the first event's day is open, with the longest stall of the GUI thread meanwhile (as
// above; Enter's own handling included), for a word most titles hold (argument 0) and one of a
// few hundred titles (1). Beside BM_PaletteTypeToListed, where the same search runs after the
// pause.
void BM_PaletteEnterAfterTyping(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString &word = searchWords[state.range(0)];
    std::vector<double> stalls;
    for (auto _ : state) {
        state.PauseTiming();
        f.palette->showPalette();
        QCoreApplication::processEvents();
        for (const QChar character : word)
            f.type(character);
        state.ResumeTiming();

        StallProbe probe;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(f.palette->inputField(), &enter);
        probe.tick();
        QElapsedTimer waited;
        waited.start();
        while (f.palette->isVisible() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        stalls.push_back(probe.longestMs());
    }
    setStallCounters(state, stalls);
}

// 200 events whose descriptions hold 1 MB of meeting notes each.
struct LongTexts
{
    static constexpr int eventCount = 200;
    static constexpr qsizetype descriptionBytes = 1024 * 1024;

    QTemporaryDir dir;
    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> events;

    LongTexts()
    {
        database = std::make_unique<Database>(QStringLiteral("bench-long-texts"));
        if (!database->open(dir.filePath(QStringLiteral("long.db"))) || !database->migrate())
            std::abort();
        events = std::make_unique<EventRepository>(database.get());
        // The events' calendar row is of no concern to the search.
        QSqlQuery(database->connection()).exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        QString description;
        description.reserve(descriptionBytes);
        while (description.size() < descriptionBytes)
            description += QStringLiteral("Meeting notes: the meeting moved, meeting notes follow. ");
        description.truncate(descriptionBytes);
        const bool written = events->writeBatch([&] {
            for (int i = 0; i < eventCount; ++i) {
                Event event;
                event.id = QStringLiteral("long-%1").arg(i);
                event.uid = event.id;
                event.calendarId = QStringLiteral("bench");
                event.title = QStringLiteral("Long notes %1").arg(i);
                event.description = description;
                event.startTime = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addDays(i);
                event.endTime = event.startTime.addSecs(3600);
                if (!events->insert(event))
                    return false;
            }
            return true;
        });
        if (!written)
            std::abort();
    }
};

LongTexts &longTexts()
{
    static LongTexts texts;
    return texts;
}

// A text of `length` characters that starts like the notes over and over but is found nowhere.
QString missingText(int length)
{
    QString text;
    while (text.size() < length - 1)
        text += QStringLiteral("meeting notes ");
    text.truncate(length - 1);
    return text + QLatin1Char('#');
}

void BM_SearchLongDescriptions(benchmark::State &state)
{
    LongTexts &texts = longTexts();
    const QString text = missingText(int(state.range(0)));
    qsizetype found = 0;
    for (auto _ : state)
        found = texts.events->search(text, 15).size();
    state.counters["events"] = static_cast<double>(found);
    state.counters["MB"] = double(LongTexts::eventCount) * double(LongTexts::descriptionBytes) / 1e6;
}

void BM_SearchLongDescriptionsFloor(benchmark::State &state)
{
    LongTexts &texts = longTexts();
    qint64 found = 0;
    for (auto _ : state) {
        QSqlQuery scan(texts.database->connection());
        if (scan.exec(QStringLiteral("SELECT count(*) FROM events WHERE instr(description, '#') > 0")) && scan.next())
            found = scan.value(0).toLongLong();
    }
    state.counters["events"] = static_cast<double>(found);
}

} // namespace

BENCHMARK(BM_SearchLongDescriptionsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchLongDescriptions)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaletteKeystroke)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(5);
BENCHMARK(BM_PaletteSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PaletteTypeToListed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PaletteEnterAfterTyping)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events and set up in %lld ms\n", f.data.eventCount, clock.elapsed());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
