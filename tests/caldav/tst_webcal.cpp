/*
 * Runs the subscription client against small local servers and checks both the signals it raises
 * and the rows it leaves in a temporary database. A typical test builds a feed with vevent() and
 * calendar(), serves it, passes its address to sync() and compares the returned Outcome and
 * storedTitles() with what the feed said. Database, repository and client are built anew before
 * each test function or data row, so rows build up only within one test. Feed address rules, login
 * handling, charsets, responsiveness and the account that holds subscriptions are covered too.
 */
#include "caldav/accountwriter.h"
#include "caldav/webcalaccount.h"
#include "caldav/webcalsyncclient.h"
#include "model/recurrence.h"
#include "model/version.h"
#include "storage/accountrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/streamingserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <time.h>

namespace {

// Has to equal the id of the calendar row inserted in init(), since sync() uses it for the
// subscription and storedTitles() for reading the rows back.
const QString calendarId = QStringLiteral("sub");

// Builds one event as UTF-8 bytes. The three values go in through a single arg() call, so a
// percent sign inside one of them is not taken for a place marker. Lines passed in extra must
// bring their own CRLF, as they are put in just before END:VEVENT.
QByteArray vevent(const QString &uid, const QString &summary, const QString &start = QStringLiteral("20250106T090000Z"),
                  const QString &extra = QString())
{
    QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\nDURATION:PT1H\r\nSUMMARY:%3\r\n")
                       .arg(uid, start, summary);
    text += extra;
    text += QStringLiteral("END:VEVENT\r\n");
    return text.toUtf8();
}

// Wraps events in a whole calendar. Empty input is allowed and gives a complete calendar without
// events, which a refresh treats differently from an empty body.
QByteArray calendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Feed//EN\r\n" + events + "END:VCALENDAR\r\n";
}

const QByteArray twoEventFeed = calendar(vevent(QStringLiteral("a"), QStringLiteral("Alpha"))
                                         + vevent(QStringLiteral("b"), QStringLiteral("Beta")));

// What one sync() call saw. The defaults mean that nothing usable came back: eventCount stays -1
// unless a completion was recorded, so it can't be mistaken for a refresh that changed 0 events.
struct Outcome
{
    bool completed = false;
    int eventCount = -1;
    QString reason;
};

// Sorts the titles so that comparisons don't depend on row order; duplicates are kept, so the list
// also shows how many events there are.
QStringList titlesOf(QList<Event> events)
{
    QStringList titles;
    for (const Event &event : events)
        titles.append(event.title);
    titles.sort();
    return titles;
}

} // namespace

// Test class whose private helpers share one set of database, repository and client. The helpers
// may be used only between init() and cleanup(), as the pointers are null outside that span.
class TestWebcal : public QObject
{
    Q_OBJECT

private:
    // The client is given the repository's bare pointer, and both are given this database, so the
    // members are declared in the order in which they depend on each other.
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<Webcal::SyncClient> m_client;

    // Runs one refresh to its end and condenses the signals into an Outcome. If neither end signal
    // arrives within timeoutMs, the result has completed false and an empty reason, so a test that
    // compares the reason also notices a hang.
    Outcome sync(const QString &url, const QString &user = QString(), const QString &password = QString(),
                 int timeoutMs = 20000)
    {
        Calendar subscription;
        subscription.id = calendarId;
        subscription.url = url;
        // The spies are attached before the call because a refused address reports its failure
        // inside syncCalendar(), before the event loop runs.
        QSignalSpy started(m_client.get(), &Webcal::SyncClient::calendarSyncStarted);
        QSignalSpy completed(m_client.get(), &Webcal::SyncClient::calendarSyncCompleted);
        QSignalSpy failed(m_client.get(), &Webcal::SyncClient::calendarSyncFailed);
        m_client->syncCalendar(subscription, user, password);
        if (completed.isEmpty() && failed.isEmpty())
            (void)QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, timeoutMs);
        Outcome outcome;
        // A refresh must announce its start exactly once and for this calendar. Otherwise the
        // default Outcome is returned even if the refresh completed, and the calling test fails.
        if (started.size() != 1 || started.first().value(0).toString() != calendarId)
            return outcome;
        if (!completed.isEmpty()) {
            // A completion reported for another calendar id counts as not completed.
            outcome.completed = completed.first().value(0).toString() == calendarId;
            outcome.eventCount = completed.first().value(1).toInt();
        } else if (!failed.isEmpty()) {
            outcome.reason = failed.first().value(1).toString();
        }
        return outcome;
    }

    QStringList storedTitles() { return titlesOf(m_events->getForCalendar(calendarId)); }

private slots:
    // Done once for the process, ahead of the tests that fetch from a local server over https.
    void initTestCase() { LocalHttpServer::trustTestCertificate(); }

    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees events stored by an earlier one.
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        // The account goes in first because the calendar row below refers to it through
        // account_id.
        QVERIFY(m_database->exec(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Feeds', 'webcal')")));
        // The stored url stays empty: sync() hands the address over in its own Calendar object.
        QVERIFY(m_database->exec(
            QStringLiteral("INSERT INTO calendars (id, account_id, url, name) VALUES ('sub', 'acc', '', 'Feed')")));
        m_events = std::make_unique<EventRepository>(m_database->database());
        m_client = std::make_unique<Webcal::SyncClient>(m_events.get(), m_database->database());
    }

    // Tears down in the reverse order of init(), so that the client goes before the repository it
    // points to, and both before the database.
    void cleanup()
    {
        m_client.reset();
        m_events.reset();
        m_database.reset();
    }

    void feedAddresses_data()
    {
        // An empty "fetched" column means that the address has to be refused.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("fetched");
        QTest::newRow("webcal") << "webcal://example.org/cal/x.ics" << "https://example.org/cal/x.ics";
        QTest::newRow("WEBCALS") << "WEBCALS://example.org/x.ics?k=1" << "https://example.org/x.ics?k=1";
        // Plain http is kept as it is; only the two webcal schemes are turned into https.
        QTest::newRow("http stays") << "http://example.org/x.ics" << "http://example.org/x.ics";
        QTest::newRow("https") << "https://example.org/x.ics" << "https://example.org/x.ics";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("qrc") << "qrc:/sample/feed.ics" << "";
        QTest::newRow("data") << "data:text/calendar,BEGIN:VCALENDAR" << "";
        QTest::newRow("ftp") << "ftp://example.org/x.ics" << "";
        QTest::newRow("no host") << "https:///x.ics" << "";
        QTest::newRow("empty") << "" << "";
    }

    void feedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, fetched);
        const QUrl url = Webcal::feedUrl(address);
        // A refused address comes back as an invalid URL, which is mapped to an empty string to
        // fit the table.
        QCOMPARE(url.isValid() ? url.toString() : QString(), fetched);
    }

    void refusedAddressFailsBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("qrc") << "qrc:/feed.ics";
        QTest::newRow("empty") << "";
    }

    void refusedAddressFailsBeforeAnyRequest()
    {
        QFETCH(QString, address);
        Calendar subscription;
        subscription.id = calendarId;
        subscription.url = address;
        QSignalSpy failed(m_client.get(), &Webcal::SyncClient::calendarSyncFailed);
        // Called directly rather than through sync(), which may spin the event loop and would hide
        // whether the failure came from within the call itself.
        m_client->syncCalendar(subscription);
        QCOMPARE(failed.size(), 1); // inside the call: nothing was sent
        QCOMPARE(failed.first().value(1).toString(), QStringLiteral("Invalid subscription URL: %1").arg(address));
    }

    void webcalsIsFetchedOverHttpsWithFeedHeaders()
    {
        LocalHttpServer server;
        server.useTls();
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/x.ics"), 200, twoEventFeed, {{"Content-Type", "text/calendar"}});

        // The scheme changes to https but the port has to be kept, as the test server does not
        // listen on the standard one.
        const Outcome outcome = sync(QStringLiteral("webcals://127.0.0.1:%1/x.ics").arg(server.port()));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 2);
        QCOMPARE(server.requestCount(QStringLiteral("/x.ics")), 1);
        const LocalHttpServer::Request request = server.requests().first();
        QCOMPARE(request.headers.value("user-agent"), QStringLiteral("VelmoraCalendar/%1 (+webcal)").arg(calendarVersion()).toUtf8());
        QCOMPARE(request.headers.value("accept"), QByteArray("text/calendar, text/plain, */*"));
        QCOMPARE(storedTitles(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        // Rows taken from a feed must not look like local edits, which are marked Pending.
        for (const Event &event : m_events->getForCalendar(calendarId))
            QCOMPARE(event.syncStatus, SyncStatus::Synced);
    }

    // Both rows start from an https feed, and each target holds a readable calendar. Following the
    // redirect would therefore succeed and store two events, which the test would notice.
    void unsafeRedirectIsNotFollowed_data()
    {
        QTest::addColumn<bool>("toLocalFile");
        QTest::newRow("https to http") << false;
        QTest::newRow("https to a local file") << true;
    }

    void unsafeRedirectIsNotFollowed()
    {
        QFETCH(bool, toLocalFile);
        QTemporaryDir folder;
        const QString localFeed = folder.filePath(QStringLiteral("feed.ics"));
        QFile file(localFeed);
        // The file has to be a real feed; with a broken one the refresh would fail even if the
        // redirect were followed.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(twoEventFeed) > 0);
        file.close();

        LocalHttpServer plain;
        QVERIFY(plain.listen());
        plain.setResponse(QStringLiteral("/x.ics"), 200, twoEventFeed);
        LocalHttpServer secure;
        secure.useTls();
        QVERIFY(secure.listen());
        const QUrl target = toLocalFile ? QUrl::fromLocalFile(localFeed) : plain.url(QStringLiteral("/x.ics"));
        secure.setResponse(QStringLiteral("/x.ics"), 302, QByteArray(), {{"Location", target.toEncoded()}});

        const Outcome outcome = sync(secure.url(QStringLiteral("/x.ics")).toString());
        QVERIFY(!outcome.completed);
        QVERIFY2(outcome.reason.startsWith(QStringLiteral("Subscription fetch failed (")), qPrintable(outcome.reason));
        // Decisive for the http row, where a followed redirect would show up as a request. In the
        // local file row this server isn't the target, so there the failure and the empty calendar
        // carry the proof.
        QCOMPARE(plain.requestCount(QStringLiteral("/x.ics")), 0);
        QVERIFY(storedTitles().isEmpty());
    }

    // Whatever goes wrong with a refresh, the events of the last good one stay.
    void unreadableFeedKeepsTheRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notCalendar = QStringLiteral("Subscription did not return calendar data.");
        const QString tooLarge = QStringLiteral("Subscription is larger than 32 MB and was not loaded.");
        // The reason is compared as a prefix, since the text after "(404): " is not spelled out
        // here.
        QTest::newRow("html page") << "html" << notCalendar;
        QTest::newRow("body cut off") << "cut" << notCalendar;
        QTest::newRow("40 MB announced") << "large" << tooLarge;
        QTest::newRow("endless without length") << "endless" << tooLarge;
        QTest::newRow("empty body") << "empty" << QStringLiteral("Subscription returned an empty body");
        // This kind has no branch in the test: no response is set for /bad.ics, and the server's
        // own answer is the 404.
        QTest::newRow("404") << "404" << QStringLiteral("Subscription fetch failed (404): ");
    }

    void unreadableFeedKeepsTheRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);

        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/good.ics"), 200, twoEventFeed);
        // A good refresh has to come first, otherwise there would be no rows that the bad one
        // could lose.
        QVERIFY(sync(server.url(QStringLiteral("/good.ics")).toString()).completed);
        const QList<Event> before = m_events->getForCalendar(calendarId);
        QCOMPARE(before.size(), 2);

        ScriptedSocketServer scripted;
        QVERIFY(scripted.listen());
        // Sends from its own thread, at full speed, until the client goes away.
        StreamingServer endless("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\n\r\n"
                                "BEGIN:VCALENDAR\r\n",
                                QByteArray(64 * 1024, 'x'), 0, qint64(256) << 20);
        QString url = server.url(QStringLiteral("/bad.ics")).toString();
        if (kind == u"html") {
            server.setResponse(QStringLiteral("/bad.ics"), 200, "<!DOCTYPE html><html><body>Sign in</body></html>",
                               {{"Content-Type", "text/html"}});
        } else if (kind == u"cut") {
            QByteArray cut = twoEventFeed;
            // The last 40 bytes are END:VCALENDAR (15 with its line end), END:VEVENT (12) and 13
            // of the 14 bytes of the SUMMARY:Beta line. What is left ends in a lone S.
            cut.chop(40);
            // Without a Content-Length the closed connection looks like a normal end of the body,
            // so the loss can be told only from the calendar text.
            scripted.answerRaw("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\n\r\n" + cut);
            url = scripted.url(QStringLiteral("/bad.ics")).toString();
        } else if (kind == u"large") {
            // 40 * 1024 * 1024 is 41943040 bytes, above the limit of 32 MB that the reason names.
            server.setResponse(QStringLiteral("/bad.ics"), 200, QByteArray(40 * 1024 * 1024, 'x'));
        } else if (kind == u"endless") {
            // No length is announced in this response, so the limit can be applied only by
            // counting the bytes that arrive.
            QVERIFY(endless.listen());
            url = endless.url(QStringLiteral("/bad.ics")).toString();
        } else if (kind == u"empty") {
            server.setResponse(QStringLiteral("/bad.ics"), 200, QByteArray());
        }

        const Outcome outcome = sync(url);
        QVERIFY(!outcome.completed);
        QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
        const QList<Event> after = m_events->getForCalendar(calendarId);
        QCOMPARE(titlesOf(after), titlesOf(before));
        // Equal time stamps show that the rows were left alone, not removed and written again with
        // the same titles. The titles compared above already guarantee equal sizes, so the index
        // into before stays in range.
        for (qsizetype i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i).lastModified, before.at(i).lastModified);
    }

    void serverThatNeverAnswersTimesOut()
    {
        ScriptedSocketServer silent;
        QVERIFY(silent.listen());
        silent.answerNever();
        // Set before the fetch starts and well below the 20 seconds that sync() waits, so the
        // client's own timeout ends the test. The message gives 2000 ms as 2 seconds.
        m_client->setTransferTimeout(2000);
        const Outcome outcome = sync(silent.url(QStringLiteral("/x.ics")).toString());
        QVERIFY(!outcome.completed);
        QCOMPARE(outcome.reason,
                 QStringLiteral("Subscription fetch failed: the server did not answer within 2 seconds."));
        // The request did arrive, and it was not sent a second time after the timeout.
        QCOMPARE(silent.requestCount(), 1);
    }

    void seriesWithOverrideKeepsBothRows()
    {
        // Two events share one UID: a daily series from 6 to 10 January, and an override whose
        // RECURRENCE-ID names the 09:00 slot on 8 January and moves it to 11:00. The UID alone
        // therefore does not identify a row; the recurrence id is needed as well.
        const QByteArray feed = calendar(
            vevent(QStringLiteral("series"), QStringLiteral("Standup"), QStringLiteral("20250106T090000Z"),
                   QStringLiteral("RRULE:FREQ=DAILY;COUNT=5\r\n"))
            + vevent(QStringLiteral("series"), QStringLiteral("Standup moved"), QStringLiteral("20250108T110000Z"),
                     QStringLiteral("RECURRENCE-ID:20250108T090000Z\r\n")));
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/x.ics"), 200, feed);
        const QString url = server.url(QStringLiteral("/x.ics")).toString();

        // The second pass fetches the same feed again, to show that the two rows sharing a UID are
        // not taken for changes or duplicates.
        for (int refresh = 0; refresh < 2; ++refresh) {
            const Outcome outcome = sync(url);
            QVERIFY2(outcome.completed, qPrintable(outcome.reason));
            // The series with its moved occurrence is one event, and only the first refresh brings it.
            QCOMPARE(outcome.eventCount, refresh == 0 ? 1 : 0);
            QCOMPARE(storedTitles(), QStringList({QStringLiteral("Standup"), QStringLiteral("Standup moved")}));
        }

        const QDateTime from(QDate(2025, 1, 6), QTime(0, 0), Qt::UTC);
        const QList<Event> occurrences =
            expandRecurrences(m_events->getForCalendar(calendarId), from, from.addDays(7));
        // The override replaces its slot instead of adding to the series: five occurrences, not
        // six, and one of them has the moved title.
        QCOMPARE(occurrences.size(), 5);
        QCOMPARE(titlesOf(occurrences).count(QStringLiteral("Standup moved")), 1);
    }

    // A feed whose events carry no UID keeps every one of them, with the same rows across
    // refreshes; two events alike in start and summary are still two.
    void eventsWithoutUidKeepTheirRows()
    {
        QByteArray events;
        // Neighbours form identical pairs: i = 0 and 1 both give "Match 0" on 10 February, and i =
        // 98 and 99 both give "Match 49" on 19 February. An identity made from start and summary
        // alone would leave 50 rows instead of 100.
        for (int i = 0; i < 100; ++i) {
            QByteArray event = vevent(QStringLiteral("x"), QStringLiteral("Match %1").arg(i / 2),
                                      QStringLiteral("202502%1T180000Z").arg(10 + i / 10));
            // vevent() always writes a UID line, so it is cut out again here.
            events += event.replace("UID:x\r\n", "");
        }
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/x.ics"), 200, calendar(events));
        const QString url = server.url(QStringLiteral("/x.ics")).toString();

        QVERIFY(sync(url).completed);
        QStringList ids;
        for (const Event &event : m_events->getForCalendar(calendarId))
            ids.append(event.id);
        QCOMPARE(ids.size(), 100);
        ids.sort();
        QCOMPARE(sync(url).eventCount, 0);  // nothing changed
        QStringList again;
        for (const Event &event : m_events->getForCalendar(calendarId))
            again.append(event.id);
        again.sort();
        // The same ids after a second fetch mean that the events were matched to their rows, not
        // stored anew. Both lists are sorted first, as row order doesn't matter.
        QCOMPARE(again, ids);
    }

    // A feed that asks for a login gets the one given, once, and only on its own scheme, host
    // and port; an address that still holds user information is fetched without it.
    void loginGoesOnlyToTheFeedsHost()
    {
        LocalHttpServer feed;
        LocalHttpServer other;
        QVERIFY(feed.listen());
        QVERIFY(other.listen());
        // Basic authentication sends the Base64 form of user:password. The space in the password
        // checks that it gets there unaltered.
        const QByteArray expected = "Basic " + QByteArray("me:feed token").toBase64();
        // Both servers use this handler: the feed for the right login, and otherwise a 401 whose
        // Basic challenge asks the client for one.
        const auto guarded = [&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.headers.value("authorization") == expected)
                return LocalHttpServer::Response{200, twoEventFeed, {{"Content-Type", "text/calendar"}}};
            return LocalHttpServer::Response{401, QByteArray(), {{"WWW-Authenticate", "Basic realm=\"feed\""}}};
        };
        feed.setRequestHandler(guarded);
        other.setRequestHandler(guarded);
        const QString address = feed.url(QStringLiteral("/a.ics")).toString();

        Outcome outcome = sync(address, QStringLiteral("me"), QStringLiteral("feed token"));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 2);

        QUrl stored = feed.url(QStringLiteral("/a.ics"));
        // The login now sits in the address and not in the arguments; %20 is the space in the same
        // password.
        stored.setUserInfo(QStringLiteral("me:feed%20token"));
        outcome = sync(stored.toString());
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));

        // A refused login is given once: the fetch then fails instead of asking again.
        qsizetype before = feed.requests().size();
        outcome = sync(address, QStringLiteral("me"), QStringLiteral("wrong"));
        QVERIFY(!outcome.completed);
        // Counted as a difference because the earlier fetches reached this server too. A third
        // request would mean that the refused login was tried again.
        QCOMPARE(feed.requests().size() - before, 2);

        // Sent elsewhere by a redirect: the other host never gets the login.
        feed.addResponse("GET", QStringLiteral("/moved.ics"),
                         LocalHttpServer::Response::redirect(302, other.url(QStringLiteral("/a.ics")).toEncoded()));
        // The two servers differ in their port, which is enough to make the second one a different
        // place for the login.
        outcome = sync(feed.url(QStringLiteral("/moved.ics")).toString(), QStringLiteral("me"), QStringLiteral("feed token"));
        QVERIFY(!outcome.completed);
        // Needed for the loop below to mean something: with no requests recorded it would pass
        // without checking any header.
        QVERIFY(!other.requests().isEmpty());
        for (const LocalHttpServer::Request &request : other.requests())
            QVERIFY(!request.headers.contains("authorization"));
    }

    // A failure names the feed without the user name and password typed into its address.
    void failureTextHidesCredentials()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        QUrl url = server.url(QStringLiteral("/missing.ics"));
        url.setUserInfo(QStringLiteral("me:feedtoken123"));
        // The server has no response for this path, so the fetch fails and produces a text to look
        // at.
        const Outcome outcome = sync(url.toString());
        QVERIFY(!outcome.completed);
        // An empty reason would pass the two checks below without proving anything.
        QVERIFY(!outcome.reason.isEmpty());
        QVERIFY2(!outcome.reason.contains(QLatin1StringView("feedtoken123")), qPrintable(outcome.reason));
        QVERIFY2(!outcome.reason.contains(QLatin1StringView("me:")), qPrintable(outcome.reason));
    }

    void refreshMirrorsChangesAndLeavesUnchangedRowsAlone()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/x.ics"), 200, twoEventFeed);
        const QString url = server.url(QStringLiteral("/x.ics")).toString();
        QVERIFY(sync(url).completed);
        QSignalSpy changed(m_events.get(), &EventRepository::eventsChanged);
        // The notice of the first refresh comes later, through the event loop. It is waited for
        // and cleared so that it can't be counted as one from the next refresh.
        QVERIFY(changed.wait(1000));
        changed.clear();

        // Unchanged feed: no row is written and nothing is announced.
        const std::optional<Event> alpha = m_events->getByUidAndRecurrenceId(QStringLiteral("a"), calendarId, QString());
        QVERIFY(alpha);
        // Puts a known old time stamp on both rows, so that a later write to either of them can be
        // told by its loss.
        QVERIFY(m_database->exec(QStringLiteral("UPDATE events SET last_modified = '2020-01-01T00:00:00Z'")));
        const Outcome unchanged = sync(url);
        QVERIFY(unchanged.completed);
        QCOMPARE(unchanged.eventCount, 0);
        // Waits the full 400 ms on purpose, because a notice can arrive after sync() has returned.
        QVERIFY(!changed.wait(400));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM events WHERE last_modified = "
                                                   "'2020-01-01T00:00:00Z'")).toInt(),
                 2);

        // Alpha changed, Beta gone (though edited here), Gamma new: one notice for all of it.
        std::optional<Event> beta = m_events->getByUidAndRecurrenceId(QStringLiteral("b"), calendarId, QString());
        QVERIFY(beta);
        beta->title = QStringLiteral("Beta edited");
        beta->syncStatus = SyncStatus::Pending;
        // The local edit raises a notice of its own, which is used up by the wait and clear below
        // before the feed changes.
        QVERIFY(m_events->update(*beta));
        QVERIFY(changed.wait(1000));
        changed.clear();
        server.setResponse(QStringLiteral("/x.ics"), 200,
                           calendar(vevent(QStringLiteral("a"), QStringLiteral("Alpha renamed"))
                                    + vevent(QStringLiteral("c"), QStringLiteral("Gamma"))));
        const Outcome updated = sync(url);
        QVERIFY(updated.completed);
        QCOMPARE(updated.eventCount, 3);  // Alpha renamed, Beta removed, Gamma added
        QCOMPARE(storedTitles(), QStringList({QStringLiteral("Alpha renamed"), QStringLiteral("Gamma")}));
        // Alpha keeps its row id through the new title: the row was updated in place, not
        // replaced.
        QCOMPARE(m_events->getByUidAndRecurrenceId(QStringLiteral("a"), calendarId, QString())->id, alpha->id);
        QVERIFY(changed.wait(1000));
        // Three changed rows still give a single notice, and it carries the set of calendar ids
        // concerned.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().value(0).value<QSet<QString>>(), QSet<QString>{calendarId});

        // A row deleted here while its event is still in the feed comes back.
        QVERIFY(m_events->remove(alpha->id));
        // The feed is the same as in the last refresh, so a body that hasn't changed is no reason
        // to skip the comparison with the stored rows.
        QVERIFY(sync(url).completed);
        QCOMPARE(storedTitles(), QStringList({QStringLiteral("Alpha renamed"), QStringLiteral("Gamma")}));

        // A whole calendar without events is what the feed says: the calendar empties.
        server.setResponse(QStringLiteral("/x.ics"), 200, calendar(QByteArray()));
        // Unlike the empty body in unreadableFeedKeepsTheRows(), this one is a complete calendar,
        // so its lack of events is taken at its word.
        const Outcome emptied = sync(url);
        QVERIFY(emptied.completed);
        QCOMPARE(emptied.eventCount, 2);  // both removed
        QVERIFY(storedTitles().isEmpty());
    }

    // The body is read in the charset its Content-Type names, UTF-8 when it names none.
    void bodyIsDecodedAsItsContentTypeSays_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("summary");  // the SUMMARY line's value as sent
        QTest::addColumn<QString>("title");
        const QString reunion = QStringLiteral(u"R\u00E9union d'\u00E9quipe");
        // In this encoding each accented letter is the single byte E9, while UTF-8 needs two bytes
        // for it. Reading the body in the wrong one of the two changes the title.
        const QByteArray latin1 = QStringLiteral(u"R\u00E9union d'\u00E9quipe").toLatin1();
        QTest::newRow("ISO-8859-1") << QByteArray("text/calendar; charset=ISO-8859-1") << latin1 << reunion;
        QTest::newRow("quoted, lower case") << QByteArray("text/calendar;charset=\"iso-8859-1\"") << latin1 << reunion;
        // The bytes 80, 93 and 94 are the euro sign and curly quotes in windows-1252 but control
        // characters in ISO-8859-1, so this row fails if the two are treated as the same.
        QTest::newRow("windows-1252") << QByteArray("text/calendar; charset=windows-1252")
                                      << latin1 + " \x80 \x93ok\x94" << reunion + QStringLiteral(u" \u20AC \u201Cok\u201D");
        QTest::newRow("none: UTF-8") << QByteArray("text/calendar") << reunion.toUtf8() << reunion;
        QTest::newRow("UTF-8") << QByteArray("text/calendar; charset=utf-8") << reunion.toUtf8() << reunion;
        QTest::newRow("unknown charset, UTF-8 bytes") << QByteArray("text/calendar; charset=x-unknown")
                                                      << reunion.toUtf8() << reunion;
        // E9 followed by a plain letter is not valid UTF-8, so these bytes have to be read one by
        // one. The accented letter has the same code in ISO-8859-1 and ISO-8859-15, which makes
        // the expected title the same for either reading.
        QTest::newRow("unknown charset, single bytes") << QByteArray("text/calendar; charset=iso-8859-15")
                                                       << latin1 << reunion;
    }

    void bodyIsDecodedAsItsContentTypeSays()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, summary);
        QFETCH(QString, title);
        // Put together by hand because vevent() would turn the summary into UTF-8, while the raw
        // bytes have to reach the client as they are.
        const QByteArray feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Feed//EN\r\nBEGIN:VEVENT\r\nUID:r\r\n"
                                "DTSTART:20250106T090000Z\r\nDURATION:PT1H\r\nSUMMARY:" + summary
                                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/x.ics"), 200, feed, {{"Content-Type", contentType}});
        const Outcome outcome = sync(server.url(QStringLiteral("/x.ics")).toString());
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(storedTitles(), QStringList{title});
    }

    void utf16BodyIsDecoded()
    {
        // The two Japanese characters do not exist in Latin-1, so a single-byte reading could not
        // give this title.
        const QString text = QString::fromUtf8(calendar(vevent(QStringLiteral("r"), QStringLiteral(u"R\u00E9union \u65E5\u672C"))));
        LocalHttpServer server;
        QVERIFY(server.listen());
        // By default the encoder writes no byte order mark, so the order is known only from the
        // charset name in the header. Each ASCII letter also carries a zero byte, so
        // BEGIN:VCALENDAR can be found only after decoding.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        server.setResponse(QStringLiteral("/x.ics"), 200, QByteArray(encoder.encode(text)),
                           {{"Content-Type", "text/calendar; charset=UTF-16LE"}});
        const Outcome outcome = sync(server.url(QStringLiteral("/x.ics")).toString());
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(storedTitles(), QStringList{QStringLiteral(u"R\u00E9union \u65E5\u672C")});
    }

    // A big feed is decoded, parsed and written off the GUI thread: a 100 ms timer keeps firing
    // through the first refresh and through an unchanged one. The work is counted in this
    // thread's own processor time (on a busy machine the gaps between ticks also hold the time
    // the thread waits its turn); what is left here is taking in the body, which an instrumented
    // build on a loaded machine spreads over a few ticks at up to about 100 ms each, against
    // seconds for parsing and writing the feed here.
    void bigFeedKeepsTheWindowResponsive()
    {
        constexpr int eventCount = 4000;
        QByteArray events;
        const QDateTime first(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
        // One event per hour, so the 4000 of them span about 167 days. At roughly 330 bytes each
        // the feed comes to about 1.3 MB, far below the size limit.
        for (int i = 0; i < eventCount; ++i) {
            events += vevent(QStringLiteral("big-%1").arg(i), QStringLiteral("Meeting %1").arg(i),
                             first.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyyMMddTHHmmssZ")),
                             QStringLiteral("DESCRIPTION:Agenda item %1 %2\r\n").arg(i).arg(QString(200, u'x')));
        }
        // Served from a thread of its own, so that only the client's work counts on this one.
        const QByteArray feed = calendar(events);
        StreamingServer server("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nContent-Length: "
                                   + QByteArray::number(feed.size()) + "\r\nConnection: close\r\n\r\n" + feed,
                               QByteArray(), 0, 0);
        QVERIFY(server.listen());
        const QString url = server.url(QStringLiteral("/big.ics")).toString();
        // The process's first request sets up its network access; that is not the refresh.
        LocalHttpServer warmUp;
        QVERIFY(warmUp.listen());
        // No response is set for this path, so the fetch has to fail; it stores nothing and leaves
        // the count of the first measured refresh untouched.
        QVERIFY(!sync(warmUp.url(QStringLiteral("/none.ics")).toString()).completed);

        // Processor time of the calling thread in whole milliseconds: 1 s and 250000000 ns give
        // 1250. It has to be called on the thread being measured, as the clock belongs to
        // whichever thread asks.
        const auto threadMs = [] {
            timespec used{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
            return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
        };
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 lastWork = 0;
        qint64 longestGap = 0;
        qint64 mostWork = 0;
        QTimer ticker;
        ticker.setInterval(100);
        // Runs on this thread while sync() spins the event loop. Each tick first compares with the
        // previous one and only then moves the marks: with lastTick at 300 and the clock at 460,
        // the gap is 160 ms.
        connect(&ticker, &QTimer::timeout, this, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            mostWork = std::max(mostWork, threadMs() - lastWork);
            lastTick = clock.elapsed();
            lastWork = threadMs();
        });
        // The first pass stores the events and reports 4000 changes; the second fetches the same
        // feed and must report 0 while staying just as responsive.
        for (const int expected : {eventCount, 0}) {
            // Marks and maxima start over for each pass, so that the first refresh can't hide or
            // spoil the figures of the second. The clock restarts together with lastTick, which is
            // measured against it.
            clock.start();
            lastTick = 0;
            lastWork = threadMs();
            longestGap = 0;
            mostWork = 0;
            ticker.start();
            const Outcome outcome = sync(url, QString(), QString(), 240000);
            // Stopped before the checks, so the count query below is not measured as part of the
            // refresh.
            ticker.stop();
            QVERIFY2(outcome.completed, qPrintable(outcome.reason));
            QCOMPARE(outcome.eventCount, expected);
            // The reported number covers changes only, so the rows are counted separately; in the
            // second pass this shows that nothing was lost or doubled.
            QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM events WHERE calendar_id = ?"), {calendarId})
                         .toInt(),
                     eventCount);
            // Processor time gets the tight limit because other processes don't add to it. The
            // elapsed gap below includes time spent waiting for a processor and is therefore
            // allowed to be much longer.
            QVERIFY2(mostWork <= 150, qPrintable(QStringLiteral("%1 ms of work between two ticks").arg(mostWork)));
            QVERIFY2(longestGap < 1000, qPrintable(QStringLiteral("the timer waited %1 ms").arg(longestGap)));
        }
    }

    void subscriptionsAccount()
    {
        AccountRepository accounts(m_database->database());
        AccountWriterParts parts;
        // Only the account repository is filled in; the other parts keep their defaults.
        parts.accounts = &accounts;
        AccountWriter writer(parts, nullptr);
        const QString id = QStringLiteral("webcal-subscriptions-account");

        // Nothing with this id exists yet, so the call creates the account, and the values below
        // are its initial settings.
        const Account created = Webcal::ensureSubscriptionsAccount(&writer, &accounts);
        QCOMPARE(created.id, id);
        QCOMPARE(created.type, AccountKind::Webcal);
        QCOMPARE(created.name, QStringLiteral("Calendar Subscriptions"));
        QCOMPARE(created.syncIntervalMinutes, 15);
        QCOMPARE(created.color, QStringLiteral("#4285F4"));
        QVERIFY(created.enabled);
        QVERIFY(accounts.getById(id));

        Account renamed = created;
        renamed.name = QStringLiteral("Feeds");
        QVERIFY(accounts.update(renamed));
        // With the account in place the call returns it as stored: the name chosen by the user is
        // not put back to the initial one.
        QCOMPARE(Webcal::ensureSubscriptionsAccount(&writer, &accounts).name, QStringLiteral("Feeds"));

        QVERIFY(accounts.remove(id));
        // Once removed, the account can't be found by its id, so the next call can't simply return
        // it.
        QVERIFY(!accounts.getById(id));
        // Brings back the same account. The name "Feeds" below shows that the earlier data was
        // restored, as a newly made account would be called "Calendar Subscriptions".
        const Account restored = Webcal::ensureSubscriptionsAccount(&writer, &accounts);
        QCOMPARE(restored.id, id);
        QVERIFY(!restored.deletedAt);
        // Read again from the repository, to check that the account is restored in storage and not
        // just in the returned object.
        const std::optional<Account> live = accounts.getById(id);
        QVERIFY(live);
        QCOMPARE(live->name, QStringLiteral("Feeds"));
    }
};

CALENDAR_TEST_MAIN(TestWebcal)
#include "tst_webcal.moc"
