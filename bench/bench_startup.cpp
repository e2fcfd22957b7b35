// The time from building the main window to its first full render, offscreen at 1440 × 900,
// over a small calendar (a week of ordinary events around today), as it is (argument 0), with
// one event of today whose title, location and description are 10 MB each, as a server may
// send them (1), or with two daily series of today holding 100,000 exception dates each (2).
// All run in the same process, each on its own data folder. Each iteration builds a new state
// and window; the stored rows are written once.
#include "app/appstate.h"
#include "app/fonts.h"
#include "mainwindow/mainwindow.h"
#include "storage/eventrepository.h"
#include "theme/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr QSize windowSize(1440, 900);
constexpr qsizetype longTextSize = 10 * 1024 * 1024;
constexpr int exceptionDateCount = 100000;

enum class Extra { None, LongEvent, ManyExceptionDates };
const QString personalCalendarId = QStringLiteral("velmora-personal-default");

Event makeEvent(const QString &id, const QDateTime &start, const QString &title)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = personalCalendarId;
    event.title = title;
    event.startTime = start;
    event.endTime = start.addSecs(3600);
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// Words of a few letters, as a long text from a server might read.
QString longText(QChar first)
{
    QString text;
    text.reserve(longTextSize);
    while (text.size() < longTextSize) {
        text += first;
        text += QStringLiteral("orem ipsum dolor sit amet ");
    }
    text.truncate(longTextSize);
    return text;
}

struct DataFolder
{
    QTemporaryDir dir;
    bool ok = false;

    explicit DataFolder(Extra extra)
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        AppState state;
        if (!state.initialize())
            return;
        const QDate today = QDate::currentDate();
        for (int day = -3; day <= 3; ++day) {
            for (int hour : {9, 13, 16}) {
                const QString id = QStringLiteral("e%1-%2").arg(day + 3).arg(hour);
                if (!state.events->insert(makeEvent(id, QDateTime(today.addDays(day), QTime(hour, 0)), id)))
                    return;
            }
        }
        if (extra == Extra::ManyExceptionDates) {
            for (const QString &id : {QStringLiteral("series-a"), QStringLiteral("series-b")}) {
                // Daily since five months ago, every other day excluded from then on.
                const QDateTime first(today.addDays(-150), QTime(7, 30), Qt::UTC);
                Event series = makeEvent(id, first, id);
                series.recurrenceRule = QStringLiteral("FREQ=DAILY");
                QStringList dates;
                dates.reserve(exceptionDateCount);
                for (int i = 0; i < exceptionDateCount; ++i) {
                    dates.append(u'"' + first.addDays(2 * i + 1).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                                 + u'"');
                }
                series.exceptionDates = u'[' + dates.join(u',') + u']';
                if (!state.events->insert(series))
                    return;
            }
        }
        if (extra == Extra::LongEvent) {
            Event event = makeEvent(QStringLiteral("long"), QDateTime(today, QTime(11, 0)), longText(QLatin1Char('L')));
            event.location = longText(QLatin1Char('P'));
            event.description = longText(QLatin1Char('D'));
            if (!state.events->insert(event))
                return;
        }
        ok = true;
    }
};

std::array<std::unique_ptr<DataFolder>, 3> folders;

void BM_StartupToFirstRender(benchmark::State &benchState)
{
    const int extra = int(benchState.range(0));
    DataFolder &folder = *folders.at(extra);
    if (!folder.ok) {
        benchState.SkipWithError("could not write the data folder");
        return;
    }
    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.dir.path()));
    for (auto _ : benchState) {
        QElapsedTimer timer;
        timer.start();
        auto state = std::make_unique<AppState>();
        if (!state->initialize()) {
            benchState.SkipWithError("could not open the data folder");
            return;
        }
        state->navigation->setViewMode(ViewMode::Week);
        state->navigation->setCurrentDate(QDate::currentDate());
        {
            MainWindow window(state.get());
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.resize(windowSize);
            window.show();
            QCoreApplication::sendPostedEvents();
            QImage image(windowSize, QImage::Format_ARGB32_Premultiplied);
            window.render(&image);
            benchState.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const char *labels[] = {"as it is", "with a 10 MB title, location and description",
                            "with two series of 100,000 exception dates"};
    benchState.SetLabel(labels[extra]);
}
BENCHMARK(BM_StartupToFirstRender)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    QApplication::setFont(applicationUiFont(Theme::fontBody()));
    benchmark::Initialize(&argc, argv);
    folders.at(0) = std::make_unique<DataFolder>(Extra::None);
    folders.at(1) = std::make_unique<DataFolder>(Extra::LongEvent);
    folders.at(2) = std::make_unique<DataFolder>(Extra::ManyExceptionDates);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folders = {};
    return 0;
}
