// Servers that never stop sending, drip, or keep a request open: every CalDAV and webcal request
// ends at its size limit or its deadline, whatever pace the server keeps and however busy the
// GUI thread is.
#include "caldav/caldavclient.h"
#include "caldav/caldavsyncclient.h"
#include "caldav/webcalsyncclient.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/storestest.h"
#include "support/streamingserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

const QByteArray chunkedHead = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml; charset=utf-8\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n";
const QByteArray feedHead = "HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nTransfer-Encoding: chunked\r\n\r\n";

// One chunk of a chunked body holding `size` bytes of `fill`.
QByteArray chunk(qsizetype size, char fill)
{
    return QByteArray::number(size, 16) + "\r\n" + QByteArray(size, fill) + "\r\n";
}

const qint64 MB = 1024 * 1024;
// What the connection may hold beyond a limit while the client stops reading: the socket
// buffers of both ends and the reply's read window.
const qint64 connectionSlack = 16 * MB;
// What an unbounded client would let through while the GUI thread sleeps; the server stops there.
const qint64 floodCap = 512 * MB;

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestHostileServers : public StoresTest
{
    Q_OBJECT

private:
    CalDavSyncStores stores()
    {
        return CalDavSyncStores{m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(),
                                m_accounts.get()};
    }

    Calendar addCalendar(const QString &id, const QUrl &url)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = url.toString();
        calendar.name = id;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_calendars->insert(calendar))
            qWarning() << "calendar insert failed";
        return calendar;
    }

private slots:
    void init() { openStores(); }

    void cleanup() { closeStores(); }

    // A reply streamed at full speed while the GUI thread is busy ends at the limit; the server
    // got no further than the limit plus what the connection holds.
    void endlessCalDavReplyStopsAtItsLimit()
    {
        StreamingServer server(chunkedHead, chunk(64 * 1024, 'x'), 0, floodCap);
        server.holdAfterHead(800);
        QVERIFY(server.listen());
        CalDavClient client;
        client.setMaximumReplySize(4 * MB);
        std::optional<CalDavClient::Response> response;
        client.report(server.url(QStringLiteral("/cal/")), "<x/>", 1,
                      [&](const CalDavClient::Response &reply) { response = reply; });
        // The client takes the head in; then the GUI thread is busy while the flood comes.
        QVERIFY(QTest::qWaitFor([&] { return server.requestCount() > 0; }, 5000));
        QTest::qWait(400);
        QThread::msleep(1500);
        QVERIFY(QTest::qWaitFor([&] { return response.has_value(); }, 20000));
        QCOMPARE(response->status, 0);
        QCOMPARE(response->error, QStringLiteral("The server's reply is larger than 4 MB."));
        QVERIFY(response->body.isEmpty());
        QVERIFY2(server.bytesSent() < 4 * MB + connectionSlack, qPrintable(QString::number(server.bytesSent())));
    }

    void endlessFeedStopsAtItsLimit()
    {
        StreamingServer server(feedHead, chunk(64 * 1024, 'x'), 0, floodCap);
        server.holdAfterHead(800);
        QVERIFY(server.listen());
        Webcal::SyncClient client(m_events.get(), m_database->database());
        QSignalSpy failed(&client, &Webcal::SyncClient::calendarSyncFailed);
        Calendar feed;
        feed.id = QStringLiteral("feed");
        feed.url = server.url(QStringLiteral("/feed.ics")).toString();
        client.syncCalendar(feed);
        // The client takes the head in; then the GUI thread is busy while the flood comes.
        QVERIFY(QTest::qWaitFor([&] { return server.requestCount() > 0; }, 5000));
        QTest::qWait(400);
        QThread::msleep(1500);
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Subscription is larger than 32 MB and was not loaded."));
        QVERIFY2(server.bytesSent() < Webcal::SyncClient::maxFeedBytes + connectionSlack,
                 qPrintable(QString::number(server.bytesSent())));
    }

    // A byte every 100 ms never trips the silence timeout; the deadline ends the request.
    void drippingCalDavReplyEndsAtItsDeadline()
    {
        StreamingServer server(chunkedHead, chunk(1, ' '), 100);
        QVERIFY(server.listen());
        CalDavClient client;
        client.setDeadline(800);
        std::optional<CalDavClient::Response> response;
        client.propfind(server.url(QStringLiteral("/cal/")), "<x/>", 0,
                        [&](const CalDavClient::Response &reply) { response = reply; });
        QVERIFY(QTest::qWaitFor([&] { return response.has_value(); }, 8000));
        QCOMPARE(response->status, 0);
        QCOMPARE(response->error, QStringLiteral("The server did not finish its reply within 1 seconds."));
    }

    void drippingFeedEndsAtItsDeadline()
    {
        StreamingServer server(feedHead, chunk(1, ' '), 100);
        QVERIFY(server.listen());
        Webcal::SyncClient client(m_events.get(), m_database->database());
        client.setDeadline(800);
        QSignalSpy failed(&client, &Webcal::SyncClient::calendarSyncFailed);
        Calendar feed;
        feed.id = QStringLiteral("feed");
        feed.url = server.url(QStringLiteral("/feed.ics")).toString();
        client.syncCalendar(feed);
        QVERIFY(failed.wait(8000));
        QCOMPARE(failed.first().at(1).toString(),
                 QStringLiteral("Subscription fetch failed: the server did not finish within 1 seconds."));
    }

    // A sync that meets a dripping server fails at the deadline and leaves nothing running, so
    // the calendar's next sync starts at once.
    void syncEndsAtTheDeadlineAndTheNextOneRuns()
    {
        StreamingServer server(chunkedHead, chunk(1, ' '), 100);
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")));
        CalDavSyncClient sync(stores());
        sync.setRequestDeadline(600);
        QSignalSpy failed(&sync, &CalDavSyncClient::calendarSyncFailed);
        sync.syncCalendar(calendar, QString(), QStringLiteral("u"), QStringLiteral("p"), QString());
        QVERIFY(failed.wait(8000));
        QCOMPARE(failed.first().at(1).toString(),
                 QStringLiteral("Network error: The server did not finish its reply within 1 seconds."));
        QCOMPARE(sync.activeSyncs(), 0);

        sync.syncCalendar(calendar, QString(), QStringLiteral("u"), QStringLiteral("p"), QString());
        QVERIFY(QTest::qWaitFor([&] { return server.requestCount() == 2; }, 5000));
        QVERIFY(failed.wait(8000));
        QCOMPARE(sync.activeSyncs(), 0);
    }

    // A reply nested deeper than any server writes is refused with its reason; the calendar's
    // rows stay as they were.
    void deeplyNestedReplyIsRefused()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")));
        Event kept;
        kept.id = QStringLiteral("kept");
        kept.calendarId = calendar.id;
        kept.uid = QStringLiteral("kept");
        kept.href = QStringLiteral("/cal/kept.ics");
        kept.etag = QStringLiteral("1");
        kept.title = QStringLiteral("Kept");
        kept.startTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        kept.created = kept.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(kept));
        const QByteArray open = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">";
        server.addResponse("PROPFIND", QStringLiteral("/cal/"),
                           LocalHttpServer::Response{207, open + "<d:response><d:href>/cal/</d:href><d:propstat><d:prop>"
                                                               "<cs:getctag>c2</cs:getctag></d:prop></d:propstat>"
                                                               "</d:response></d:multistatus>", {}});
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           LocalHttpServer::Response{207, open + QByteArray("<d:prop>").repeated(300)
                                                               + QByteArray("</d:prop>").repeated(300) + "</d:multistatus>", {}});
        CalDavSyncClient sync(stores());
        QSignalSpy failed(&sync, &CalDavSyncClient::calendarSyncFailed);
        sync.syncCalendar(calendar, QString(), QStringLiteral("u"), QStringLiteral("p"), QString());
        QVERIFY(failed.wait(8000));
        QCOMPARE(failed.first().at(1).toString(),
                 QStringLiteral("The server's reply nests its elements more than 256 levels deep and was not read."));
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1);
    }

    // Many calendars syncing at once share one network manager, so they add no thread each.
    void manyCalendarsAddNoThreadEach()
    {
        ScriptedSocketServer silent;
        QVERIFY(silent.listen());
        silent.answerNever();
        auto sync = std::make_unique<CalDavSyncClient>(stores());
        CalDavClient warmUp; // the shared manager's own thread may start with the first request
        warmUp.propfind(silent.url(QStringLiteral("/warm/")), "<x/>", 0, [](const CalDavClient::Response &) {});
        QVERIFY(QTest::qWaitFor([&] { return silent.requestCount() == 1; }, 5000));
        const int before = threadCount();
        for (int i = 0; i < 40; ++i) {
            const Calendar calendar =
                addCalendar(QStringLiteral("cal%1").arg(i), silent.url(QStringLiteral("/cal%1/").arg(i)));
            sync->syncCalendar(calendar, QString(), QStringLiteral("u"), QStringLiteral("p"), QString());
        }
        QTest::qWait(500);
        QCOMPARE(sync->activeSyncs(), 40);
        QVERIFY2(threadCount() - before <= 2, qPrintable(QString::number(threadCount() - before)));
        // The aborted requests are let go by the manager's thread before the next test.
        sync.reset();
        QTest::qWait(500);
    }
};

CALENDAR_TEST_MAIN(TestHostileServers)
#include "tst_hostileservers.moc"
