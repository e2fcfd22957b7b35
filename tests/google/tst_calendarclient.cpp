#include "google/calendarclient.h"
#include "google/eventmapping.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using Google::CalendarClient;
using Response = LocalHttpServer::Response;

namespace {

const char eventsPath[] = "/calendar/v3/calendars/a@b/events";

Response reply(int status, const QByteArray &body)
{
    return Response{status, body, {}, 0, false};
}

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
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
    QList<Google::DiscoveredCalendar> calendars;
    QJsonObject fetched;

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
        QObject::connect(client, &CalendarClient::syncTokenExpired, client, [this] { signalNames << "syncTokenExpired"; });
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
        QObject::connect(client, &CalendarClient::eventFetched, client, [this](const QString &, const QJsonObject &event) {
            signalNames << "eventFetched";
            fetched = event;
        });
        QObject::connect(client, &CalendarClient::eventFetchFailed, client,
                         [this](const QString &, const QString &text, int code) {
                             signalNames << "eventFetchFailed";
                             reason = text;
                             status = code;
                         });
    }
};

void runOperation(CalendarClient &client, const QString &operation)
{
    const QDateTime from(QDate(2026, 3, 2), QTime(8, 30), QTimeZone(3600));
    const QDateTime to(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);
    const QJsonObject body{{"summary", "S"}};
    if (operation == u"listCalendars")
        client.listCalendars();
    else if (operation == u"full read")
        client.listEvents("a@b", QString(), from, to);
    else if (operation == u"full read without start")
        client.listEvents("a@b", QString(), QDateTime(), to);
    else if (operation == u"incremental read")
        client.listEvents("a@b", "tok+/=", from, to);
    else if (operation == u"insert")
        client.insertEvent("0f8f-AB12-zz99", "a@b", body);
    else if (operation == u"update")
        client.updateEvent("l", "a@b", "ev#1", body, "\"e1\"");
    else if (operation == u"update without etag")
        client.updateEvent("l", "a@b", "ev#1", body, QString());
    else if (operation == u"delete")
        client.deleteEvent("l", "a@b", "ev#1", "\"e1\"");
    else if (operation == u"delete without etag")
        client.deleteEvent("l", "primary", "ev#1", QString());
    else if (operation == u"getEvent")
        client.getEvent("l", "a@b", "ev#1");
    else if (operation == u"findInstance")
        client.findInstance("l", "a@b", "ev#1", from);
    else if (operation == u"respondToEvent")
        client.respondToEvent("l", "a@b", "ev#1", "me@example.org", "accepted");
    else
        qFatal("unknown operation");
}

} // namespace

class TestGoogleCalendarClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<CalendarClient> m_client;

    CalendarClient &client()
    {
        m_client = std::make_unique<CalendarClient>(m_server->url(), nullptr);
        m_client->accessToken = QStringLiteral("secret-token");
        return *m_client;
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

    // Method, target, headers and body of every operation, exactly as sent.
    void requestsAsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("ifMatch"); // "-" for none
        QTest::addColumn<QByteArray>("body");
        const QByteArray events = "/calendar/v3/calendars/a%40b/events";
        QTest::newRow("listCalendars") << "listCalendars" << QByteArray("GET")
            << QByteArray("/calendar/v3/users/me/calendarList") << QByteArray("-") << QByteArray();
        QTest::newRow("full read") << "full read" << QByteArray("GET")
            << events + "?singleEvents=false&showDeleted=true&timeMin=2026-03-02T07%3A30%3A00.000Z"
                        "&timeMax=2026-04-01T00%3A00%3A00.000Z&maxResults=2500" << QByteArray("-") << QByteArray();
        QTest::newRow("full read without start") << "full read without start" << QByteArray("GET")
            << events + "?singleEvents=false&showDeleted=true&timeMax=2026-04-01T00%3A00%3A00.000Z&maxResults=2500"
            << QByteArray("-") << QByteArray();
        QTest::newRow("incremental read") << "incremental read" << QByteArray("GET")
            << events + "?syncToken=tok%2B%2F%3D&showDeleted=true&maxResults=2500" << QByteArray("-") << QByteArray();
        QTest::newRow("insert") << "insert" << QByteArray("POST") << events << QByteArray("-")
            << QByteArray(R"({"id":"0f8fab1299","summary":"S"})");
        QTest::newRow("update") << "update" << QByteArray("PATCH") << events + "/ev%231" << QByteArray("\"e1\"")
            << QByteArray(R"({"summary":"S"})");
        QTest::newRow("update without etag") << "update without etag" << QByteArray("PATCH") << events + "/ev%231"
            << QByteArray("-") << QByteArray(R"({"summary":"S"})");
        QTest::newRow("delete") << "delete" << QByteArray("DELETE") << events + "/ev%231" << QByteArray("\"e1\"")
            << QByteArray();
        QTest::newRow("delete without etag") << "delete without etag" << QByteArray("DELETE")
            << QByteArray("/calendar/v3/calendars/primary/events/ev%231") << QByteArray("-") << QByteArray();
        QTest::newRow("getEvent") << "getEvent" << QByteArray("GET") << events + "/ev%231" << QByteArray("-")
            << QByteArray();
        QTest::newRow("findInstance") << "findInstance" << QByteArray("GET")
            << events + "/ev%231/instances?originalStart=2026-03-02T07%3A30%3A00.000Z&showDeleted=true"
            << QByteArray("-") << QByteArray();
    }

    void requestsAsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, ifMatch);
        QFETCH(QByteArray, body);
        const QString path = QUrl::fromPercentEncoding(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
        m_server->addResponse(method, path, reply(200, R"({"id":"x","etag":"y","items":[{"id":"i"}]})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        runOperation(google, operation);
        QTRY_COMPARE(outcome.signalNames.size(), 1);
        QVERIFY2(!outcome.signalNames.first().contains("Failed"), qPrintable(outcome.reason));

        QCOMPARE(m_server->requests().size(), 1);
        const LocalHttpServer::Request request = m_server->requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer secret-token"));
        QCOMPARE(request.headers.value("accept"), method == "DELETE" ? QByteArray() : QByteArray("application/json"));
        QCOMPARE(request.headers.value("if-match", "-"), ifMatch);
        QCOMPARE(request.body, body);
        QCOMPARE(request.headers.value("content-type"), body.isEmpty() ? QByteArray() : QByteArray("application/json"));
    }

    void emptyTokenFailsInsideTheCall()
    {
        const QStringList operations{"listCalendars", "full read", "insert", "update", "delete", "getEvent",
                                     "findInstance", "respondToEvent"};
        for (const QString &operation : operations) {
            CalendarClient google(m_server->url(), nullptr);
            Outcome outcome(&google);
            runOperation(google, operation);
            QCOMPARE(outcome.signalNames.size(), 1);
            QVERIFY2(outcome.signalNames.first().contains("Failed"), qPrintable(operation));
            QVERIFY(outcome.reason.startsWith("No Google access token"));
        }
        QTest::qWait(50);
        QVERIFY(m_server->requests().isEmpty());
    }

    void listingFollowsEveryPage()
    {
        m_server->addResponse("GET", eventsPath, reply(200, R"({"items":[{"id":"1"},{"id":"2"}],"nextPageToken":"p2"})"));
        m_server->addResponse("GET", eventsPath, reply(200, R"({"items":[{"id":"3"}],"nextPageToken":"p3"})"));
        m_server->addResponse("GET", eventsPath, reply(200, R"({"items":[{"id":"4"}],"nextSyncToken":"s9"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.listEvents("a@b", "s1", QDateTime(), QDateTime());
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventsListed"});
        QStringList ids;
        for (const QJsonObject &item : outcome.page.items)
            ids << item.value("id").toString();
        QCOMPARE(ids, (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(outcome.page.nextSyncToken, QStringLiteral("s9"));
        QStringList queries;
        for (const auto &request : m_server->requests())
            queries << request.query;
        QCOMPARE(queries, (QStringList{"syncToken=s1&showDeleted=true&maxResults=2500",
                                       "syncToken=s1&showDeleted=true&pageToken=p2&maxResults=2500",
                                       "syncToken=s1&showDeleted=true&pageToken=p3&maxResults=2500"}));
    }

    // Every listing ends with exactly one signal, whatever the pages say.
    void listingEndsOnce_data()
    {
        QTest::addColumn<QList<Response>>("pages");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("requests");
        QTest::newRow("410 on the second page") << QList<Response>{reply(200, R"({"items":[{"id":"1"}],"nextPageToken":"p2"})"),
                                                                   reply(410, "gone")}
                                                << "syncTokenExpired" << 0 << 2;
        QTest::newRow("not JSON") << QList<Response>{reply(200, R"({"items":[{"id":"1"}],"nextPageToken":"p2"})"),
                                                     reply(200, "<html>oops</html>")}
                                  << "eventsListed" << 1 << 2;
        QTest::newRow("wrong types") << QList<Response>{reply(200, R"({"items":{"id":"1"},"nextPageToken":7})")}
                                     << "eventsListed" << 0 << 1;
        QTest::newRow("server error") << QList<Response>{reply(503, "busy")} << "requestFailed" << 0 << 1;
        QTest::newRow("a page token loop") << QList<Response>{reply(200, R"({"items":[],"nextPageToken":"p2"})"),
                                                              reply(200, R"({"items":[],"nextPageToken":"p3"})"),
                                                              reply(200, R"({"items":[],"nextPageToken":"p2"})")}
                                           << "requestFailed" << 0 << 3;
    }

    void listingEndsOnce()
    {
        QFETCH(QList<Response>, pages);
        QFETCH(QString, signal);
        QFETCH(int, items);
        QFETCH(int, requests);
        for (const Response &page : pages)
            m_server->addResponse("GET", eventsPath, page);
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.listEvents("a@b", QString(), QDateTime(), QDateTime());
        QTRY_COMPARE(outcome.signalNames, QStringList{signal});
        QTest::qWait(50);
        QCOMPARE(outcome.signalNames.size(), 1);
        QCOMPARE(outcome.page.items.size(), items);
        QCOMPARE(m_server->requests().size(), requests);
        if (signal == u"requestFailed" && pages.first().status == 503)
            QCOMPARE(outcome.reason, QStringLiteral("Google rejected events.list (HTTP 503): busy"));
    }

    void failureTextsQuoteAtMost500Characters()
    {
        m_server->addResponse("GET", "/calendar/v3/users/me/calendarList", reply(500, QByteArray(2000, 'x')));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.listCalendars();
        QTRY_COMPARE(outcome.signalNames, QStringList{"requestFailed"});
        QCOMPARE(outcome.reason, "Google rejected calendarList.list (HTTP 500): " + QString(500, 'x'));
    }

    void calendarListColours()
    {
        m_server->addResponse("GET", "/calendar/v3/users/me/calendarList", reply(200, R"({"items":[
            {"id":"a@b","summary":"<b>Work</b>","backgroundColor":"\u00239fe1e7","accessRole":"owner","primary":true},
            {"id":"c","backgroundColor":"red;background:x","primary":"yes"}]})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.listCalendars();
        QTRY_COMPARE(outcome.signalNames, QStringList{"calendarsListed"});
        QCOMPARE(outcome.calendars.size(), 2);
        QCOMPARE(outcome.calendars[0].summary, QStringLiteral("<b>Work</b>"));
        QCOMPARE(outcome.calendars[0].backgroundColor, QStringLiteral("#9fe1e7"));
        QVERIFY(outcome.calendars[0].primary);
        QCOMPARE(outcome.calendars[1].backgroundColor, QString()); // none of its own
        QVERIFY(!outcome.calendars[1].primary);
        QCOMPARE(m_server->requests().size(), 1);
    }

    // An update with nothing to change reads the event back: what counts as written is what
    // Google answered, never the caller's own ETag.
    void emptyUpdateReadsTheEventBack()
    {
        m_server->addResponse("GET", QString(eventsPath) + "/ev1", reply(200, R"({"id":"ev1","etag":"e8"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.updateEvent("l", "a@b", "ev1", QJsonObject(), "e7");
        QVERIFY(outcome.signalNames.isEmpty());
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventWritten"});
        QCOMPARE(outcome.etag, QStringLiteral("e8"));
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().constFirst().method, QByteArray("GET"));
    }

    // An insert whose answer was lost is repeated under the same id; the event it made counts.
    void repeatedInsertMakesNoSecondEvent()
    {
        m_server->addResponse("POST", eventsPath, reply(200, R"({"id":"0f8fab1299","etag":"e1"})"));
        m_server->addResponse("POST", eventsPath, reply(409, R"({"error":"duplicate"})"));
        m_server->addResponse("GET", QString(eventsPath) + "/0f8fab1299",
                              reply(200, R"({"id":"0f8fab1299","etag":"e1","status":"confirmed"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.insertEvent("0f8f-AB12-zz99", "a@b", QJsonObject{{"summary", "S"}});
        google.insertEvent("0f8f-AB12-zz99", "a@b", QJsonObject{{"summary", "S"}});
        QTRY_COMPARE(outcome.signalNames, (QStringList{"eventWritten", "eventWritten"}));
        QCOMPARE(outcome.providerEventId, QStringLiteral("0f8fab1299"));
        QStringList methods;
        for (const auto &request : m_server->requests())
            methods << request.method + ' ' + request.path;
        QCOMPARE(methods, (QStringList{"POST " + QString(eventsPath), "POST " + QString(eventsPath),
                                       "GET " + QString(eventsPath) + "/0f8fab1299"}));
    }

    void insertUnderADeletedIdTakesAFreshOne()
    {
        m_server->addResponse("POST", eventsPath, reply(409, "duplicate"));
        m_server->addResponse("POST", eventsPath, reply(200, R"({"id":"fresh","etag":"e2"})"));
        m_server->addResponse("GET", QString(eventsPath) + "/0f8fab1299",
                              reply(200, R"({"id":"0f8fab1299","status":"cancelled"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.insertEvent("0f8f-AB12-zz99", "a@b", QJsonObject{{"summary", "S"}});
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventWritten"});
        QCOMPARE(outcome.providerEventId, QStringLiteral("fresh"));
        const QJsonObject retried = json(m_server->requests().last().body);
        QVERIFY(retried.value("id").toString() != u"0f8fab1299");
        QCOMPARE(retried.value("summary").toString(), QStringLiteral("S"));
    }

    // Renaming a series with guests, a call link, skipped weeks and an HTML agenda sends the
    // title alone; an unchanged event sends nothing and is read back.
    void updateSendsOnlyTheChange()
    {
        const QJsonObject stored = json(R"({"id":"ev1","etag":"e1","summary":"Planning",
            "description":"<p>Agenda<\/p>","hangoutLink":"https:\/\/meet.example\/x",
            "attendees":[{"email":"a@example.org","responseStatus":"accepted"}],
            "start":{"dateTime":"2024-05-07T10:00:00Z"},"end":{"dateTime":"2024-05-07T11:00:00Z"},
            "recurrence":["RRULE:FREQ=WEEKLY","EXDATE:20240514T100000Z"]})");
        Event event = Google::eventFromJson(stored, "cal");
        m_server->addResponse("PATCH", QString(eventsPath) + "/ev1", reply(200, R"({"id":"ev1","etag":"e2"})"));
        m_server->addResponse("GET", QString(eventsPath) + "/ev1", reply(200, R"({"id":"ev1","etag":"e1"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.updateEvent(event.id, "a@b", "ev1", Google::eventPatchJson(event), event.etag);
        QTRY_COMPARE(outcome.signalNames, QStringList{"eventWritten"});
        QCOMPARE(outcome.etag, QStringLiteral("e1"));
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().method, QByteArray("GET"));

        event.title = "Planning 2";
        google.updateEvent(event.id, "a@b", "ev1", Google::eventPatchJson(event), event.etag);
        QTRY_COMPARE(outcome.signalNames.size(), 2);
        QCOMPARE(outcome.etag, QStringLiteral("e2"));
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().last().body, QByteArray(R"({"summary":"Planning 2"})"));

        // Google's copy after the patch: the keys sent replace its own, the rest stays.
        QJsonObject kept = stored;
        const QJsonObject patch = QJsonDocument::fromJson(m_server->requests().last().body).object();
        for (auto it = patch.constBegin(); it != patch.constEnd(); ++it)
            kept.insert(it.key(), it.value());
        for (const char *key : {"description", "hangoutLink", "attendees", "recurrence", "start", "end"})
            QCOMPARE(kept.value(key), stored.value(key));
        QCOMPARE(kept.value("summary").toString(), QStringLiteral("Planning 2"));
    }

    void deleteOfAnEventAlreadyGone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("signal");
        QTest::newRow("204") << 204 << "eventDeleted";
        QTest::newRow("404") << 404 << "eventDeleted";
        QTest::newRow("410") << 410 << "eventDeleted";
        QTest::newRow("412") << 412 << "eventWriteFailed";
    }

    void deleteOfAnEventAlreadyGone()
    {
        QFETCH(int, status);
        QFETCH(QString, signal);
        m_server->addResponse("DELETE", QString(eventsPath) + "/ev1", reply(status, "changed"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        google.deleteEvent("l", "a@b", "ev1", "e1");
        QTRY_COMPARE(outcome.signalNames, QStringList{signal});
        if (status == 412) {
            QCOMPARE(outcome.status, 412);
            QCOMPARE(outcome.reason, QStringLiteral("Google rejected events.delete: changed"));
        }
    }

    void respondToEvent_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("reason"); // empty: answered
        QTest::newRow("own entry in other letter case") << QByteArray(R"({"attendees":[{"email":"x@example.org"},
            {"displayName":"no address"},{"email":"ME@Example.org","responseStatus":"needsAction"}]})") << "";
        QTest::newRow("no guest list") << QByteArray(R"({"attendees":[]})")
                                       << "This event has no guest list to respond to.";
        QTest::newRow("not a guest") << QByteArray(R"({"attendees":[{"email":"x@example.org"}]})")
                                     << "You aren't on this event's guest list.";
    }

    void respondToEvent()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, reason);
        m_server->addResponse("GET", QString(eventsPath) + "/ev#1", reply(200, event));
        m_server->addResponse("PATCH", QString(eventsPath) + "/ev#1", reply(200, R"({"id":"ev\u00231","etag":"e5"})"));
        CalendarClient &google = client();
        Outcome outcome(&google);
        runOperation(google, "respondToEvent");
        QTRY_COMPARE(outcome.signalNames.size(), 1);
        if (!reason.isEmpty()) {
            QCOMPARE(outcome.reason, reason);
            QCOMPARE(m_server->requests().size(), 1);
            return;
        }
        QCOMPARE(outcome.signalNames.first(), QStringLiteral("eventWritten"));
        const LocalHttpServer::Request patch = m_server->requests().last();
        QCOMPARE(patch.method, QByteArray("PATCH"));
        QCOMPARE(patch.query, QStringLiteral("sendUpdates=all"));
        QVERIFY(!patch.headers.contains("if-match"));
        QCOMPARE(json(patch.body), json(R"({"attendees":[{"email":"x@example.org"},{"displayName":"no address"},
            {"email":"ME@Example.org","responseStatus":"accepted"}]})"));
    }

    // A server that never answers, or never stops, still ends the request.
    void everyRequestEnds()
    {
        ScriptedSocketServer silent;
        QVERIFY(silent.listen());
        silent.answerNever();
        CalendarClient google(silent.url(), nullptr);
        google.accessToken = "t";
        google.transferTimeout = std::chrono::seconds(2);
        Outcome outcome(&google);
        google.listEvents("a@b", QString(), QDateTime(), QDateTime());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.signalNames, QStringList{"requestFailed"}, 10000);
        QCOMPARE(outcome.reason, QStringLiteral("The server did not answer within 2 seconds."));

        ScriptedSocketServer endless;
        QVERIFY(endless.listen());
        endless.answerEndlessly("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n", QByteArray(64 * 1024, ' '));
        CalendarClient flooded(endless.url(), nullptr);
        flooded.accessToken = "t";
        Outcome floodOutcome(&flooded);
        flooded.getEvent("l", "a@b", "ev1");
        QTRY_COMPARE_WITH_TIMEOUT(floodOutcome.signalNames, QStringList{"eventFetchFailed"}, 60000);
        QCOMPARE(floodOutcome.status, 0);
        QCOMPARE(floodOutcome.reason, QStringLiteral("The server's reply was larger than 64 MB; it was not read."));
    }

    void apiBaseFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("unset") << QByteArray() << QUrl("https://www.googleapis.com");
        QTest::newRow("loopback http") << QByteArray("http://127.0.0.1:7000/g") << QUrl("http://127.0.0.1:7000/g");
        QTest::newRow("remote http") << QByteArray("http://calendar.example.com") << QUrl("https://www.googleapis.com");
    }

    void apiBaseFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QUrl, expected);
        qputenv("GOOGLE_CALENDAR_API_URL", value);
        if (value.startsWith("http://calendar"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Google\\] ignoring GOOGLE_CALENDAR_API_URL"));
        const QUrl base = Google::calendarApiBaseFromEnvironment();
        qunsetenv("GOOGLE_CALENDAR_API_URL");
        QCOMPARE(base, expected);
    }
};

CALENDAR_TEST_MAIN(TestGoogleCalendarClient)
#include "tst_calendarclient.moc"
