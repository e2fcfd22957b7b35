// The whole main window over the generated 100,000-event file at 1440 × 900, offscreen, drawn
// with QWidget::render into an image. Windows are shown with WA_DontShowOnScreen: every widget is
// visible (loads and reloads as on screen) and nothing paints but the render: the update requests
// a window is sent after update() are dropped, since they would paint the window's backing store
// a second time (on screen that paint is the only one). The view is the week view on the file's
// busiest week.
//   (a) BM_Startup: construction to the first full render with the occurrence source's caches
//       dropped: built, shown, the posted events (polish, layout) handled, rendered. The rest of
//       the agenda's list, built at once afterwards, is the counter `rest_cpu_ms` (not timed).
//   (b) BM_EditToRepaint: after one event of the shown week is edited (the write is not timed),
//       the GUI thread's work until the view, the sidebar agenda, the mini month and the pills are
//       repainted: the change notice, the agenda's debounced reload, the posted events and the
//       render. The waits (the store's coalescing, the agenda's debounce) are not counted.
//   (c) BM_Navigate: one key (T from three weeks away, J, K) until repainted, waits not counted.
//   (d) BM_NavigateMonth: the same in the month view (T from three months away).
//   (e) BM_NavigateThroughData: J in the week view from half a year before the busiest week, on
//       weeks that hold data.
//   (f) BM_HeldKey: J or K held down in the whole window's week or month view, through weeks or
//       months that hold data (see the case).
// Argument `part`: 0 the whole window; 1 the view area, 2 the sidebar agenda, 3 the mini month,
// 4 the two panes, each built alone on the same state at its size in the window, doing the same
// work (a key is the date change it makes). The parts alone give the split of the signal fan-out;
// the whole window's counters give, in ms, the events and paints each part received in it
// (`view`, `agenda`, `minimonth`, `pills`, `panes`, `chrome` for the rest of the window, and
// `fanout` for receivers outside it: the store's notice and the key, whose direct signals reach
// every part, and at startup the window handle's show and resize). Work done in direct calls
// (the constructors, the parts' own reactions to a signal) is not an event and shows only in the
// total and in the parts built alone.
// Time is the GUI thread's wall time spent handling events and in the direct calls; CPU is that
// thread's CPU time over the same part (a wait for a timer costs none). Each repetition is one
// iteration; read the medians.
#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/fonts.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/sidebar.h"
#include "mainwindow/taskspane.h"
#include "model/localday.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"
#include "theme/theme.h"
#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"
#include "views/monthgridwidget.h"
#include "views/timelinewidget.h"
#include "views/viewarea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr QSize windowSize(1440, 900);
constexpr int startupRepetitions = 10;
constexpr int stepRepetitions = 10;

enum Part { WholeWindow, ViewPart, AgendaPart, MiniMonthPart, PanesPart };
const char *const partNames[] = {"window", "view area", "sidebar agenda", "mini month", "panes"};

// Where the time of an event goes in the whole window: the part its receiver belongs to.
enum Group { ViewGroup, AgendaGroup, MiniMonthGroup, PillsGroup, PanesGroup, ChromeGroup, FanoutGroup, GroupCount };
const char *const groupNames[] = {"view", "agenda", "minimonth", "pills", "panes", "chrome", "fanout"};

// Times the events the application delivers: the wall time of the outermost deliveries while
// `recording` (not while `direct`, whose caller times itself), and each receiver group's own
// time (a nested delivery counts for its receiver only).
struct Recorder
{
    bool recording = false;
    bool direct = false;
    qint64 busyNs = 0;
    std::array<qint64, GroupCount> groupNs{};
    std::vector<qint64> nestedNs;
    std::vector<std::pair<const QObject *, Group>> roots;  // first match wins
    const QObject *window = nullptr;

    void reset()
    {
        direct = false;
        busyNs = 0;
        groupNs.fill(0);
    }

    Group groupOf(const QObject *receiver) const
    {
        if (qobject_cast<const QShortcut *>(receiver))
            return FanoutGroup;
        for (const QObject *object = receiver; object; object = object->parent()) {
            for (const auto &[root, group] : roots) {
                if (object == root)
                    return group;
            }
            if (object == window)
                return ChromeGroup;
        }
        return FanoutGroup;
    }
};

Recorder recorder;

// A key held down (see BM_HeldKey): the keys waiting for their frame and the times measured.
struct HeldKeyRun
{
    struct Waiting
    {
        qint64 handledNs = 0;
        qint64 dueNs = 0;
    };

    QWidget *window = nullptr;  // whose update requests are painted, as on screen
    QElapsedTimer clock;
    std::vector<Waiting> waiting;
    int coalesced = 0;               // keys handled while an earlier one still waited for its frame
    std::vector<double> keyMs;       // handling to frame
    std::vector<double> lateMs;      // due moment to handling
    std::vector<double> idleMs;      // the frame of the key before (or the due moment) to handling
    qint64 lastKeyFrameNs = 0;
    std::vector<double> dueFrameMs;  // due moment to frame
    std::vector<double> handleMs;    // the key's own handling (its shortcut and the direct calls)
    std::vector<double> paintMs;     // the paint of a key's frame
    std::function<void()> framed;    // after each frame

    void frameDone(qint64 paintStartNs)
    {
        const qint64 now = clock.nsecsElapsed();
        if (!waiting.empty()) {
            paintMs.push_back(double(now - paintStartNs) / 1e6);
            lastKeyFrameNs = now;
        }
        for (const Waiting &key : waiting) {
            keyMs.push_back(double(now - key.handledNs) / 1e6);
            dueFrameMs.push_back(double(now - key.dueNs) / 1e6);
        }
        waiting.clear();
        if (framed)
            framed();
    }
};

HeldKeyRun *heldKey = nullptr;

class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && receiver->isWidgetType()
            && static_cast<QWidget *>(receiver)->isWindow()) {
            if (!heldKey || receiver != heldKey->window)
                return true;
            const qint64 paintStart = heldKey->clock.nsecsElapsed();
            const bool result = QApplication::notify(receiver, event);
            heldKey->frameDone(paintStart);
            return result;
        }
        if (!recorder.recording)
            return QApplication::notify(receiver, event);
        const Group group = recorder.groupOf(receiver);  // a deferred delete ends the receiver
        QElapsedTimer timer;
        timer.start();
        recorder.nestedNs.push_back(0);
        const bool result = QApplication::notify(receiver, event);
        const qint64 elapsed = timer.nsecsElapsed();
        const qint64 nested = recorder.nestedNs.back();
        recorder.nestedNs.pop_back();
        recorder.groupNs[group] += elapsed - nested;
        if (!recorder.nestedNs.empty())
            recorder.nestedNs.back() += elapsed;
        else if (!recorder.direct)
            recorder.busyNs += elapsed;
        return result;
    }
};

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the event loop for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    QDate week;
    // The parts' sizes in the window.
    QSize viewSize;
    QSize agendaSize;
    QSize miniMonthSize;
    QSize panesSize;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        state->activeGroup->setActiveViewId(QStringLiteral("all-calendars"));
        state->navigation->setViewMode(ViewMode::Week);
        week = data.busiestWeek;
        state->navigation->setCurrentDate(week);

        MainWindow window(state.get());
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(windowSize);
        window.show();
        QCoreApplication::sendPostedEvents();
        viewSize = window.viewAreaWidget()->size();
        agendaSize = window.sidebarWidget()->agenda->size();
        miniMonthSize = window.sidebarWidget()->miniMonth->size();
        panesSize = window.rightSplitterWidget()->size();
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// One part (or the whole window) shown offscreen, with what the cases reach in it.
struct Subject
{
    Part part = WholeWindow;
    std::unique_ptr<QWidget> top;
    MainWindow *window = nullptr;
    ViewArea *viewArea = nullptr;
    AgendaListWidget *agenda = nullptr;
    bool agendaReloaded = false;
    QImage image;

    // The agenda's own debounce timer: its timeout (after the agenda's reload, connected later)
    // marks the reload done.
    void watchAgenda()
    {
        if (!agenda)
            return;
        for (QTimer *timer : agenda->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
            if (timer->isSingleShot() && timer->interval() > 0 && timer->interval() < 1000)
                QObject::connect(timer, &QTimer::timeout, top.get(), [this] { agendaReloaded = true; });
        }
    }

    void render()
    {
        if (image.size() != top->size())
            image = QImage(top->size(), QImage::Format_ARGB32_Premultiplied);
        top->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    // Builds the rest of the agenda at once and runs the event loop until it has let the old rows
    // go: the state between two steps. (Left to its slices, the rest takes far longer than a step.)
    void drain()
    {
        if (!agenda)
            return;
        agenda->finishBuilding();
        QCoreApplication::processEvents();
        while (agenda->isBuilding() || agenda->isDisposing())
            QCoreApplication::processEvents();
    }

    void attribute()
    {
        recorder.window = window;
        recorder.roots.clear();
        if (!window)
            return;
        Sidebar *sidebar = window->sidebarWidget();
        recorder.roots = {{window->viewAreaWidget(), ViewGroup},
                          {sidebar->agenda, AgendaGroup},
                          {sidebar->miniMonth, MiniMonthGroup},
                          {window->statusBar(), PillsGroup},
                          {window->tasksPaneWidget(), PanesGroup},
                          {window->remindersPaneWidget(), PanesGroup}};
    }
};

// Builds and shows the part; the caller times it. Nothing is rendered.
std::unique_ptr<Subject> makeSubject(Part part)
{
    Fixture &f = fixture();
    AppState *state = f.state.get();
    auto subject = std::make_unique<Subject>();
    subject->part = part;
    QSize size;
    switch (part) {
    case WholeWindow: {
        auto *window = new MainWindow(state);
        subject->top.reset(window);
        subject->window = window;
        subject->viewArea = window->viewAreaWidget();
        subject->agenda = window->sidebarWidget()->agenda;
        size = windowSize;
        break;
    }
    case ViewPart:
        subject->viewArea = new ViewArea(windowPartsOf(*state).viewArea);
        subject->top.reset(subject->viewArea);
        size = f.viewSize;
        break;
    case AgendaPart:
        subject->agenda = new AgendaListWidget(windowPartsOf(*state).agenda, true, 30, QStringLiteral("ui/sidebarAgendaMode"));
        subject->top.reset(subject->agenda);
        size = f.agendaSize;
        break;
    case MiniMonthPart:
        subject->top = std::make_unique<MiniMonthCalendar>(state->navigation, state->occurrences, state->viewSettings);
        size = f.miniMonthSize;
        break;
    case PanesPart: {
        auto *splitter = new QSplitter(Qt::Vertical);
        splitter->setChildrenCollapsible(false);
        splitter->addWidget(new TasksPane(windowPartsOf(*state).taskPane, splitter));
        splitter->addWidget(new RemindersPane(windowPartsOf(*state).taskPane, splitter));
        subject->top.reset(splitter);
        size = f.panesSize;
        break;
    }
    }
    subject->top->setAttribute(Qt::WA_DontShowOnScreen);
    subject->top->resize(size);
    subject->top->show();
    return subject;
}

void setGroupCounters(benchmark::State &state, const Subject &subject)
{
    state.SetLabel(partNames[subject.part]);
    if (subject.part != WholeWindow)
        return;
    for (int g = 0; g < GroupCount; ++g)
        state.counters[groupNames[g]] = double(recorder.groupNs[g]) / 1e6;
}

// (a) Construction to the first full render, the occurrence source's caches dropped.
void BM_Startup(benchmark::State &state)
{
    Fixture &f = fixture();
    const Part part = Part(state.range(0));
    qint64 restNs = 0;
    std::unique_ptr<Subject> subject;
    for (auto _ : state) {
        state.PauseTiming();
        subject.reset();
        f.state->navigation->setCurrentDate(f.week);
        QCoreApplication::processEvents();
        f.state->occurrences->clearCache();
        recorder.reset();
        recorder.roots.clear();
        recorder.window = nullptr;
        recorder.direct = true;  // timed as a whole below
        recorder.recording = true;
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        subject = makeSubject(part);
        subject->attribute();
        QCoreApplication::sendPostedEvents();
        subject->render();
        const qint64 elapsed = wall.nsecsElapsed();

        state.PauseTiming();
        recorder.recording = false;
        state.SetIterationTime(double(elapsed) / 1e9);
        // The rest of the agenda, built by the event loop after the first render.
        const qint64 restStart = threadCpuNs();
        subject->drain();
        restNs = threadCpuNs() - restStart;
        state.ResumeTiming();
    }
    setGroupCounters(state, *subject);
    state.counters["rest_cpu_ms"] = double(restNs) / 1e6;
    subject.reset();
}

// Runs the event loop until `done`, then handles what is posted and renders: the repaint.
template <typename Done>
void toRepaint(Subject &subject, const Done &done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (guard.elapsed() > 10000) {
            std::fprintf(stderr, "no repaint within 10 s\n");
            std::abort();
        }
    }
    QElapsedTimer wall;
    wall.start();
    recorder.direct = true;
    QCoreApplication::sendPostedEvents();
    subject.render();
    recorder.direct = false;
    recorder.busyNs += wall.nsecsElapsed();
}

// The part shown and settled on `date`, ready for steps.
std::unique_ptr<Subject> settledSubject(Part part, const QDate &date)
{
    Fixture &f = fixture();
    f.state->navigation->setCurrentDate(date);
    std::unique_ptr<Subject> subject = makeSubject(part);
    if (subject->viewArea)
        subject->viewArea->setToday([&f] { return f.week; });
    subject->watchAgenda();
    subject->attribute();
    runFor(400);
    subject->drain();
    subject->render();
    return subject;
}

std::unique_ptr<Subject> settledSubject(Part part)
{
    return settledSubject(part, fixture().week);
}

// Renames one non-recurring event that starts in the shown week; returns false when none does.
bool editOneEvent()
{
    Fixture &f = fixture();
    AppState *state = f.state.get();
    const Occurrences loaded =
        state->occurrences->load(QDateTime(f.week, QTime(0, 0)), QDateTime(f.week.addDays(7), QTime(0, 0)));
    static int round = 0;
    for (const Event &occurrence : loaded.events) {
        if (!occurrence.recurrenceRule.isEmpty() || !occurrence.masterEventUid.isEmpty())
            continue;
        std::optional<Event> event = state->events->getById(occurrence.id);
        if (!event)
            continue;
        event->title = QStringLiteral("Edited %1").arg(++round);
        return state->events->update(*event);
    }
    return false;
}

// (b) One event edit until repainted.
void BM_EditToRepaint(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::unique_ptr<Subject> subject = settledSubject(Part(state.range(0)));
    bool noticed = false;
    const QMetaObject::Connection watch =
        QObject::connect(f.state->occurrences, &OccurrenceSource::changed, [&noticed] { noticed = true; });
    for (auto _ : state) {
        state.PauseTiming();
        subject->drain();
        if (!editOneEvent()) {
            state.SkipWithError("no event to edit in the shown week");
            break;
        }
        noticed = false;
        subject->agendaReloaded = false;
        recorder.reset();
        recorder.recording = true;
        state.ResumeTiming();

        toRepaint(*subject, [&] { return noticed && (!subject->agenda || subject->agendaReloaded); });

        state.PauseTiming();
        recorder.recording = false;
        state.SetIterationTime(double(recorder.busyNs) / 1e9);
        state.ResumeTiming();
    }
    QObject::disconnect(watch);
    setGroupCounters(state, *subject);
}

enum Key { TodayKey, NextKey, PreviousKey };
const Qt::Key keys[] = {Qt::Key_T, Qt::Key_J, Qt::Key_K};
const char *const keyNames[] = {"T", "J", "K"};

// What the key does in the mode, for a part without the view area's shortcuts.
QDate keyTarget(ViewMode mode, Key key, const QDate &current)
{
    const int step = key == NextKey ? 1 : -1;
    switch (key) {
    case TodayKey:
        return fixture().week;
    case NextKey:
    case PreviousKey:
        return mode == ViewMode::Month ? current.addMonths(step) : current.addDays(7 * step);
    }
    return current;
}

// One navigation key until repainted, in `mode` from `start` (T from three steps away).
void navigate(benchmark::State &state, ViewMode mode, const QDate &start)
{
    Fixture &f = fixture();
    f.state->navigation->setViewMode(mode);
    const std::unique_ptr<Subject> subject = settledSubject(Part(state.range(0)), start);
    const Key key = Key(state.range(1));
    if (subject->viewArea)
        QApplication::setActiveWindow(subject->top.get());
    for (auto _ : state) {
        state.PauseTiming();
        if (key == TodayKey) {
            f.state->navigation->setCurrentDate(mode == ViewMode::Month ? f.week.addMonths(-3) : f.week.addDays(-21));
            runFor(200);
        }
        subject->drain();
        const QDate before = f.state->navigation->currentDate();
        subject->agendaReloaded = false;
        recorder.reset();
        recorder.recording = true;
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        recorder.direct = true;
        // The keys are the window's actions: a view area built alone takes the date change.
        if (subject->part == WholeWindow)
            QTest::keyClick(subject->top.get(), keys[key]);
        else
            f.state->navigation->setCurrentDate(keyTarget(mode, key, before));
        recorder.direct = false;
        recorder.busyNs += wall.nsecsElapsed();
        toRepaint(*subject, [&] { return !subject->agenda || subject->agendaReloaded; });

        state.PauseTiming();
        recorder.recording = false;
        state.SetIterationTime(double(recorder.busyNs) / 1e9);
        if (f.state->navigation->currentDate() == before) {
            state.SkipWithError("the key did not change the date");
            break;
        }
        state.ResumeTiming();
    }
    setGroupCounters(state, *subject);
    state.SetLabel(std::string(partNames[subject->part]) + ", " + keyNames[key]);
    f.state->navigation->setViewMode(ViewMode::Week);
}

// (c) One navigation key until repainted, in the week view from the busiest week.
void BM_Navigate(benchmark::State &state)
{
    navigate(state, ViewMode::Week, fixture().week);
}

// (d) The same in the month view, from the busiest week's month.
void BM_NavigateMonth(benchmark::State &state)
{
    navigate(state, ViewMode::Month, fixture().week);
}

// (e) J in the week view through weeks that hold data: from half a year before the busiest week
// (BM_Navigate's J steps past the end of the data).
void BM_NavigateThroughData(benchmark::State &state)
{
    navigate(state, ViewMode::Week, fixture().week.addDays(-26 * 7));
}

// (f) A key held down in the whole window (J or K, auto-repeat): `heldKeys` presses on a fixed
// schedule, one every 33 ms (about 30 a second), in the week or month view, half of them before
// the busiest week (month) and half after it, so every step shows data. The event loop runs
// between the keys as on screen: the idle work that prepares the next steps (loads ahead, layouts
// and pictures painted ahead, the agenda's first screens) competes with the keys, and the window's
// update requests are painted into its backing store as on screen (posted at low priority, so
// posted work queued before them runs first). A frame is the end of such a paint; a key's frame
// is the first one after it is handled (a key whose frame comes only after the next key shares
// that frame: `coalesced`). Counters, in ms: `key_med`, `key_max` from a key's handling to its
// frame; `late_med`, `late_max` from a key's due moment to its handling (the timer's rounding to
// whole milliseconds adds up to 1 ms); `idle_med`, `idle_max` the part of that wait after the
// frame of the key before (what the idle work delayed the key; the rest is the keys before it
// still being answered); `due_frame_max` from the due moment to the frame; `keys_over_8ms`,
// `idle_over_16ms` the keys past the bounds; `handle_med` the key's own handling (the shortcut and
// the direct calls it makes), `paint_med` the paint of its frame (the rest of a key's time is the
// posted work run before the paint). In MB (the allocator's bytes in use): `heap_peak`, at most
// when a key is due (everything prepared by then; sampled on every sixth key); `heap_without`,
// once the views' prepared layouts and pictures and the occurrence source's kept answers are let
// go and the shown range is loaded again; `prepared` their difference; after the run, `pictures_end` what the views' prepared layouts
// and pictures held and `kept_end` what the source's kept answers held beyond the shown range.
// (The agenda's prepared first screens and the mini month's kept grids cannot be let go from
// outside and stay in both.) The time is `key_med`. HELD_KEY_TRACE=1 prints every key.
constexpr int heldKeys = 90;
constexpr qint64 repeatIntervalNs = 33'000'000;

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double maxOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}

int countOver(const std::vector<double> &values, double bound)
{
    return int(std::count_if(values.cbegin(), values.cend(), [bound](double value) { return value > bound; }));
}

// The bytes the allocator has handed out and not taken back (the GUI thread's arena and every
// mapped block, which holds the pictures).
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Lets go of the views' prepared layouts and pictures.
void dropPreparedPictures(Subject &subject)
{
    for (TimelineWidget *timeline : subject.top->findChildren<TimelineWidget *>())
        timeline->dropPreparedLayouts();
    for (MonthGridWidget *grid : subject.top->findChildren<MonthGridWidget *>())
        grid->dropPrepared();
}

// Lets go of the occurrence source's kept answers and loads the shown view's range again, as a
// window that loads nothing ahead keeps it.
void dropKeptAnswers(ViewMode mode)
{
    Fixture &f = fixture();
    f.state->occurrences->clearCache();
    const QDate date = f.state->navigation->currentDate();
    const Qt::DayOfWeek firstDay = f.state->viewSettings->firstDayOfWeek();
    const LocalDays shown = mode == ViewMode::Month
        ? localDays(MonthGridWidget::gridStartFor(date, firstDay), 42)
        : localDays(date.addDays(-((date.dayOfWeek() - firstDay + 7) % 7)), 7);
    benchmark::DoNotOptimize(f.state->occurrences->load(shown.start, shown.end));
}

void BM_HeldKey(benchmark::State &state)
{
    Fixture &f = fixture();
    const ViewMode mode = state.range(0) == 0 ? ViewMode::Week : ViewMode::Month;
    const Key key = Key(state.range(1));
    const int step = key == NextKey ? 1 : -1;
    const int stepsBefore = -step * heldKeys / 2;
    const QDate start = mode == ViewMode::Month ? f.week.addMonths(stepsBefore) : f.week.addDays(7 * stepsBefore);
    f.state->navigation->setViewMode(mode);
    const std::unique_ptr<Subject> subject = settledSubject(WholeWindow, start);
    QWidget *window = subject->top.get();
    QApplication::setActiveWindow(window);
    HeldKeyRun run;
    run.window = window;
    heldKey = &run;
    // Painted as on screen from here, so that what is painted ahead is for the backing store
    // (the paint at once also clears the requests dropped before).
    window->repaint();
    runFor(400);
    const QString text(QChar::fromLatin1(QTest::keyToAscii(keys[key])));
    qint64 heapPeak = 0;
    bool moved = true;
    for (auto _ : state) {
        f.state->navigation->setCurrentDate(start);
        runFor(400);
        run.keyMs.clear();
        run.lateMs.clear();
        run.idleMs.clear();
        run.lastKeyFrameNs = 0;
        run.dueFrameMs.clear();
        run.handleMs.clear();
        run.paintMs.clear();
        run.waiting.clear();
        run.coalesced = 0;
        heapPeak = 0;
        int sent = 0;
        const auto dueNs = [](int index) { return qint64(index) * repeatIntervalNs; };
        QEventLoop loop;
        QTimer due;
        due.setSingleShot(true);
        due.setTimerType(Qt::PreciseTimer);
        const auto startDue = [&] {
            const qint64 waitNs = dueNs(sent) - run.clock.nsecsElapsed();
            due.start(int(std::max<qint64>(0, (waitNs + 999'999) / 1'000'000)));
        };
        QObject::connect(&due, &QTimer::timeout, &loop, [&] {
            const qint64 handled = run.clock.nsecsElapsed();
            run.lateMs.push_back(double(handled - dueNs(sent)) / 1e6);
            run.idleMs.push_back(double(handled - std::max(dueNs(sent), run.lastKeyFrameNs)) / 1e6);
            // Sampled on every sixth key only: a sample walks the allocator's lists (about a
            // millisecond), work the window would not do.
            if (sent % 6 == 5)
                heapPeak = std::max(heapPeak, heapInUse());
            if (!run.waiting.empty())
                run.coalesced += int(run.waiting.size());
            const qint64 keyStart = run.clock.nsecsElapsed();
            run.waiting.push_back({keyStart, dueNs(sent)});
            QTest::simulateEvent(window, true, keys[key], Qt::NoModifier, text, sent > 0);
            run.handleMs.push_back(double(run.clock.nsecsElapsed() - keyStart) / 1e6);
            ++sent;
            if (sent < heldKeys)
                startDue();
        });
        run.framed = [&] {
            if (sent == heldKeys && run.waiting.empty())
                loop.quit();
        };
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            std::fprintf(stderr, "held key: no frame after the last key within 10 s\n");
            std::abort();
        });
        guard.start(int(heldKeys * repeatIntervalNs / 1'000'000) + 10'000);
        run.clock.start();
        startDue();
        loop.exec();
        guard.stop();
        run.framed = nullptr;
        QTest::simulateEvent(window, false, keys[key], Qt::NoModifier, text, false);
        const QDate expected = mode == ViewMode::Month ? start.addMonths(step * heldKeys)
                                                       : start.addDays(7 * step * heldKeys);
        moved = f.state->navigation->currentDate() == expected;
        state.SetIterationTime(medianOf(run.keyMs) / 1e3);
        if (qEnvironmentVariableIsSet("HELD_KEY_TRACE")) {
            for (std::size_t i = 0; i < run.keyMs.size(); ++i)
                std::fprintf(stderr, "key %zu: late %.1f ms (idle work %.1f ms), handled in %.1f ms, frame %.1f ms\n",
                             i, run.lateMs.at(i), run.idleMs.at(i), run.handleMs.at(i), run.keyMs[i]);
        }
    }
    heldKey = nullptr;
    if (!moved)
        state.SkipWithError("the held key did not step as many times as it was sent");
    runFor(400);
    const qint64 heapSettled = heapInUse();
    dropPreparedPictures(*subject);
    const qint64 heapWithoutPictures = heapInUse();
    dropKeptAnswers(mode);
    const qint64 heapWithout = heapInUse();
    state.counters["key_med"] = medianOf(run.keyMs);
    state.counters["key_max"] = maxOf(run.keyMs);
    state.counters["late_med"] = medianOf(run.lateMs);
    state.counters["late_max"] = maxOf(run.lateMs);
    state.counters["due_frame_max"] = maxOf(run.dueFrameMs);
    state.counters["handle_med"] = medianOf(run.handleMs);
    state.counters["paint_med"] = medianOf(run.paintMs);
    state.counters["keys_over_8ms"] = countOver(run.keyMs, 8);
    state.counters["idle_med"] = medianOf(run.idleMs);
    state.counters["idle_max"] = maxOf(run.idleMs);
    state.counters["idle_over_16ms"] = countOver(run.idleMs, 16);
    state.counters["coalesced"] = run.coalesced;
    state.counters["heap_peak"] = double(heapPeak) / 1e6;
    state.counters["heap_without"] = double(heapWithout) / 1e6;
    state.counters["prepared"] = double(heapPeak - heapWithout) / 1e6;
    state.counters["pictures_end"] = double(heapSettled - heapWithoutPictures) / 1e6;
    state.counters["kept_end"] = double(heapWithoutPictures - heapWithout) / 1e6;
    state.SetLabel(std::string(mode == ViewMode::Month ? "month, " : "week, ") + keyNames[key] + " held");
    f.state->navigation->setViewMode(ViewMode::Week);
}

} // namespace

BENCHMARK(BM_Startup)->ArgName("part")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1)->Repetitions(startupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditToRepaint)->ArgName("part")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1)->Repetitions(stepRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Navigate)->ArgNames({"part", "key"})->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(stepRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NavigateMonth)->ArgNames({"part", "key"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(stepRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NavigateThroughData)->ArgNames({"part", "key"})->ArgsProduct({{0, 1, 2, 3}, {1}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(stepRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeldKey)->ArgNames({"month", "key"})->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    QApplication::setFont(applicationUiFont(Theme::fontBody()));
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    const Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events (%d series) and set up in %lld ms; week of %s\n", f.data.eventCount,
                 f.data.recurringCount, clock.elapsed(), qPrintable(f.week.toString(Qt::ISODate)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
