// Two-way CalDAV sync of events: round trips against Radicale on loopback, odd replies and
// request counts against a scripted fake.
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/localhttpserver.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");

QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        + responses + "</d:multistatus>";
}

QByteArray ctagReply(const QByteArray &ctag)
{
    return multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><cs:getctag>" + ctag
                       + "</cs:getctag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>");
}

QByteArray objectResponse(const QByteArray &href, const QByteArray &etag, const QByteArray &data)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"" + etag
        + "\"</d:getetag><c:calendar-data>" + QString::fromUtf8(data).toHtmlEscaped().toUtf8()
        + "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

QByteArray vevent(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000Z\r\nDTEND:20260301T110000Z\r\nSUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

LocalHttpServer::Response reply(int status, const QByteArray &body,
                                const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.headers = headers;
    return response;
}

struct Outcome
{
    bool completed = false;
    bool failed = false;
    QString reason;
    int eventCount = -1;
};

} // namespace

class TestCalDavSync : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_database->database());
        m_calendars = std::make_unique<CalendarRepository>(m_database->database());
        m_events = std::make_unique<EventRepository>(m_database->database());
        m_tasks = std::make_unique<TaskRepository>(m_database->database());
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = QStringLiteral("caldav");
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(account));
    }

    void cleanup()
    {
        m_client.reset();
        m_tasks.reset();
        m_events.reset();
        m_calendars.reset();
        m_accounts.reset();
        m_database.reset();
    }

    // Radicale: a full event goes out whole and comes back equal into another calendar.
    void roundTripKeepsEverything()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());

        Event event;
        event.id = QStringLiteral("e1");
        event.calendarId = calendar.id;
        event.uid = QStringLiteral("full-event@test");
        event.title = QStringLiteral("Retreat");
        event.description = QStringLiteral("Bring boots, food; and maps");
        event.location = QStringLiteral("Hut 7");
        event.isAllDay = true;
        event.startTime = QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC);
        event.endTime = QDateTime(QDate(2026, 5, 5), QTime(0, 0), Qt::UTC);
        event.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=4");
        event.exceptionDates = QStringLiteral("[\"20260511\"]");
        event.syncStatus = QStringLiteral("pending");
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        Reminder reminder;
        reminder.id = QStringLiteral("r1");
        reminder.minutesBefore = 30;
        event.reminders = {reminder};
        Attendee attendee;
        attendee.id = QStringLiteral("a1");
        attendee.email = QStringLiteral("bob@example.org");
        attendee.name = QStringLiteral("Bob");
        event.attendees = {attendee};
        QVERIFY(m_events->insert(event));

        const Outcome first = sync(calendar);
        QVERIFY2(first.completed, qPrintable(first.reason));
        const std::optional<Event> pushed = m_events->getById(event.id);
        QVERIFY(pushed);
        QCOMPARE(pushed->syncStatus, QStringLiteral("synced"));
        QVERIFY(!pushed->href.isEmpty());
        QVERIFY(!pushed->etag.isEmpty());

        const QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        const QString text = QString(objects.first().calendarData).remove(QRegularExpression(QStringLiteral("\r?\n ")));
        for (const char *expected : {"SUMMARY:Retreat", "LOCATION:Hut 7", "RRULE:FREQ=WEEKLY;COUNT=4", "EXDATE",
                                     "BEGIN:VALARM", "ATTENDEE", "bob@example.org", "DTSTART;VALUE=DATE:20260504"}) {
            QVERIFY2(text.contains(QLatin1StringView(expected)), expected);
        }

        const Calendar second = addCalendar(QStringLiteral("cal-b"), url.toString());
        QVERIFY(sync(second).completed);
        const std::optional<Event> pulled =
            m_events->getByUidAndRecurrenceId(event.uid, second.id, QString());
        QVERIFY(pulled);
        const std::optional<Event> whole = m_events->getById(pulled->id);
        QCOMPARE(whole->title, event.title);
        QCOMPARE(whole->description, event.description);
        QCOMPARE(whole->location, event.location);
        QVERIFY(whole->isAllDay);
        QCOMPARE(whole->startTime.date(), event.startTime.date());
        QCOMPARE(whole->recurrenceRule, event.recurrenceRule);
        QVERIFY2(whole->exceptionDates.contains(QLatin1StringView("0511"))
                 || whole->exceptionDates.contains(QLatin1StringView("05-11")),
             qPrintable(whole->exceptionDates));
        QCOMPARE(whole->reminders.size(), 1);
        QCOMPARE(whole->reminders.first().minutesBefore, 30);
        QCOMPARE(whole->attendees.size(), 1);
        QCOMPARE(whole->attendees.first().email, attendee.email);
        QCOMPARE(whole->syncStatus, QStringLiteral("synced"));

        // Nothing changed: a second sync of the first calendar keeps one object and its row.
        QVERIFY(sync(calendar).completed);
        QCOMPARE(serverObjects(url).size(), 1);
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1);
    }

    // Radicale: a title edit of an object another client wrote keeps what we do not model.
    void editKeepsForeignProperties()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());
        const QByteArray foreign =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VEVENT\r\nUID:foreign@test\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART;TZID=Europe/Berlin:20260310T090000\r\nDTEND;TZID=Europe/Berlin:20260310T100000\r\n"
            "SUMMARY:Standup\r\nX-OTHER-COLOUR:teal\r\nCATEGORIES:Team\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        QVERIFY(putObject(url, QStringLiteral("foreign.ics"), foreign));

        QVERIFY(sync(calendar).completed);
        std::optional<Event> row = m_events->getByUidAndRecurrenceId(QStringLiteral("foreign@test"), calendar.id, {});
        QVERIFY(row);
        Event edited = *m_events->getById(row->id);
        edited.title = QStringLiteral("Daily standup");
        edited.syncStatus = QStringLiteral("pending");
        QVERIFY(m_events->update(edited));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        const QString text = objects.first().calendarData;
        QVERIFY(text.contains(QLatin1StringView("SUMMARY:Daily standup")));
        QVERIFY(text.contains(QLatin1StringView("X-OTHER-COLOUR:teal")));
        QVERIFY(text.contains(QLatin1StringView("CATEGORIES:Team")));
        QVERIFY(text.contains(QLatin1StringView("BEGIN:VTIMEZONE")));
        QVERIFY(text.contains(QLatin1StringView("DTSTART;TZID=Europe/Berlin:20260310T090000")));
        QCOMPARE(m_events->getById(row->id)->syncStatus, QStringLiteral("synced"));
    }

    // Radicale: a series with an edited instance and a deleted instance goes out as one
    // resource with the override inside; the next pull leaves the rows as they were.
    void seriesWithOverridesIsOneResource()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());

        Event master;
        master.id = QStringLiteral("m1");
        master.calendarId = calendar.id;
        master.uid = QStringLiteral("series@test");
        master.title = QStringLiteral("Weekly");
        master.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        master.endTime = master.startTime.addSecs(3600);
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=5");
        master.syncStatus = QStringLiteral("pending");
        master.created = master.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(master));

        Event instance = master;
        instance.id = QStringLiteral("o1");
        instance.recurrenceRule.clear();
        instance.masterEventUid = master.uid;
        instance.recurrenceId = QStringLiteral("20260309T090000Z");
        instance.title = QStringLiteral("Weekly (moved)");
        instance.startTime = QDateTime(QDate(2026, 3, 9), QTime(11, 0), Qt::UTC);
        instance.endTime = instance.startTime.addSecs(3600);
        QVERIFY(m_events->insert(instance));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first().calendarData.count(QLatin1StringView("BEGIN:VEVENT")), 2);
        QVERIFY(objects.first().calendarData.contains(QLatin1StringView("RECURRENCE-ID")));
        QVERIFY(objects.first().calendarData.contains(QLatin1StringView("SUMMARY:Weekly (moved)")));
        for (const QString &id : {master.id, instance.id}) {
            const std::optional<Event> row = m_events->getById(id);
            QCOMPARE(row->syncStatus, QStringLiteral("synced"));
            QCOMPARE(row->etag, objects.first().etag);
        }

        // Pull again (the ctag changed since): the same two rows, no third.
        Calendar stale = *m_calendars->getById(calendar.id);
        stale.ctag.clear();
        QVERIFY(sync(stale).completed);
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 2);
        QCOMPARE(m_events->getById(instance.id)->title, instance.title);

        // Deleting the instance sends the series without it, and the series stays.
        QVERIFY(m_events->remove(instance.id));
        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first().calendarData.count(QLatin1StringView("BEGIN:VEVENT")), 1);
        QVERIFY(!m_events->getById(instance.id));
        QCOMPARE(m_events->getById(master.id)->syncStatus, QStringLiteral("synced"));
    }

    // Fake: a 2xx reply that is no complete multistatus fails and removes nothing.
    void unreadableQueryRemovesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut off") << multistatus(objectResponse("/cal/a.ics", "1", vevent("a", "A"))).left(200);
        QTest::newRow("html") << QByteArray("<html><body>Welcome to the portal</body></html>");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableQueryRemovesNothing()
    {
        QFETCH(QByteArray, body);
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("kept"), QStringLiteral("/cal/kept.ics"))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(200, body));

        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.reason, QStringLiteral("The server's reply could not be read."));
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1);
        QVERIFY(m_calendars->getById(calendar.id)->ctag.isEmpty());
    }

    // Fake: the second of five pushes fails; the rest stay pending and nothing completes.
    void failedPushLeavesTheRestPending()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        QStringList ids;
        for (int i = 0; i < 5; ++i) {
            Event event;
            event.id = QStringLiteral("p%1").arg(i);
            event.calendarId = calendar.id;
            event.uid = QStringLiteral("u%1").arg(i);
            event.title = QStringLiteral("Row %1").arg(i);
            event.startTime = QDateTime(QDate(2026, 4, 1 + i), QTime(8, 0), Qt::UTC);
            event.syncStatus = QStringLiteral("pending");
            event.created = event.lastModified = QDateTime::currentDateTimeUtc();
            QVERIFY(m_events->insert(event));
            ids.append(event.id);
        }
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("PUT", QStringLiteral("/cal/u0.ics"), reply(201, QByteArray(), {{"etag", "\"e0\""}}));
        server.addResponse("PUT", QStringLiteral("/cal/u1.ics"), reply(500, QByteArray()));

        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY(!outcome.completed);
        QCOMPARE(outcome.reason, QStringLiteral("Server returned HTTP 500 pushing \"Row 1\""));
        const std::optional<Event> first = m_events->getById(ids.first());
        QCOMPARE(first->syncStatus, QStringLiteral("synced"));
        QCOMPARE(first->etag, QStringLiteral("e0")); // a lower-case header name still counts
        QCOMPARE(first->href, QStringLiteral("/cal/u0.ics"));
        for (int i = 1; i < 5; ++i)
            QCOMPARE(m_events->getById(ids.at(i))->syncStatus, QStringLiteral("pending"));
        int puts = 0;
        for (const LocalHttpServer::Request &request : server.requests())
            puts += request.method == "PUT" ? 1 : 0;
        QCOMPARE(puts, 2);
    }

    // Fake: a rename made while the sync runs survives it; the server's objects arrive.
    void renameDuringSyncSurvives()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c9")));
        LocalHttpServer::Response slow = reply(207, multistatus(objectResponse("/cal/a.ics", "1", vevent("a", "Alpha"))));
        slow.delayMs = 300;
        server.addResponse("REPORT", QStringLiteral("/cal/"), slow);

        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        client()->syncCalendar(calendar, QString(), user, password, QString());
        Calendar renamed = *m_calendars->getById(calendar.id);
        renamed.name = QStringLiteral("Renamed");
        renamed.color = QStringLiteral("#112233");
        QVERIFY(m_calendars->update(renamed));
        QVERIFY(completed.wait(10000));

        const std::optional<Calendar> stored = m_calendars->getById(calendar.id);
        QCOMPARE(stored->name, QStringLiteral("Renamed"));
        QCOMPARE(stored->color, QStringLiteral("#112233"));
        QCOMPARE(stored->ctag, QStringLiteral("c9"));
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1);
    }

    // Fake: an unchanged ctag sends only the PROPFIND; a silent server ends in failure.
    void unchangedCtagAndSilentServer()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.ctag = QStringLiteral("same");
        QVERIFY(m_calendars->update(calendar));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("same")));
        QVERIFY(sync(calendar).completed);
        QCOMPARE(server.requests().size(), 1);

        LocalHttpServer silent;
        QVERIFY(silent.listen());
        LocalHttpServer::Response never;
        never.neverAnswer = true;
        silent.addResponse("PROPFIND", QStringLiteral("/cal/"), never);
        calendar.url = silent.url(QStringLiteral("/cal/")).toString();
        client()->setTransferTimeout(500);
        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY(outcome.reason.startsWith(QLatin1StringView("Network error:")));
    }

    // Fake: a 412 fails the push; the next pull gives the row the server's ETag and keeps its
    // content, and the push then goes through with it.
    void preconditionFailureRecovers()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        Event event = syncedEvent(calendar.id, QStringLiteral("a"), QStringLiteral("/cal/a.ics"));
        event.etag = QStringLiteral("old");
        event.title = QStringLiteral("Local title");
        event.syncStatus = QStringLiteral("pending");
        QVERIFY(m_events->insert(event));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/a.ics", "new", vevent("a", "Server title")))));
        server.addResponse("PUT", QStringLiteral("/cal/a.ics"), reply(412, QByteArray()));
        server.addResponse("PUT", QStringLiteral("/cal/a.ics"), reply(204, QByteArray(), {{"ETag", "\"newer\""}}));

        Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        std::optional<Event> row = m_events->getById(event.id);
        QCOMPARE(row->syncStatus, QStringLiteral("pending"));
        QCOMPARE(row->etag, QStringLiteral("new"));
        QCOMPARE(row->title, QStringLiteral("Local title"));

        outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        row = m_events->getById(event.id);
        QCOMPARE(row->syncStatus, QStringLiteral("synced"));
        QCOMPARE(row->etag, QStringLiteral("newer"));
        const LocalHttpServer::Request put = server.requests().last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.headers.value("if-match"), QByteArray("\"new\""));
        QVERIFY(put.body.contains("SUMMARY:Local title"));
    }

private:
    bool startRadicale()
    {
        if (!RadicaleServer::isAvailable()) {
            QTest::qSkip("radicale is not installed (scripts/setup.sh installs it)", __FILE__, __LINE__);
            return false;
        }
        m_radicale = std::make_unique<RadicaleServer>();
        m_radicale->addUser(user, password);
        m_radicale->addCalendar(user, QStringLiteral("home"), QStringLiteral("Home"), QString(),
                                {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
        if (!m_radicale->start()) {
            QTest::qFail(qPrintable(m_radicale->errorString()), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    Calendar addCalendar(const QString &id, const QString &url)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = url;
        calendar.name = id;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_calendars->insert(calendar))
            qWarning() << "calendar insert failed";
        return calendar;
    }

    Event syncedEvent(const QString &calendarId, const QString &uid, const QString &href)
    {
        Event event;
        event.id = QStringLiteral("row-") + uid;
        event.calendarId = calendarId;
        event.uid = uid;
        event.href = href;
        event.etag = QStringLiteral("1");
        event.title = uid;
        event.startTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        return event;
    }

    CalDavSyncClient *client()
    {
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(
                CalDavSyncStores{m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get()});
        }
        return m_client.get();
    }

    Outcome sync(const Calendar &calendar)
    {
        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        QSignalSpy failed(client(), &CalDavSyncClient::calendarSyncFailed);
        client()->syncCalendar(calendar, QString(), user, password, QString());
        Outcome outcome;
        if (!QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 20000))
            return outcome;
        outcome.completed = !completed.isEmpty();
        outcome.failed = !failed.isEmpty();
        if (outcome.completed)
            outcome.eventCount = completed.first().at(1).toInt();
        if (outcome.failed)
            outcome.reason = failed.first().at(1).toString();
        return outcome;
    }

    QList<CalDavParse::CalendarObject> serverObjects(const QUrl &url)
    {
        CalDavClient transport;
        transport.setCredentials(user, password);
        QList<CalDavParse::CalendarObject> objects;
        bool done = false;
        transport.report(url, CalDavParse::calendarQueryBody({}, {}, QStringLiteral("VEVENT")), 1,
                         [&](const CalDavClient::Response &response) {
            objects = CalDavParse::parseCalendarObjects(response.body, url);
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return {};
        return objects;
    }

    bool putObject(const QUrl &collection, const QString &name, const QByteArray &body)
    {
        CalDavClient transport;
        transport.setCredentials(user, password);
        int status = 0;
        transport.put(collection.resolved(QUrl(name)), body, QStringLiteral("text/calendar; charset=utf-8"),
                      [&](const CalDavClient::Response &response) { status = response.status; });
        if (!QTest::qWaitFor([&] { return status != 0; }, 10000))
            return false;
        return status >= 200 && status < 300;
    }

    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<TaskRepository> m_tasks;
    std::unique_ptr<CalDavSyncClient> m_client;
    std::unique_ptr<RadicaleServer> m_radicale;
};

CALENDAR_TEST_MAIN(TestCalDavSync)
#include "tst_caldavsync.moc"
