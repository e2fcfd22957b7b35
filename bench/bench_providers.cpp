// Listings and mappings of the Google and Graph calendar clients.
//
// A loopback HTTP/1.1 server with keep-alive serves 5,000 generated event resources of each
// provider: Google's as two pages of 2,500, Graph's as a delta round of 50 pages of 100 that ends
// in its delta link. Each listing goes through the provider's CalendarClient (bearer token, page
// links checked, per-reply limits) against a floor of the same GETs in the same order through a
// bare QNetworkAccessManager that parses each page with QJsonDocument.
//
// The mappings read each of the 5,000 resources from its JSON text, map it to a record and back
// to a body and write that as JSON, against a floor that only parses and writes each resource.
// Bytes processed are the resources' JSON text; "peak_MB" is the process's resident peak during
// the case.
//
// The syncs run Google::SyncClient and Microsoft::SyncClient against the tests' loopback fake of
// each API (on a thread of its own, so its work is not counted as the client's), holding the
// same 5,000 resources: the first sync into an empty database, against its floor in the same run
// (the same pages parsed with QJsonDocument, mapped with eventFromJson and written with one
// EventRepository::writeBatch), with the longest stretch the event loop was kept busy
// (`longest_block_ms`, from a 5 ms probe timer); and a sync with nothing new. Last,
// Invitations::Service::pendingCount on the occurrence benchmark's generated 100,000-event file,
// its ten years laid around today so that the invitation window is full.
#include "account/inmemorytokenstore.h"
#include "app/invitationsservice.h"
#include "google/calendarclient.h"
#include "google/eventmapping.h"
#include "google/syncclient.h"
#include "microsoft/calendarclient.h"
#include "microsoft/eventmapping.h"
#include "microsoft/syncclient.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"
#include "support/providerfake.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <memory>

namespace {

// Must be a multiple of both page sizes: the page counts come from integer division, 5,000 / 2,500
// = 2 pages for Google and 5,000 / 100 = 50 for Graph. A remainder would get no page, and the
// listing cases, which compare what they received with this number, would end in an error.
constexpr int eventCount = 5000;
constexpr int googlePageSize = 2500;
constexpr int graphPageSize = 100;
// Sent by the floor's bare requests only. It carries the same token that clientListing() gives the
// clients, so that both sides send the header; ProviderServer does not look at it.
const QByteArray bearer = "Bearer bench-token";

QString isoUtc(const QDateTime &time)
{
    // For a UTC time Qt::ISODate gives whole seconds and a closing "Z", such as
    // 2026-01-05T08:00:00Z, so the text names its instant without help from the "timeZone" written
    // beside it.
    return time.toUTC().toString(Qt::ISODate);
}

// The start of the first generated event: from today on, so that a windowed read of Graph
// (half a year back, two years ahead) holds all 5,000 events.
QDateTime firstStart()
{
    // Static, so that the date is read once: the server's pages, the resource texts, the fakes and
    // the floors are generated at different moments, and a run that passes midnight still gives
    // event i the same start in each of them.
    static const QDateTime start(QDate::currentDate(), QTime(8, 0), Qt::UTC);
    return start;
}

// A Google event resource as the Calendar API lists it: every third one with guests and a call
// link, every fifth a weekly series with a skipped week, every seventh all day.
QJsonObject googleResource(int i)
{
    // Starts lie 90 minutes apart, so the one-hour events do not overlap: event 16 starts 24 hours
    // after event 0, and all 5,000 reach over 5,000 * 1.5 h = 7,500 h, about 312 days.
    const QDateTime start = firstStart().addSecs(qint64(i) * 5400);
    QJsonObject json{{"kind", "calendar#event"},
                     {"id", QStringLiteral("gev%1").arg(i, 6, 10, QLatin1Char('0'))},
                     {"etag", QStringLiteral("\"3%1\"").arg(i)},
                     {"status", "confirmed"},
                     {"htmlLink", QStringLiteral("https://calendar.example/event?eid=%1").arg(i)},
                     {"created", "2025-11-01T09:00:00.000Z"},
                     {"updated", "2025-12-01T10:30:00.000Z"},
                     {"summary", QStringLiteral("Planning session %1").arg(i)},
                     {"description", QStringLiteral("<p>Agenda for <b>session %1</b>: review, plan, next steps.</p>").arg(i)},
                     {"location", "Room 4, Main Street 12"},
                     {"creator", QJsonObject{{"email", "owner@example.org"}, {"self", true}}},
                     {"organizer", QJsonObject{{"email", "owner@example.org"}, {"self", true}}},
                     {"iCalUID", QStringLiteral("gev%1@google.example").arg(i)},
                     {"sequence", 0},
                     {"reminders", QJsonObject{{"useDefault", false},
                                               {"overrides", QJsonArray{QJsonObject{{"method", "popup"}, {"minutes", 10}}}}}}};
    // An all-day event has plain dates and an exclusive end, so a single day ends on the following
    // date. Event 0 takes this branch too, and with it the guests below, but not the series.
    if (i % 7 == 0) {
        const QDate day = start.date();
        json.insert("start", QJsonObject{{"date", day.toString(Qt::ISODate)}});
        json.insert("end", QJsonObject{{"date", day.addDays(1).toString(Qt::ISODate)}});
    } else {
        json.insert("start", QJsonObject{{"dateTime", isoUtc(start)}, {"timeZone", "Europe/Berlin"}});
        json.insert("end", QJsonObject{{"dateTime", isoUtc(start.addSecs(3600))}, {"timeZone", "Europe/Berlin"}});
    }
    if (i % 3 == 0) {
        json.insert("attendees", QJsonArray{
            QJsonObject{{"email", "owner@example.org"}, {"self", true}, {"organizer", true}, {"responseStatus", "accepted"}},
            QJsonObject{{"email", "ana@example.org"}, {"displayName", "Ana"}, {"responseStatus", "needsAction"}},
            QJsonObject{{"email", "li@example.org"}, {"optional", true}, {"responseStatus", "tentative"}}});
        json.insert("conferenceData", QJsonObject{
            {"entryPoints", QJsonArray{QJsonObject{{"entryPointType", "video"}, {"uri", "https://meet.example/abc-defg-hij"}}}},
            {"conferenceId", "abc-defg-hij"}});
        json.insert("hangoutLink", "https://meet.example/abc-defg-hij");
    }
    // All-day events are left out because the EXDATE is written as a date with a time, which would
    // not fit a start that is a plain date. Event 5 starts at 15:30 UTC and skips 15:30 UTC seven
    // days later; event 35 is divisible by 5 and by 7 and stays a single all-day event. The "Z" is
    // a quoted literal in the format and is right only because start is in UTC.
    if (i % 5 == 0 && i % 7 != 0) {
        json.insert("recurrence", QJsonArray{"RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=20",
                                             QStringLiteral("EXDATE:%1").arg(start.addDays(7).toString("yyyyMMdd'T'HHmmss'Z'"))});
    }
    return json;
}

// A Graph event resource as a windowed read lists it: every third one with attendees and an
// online meeting, every seventh all day; single instances only, so the listing reads no
// occurrences afterwards.
QJsonObject graphResource(int i)
{
    // The same spacing as in googleResource(), so event i of both providers starts at the same
    // instant.
    const QDateTime start = firstStart().addSecs(qint64(i) * 5400);
    const bool allDay = i % 7 == 0;
    // Writes a time with seven decimals and no offset; the zone is given only by the "timeZone"
    // beside it. The fields are printed as they stand in `at`, without conversion, so `at` must
    // already be in UTC. An all-day event keeps its date and gets midnight: event 7 starts at
    // 18:30 UTC, but its text says T00:00:00.0000000, and its end is midnight of the next day.
    const auto time = [allDay](const QDateTime &at) {
        const QString text = allDay ? at.date().toString(Qt::ISODate) + QStringLiteral("T00:00:00.0000000")
                                    : at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.'0000000'"));
        return QJsonObject{{"dateTime", text}, {"timeZone", "UTC"}};
    };
    QJsonObject json{{"@odata.etag", QStringLiteral("W/\"DwAAABYAAA%1\"").arg(i)},
                     {"id", QStringLiteral("AAMkAGI2TG93AAA%1=").arg(i, 6, 10, QLatin1Char('0'))},
                     {"createdDateTime", "2025-11-01T09:00:00.0000000Z"},
                     {"lastModifiedDateTime", "2025-12-01T10:30:00.1234567Z"},
                     {"changeKey", QStringLiteral("DwAAABYAAA%1").arg(i)},
                     {"iCalUId", QStringLiteral("040000008200E00074C5B7101A82E008000000%1").arg(i)},
                     {"reminderMinutesBeforeStart", 15},
                     {"isReminderOn", true},
                     {"subject", QStringLiteral("Planning session %1").arg(i)},
                     {"importance", "normal"},
                     {"sensitivity", "normal"},
                     {"isAllDay", allDay},
                     {"isCancelled", false},
                     {"isOrganizer", true},
                     {"showAs", "busy"},
                     {"type", "singleInstance"},
                     {"webLink", QStringLiteral("https://outlook.example/owa/?itemid=%1").arg(i)},
                     {"body", QJsonObject{{"contentType", "html"},
                                          {"content", QStringLiteral("<html><body><p>Agenda for <b>session %1</b></p></body></html>").arg(i)}}},
                     {"start", time(start)},
                     {"end", time(allDay ? start.addDays(1) : start.addSecs(3600))},
                     {"location", QJsonObject{{"displayName", "Room 4"}, {"locationType", "default"}}},
                     {"organizer", QJsonObject{{"emailAddress", QJsonObject{{"name", "Owner"}, {"address", "owner@example.org"}}}}},
                     {"responseStatus", QJsonObject{{"response", "organizer"}, {"time", "0001-01-01T00:00:00Z"}}}};
    if (i % 3 == 0) {
        json.insert("attendees", QJsonArray{
            QJsonObject{{"type", "required"}, {"status", QJsonObject{{"response", "none"}}},
                        {"emailAddress", QJsonObject{{"name", "Ana"}, {"address", "ana@example.org"}}}},
            QJsonObject{{"type", "optional"}, {"status", QJsonObject{{"response", "tentativelyAccepted"}}},
                        {"emailAddress", QJsonObject{{"name", "Li"}, {"address", "li@example.org"}}}}});
        json.insert("onlineMeeting", QJsonObject{{"joinUrl", "https://teams.example/l/meetup-join/abc"}});
    }
    return json;
}

// The one JSON form used for served pages and for single resources, without whitespace, so the
// byte counts reported by the cases measure content and not indentation.
QByteArray compact(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Serves the pages of both providers on kept-alive connections.
class ProviderServer : public QObject
{
public:
    // Both providers' pages are built here once, as finished bytes, so that a request costs only a
    // lookup and a write. The server shares the thread and the event loop of the code being
    // measured, so this small cost is part of the floor's time and of the client's alike.
    ProviderServer()
    {
        // No port is given, so the system picks a free one. Listening has to come before the next
        // line, because the port is part of the links written into the Graph pages.
        m_server.listen(QHostAddress::LocalHost);
        const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());

        for (int page = 0; page < eventCount / googlePageSize; ++page) {
            QJsonArray items;
            for (int i = page * googlePageSize; i < (page + 1) * googlePageSize; ++i)
                items.append(googleResource(i));
            QJsonObject json{{"kind", "calendar#events"}, {"items", items}};
            // Each page names its successor and the last one ends the listing: page 0 carries the
            // token "page1", which bodyFor() turns back into index 1, and page 1 carries the sync
            // token instead.
            if (page + 1 < eventCount / googlePageSize)
                json.insert("nextPageToken", QStringLiteral("page%1").arg(page + 1));
            else
                json.insert("nextSyncToken", "sync-1");
            m_googlePages.append(compact(json));
        }
        for (int page = 0; page < eventCount / graphPageSize; ++page) {
            QJsonArray values;
            for (int i = page * graphPageSize; i < (page + 1) * graphPageSize; ++i)
                values.append(graphResource(i));
            QJsonObject json{{"value", values}};
            // Links are absolute and lead back to this server. Page 0 points to $skip=100 and page
            // 48 to $skip=4900, which is page 49; that one has the delta link, and a reader that
            // finds no next link stops there.
            if (page + 1 < eventCount / graphPageSize)
                json.insert("@odata.nextLink", QString::fromLatin1(origin + graphEvents + "/delta?$skip=")
                                                   + QString::number((page + 1) * graphPageSize));
            else
                json.insert("@odata.deltaLink", QString::fromLatin1(origin + graphEvents + "/delta?$deltatoken=d1"));
            m_graphPages.append(compact(json));
        }

        // One signal may stand for several waiting connections, hence the loop. A socket stays
        // open between requests, belongs to this object and is deleted when the other side
        // disconnects.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // No path here, while graphBase() already ends in /v1.0. The path is also what tells the
    // providers apart in bodyFor().
    QUrl googleBase() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QUrl graphBase() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1.0").arg(m_server.serverPort())); }
    // Adds the first and the last page, which is the whole listing only while there are exactly
    // two pages; another googlePageSize needs a loop like the one in graphBytes().
    qint64 googleBytes() const { return m_googlePages.first().size() + m_googlePages.last().size(); }
    qint64 graphBytes() const
    {
        qint64 bytes = 0;
        for (const QByteArray &page : m_graphPages)
            bytes += page.size();
        return bytes;
    }
    // Counts the requests answered since the server was made, for both providers together.
    // clientListing() takes the difference around one listing. A plain int is enough because
    // server and callers run on one thread.
    int requests = 0;

    static constexpr char graphEvents[] = "/v1.0/me/calendars/cal/events";

private:
    QByteArray bodyFor(const QByteArray &target) const
    {
        // The target is the path with its query, as in
        // "/calendar/v3/calendars/primary/events?maxResults=2500", and is parsed as a relative
        // URL.
        const QUrl url(QString::fromLatin1(target));
        const QUrlQuery query(url);
        if (url.path().startsWith(u"/calendar/v3/calendars/")) {
            // "page1" loses its first four characters and gives index 1. A request without a token
            // starts the listing at page 0, and an index out of range gives an empty body, since
            // QList::value() falls back to a default value.
            const QString pageToken = query.queryItemValue("pageToken");
            return pageToken.isEmpty() ? m_googlePages.first() : m_googlePages.value(pageToken.mid(4).toInt());
        }
        // Whatever is not under Google's path is answered as Graph. $skip=4900 / 100 gives page
        // 49; a missing $skip reads as 0, so the first request of a round gets page 0.
        return m_graphPages.value(query.queryItemValue("$skip").toInt() / graphPageSize);
    }

    void serve(QTcpSocket *socket)
    {
        // One buffer for each connection, made empty on its first read, because readyRead says
        // nothing about request borders: it may bring half a request or several at once. The loop
        // answers each complete head and leaves an unfinished rest for the next signal.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4); // GETs only: no body
            // "GET /path?query HTTP/1.1" splits into three parts, of which the second is the
            // target. value() gives an empty target for a malformed line instead of reading past
            // the list.
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const QByteArray body = bodyFor(requestLine.value(1));
            ++requests;
            // The Content-Length is what lets the client find the end of the body on a connection
            // that stays open; without it the client would wait for the connection to close.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_googlePages;
    QList<QByteArray> m_graphPages;
};

// Made on first use. The listing cases ask for its base URL before they reset the memory peak and
// start their loop, so generating the pages is in no measured time.
ProviderServer &server()
{
    static ProviderServer instance;
    return instance;
}

// The resident peak since the last reset, in MB; the reset makes each case report its own.
void resetPeakMemory()
{
    // Writing 5 to this Linux file sets the process's recorded resident peak back to what is
    // resident now. Memory already held, such as the server's pages and the fakes, therefore still
    // counts in the next reading. Where the file cannot be opened nothing is reset, and the peak
    // is that of the process so far.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Reads the VmHWM line, which the kernel gives in kB: "VmHWM:   204800 kB" becomes 204800 / 1024 =
// 200. Gives 0 where the file or the line is missing.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop until a callback sets the flag, which is taken by reference so that the
// change is seen here. It sleeps between events instead of spinning. There is no time limit, so
// callers must set the flag on failure as well as on success, or this does not return.
void waitFor(const bool &done)
{
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// The floor: the same GETs, one after the other as each page names the next, through a bare
// manager; each page parsed and its items kept.
void bareListing(benchmark::State &state, const QUrl &first, const QString &nextKey,
                 const std::function<QUrl(const QJsonObject &)> &nextUrl, qint64 bytes)
{
    // Once before the loop, so the peak covers all iterations of this call and not the generation
    // of the pages, which happened while the arguments were evaluated.
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        // A new manager for each iteration, because a kept one would reuse its open connection and
        // make later iterations cheaper than the first. Creating it is not timed.
        auto network = std::make_unique<QNetworkAccessManager>();
        QList<QJsonObject> items;
        bool done = false;
        state.ResumeTiming();
        // Calls itself from the finished handler to fetch the next page. The handler refers to
        // this function object and to the locals around it, so they must outlive the last reply;
        // waitFor() below holds the iteration until then.
        std::function<void(const QUrl &)> get = [&](const QUrl &url) {
            QNetworkRequest request(url);
            request.setRawHeader("Authorization", bearer);
            request.setRawHeader("Accept", "application/json");
            QNetworkReply *reply = network->get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                reply->deleteLater();
                // A failed reply parses to an empty object: it adds no items and names no next
                // page, so the listing ends early and the item count after the loop reports it.
                const QJsonObject page = QJsonDocument::fromJson(reply->readAll()).object();
                for (const QJsonValue &value : page.value(nextKey).toArray())
                    items.append(value.toObject());
                // An invalid URL is nextUrl's way of saying that this was the last page.
                const QUrl next = nextUrl(page);
                if (next.isValid())
                    get(next);
                else
                    done = true;
            });
        };
        get(first);
        waitFor(done);
        state.PauseTiming();
        // Checked while the timer is paused. Without it, a listing that broke off early would look
        // like a fast one.
        if (items.size() != eventCount) {
            state.SkipWithError("the floor listing lost events");
            break;
        }
        network.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MB"] = peakMemoryMb();
}

void BM_GoogleListingBare(benchmark::State &state)
{
    QUrl first = server().googleBase();
    // The base has no path, so the full one is set here; bodyFor() recognises Google by its
    // beginning.
    first.setPath(QStringLiteral("/calendar/v3/calendars/primary/events"));
    first.setQuery(QStringLiteral("maxResults=2500"));
    bareListing(state, first, QStringLiteral("items"),
                [first](const QJsonObject &page) {
                    const QString token = page.value("nextPageToken").toString();
                    if (token.isEmpty())
                        return QUrl();
                    QUrl next = first;
                    // setQuery() replaces the whole query, so the page size is written again next
                    // to the token. `first` itself is left unchanged for the following page.
                    next.setQuery(QStringLiteral("maxResults=2500&pageToken=") + token);
                    return next;
                },
                server().googleBytes());
}

void BM_GraphListingBare(benchmark::State &state)
{
    QUrl first = server().graphBase();
    // Replaces the /v1.0 of graphBase() rather than adding to it, since graphEvents already begins
    // with that part.
    first.setPath(QString::fromLatin1(ProviderServer::graphEvents) + QStringLiteral("/delta"));
    bareListing(state, first, QStringLiteral("value"),
                [](const QJsonObject &page) {
                    const QString link = page.value("@odata.nextLink").toString();
                    return link.isEmpty() ? QUrl() : QUrl(link);
                },
                server().graphBytes());
}

// Works for a client type that has an accessToken, listEvents() with these four arguments, and the
// signals eventsListed and requestFailed. Like the floor, it uses a new client for each iteration
// and makes and destroys it while the timer is paused.
template<typename Client>
void clientListing(benchmark::State &state, const QUrl &base, const QString &calendarId, qint64 bytes)
{
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>(base, nullptr);
        client->accessToken = QStringLiteral("bench-token");
        bool done = false;
        qsizetype items = 0;
        QObject::connect(client.get(), &Client::eventsListed, client.get(),
                         [&](const QString &, const typename Client::EventListPage &page) {
                             // Assigned, not added up: the client is expected to deliver the whole
                             // listing in a single signal. If it reported page by page, the first
                             // one would end the wait and fail the count check below.
                             items = page.items.size();
                             done = true;
                         });
        QString failure;
        // Ends the wait too, as waitFor() would otherwise run on. items stays 0, so the check
        // below fails and shows the client's own reason.
        QObject::connect(client.get(), &Client::requestFailed, client.get(), [&](const QString &reason) {
            failure = reason;
            done = true;
        });
        // Taken before the listing starts, so the counter shows how many GETs one listing needed:
        // 2 for Google and 50 for Graph when each page is fetched once. Each iteration overwrites
        // it, and the last one is reported.
        const int requestsBefore = server().requests;
        state.ResumeTiming();
        client->listEvents(calendarId, QString(), QDateTime(), QDateTime());
        waitFor(done);
        state.PauseTiming();
        if (items != eventCount) {
            state.SkipWithError(qPrintable(failure.isEmpty() ? QStringLiteral("the listing gave %1 events").arg(items) : failure));
            break;
        }
        state.counters["requests"] = server().requests - requestsBefore;
        client.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MB"] = peakMemoryMb();
}

void BM_GoogleListingClient(benchmark::State &state)
{
    clientListing<Google::CalendarClient>(state, server().googleBase(), QStringLiteral("primary"),
                                          server().googleBytes());
}

void BM_GraphListingClient(benchmark::State &state)
{
    clientListing<Microsoft::CalendarClient>(state, server().graphBase(), QStringLiteral("cal"),
                                             server().graphBytes());
}

// The 5,000 resources of each provider as JSON text, one per resource.
const QList<QByteArray> &resourceTexts(bool graph)
{
    // The first call builds both providers' lists, whichever was asked for, and they stay in
    // memory until the process ends. Callers fetch them before their loop, so this is not timed.
    static const auto make = [](bool forGraph) {
        QList<QByteArray> texts;
        for (int i = 0; i < eventCount; ++i)
            texts.append(compact(forGraph ? graphResource(i) : googleResource(i)));
        return texts;
    };
    static const QList<QByteArray> google = make(false);
    static const QList<QByteArray> microsoft = make(true);
    return graph ? microsoft : google;
}

qint64 totalBytes(const QList<QByteArray> &texts)
{
    qint64 bytes = 0;
    for (const QByteArray &text : texts)
        bytes += text.size();
    return bytes;
}

// The same loop as mapping() without the two conversions, so the difference between the two cases
// is what mapping a resource to a record and back costs. DoNotOptimize keeps the written text from
// being dropped as unused.
void jsonFloor(benchmark::State &state, bool graph)
{
    const QList<QByteArray> &texts = resourceTexts(graph);
    resetPeakMemory();
    for (auto _ : state) {
        for (const QByteArray &text : texts) {
            const QJsonObject json = QJsonDocument::fromJson(text).object();
            benchmark::DoNotOptimize(QJsonDocument(json).toJson(QJsonDocument::Compact));
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(texts));
    state.counters["peak_MB"] = peakMemoryMb();
}

void mapping(benchmark::State &state, bool graph)
{
    const QList<QByteArray> &texts = resourceTexts(graph);
    resetPeakMemory();
    for (auto _ : state) {
        for (const QByteArray &text : texts) {
            const QJsonObject json = QJsonDocument::fromJson(text).object();
            // Only Graph's mapping is given the user's address, which here is the organizer of the
            // generated events.
            const QJsonObject body = graph
                ? Microsoft::eventToJson(Microsoft::eventFromJson(json, QStringLiteral("cal"), QStringLiteral("owner@example.org")))
                : Google::eventToJson(Google::eventFromJson(json, QStringLiteral("cal")));
            benchmark::DoNotOptimize(QJsonDocument(body).toJson(QJsonDocument::Compact));
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(texts));
    state.counters["peak_MB"] = peakMemoryMb();
}

void BM_GoogleJsonFloor(benchmark::State &state)
{
    jsonFloor(state, false);
}

void BM_GoogleMapping(benchmark::State &state)
{
    mapping(state, false);
}

void BM_GraphJsonFloor(benchmark::State &state)
{
    jsonFloor(state, true);
}

void BM_GraphMapping(benchmark::State &state)
{
    mapping(state, true);
}

// The provider fake on a thread of its own, holding the 5,000 resources of one API.
class FakeOnThread
{
public:
    explicit FakeOnThread(ProviderFake::Api api)
    {
        // The thread must be running before the blocking call below: the call waits for that
        // thread's event loop to run the function, and with no loop to do so it would wait
        // forever.
        m_thread.start();
        m_context.moveToThread(&m_thread);
        // The fake is created on the thread that will serve it, because Qt objects belong to the
        // thread they are made on. The call blocks until the fake holds all its events, so base()
        // and calendarId() can be asked as soon as the constructor returns.
        QMetaObject::invokeMethod(&m_context, [this, api] {
            m_fake = std::make_unique<ProviderFake>(api);
            // The pages of the clients' own requests: 2,500 for Google; for Graph 500, of which
            // the delta round takes the 200 its requests prefer (a windowed read's 100 a page
            // would make the fake filter its window fifty times).
            m_fake->pageSize = api == ProviderFake::Api::Google ? googlePageSize : 500;
            for (int i = 0; i < eventCount; ++i)
                m_fake->putEvent(api == ProviderFake::Api::Google ? googleResource(i) : graphResource(i));
        }, Qt::BlockingQueuedConnection);
    }

    ~FakeOnThread()
    {
        // The order matters. The fake has to go on its own thread while that thread still handles
        // events; after quit() nothing would run this function and the call would block. wait()
        // then makes sure the thread has ended before m_thread is destroyed, as destroying a
        // running QThread aborts the program.
        QMetaObject::invokeMethod(&m_context, [this] { m_fake.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QUrl base() const { return m_fake->base(); }
    QString calendarId() const { return m_fake->calendarId; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<ProviderFake> m_fake;
};

// Both fakes; made and ended by main(), while the application object exists.
std::unique_ptr<FakeOnThread> googleFake;
std::unique_ptr<FakeOnThread> graphFake;

// Valid only between the creation of the fakes in main() and their reset there; outside that time
// it would dereference a null pointer.
FakeOnThread &fakeOf(ProviderFake::Api api)
{
    return api == ProviderFake::Api::Google ? *googleFake : *graphFake;
}

// A device signed in to one provider account with one calendar of the fake, in a database file
// of its own.
struct SyncDevice
{
    explicit SyncDevice(ProviderFake::Api api)
        : database(QStringLiteral("bench-sync-%1").arg(++serial))
        , isGoogle(api == ProviderFake::Api::Google)
    {
        // The repositories were given the address of this database before it was opened, so
        // opening and migrating must come before the first insert below.
        database.open(folder.filePath(QStringLiteral("calendar.db")));
        database.migrate();
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Owner");
        account.type = isGoogle ? AccountKind::Google : AccountKind::Microsoft;
        account.username = QStringLiteral("owner@example.org");
        accounts.insert(account);
        Calendar calendar;
        calendar.id = QStringLiteral("local-cal");
        calendar.accountId = account.id;
        // The local id "local-cal" and the provider's id are kept apart: records are stored and
        // looked up under the first, while the url field holds the id under which the fake knows
        // the calendar.
        calendar.url = fakeOf(api).calendarId();
        calendar.name = QStringLiteral("Work");
        calendar.syncEnabled = true;
        calendars.insert(calendar);
        // Made of a provider's prefix and the account id, for example "google-tokens-acc".
        const QString key = (isGoogle ? QStringLiteral("google-tokens-") : QStringLiteral("microsoft-tokens-")) + account.id;
        // The sign-in is stored in the background; the syncs need it stored.
        QEventLoop stored;
        tokens.saveSignIn(key, {QStringLiteral("at"), QStringLiteral("rt"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                          &stored, [&stored](bool) { stored.quit(); });
        // Waits for the callback above to quit the loop. This relies on the callback arriving
        // through the event loop: a quit() called before exec() has no effect, and the wait would
        // not end.
        stored.exec();
    }

    // One sync of the calendar to its end; the longest event-loop block meanwhile, in ms, or -1
    // when the sync failed.
    qint64 sync()
    {
        // Each call makes a new client over the device's database and drops it on return, so what
        // one sync leaves to the next is in the database and the token vault. The client gets
        // pointers to the device's members and must not outlive it.
        const FakeOnThread &fake = fakeOf(isGoogle ? ProviderFake::Api::Google : ProviderFake::Api::Graph);
        // The fake's address stands in all the places that take a URL, the sign-in's as well as
        // the API's, so the requests stay on the loopback.
        const ProviderSyncParts parts{&events, &calendars, &accounts, &tokens,
                                      OAuthClient{QStringLiteral("client"), QString(), fake.base(), fake.base()},
                                      fake.base(), &database};
        // Holds either client through their common base, whose destructor is virtual. The casts
        // further down depend on isGoogle having the same value as here.
        std::unique_ptr<QObject> client;
        bool ended = false;
        bool failed = false;
        // Sets both flags: `ended` releases waitFor(), and `failed` turns the result into -1.
        const auto onFailed = [&] { ended = failed = true; };
        if (isGoogle) {
            auto *google = new Google::SyncClient(parts, nullptr);
            QObject::connect(google, &Google::SyncClient::calendarSyncCompleted, [&] { ended = true; });
            QObject::connect(google, &Google::SyncClient::calendarSyncFailed, onFailed);
            client.reset(google);
        } else {
            auto *microsoft = new Microsoft::SyncClient(parts, nullptr);
            QObject::connect(microsoft, &Microsoft::SyncClient::calendarSyncCompleted, [&] { ended = true; });
            QObject::connect(microsoft, &Microsoft::SyncClient::calendarSyncFailed, onFailed);
            client.reset(microsoft);
        }
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(5);
        // restart() returns the milliseconds since the previous tick and starts counting again. An
        // idle loop therefore shows gaps of about 5 ms, and a tick that was due during 40 ms of
        // unbroken work shows a gap of at least that length.
        QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        probe.start();
        // Read from the database for each sync, so that a later one starts from whatever the
        // previous one stored in the calendar's row. The dereference relies on the row inserted by
        // the constructor.
        const Calendar calendar = *calendars.getById(QStringLiteral("local-cal"));
        if (isGoogle)
            static_cast<Google::SyncClient *>(client.get())->syncCalendar(calendar);
        else
            static_cast<Microsoft::SyncClient *>(client.get())->syncCalendar(calendar);
        waitFor(ended);
        // The time since the last tick is compared too: work that runs right up to the end of the
        // sync leaves the probe no chance to tick, and its length would be lost.
        return failed ? -1 : std::max(longest, sinceTick.elapsed());
    }

    // Counted over the devices of both providers, so each Database gets a connection name of its
    // own, "bench-sync-1", "bench-sync-2" and so on, even while another device still exists.
    static inline int serial = 0;
    // The order of the members matters. They are destroyed from last to first, so the tokens and
    // repositories go before the database they point to, and the database goes before its folder
    // is removed.
    QTemporaryDir folder;
    Database database;
    bool isGoogle;
    AccountRepository accounts{&database};
    CalendarRepository calendars{&database};
    EventRepository events{&database};
    // Each call of the factory below makes a new store, and all of them share this vault; a
    // sign-in saved through one store is therefore found by the next. Declared before the tokens,
    // whose factory copies the pointer.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    ProviderTokens tokens{[vault = vault] { return std::make_unique<VelAccount::InMemoryTokenStore>("bench", vault); },
                          &accounts, nullptr};
};

// The pages of the first sync's listing as the fake sends them.
QList<QByteArray> listingPages(bool graph)
{
    // 5,000 events make 10 pages for Graph and 2 for Google. The inner loop fills whole pages, so
    // the size must divide eventCount.
    const int pageSize = graph ? 500 : googlePageSize;
    QList<QByteArray> pages;
    for (int first = 0; first < eventCount; first += pageSize) {
        QJsonArray items;
        for (int i = first; i < first + pageSize; ++i)
            items.append(graph ? graphResource(i) : googleResource(i));
        pages.append(compact(QJsonObject{{graph ? "value" : "items", items}}));
    }
    return pages;
}

// The floor of a first sync: the pages parsed, mapped to records and written in one batch.
void syncFloor(benchmark::State &state, ProviderFake::Api api)
{
    const bool graph = api == ProviderFake::Api::Graph;
    // Built once, outside the loop: the floor starts from finished bytes and pays for neither the
    // requests nor the generation.
    const QList<QByteArray> pages = listingPages(graph);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh device for each iteration, as in firstSync(), so both write into an empty
        // database. Its setup and removal are not timed.
        auto device = std::make_unique<SyncDevice>(api);
        state.ResumeTiming();
        QList<Event> records;
        records.reserve(eventCount);
        for (const QByteArray &page : pages) {
            const QJsonObject json = QJsonDocument::fromJson(page).object();
            for (const QJsonValue &value : json.value(graph ? "value" : "items").toArray()) {
                Event event = graph ? Microsoft::eventFromJson(value.toObject(), QStringLiteral("local-cal"),
                                                               QStringLiteral("owner@example.org"))
                                    : Google::eventFromJson(value.toObject(), QStringLiteral("local-cal"));
                // One random UUID for each record, made inside the timed part, so the floor
                // includes 5,000 of them.
                event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                records.append(event);
            }
        }
        // All records go into one batch. The function gives false at the first insert that fails,
        // which leaves the rest untried and makes `written` false.
        const bool written = device->events.writeBatch([&] {
            for (const Event &event : std::as_const(records)) {
                if (!device->events.insert(event))
                    return false;
            }
            return true;
        });
        state.PauseTiming();
        if (!written)
            state.SkipWithError("the floor could not write the events");
        device.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void firstSync(benchmark::State &state, ProviderFake::Api api)
{
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<SyncDevice>(api);
        state.ResumeTiming();
        // The timed part is the whole of sync(), including making the client and destroying it.
        const qint64 block = device->sync();
        state.PauseTiming();
        // A sync may report success and still have stored too little, so the rows are counted as
        // well, while the timer is paused.
        if (block < 0 || device->events.getForCalendar(QStringLiteral("local-cal")).size() != eventCount) {
            state.SkipWithError("the sync did not store every event");
            break;
        }
        // The worst block of all iterations and not an average, since one long stall is what a
        // user would notice.
        longest = std::max(longest, block);
        device.reset();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = double(longest);
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void syncNothingNew(benchmark::State &state, ProviderFake::Api api)
{
    // One device for the whole case, unlike in firstSync(). The sync before the loop fills it
    // untimed, and the fake's events do not change afterwards, so the timed ones find nothing new.
    // Of their results only the sign is used, to notice a failure.
    SyncDevice device(api);
    if (device.sync() < 0) {
        state.SkipWithError("the first sync failed");
        return;
    }
    for (auto _ : state) {
        if (device.sync() < 0) {
            state.SkipWithError("the sync failed");
            break;
        }
    }
}

void BM_GoogleFirstSyncFloor(benchmark::State &state)
{
    syncFloor(state, ProviderFake::Api::Google);
}

void BM_GoogleFirstSync(benchmark::State &state)
{
    firstSync(state, ProviderFake::Api::Google);
}

void BM_GoogleSyncNothingNew(benchmark::State &state)
{
    syncNothingNew(state, ProviderFake::Api::Google);
}

void BM_GraphFirstSyncFloor(benchmark::State &state)
{
    syncFloor(state, ProviderFake::Api::Graph);
}

void BM_GraphFirstSync(benchmark::State &state)
{
    firstSync(state, ProviderFake::Api::Graph);
}

void BM_GraphSyncNothingNew(benchmark::State &state)
{
    syncNothingNew(state, ProviderFake::Api::Graph);
}

// The invitations of the generated file, whose attendees are "person0@example.org" ..
// "person49@example.org", for the user "person7@example.org": the events of the visible
// calendars from 90 days back to a year ahead are read with their attendees.
void BM_InvitationsPendingCount(benchmark::State &state)
{
    QTemporaryDir folder;
    BenchData::Options options;
    // Half of the years go before today: with ten, -10 / 2 = -5, so the file begins five years ago
    // and reaches about five years ahead, well past both ends of the invitation window.
    options.firstDay = QDate::currentDate().addYears(-options.years / 2);
    const BenchData::Created data = BenchData::createDatabase(folder.filePath(QStringLiteral("calendar.db")), options);
    if (!data.ok) {
        state.SkipWithError("the file could not be created");
        return;
    }
    Database database(QStringLiteral("bench-invitations"));
    if (!database.open(data.path) || !database.migrate()) {
        state.SkipWithError("the file could not be opened");
        return;
    }
    AccountRepository accounts(&database);
    CalendarRepository calendars(&database);
    EventRepository events(&database);
    Account account;
    account.id = QStringLiteral("acc-mail");
    account.name = QStringLiteral("Mail");
    account.type = AccountKind::CalDav;
    // The only place where the user's address is given; it has to be one of the generated
    // attendees, or there would be no invitations to find.
    account.username = QStringLiteral("person7@example.org");
    accounts.insert(account);
    // The last two parts are left empty, as only counting and listing are asked of the service
    // here.
    Invitations::Service service(Invitations::ServiceParts{&events, &calendars, &accounts, {}, {}}, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.pendingCount());
    // Every generated attendee has accepted: all the user's invitations are answered ones.
    const Invitations::InvitationLists lists = service.invitations();
    // A check on the data beside the time: pending should be 0 and answered above 0. If both were
    // 0, the case would have timed a search that found no invitations at all.
    state.counters["pending"] = double(lists.pending.size());
    state.counters["answered"] = double(lists.past.size());
}

// Wall-clock time is used throughout because CPU time would miss the waiting: on sockets in the
// listings, and on the fake's thread in the syncs. Each floor is registered before the case it is
// compared with.
BENCHMARK(BM_GoogleListingBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleListingClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphListingBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphListingClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleJsonFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleMapping)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphJsonFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphMapping)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleFirstSyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleFirstSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoogleSyncNothingNew)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphFirstSyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphFirstSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraphSyncNothingNew)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvitationsPendingCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the fakes and the server, since their sockets and the event loops that
    // drive them need an application object.
    QCoreApplication app(argc, argv);
    // As in the program, where debug output is off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Made before any case runs, whichever cases the command line selects, so filling them with
    // 5,000 events each is in no measured time.
    googleFake = std::make_unique<FakeOnThread>(ProviderFake::Api::Google);
    graphFake = std::make_unique<FakeOnThread>(ProviderFake::Api::Graph);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released here by hand: as globals they would otherwise be destroyed only after main() has
    // returned and `app` is gone, while their destructors still need their threads to answer a
    // call.
    googleFake.reset();
    graphFake.reset();
    return 0;
}
