// Changing events with the mouse over the generated 100,000-event file, the day view drawn at
// 900 × 700 into an image offscreen on the generator's busiest day:
//   - one drag step: a mouse move on a pressed box and the repaint of the preview;
//   - a committed move of a single event: the write, the view's reload from the occurrence source
//     and one paint (the write's own share is the "write_ms" counter);
//   - the "this and following events" split of a series holding 500 exception dates.
// Each repetition is one iteration, so the aggregates are per step; read the median.
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/recurringedit.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"
#include "views/daytimelinewidget.h"
#include "views/dayview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int viewWidth = 900;
constexpr int viewHeight = 700;
constexpr int repetitions = 60;

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DayView> dayView;
    QImage image;
    QString movedId;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        state->setActiveViewId(QStringLiteral("all-calendars"));
        dayView = std::make_unique<DayView>(state.get());
        dayView->resize(viewWidth, viewHeight);
        dayView->setDate(data.busiestDay);
        dayView->show();
        dayView->reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        image = QImage(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
        dayView->render(&image);
        // A single event of the day that a drag can take.
        for (const TimelineBox &box : dayView->timeline()->boxes()) {
            const std::optional<Event> stored = state->events->getById(box.eventId);
            if (stored && stored->recurrenceRule.isEmpty() && stored->endTime
                && !dayView->timeline()->multiDayEventIds().contains(box.eventId)) {
                movedId = box.eventId;
                break;
            }
        }
        if (movedId.isEmpty())
            std::abort();
    }

    const TimelineBox *box(const QString &id) const
    {
        for (const TimelineBox &candidate : dayView->timeline()->boxes()) {
            if (candidate.eventId == id)
                return &candidate;
        }
        return nullptr;
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_DragStep(benchmark::State &state)
{
    Fixture &f = fixture();
    DayTimelineWidget *timeline = f.dayView->timeline();
    const QPoint press = f.box(f.movedId)->rect.center() - QPoint(0, 4);
    sendMouse(timeline, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint to = press + QPoint(0, 10 + (step++ % 40) * 7);
        sendMouse(timeline, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    // Released where it was pressed: a click, nothing written.
    sendMouse(timeline, QEvent::MouseMove, press, Qt::NoButton, Qt::LeftButton);
    QObject::disconnect(timeline, &DayTimelineWidget::eventSelected, nullptr, nullptr);
    sendMouse(timeline, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    state.counters["boxes"] = double(timeline->boxes().size());
    state.SetLabel(f.data.busiestDay.toString(Qt::ISODate).toStdString());
}

void BM_CommittedMove(benchmark::State &state)
{
    Fixture &f = fixture();
    double writeMs = 0;
    int step = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const TimelineBox *box = f.box(f.movedId);
        if (!box) {
            state.SkipWithError("the moved event left the day");
            break;
        }
        clock.start();
        f.dayView->commitMove(f.movedId, box->start, (step++ % 2) ? -15 : 15);
        writeMs += double(clock.nsecsElapsed()) / 1e6;
        f.dayView->reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.counters["write_ms"] = writeMs / std::max(1, step);
    state.SetLabel(f.data.busiestDay.toString(Qt::ISODate).toStdString());
}

// A daily series with 500 exception dates, split at its 600th occurrence.
void BM_SplitSeriesWith500Exceptions(benchmark::State &state)
{
    Fixture &f = fixture();
    EventRepository *events = f.state->events;
    Event master;
    master.id = QStringLiteral("bench-split");
    master.uid = master.id;
    master.calendarId = f.data.calendarIds.first();
    master.title = QStringLiteral("Split me");
    master.startTime = QDateTime(QDate(2020, 1, 1), QTime(9, 0), Qt::UTC);
    master.endTime = master.startTime.addSecs(3600);
    master.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=2000");
    QJsonArray exceptions;
    for (int i = 0; i < 500; ++i)
        exceptions.append(master.startTime.addDays(2 * i + 1).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    master.exceptionDates = QString::fromUtf8(QJsonDocument(exceptions).toJson(QJsonDocument::Compact));
    master.created = QDateTime::currentDateTimeUtc();
    master.lastModified = master.created;
    if (!events->insert(master))
        std::abort();
    const QDateTime occurrence = master.startTime.addDays(600);
    for (auto _ : state) {
        const bool written = applyRecurringEdit(events, master, occurrence, occurrence.addSecs(1800),
                                                occurrence.addSecs(5400), int(RecurringEditScope::ThisAndFollowing));
        state.PauseTiming();
        if (!written)
            state.SkipWithError("the split was not written");
        // Back to one series for the next round.
        for (const Event &row : events->getForCalendar(master.calendarId)) {
            if (row.title == master.title && row.id != master.id)
                events->hardDelete(row.id);
        }
        events->update(master);
        state.ResumeTiming();
    }
    state.counters["exception_dates"] = 500;
}

} // namespace

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_CommittedMove)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitSeriesWith500Exceptions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events and set up in %lld ms; busiest day %s, %lld boxes\n", f.data.eventCount,
                 clock.elapsed(), qPrintable(f.data.busiestDay.toString(Qt::ISODate)),
                 (long long)f.dayView->timeline()->boxes().size());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
