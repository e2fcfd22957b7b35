#include "microsoft/calendarclient.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using Microsoft::CalendarClient;
using Response = LocalHttpServer::Response;

// JSON fixtures below write "/" as "\/" and "#" as "\u0023" inside raw strings.

namespace {

const char eventsPath[] = "/v1.0/me/calendars/cal=1/events";

Response reply(int status, const QByteArray &body)
{
    return Response{status, body, {}, 0, false};
}

// Every signal of one client, in the order they came.
struct Outcome
{
    QStringList signalNames;
    QString reason;
    int status = -1;
    QString providerEventId;
    QString etag;
    CalendarClient::EventListPage page;
    QList<Microsoft::DiscoveredCalendar> calendars;

    explicit Outcome(CalendarClient *client)
    {
        QObject::connect(client, &CalendarClient::calendarsListed, client, [this](const auto &list) {
            signalNames << "calendarsListed";
            calendars = list;
        });
        QObject::connect(client, &CalendarClient::eventsListed, client, [this](const QString &, const auto &listed) {
            signalNames << "eventsListed";
            page = listed;
        });
        QObject::connect(client, &CalendarClient::deltaTokenExpired, client, [this] { signalNames << "deltaTokenExpired"; });
        QObject::connect(client, &CalendarClient::accessRefused, client, [this](const QString &text) {
            signalNames << "accessRefused";
            reason = text;
        });
        QObject::connect(client, &CalendarClient::requestFailed, client, [this](const QString &text) {
            signalNames << "requestFailed";
            reason = text;
        });
        QObject::connect(client, &CalendarClient::eventWritten, client,
                         [this](const QString &, const QString &id, const QString &tag) {
                             signalNames << "eventWritten";
                             providerEventId = id;
                             etag = tag;
                         });
        QObject::connect(client, &CalendarClient::eventDeleted, client, [this] { signalNames << "eventDeleted"; });
        QObject::connect(client, &CalendarClient::eventWriteFailed, client,
                         [this](const QString &, const QString &text, int code) {
                             signalNames << "eventWriteFailed";
                             reason = text;
                             status = code;
                         });
        QObject::connect(client, &CalendarClient::eventFetched, client, [this] { signalNames << "eventFetched"; });
        QObject::connect(client, &CalendarClient::eventFetchFailed, client,
                         [this](const QString &, const QString &text, int code) {
                             signalNames << "eventFetchFailed";
                             reason = text;
                             status = code;
                         });
    }

    QStringList itemIds() const
    {
        QStringList ids;
        for (const QJsonObject &item : page.items)
            ids << item.value("id").toString();
        return ids;
    }
};

const QDateTime windowStart(QDate(2026, 3, 2), QTime(8, 30), QTimeZone(3600));
const QDateTime windowEnd(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);

void runOperation(CalendarClient &client, const QString &operation)
{
    const QJsonObject body{{"subject", "S"}};
    if (operation == u"listCalendars")
        client.listCalendars();
    else if (operation == u"windowed read")
        client.listEvents("cal=1", QString(), windowStart, windowEnd);
    else if (operation == u"windowed read without end")
        client.listEvents("cal=1", QString(), windowStart, QDateTime());
    else if (operation == u"windowed read without start")
        client.listEvents("cal=1", QString(), QDateTime(), windowEnd);
    else if (operation == u"delta read")
        client.listEvents("cal=1", "d+1/=", windowStart, windowEnd);
    else if (operation == u"insert")
        client.insertEvent("local-1", "cal=1", body);
    else if (operation == u"update")
        client.updateEvent("l", "cal=1", "ev=1", body, "ck1");
    else if (operation == u"update without change key")
        client.updateEvent("l", "cal=1", "ev=1", body, QString());
    else if (operation == u"delete")
        client.deleteEvent("l", "cal=1", "ev=1", "ck1");
    else if (operation == u"respondToEvent")
        client.respondToEvent("l", "cal=1", "ev=1", "tentativelyAccept");
    else if (operation == u"getEvent")
        client.getEvent("l", "cal=1", "ev=1");
    else if (operation == u"findInstance")
        client.findInstance("l", "cal=1", "ev=1", windowStart);
    else
        qFatal("unknown operation");
}

} // namespace

class TestGraphCalendarClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<CalendarClient> m_client;

    CalendarClient &client()
    {
        m_client = std::make_unique<CalendarClient>(m_server->url("/v1.0"), nullptr);
        m_client->accessToken = QStringLiteral("secret-token");
        return *m_client;
    }

    QString link(const QString &pathAndQuery) const
    {
        return m_server->url("/").toString(QUrl::RemovePath) + pathAndQuery;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }

    // Method, target, headers and body of the first request of every operation, as sent.
    void requestsAsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("ifMatch"); // "-" for none
        QTest::addColumn<QByteArray>("prefer"); // empty for none
        QTest::addColumn<QByteArray>("body");
        const QByteArray events = "/v1.0/me/calendars/cal%3D1/events";
        const QByteArray utc = "outlook.timezone=\"UTC\"";
        QTest::newRow("listCalendars") << "listCalendars" << QByteArray("GET") << QByteArray("/v1.0/me/calendars")
                                       << QByteArray("-") << QByteArray() << QByteArray();
        QTest::newRow("read without token") << "windowed read" << QByteArray("GET") << events + "/delta"
                                            << QByteArray("-") << utc + ", odata.maxpagesize=200" << QByteArray();
        QTest::newRow("delta read") << "delta read" << QByteArray("GET") << events + "/delta?$deltatoken=d%2B1%2F%3D"
                                    << QByteArray("-") << utc << QByteArray();
        QTest::newRow("insert") << "insert" << QByteArray("POST") << events << QByteArray("-") << QByteArray()
                                << QByteArray(R"({"subject":"S","transactionId":"local-1"})");
        QTest::newRow("update") << "update" << QByteArray("PATCH") << events + "/ev%3D1" << QByteArray("ck1") << QByteArray()
                                << QByteArray(R"({"subject":"S"})");
        QTest::newRow("update without change key") << "update without change key" << QByteArray("PATCH")
            << events + "/ev%3D1" << QByteArray("-") << QByteArray() << QByteArray(R"({"subject":"S"})");
        QTest::newRow("delete") << "delete" << QByteArray("DELETE") << events + "/ev%3D1" << QByteArray("ck1")
                                << QByteArray() << QByteArray();
        QTest::newRow("respondToEvent") << "respondToEvent" << QByteArray("POST") << events + "/ev%3D1/tentativelyAccept"
                                        << QByteArray("-") << QByteArray() << QByteArray(R"({"sendResponse":true})");
        QTest::newRow("getEvent") << "getEvent" << QByteArray("GET") << events + "/ev%3D1" << QByteArray("-") << utc
                                  << QByteArray();
        QTest::newRow("findInstance") << "findInstance" << QByteArray("GET")
            << events + "/ev%3D1/instances?startDateTime=2026-03-02T07%3A30%3A00.000Z&endDateTime=2026-03-03T07%3A30%3A00.000Z"
            << QByteArray("-") << utc << QByteArray();
    }

    void requestsAsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, ifMatch);
        QFETCH(QByteArray, prefer);
        QFETCH(QByteArray, body);
        const qsizetype query = target.indexOf('?');
        const QString path = QUrl::fromPercentEncoding(query < 0 ? target : target.left(query));
        m_server->addResponse(method, path, reply(202, R"({"id":"x","changeKey":"y","value":[
            {"id":"i","originalStart":"2026-03-02T07:30:00Z"}],"@odata.deltaLink":"x?%24deltatoken=t"})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        runOperation(graph, operation);
        QTRY_COMPARE(outcome.signalNames.size(), 1);
        QVERIFY2(!outcome.signalNames.first().contains("Failed"), qPrintable(outcome.reason));

        const LocalHttpServer::Request request = m_server->requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer secret-token"));
        QCOMPARE(request.headers.value("accept"), method == "DELETE" ? QByteArray() : QByteArray("application/json"));
        QCOMPARE(request.headers.value("prefer"), prefer);
        QCOMPARE(request.headers.value("if-match", "-"), ifMatch);
        QCOMPARE(request.body, body);
        if (operation == u"respondToEvent")
            QVERIFY(outcome.providerEventId.isEmpty() && outcome.etag.isEmpty());
    }

    void emptyTokenFailsInsideTheCall()
    {
        const QStringList operations{"listCalendars", "windowed read", "delta read", "insert", "update", "delete",
                                     "respondToEvent", "getEvent", "findInstance"};
        for (const QString &operation : operations) {
            CalendarClient graph(m_server->url("/v1.0"), nullptr);
            Outcome outcome(&graph);
            runOperation(graph, operation);
            QCOMPARE(outcome.signalNames.size(), 1);
            QVERIFY2(outcome.signalNames.first().contains("Failed"), qPrintable(operation));
            QVERIFY(outcome.reason.startsWith("No Microsoft access token"));
        }
        QTest::qWait(50);
        QVERIFY(m_server->requests().isEmpty());
    }

    // A read without a token is Graph's delta round: its pages up to the delta link, of which
    // only what the windowed read would list is kept (every series master; single events that
    // start and end within the window), and the series' occurrences in the window.
    void readWithoutTokenIsTheDeltaRound()
    {
        const auto event = [](const QString &id, const QString &type, const QString &start, const QString &end) {
            return QJsonObject{{"id", id},
                               {"type", type},
                               {"start", QJsonObject{{"dateTime", start}, {"timeZone", "UTC"}}},
                               {"end", QJsonObject{{"dateTime", end}, {"timeZone", "UTC"}}}};
        };
        const auto page = [](const QJsonArray &values, const QString &linkKey, const QString &link) {
            return reply(200, QJsonDocument(QJsonObject{{"value", values}, {linkKey, link}}).toJson(QJsonDocument::Compact));
        };
        m_server->addResponse("GET", QString(eventsPath) + "/delta", page(QJsonArray{
            event("in", "singleInstance", "2026-03-10T09:00:00.0000000", "2026-03-10T10:00:00.0000000"),
            event("before", "singleInstance", "2026-03-02T07:00:00.0000000", "2026-03-02T08:00:00.0000000"),
            event("past the end", "singleInstance", "2026-03-31T22:00:00.0000000", "2026-04-01T00:00:00.0010000"),
            event("m1", "seriesMaster", "2025-01-06T09:00:00.0000000", "2025-01-06T09:30:00.0000000")},
            "@odata.nextLink", link("/v1.0/me/calendars/cal%3D1/events/delta?%24skiptoken=s2")));
        m_server->addResponse("GET", QString(eventsPath) + "/delta", page(QJsonArray{
            event("at the start", "singleInstance", "2026-03-02T07:30:00.0000000", "2026-03-02T08:00:00.0000000"),
            event("moved", "exception", "2026-03-11T09:00:00.0000000", "2026-03-11T09:30:00.0000000"),
            event("at the end", "singleInstance", "2026-03-31T23:00:00.0000000", "2026-04-01T00:00:00.0000000"),
            QJsonObject{{"id", "gone"}, {"@removed", QJsonObject{{"reason", "deleted"}}}}},
            "@odata.deltaLink", "https://graph.example/v1.0/me/calendars/x/events/delta?%24deltatoken=tok%209"));
        m_server->addResponse("GET", QString(eventsPath) + "/m1/instances", reply(200, R"({"value":[]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listEvents("cal=1", QString(), windowStart, windowEnd);
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventsListed"});
        QCOMPARE(outcome.itemIds(), (QStringList{"in", "m1", "at the start", "at the end"}));
        QCOMPARE(outcome.page.deltaToken, QStringLiteral("tok 9"));
        const QList<LocalHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[1].target, QByteArray("/v1.0/me/calendars/cal%3D1/events/delta?%24skiptoken=s2"));
        QCOMPARE(requests[1].headers.value("prefer"), QByteArray("outlook.timezone=\"UTC\", odata.maxpagesize=200"));
        QVERIFY(requests[2].path.endsWith("/m1/instances"));
    }

    // A round that does not reach its delta link gives way to the windowed read, which ends
    // without a token; a refused access token and an expired round end the listing as on any page.
    void roundNotServedGivesWayToTheWindowedRead_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("roundStatus");
        QTest::addColumn<QByteArray>("roundBody");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QByteArray>("target"); // of the windowed read
        const QByteArray events = "/v1.0/me/calendars/cal%3D1/events?$top=100&$orderby=start%2FdateTime";
        const QByteArray filter = "&$filter=%28start%2FdateTime%20ge%20%272026-03-02T07%3A30%3A00.000Z%27%20and%20"
                                  "end%2FdateTime%20le%20%27";
        const QByteArray masters = "%27%29%20or%20type%20eq%20%27seriesMaster%27";
        QTest::newRow("refused") << "windowed read" << 400 << QByteArray("{}") << "eventsListed"
                                 << events + filter + "2026-04-01T00%3A00%3A00.000Z" + masters;
        QTest::newRow("server error, window without end") << "windowed read without end" << 503 << QByteArray("busy")
            << "eventsListed" << events + filter + "2031-03-02T07%3A30%3A00.000Z" + masters;
        QTest::newRow("no delta link, no window") << "windowed read without start" << 200
            << QByteArray(R"({"value":[{"id":"r"}]})") << "eventsListed" << events;
        QTest::newRow("link to another server") << "windowed read" << 200
            << QByteArray("{\"value\":[{\"id\":\"r\"}],\"@odata.nextLink\":\"http://127.0.0.1:1/v1.0/x\"}") << "eventsListed"
            << events + filter + "2026-04-01T00%3A00%3A00.000Z" + masters;
        QTest::newRow("access refused") << "windowed read" << 401 << QByteArray("{}") << "accessRefused" << QByteArray();
        QTest::newRow("round expired") << "windowed read" << 410 << QByteArray("{}") << "deltaTokenExpired" << QByteArray();
    }

    void roundNotServedGivesWayToTheWindowedRead()
    {
        QFETCH(QString, operation);
        QFETCH(int, roundStatus);
        QFETCH(QByteArray, roundBody);
        QFETCH(QString, signal);
        QFETCH(QByteArray, target);
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(roundStatus, roundBody));
        m_server->addResponse("GET", eventsPath, reply(200, R"({"value":[{"id":"1"},{"id":"2"}],
            "@odata.nextLink":")" + link("/v1.0/me/calendars/cal%3D1/events?%24skip=2").toUtf8() + R"("})"));
        m_server->addResponse("GET", eventsPath, reply(200, R"({"value":[{"id":"3"}]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        runOperation(graph, operation);
        QTRY_COMPARE(outcome.signalNames, QStringList{signal});
        QTest::qWait(50);
        QCOMPARE(outcome.signalNames.size(), 1);
        const QList<LocalHttpServer::Request> requests = m_server->requests();
        if (target.isEmpty()) {
            QCOMPARE(requests.size(), 1);
            return;
        }
        QCOMPARE(outcome.itemIds(), (QStringList{"1", "2", "3"}));
        QVERIFY(outcome.page.deltaToken.isEmpty());
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[1].target, target);
        QCOMPARE(requests[1].headers.value("prefer"), QByteArray("outlook.timezone=\"UTC\""));
        QCOMPARE(requests[2].target, QByteArray("/v1.0/me/calendars/cal%3D1/events?%24skip=2"));
    }

    void deltaReadFollowsItsLinks()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(200, R"({"value":[{"id":"1"},
            {"id":"2","@removed":{"reason":"deleted"}}],"@odata.nextLink":")"
                                  + link("/v1.0/me/calendars/cal%3D1/events/delta?%24skiptoken=s2").toUtf8() + R"("})"));
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(200, R"({"value":[{"id":"3"}]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listEvents("cal=1", "d1", QDateTime(), QDateTime());
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventsListed"});
        QCOMPARE(outcome.itemIds(), (QStringList{"1", "2", "3"}));
        QVERIFY(outcome.page.deltaToken.isEmpty());
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 2);
    }

    // The token never travels to another server, and a listing that goes round in circles ends.
    void pageLinksStayOnTheGraphHost_data()
    {
        QTest::addColumn<QString>("nextLink");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another port") << "http://127.0.0.1:1/v1.0/me/calendars/cal%3D1/events?p=2"
                                      << "Microsoft sent a page link to another server; the listing was stopped.";
        QTest::newRow("another host") << "http://localhost.example/v1.0/x"
                                      << "Microsoft sent a page link to another server; the listing was stopped.";
        QTest::newRow("another scheme") << "https://127.0.0.1/v1.0/x"
                                        << "Microsoft sent a page link to another server; the listing was stopped.";
        QTest::newRow("a loop") << "SELF" << "Microsoft's event listing did not come to an end; it was stopped.";
    }

    void pageLinksStayOnTheGraphHost()
    {
        QFETCH(QString, nextLink);
        QFETCH(QString, reason);
        if (nextLink == u"SELF")
            nextLink = link("/v1.0/me/calendars/cal%3D1/events/delta?page=again");
        m_server->addResponse("GET", QString(eventsPath) + "/delta",
                              reply(200, R"({"value":[{"id":"1"}],"@odata.nextLink":")" + nextLink.toUtf8() + R"("})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listEvents("cal=1", "d1", QDateTime(), QDateTime());
        QTRY_COMPARE(outcome.signalNames, QStringList{"requestFailed"});
        QCOMPARE(outcome.reason, reason);
        QTest::qWait(50);
        QCOMPARE(outcome.signalNames.size(), 1);
        QCOMPARE(m_server->requests().size(), nextLink.contains("again") ? 2 : 1);
    }

    void expiredDeltaTokenDropsTheItems()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(200, R"({"value":[{"id":"1"}],
            "@odata.nextLink":")" + link("/v1.0/me/calendars/cal%3D1/events/delta?n=2").toUtf8() + R"("})"));
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(410, "gone"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listEvents("cal=1", "d1", QDateTime(), QDateTime());
        QTRY_COMPARE(outcome.signalNames, QStringList{"deltaTokenExpired"});
        QVERIFY(outcome.page.items.isEmpty());
    }

    // A listed series brings its moved and cancelled occurrences along, read in the window.
    void seriesBringTheirChangedOccurrences()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/delta", reply(200, R"({"value":[{"id":"m1","type":"seriesMaster"},
            {"id":"single","type":"singleInstance"}],"@odata.deltaLink":"x?%24deltatoken=t"})"));
        m_server->addResponse("GET", QString(eventsPath) + "/m1/instances", reply(200, R"({"value":[
            {"id":"o1","type":"occurrence","seriesMasterId":"m1"},
            {"id":"o2","type":"exception","seriesMasterId":"m1"}],"@odata.nextLink":")"
            + link("/v1.0/me/calendars/cal%3D1/events/m1/instances?%24skip=2").toUtf8() + R"("})"));
        m_server->addResponse("GET", QString(eventsPath) + "/m1/instances", reply(200, R"({"value":[
            {"id":"o3","type":"occurrence","seriesMasterId":"m1","isCancelled":true}]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listEvents("cal=1", QString(), windowStart, windowEnd);
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventsListed"});
        QCOMPARE(outcome.itemIds(), (QStringList{"m1", "single", "o2", "o3"}));
        QCOMPARE(outcome.page.deltaToken, QStringLiteral("t"));
        const QList<LocalHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[1].query,
                 QStringLiteral("startDateTime=2026-03-02T07:30:00.000Z&endDateTime=2026-04-01T00:00:00.000Z"));
        QCOMPARE(requests[1].headers.value("prefer"), QByteArray("outlook.timezone=\"UTC\""));
    }

    void calendarListColours()
    {
        m_server->addResponse("GET", "/v1.0/me/calendars", reply(200, R"({"value":[
            {"id":"1","name":"<b>A</b>","hexColor":"\u0023F59E0B","color":"lightTeal","canEdit":true,"isDefaultCalendar":true},
            {"id":"2","hexColor":"","color":"lightTeal"},
            {"id":"3","color":"LightTeal"},
            {"id":"4","color":"maxColor"},
            {"id":"5"},
            {"id":"6","hexColor":"red;x","color":"lightRed"}]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.listCalendars();
        QTRY_COMPARE(outcome.signalNames, QStringList{"calendarsListed"});
        QStringList colors;
        for (const auto &calendar : outcome.calendars)
            colors << calendar.color;
        // A name not in the table, "maxColor" and none: no colour of its own.
        QCOMPARE(colors, (QStringList{"#F59E0B", "#1FAA8E", "", "", "", "#D13438"}));
        QCOMPARE(outcome.calendars[0].name, QStringLiteral("<b>A</b>"));
        QVERIFY(outcome.calendars[0].canEdit && outcome.calendars[0].isDefaultCalendar);
        QVERIFY(!outcome.calendars[1].canEdit);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void writesEndOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("delete 404") << "delete" << 404 << "eventDeleted" << "";
        QTest::newRow("delete 410") << "delete" << 410 << "eventDeleted" << "";
        QTest::newRow("delete 412") << "delete" << 412 << "eventWriteFailed" << "Microsoft rejected events.delete: nope";
        QTest::newRow("update 412") << "update" << 412 << "eventWriteFailed" << "Microsoft rejected events.update: nope";
        QTest::newRow("insert 400") << "insert" << 400 << "eventWriteFailed" << "Microsoft rejected events.insert: nope";
        QTest::newRow("answer 403") << "respondToEvent" << 403 << "eventWriteFailed"
                                    << "Microsoft refused the response (HTTP 403).";
    }

    void writesEndOnce()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, signal);
        QFETCH(QString, reason);
        const QByteArray method = operation == u"delete" ? "DELETE" : operation == u"update" ? "PATCH" : "POST";
        const QString path = operation == u"insert" ? QString(eventsPath)
            : operation == u"respondToEvent"        ? QString(eventsPath) + "/ev=1/tentativelyAccept"
                                                    : QString(eventsPath) + "/ev=1";
        m_server->addResponse(method, path, reply(status, "nope"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        runOperation(graph, operation);
        QTRY_COMPARE(outcome.signalNames, QStringList{signal});
        if (!reason.isEmpty()) {
            QCOMPARE(outcome.reason, reason);
            QCOMPARE(outcome.status, status);
        }
    }

    // An occurrence is found by its original start, which Graph writes with up to seven digits
    // of a second's fraction.
    void instanceIsFoundByItsOriginalStart()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/ev=1/instances", reply(200, R"({"value":[
            {"id":"i0","originalStart":"2024-05-01T08:00:00.0000000Z"},
            {"id":"i1","originalStart":"2024-05-02T08:00:00.0000000Z"}]})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        QString found;
        connect(&graph, &CalendarClient::eventFetched, this,
                [&](const QString &, const QJsonObject &event) { found = event.value("id").toString(); });
        graph.findInstance("l", "cal=1", "ev=1", QDateTime(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC));
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventFetched"});
        QCOMPARE(found, QStringLiteral("i1"));
    }

    // An update with nothing to change reads the event back: what counts as written is what
    // Microsoft answered, never the caller's own change key.
    void emptyUpdateReadsTheEventBack()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/ev=1", reply(200, R"({"id":"ev=1","changeKey":"ck8"})"));
        CalendarClient &graph = client();
        Outcome outcome(&graph);
        graph.updateEvent("l", "cal=1", "ev=1", QJsonObject(), "ck7");
        QVERIFY(outcome.signalNames.isEmpty());
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventWritten"});
        QCOMPARE(outcome.etag, QStringLiteral("ck8"));
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().constFirst().method, QByteArray("GET"));
    }

    void silentServerEndsTheListing()
    {
        ScriptedSocketServer silent;
        QVERIFY(silent.listen());
        silent.answerNever();
        CalendarClient graph(silent.url("/v1.0"), nullptr);
        graph.accessToken = "t";
        graph.transferTimeout = std::chrono::seconds(2);
        Outcome outcome(&graph);
        graph.listEvents("cal=1", QString(), windowStart, windowEnd);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.signalNames, QStringList{"requestFailed"}, 10000);
        QCOMPARE(outcome.reason, QStringLiteral("The server did not answer within 2 seconds."));
    }

    void graphBaseFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("unset") << QByteArray() << QUrl("https://graph.microsoft.com/v1.0");
        QTest::newRow("loopback http") << QByteArray("http://[::1]:7000/v1.0") << QUrl("http://[::1]:7000/v1.0");
        QTest::newRow("remote http") << QByteArray("http://graph.example.com/v1.0") << QUrl("https://graph.microsoft.com/v1.0");
    }

    void graphBaseFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QUrl, expected);
        qputenv("MICROSOFT_GRAPH_URL", value);
        if (value.startsWith("http://graph"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Microsoft\\] ignoring MICROSOFT_GRAPH_URL"));
        const QUrl base = Microsoft::graphBaseFromEnvironment();
        qunsetenv("MICROSOFT_GRAPH_URL");
        QCOMPARE(base, expected);
    }
};

CALENDAR_TEST_MAIN(TestGraphCalendarClient)
#include "tst_calendarclient.moc"
