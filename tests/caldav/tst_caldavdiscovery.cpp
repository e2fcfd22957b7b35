/*
 * Runs CalDAV discovery against local HTTP servers and checks what it reports and what it asks
 * for. A test scripts replies by method and path, hands a URL to discover(), waits for the
 * completed or failed signal, then compares the result with the requests the server recorded. The
 * scripted hrefs link principal, home set and calendar list, so a run can only move on by
 * following the reply before. Each test function builds its own servers and Run, so no discovery
 * state passes from one to the next. Replies must be in place before discover() is called.
 */
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "support/davreplies.h"
#include "support/localhttpserver.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

using Reply = LocalHttpServer::Response;
using namespace DavReplies;

// A client, a discovery and spies on both signals.
struct Run
{
    // The order of these members matters: discovery takes the address of client, and the spies
    // take the address of discovery. They are built from top to bottom and destroyed in reverse,
    // so nothing outlives what it points to.
    CalDavClient client;
    CalDavDiscovery discovery{&client};
    // Both spies are connected before a test can call discover(), so a signal emitted inside that
    // call is recorded as well.
    QSignalSpy completed{&discovery, &CalDavDiscovery::completed};
    QSignalSpy failed{&discovery, &CalDavDiscovery::failed};

    // Waits up to 10 seconds for either signal and returns false on timeout. A failed run ends the
    // wait as well as a completed one, so callers must look at reason() or calendars() afterwards.
    bool finish()
    {
        return QTest::qWaitFor([this] { return completed.size() + failed.size() > 0; }, 10000);
    }
    // Gives the text carried by the first failure, or an empty string if there was none. Comparing
    // it with QString() therefore checks that the run did not fail, and shows the reason if it
    // did.
    QString reason() const { return failed.isEmpty() ? QString() : failed.first().first().toString(); }
    // An empty list comes back both when nothing completed and when a run completed without
    // calendars, so a test that cares must check the signals too.
    QList<CalDavParse::DiscoveredCalendar> calendars() const
    {
        return completed.isEmpty() ? QList<CalDavParse::DiscoveredCalendar>()
                                   : completed.first().first().value<QList<CalDavParse::DiscoveredCalendar>>();
    }
};

} // namespace

class TestCalDavDiscovery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it fills the table for the slot of the same name, which then runs once per row.
    void invalidAddressesFailAtOnce_data();
    void invalidAddressesFailAtOnce();
    void fullChain();
    void candidates_data();
    void candidates();
    void wellKnownRedirectIsFollowed();
    void fallbackAndMissingHomeSet();
    void calendarListProblems_data();
    void calendarListProblems();
    void unreachableServer();
    void redirectElsewhereIsNamed();
    void hrefsOfOtherHosts();
    void passwordStaysWithTheAccountHost();
    void followableHrefs_data();
    void followableHrefs();
    void secondRunReplacesTheFirst();
};

void TestCalDavDiscovery::invalidAddressesFailAtOnce_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("reason");
    const QString invalid = QStringLiteral("Enter a CalDAV URL starting with http:// or https://");
    QTest::newRow("empty") << QUrl() << invalid;
    QTest::newRow("no host") << QUrl(QStringLiteral("https:///dav/")) << invalid;
    QTest::newRow("other scheme") << QUrl(QStringLiteral("ftp://dav.example.org/")) << invalid;
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/")) << invalid;
    QTest::newRow("plain http elsewhere") << QUrl(QStringLiteral("http://dav.example.org/"))
                                          << QStringLiteral("Plain http:// would send your password unencrypted. Use an https:// address.");
}

// There is no wait here on purpose: the checks directly follow discover(), so they pass only if
// the failure is emitted before that call returns.
void TestCalDavDiscovery::invalidAddressesFailAtOnce()
{
    QFETCH(QUrl, url);
    QFETCH(QString, reason);
    // This must come before the run, because it applies to messages still to be printed. It is
    // also a check: Qt Test fails the test if no matching warning appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.discovery.discover(url);
    QCOMPARE(run.failed.size(), 1);
    QCOMPARE(run.reason(), reason);
    QCOMPARE(run.completed.size(), 0);
}

void TestCalDavDiscovery::fullChain()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/home/"));
    // The second entry is given an empty name and an encoded path. Its display name must then be
    // the decoded path, "/home/a b/".
    server.addResponse("PROPFIND", QStringLiteral("/home/"),
                       calendarsReply(calendarEntry("/home/work/", "Work") + calendarEntry("/home/a%20b/", "")));

    Run run;
    // The typed URL carries a user name and password; the loop at the end makes sure the user name
    // does not turn up in the calendar hrefs.
    QUrl typed = server.url(QStringLiteral("/"));
    typed.setUserInfo(QStringLiteral("alice:secret"));
    run.discovery.discover(typed);
    QVERIFY(run.finish());
    QCOMPARE(run.reason(), QString());
    const auto calendars = run.calendars();
    QCOMPARE(calendars.size(), 2);
    QCOMPARE(calendars.at(0).href, server.url(QStringLiteral("/home/work/")).toString());
    QCOMPARE(calendars.at(0).displayName, QStringLiteral("Work"));
    QCOMPARE(calendars.at(1).displayName, QStringLiteral("/home/a b/"));
    // With "/" typed, the well-known address is asked first. It names a principal at once, so "/"
    // itself is not requested.
    QCOMPARE(server.requestedPaths(), (QStringList{"/.well-known/caldav", "/p/", "/home/"}));
    // Listing needs depth 1, since the calendars are children of the home set. The principal query
    // is about the addressed resource alone, so it uses depth 0.
    QCOMPARE(server.requests().at(2).headers.value("depth"), QByteArray("1"));
    QCOMPARE(server.requests().at(0).headers.value("depth"), QByteArray("0"));
    QCOMPARE(server.requests().at(2).body, CalDavParse::calendarsPropfindBody());
    for (const auto &calendar : calendars)
        QVERIFY(!calendar.href.contains(u"alice"));
}

void TestCalDavDiscovery::candidates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("reason");
    const QString notFound = QStringLiteral("Could not find a CalDAV account on that server. Check the URL.");
    const QString rejected = QStringLiteral("The server rejected the username or password.");
    // Typing "/" or no path gives two requests and not three, because the typed address and the
    // root candidate are the same and are asked once.
    QTest::newRow("root") << "/" << 404 << QStringList{"/.well-known/caldav", "/"} << notFound;
    QTest::newRow("no path") << "" << 404 << QStringList{"/.well-known/caldav", "/"} << notFound;
    QTest::newRow("with path") << "/dav/user/" << 404 << QStringList{"/dav/user/", "/.well-known/caldav", "/"} << notFound;
    // A 401 does not stop the walk through the other candidates, but it decides the final reason:
    // the later misses must not replace it with "Could not find".
    QTest::newRow("401 then 404") << "/dav/user/" << 401 << QStringList{"/dav/user/", "/.well-known/caldav", "/"} << rejected;
}

void TestCalDavDiscovery::candidates()
{
    QFETCH(QString, path);
    QFETCH(int, firstStatus);
    QFETCH(QStringList, asked);
    QFETCH(QString, reason);
    LocalHttpServer server;
    QVERIFY(server.listen());
    // Only the first candidate gets a scripted reply. The others fall to the server's answer for
    // paths nobody registered.
    server.addResponse("PROPFIND", asked.first(), Reply{firstStatus, "no", {}});
    QUrl url = server.url(path);
    if (path.isEmpty())
        url.setPath(QString());
    // In the three-request rows the typed address is a candidate of its own and must be asked with
    // this query. In the two-request rows no request may carry it, not even the one for "/".
    url.setQuery(QStringLiteral("token=1"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.discovery.discover(url);
    QVERIFY(run.finish());
    QCOMPARE(run.reason(), reason);
    QCOMPARE(server.requestedPaths(), asked);
    // The typed query goes only with the typed address.
    for (const auto &request : server.requests())
        QCOMPARE(request.query, request.path == asked.first() && asked.size() == 3 ? QStringLiteral("token=1") : QString());
}

void TestCalDavDiscovery::wellKnownRedirectIsFollowed()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The replies are scripted for PROPFIND, so the request that follows the redirect has to keep
    // that method and its body for the chain to go on.
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), Reply::redirect(301, "/dav/"));
    server.addResponse("PROPFIND", QStringLiteral("/dav/"), principalReply("/dav/principals/u/"));
    server.addResponse("PROPFIND", QStringLiteral("/dav/principals/u/"), homeSetReply("/dav/cal/u/"));
    server.addResponse("PROPFIND", QStringLiteral("/dav/cal/u/"), calendarsReply(calendarEntry("/dav/cal/u/w/", "W")));

    Run run;
    run.discovery.discover(server.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    QCOMPARE(run.calendars().size(), 1);
    QCOMPARE(server.requestedPaths(),
             (QStringList{"/.well-known/caldav", "/dav/", "/dav/principals/u/", "/dav/cal/u/"}));
}

void TestCalDavDiscovery::fallbackAndMissingHomeSet()
{
    // The typed address answers without a principal: it becomes the fallback once the other
    // candidates failed, and as the home-set reply names none, the calendars are listed there.
    LocalHttpServer server;
    QVERIFY(server.listen());
    // A valid 207 reply whose only response has no principal property. The address works, which is
    // why it can serve as a fallback, but it does not end the search.
    const Reply bare{207, multistatus("<d:response><d:href>/dav/</d:href></d:response>"), {}};
    // The same path is asked three times, and the replies are used up in the order added:
    // principal query, home-set query, calendar list.
    server.addResponse("PROPFIND", QStringLiteral("/dav/"), bare);
    server.addResponse("PROPFIND", QStringLiteral("/dav/"), bare);
    server.addResponse("PROPFIND", QStringLiteral("/dav/"), calendarsReply(calendarEntry("/dav/c/", "C")));

    Run run;
    run.discovery.discover(server.url(QStringLiteral("/dav/")));
    QVERIFY(run.finish());
    QCOMPARE(run.calendars().size(), 1);
    // "/dav/" appears at indexes 0, 3 and 4. The path cannot tell these requests apart, so the two
    // bodies below show that the home set is asked for before the calendars.
    QCOMPARE(server.requestedPaths(), (QStringList{"/dav/", "/.well-known/caldav", "/", "/dav/", "/dav/"}));
    QCOMPARE(server.requests().at(3).body, CalDavParse::homeSetPropfindBody());
    QCOMPARE(server.requests().at(4).body, CalDavParse::calendarsPropfindBody());
}

void TestCalDavDiscovery::calendarListProblems_data()
{
    QTest::addColumn<int>("homeSetStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("reason");
    // An address book is a collection without the calendar type. It is left out of the result, and
    // a list left empty this way is reported as a failure, not as a completed run with no
    // calendars.
    const QByteArray book = "<d:response><d:href>/home/book/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                            "<card:addressbook xmlns:card=\"urn:ietf:params:xml:ns:carddav\"/></d:resourcetype></d:prop>"
                            "</d:propstat></d:response>";
    QTest::newRow("only an address book") << 207 << 207 << book << "No calendars found at the discovered home set.";
    QTest::newRow("403") << 207 << 403 << QByteArray() << "Server returned HTTP 403 during calendar enumeration.";
    // The run ends at the home-set step here, so the 207 for the list plays no part. The reason
    // has to name the step that failed.
    QTest::newRow("home set 500") << 500 << 207 << QByteArray() << "Server returned HTTP 500 during home-set discovery.";
}

void TestCalDavDiscovery::calendarListProblems()
{
    QFETCH(int, homeSetStatus);
    QFETCH(int, status);
    QFETCH(QByteArray, entries);
    QFETCH(QString, reason);
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply("/p/"));
    // Only the status is changed; the body still names a valid home set. The 500 row therefore
    // shows that the status is judged before the body is used.
    Reply home = homeSetReply("/home/");
    home.status = homeSetStatus;
    server.addResponse("PROPFIND", QStringLiteral("/p/"), home);
    Reply list = calendarsReply(entries);
    list.status = status;
    server.addResponse("PROPFIND", QStringLiteral("/home/"), list);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.discovery.discover(server.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    QCOMPARE(run.reason(), reason);
}

void TestCalDavDiscovery::unreachableServer()
{
    quint16 port = 0;
    {
        // The server listens just long enough to obtain a port number. It is destroyed at the end
        // of this block, so the connection below finds nobody listening there.
        LocalHttpServer gone;
        QVERIFY(gone.listen());
        port = gone.port();
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.discovery.discover(QUrl(QStringLiteral("http://127.0.0.1:%1/dav/").arg(port)));
    QVERIFY(run.finish());
    // Only the start of the message is compared, as the rest describes the network error. The full
    // text is printed if the check fails.
    QVERIFY2(run.reason().startsWith(u"Could not reach the server: "), qPrintable(run.reason()));
}

void TestCalDavDiscovery::redirectElsewhereIsNamed()
{
    LocalHttpServer server;
    LocalHttpServer other;
    QVERIFY(server.listen());
    QVERIFY(other.listen());
    const QUrl elsewhere = other.url(QStringLiteral("/caldav/"));
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), Reply::redirect(301, elsewhere.toEncoded()));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.discovery.discover(server.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    // The redirect target is remembered while "/" is tried as well, and is added to the usual
    // not-found text once that has failed too.
    QCOMPARE(run.reason(), QStringLiteral("Could not find a CalDAV account on that server. Check the URL. "
                                          "The server pointed to %1. Try that address instead.")
                               .arg(elsewhere.toDisplayString()));
    QCOMPARE(other.requests().size(), 0);
}

void TestCalDavDiscovery::hrefsOfOtherHosts()
{
    // A principal on another host over plain http is not followed; calendars with such hrefs
    // or other schemes are dropped.
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply("http://evil.example.net/p/"));
    // A principal that may not be followed counts as a failed candidate, so the run moves on to
    // "/" and finds a usable one there.
    server.addResponse("PROPFIND", QStringLiteral("/"), principalReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/home/"));
    server.addResponse("PROPFIND", QStringLiteral("/home/"),
                       calendarsReply(calendarEntry("http://evil.example.net/c/", "E") + calendarEntry("javascript:alert(1)", "J")
                                      + calendarEntry("/home/ok/", "OK")));
    Run run;
    run.discovery.discover(server.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    // Three entries were sent and one is left: an unusable href costs its own calendar and does
    // not fail the run.
    QCOMPARE(run.calendars().size(), 1);
    QCOMPARE(run.calendars().first().displayName, QStringLiteral("OK"));
    QCOMPARE(server.requestedPaths(), (QStringList{"/.well-known/caldav", "/", "/p/", "/home/"}));
}

// Over https too, a principal or home set on another host is not asked (it would get the
// password): a home set there ends the run naming it, for the caller to ask the user. With that
// host allowed on the client (confirmed for the account) the principal and home set there are
// followed, their relative
// hrefs are read against its own host and its calendars count as the account's; a calendar on
// a third host is reported as not on the account's host.
void TestCalDavDiscovery::passwordStaysWithTheAccountHost()
{
    // The test certificate has to be trusted before the first connection, or the requests over TLS
    // would not get as far as a reply.
    LocalHttpServer::trustTestCertificate();
    LocalHttpServer server;
    LocalHttpServer other;
    LocalHttpServer third;
    server.useTls();
    other.useTls();
    third.useTls();
    QVERIFY(server.listen());
    QVERIFY(other.listen());
    QVERIFY(third.listen());
    // The ports are known only after listen(), so these prefixes are built here. Both end in "/",
    // which is why "p/" or "home/" can simply be appended.
    const QByteArray elsewhere = other.url(QStringLiteral("/")).toEncoded();
    const QByteArray farther = third.url(QStringLiteral("/")).toEncoded();
    // The two runs part ways at this reply. The first may not follow the principal, so it goes on
    // through "/" and "/p/" on this server until it meets the foreign home set. The second follows
    // it to the other server's "/p/" and never needs those two replies.
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply(elsewhere + "p/"));
    server.addResponse("PROPFIND", QStringLiteral("/"), principalReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply(elsewhere + "home/"));
    other.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/home/"));
    other.addResponse("PROPFIND", QStringLiteral("/home/"),
                      calendarsReply(calendarEntry(farther + "home/c/", "Farther") + calendarEntry("/home/ok/", "OK")));
    {
        // This run has its own client, on which no origin is allowed, and its own spies, so its
        // failure cannot be counted in the second run.
        Run run;
        run.discovery.discover(server.url(QStringLiteral("/")));
        QVERIFY(run.finish());
        // Checked before the second run, which does contact this server.
        QCOMPARE(other.requests().size(), 0);
        QVERIFY(run.calendars().isEmpty());
        QCOMPARE(run.discovery.unconfirmedHomeSet(), other.url(QStringLiteral("/home/")));
        QCOMPARE(run.reason(), QStringLiteral("Your calendars are on another server, 127.0.0.1:%1, which has not been "
                                              "confirmed for this account.")
                                   .arg(other.port()));
    }
    Run run;
    // The account's own server is listed next to the confirmed one. The third is left out, which
    // is what makes its calendar foreign below. The list must be set before discover().
    run.client.setAllowedOrigins({server.url(QStringLiteral("/")), other.url(QStringLiteral("/"))});
    run.discovery.discover(server.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    QVERIFY2(run.failed.isEmpty(), qPrintable(run.reason()));
    QVERIFY(run.discovery.unconfirmedHomeSet().isEmpty());
    QCOMPARE(run.discovery.homeSet(), other.url(QStringLiteral("/home/")));
    QCOMPARE(run.calendars().size(), 2);
    // An https calendar on a third host stays in the list and is only flagged, unlike the plain
    // http ones in hrefsOfOtherHosts(), which are dropped.
    QVERIFY(!run.calendars().at(0).onAccountHost);
    QCOMPARE(run.calendars().at(1).href, other.url(QStringLiteral("/home/ok/")).toString());
    QVERIFY(run.calendars().at(1).onAccountHost);
    // Listing a calendar does not contact its host.
    QCOMPARE(third.requests().size(), 0);
}

void TestCalDavDiscovery::followableHrefs_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("followable");
    QTest::newRow("same origin https") << "https://dav.example.org" << "https://dav.example.org/p/" << true;
    QTest::newRow("other host https") << "https://dav.example.org" << "https://p01.example.net/p/" << false;
    QTest::newRow("other port https") << "https://dav.example.org" << "https://dav.example.org:8443/p/" << false;
    // The one accepted change of origin: the same host, moving from http to https. The reverse is
    // refused further down, since it would give up the encryption.
    QTest::newRow("http to https, same host") << "http://dav.example.org" << "https://dav.example.org/p/" << true;
    QTest::newRow("same origin http") << "http://127.0.0.1:5232" << "http://127.0.0.1:5232/p/" << true;
    QTest::newRow("other host http") << "http://127.0.0.1:5232" << "http://evil.example.net/p/" << false;
    QTest::newRow("other port http") << "http://127.0.0.1:5232" << "http://127.0.0.1:80/p/" << false;
    QTest::newRow("https origin, http target") << "https://dav.example.org" << "http://dav.example.org/p/" << false;
    QTest::newRow("mailto") << "https://dav.example.org" << "mailto:a@example.org" << false;
    QTest::newRow("data") << "https://dav.example.org" << "data:text/plain,x" << false;
}

void TestCalDavDiscovery::followableHrefs()
{
    QFETCH(QString, origin);
    QFETCH(QString, target);
    QFETCH(bool, followable);
    // The rule is a static function of two URLs, so these rows need no server and no client.
    QCOMPARE(CalDavDiscovery::isFollowableHref(QUrl(origin), QUrl(target)), followable);
}

void TestCalDavDiscovery::secondRunReplacesTheFirst()
{
    LocalHttpServer slow;
    LocalHttpServer fast;
    QVERIFY(slow.listen());
    QVERIFY(fast.listen());
    // The delay keeps the first run waiting for its principal while the second starts. The slow
    // server's other replies are scripted too, so a first run that wrongly lived on could finish
    // and show up as "Old".
    Reply late = principalReply("/p/");
    late.delayMs = 300;
    slow.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), late);
    slow.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/home/"));
    slow.addResponse("PROPFIND", QStringLiteral("/home/"), calendarsReply(calendarEntry("/home/old/", "Old")));
    fast.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply("/p/"));
    fast.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/home/"));
    fast.addResponse("PROPFIND", QStringLiteral("/home/"), calendarsReply(calendarEntry("/home/new/", "New")));

    Run run;
    run.discovery.discover(slow.url(QStringLiteral("/")));
    // Waits until the first request has arrived, so that the second discover() really interrupts a
    // run in progress and not one that has sent nothing yet.
    QTRY_COMPARE(slow.requests().size(), 1);
    run.discovery.discover(fast.url(QStringLiteral("/")));
    QVERIFY(run.finish());
    // Twice the 300 ms delay, so the late reply has had time to arrive before the counts are
    // checked. One completion and one request to the slow server mean that it was ignored.
    QTest::qWait(600);
    QCOMPARE(run.completed.size(), 1);
    QCOMPARE(run.failed.size(), 0);
    QCOMPARE(run.calendars().first().displayName, QStringLiteral("New"));
    QCOMPARE(slow.requests().size(), 1);
}

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
CALENDAR_TEST_MAIN(TestCalDavDiscovery)
#include "tst_caldavdiscovery.moc"
