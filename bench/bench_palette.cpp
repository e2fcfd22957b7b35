// The command palette over the generated 100,000-event file:
//   - one keystroke in the palette's input, the GUI thread's work for it (the command list
//     rebuilt, the search put off until typing pauses), alone (argument 0) and with the palette's
//     repaint that follows it (1);
//   - the event search itself, as the worker connection runs it, for a word most titles hold
//     (argument 0), a word of a few hundred titles (1) and a word no event holds (2);
//   - a word typed and its events listed: the time from the last keystroke until the events
//     are in the list (150 ms of it the pause), with the longest stall of the GUI thread meanwhile
//     (the longest gap between the ticks of a 2 ms probe timer) as counters: its median over the
//     iterations and the longest of all.
#include "app/appstate.h"
#include "mainwindow/commandpalette.h"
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
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(2);
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 stall = 0;
        QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
            stall = std::max(stall, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        probe.start();
        loop.exec();
        stalls.push_back(static_cast<double>(stall) / 1e6);
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["median_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls[stalls.size() / 2];
    state.counters["longest_gui_stall_ms"] = stalls.empty() ? 0.0 : stalls.back();
}

} // namespace

BENCHMARK(BM_PaletteKeystroke)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(5);
BENCHMARK(BM_PaletteSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PaletteTypeToListed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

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
