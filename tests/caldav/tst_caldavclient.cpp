/*
 * Drives a CalDAV client against small HTTP servers on this machine and checks both what the
 * client sends and what it hands back. Network tests share one path: a server is given its
 * scripted answers, a request goes out through run(), which turns the asynchronous callback into a
 * returned Outcome, and then the answer and the server's request log are compared. Other tests
 * call URL and formatting rules directly, with no traffic. Servers must be listening before their
 * URLs are built, because the port is part of those URLs. Tests named with a _data twin run once
 * for each row the twin adds.
 */
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/httpsmove.h"
#include "caldav/objectlocation.h"
#include "model/version.h"
#include "support/gzip.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/testmain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QXmlStreamReader>

namespace {

using Reply = LocalHttpServer::Response;

// Runs one request and waits for its callback; counts the calls.
struct Outcome
{
    // Holds the answer of the latest call, since a further call overwrites the earlier one.
    CalDavClient::Response response;
    // Stays 0 when the wait runs out, so a test that compares it with 1 catches both a lost
    // callback and a repeated one.
    int calls = 0;
};

// Takes a function that starts a request with the callback it is given, then runs the event loop
// until that callback fires. The result is a copy, so a call arriving after the return no longer
// changes what the test compares.
template <typename Send>
Outcome run(Send send, int waitMs = 10000)
{
    // Shared between this function and the callback. If the wait gives up first, a late callback
    // still writes into live memory instead of a stack frame that is gone.
    auto outcome = std::make_shared<Outcome>();
    send([outcome](const CalDavClient::Response &response) {
        outcome->response = response;
        ++outcome->calls;
    });
    // Running out of time only prints a warning here; the test fails through its own comparisons
    // on the returned Outcome.
    if (!QTest::qWaitFor([&] { return outcome->calls > 0; }, waitMs))
        qWarning("no callback within %d ms", waitMs);
    QTest::qWait(20); // a second call would show here
    return *outcome;
}

// A 207 reply whose body is sent in the given content coding, in chunks of 1,000 bytes.
QByteArray chunkedReply(const QByteArray &coding, const QByteArray &body)
{
    // Chunked coding is used without a Content-Length, so the client cannot learn the size of the
    // body from the headers and has to count what arrives.
    QByteArray reply = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Encoding: "
        + coding + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // A body of 2,500 bytes becomes parts of 1,000, 1,000 and 500 bytes, because mid() stops at
    // the end of the data. An empty body adds no part, leaving just the closing chunk.
    for (qsizetype at = 0; at < body.size(); at += 1000) {
        const QByteArray part = body.mid(at, 1000);
        // Chunk sizes are written in hexadecimal as HTTP requires: 1,000 bytes are announced as
        // 3e8.
        reply += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    // The chunk of size zero marks the end of the body; without it the reply would count as cut
    // off.
    return reply + "0\r\n\r\n";
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there as
// well as defined. A slot ending in _data is not a test itself: it fills the table that the slot
// of the same name reads with QFETCH. Servers and clients are created inside the tests, so none of
// them depends on state left by another.
class TestCalDavClient : public QObject
{
    Q_OBJECT

private slots:
    void sixRedirectsEndWithTheSixthReply();
    void redirectKeepsMethodBodyAndDepth_data();
    void redirectKeepsMethodBodyAndDepth();
    void redirectWithoutLocationIsDelivered();
    void redirectToAnotherPortIsNotFollowed();
    void redirectFromHttpsToHttpIsNotFollowed();
    void writesFollowNoRedirect_data();
    void writesFollowNoRedirect();
    void readsStayInsideTheirScope();
    void etagWithLineBreakIsRefused();
    void followableRedirects_data();
    void followableRedirects();
    void ifMatch_data();
    void ifMatch();
    void headersOfPutAndDelete();
    void authorization();
    void replyThatNeverComesTimesOut();
    void oversizedReplyIsAborted();
    void compressedReplies_data();
    void compressedReplies();
    void multigetHrefsReachTheServerIntact();
    void refusedAddresses_data();
    void refusedAddresses();
    void refusalCallsBackLater();
    void deletingTheClientDropsCallbacks();
    void formatFingerprint_data();
    void formatFingerprint();
    void pinNormalisation();
    void newObjectLocations_data();
    void newObjectLocations();
    void storedObjectLocations_data();
    void storedObjectLocations();
    void httpsMoves_data();
    void httpsMoves();
    void writeFollowsAMoveToHttps();
};

// Walks a chain that is one redirect longer than the client follows. It asks for /r0 and follows
// five redirects to /r5, which makes six requests; the redirect from /r5 is then delivered as the
// answer.
void TestCalDavClient::sixRedirectsEndWithTheSixthReply()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // /r0 to /r4 answer 301 and /r5 answers 302, so the status in the callback shows which hop was
    // delivered.
    for (int i = 0; i < 6; ++i)
        server.addResponse("PROPFIND", QStringLiteral("/r%1").arg(i), Reply::redirect(i == 5 ? 302 : 301, "/r" + QByteArray::number(i + 1)));
    // The end of the chain has a real answer, so a client that followed once more would report 207
    // instead of 302.
    server.addResponse("PROPFIND", QStringLiteral("/r6"), Reply{207, "<never/>", {}});

    CalDavClient client;
    const QByteArray body = CalDavParse::principalPropfindBody();
    const Outcome outcome = run([&](auto cb) { client.propfind(server.url(QStringLiteral("/r0")), body, 0, cb); });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.status, 302);
    QCOMPARE(server.requests().size(), 6);
    // Checks the first request and the repeated ones alike: a hop that fell back to GET, or lost
    // its body or Depth header, would fail here.
    for (const auto &request : server.requests()) {
        QCOMPARE(request.method, QByteArray("PROPFIND"));
        QCOMPARE(request.body, body);
        QCOMPARE(request.headers.value("depth"), QByteArray("0"));
        QCOMPARE(request.headers.value("user-agent"), QStringLiteral("VelmoraCalendar/%1 (Qt)").arg(calendarVersion()).toUtf8());
    }
    QCOMPARE(server.requestCount(QStringLiteral("/r6")), 0);
}

// Covers three codes together with three ways to write the Location. The relative form is resolved
// against the folder of the request, so "sibling" seen from /dir/start leads to /dir/sibling.
void TestCalDavClient::redirectKeepsMethodBodyAndDepth_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("target");
    QTest::newRow("303 absolute path") << 303 << "/dir/start" << QByteArray("/abs/target") << "/abs/target";
    QTest::newRow("307 relative path") << 307 << "/dir/start" << QByteArray("sibling") << "/dir/sibling";
    QTest::newRow("308 same origin URL") << 308 << "/start" << QByteArray("http://127.0.0.1:PORT/full") << "/full";
}

// Unlike common handling of 303, where the follow-up becomes a GET, the client is expected to
// repeat the PROPFIND for all the codes in the table.
void TestCalDavClient::redirectKeepsMethodBodyAndDepth()
{
    QFETCH(int, status);
    QFETCH(QString, from);
    QFETCH(QByteArray, location);
    QFETCH(QString, target);
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The table is built before the server has a port, so the absolute URL carries a placeholder
    // that is filled in here. Rows without it pass through unchanged.
    location.replace("PORT", QByteArray::number(server.port()));
    server.addResponse("PROPFIND", from, Reply::redirect(status, location));
    server.addResponse("PROPFIND", target, Reply{207, "<ok/>", {}});

    CalDavClient client;
    const QByteArray body = CalDavParse::homeSetPropfindBody();
    const Outcome outcome = run([&](auto cb) { client.propfind(server.url(from), body, 1, cb); });
    QCOMPARE(outcome.response.status, 207);
    QCOMPARE(outcome.response.body, QByteArray("<ok/>"));
    // Comparing the whole list fixes both the order and the number of requests: the start, then
    // the target, and nothing else.
    QCOMPARE(server.requestedPaths(), (QStringList{from, target}));
    const auto second = server.requests().at(1);
    QCOMPARE(second.method, QByteArray("PROPFIND"));
    QCOMPARE(second.body, body);
    QCOMPARE(second.headers.value("depth"), QByteArray("1"));
}

// A redirect that names no target leaves nothing to follow, so it is handed over as an ordinary
// answer: its status is kept, the error stays empty and no second request is made.
void TestCalDavClient::redirectWithoutLocationIsDelivered()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PROPFIND", QStringLiteral("/x"), Reply{302, "moved", {}});
    CalDavClient client;
    const Outcome outcome = run([&](auto cb) { client.propfind(server.url(QStringLiteral("/x")), {}, 0, cb); });
    QCOMPARE(outcome.response.status, 302);
    QVERIFY(outcome.response.error.isEmpty());
    QCOMPARE(server.requests().size(), 1);
}

// The same host on another port counts as a different origin. Credentials are set, so following
// the redirect would mean contacting a second server on behalf of a signed-in user.
void TestCalDavClient::redirectToAnotherPortIsNotFollowed()
{
    LocalHttpServer server;
    LocalHttpServer other;
    QVERIFY(server.listen());
    QVERIFY(other.listen());
    const QByteArray elsewhere = other.url(QStringLiteral("/steal")).toEncoded();
    server.addResponse("PROPFIND", QStringLiteral("/p"), Reply::redirect(301, elsewhere));
    server.addResponse("REPORT", QStringLiteral("/q"), Reply::redirect(307, elsewhere));

    CalDavClient client;
    client.setCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    Outcome outcome = run([&](auto cb) { client.propfind(server.url(QStringLiteral("/p")), "<x/>", 0, cb); });
    QCOMPARE(outcome.response.status, 301);
    // The refused target stays readable in the response headers, so the caller can still see where
    // the server pointed.
    QCOMPARE(outcome.response.headers.value("Location"), elsewhere);
    outcome = run([&](auto cb) { client.report(server.url(QStringLiteral("/q")), "<x/>", 1, cb); });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.status, 307); // delivered as it came, not followed
    // Gives a request that was wrongly started in the background time to reach the other server
    // before its log is checked.
    QTest::qWait(100);
    QCOMPARE(other.requests().size(), 0);
}

// An expired session answers a write with a sign-in page: the 3xx is the answer, and the page
// is never fetched in its place.
void TestCalDavClient::writesFollowNoRedirect_data()
{
    // The rows spread permanent and temporary codes over the four writing methods. 307 and 308 are
    // included because they ask for the method to be kept, and even then the write is not
    // repeated.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("PUT 302") << QByteArray("PUT") << 302;
    QTest::newRow("PUT 301") << QByteArray("PUT") << 301;
    QTest::newRow("DELETE 302") << QByteArray("DELETE") << 302;
    QTest::newRow("PUT 307") << QByteArray("PUT") << 307;
    QTest::newRow("MKCALENDAR 302") << QByteArray("MKCALENDAR") << 302;
    QTest::newRow("PROPPATCH 308") << QByteArray("PROPPATCH") << 308;
}

// The target lies on the same server, so origin rules would let it through; what stops the client
// is that the request is a write.
void TestCalDavClient::writesFollowNoRedirect()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse(method, QStringLiteral("/cal/a.ics"), Reply::redirect(status, "/login"));
    // The sign-in page answers with 200, so a client that went there would report a successful
    // write. The status comparison and the request count both guard against that.
    server.setResponse(QStringLiteral("/login"), 200, "<html>Sign in</html>");

    CalDavClient client;
    client.setCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    const QUrl url = server.url(QStringLiteral("/cal/a.ics"));
    const Outcome outcome = run([&](auto cb) {
        // Picks the client method for the row. For PUT and DELETE the ETag comes after the
        // callback, as an optional last argument.
        if (method == "PUT")
            client.put(url, "BEGIN:VCALENDAR", QStringLiteral("text/calendar"), cb, QStringLiteral("e1"));
        else if (method == "DELETE")
            client.deleteResource(url, cb, QStringLiteral("e1"));
        else if (method == "MKCALENDAR")
            client.mkcalendar(url, "<x/>", cb);
        else
            client.proppatch(url, "<x/>", cb);
    });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.status, status);
    QCOMPARE(server.requestCount(QStringLiteral("/login")), 0);
}

// A calendar's reads follow a redirect inside the calendar, never to another collection of the
// same server.
void TestCalDavClient::readsStayInsideTheirScope()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // This target is on the same origin and would be followed without a scope; only the scope set
    // below keeps the client from it.
    server.addResponse("REPORT", QStringLiteral("/cal/me/"), Reply::redirect(308, "/victim/cal/"));
    server.addResponse("PROPFIND", QStringLiteral("/cal/me/"), Reply::redirect(307, "/cal/me/moved/"));
    server.addResponse("PROPFIND", QStringLiteral("/cal/me/moved/"), Reply{207, "<ok/>", {}});

    CalDavClient client;
    client.setCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    // The scope is given without its final slash while the requests use one. It must still cover
    // /cal/me/ and what lies below, such as /cal/me/moved/.
    client.setRedirectScope(server.url(QStringLiteral("/cal/me")));
    Outcome outcome = run([&](auto cb) { client.report(server.url(QStringLiteral("/cal/me/")), "<x/>", 1, cb); });
    QCOMPARE(outcome.response.status, 308);
    QCOMPARE(server.requestCount(QStringLiteral("/victim/cal/")), 0);
    outcome = run([&](auto cb) { client.propfind(server.url(QStringLiteral("/cal/me/")), "<x/>", 0, cb); });
    QCOMPARE(outcome.response.status, 207);
    QCOMPARE(outcome.response.body, QByteArray("<ok/>"));
}

// An ETag from a server reply that holds a line break would start a header of its own: the
// write is refused and nothing is sent.
void TestCalDavClient::etagWithLineBreakIsRefused()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    CalDavClient client;
    const QUrl url = server.url(QStringLiteral("/cal/a.ics"));
    // Tries the full CR LF pair and a lone LF, because either of them could end a header line.
    for (const QString &etag : {QStringLiteral("e1\r\nX-Injected: 1"), QStringLiteral("e1\nX-Injected: 1")}) {
        Outcome outcome = run([&](auto cb) { client.put(url, "x", QStringLiteral("text/calendar"), cb, etag); });
        QCOMPARE(outcome.response.status, 0);
        QVERIFY(!outcome.response.error.isEmpty());
        outcome = run([&](auto cb) { client.deleteResource(url, cb, etag); });
        QCOMPARE(outcome.response.status, 0);
    }
    // Counted once after the loop, so it covers both the PUT and the DELETE for both values: four
    // calls and not one request on the wire.
    QCOMPARE(server.requests().size(), 0);
}

// Going from https to http would drop the encryption, so the redirect is delivered although the
// host is the same.
void TestCalDavClient::redirectFromHttpsToHttpIsNotFollowed()
{
    // The test certificate has to be trusted before the request, otherwise the TLS handshake fails
    // and no 302 ever arrives to be judged.
    LocalHttpServer::trustTestCertificate();
    LocalHttpServer secure;
    // TLS is switched on before listen() and before url() is used for the request.
    secure.useTls();
    LocalHttpServer plain;
    QVERIFY(secure.listen());
    QVERIFY(plain.listen());
    // Same host and port number as the secure server would be allowed if only the scheme counted.
    secure.addResponse("PROPFIND", QStringLiteral("/p"), Reply::redirect(302, plain.url(QStringLiteral("/p")).toEncoded()));

    CalDavClient client;
    const Outcome outcome = run([&](auto cb) { client.propfind(secure.url(QStringLiteral("/p")), "<x/>", 0, cb); });
    QCOMPARE(outcome.response.status, 302);
    QCOMPARE(secure.requests().size(), 1);
    QCOMPARE(plain.requests().size(), 0);
}

// Each row gives a source, a target and the expected verdict. Two addresses match when scheme,
// host and effective port agree after normalising; the one step allowed beyond that is from http
// to https on the same host.
void TestCalDavClient::followableRedirects_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("followable");
    QTest::newRow("same origin") << "https://dav.example.org/a" << "https://dav.example.org/b" << true;
    QTest::newRow("default port spelled out") << "https://dav.example.org/a" << "https://dav.example.org:443/b" << true;
    QTest::newRow("host case") << "https://DAV.example.org/a" << "https://dav.example.org/b" << true;
    // The port may change together with the move to https, because the two schemes cannot share a
    // default port. The same change of port between two https addresses is refused further down.
    QTest::newRow("http to https same host") << "http://dav.example.org/a" << "https://dav.example.org:8443/b" << true;
    QTest::newRow("https to http") << "https://dav.example.org/a" << "http://dav.example.org/b" << false;
    QTest::newRow("another host") << "https://dav.example.org/a" << "https://evil.example.net/b" << false;
    QTest::newRow("subdomain") << "https://example.org/a" << "https://dav.example.org/b" << false;
    QTest::newRow("another port") << "https://dav.example.org/a" << "https://dav.example.org:8443/b" << false;
    // The host matches, but a target that brings its own user name and password is refused.
    QTest::newRow("user information") << "https://dav.example.org/a" << "https://x:y@dav.example.org/b" << false;
    QTest::newRow("other scheme") << "https://dav.example.org/a" << "ftp://dav.example.org/b" << false;
    QTest::newRow("http to https other host") << "http://dav.example.org/a" << "https://evil.example.net/b" << false;
    // One final dot only marks a host name as fully qualified, so it is ignored on either side.
    // Two dots do not form such a name and therefore do not match.
    QTest::newRow("trailing dot") << "https://dav.example.org./a" << "https://dav.example.org/b" << true;
    QTest::newRow("trailing dot on the target") << "https://dav.example.org/a" << "https://DAV.example.org./b" << true;
    QTest::newRow("two trailing dots") << "https://dav.example.org../a" << "https://dav.example.org/b" << false;
    // An IPv6 address that wraps an IPv4 address in the ::ffff: form is the same host as the plain
    // IPv4 address. In the hexadecimal row below, the groups 7f00 and 2 hold the bytes 127, 0, 0
    // and 2.
    QTest::newRow("IPv4-mapped IPv6") << "https://[::ffff:127.0.0.2]:8443/a" << "https://127.0.0.2:8443/b" << true;
    QTest::newRow("IPv4-mapped IPv6, hex") << "https://127.0.0.2/a" << "https://[::ffff:7f00:2]/b" << true;
    QTest::newRow("IPv4-mapped IPv6, another address") << "https://[::ffff:127.0.0.3]/a" << "https://127.0.0.2/b" << false;
    // The older form without ffff is not treated as an IPv4 address, so it stays a different host
    // although the last bytes are equal.
    QTest::newRow("IPv4-compatible IPv6") << "https://[::127.0.0.2]/a" << "https://127.0.0.2/b" << false;
}

// The rule is a static function of two URLs, so these host names are never looked up or contacted.
void TestCalDavClient::followableRedirects()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, followable);
    QCOMPARE(CalDavClient::isFollowableRedirect(QUrl(from), QUrl(to)), followable);
}

void TestCalDavClient::ifMatch_data()
{
    QTest::addColumn<QString>("etag");
    QTest::addColumn<QByteArray>("sent"); // empty: no header
    // With no known ETag the request goes out unconditionally.
    QTest::newRow("empty") << "" << QByteArray();
    // A bare value gains the quotes that the header needs, while one already in quotes is not
    // quoted twice. The star stays bare, because in quotes it would be an ordinary ETag and no
    // longer match any existing version.
    QTest::newRow("bare") << "abc" << QByteArray("\"abc\"");
    QTest::newRow("quoted") << "\"abc\"" << QByteArray("\"abc\"");
    QTest::newRow("star") << "*" << QByteArray("*");
    QTest::newRow("weak") << "W/\"123\"" << QByteArray("\"W/\"123\"\"");
}

// Runs a PUT and a DELETE with the same ETag against one server, so both must form the header
// alike.
void TestCalDavClient::ifMatch()
{
    QFETCH(QString, etag);
    QFETCH(QByteArray, sent);
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PUT", QStringLiteral("/c/x.ics"), Reply{201, {}, {{"ETag", "\"new\""}}});
    server.addResponse("DELETE", QStringLiteral("/c/x.ics"), Reply{204, {}, {}});

    CalDavClient client;
    Outcome outcome = run([&](auto cb) {
        client.put(server.url(QStringLiteral("/c/x.ics")), "BEGIN:VCALENDAR", QStringLiteral("text/calendar; charset=utf-8"), cb, etag);
    });
    QCOMPARE(outcome.response.status, 201);
    QCOMPARE(outcome.response.headers.value("ETag"), QByteArray("\"new\""));
    outcome = run([&](auto cb) { client.deleteResource(server.url(QStringLiteral("/c/x.ics")), cb, etag); });
    QCOMPARE(outcome.response.status, 204);
    for (const auto &request : server.requests()) {
        // The header is counted as well as read, because an absent header and an empty one both
        // give an empty value.
        QCOMPARE(request.headerCount("If-Match"), sent.isEmpty() ? 0 : 1);
        QCOMPARE(request.headers.value("if-match"), sent);
    }
}

// Looks only at what was sent, so the outcomes of the calls are dropped. Each run() waits for its
// callback before the next call starts, which is why the requests can be picked by position
// afterwards.
void TestCalDavClient::headersOfPutAndDelete()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    CalDavClient client;
    run([&](auto cb) { client.put(server.url(QStringLiteral("/a.ics")), "DATA", QStringLiteral("text/calendar; charset=utf-8"), cb); });
    // An empty content type falls back to XML in UTF-8, which the second request is checked for
    // below.
    run([&](auto cb) { client.put(server.url(QStringLiteral("/b.xml")), "<x/>", QString(), cb); });
    run([&](auto cb) { client.deleteResource(server.url(QStringLiteral("/a.ics")), cb); });
    run([&](auto cb) { client.mkcalendar(server.url(QStringLiteral("/new/")), CalDavParse::mkcalendarBody({}, {}, {}), cb); });
    run([&](auto cb) { client.proppatch(server.url(QStringLiteral("/new/")), CalDavParse::proppatchBody({}, {}, {}), cb); });

    const QList<LocalHttpServer::Request> requests = server.requests();
    QCOMPARE(requests.size(), 5);
    QCOMPARE(requests.at(0).headerCount("Content-Type"), 1);
    QCOMPARE(requests.at(0).headers.value("content-type"), QByteArray("text/calendar; charset=utf-8"));
    // The four bytes of "DATA".
    QCOMPARE(requests.at(0).headers.value("content-length"), QByteArray("4"));
    QCOMPARE(requests.at(1).headers.value("content-type"), QByteArray("application/xml; charset=utf-8"));
    QCOMPARE(requests.at(2).method, QByteArray("DELETE"));
    QCOMPARE(requests.at(2).headerCount("Content-Type"), 0);
    // A DELETE may leave out the length or state it as 0. The default passed to value() lets both
    // forms pass.
    QVERIFY(requests.at(2).headers.value("content-length", "0") == "0");
    QVERIFY(requests.at(2).body.isEmpty());
    QCOMPARE(requests.at(3).method, QByteArray("MKCALENDAR"));
    QCOMPARE(requests.at(4).method, QByteArray("PROPPATCH"));
    QCOMPARE(requests.at(4).headers.value("content-type"), QByteArray("application/xml; charset=utf-8"));
}

// Credentials are sent with the first request and not held back until the server asks. A 401 is
// therefore final: it reaches the callback as a plain answer with an empty error.
void TestCalDavClient::authorization()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PROPFIND", QStringLiteral("/"), Reply{401, "no", {{"WWW-Authenticate", "Basic realm=\"x\""}}});
    CalDavClient client;
    // With an empty user name no Authorization header is sent, even though a password is set.
    client.setCredentials(QString(), QStringLiteral("password"));
    Outcome outcome = run([&](auto cb) { client.propfind(server.url(), {}, 0, cb); });
    QCOMPARE(outcome.response.status, 401);
    QVERIFY(outcome.response.error.isEmpty());
    QCOMPARE(server.requests().last().headerCount("Authorization"), 0);

    // The name holds a letter outside ASCII and the password holds a colon. The name is encoded as
    // UTF-8, giving two bytes for the ü, and the colon is kept, as Basic authentication splits at
    // the first one.
    client.setCredentials(QStringLiteral("jürgen"), QStringLiteral("p:w"));
    outcome = run([&](auto cb) { client.propfind(server.url(), {}, 0, cb); });
    QCOMPARE(outcome.calls, 1);
    // One request for each of the two propfind calls. A third would mean the client had repeated
    // the same credentials after the 401.
    QCOMPARE(server.requests().size(), 2); // a challenge is not answered again
    QCOMPARE(server.requests().last().headers.value("authorization"),
             "Basic " + QStringLiteral("jürgen:p:w").toUtf8().toBase64());
}

void TestCalDavClient::replyThatNeverComesTimesOut()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    Reply never;
    never.neverAnswer = true;
    server.addResponse("REPORT", QStringLiteral("/cal/"), never);
    Reply slow{207, "<late/>", {}};
    // A delay of 100 ms stays below the limit of 400 ms set on the client, so this answer must
    // still get through.
    slow.delayMs = 100;
    server.addResponse("PROPFIND", QStringLiteral("/cal/"), slow);

    CalDavClient client;
    client.setTransferTimeout(400);
    Outcome outcome = run([&](auto cb) { client.propfind(server.url(QStringLiteral("/cal/")), "<x/>", 1, cb); });
    QCOMPARE(outcome.response.status, 207); // a slow answer within the limit is fine
    // run() waits up to 10 seconds, far longer than the client's 400 ms, so the callback counted
    // here comes from the client's own time limit.
    outcome = run([&](auto cb) { client.report(server.url(QStringLiteral("/cal/")), "<x/>", 1, cb); });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.status, 0);
    // The text speaks in whole seconds, and 400 ms appears as 1 and not as 0.
    QCOMPARE(outcome.response.error, QStringLiteral("The server did not answer within 1 seconds."));
    QVERIFY(outcome.response.body.isEmpty());
}

// Sends 3 MB to a client that accepts 1 MB. The server's status line says 207, but an aborted
// transfer is reported as status 0 with an error and without the part already received, so a
// caller cannot mistake it for a complete listing.
void TestCalDavClient::oversizedReplyIsAborted()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("REPORT", QStringLiteral("/cal/"), Reply{207, QByteArray(3 * 1024 * 1024, 'x'), {}});
    CalDavClient client;
    client.setMaximumReplySize(1024 * 1024);
    const Outcome outcome = run([&](auto cb) { client.report(server.url(QStringLiteral("/cal/")), "<x/>", 1, cb); });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.status, 0);
    QVERIFY(outcome.response.body.isEmpty());
    QCOMPARE(outcome.response.error, QStringLiteral("The server's reply is larger than 1 MB."));
}

// Each row pairs the bytes on the wire with the body or the error they must lead to.
void TestCalDavClient::compressedReplies_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<QByteArray>("sent");
    // In bytes; 0 leaves the client's own limit in place.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");

    const qint64 MB = 1024 * 1024;
    const QString undecodable = QStringLiteral("The server's reply could not be decompressed.");
    const QByteArray entry = "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                             "</d:prop></d:propstat></d:response>";
    QByteArray listing;
    // Adds whole entries of 120 bytes until 12 MB is reached: 104,858 of them make 12,582,960
    // bytes, just over the 12,582,912 asked for.
    while (listing.size() < 12 * MB)
        listing += entry;
    const QByteArray small = entry.repeated(50);
    QByteArray broken = gzipped(small);
    // Damages twenty bytes behind the fixed ten-byte gzip header, so the data still looks like
    // gzip and fails while being decoded. XOR with a value other than zero changes each of these
    // bytes. The compressed data must be at least 40 bytes long for the indexes to be valid.
    for (qsizetype at = 20; at < 40; ++at)
        broken[at] = char(broken.at(at) ^ 0x5a);

    // Over 10 MB at more than 40 to 1: well within the limit, and whole.
    QTest::newRow("large, well compressed") << QByteArray("gzip") << gzipped(listing) << qint64(0) << listing << QString();
    // A gzip stream may consist of several members in a row. A decoder that stops at the end of
    // the first would return 120 bytes and lose the 6,000 that follow.
    QTest::newRow("two members") << QByteArray("gzip") << gzipped(entry) + gzipped(small) << qint64(0) << entry + small
                                 << QString();
    // qCompress() puts four bytes with the length in front of its zlib stream. Skipping them
    // leaves what HTTP calls deflate.
    QTest::newRow("deflate") << QByteArray("deflate") << qCompress(small).mid(4) << qint64(0) << small << QString();
    // 64 MB of equal bytes shrink to far less than the limit of 4 MB, so counting received bytes
    // would not stop this reply. The limit has to apply to the decompressed size while it grows.
    QTest::newRow("inflates past the limit") << QByteArray("gzip") << gzipped(QByteArray(64 * MB, '\0')) << 4 * MB
                                             << QByteArray() << QStringLiteral("The server's reply is larger than 4 MB.");
    QTest::newRow("broken") << QByteArray("gzip") << broken << qint64(0) << QByteArray() << undecodable;
    // A gzip member ends with eight bytes of checksum and length. Removing six leaves the data
    // itself whole, so a decoder notices the cut only if it insists on a complete ending.
    QTest::newRow("cut short") << QByteArray("gzip") << gzipped(small).chopped(6) << qint64(0) << QByteArray()
                               << undecodable;
    // The bytes are plain text, but the header names a coding that is not supported. The client
    // must report that and not pass the undecoded body on.
    QTest::newRow("unknown coding") << QByteArray("br") << small << qint64(0) << QByteArray() << undecodable;
}

// Uses the raw socket server, which is handed the complete reply including its headers and chunks,
// so the coding and framing are those built by chunkedReply().
void TestCalDavClient::compressedReplies()
{
    QFETCH(QByteArray, coding);
    QFETCH(QByteArray, sent);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);

    ScriptedSocketServer server;
    QVERIFY(server.listen());
    server.answerRaw(chunkedReply(coding, sent));
    CalDavClient client;
    if (limit > 0)
        client.setMaximumReplySize(limit);
    const Outcome outcome = run([&](auto cb) { client.report(server.url(QStringLiteral("/cal/")), "<x/>", 1, cb); });
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.response.error, error);
    // The expected status follows from the error column: 207 when none is expected, otherwise 0,
    // although the server sends 207 in all rows.
    QCOMPARE(outcome.response.status, error.isEmpty() ? 207 : 0);
    QVERIFY(outcome.response.body == body);
}

// An href passes through two layers on its way out: percent-encoding for the space and XML
// escaping for the ampersand. The test undoes both and expects the original names in their
// original order.
void TestCalDavClient::multigetHrefsReachTheServerIntact()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    CalDavClient client;
    const QStringList hrefs{QStringLiteral("/cal/R&D review.ics"), QStringLiteral("/cal/plain.ics")};
    run([&](auto cb) { client.report(server.url(QStringLiteral("/cal/")), CalDavParse::calendarMultigetBody(hrefs), 1, cb); });
    QCOMPARE(server.requests().size(), 1);

    // The body is read with a real XML parser, so an ampersand left unescaped shows up as a parse
    // error and not as a passing text match.
    QXmlStreamReader reader(server.requests().first().body);
    QStringList received;
    while (!reader.atEnd()) {
        reader.readNext();
        // Compares the namespace as well as the local name, so the prefix chosen for the DAV:
        // namespace does not matter.
        if (reader.isStartElement() && reader.name() == u"href" && reader.namespaceUri() == u"DAV:")
            received.append(QUrl::fromPercentEncoding(reader.readElementText().toUtf8()));
    }
    // atEnd() is also true after a parse error. Without this check, broken XML would only look
    // like a short list.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(received, hrefs);
}

// An empty reason means the address is accepted. The flag lifts the rule against plain http and
// nothing else: the file and ftp rows set it and are still refused.
void TestCalDavClient::refusedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowPlainHttp");
    QTest::addColumn<QString>("reason");
    const QString plain = QStringLiteral("Plain http:// would send your password unencrypted. Use an https:// address.");
    const QString scheme = QStringLiteral("Only http:// and https:// addresses can be used.");
    QTest::newRow("https") << "https://dav.example.org/" << false << "";
    // Plain http to this machine itself is accepted without confirmation, because the password
    // does not cross a network. The host name is matched without regard to case.
    QTest::newRow("http loopback v4") << "http://127.0.0.1:5232/" << false << "";
    QTest::newRow("http loopback v6") << "http://[::1]:5232/" << false << "";
    QTest::newRow("http localhost") << "http://LocalHost/" << false << "";
    QTest::newRow("http remote") << "http://dav.example.org/" << false << plain;
    // An address in a private network is still another machine, so it is treated like any remote
    // host.
    QTest::newRow("http lan address") << "http://192.168.1.10/" << false << plain;
    QTest::newRow("http remote, confirmed") << "http://dav.example.org/" << true << "";
    QTest::newRow("file") << "file:///etc/passwd" << true << scheme;
    QTest::newRow("ftp") << "ftp://dav.example.org/" << true << scheme;
    // The scheme is fine here, but without a host there is nothing to connect to, and the same
    // message is used as for a wrong scheme.
    QTest::newRow("no host") << "https:///path" << false << scheme;
}

void TestCalDavClient::refusedAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, allowPlainHttp);
    QFETCH(QString, reason);
    QCOMPARE(CalDavClient::refusalReason(QUrl(url), allowPlainHttp), reason);
}

// A refused address reports through the callback like any other failure, but from the event loop
// and never from inside the call. Callers can thus finish their own bookkeeping after put()
// returns, whether the request was sent or not.
void TestCalDavClient::refusalCallsBackLater()
{
    CalDavClient client;
    bool called = false;
    CalDavClient::Response got;
    client.put(QUrl(QStringLiteral("http://dav.example.org/c/x.ics")), "DATA", {}, [&](const CalDavClient::Response &r) {
        called = true;
        got = r;
    });
    // No event loop has run since put(), so a call seen here could only have been made directly
    // from it.
    QVERIFY(!called);
    QTRY_VERIFY(called);
    QCOMPARE(got.status, 0);
    QCOMPARE(got.error, QStringLiteral("Plain http:// would send your password unencrypted. Use an https:// address."));
}

// Destroys the client with callbacks outstanding: for a request that is never answered, for one
// with a delayed answer and for a refusal that is still queued. None may run afterwards, since the
// objects that callbacks refer to may be gone by then.
void TestCalDavClient::deletingTheClientDropsCallbacks()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    Reply never;
    never.neverAnswer = true;
    server.addResponse("PROPFIND", QStringLiteral("/never"), never);
    Reply slow{207, "<x/>", {}};
    slow.delayMs = 50;
    server.addResponse("PROPFIND", QStringLiteral("/slow"), slow);

    int calls = 0;
    // Held by a plain pointer because the moment of deletion is what this test controls.
    auto *client = new CalDavClient;
    const auto count = [&calls](const CalDavClient::Response &) { ++calls; };
    client->propfind(server.url(QStringLiteral("/never")), "<x/>", 0, count);
    client->propfind(server.url(QStringLiteral("/slow")), "<x/>", 0, count);
    // Waits until the server has seen both requests, so the deletion does not simply cancel
    // something that was never sent.
    QTRY_COMPARE(server.requests().size(), 2);
    // Nothing between this call and the deletion runs the event loop, so the refusal is certain to
    // be still waiting.
    client->put(QUrl(QStringLiteral("http://dav.example.org/x")), "x", {}, count); // refused, queued
    delete client;
    // Longer than the 50 ms delay of the slow answer, so a callback that survived the deletion
    // would have been counted by now.
    QTest::qWait(300);
    QCOMPARE(calls, 0);
}

// Digits are grouped in pairs from the left with a colon between groups and none at the end. An
// odd count leaves the last digit alone, as in AB:C.
void TestCalDavClient::formatFingerprint_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("even") << "ABCDEF" << "AB:CD:EF";
    QTest::newRow("odd") << "ABC" << "AB:C";
    QTest::newRow("one") << "A" << "A";
}

void TestCalDavClient::formatFingerprint()
{
    QFETCH(QString, hex);
    QFETCH(QString, shown);
    QCOMPARE(CalDavClient::formatFingerprint(hex), shown);
}

void TestCalDavClient::pinNormalisation()
{
    // The pin itself is private; what shows is that setting one forgets the pending certificate.
    CalDavClient client;
    QVERIFY(!client.pendingUntrustedCert());
    client.setPinnedFingerprint(QStringLiteral("ab:cd ef-01"));
    QVERIFY(!client.pendingUntrustedCert());
}

// Describes how the address of a new event is made from its calendar and UID. The url column is
// percent-encoded for use in requests, while href is the decoded path that is kept for later
// comparison.
void TestCalDavClient::newObjectLocations_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("url");   // empty: a UUID name, checked by shape
    QTest::addColumn<QString>("href");
    QTest::newRow("with slash") << "https://dav.example.org/cal/work/" << "abc-1" << "https://dav.example.org/cal/work/abc-1.ics"
                                << "/cal/work/abc-1.ics";
    QTest::newRow("collection without slash") << "https://dav.example.org/cal/work" << "abc"
                                              << "https://dav.example.org/cal/work/abc.ics" << "/cal/work/abc.ics";
    // The space, ?, # and % become %20, %3F, %23 and %25, while @ may stand in a path as it is.
    // Left unencoded, the ? would start a query and the # a fragment, cutting the name short.
    QTest::newRow("uid needs encoding") << "https://dav.example.org/cal/" << "a b?c#d%e@x"
                                        << "https://dav.example.org/cal/a%20b%3Fc%23d%25e@x.ics" << "/cal/a b?c#d%e@x.ics";
    // Only scheme, host, port and path are taken over from the calendar's address.
    QTest::newRow("query and user info dropped") << "https://u:p@dav.example.org:8443/cal/?x=1#f" << "u1"
                                                 << "https://dav.example.org:8443/cal/u1.ics" << "/cal/u1.ics";
    // This UID and the three below cannot serve as a file name: used literally they would leave
    // the collection, point at a folder or give no name. A generated name is used in their place,
    // so the location is still valid.
    QTest::newRow("uid with slash") << "https://dav.example.org/cal/" << "../../other/x" << "" << "";
    QTest::newRow("dot dot") << "https://dav.example.org/cal/" << ".." << "" << "";
    QTest::newRow("dot") << "https://dav.example.org/cal/" << "." << "" << "";
    QTest::newRow("empty") << "https://dav.example.org/cal/" << "" << "" << "";
}

void TestCalDavClient::newObjectLocations()
{
    QFETCH(QString, collection);
    QFETCH(QString, uid);
    QFETCH(QString, url);
    QFETCH(QString, href);
    const ObjectLocation location = newObjectLocation(QUrl(collection), uid);
    QVERIFY(location.isValid());
    // A generated name cannot be predicted, so its shape is checked. The length is 5 for "/cal/",
    // 36 for the UUID with its hyphens and 4 for ".ics", 45 in all; exactly two slashes show that
    // it lies directly in the collection.
    if (url.isEmpty()) {
        QVERIFY(location.href.startsWith(u"/cal/"));
        QVERIFY(location.href.endsWith(u".ics"));
        QCOMPARE(location.href.count(u'/'), 2);
        QCOMPARE(location.href.size(), int(qstrlen("/cal/") + 36 + 4));
        return;
    }
    QCOMPARE(location.url.toString(QUrl::FullyEncoded), url);
    QCOMPARE(location.href, href);
    // What the reader gives back for the written path is the href stored.
    const QByteArray reply = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>" + location.url.path(QUrl::FullyEncoded).toUtf8()
        + "</d:href></d:response></d:multistatus>";
    // If the parser returned no object, value(0) would give a default one, so the comparison fails
    // normally instead of reading past the end.
    QCOMPARE(CalDavParse::parseCalendarObjects(reply, QUrl(collection)).value(0).href, href);
}

// The reverse direction: a stored href is turned back into a request address, but only if it names
// a direct member of the collection.
void TestCalDavClient::storedObjectLocations_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::newRow("member") << "https://dav.example.org/cal/" << "/cal/a b.ics" << "https://dav.example.org/cal/a%20b.ics";
    // The missing final slash of the collection is made up for, so /cal still contains /cal/x.ics.
    QTest::newRow("collection without slash") << "https://dav.example.org/cal" << "/cal/x.ics" << "https://dav.example.org/cal/x.ics";
    // A stored href is a decoded path, so ? and # in it are ordinary characters and must be
    // encoded again, here as %3F and %23.
    QTest::newRow("query and fragment are part of the name") << "https://dav.example.org/cal/" << "/cal/x?y#z"
                                                             << "https://dav.example.org/cal/x%3Fy%23z";
    // An href that names its own host is refused although its path would fit, so a stored value
    // cannot send a request to another server.
    QTest::newRow("absolute URL") << "https://dav.example.org/cal/" << "https://evil.example.net/cal/x.ics" << "";
    QTest::newRow("scheme-relative") << "https://dav.example.org/cal/" << "//evil.example.net/cal/x.ics" << "";
    QTest::newRow("outside") << "https://dav.example.org/cal/" << "/other/x.ics" << "";
    // /calendar begins with the same letters as /cal but is another folder; comparing with the
    // final slash included tells them apart.
    QTest::newRow("prefix only") << "https://dav.example.org/cal/" << "/calendar/x.ics" << "";
    // The path starts inside the collection, but its .. segment leads out of it again.
    QTest::newRow("parent") << "https://dav.example.org/cal/" << "/cal/../x.ics" << "";
    // Neither the collection nor an object in a folder below it is a direct member. Accepting the
    // first would let an action meant for one event hit the whole calendar.
    QTest::newRow("collection itself") << "https://dav.example.org/cal/" << "/cal/" << "";
    QTest::newRow("nested") << "https://dav.example.org/cal/" << "/cal/sub/x.ics" << "";
    QTest::newRow("relative") << "https://dav.example.org/cal/" << "x.ics" << "";
}

void TestCalDavClient::storedObjectLocations()
{
    QFETCH(QString, collection);
    QFETCH(QString, href);
    QFETCH(QString, url);
    const ObjectLocation location = storedObjectLocation(QUrl(collection), href);
    // A refusal carries a reason and an empty URL, so a caller that forgot to test isValid() would
    // have no address to send to.
    if (url.isEmpty()) {
        QVERIFY(!location.isValid());
        QVERIFY(!location.error.isEmpty());
        QVERIFY(location.url.isEmpty());
    } else {
        QVERIFY2(location.isValid(), qPrintable(location.error));
        QCOMPARE(location.url.toString(QUrl::FullyEncoded), url);
        QCOMPARE(location.href, href);
    }
}

// What counts as the same resource moved to https (which writes follow, and calendars move to),
// and where an account's http calendar is reached once its server is https.
void TestCalDavClient::httpsMoves_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<QString>("onServer");  // `from` as a calendar of an account whose server is `to`
    QTest::newRow("another port") << "http://dav.example.org/cal/" << "https://dav.example.org:8443/cal/" << true
                                  << "https://dav.example.org:8443/cal/";
    QTest::newRow("default ports") << "http://dav.example.org:80/cal/a.ics" << "https://dav.example.org/cal/a.ics"
                                   << true << "https://dav.example.org/cal/a.ics";
    // A final slash alone does not make it another resource. The address on the new server keeps
    // the path as the calendar had it, without the slash.
    QTest::newRow("trailing slash") << "http://dav.example.org/cal" << "https://dav.example.org/cal/" << true
                                    << "https://dav.example.org/cal";
    // The host is taken over in the target's spelling, including the final dot.
    QTest::newRow("host case and dot") << "http://DAV.example.org/cal/" << "https://dav.example.org./cal/" << true
                                       << "https://dav.example.org./cal/";
    // A different path is not the same resource, so a write would not follow. The second function
    // compares only the servers and keeps the calendar's own path, which is why it still gives an
    // https address.
    QTest::newRow("another path") << "http://dav.example.org/cal/" << "https://dav.example.org/login" << false
                                  << "https://dav.example.org/cal/";
    // The query is part of the identity of a resource. The calendar's own a=1 is kept when it is
    // moved to the server.
    QTest::newRow("another query") << "http://dav.example.org/cal/?a=1" << "https://dav.example.org/cal/?a=2" << false
                                   << "https://dav.example.org/cal/?a=1";
    // The account's server is another machine, so the calendar's address comes back unchanged and
    // stays on http.
    QTest::newRow("another host") << "http://dav.example.org/cal/" << "https://evil.example.net/cal/" << false
                                  << "http://dav.example.org/cal/";
    // A calendar already on https is never changed, neither back to http nor, in the next row, to
    // another https port.
    QTest::newRow("https to http") << "https://dav.example.org/cal/" << "http://dav.example.org/cal/" << false
                                   << "https://dav.example.org/cal/";
    QTest::newRow("https to https") << "https://dav.example.org/cal/" << "https://dav.example.org:8443/cal/" << false
                                    << "https://dav.example.org/cal/";
    // User information in the target rules out an upgrade, and it is not copied into the
    // calendar's address.
    QTest::newRow("user information") << "http://dav.example.org/cal/" << "https://x:y@dav.example.org/cal/" << false
                                      << "https://dav.example.org/cal/";
}

void TestCalDavClient::httpsMoves()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, upgrade);
    QFETCH(QString, onServer);
    QCOMPARE(HttpsMove::isUpgrade(QUrl(from), QUrl(to)), upgrade);
    QCOMPARE(HttpsMove::onServer(QUrl(from), QUrl(to)), QUrl(onServer));
}

// A write answered with the same resource over https on the same host is sent there once more,
// with its body and headers; a second move of it reaches the callback.
void TestCalDavClient::writeFollowsAMoveToHttps()
{
    // Needed before the first request, because the second half of each exchange runs over TLS with
    // the test certificate.
    LocalHttpServer::trustTestCertificate();
    LocalHttpServer plain;
    LocalHttpServer secure;
    secure.useTls();
    QVERIFY(plain.listen());
    QVERIFY(secure.listen());
    plain.addResponse("PUT", QStringLiteral("/cal/a.ics"), Reply::redirect(301, secure.url(QStringLiteral("/cal/a.ics")).toEncoded()));
    secure.addResponse("PUT", QStringLiteral("/cal/a.ics"), Reply{201, QByteArray(), {{"ETag", "\"t2\""}}});
    plain.addResponse("DELETE", QStringLiteral("/cal/b.ics"), Reply::redirect(308, secure.url(QStringLiteral("/cal/b.ics")).toEncoded()));
    // Sends the DELETE back to http, so the client meets a second redirect right after the one it
    // followed.
    secure.addResponse("DELETE", QStringLiteral("/cal/b.ics"), Reply::redirect(301, plain.url(QStringLiteral("/cal/b.ics")).toEncoded()));

    CalDavClient client;
    client.setCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    // The list names the http origin alone, yet the PUT below is expected to end on the https
    // server.
    client.setAllowedOrigins({plain.url(QStringLiteral("/"))});
    const Outcome written = run([&](auto cb) {
        client.put(plain.url(QStringLiteral("/cal/a.ics")), "BEGIN:VCALENDAR", QStringLiteral("text/calendar"), cb,
                   QStringLiteral("t1"));
    });
    QCOMPARE(written.calls, 1);
    QCOMPARE(written.response.status, 201);
    // The response reports the address that finally answered, from which a caller can learn that
    // the resource has moved.
    QCOMPARE(written.response.url, secure.url(QStringLiteral("/cal/a.ics")));
    QCOMPARE(secure.requests().size(), 1);
    const LocalHttpServer::Request sent = secure.requests().first();
    QCOMPARE(sent.body, QByteArray("BEGIN:VCALENDAR"));
    // The condition must survive the move; without it, the repeated PUT could overwrite a newer
    // version on the server. The bare t1 arrives in quotes.
    QCOMPARE(sent.headers.value("if-match"), QByteArray("\"t1\""));
    QVERIFY(sent.headers.contains("authorization"));

    const Outcome removed = run([&](auto cb) { client.deleteResource(plain.url(QStringLiteral("/cal/b.ics")), cb); });
    QCOMPARE(removed.calls, 1);
    // This 301 is the secure server's answer; the first hop gave 308, so the status shows which of
    // the two was delivered.
    QCOMPARE(removed.response.status, 301);
    // Still one request on the http side, so the redirect back was not followed and the exchange
    // cannot loop.
    QCOMPARE(plain.requestCount(QStringLiteral("/cal/b.ics")), 1);
}

CALENDAR_TEST_MAIN(TestCalDavClient)
#include "tst_caldavclient.moc"
