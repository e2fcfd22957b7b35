// Feed refreshes and the weather lookups of a repaint.
//
// A generated feed of 20,000 events (about 10 MB: weekly series with overridden instances,
// alarms, long descriptions) is served by a loopback HTTP server and refreshed into an empty
// calendar, then refreshed again unchanged. The floor parses the same text with parseIcsEvents
// and inserts the events through EventRepository::writeBatch. The refreshes also report
// `gui_block_max_ms`: the longest the event loop went without serving a 5 ms timer during a
// refresh (the syncCalendar call itself included), worst of the iterations.
//
// forecastFor for the 42 days of a month view runs against a floor of one clock read and a scan
// of 14 cached days per day.
#include "caldav/webcalsyncclient.h"
#include "model/icalreader.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "weather/weatherservice.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {

// Times calendar refreshes and weather lookups against hand-written lower bounds, all over one
// shared Fixture that main builds before the benchmarks run and destroys after them. The fixture
// holds a temporary database, the repositories on it and an HTTP server that lives on the
// benchmark's own thread, so requests are answered only while an event loop turns. Benchmarks that
// insert events clear the tables first with the timer paused, and the unchanged refresh fills the
// calendar itself, so they can run alone or in another order. The weather service is created by
// the first forecast benchmark that needs it.
constexpr int feedEvents = 20000;
// Must equal the id spelled out in the fixture's INSERT INTO calendars, since inserted events and
// refreshes both refer to that row.
const QString calendarId = QStringLiteral("feed");

// Ten values of n give eleven components, because n = 0, 10, 20... writes a series and its moved
// instance under one UID. 1,818 such rounds make 19,998, and n = 18180 adds the last two, so the
// feed reaches exactly 20,000 components with 18,181 UIDs.
QByteArray generatedFeed()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Feed//EN\r\n";
    const QDateTime base(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC);
    const QByteArray filler(300, 'x');
    int written = 0;
    for (int n = 0; written < feedEvents; ++n) {
        // Starts lie three hours apart, eight a day. The product is taken in 64 bits because an
        // int would overflow once n passed about 198,800.
        const QDateTime start = base.addSecs(qint64(n) * 3 * 3600);
        const QByteArray uid = "event-" + QByteArray::number(n) + "@bench.example";
        const bool series = n % 10 == 0;
        // Appends one component for the current n. `extra` is pasted in as whole property lines,
        // so it must be empty or end in CRLF, otherwise BEGIN:VALARM would run on from it.
        const auto vevent = [&](const QDateTime &at, const QByteArray &extra, const QByteArray &summary) {
            text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:"
                + at.toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1() + "\r\nDURATION:PT1H\r\nSUMMARY:"
                + summary + "\r\nLOCATION:Room " + QByteArray::number(n % 40) + "\r\nDESCRIPTION:Agenda item "
                + QByteArray::number(n) + ' ' + filler + "\r\n" + extra
                + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                + "END:VEVENT\r\n";
            // Counts components rather than UIDs, which is what the loop condition and the events
            // counter refer to.
            ++written;
        };
        if (series) {
            vevent(start, "RRULE:FREQ=WEEKLY;COUNT=10\r\n", "Weekly review " + QByteArray::number(n));
            // The check keeps the total exact if the series itself was the last component wanted.
            // The override replaces the third weekly instance and starts an hour later: for n = 0,
            // the instance of 20 January 2025 at 09:00 UTC moves to 10:00.
            if (written < feedEvents)
                vevent(start.addDays(14).addSecs(3600),
                       "RECURRENCE-ID:" + start.addDays(14).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1()
                           + "\r\n",
                       "Weekly review moved " + QByteArray::number(n));
        } else {
            vevent(start, QByteArray(), "Meeting " + QByteArray::number(n));
        }
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

// Fourteen days from 2 March 2026, with highs of 20 to 33 and lows of 10 to 23.
// BM_FloorForecastScan builds its cache from the same values, so change both together.
QByteArray forecastJson()
{
    QByteArray times, highs, lows, codes;
    for (int i = 0; i < 14; ++i) {
        const QByteArray sep = i ? "," : "";
        times += sep + '"' + QDate(2026, 3, 2).addDays(i).toString(Qt::ISODate).toLatin1() + '"';
        highs += sep + QByteArray::number(20 + i);
        lows += sep + QByteArray::number(10 + i);
        codes += sep + "61";
    }
    // The four arrays are parallel: position i in each describes the same day, so they must stay
    // equally long.
    return R"({"daily":{"time":[)" + times + R"(],"temperature_2m_max":[)" + highs + R"(],"temperature_2m_min":[)"
        + lows + R"(],"weather_code":[)" + codes + "]}}";
}

// Answers every request with the body of its path (the feed or the forecast), then closes.
class LoopbackServer : public QObject
{
public:
    QByteArray feed;
    QByteArray forecast;

    // No port is given, so the system picks a free one, and port() is meaningful only after this
    // has succeeded.
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, hence the loop
            // until none is pending.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                // The socket is the context object, so the connection ends with it and the lambda
                // can't run on a deleted socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                // Deletion is deferred because the signal comes from the socket itself, which is
                // still in use while its handlers run.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes are gathered per socket until the
        // blank line that ends the headers.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray &body = request.startsWith("GET /feed.ics") ? feed : forecast;
        // `request` refers into the hash and is dead after this, which is why the body was chosen
        // first. `body` refers to a member and stays valid.
        m_requests.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        socket->write(body);
        // Closes only after the buffered bytes have gone out, which matters for a body of several
        // megabytes that is sent as the event loop turns.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// Member order matters: destruction runs backwards, so the weather service goes before the
// preferences it points to, the repositories before the database, and the database before its
// folder is removed.
struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<Weather::Service> weather;
    LoopbackServer server;
    // Decoded once here, so that the floor's time holds no UTF-8 conversion.
    QString feedText;

    Fixture()
    {
        database = std::make_unique<Database>();
        if (!database->open(folder.filePath(QStringLiteral("bench.db"))) || !database->migrate())
            qFatal("cannot open the benchmark database");
        QSqlQuery query(database->connection());
        // The parent rows go in after migrate() has made the tables, the account before the
        // calendar that names it. The url stays empty because refresh() passes its own Calendar
        // with the loopback address.
        query.exec(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Feeds', 'webcal')"));
        query.exec(QStringLiteral("INSERT INTO calendars (id, account_id, url, name) VALUES ('feed', 'acc', '', 'Feed')"));
        events = std::make_unique<EventRepository>(database.get());
        preferences = std::make_unique<PreferencesRepository>(database.get());

        server.feed = generatedFeed();
        server.forecast = forecastJson();
        feedText = QString::fromUtf8(server.feed);
        if (!server.listen())
            qFatal("cannot listen on loopback");
    }

    // Clears both tables whole, reminders before events. The account and calendar rows stay, so
    // the next round can insert straight away.
    void emptyCalendar()
    {
        QSqlQuery query(database->connection());
        query.exec(QStringLiteral("DELETE FROM reminders"));
        query.exec(QStringLiteral("DELETE FROM events"));
    }

    // One refresh through the client, waited for on the event loop. `longestBlockMs` is raised to
    // the longest gap between two turns of a 5 ms timer during it.
    void refresh(double *longestBlockMs = nullptr)
    {
        // A new client each time, so nothing held in a client's memory carries over and only the
        // database links one refresh to the next.
        Webcal::SyncClient client(events.get(), database.get());
        QEventLoop loop;
        // Success and failure both end the loop, and this flag tells them apart afterwards.
        bool completed = false;
        QObject::connect(&client, &Webcal::SyncClient::calendarSyncCompleted, &loop, [&] {
            completed = true;
            loop.quit();
        });
        QObject::connect(&client, &Webcal::SyncClient::calendarSyncFailed, &loop,
                         [&](const QString &, const QString &reason) {
                             qWarning() << reason;
                             loop.quit();
                         });
        Calendar calendar;
        calendar.id = calendarId;
        calendar.url = QStringLiteral("http://127.0.0.1:%1/feed.ics").arg(server.port());
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QElapsedTimer sinceTick;
        qint64 longestNs = 0;
        // An idle loop already shows gaps of about 5 ms, so that is the baseline. A tick arriving
        // 40 ms after the previous one means the loop was held up for roughly 35 ms. The server's
        // work on this thread counts too.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestNs = std::max(longestNs, sinceTick.nsecsElapsed()); sinceTick.restart(); });
        // Started before syncCalendar, since no tick can fire until the loop runs and the first
        // gap must cover that call.
        sinceTick.start();
        ticker.start();
        client.syncCalendar(calendar);
        // A quit() issued before exec() has no effect, so the wait depends on the client reporting
        // its result from the event loop.
        loop.exec();
        // Takes in the last stretch: work that ends by emitting the completion signal is followed
        // by no further tick that would measure it.
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        if (!completed)
            qFatal("refresh failed");
        // Takes the larger of the old and new values, so a caller passing the same variable each
        // time ends with the worst refresh.
        if (longestBlockMs)
            *longestBlockMs = std::max(*longestBlockMs, double(longestNs) / 1e6);
    }
};

// Benchmark functions receive only their State, so the shared fixture is reached through this
// pointer, which is valid from its creation in main until the reset there.
std::unique_ptr<Fixture> theFixture;

void BM_FloorParseAndInsert(benchmark::State &state)
{
    Fixture &f = *theFixture;
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyCalendar();
        state.ResumeTiming();
        QList<Event> parsed = parseIcsEvents(f.feedText);
        // The first failed insert stops the loop and makes the callback return false.
        f.events->writeBatch([&] {
            for (Event &event : parsed) {
                // The feed carries no database id or calendar, so each event is given both here.
                // Making the UUIDs is part of the measured floor.
                event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                event.calendarId = calendarId;
                if (!f.events->insert(event))
                    return false;
            }
            return true;
        });
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["events"] = feedEvents;
    state.counters["feedMB"] = double(f.server.feed.size()) / (1024 * 1024);
}

void BM_FirstRefresh(benchmark::State &state)
{
    Fixture &f = *theFixture;
    // Declared outside the loop so that it gathers the worst gap over the iterations.
    double longestBlockMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyCalendar();
        state.ResumeTiming();
        f.refresh(&longestBlockMs);
    }
    state.counters["gui_block_max_ms"] = longestBlockMs;
}

void BM_UnchangedRefresh(benchmark::State &state)
{
    Fixture &f = *theFixture;
    f.emptyCalendar();
    // Fills the calendar before timing starts. No pointer is passed, so the gaps of this first,
    // inserting refresh stay out of the counter.
    f.refresh();
    double longestBlockMs = 0;
    for (auto _ : state)
        f.refresh(&longestBlockMs);
    state.counters["gui_block_max_ms"] = longestBlockMs;
}

// The floor of a month view's weather: per day one clock read and a scan of 14 cached days.
void BM_FloorForecastScan(benchmark::State &state)
{
    QList<DayForecast> cache;
    for (int i = 0; i < 14; ++i)
        cache.append(DayForecast{QDate(2026, 3, 2).addDays(i), 20.0 + i, 10.0 + i, 61});
    // The 42 days run from 23 February to 5 April 2026. The first 7 and last 21 miss and scan all
    // 14 entries, while the 14 between hit at positions 1 to 14: 392 + 105 = 497 comparisons, with
    // found = 14.
    const QDate first(2026, 2, 23);
    for (auto _ : state) {
        int found = 0;
        for (int d = 0; d < 42; ++d) {
            const QDate date = first.addDays(d);
            benchmark::DoNotOptimize(QDateTime::currentMSecsSinceEpoch());
            for (const DayForecast &day : std::as_const(cache)) {
                if (day.date == date) {
                    // Copied because forecastFor hands back its result by value, so the floor pays
                    // for a copy as well.
                    DayForecast copy = day;
                    benchmark::DoNotOptimize(copy);
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_ForecastForMonth(benchmark::State &state)
{
    Fixture &f = *theFixture;
    // The library may call this function several times while it settles on an iteration count, so
    // the service is set up once and kept. The preferences are written before the service that is
    // given them is constructed.
    if (!f.weather) {
        f.preferences->setBool(QStringLiteral("weather/enabled"), true);
        f.preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("48.85"));
        f.preferences->set(QStringLiteral("weather/location_lng"), QStringLiteral("2.35"));
        f.weather = std::make_unique<Weather::Service>(f.preferences.get());
        f.weather->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(f.server.port())));
        QEventLoop loop;
        // Connected before the first lookup, so the signal can't be missed. The wait keeps the
        // first fetch out of the timed loop.
        QObject::connect(f.weather.get(), &Weather::Service::forecastRefreshed, &loop, &QEventLoop::quit);
        f.weather->forecastFor(QDate(2026, 3, 2));
        loop.exec();
    }
    const QDate first(2026, 2, 23);
    for (auto _ : state) {
        int found = 0;
        for (int d = 0; d < 42; ++d) {
            const std::optional<DayForecast> day = f.weather->forecastFor(first.addDays(d));
            benchmark::DoNotOptimize(day);
            found += day.has_value();
        }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

// Wall time is reported because a refresh spends part of its time waiting, which CPU time would
// leave out. The iteration count is fixed at three as each pass handles the whole feed.
BENCHMARK(BM_FloorParseAndInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UnchangedRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// One iteration is a whole month of 42 lookups, so divide by 42 for the time per day.
BENCHMARK(BM_FloorForecastScan)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ForecastForMonth)->Unit(benchmark::kNanosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built after the application object, which sockets, timers and event loops need, and released
    // below while that object still exists.
    theFixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
