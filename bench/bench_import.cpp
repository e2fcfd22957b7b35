// Import of a generated .ics file of 50,000 short events (timed, all-day, weekly series with a
// moved occurrence each, a few alarms) through the main window, as a user runs it: the command,
// the first pass up to the chooser, the import chunk by chunk up to the report, and the views'
// reload after the change notice (until the GUI thread has had no long gap for a second, so a
// round's slices of view rows never spill into the next round). Two rounds: into an empty calendar, then the same file again
// as updates. Each round also measures, in the same run, the floor: parseIcsEvents of the whole
// file plus one writeBatch of its records on the GUI thread, into a database file of its own so
// that the floor's rows and change notice leave the window's views and later rounds alone.
// Counters: the file size, the time to the chooser, from Import to the report, the floor and
// the ratio (chooser + import) / floor; the process's peak memory growth up to the report and
// with the views' reload, against the file size, and what it is made of (anonymous memory:
// heaps, page caches; file-backed: mapped database pages and libraries); the longest gap of a
// 5 ms probe timer on the GUI thread, up to the report and overall.
#include "app/appstate.h"
#include "mainwindow/icsimportdialog.h"
#include "mainwindow/icsimportqueue.h"
#include "mainwindow/mainwindow.h"
#include "model/icalreader.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int eventCount = 50000;
const QString importCalendar = QStringLiteral("bench-import");
const QString floorCalendar = QStringLiteral("bench-floor");

QByteArray generateFile()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Import//EN\r\n";
    const QDateTime first(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    int written = 0;
    for (int i = 0; written < eventCount; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 5400);
        const QString uid = QStringLiteral("bench-%1@example.org").arg(i);
        QString body = QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Meeting %2\r\n")
                           .arg(uid)
                           .arg(i);
        if (i % 10 == 3) {
            body += QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n")
                        .arg(start.date().toString(u"yyyyMMdd"), start.date().addDays(1).toString(u"yyyyMMdd"));
        } else {
            body += QStringLiteral("DTSTART:%1\r\nDTEND:%2\r\n")
                        .arg(start.toString(u"yyyyMMdd'T'HHmmss'Z'"), start.addSecs(1800).toString(u"yyyyMMdd'T'HHmmss'Z'"));
        }
        const bool series = i % 50 == 7;
        if (series)
            body += QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10\r\n");
        if (i % 20 == 5)
            body += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n");
        body += QStringLiteral("END:VEVENT\r\n");
        text += body.toUtf8();
        ++written;
        if (series && written < eventCount) {
            const QDateTime moved = start.addDays(7);
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:%2\r\n"
                                   "SUMMARY:Meeting %3 (moved)\r\nDTSTART:%4\r\nDTEND:%5\r\nEND:VEVENT\r\n")
                        .arg(uid, moved.toString(u"yyyyMMdd'T'HHmmss'Z'"))
                        .arg(i)
                        .arg(moved.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss'Z'"),
                             moved.addSecs(5400).toString(u"yyyyMMdd'T'HHmmss'Z'"))
                        .toUtf8();
            ++written;
        }
    }
    return text + "END:VCALENDAR\r\n";
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The resident size split by kind, in KiB: anonymous memory (the heap, thread stacks) and
// mapped file pages (the database file's pages read through a memory map, the libraries).
struct ResidentKb
{
    qint64 anon = 0;
    qint64 file = 0;
    qint64 total() const { return anon + file; }
};

ResidentKb residentKb()
{
    ResidentKb now;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return now;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto value = [&line](const char *field) {
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
        };
        if (line.startsWith("RssAnon:"))
            now.anon = value("RssAnon:");
        else if (line.startsWith("RssFile:"))
            now.file += value("RssFile:");
        else if (line.startsWith("RssShmem:"))
            now.file += value("RssShmem:");
    }
    return now;
}

// Reads the resident split every 2 ms on a thread of its own (the GUI thread may be busy when
// the peak comes): the highest anonymous and file-backed sizes, and the split at the highest
// total. The kernel's peak (VmHWM) stays the measure; this says what it is made of.
class ResidentSampler
{
public:
    ResidentSampler()
        : m_thread([this] {
            while (!m_stop.load()) {
                const ResidentKb now = residentKb();
                {
                    const std::lock_guard lock(m_mutex);
                    m_peakAnon = qMax(m_peakAnon, now.anon);
                    m_peakFile = qMax(m_peakFile, now.file);
                    if (now.total() > m_atPeak.total())
                        m_atPeak = now;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~ResidentSampler()
    {
        m_stop.store(true);
        m_thread.join();
    }
    qint64 peakAnonKb() const
    {
        const std::lock_guard lock(m_mutex);
        return m_peakAnon;
    }
    qint64 peakFileKb() const
    {
        const std::lock_guard lock(m_mutex);
        return m_peakFile;
    }
    ResidentKb atPeak() const
    {
        const std::lock_guard lock(m_mutex);
        return m_atPeak;
    }

private:
    mutable std::mutex m_mutex;
    std::atomic_bool m_stop{false};
    qint64 m_peakAnon = 0;
    qint64 m_peakFile = 0;
    ResidentKb m_atPeak;
    std::thread m_thread;
};

// Sets the peak resident size back to the current one.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The longest time between two ticks of a 5 ms timer on the GUI thread.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_clock.restart();
            m_longest = qMax(m_longest, gap);
            if (gap > quietGapMs)
                m_quiet.restart();
        });
        m_clock.start();
        m_quiet.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    // How long every gap has stayed short: the views have done their work.
    qint64 quietMs() const { return m_quiet.elapsed(); }
    void restart()
    {
        m_longest = 0;
        m_clock.restart();
        m_quiet.restart();
    }

private:
    static constexpr qint64 quietGapMs = 20;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_quiet;
    qint64 m_longest = 0;
};

struct Fixture
{
    QTemporaryDir folder;
    QString path;
    qint64 fileBytes = 0;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Database> floorDatabase;
    std::unique_ptr<EventRepository> floorEvents;
    QList<Event> floorRows;  // ids of the floor's first round, for its updates

    Fixture()
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));
        path = folder.filePath(QStringLiteral("big.ics"));
        const QByteArray bytes = generateFile();
        fileBytes = bytes.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("could not write the file");
        file.close();
        state = std::make_unique<AppState>();
        state->initialize();
        floorDatabase = std::make_unique<Database>(QStringLiteral("bench-floor"));
        if (!floorDatabase->open(folder.filePath(QStringLiteral("floor.db"))) || !floorDatabase->migrate())
            qFatal("could not open the floor's database");
        floorEvents = std::make_unique<EventRepository>(floorDatabase.get());
        const QString accountId = state->calendars->getAll().value(0).accountId;
        const auto calendarOf = [&accountId](const QString &id) {
            Calendar calendar;
            calendar.id = id;
            calendar.accountId = accountId;
            calendar.name = id;
            calendar.url = QStringLiteral("local://calendar/") + id;
            return calendar;
        };
        state->calendars->insert(calendarOf(importCalendar));
        // The floor's database holds its account and calendar, as the window's holds them.
        AccountRepository floorAccounts(floorDatabase.get());
        CalendarRepository floorCalendars(floorDatabase.get());
        for (const Account &account : state->accounts->getAll()) {
            if (account.id == accountId && !floorAccounts.insert(account))
                qFatal("could not add the floor's account");
        }
        if (!floorCalendars.insert(calendarOf(floorCalendar)))
            qFatal("could not add the floor's calendar");
        state->preferences->set(QStringLiteral("ui/defaultCalendarId"), importCalendar);
        window = std::make_unique<MainWindow>(state.get());
        window->show();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Fixture> sharedFixture;

Fixture &fixture()
{
    if (!sharedFixture)
        sharedFixture = std::make_unique<Fixture>();
    return *sharedFixture;
}

double floorMs(Fixture &f, bool updates)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QList<Event> records = parseIcsEvents(QString::fromUtf8(file.readAll()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        Event &record = records[i];
        record.calendarId = floorCalendar;
        record.syncStatus = SyncStatus::Pending;
        record.id = updates ? f.floorRows.value(i).id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    EventRepository *events = f.floorEvents.get();
    const bool written = events->writeBatch([&] {
        for (const Event &record : std::as_const(records)) {
            if (!(updates ? events->update(record) : events->insert(record)))
                return false;
        }
        return true;
    });
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!written)
        qFatal("the floor's batch failed");
    if (!updates) {
        for (Event &record : records) {
            Event slim;
            slim.id = record.id;
            record = slim;
        }
        f.floorRows = records;
    }
    return ms;
}

void BM_ImportThroughWindow(benchmark::State &benchState)
{
    Fixture &f = fixture();
    const bool updates = benchState.range(0) == 1;
    IcsImportQueue *queue = f.window->importQueue();
    double toChooser = 0;
    double toReport = 0;
    qint64 stall = 0;
    qint64 stallToReport = 0;
    qint64 growthKb = 0;
    qint64 growthToReportKb = 0;
    qint64 mappedGrowthKb = 0;
    ResidentKb peakGrowth;         // highest anonymous and file-backed sizes over the round
    ResidentKb peakGrowthToReport;
    ResidentKb splitAtPeak;        // the split when the total was highest
    qint64 anonLeftAtReportKb = 0; // what the import leaves resident for the views' reload
    QString report;
    for (auto _ : benchState) {
        waitUntil([] { return false; }, 300);  // let earlier notices settle
        resetPeakMemory();
        const qint64 baseKb = statusKb("VmHWM:");
        const qint64 baseFileKb = statusKb("RssFile:");
        const ResidentKb base = residentKb();
        ResidentSampler sampler;
        bool finished = false;
        const QMetaObject::Connection done
            = QObject::connect(queue, &IcsImportQueue::importFinished, [&] { finished = true; });
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        f.window->importIcsFromCommand(f.path);
        if (!waitUntil([&] { return queue->chooser() != nullptr; }, 120000))
            benchState.SkipWithError("no chooser");
        toChooser = clock.nsecsElapsed() / 1e6;
        clock.restart();
        queue->chooser()->accept();
        if (!waitUntil([&] { return finished; }, 600000))
            benchState.SkipWithError("no report");
        toReport = clock.nsecsElapsed() / 1e6;
        report = f.window->statusBar()->currentMessage();
        stallToReport = probe.longestMs();
        growthToReportKb = statusKb("VmHWM:") - baseKb;
        peakGrowthToReport = {sampler.peakAnonKb() - base.anon, sampler.peakFileKb() - base.file};
        anonLeftAtReportKb = residentKb().anon - base.anon;
        probe.restart();
        // The change notice and the views' reload, with the rows they build in slices: until
        // the GUI thread has had no gap longer than 20 ms for a second (30 s at most).
        waitUntil([&] { return clock.elapsed() > toReport + 500 && probe.quietMs() >= 1000; }, 30000);
        stall = qMax(stallToReport, probe.longestMs());
        growthKb = statusKb("VmHWM:") - baseKb;
        mappedGrowthKb = statusKb("RssFile:") - baseFileKb;
        peakGrowth = {sampler.peakAnonKb() - base.anon, sampler.peakFileKb() - base.file};
        splitAtPeak = {sampler.atPeak().anon - base.anon, sampler.atPeak().file - base.file};
        QObject::disconnect(done);
    }
    const double floor = floorMs(f, updates);
    benchState.counters["file_MB"] = f.fileBytes / 1e6;
    benchState.counters["to_chooser_ms"] = toChooser;
    benchState.counters["import_ms"] = toReport;
    benchState.counters["floor_ms"] = floor;
    benchState.counters["ratio_to_floor"] = (toChooser + toReport) / floor;
    benchState.counters["peak_growth_MB"] = growthKb / 1024.0;
    benchState.counters["peak_growth_x_file"] = growthKb * 1024.0 / f.fileBytes;
    benchState.counters["longest_stall_ms"] = double(stall);
    benchState.counters["stall_to_report_ms"] = double(stallToReport);
    benchState.counters["peak_growth_to_report_MB"] = growthToReportKb / 1024.0;
    benchState.counters["peak_growth_to_report_x_file"] = growthToReportKb * 1024.0 / f.fileBytes;
    // Of the growth, the file pages mapped in by the end of the round: library code used for the
    // first time, and database pages if a connection reads through a memory map (the kernel's
    // page cache, shared and dropped under pressure, but counted in the resident size).
    benchState.counters["mapped_file_growth_MB"] = mappedGrowthKb / 1024.0;
    // What the peak is made of, read every 2 ms: the highest anonymous (heap) and file-backed
    // (mapped) growth over the round and up to the report, and both at the highest total.
    benchState.counters["peak_anon_growth_MB"] = peakGrowth.anon / 1024.0;
    benchState.counters["peak_file_growth_MB"] = peakGrowth.file / 1024.0;
    benchState.counters["peak_anon_growth_to_report_MB"] = peakGrowthToReport.anon / 1024.0;
    benchState.counters["peak_file_growth_to_report_MB"] = peakGrowthToReport.file / 1024.0;
    benchState.counters["at_peak_anon_MB"] = splitAtPeak.anon / 1024.0;
    benchState.counters["at_peak_file_MB"] = splitAtPeak.file / 1024.0;
    benchState.counters["anon_left_at_report_MB"] = anonLeftAtReportKb / 1024.0;
    benchState.SetLabel(report.toStdString());
}

BENCHMARK(BM_ImportThroughWindow)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedFixture.reset();
    return 0;
}
