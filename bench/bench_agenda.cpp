// The agenda list and the event popover: a reload of a busy month to its first painted screen,
// the slices that make the rest, a reload that finds nothing changed, and a popover with a large
// HTML description built, sanitised, placed and painted.
//
// The month is made here (a stand-in until the shared 100,000-event data set is available to
// the benchmarks): 30 days of 60 timed events and 4 all-day events each, in 20 calendars.
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "views/agendalistwidget.h"
#include "views/eventdetailspopover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDate firstDay(2026, 3, 2);

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<AppState> state;

    Fixture()
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));
        state = std::make_unique<AppState>();
        state->initialize();
        QList<Calendar> calendars = state->calendars->getAll();
        const QString accountId = calendars.value(0).accountId;
        QStringList calendarIds;
        for (const Calendar &calendar : calendars)
            calendarIds.append(calendar.id);
        for (int c = calendarIds.size(); c < 20; ++c) {
            Calendar calendar;
            calendar.id = QStringLiteral("bench-cal-%1").arg(c);
            calendar.accountId = accountId;
            calendar.name = QStringLiteral("Calendar %1").arg(c);
            calendar.color = QColor::fromHsv((c * 37) % 360, 160, 200).name();
            state->calendars->insert(calendar);
            calendarIds.append(calendar.id);
        }
        state->events->writeBatch([&] {
            int n = 0;
            for (int d = 0; d < 30; ++d) {
                const QDate date = firstDay.addDays(d);
                for (int i = 0; i < 64; ++i, ++n) {
                    Event event;
                    event.id = QStringLiteral("bench-%1").arg(n);
                    event.uid = event.id;
                    event.calendarId = calendarIds.at(n % calendarIds.size());
                    event.title = QStringLiteral("Meeting %1 about topic %2").arg(n).arg(i % 7);
                    event.location = (i % 3 == 0) ? QStringLiteral("Room %1").arg(i) : QString();
                    if (i < 4) {
                        event.isAllDay = true;
                        event.startTime = QDateTime(date, QTime(0, 0), Qt::UTC);
                        event.endTime = event.startTime.addDays(1 + i % 2);
                    } else {
                        event.startTime = QDateTime(date, QTime(7 + i % 12, (i * 15) % 60));
                        event.endTime = event.startTime.addSecs(45 * 60);
                    }
                    event.created = event.lastModified = QDateTime::currentDateTimeUtc();
                    if (!state->events->insert(event))
                        return false;
                }
            }
            return true;
        });
        state->setViewMode(QStringLiteral("day"));
        state->setCurrentDate(firstDay);
        QCoreApplication::processEvents();
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void paint(QWidget *widget, QImage &image)
{
    QPainter painter(&image);
    widget->render(&painter);
}

// A reload of the busy month until its first screen is painted.
void BM_AgendaReloadToFirstScreen(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(state, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay, QTime(6, 0)); });
    agenda.resize(380, 900);
    agenda.show();
    QImage image(380, 900, QImage::Format_ARGB32_Premultiplied);
    qint64 longestSlice = 0;
    for (auto _ : bench) {
        emit state->events->eventsChanged(QString());  // forget cached answers as a real change would
        agenda.setShowEmptyDays(!agenda.showEmptyDays());  // a different plan each round
        paint(&agenda, image);
        bench.PauseTiming();
        agenda.finishBuilding();
        longestSlice = std::max(longestSlice, agenda.longestSliceMs());
        bench.ResumeTiming();
    }
    bench.counters["longest_slice_ms"] = double(longestSlice);
    bench.counters["items"] = double(agenda.items().size());
}
BENCHMARK(BM_AgendaReloadToFirstScreen)->Unit(benchmark::kMillisecond);

// The slices from the event loop that make the rest of the list after the first screen.
void BM_AgendaSlices(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(state, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay, QTime(6, 0)); });
    agenda.resize(380, 900);
    for (auto _ : bench) {
        agenda.setShowEmptyDays(!agenda.showEmptyDays());
        while (agenda.isBuilding())
            QCoreApplication::processEvents();
    }
    bench.counters["longest_slice_ms"] = double(agenda.longestSliceMs());
}
BENCHMARK(BM_AgendaSlices)->Unit(benchmark::kMillisecond);

// The minute tick with nothing changed: a reload that keeps every row.
void BM_AgendaUnchangedTick(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(state, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay, QTime(6, 0)); });
    agenda.finishBuilding();
    const int made = agenda.rowsMade();
    for (auto _ : bench)
        agenda.reload();
    bench.counters["rows_rebuilt"] = double(agenda.rowsMade() - made);
}
BENCHMARK(BM_AgendaUnchangedTick)->Unit(benchmark::kMillisecond);

// An event popover with a 20 KB HTML description: built, sanitised, placed and painted.
void BM_EventPopoverLargeDescription(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    QWidget host;
    host.resize(1200, 800);
    host.show();
    Event event;
    event.id = QStringLiteral("popover");
    event.calendarId = state->calendars->getAll().value(0).id;
    event.title = QStringLiteral("Planning");
    event.startTime = QDateTime(firstDay, QTime(9, 0));
    event.endTime = QDateTime(firstDay, QTime(10, 0));
    QString html = QStringLiteral("<html><body>");
    while (html.size() < 20 * 1024)
        html += QStringLiteral("<p>Notes with <b>bold</b>, <a href=\"https://example.com/x\">a link</a>, "
                               "<img src=\"http://x/y.png\"> and https://example.org/page text.</p>");
    html += QStringLiteral("</body></html>");
    event.description = html;
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        auto *popover = new EventDetailsPopover(state, event, &host);
        showPopoverNear(popover, QRect(100, 100, 200, 40));
        paint(&host, image);
        bench.PauseTiming();
        delete popover;
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_EventPopoverLargeDescription)->Unit(benchmark::kMillisecond);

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
