// Two-way CalDAV sync of events: round trips against Radicale on loopback, odd replies and
// request counts against a scripted fake.
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "caldav/conflictresolutionservice.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/clockchangedays.h"
#include "support/localhttpserver.h"
#include "support/radicaleserver.h"
#include "support/storestest.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

// The same pair is registered with Radicale in startRadicale(), handed to syncCalendar() and set
// on the direct transports, so these must agree or the Radicale tests fail at sign-in. The
// password contains a space, so it also has to pass through the authentication header intact.
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");

// The prefixes d, cs and c are declared on this root element and nowhere else. The response
// fragments built by the helpers below are therefore well-formed XML only once they are wrapped
// here.
QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        + responses + "</d:multistatus>";
}

// The href is fixed at /cal/, whatever collection the test serves; foreignHrefsAreNotStored() uses
// this reply for /cal/a/ as well. Tests steer the pull with the ctag: a value equal to the stored
// one stops the sync before it lists anything.
QByteArray ctagReply(const QByteArray &ctag)
{
    return multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><cs:getctag>" + ctag
                       + "</cs:getctag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>");
}

// Used by the incremental tests, where the collection's current token differs from both the stored
// one and the one in a change list. That lets a test tell by value which of the three ended up in
// the calendar row.
QByteArray ctagAndTokenReply(const QByteArray &ctag, const QByteArray &token)
{
    return multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><cs:getctag>" + ctag
                       + "</cs:getctag><d:sync-token>" + token
                       + "</d:sync-token></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>");
}

// An entry of a change list: it carries an ETag and no calendar data, so the client has to decide
// from the ETag whether to fetch the object. The quotes belong to the HTTP form of an ETag; the
// rows store the value without them.
QByteArray changedResponse(const QByteArray &href, const QByteArray &etag)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"" + etag
        + "\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// A removal carries its status directly under the response, with no propstat around it. That is
// how a change list tells a deleted member from a changed one.
QByteArray removedResponse(const QByteArray &href)
{
    return "<d:response><d:href>" + href + "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
}

// The task has no DUE, STATUS, PRIORITY or DESCRIPTION, so a test that later finds one of these
// knows it came from its own edit or from text it added.
QByteArray vtodo(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// The iCalendar text is escaped because it travels inside an XML element; a summary with & or <
// would otherwise break the reply. The ETag is given bare and quoted here, so "2" arrives as \"2\"
// and is compared with a stored 2.
QByteArray objectResponse(const QByteArray &href, const QByteArray &etag, const QByteArray &data)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"" + etag
        + "\"</d:getetag><c:calendar-data>" + QString::fromUtf8(data).toHtmlEscaped().toUtf8()
        + "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// The event starts on 1 March 2026 at 10:00 UTC, the start syncedEvent() also uses. A pulled
// object and a seeded row with the same uid thus agree on the start, and the title is what the
// tests vary.
QByteArray vevent(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000Z\r\nDTEND:20260301T110000Z\r\nSUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Delay and silence are not parameters here: a test that needs a slow or mute server sets delayMs
// or neverAnswer on a Response itself before registering it.
LocalHttpServer::Response reply(int status, const QByteArray &body,
                                const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.headers = headers;
    return response;
}

// What one sync reported through its signals. If neither flag is set, the wait in sync() timed
// out. The flags do not exclude each other: refusedTaskMovesToLocalList() sees a failure signal
// and a completion from the same run.
struct Outcome
{
    bool completed = false;
    bool failed = false;
    // Text of the first failure signal, empty when there was none. The tests pass it to QVERIFY2
    // so that an unexpected failure explains itself in the log.
    QString reason;
    // Second argument of the completion signal. It stays -1 without a completion, which keeps "did
    // not complete" apart from a sync that brought in 0 changes.
    int eventCount = -1;
};

} // namespace

// Most tests follow one pattern: seed rows through the repositories, run sync(), then compare the
// rows with what the server holds or was sent. Radicale tests read the server back through
// serverObjects(), a transport separate from the sync client, so a mistake in the client's own
// reading cannot hide one in its writing. Fake tests script replies per method and path, which are
// handed out in order; the last one keeps answering, so a single PROPFIND reply can serve two
// syncs. Some checks on request counts and order depend on that.
class TestCalDavSync : public StoresTest
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no row,
    // ctag or client setting carries over from one case to the next.
    void init() { openStores(); }

    void cleanup()
    {
        // The client was built with the database handle and raw pointers to the repositories, so
        // it has to go before closeStores() takes those down.
        m_client.reset();
        closeStores();
    }

    // Radicale: a full event goes out whole and comes back equal into another calendar.
    void roundTripKeepsEverything()
    {
        // startRadicale() has already recorded the skip or the failure. Neither ends this function
        // by itself, so the early return is what keeps the body from running without a server.
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());

        Event event;
        event.id = QStringLiteral("e1");
        event.calendarId = calendar.id;
        event.uid = QStringLiteral("full-event@test");
        event.title = QStringLiteral("Retreat");
        // The comma and the semicolon are characters iCalendar text must escape. Comparing the
        // description after the round trip checks that escaping on the way out and unescaping on
        // the way in match.
        event.description = QStringLiteral("Bring boots, food; and maps");
        event.location = QStringLiteral("Hut 7");
        event.isAllDay = true;
        event.startTime = QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC);
        event.endTime = QDateTime(QDate(2026, 5, 5), QTime(0, 0), Qt::UTC);
        // Weekly from 4 May with COUNT=4 gives 4, 11, 18 and 25 May. The exception below takes out
        // the 11th, the second occurrence, so it names a date the series really has.
        event.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=4");
        event.exceptionDates = QStringLiteral("[\"20260511\"]");
        // The pending status is what puts a row into the next push. A row left with the default
        // status would be stored locally and not sent.
        event.syncStatus = SyncStatus::Pending;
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
        QCOMPARE(pushed->syncStatus, SyncStatus::Synced);
        // Both values have to come back from the push: the href tells the next push where to
        // write, and the ETag is what its If-Match is built from.
        QVERIFY(!pushed->href.isEmpty());
        QVERIFY(!pushed->etag.isEmpty());

        const QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        // Long iCalendar lines are folded by a line break followed by a space. Joining them first
        // keeps a search such as the one for the attendee's address from failing because a fold
        // happens to cut the text.
        const QString text = QString(objects.first().calendarData).remove(QRegularExpression(QStringLiteral("\r?\n ")));
        // EXDATE, VALARM and ATTENDEE are checked by name here; their values are checked after the
        // pull below. DTSTART is checked with VALUE=DATE because an all-day event must not go out
        // as midnight in some zone.
        for (const char *expected : {"SUMMARY:Retreat", "LOCATION:Hut 7", "RRULE:FREQ=WEEKLY;COUNT=4", "EXDATE",
                                     "BEGIN:VALARM", "ATTENDEE", "bob@example.org", "DTSTART;VALUE=DATE:20260504"}) {
            QVERIFY2(text.contains(QLatin1StringView(expected)), expected);
        }

        // A second calendar row for the same collection stands in for another device. It has no
        // ctag yet, so its first sync pulls the whole collection and builds rows from the server's
        // text instead of from the row inserted above.
        const Calendar second = addCalendar(QStringLiteral("cal-b"), url.toString());
        QVERIFY(sync(second).completed);
        // The uid now exists in two calendars, so the lookup is limited to the second one. The
        // empty recurrence id selects the series itself, not a changed instance.
        const std::optional<Event> pulled =
            m_events->getByUidAndRecurrenceId(event.uid, second.id, QString());
        QVERIFY(pulled);
        const std::optional<Event> whole = m_events->getById(pulled->id);
        QCOMPARE(whole->title, event.title);
        QCOMPARE(whole->description, event.description);
        QCOMPARE(whole->location, event.location);
        QVERIFY(whole->isAllDay);
        // Only the date is compared, since an all-day event has no meaningful time of day.
        QCOMPARE(whole->startTime.date(), event.startTime.date());
        QCOMPARE(whole->recurrenceRule, event.recurrenceRule);
        // Either spelling of the date passes: 20260511 contains "0511", and 2026-05-11 contains
        // "05-11". The test fixes which day is excluded, not how the list is written.
        QVERIFY2(whole->exceptionDates.contains(QLatin1StringView("0511"))
                 || whole->exceptionDates.contains(QLatin1StringView("05-11")),
             qPrintable(whole->exceptionDates));
        QCOMPARE(whole->reminders.size(), 1);
        QCOMPARE(whole->reminders.first().minutesBefore, 30);
        QCOMPARE(whole->attendees.size(), 1);
        QCOMPARE(whole->attendees.first().email, attendee.email);
        QCOMPARE(whole->syncStatus, SyncStatus::Synced);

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
        // The object holds things the event row has no field for, such as X-OTHER-COLOUR and the
        // zone definition, next to the summary the test edits. A push that rebuilt the resource
        // from the row alone would lose them.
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
        // The row is changed as the application would do it: new title, status set to pending,
        // everything else as read. The stored resource text stays in the row, and the push can
        // work the new title into it.
        Event edited = *m_events->getById(row->id);
        edited.title = QStringLiteral("Daily standup");
        edited.syncStatus = SyncStatus::Pending;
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
        // The start has to stay a Berlin wall time with its TZID. Written as 08:00 UTC it would
        // name the same instant in March, but the event would no longer be tied to the zone the
        // other client chose.
        QVERIFY(text.contains(QLatin1StringView("DTSTART;TZID=Europe/Berlin:20260310T090000")));
        QCOMPARE(m_events->getById(row->id)->syncStatus, SyncStatus::Synced);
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
        // Five weekly occurrences from 2 March: 2, 9, 16, 23 and 30 March at 09:00 UTC. The second
        // one is replaced by the instance below.
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=5");
        master.syncStatus = SyncStatus::Pending;
        master.created = master.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(master));

        // The instance starts as a copy of the master, which gives it the same uid and calendar.
        // Its rule must then be cleared; with it the override would be a second series under that
        // uid.
        Event instance = master;
        instance.id = QStringLiteral("o1");
        instance.recurrenceRule.clear();
        instance.masterEventUid = master.uid;
        // The recurrence id names the slot the instance replaces, 9 March at 09:00, and not its
        // new time of 11:00. Without that link the occurrence at 09:00 would stay and the moved
        // one would be added beside it.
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
        // Series and instance live in one resource, so one PUT yields one ETag, and it has to
        // reach both rows. If one of them kept an old value, a later push starting from that row
        // would send a stale If-Match.
        for (const QString &id : {master.id, instance.id}) {
            const std::optional<Event> row = m_events->getById(id);
            QCOMPARE(row->syncStatus, SyncStatus::Synced);
            QCOMPARE(row->etag, objects.first().etag);
        }

        // Pull again (the ctag changed since): the same two rows, no third.
        Calendar stale = *m_calendars->getById(calendar.id);
        // Only the copy handed to sync() is changed. An empty ctag cannot equal the server's, so
        // the client goes on to pull instead of stopping after the PROPFIND.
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
        // remove() by itself leaves the row readable as a pending deletion, as
        // editDuringSlowPutStaysPending() shows. That the row is gone now means the sync has
        // carried the deletion out and cleaned up.
        QVERIFY(!m_events->getById(instance.id));
        QCOMPARE(m_events->getById(master.id)->syncStatus, SyncStatus::Synced);
    }

    // Fake: a series with many changed instances is stored in about twice its size (the master
    // keeps the resource, each instance its own VEVENT, which is what a reader of one row needs),
    // and an edit of one instance goes back with every VEVENT and property of the resource.
    void largeSeriesIsStoredLinearly()
    {
        // If each of the 201 rows kept the whole resource, storage would grow with the square of
        // the instance count, here to about 201 times the text. With 200 instances that is far
        // beyond the bound checked below.
        constexpr int overrides = 200;
        QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Test/Zone\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
                          "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:big\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260105T090000Z\r\nDTEND:20260105T100000Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\n"
                          "X-SERIES-NOTE:kept\r\nEND:VEVENT\r\n";
        // Instance i replaces the daily occurrence i days after 5 January and moves it from 09:00
        // to 11:00. For i = 5 the recurrence id is 20260110T090000Z, the instance edited further
        // down. The numbered note and the alarm make it possible to count what survives.
        for (int i = 1; i <= overrides; ++i) {
            const QByteArray day = QDate(2026, 1, 5).addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            data += "BEGIN:VEVENT\r\nUID:big\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:" + day + "T090000Z\r\nDTSTART:"
                + day + "T110000Z\r\nDTEND:" + day + "T120000Z\r\nSUMMARY:Daily " + QByteArray::number(i)
                + "\r\nX-INSTANCE-NOTE:" + QByteArray::number(i)
                + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:VEVENT\r\n";
        }
        data += "END:VCALENDAR\r\n";
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        // This one reply serves both syncs. On the second the ctag equals the one stored by the
        // first, so no REPORT follows and the request after the PROPFIND is the push.
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(objectResponse("/cal/big.ics", "1", data))));
        server.addResponse("PUT", QStringLiteral("/cal/big.ics"), reply(204, QByteArray(), {{"ETag", "\"2\""}}));

        // Adds up the bytes of resource text kept in the calendar's rows, and returns -1 if some
        // row's text does not begin with the event of that row.
        const auto storedSize = [&] {
            qsizetype size = 0;
            for (const Event &event : m_events->getForCalendar(calendar.id)) {
                size += event.rawIcalendar.toUtf8().size();
                // Each row's text leads with its own event.
                const QList<Event> own = parseIcsEvents(event.rawIcalendar);
                // A row's text is read on its own later, so its first event must be the row's own.
                // An instance whose text led with the master would show the series in place of the
                // change.
                if (own.isEmpty() || own.first().recurrenceId != event.recurrenceId)
                    return qsizetype(-1);
            }
            return size;
        };
        QVERIFY(sync(calendar).completed);
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), overrides + 1);
        qsizetype size = storedSize();
        // The lower bound catches the -1 from storedSize() as well as rows without text. The upper
        // one allows three times the resource: about one copy for the master, one spread over the
        // instances, and room for the wrapping around each VEVENT.
        QVERIFY2(size > 0 && size <= 3 * data.size(), qPrintable(QString::number(size)));

        Event instance = *m_events->getById(
            m_events->getByUidAndRecurrenceId(QStringLiteral("big"), calendar.id, QStringLiteral("20260110T090000Z"))->id);
        instance.title = QStringLiteral("Moved here");
        instance.syncStatus = SyncStatus::Pending;
        instance.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->update(instance));
        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        // The push is the last request of that sync, so its body is the PUT. It has to hold the
        // full series even though a single instance row was pending.
        const QByteArray sent = server.requests().last().body;
        QCOMPARE(sent.count("BEGIN:VEVENT"), overrides + 1);
        // The master has no alarm, so the count is 200 against 201 events. A push that gave the
        // master's text to an instance, or dropped one, would change these totals.
        QCOMPARE(sent.count("BEGIN:VALARM"), overrides);
        QCOMPARE(sent.count("X-INSTANCE-NOTE:"), overrides);
        QVERIFY(sent.contains("X-SERIES-NOTE:kept"));
        QVERIFY(sent.contains("TZID:Test/Zone"));
        QVERIFY(sent.contains("SUMMARY:Moved here"));
        // Measured again because the push writes new text into rows. It must store them in the
        // same divided form, or storage would grow with the first edit.
        size = storedSize();
        QVERIFY2(size > 0 && size <= 3 * data.size(), qPrintable(QString::number(size)));
        QCOMPARE(m_events->getById(instance.id)->syncStatus, SyncStatus::Synced);
    }

    // Radicale: rows as a recurring edit writes them (one moved instance; a series ended with
    // a new one after it; a whole series moved) go out as one resource per series with the
    // instance inside, and a full pull afterwards leaves every row as it was.
    void recurringEditRowsRoundTrip()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());
        const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        // One series for each kind of edit: series-a gets a moved instance, series-b is ended and
        // series-d is shifted. There is no series-c yet; it is the one that takes over from
        // series-b below.
        for (const QString &uid : {QStringLiteral("series-a"), QStringLiteral("series-b"), QStringLiteral("series-d")}) {
            Event master;
            master.id = uid;
            master.calendarId = calendar.id;
            master.uid = uid;
            master.title = uid;
            master.startTime = monday;
            master.endTime = monday.addSecs(3600);
            master.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=6");
            master.syncStatus = SyncStatus::Pending;
            master.created = master.lastModified = QDateTime::currentDateTimeUtc();
            QVERIFY(m_events->insert(master));
        }
        // The series are uploaded unedited first, so the edits below change resources that already
        // have an href and an ETag instead of being part of the first upload.
        QVERIFY(sync(calendar).completed);
        QCOMPARE(serverObjects(url).size(), 3);

        // This event only: an instance row under the master's uid.
        Event moved;
        moved.id = QStringLiteral("a-moved");
        moved.calendarId = calendar.id;
        moved.uid = QStringLiteral("series-a");
        moved.masterEventUid = QStringLiteral("series-a");
        // The replaced slot is the second occurrence, 9 March at 09:00; the instance itself takes
        // place at 14:00 that day.
        moved.recurrenceId = QStringLiteral("20260309T090000Z");
        moved.title = QStringLiteral("series-a");
        moved.startTime = QDateTime(QDate(2026, 3, 9), QTime(14, 0), Qt::UTC);
        moved.endTime = moved.startTime.addSecs(3600);
        moved.syncStatus = SyncStatus::Pending;
        moved.created = moved.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(moved));
        // This and following: the series ends before the third week, a new one takes over.
        std::optional<Event> ended = m_events->getById(QStringLiteral("series-b"));
        // The third occurrence would be on 16 March at 09:00:00. UNTIL is one second before it, so
        // 2 and 9 March remain and the new series can begin on the 16th without the day appearing
        // twice.
        ended->recurrenceRule = QStringLiteral("FREQ=WEEKLY;UNTIL=20260316T085959Z");
        ended->syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->update(*ended));
        // Copied from the moved instance for its calendar, pending status and dates. The link to a
        // master and the recurrence id must be cleared, or the row would be taken for an override
        // of series-a instead of a series of its own.
        Event following = moved;
        following.id = QStringLiteral("series-c");
        following.uid = following.id;
        following.masterEventUid.clear();
        following.recurrenceId.clear();
        following.title = QStringLiteral("series-b");
        following.startTime = QDateTime(QDate(2026, 3, 16), QTime(10, 0), Qt::UTC);
        following.endTime = following.startTime.addSecs(3600);
        following.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        QVERIFY(m_events->insert(following));
        // All events: the master moves.
        std::optional<Event> shifted = m_events->getById(QStringLiteral("series-d"));
        // The start moves from 09:00 to 11:00 UTC, which is why the resource of series-d must
        // contain T110000Z below.
        shifted->startTime = monday.addSecs(2 * 3600);
        shifted->endTime = shifted->startTime.addSecs(3600);
        shifted->syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->update(*shifted));

        Outcome outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QVERIFY(m_events->getPending(calendar.id).isEmpty());
        const QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        // One resource each for series-a, series-b, series-c and series-d. The moved instance adds
        // none, because it travels inside the resource of series-a.
        QCOMPARE(objects.size(), 4);
        QHash<QString, QString> textByUid;
        for (const CalDavParse::CalendarObject &object : objects) {
            const QList<Event> parsed = parseIcsEvents(object.calendarData);
            QVERIFY(!parsed.isEmpty());
            // The listing's order is not relied on, so the texts are keyed by the uid of their
            // first event. An override has the uid of its master, which makes that key right for
            // series-a as well.
            textByUid.insert(parsed.first().uid, object.calendarData);
        }
        QCOMPARE(textByUid.value(QStringLiteral("series-a")).count(QLatin1StringView("BEGIN:VEVENT")), 2);
        QVERIFY(textByUid.value(QStringLiteral("series-a")).contains(QLatin1StringView("RECURRENCE-ID")));
        QVERIFY(textByUid.value(QStringLiteral("series-b")).contains(QLatin1StringView("UNTIL=20260316T085959Z")));
        QVERIFY(textByUid.contains(QStringLiteral("series-c")));
        QVERIFY(textByUid.value(QStringLiteral("series-d")).contains(QLatin1StringView("T110000Z")));

        QHash<QString, Event> before;
        for (const Event &row : m_events->getForCalendar(calendar.id))
            before.insert(row.id, row);
        // Four series and one moved instance. The snapshot is keyed by row id because the pull
        // below must update these rows in place; deleting and inserting them again would give new
        // ids.
        QCOMPARE(before.size(), 5);
        Calendar stale = *m_calendars->getById(calendar.id);
        // The sync state is cleared in the store and in the copy passed to sync(). Without ctag
        // and token the client has to list the whole collection, so every resource is read again.
        QVERIFY(m_calendars->updateSyncState(calendar.id, QString(), QString(), QString()));
        stale.ctag.clear();
        stale.syncToken.clear();
        outcome = sync(stale);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const QList<Event> after = m_events->getForCalendar(calendar.id);
        QCOMPARE(after.size(), 5);
        for (const Event &row : after) {
            QVERIFY2(before.contains(row.id), qPrintable(row.id));
            const Event &old = before.value(row.id);
            QCOMPARE(row.uid, old.uid);
            QCOMPARE(row.recurrenceId, old.recurrenceId);
            QCOMPARE(row.title, old.title);
            // Compared as instants in UTC, since a row built from server text may hold the same
            // moment in another time representation.
            QCOMPARE(row.startTime.toUTC(), old.startTime.toUTC());
            // Only the presence of UNTIL is compared: series-b must still be ended and the others
            // must not have gained an end. The exact text of the rule is left open.
            QCOMPARE(row.recurrenceRule.contains(QLatin1StringView("UNTIL")), old.recurrenceRule.contains(QLatin1StringView("UNTIL")));
            QCOMPARE(row.syncStatus, SyncStatus::Synced);
        }
    }

    // Fake: a 2xx reply that is no complete multistatus fails and removes nothing.
    void unreadableQueryRemovesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // 200 bytes end inside the first response, after its href and before its ETag. What has
        // arrived looks like a proper start of a listing, and only the missing end shows that it
        // is incomplete.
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
        // The row is synced and has an href, which is what a full listing without that href would
        // remove. A reply wrongly taken for an empty listing would therefore delete it.
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("kept"), QStringLiteral("/cal/kept.ics"))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        // The status is a plain 200, so the client cannot reject the reply by its status and has
        // to judge the body.
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(200, body));

        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.reason, QStringLiteral("The server's reply could not be read."));
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1);
        // The ctag c2 was already known from the PROPFIND. Storing it after a failed pull would
        // make the next sync see an unchanged calendar and leave the gap for good.
        QVERIFY(m_calendars->getById(calendar.id)->ctag.isEmpty());
    }

    // Fake: the second of five pushes fails; the rest stay pending and nothing completes.
    void failedPushLeavesTheRestPending()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        QStringList ids;
        // The rows have neither href nor ETag, so their addresses come from the uid: u0 goes to
        // /cal/u0.ics. Each starts on a different day, 1 to 5 April.
        for (int i = 0; i < 5; ++i) {
            Event event;
            event.id = QStringLiteral("p%1").arg(i);
            event.calendarId = calendar.id;
            event.uid = QStringLiteral("u%1").arg(i);
            event.title = QStringLiteral("Row %1").arg(i);
            event.startTime = QDateTime(QDate(2026, 4, 1 + i), QTime(8, 0), Qt::UTC);
            event.syncStatus = SyncStatus::Pending;
            event.created = event.lastModified = QDateTime::currentDateTimeUtc();
            QVERIFY(m_events->insert(event));
            ids.append(event.id);
        }
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        // An empty but complete multistatus: the pull succeeds and there is nothing on the server.
        // Rows never uploaded have no href and must not count as deleted there.
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("PUT", QStringLiteral("/cal/u0.ics"), reply(201, QByteArray(), {{"etag", "\"e0\""}}));
        server.addResponse("PUT", QStringLiteral("/cal/u1.ics"), reply(500, QByteArray()));

        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY(!outcome.completed);
        QCOMPARE(outcome.reason, QStringLiteral("Server returned HTTP 500 pushing \"Row 1\""));
        const std::optional<Event> first = m_events->getById(ids.first());
        QCOMPARE(first->syncStatus, SyncStatus::Synced);
        QCOMPARE(first->etag, QStringLiteral("e0")); // a lower-case header name still counts
        QCOMPARE(first->href, QStringLiteral("/cal/u0.ics"));
        for (int i = 1; i < 5; ++i)
            QCOMPARE(m_events->getById(ids.at(i))->syncStatus, SyncStatus::Pending);
        // Counting the PUTs shows that the push stopped at the failure: one for u0, one for u1,
        // and no attempt for the remaining three.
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
        // The delay keeps the sync open while the rename below is made. The client holds the copy
        // with the old name until the reply arrives, so writing that copy back would undo the
        // rename.
        slow.delayMs = 300;
        server.addResponse("REPORT", QStringLiteral("/cal/"), slow);

        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        // The sync is started by hand because sync() waits for the end, and this test has to act
        // in between. The spy is created first so that the signal cannot be missed.
        client()->syncCalendar(calendar, QString(), user, password, QString());
        Calendar renamed = *m_calendars->getById(calendar.id);
        renamed.name = QStringLiteral("Renamed");
        renamed.color = QStringLiteral("#112233");
        QVERIFY(m_calendars->update(renamed));
        QVERIFY(completed.wait(10000));

        const std::optional<Calendar> stored = m_calendars->getById(calendar.id);
        QCOMPARE(stored->name, QStringLiteral("Renamed"));
        QCOMPARE(stored->color, QStringLiteral("#112233"));
        // The new ctag next to the new name shows that the sync wrote its own state into the
        // current row and did not save the calendar as it was at the start.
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
        // A single request is the point of the ctag: when it matches and nothing is pending,
        // neither a listing nor a push is sent.
        QCOMPARE(server.requests().size(), 1);

        LocalHttpServer silent;
        QVERIFY(silent.listen());
        LocalHttpServer::Response never;
        never.neverAnswer = true;
        silent.addResponse("PROPFIND", QStringLiteral("/cal/"), never);
        // Only the copy's address changes, so the same client and calendar now talk to the second
        // server, which accepts the request and stays silent.
        calendar.url = silent.url(QStringLiteral("/cal/")).toString();
        // Half a second is enough to tell a silent server. The sync has to fail through this
        // timeout well before sync() stops waiting after 20 seconds and returns an Outcome with
        // neither flag set.
        client()->setTransferTimeout(500);
        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY(outcome.reason.startsWith(QLatin1StringView("Network error:")));
    }

    // Fake: a 412 holds back nothing: the calendar is read again, the row takes the server's
    // ETag and keeps its content (no text of the last sync: the user's version stays), and the
    // push goes through with it in the same sync, always with If-Match.
    void preconditionFailureRecovers()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        Event event = syncedEvent(calendar.id, QStringLiteral("a"), QStringLiteral("/cal/a.ics"));
        // The stored ETag equals the one in the first listing, so the first pull sees no change
        // and the push is sent with it. The second listing, read after the refusal, has "new".
        event.etag = QStringLiteral("old");
        event.title = QStringLiteral("Local title");
        event.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(event));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/a.ics", "old", vevent("a", "a")))));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/a.ics", "new", vevent("a", "Server title")))));
        server.addResponse("PUT", QStringLiteral("/cal/a.ics"), reply(412, QByteArray()));
        server.addResponse("PUT", QStringLiteral("/cal/a.ics"), reply(204, QByteArray(), {{"ETag", "\"newer\""}}));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const std::optional<Event> row = m_events->getById(event.id);
        QCOMPARE(row->syncStatus, SyncStatus::Synced);
        // The ETag kept is the one from the successful PUT. "new" from the second listing was only
        // the precondition for that PUT and is out of date once it went through.
        QCOMPARE(row->etag, QStringLiteral("newer"));
        QStringList ifMatch;
        for (const LocalHttpServer::Request &request : server.requests()) {
            if (request.method == "PUT")
                ifMatch.append(QString::fromUtf8(request.headers.value("if-match")));
        }
        // Both writes are listed in order, so this excludes a retry with the old value as well as
        // one without the header, which would overwrite whatever the server holds.
        QCOMPARE(ifMatch, QStringList({QStringLiteral("\"old\""), QStringLiteral("\"new\"")}));
        QVERIFY(server.requests().last().body.contains("SUMMARY:Local title"));
    }

    // Fake: the user edits or deletes the event while the server holds its PUT; the answer
    // must not mark the newer version synced, and the next sync sends it.
    void editDuringSlowPutStaysPending_data()
    {
        QTest::addColumn<bool>("deleteIt");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }

    void editDuringSlowPutStaysPending()
    {
        QFETCH(bool, deleteIt);
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        Event event = syncedEvent(calendar.id, QStringLiteral("u"), QString());
        event.syncStatus = SyncStatus::Pending;
        event.title = QStringLiteral("First");
        QVERIFY(m_events->insert(event));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        LocalHttpServer::Response slow = reply(201, QByteArray(), {{"ETag", "\"e1\""}});
        // The server has the request but holds the answer for 1.5 seconds. That is the window in
        // which the edit or the deletion below is made.
        slow.delayMs = 1500;
        server.addResponse("PUT", QStringLiteral("/cal/u.ics"), slow);
        server.addResponse("PUT", QStringLiteral("/cal/u.ics"), reply(204, QByteArray(), {{"ETag", "\"e2\""}}));
        server.addResponse("DELETE", QStringLiteral("/cal/u.ics"), reply(204, QByteArray()));

        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        client()->syncCalendar(calendar, QString(), user, password, QString());
        // Waiting until the PUT has arrived makes sure the body with "First" has been sent. An
        // edit made earlier would simply go out with it, and the race would not be tested.
        QVERIFY(QTest::qWaitFor([&] { return server.requestCount(QStringLiteral("/cal/u.ics")) == 1; }, 10000));
        if (deleteIt) {
            QVERIFY(m_events->remove(event.id));
        } else {
            Event edited = *m_events->getById(event.id);
            edited.title = QStringLiteral("Second");
            // The timestamp is set a second ahead so that it is certainly later than that of the
            // version on its way, even if the steps are closer together than the clock can tell.
            edited.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
            QVERIFY(m_events->update(edited));
        }
        QVERIFY(completed.wait(10000));
        std::optional<Event> row = m_events->getById(event.id);
        QCOMPARE(row->syncStatus, SyncStatus::Pending);
        // Although the row stays pending, href and ETag of the answer have to be stored, because
        // the server now holds the first version. The next request builds on them; without them it
        // could not send If-Match e1. In the delete case the row still exists for the same reason.
        QCOMPARE(row->etag, QStringLiteral("e1"));
        QCOMPARE(row->href, QStringLiteral("/cal/u.ics"));

        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        // The last request is the write of the second sync: a DELETE for the removed row, a PUT
        // for the edited one, and in both cases conditional on the version the first PUT created.
        const LocalHttpServer::Request last = server.requests().last();
        QCOMPARE(last.method, deleteIt ? QByteArray("DELETE") : QByteArray("PUT"));
        QCOMPARE(last.headers.value("if-match"), QByteArray("\"e1\""));
        if (deleteIt) {
            QVERIFY(!m_events->getById(event.id));
        } else {
            QVERIFY(last.body.contains("SUMMARY:Second"));
            QCOMPARE(m_events->getById(event.id)->syncStatus, SyncStatus::Synced);
        }
    }

    // Radicale: the server changed title and location, the user moved the event: both arrive.
    // Where both changed the title, the user's stays, the server's goes to the conflict store
    // and the user is told.
    void serverEditsMergeWithLocalOnes_data()
    {
        QTest::addColumn<bool>("titleEditedHere");
        QTest::newRow("different properties") << false;
        QTest::newRow("same property") << true;
    }

    void serverEditsMergeWithLocalOnes()
    {
        QFETCH(bool, titleEditedHere);
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-m"), url.toString());
        const QByteArray original = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:m1\r\n"
                                    "DTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000Z\r\nDTEND:20260301T110000Z\r\n"
                                    "SUMMARY:Planning\r\nLOCATION:Room 1\r\nX-OTHER-CLIENT:keep\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        QVERIFY(putObject(url, QStringLiteral("m1.ics"), original));
        // This sync stores the original text with the row. It is the common base for the merge:
        // compared with it, the server changed title and location, and the row changes the start
        // and in one case the title.
        QVERIFY(sync(calendar).completed);

        QByteArray changed = original;
        changed.replace("SUMMARY:Planning", "SUMMARY:Planning (moved room)").replace("LOCATION:Room 1", "LOCATION:Room 9");
        QVERIFY(putObject(url, QStringLiteral("m1.ics"), changed));
        Event moved = *m_events->getByUid(QStringLiteral("m1"), calendar.id);
        // Moved from 10:00 to 11:00 UTC, a property the other side did not touch, so it has to win
        // without a conflict in both cases.
        moved.startTime = moved.startTime.addSecs(3600);
        moved.endTime = moved.endTime->addSecs(3600);
        if (titleEditedHere)
            moved.title = QStringLiteral("Planning, renamed here");
        moved.syncStatus = SyncStatus::Pending;
        moved.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->update(moved));

        Sync::ConflictResolutionService conflicts;
        // client() builds a client without a conflict store, so the test replaces it. The old one
        // is destroyed before the new one is made, so two clients do not use the stores at the
        // same time. From here on client() and sync() use the new one, because m_client is set.
        m_client.reset();
        m_client = std::make_unique<CalDavSyncClient>(CalDavSyncStores{m_database->database(), m_events.get(),
                                                                       m_tasks.get(), m_calendars.get(),
                                                                       m_accounts.get(), &conflicts});
        // A spy is tied to one object, so it has to be created after the client was replaced.
        QSignalSpy notices(client(), &CalDavSyncClient::calendarSyncNotice);
        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);

        const QList<CalDavParse::CalendarObject> objects = serverObjects(url);
        QCOMPARE(objects.size(), 1);
        const QList<Event> onServer = parseIcsEvents(objects.first().calendarData);
        QCOMPARE(onServer.size(), 1);
        // The event on the server must have the local start and the remote location at once.
        // Taking either side whole would fail one of these two checks.
        QCOMPARE(onServer.first().startTime.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(11, 0), Qt::UTC));
        QCOMPARE(onServer.first().location, QStringLiteral("Room 9"));
        QVERIFY(objects.first().calendarData.contains(QStringLiteral("X-OTHER-CLIENT:keep")));
        const std::optional<Event> row = m_events->getById(moved.id);
        QCOMPARE(row->syncStatus, SyncStatus::Synced);
        QCOMPARE(row->location, QStringLiteral("Room 9"));
        if (titleEditedHere) {
            // Here the title differs from the base on both sides. The local one is written, and
            // the server's must be found in the conflict store, so nothing is lost without a
            // trace.
            QCOMPARE(onServer.first().title, QStringLiteral("Planning, renamed here"));
            QCOMPARE(conflicts.conflicts().size(), 1);
            QCOMPARE(conflicts.conflicts().first().remote.title, QStringLiteral("Planning (moved room)"));
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().at(1).toString(), QStringLiteral("1 change on the server was replaced by yours"));
        } else {
            QCOMPARE(onServer.first().title, QStringLiteral("Planning (moved room)"));
            // Without a property changed on both sides the merge has to be silent: no stored
            // conflict and no notice.
            QVERIFY(conflicts.conflicts().isEmpty());
            QVERIFY(notices.isEmpty());
        }
    }

    // Radicale: completing and renaming a task another client stored changes only those
    // properties on the server: its comment, X- properties, relations, zoned dates and alarms stay.
    void taskPushKeepsTheServerText()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        Calendar calendar = addCalendar(QStringLiteral("cal-t"), url.toString());
        // The calendar must declare VTODO for its tasks to take part in the sync. Rows from
        // addCalendar() declare nothing, so tests with tasks set this first.
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(m_calendars->update(calendar));
        const QByteArray stored =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VTODO\r\nUID:kept-task\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Report\r\n"
            "COMMENT:Checked by Ann\r\nX-OTHER-CLIENT-FLAG:starred\r\nRELATED-TO:parent-1\r\n"
            "DUE;TZID=Europe/Berlin:20260305T170000\r\nSTATUS:NEEDS-ACTION\r\n"
            "BEGIN:VALARM\r\nX-WR-ALARMUID:alarm-1\r\nACTION:DISPLAY\r\nDESCRIPTION:Report\r\n"
            "TRIGGER;RELATED=END:-PT30M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        QVERIFY(putObject(url, QStringLiteral("kept-task.ics"), stored));
        QVERIFY(sync(calendar).completed);
        std::optional<Task> task = m_tasks->getByUid(QStringLiteral("kept-task"), calendar.id);
        QVERIFY(task);
        QVERIFY(m_tasks->setCompleted(task->id, true));
        // The task is read again after setCompleted(). Changing the title on the earlier copy and
        // saving that would write back the uncompleted state.
        task = m_tasks->getById(task->id);
        task->title = QStringLiteral("Report, final");
        QVERIFY(m_tasks->updateLocalChange(*task));

        const Outcome outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(m_tasks->getById(task->id)->syncStatus, SyncStatus::Synced);
        // The listing asks for VTODO; with the default component the query would look for events
        // and not find this resource.
        const QList<CalDavParse::CalendarObject> objects = serverObjects(url, QStringLiteral("VTODO"));
        QCOMPARE(objects.size(), 1);
        const QString text = objects.first().calendarData;
        // The text is split into unfolded lines and whole lines are compared. A property that came
        // back with an added or missing parameter does not match, which a substring search would
        // let through for text appended at the end.
        const QStringList lines = unfoldIcsLines(text);
        for (const char *line : {"COMMENT:Checked by Ann", "X-OTHER-CLIENT-FLAG:starred", "RELATED-TO:parent-1",
                                 "DUE;TZID=Europe/Berlin:20260305T170000", "X-WR-ALARMUID:alarm-1",
                                 "SUMMARY:Report\\, final", "STATUS:COMPLETED"})
            QVERIFY2(lines.contains(QLatin1StringView(line)), qPrintable(QStringLiteral("lost: %1\n%2").arg(QLatin1StringView(line), text)));
        // RELATED-TO came without a RELTYPE, and a parent is what iCalendar assumes then. Writing
        // the default out would mean the same, but it would alter a line the user did not touch.
        QVERIFY(!text.contains(QStringLiteral("RELTYPE=PARENT")));
        // value(0) gives an empty task if nothing could be parsed, so the checks below fail with a
        // readable comparison instead of reading past the end of the list.
        const Task onServer = parseIcsTasks(text).value(0);
        QCOMPARE(onServer.title, QStringLiteral("Report, final"));
        QCOMPARE(onServer.status, QStringLiteral("completed"));
        QCOMPARE(onServer.reminders.size(), 1);
    }

    // Fake: a task's 412 never leads to a write without If-Match; the server's newer copy is
    // merged (its description and priority kept, the user's completion too).
    void taskPreconditionFailureMerges()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(m_calendars->update(calendar));
        const QByteArray base = vtodo("t", "Report");
        Task task = syncedTask(calendar.id, QStringLiteral("t"), QStringLiteral("/cal/t.ics"));
        task.title = QStringLiteral("Report");
        // The text of the last sync serves as the base for the merge. It shows that description
        // and priority are new on the server and that the completion is new here.
        task.rawIcalendar = QString::fromUtf8(base);
        QVERIFY(m_tasks->insert(task));
        QVERIFY(m_tasks->setCompleted(task.id, true));
        QByteArray newer = base;
        newer.replace("SUMMARY:Report", "SUMMARY:Report\r\nDESCRIPTION:Numbers from Q3\r\nPRIORITY:2");
        // Events are listed before tasks, so the REPORT replies alternate: no events, the task
        // with ETag 1, and after the refused PUT no events again, then the newer task with ETag 2.
        // Changing this order would hand the task listing to the event pull.
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(objectResponse("/cal/t.ics", "1", base))));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(objectResponse("/cal/t.ics", "2", newer))));
        server.addResponse("PUT", QStringLiteral("/cal/t.ics"), reply(412, QByteArray()));
        server.addResponse("PUT", QStringLiteral("/cal/t.ics"), reply(204, QByteArray(), {{"ETag", "\"3\""}}));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QList<LocalHttpServer::Request> puts;
        for (const LocalHttpServer::Request &request : server.requests()) {
            if (request.method == "PUT")
                puts.append(request);
        }
        QCOMPARE(puts.size(), 2);
        // The second write carries the ETag of the newer copy the merge was made from. If the
        // server changed yet again, it could refuse that write too.
        QCOMPARE(puts.at(0).headers.value("if-match"), QByteArray("\"1\""));
        QCOMPARE(puts.at(1).headers.value("if-match"), QByteArray("\"2\""));
        QVERIFY(puts.at(1).body.contains("DESCRIPTION:Numbers from Q3"));
        QVERIFY(puts.at(1).body.contains("PRIORITY:2"));
        QVERIFY(puts.at(1).body.contains("STATUS:COMPLETED"));
        const std::optional<Task> row = m_tasks->getById(task.id);
        QCOMPARE(row->syncStatus, SyncStatus::Synced);
        QCOMPARE(row->priority, 2);
    }

    // Fake: an edit of an event the server deleted is created again; a delete of an event the
    // server changed brings the server's version back; the user is told both.
    void conflictsKeepBothSides()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        // This uid is missing from the listing below although the row has an href and an ETag, so
        // to the client the server has deleted the event while the user edited it.
        Event edited = syncedEvent(calendar.id, QStringLiteral("gone"), QStringLiteral("/cal/gone.ics"));
        edited.title = QStringLiteral("Edited here");
        edited.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(edited));
        Event deleted = syncedEvent(calendar.id, QStringLiteral("kept"), QStringLiteral("/cal/kept.ics"));
        // The base text has the title "kept", and the listing brings "Changed there" under ETag 2.
        // The server's version has thus changed since the one the user chose to delete.
        deleted.rawIcalendar = QString::fromUtf8(vevent("kept", "kept"));
        QVERIFY(m_events->insert(deleted));
        QVERIFY(m_events->remove(deleted.id));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/kept.ics", "2", vevent("kept", "Changed there")))));
        server.addResponse("PUT", QStringLiteral("/cal/gone.ics"), reply(201, QByteArray(), {{"ETag", "\"n1\""}}));

        QSignalSpy notices(client(), &CalDavSyncClient::calendarSyncNotice);
        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        // PROPFIND, REPORT and the PUT for the edited event. A fourth request would mean that the
        // deletion was sent in spite of the server's change.
        QCOMPARE(server.requests().size(), 3);  // no DELETE
        const LocalHttpServer::Request put = server.requests().last();
        QCOMPARE(put.method, QByteArray("PUT"));
        // The resource is created anew, so there is no version to match. If-None-Match with * lets
        // the write through only if nothing exists at that address, which protects an object
        // someone else put there meanwhile.
        QCOMPARE(put.headers.value("if-none-match"), QByteArray("*"));
        QVERIFY(!put.headers.contains("if-match"));
        QVERIFY(put.body.contains("SUMMARY:Edited here"));
        QCOMPARE(m_events->getById(edited.id)->syncStatus, SyncStatus::Synced);
        const std::optional<Event> restored = m_events->getById(deleted.id);
        QVERIFY(!restored->deletedAt);
        QCOMPARE(restored->title, QStringLiteral("Changed there"));
        QCOMPARE(restored->syncStatus, SyncStatus::Synced);
        // One notice for the event created again and one for the event brought back.
        QCOMPARE(notices.size(), 2);
    }

    // Fake: a resource whose data cannot be read keeps its rows, and the sync ends failed with
    // the reason, without taking the collection's new state.
    void unreadableResourceKeepsItsRows_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no component") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
        QTest::newRow("not iCalendar") << QByteArray("Welcome! Please sign in.");
        // vevent() with an empty uid writes the line "UID:" with nothing after it; removing that
        // line leaves an event that has no UID property at all.
        QTest::newRow("event without uid") << QByteArray(vevent("", "x")).replace("UID:\r\n", "");
    }

    void unreadableResourceKeepsItsRows()
    {
        QFETCH(QByteArray, data);
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("a"), QStringLiteral("/cal/a.ics"))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        // The unreadable resource comes first and a good one follows, so the test shows that the
        // pull goes on after the bad one. The new ETag 2 makes the client read a.ics instead of
        // treating it as unchanged.
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/a.ics", "2", data)
                                                  + objectResponse("/cal/b.ics", "1", vevent("b", "B")))));

        const Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY2(outcome.reason.contains(QLatin1StringView("could not be read")), qPrintable(outcome.reason));
        QCOMPARE(m_events->getById(QStringLiteral("row-a"))->title, QStringLiteral("a"));
        // The readable neighbour is stored even though the sync ends as failed.
        QVERIFY(m_events->getByUid(QStringLiteral("b"), calendar.id));
        // With c2 stored, the next sync would find the calendar unchanged and not look at the
        // unreadable resource again. Leaving the ctag empty keeps the retry.
        QVERIFY(m_calendars->getById(calendar.id)->ctag.isEmpty());
    }

    // Fake: a stored row the push cannot send is reported and the calendar's other changes go
    // out; resources outside the collection are not stored.
    void foreignHrefsAreNotStored()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/a/")).toString());
        // The stored ctag equals the first PROPFIND reply, so the first sync goes straight to the
        // push. The second reply has c2 and makes the second sync list the collection.
        calendar.ctag = QStringLiteral("c1");
        QVERIFY(m_calendars->update(calendar));
        // The href lies in /cal/b/ while the calendar is /cal/a/. The row must not be written to
        // another collection, but it must not hold up the row "other" either.
        Event stuck = syncedEvent(calendar.id, QStringLiteral("stuck"), QStringLiteral("/cal/b/stuck.ics"));
        stuck.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(stuck));
        Event other = syncedEvent(calendar.id, QStringLiteral("other"), QString());
        other.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(other));
        server.addResponse("PROPFIND", QStringLiteral("/cal/a/"), reply(207, ctagReply("c1")));
        server.addResponse("PROPFIND", QStringLiteral("/cal/a/"), reply(207, ctagReply("c2")));
        // Three of the hrefs lead out of the collection: a relative one that climbs up to
        // /cal/b/z.ics, an absolute one that reaches /cal/b/ through "..", and one on another host
        // and port whose path would fit. Only ok.ics is inside.
        server.addResponse("REPORT", QStringLiteral("/cal/a/"),
                           reply(207, multistatus(objectResponse("../b/z.ics", "1", vevent("z", "Z"))
                                                  + objectResponse("/cal/a/../b/w.ics", "1", vevent("w", "W"))
                                                  + objectResponse("http://127.0.0.2:1/cal/a/v.ics", "1", vevent("v", "V"))
                                                  + objectResponse("/cal/a/ok.ics", "1", vevent("ok", "OK")))));
        server.addResponse("PUT", QStringLiteral("/cal/a/other.ics"), reply(201, QByteArray(), {{"ETag", "\"o1\""}}));

        Outcome outcome = sync(calendar);
        QVERIFY(outcome.failed);
        QVERIFY2(outcome.reason.contains(QLatin1StringView("\"stuck\"")), qPrintable(outcome.reason));
        QCOMPARE(m_events->getById(other.id)->syncStatus, SyncStatus::Synced);
        QCOMPARE(m_events->getById(stuck.id)->syncStatus, SyncStatus::Pending);

        // hardDelete() takes the row out at once, leaving no pending deletion, so the second sync
        // has nothing it cannot send and can complete.
        QVERIFY(m_events->hardDelete(stuck.id));
        outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QStringList uids;
        for (const Event &event : m_events->getForCalendar(calendar.id))
            uids.append(event.uid);
        uids.sort();
        // "other" was uploaded in the first sync but is not in this full listing, so it is removed
        // as deleted on the server. Together with the three foreign ones left out, that leaves
        // "ok".
        QCOMPARE(uids, QStringList({QStringLiteral("ok")}));
    }

    // Fake: with a stored sync token only what changed is fetched, and only what the server
    // reports gone is removed; the reply's token is kept for next time.
    void incrementalPullFetchesOnlyChanges()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.ctag = QStringLiteral("c1");
        // With ctag c1 and token t1 stored, the changed ctag c2 starts a pull, and the token makes
        // it ask for the changes since t1 instead of the whole collection.
        calendar.syncToken = QStringLiteral("t1");
        QVERIFY(m_calendars->update(calendar));
        for (const char *uid : {"a", "b", "c", "d"})
            QVERIFY(m_events->insert(syncedEvent(calendar.id, QString::fromLatin1(uid),
                                                 QStringLiteral("/cal/%1.ics").arg(QLatin1StringView(uid)))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagAndTokenReply("c2", "t2")));
        // The change list has a case for each of three rows: a with a new ETag, b with the ETag 1
        // it already has, c as removed. Row d is not mentioned at all.
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(changedResponse("/cal/a.ics", "2") + changedResponse("/cal/b.ics", "1")
                                                  + removedResponse("/cal/c.ics") + "<d:sync-token>t3</d:sync-token>")));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/a.ics", "2", vevent("a", "A changed")))));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 2);  // a changed, c removed; b's ETag is the one held
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 3);
        QVERIFY(!requests.at(0).body.contains("sync-token"));  // the stored one is used instead
        QVERIFY(requests.at(1).body.contains("<d:sync-token>t1</d:sync-token>"));
        QVERIFY(requests.at(2).body.contains("calendar-multiget"));
        // The fetch names just the object whose ETag differs. Asking for b as well would download
        // text the row already has.
        QVERIFY(requests.at(2).body.contains("/cal/a.ics"));
        QVERIFY(!requests.at(2).body.contains("/cal/b.ics"));

        QCOMPARE(m_events->getById(QStringLiteral("row-a"))->title, QStringLiteral("A changed"));
        QCOMPARE(m_events->getById(QStringLiteral("row-a"))->etag, QStringLiteral("2"));
        QVERIFY(m_events->getById(QStringLiteral("row-b")));
        QVERIFY(!m_events->getById(QStringLiteral("row-c")));
        QVERIFY(m_events->getById(QStringLiteral("row-d")));  // not listed: unchanged, not gone
        const Calendar stored = *m_calendars->getById(calendar.id);
        // The token kept is t3 from the change list, since that list is what was applied. The t2
        // that the PROPFIND reply offered was not even asked for.
        QCOMPARE(stored.syncToken, QStringLiteral("t3"));
        QCOMPARE(stored.ctag, QStringLiteral("c2"));
    }

    // Fake: a refused token falls back to the whole collection; an unreadable change list or
    // a failed fetch of the changes fails and removes nothing, and the token stays.
    void incrementalPullFallbacks_data()
    {
        QTest::addColumn<int>("collectionStatus");
        QTest::addColumn<QByteArray>("collectionBody");
        QTest::addColumn<int>("fetchStatus");
        // A valid change list, used whole where the fetch after it fails and cut to 120 bytes for
        // the unreadable case, which ends inside the opening tag of the root element.
        QTest::addColumn<bool>("fullPull");
        const QByteArray changes = multistatus(changedResponse("/cal/a.ics", "2") + removedResponse("/cal/b.ics")
                                               + "<d:sync-token>t3</d:sync-token>");
        // fetchStatus is 0 in the rows where the second REPORT is either a full listing or not
        // expected to be sent. It matters only in "fetch fails".
        QTest::newRow("token refused 403") << 403 << QByteArray("<error/>") << 0 << true;
        QTest::newRow("token gone 410") << 410 << QByteArray() << 0 << true;
        QTest::newRow("html change list") << 200 << QByteArray("<html><body>Sign in</body></html>") << 0 << false;
        QTest::newRow("cut-off change list") << 207 << changes.left(120) << 0 << false;
        QTest::newRow("fetch fails") << 207 << changes << 500 << false;
        QTest::newRow("server error") << 500 << QByteArray() << 0 << false;
        QTest::newRow("not signed in") << 401 << QByteArray() << 0 << false;
        // A 403 alone does not say that the token is the problem. If the body names another error,
        // here missing privileges, a full pull would not help and the sync fails. With no
        // recognised error, or with valid-sync-token, the client falls back.
        QTest::newRow("forbidden, no token error")
            << 403 << QByteArray("<d:error xmlns:d=\"DAV:\"><d:need-privileges/></d:error>") << 0 << false;
        QTest::newRow("token refused with its error")
            << 403 << QByteArray("<d:error xmlns:d=\"DAV:\"><d:valid-sync-token/></d:error>") << 0 << true;
    }

    void incrementalPullFallbacks()
    {
        QFETCH(int, collectionStatus);
        QFETCH(QByteArray, collectionBody);
        QFETCH(int, fetchStatus);
        QFETCH(bool, fullPull);
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.ctag = QStringLiteral("c1");
        calendar.syncToken = QStringLiteral("t1");
        QVERIFY(m_calendars->update(calendar));
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("a"), QStringLiteral("/cal/a.ics"))));
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("b"), QStringLiteral("/cal/b.ics"))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagAndTokenReply("c2", "t2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(collectionStatus, collectionBody));
        if (fullPull) {
            // The full listing has a changed a and no b. A full pull therefore updates one row and
            // removes the other, which sets it apart from the failures, where both rows must stay
            // as they were.
            server.addResponse("REPORT", QStringLiteral("/cal/"),
                               reply(207, multistatus(objectResponse("/cal/a.ics", "2", vevent("a", "A changed")))));
        } else {
            server.addResponse("REPORT", QStringLiteral("/cal/"), reply(fetchStatus, QByteArray()));
        }

        const Outcome outcome = sync(calendar);
        const Calendar stored = *m_calendars->getById(calendar.id);
        if (fullPull) {
            QVERIFY2(outcome.completed, qPrintable(outcome.reason));
            // The token is read again before the whole collection is.
            QCOMPARE(server.requests().at(2).method, QByteArray("PROPFIND"));
            QVERIFY(server.requests().at(2).body.contains("sync-token"));
            // The order of requests in a fallback is PROPFIND, the refused change list, PROPFIND
            // for the token, then the listing. With the token read first, a change made during the
            // listing is reported again by the next pull; read afterwards, it could be missed.
            QVERIFY(server.requests().at(3).body.contains("calendar-query"));
            QCOMPARE(m_events->getById(QStringLiteral("row-a"))->title, QStringLiteral("A changed"));
            QVERIFY(!m_events->getById(QStringLiteral("row-b")));
            // A full listing carries no token of its own, so the one from the second PROPFIND is
            // stored.
            QCOMPARE(stored.syncToken, QStringLiteral("t2"));
        } else {
            QVERIFY(outcome.failed);
            QCOMPARE(m_events->getById(QStringLiteral("row-a"))->title, QStringLiteral("a"));
            QVERIFY(m_events->getById(QStringLiteral("row-b")));
            // Token and ctag both stay at the old values, so the next sync sees a change again and
            // asks for the same range from t1.
            QCOMPARE(stored.syncToken, QStringLiteral("t1"));
            QCOMPARE(stored.ctag, QStringLiteral("c1"));
        }
    }

    // Radicale: after one change on the server the next pull fetches that one object, and a
    // removal on the server reaches the rows.
    void incrementalPullOnRadicale()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());
        for (const char *uid : {"r1", "r2", "r3"})
            QVERIFY(putObject(url, QString::fromLatin1(uid) + QStringLiteral(".ics"), vevent(uid, uid)));
        Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 3);
        // The first pull was a full one. Without a token from it the steps below would be full
        // pulls too, and the counts of changed objects would prove nothing.
        QVERIFY(!m_calendars->getById(calendar.id)->syncToken.isEmpty());

        QVERIFY(putObject(url, QStringLiteral("r2.ics"), vevent("r2", "Changed on the server")));
        // The calendar is read from the store again because the copy from addCalendar() still has
        // no ctag and no token. Passing that one would start from the beginning.
        outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 1);
        // One object was fetched, yet three rows remain: the objects missing from the change list
        // were left alone and not taken for deleted.
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 3);

        QVERIFY(deleteObject(url, QStringLiteral("r3.ics")));
        outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 1);  // the removal came in
        QStringList titles;
        for (const Event &event : m_events->getForCalendar(calendar.id))
            titles.append(event.title);
        titles.sort();
        QCOMPARE(titles, QStringList({QStringLiteral("Changed on the server"), QStringLiteral("r1")}));

        // A local edit goes out; its own change comes back with the ETag the rows hold, so the
        // pull after it fetches nothing.
        std::optional<Event> edited = m_events->getById(m_events->getForCalendar(calendar.id).first().id);
        edited->title = QStringLiteral("Edited here");
        edited->syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->update(*edited));
        // The first of these two syncs sends the edit, which changes the collection on the server.
        // The second therefore has to look at the change list and finds its own write there.
        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        outcome = sync(*m_calendars->getById(calendar.id));
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 0);
        QCOMPARE(m_events->getById(edited->id)->title, QStringLiteral("Edited here"));
    }

    // Radicale: a task goes out and comes back equal into another calendar of the collection;
    // a deletion on the server removes it.
    void taskRoundTrip()
    {
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        Calendar first = addCalendar(QStringLiteral("cal-a"), url.toString());
        first.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(m_calendars->update(first));
        // Both calendar rows point to the same collection. The first uploads the task and the
        // second reads it, so the comparison below is against a row built from the server's text.
        Calendar second = addCalendar(QStringLiteral("cal-b"), url.toString());
        second.supportedComponents = first.supportedComponents;
        QVERIFY(m_calendars->update(second));

        Task task;
        task.id = QStringLiteral("t1");
        task.calendarId = first.id;
        task.uid = QStringLiteral("task-1@test");
        task.title = QStringLiteral("File the report");
        task.description = QStringLiteral("Quarterly, with the annex");
        task.priority = 1;
        task.dueDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::UTC);
        task.categories = {QStringLiteral("Work")};
        task.syncStatus = SyncStatus::Pending;
        task.created = task.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_tasks->insert(task));

        QVERIFY(sync(first).completed);
        const std::optional<Task> pushed = m_tasks->getById(task.id);
        QCOMPARE(pushed->syncStatus, SyncStatus::Synced);
        QVERIFY(!pushed->href.isEmpty());

        QVERIFY(sync(second).completed);
        const QList<Task> pulled = m_tasks->getForCalendar(second.id);
        QCOMPARE(pulled.size(), 1);
        QCOMPARE(pulled.first().uid, task.uid);
        QCOMPARE(pulled.first().title, task.title);
        QCOMPARE(pulled.first().description, task.description);
        QCOMPARE(pulled.first().priority, task.priority);
        QCOMPARE(pulled.first().dueDate->date(), task.dueDate->date());
        QCOMPARE(pulled.first().categories, task.categories);
        // The two rows describe the same resource, so the href must match exactly; a different
        // spelling would make later comparisons by href fail.
        QCOMPARE(pulled.first().href, pushed->href);

        // The resource name is the last part of the href after the final slash. deleteObject()
        // resolves it against the collection address again.
        QVERIFY(deleteObject(url, pushed->href.section(QLatin1Char('/'), -1)));
        QVERIFY(sync(*m_calendars->getById(second.id)).completed);
        QVERIFY(m_tasks->getForCalendar(second.id).isEmpty());
    }

    // Fake: a task listing that fails or cannot be read is a skipped pull: the sync completes
    // and no task goes.
    void unreadableTaskPullDeletesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray();
        QTest::newRow("html") << 200 << QByteArray("<html><body>Maintenance</body></html>");
        // 150 bytes are just the XML declaration and the opening multistatus tag. Read without
        // checking for the end, this would look like a listing with no tasks.
        QTest::newRow("cut off") << 207 << multistatus(objectResponse("/cal/x.ics", "1", vtodo("x", "X"))).left(150);
    }

    void unreadableTaskPullDeletesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(m_calendars->update(calendar));
        // The row is synced and has an href, so a listing believed to be empty would delete it.
        QVERIFY(m_tasks->insert(syncedTask(calendar.id, QStringLiteral("kept"), QStringLiteral("/cal/kept.ics"))));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        // The first REPORT reply goes to the event query and the second to the task query. The
        // events have to succeed, so that what is tested is the task listing alone.
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(status, body));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(server.requests().size(), 3);
        QVERIFY(m_tasks->getById(QStringLiteral("task-kept")));
    }

    // Fake: an empty task listing removes synced tasks with an href only; a task without one
    // and a pending task stay. An unchanged ctag sends no task query.
    void taskPullRemovesOnlyServerTasks()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(m_calendars->update(calendar));
        QVERIFY(m_tasks->insert(syncedTask(calendar.id, QStringLiteral("gone"), QStringLiteral("/cal/gone.ics"))));
        // A task without an href has not been on the server under a known address, so its absence
        // from a listing says nothing about it.
        QVERIFY(m_tasks->insert(syncedTask(calendar.id, QStringLiteral("nohref"), QString())));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        // This one reply answers the event query and the task query, which makes three requests
        // together with the PROPFIND.
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));

        QVERIFY(sync(calendar).completed);
        QVERIFY(!m_tasks->getById(QStringLiteral("task-gone")));
        QVERIFY(m_tasks->getById(QStringLiteral("task-nohref")));
        QCOMPARE(server.requests().size(), 3);

        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        QCOMPARE(server.requests().size(), 4);
        QCOMPARE(server.requests().last().method, QByteArray("PROPFIND"));
    }

    // Fake: a task the calendar refuses with 403 moves, pending, to the local task list; the
    // calendar's task flag is cleared alone (a rename made meanwhile stays); the refusal is
    // reported and the sync still completes.
    void refusedTaskMovesToLocalList()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        // addCalendar() leaves the supported components unset, so the tasks of this calendar go
        // out because of this flag. It is also what the refusal has to clear.
        calendar.allowTasksOverride = true;
        QVERIFY(m_calendars->update(calendar));
        Account local;
        local.id = QStringLiteral("local");
        local.name = QStringLiteral("On this computer");
        local.type = AccountKind::Velmora;
        local.createdAt = local.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(local));
        // The target of the move: a calendar of the local account that takes VTODO only. It has to
        // exist before the sync for the refused task to find a place.
        Calendar list;
        list.id = QStringLiteral("tasks-local");
        list.accountId = local.id;
        list.url = QStringLiteral("local://calendar/tasks-local");
        list.name = QStringLiteral("Tasks");
        list.supportedComponents = QStringLiteral("[\"VTODO\"]");
        list.createdAt = list.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_calendars->insert(list));

        Task task = syncedTask(calendar.id, QStringLiteral("refused"), QString());
        task.syncStatus = SyncStatus::Pending;
        QVERIFY(m_tasks->insert(task));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        LocalHttpServer::Response refuse = reply(403, QByteArray());
        refuse.delayMs = 300;
        server.addResponse("PUT", QStringLiteral("/cal/refused.ics"), refuse);
        // The signal comes while the server still holds back its 403, so the rename falls between
        // the request and the handling of the refusal. A client that saved the calendar it started
        // with would undo the rename when clearing the flag.
        QObject::connect(&server, &LocalHttpServer::requestReceived, this, [&](const QString &path) {
            if (path == QStringLiteral("/cal/refused.ics")) {
                Calendar renamed = *m_calendars->getById(calendar.id);
                renamed.name = QStringLiteral("Renamed meanwhile");
                m_calendars->update(renamed);
            }
        });

        // sync() has spies of its own but returns only the first reason. This one counts the
        // failure signals, so a second report for the same task would be noticed.
        QSignalSpy failed(client(), &CalDavSyncClient::calendarSyncFailed);
        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().at(1).toString().contains(QLatin1StringView("moved")));
        const std::optional<Task> moved = m_tasks->getById(task.id);
        QCOMPARE(moved->calendarId, list.id);
        // The task remains pending after the move because no server has accepted it.
        QCOMPARE(moved->syncStatus, SyncStatus::Pending);
        QCOMPARE(moved->title, task.title);
        const Calendar stored = *m_calendars->getById(calendar.id);
        // Flag and name are checked on the same stored row: the flag changed by the sync, the name
        // by the rename during it.
        QVERIFY(!stored.allowTasksOverride);
        QCOMPARE(stored.name, QStringLiteral("Renamed meanwhile"));
    }

    // Fake: a resource that comes back whole without one of its instances no longer holds it:
    // the synced override goes, the series stays.
    void overrideDroppedFromItsResourceIsRemoved()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        Event master = syncedEvent(calendar.id, QStringLiteral("series"), QStringLiteral("/cal/series.ics"));
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        QVERIFY(m_events->insert(master));
        Event moved = syncedEvent(calendar.id, QStringLiteral("series"), QStringLiteral("/cal/series.ics"));
        // syncedEvent() derives the id from the uid, and both rows have the uid "series". Without
        // an id of its own the second insert would clash with the first.
        moved.id = QStringLiteral("row-moved");
        moved.recurrenceId = QStringLiteral("20260308T100000Z");
        QVERIFY(m_events->insert(moved));
        // The complete resource under a new ETag, with the rule but without an event for 8 March.
        // The missing instance is thus a statement by the server, not a partial reply.
        const QByteArray seriesOnly = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
                                      "UID:series\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000Z\r\n"
                                      "DTEND:20260301T110000Z\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Series\r\n"
                                      "END:VEVENT\r\nEND:VCALENDAR\r\n";
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"),
                           reply(207, multistatus(objectResponse("/cal/series.ics", "2", seriesOnly))));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QVERIFY(!m_events->getById(moved.id));
        const std::optional<Event> series = m_events->getById(master.id);
        QVERIFY(series);
        // The capital letter shows that the series was updated from the server; the seeded row has
        // the title "series".
        QCOMPARE(series->title, QStringLiteral("Series"));
    }

    // Fake: a pending override whose series is not stored is not sent and stays pending; the
    // other pending rows go out and the sync completes.
    void overrideWithoutItsSeriesBlocksNothing()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        // The row has a recurrence id, but no row for the series with the uid "orphan" exists.
        // Sent alone, the resource would hold an override of nothing.
        Event orphan = syncedEvent(calendar.id, QStringLiteral("orphan"), QString());
        orphan.recurrenceId = QStringLiteral("20260308T100000Z");
        orphan.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(orphan));
        Event fresh = syncedEvent(calendar.id, QStringLiteral("fresh"), QString());
        // With neither href nor ETag the row looks like an event that was never uploaded, so it
        // goes out as a new resource.
        fresh.etag.clear();
        fresh.syncStatus = SyncStatus::Pending;
        QVERIFY(m_events->insert(fresh));
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c1")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(QByteArray())));
        server.addResponse("PUT", QStringLiteral("/cal/fresh.ics"), reply(201, QByteArray(), {{"ETag", "\"f1\""}}));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(m_events->getById(fresh.id)->syncStatus, SyncStatus::Synced);
        QCOMPARE(m_events->getById(orphan.id)->syncStatus, SyncStatus::Pending);
        // PUT and DELETE are both collected, so the comparison also shows that the orphan caused
        // no write of the other kind.
        QStringList writes;
        for (const LocalHttpServer::Request &request : server.requests()) {
            if (request.method == "PUT" || request.method == "DELETE")
                writes.append(request.path);
        }
        QCOMPARE(writes, QStringList{QStringLiteral("/cal/fresh.ics")});
    }

    // Fake: a large pull is written off the GUI thread, the event loop turning meanwhile, and a
    // row the user edits while it is written keeps the edit: it is merged, then sent.
    void largePullIsWrittenOffTheGuiThread()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Calendar calendar = addCalendar(QStringLiteral("cal"), server.url(QStringLiteral("/cal/")).toString());
        // The row exists before the pull so that there is something to edit during it. Its ETag is
        // 1 and the listing has 2, so the pull wants to overwrite it. It stands near the end of
        // the listing, which leaves time for the edit to land first.
        QVERIFY(m_events->insert(syncedEvent(calendar.id, QStringLiteral("u900"), QStringLiteral("/cal/u900.ics"))));
        QByteArray responses;
        for (int n = 0; n < 1000; ++n) {
            const QByteArray uid = "u" + QByteArray::number(n);
            responses += objectResponse("/cal/" + uid + ".ics", "2", vevent(uid, "Server " + QByteArray::number(n)));
        }
        server.addResponse("PROPFIND", QStringLiteral("/cal/"), reply(207, ctagReply("c2")));
        server.addResponse("REPORT", QStringLiteral("/cal/"), reply(207, multistatus(responses)));
        server.addResponse("PUT", QStringLiteral("/cal/u900.ics"), reply(204, QByteArray(), {{"ETag", "\"m1\""}}));

        int progressReports = 0;
        int ticksWhileWriting = 0;
        bool edited = false;
        connect(client(), &CalDavSyncClient::calendarSyncProgress, this, [&] { ++progressReports; });
        // A timer with interval 0 fires whenever the event loop gets a turn. If the rows were
        // written on this thread without a break, there would be no ticks between the first and
        // the last progress report.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            // Ticks before the first report belong to the download and those after the last to the
            // push; neither says anything about the writing, so they are not counted.
            if (progressReports == 0 || progressReports >= 40)
                return;
            ++ticksWhileWriting;
            // The edit is made once, on the fourth counted tick, when writing is certainly under
            // way.
            if (edited || ticksWhileWriting < 4)
                return;
            edited = true;
            Event mine = *m_events->getById(QStringLiteral("row-u900"));
            mine.title = QStringLiteral("Mine");
            mine.syncStatus = SyncStatus::Pending;
            QVERIFY(m_events->update(mine));
        });
        ticker.start();
        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        // 40 reports for 1000 objects is one for every 25. The tick handler uses the same number
        // as the end of the writing, so the two have to change together.
        QCOMPARE(progressReports, 40);
        QVERIFY2(ticksWhileWriting >= 4, qPrintable(QString::number(ticksWhileWriting)));
        QCOMPARE(m_events->getForCalendar(calendar.id).size(), 1000);
        const std::optional<Event> mine = m_events->getById(QStringLiteral("row-u900"));
        QCOMPARE(mine->title, QStringLiteral("Mine"));
        // m1 comes from the reply to the PUT, so the edit was not only kept but also sent in the
        // same sync.
        QCOMPARE(mine->etag, QStringLiteral("m1"));
        QCOMPARE(m_events->getByUid(QStringLiteral("u901"), calendar.id)->title, QStringLiteral("Server 901"));
    }

    // Radicale, on the days the clocks change: another client's event, daily series, excluded
    // occurrence and moved occurrence at a wall time the clock skips or repeats come in at the
    // instants that wall time names; an event made here at either pass of a repeated hour goes
    // out and comes back at its own instant.
    void clockChangeDaysRoundTrip_data() { addClockChangeRows(); }
    // addClockChangeRows() supplies the cases. wall is the time on the clock in zone on date, and
    // instant the moment it stands for. repeatSeconds is the distance to the second pass of that
    // time, for example 3600 where the clock goes back an hour, and 0 where there is none.
    void clockChangeDaysRoundTrip()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, wall);
        QFETCH(QDateTime, instant);
        QFETCH(int, repeatSeconds);
        if (!startRadicale())
            return;
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        const Calendar calendar = addCalendar(QStringLiteral("cal-a"), url.toString());
        const QTimeZone tz(zone);
        const QString tzid = QString::fromLatin1(zone);
        // The date and time are joined in UTC purely for formatting. UTC has no gaps, so a wall
        // time that the zone skips is printed as given and not shifted.
        const auto stamp = [](const QDate &day, const QTime &time) {
            return QDateTime(day, time, Qt::UTC).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
        };
        // No VTIMEZONE is included, so the client has to know the zone by its TZID alone.
        const auto resource = [](const QString &body) {
            return (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n") + body
                    + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
        };
        const QString onDay = QStringLiteral("TZID=%1:%2\r\n").arg(tzid, stamp(date, wall));
        // A series that begins three days earlier with COUNT=7 runs from date - 3 to date + 3. The
        // day of the clock change is its fourth occurrence, so the start itself is at a normal
        // time and the change is met during expansion.
        const QString earlier = QStringLiteral("TZID=%1:%2\r\n").arg(tzid, stamp(date.addDays(-3), wall));
        const QString head = QStringLiteral("BEGIN:VEVENT\r\nDTSTAMP:20270101T000000Z\r\nUID:");
        QVERIFY(putObject(url, QStringLiteral("single.ics"), resource(
            head + QStringLiteral("single\r\nDTSTART;") + onDay + QStringLiteral("DURATION:PT1H\r\nSUMMARY:Single\r\nEND:VEVENT\r\n"))));
        QVERIFY(putObject(url, QStringLiteral("daily.ics"), resource(
            head + QStringLiteral("daily\r\nDTSTART;") + onDay
            + QStringLiteral("DURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"))));
        // The excluded occurrence is named by its wall time. It takes effect only if that time and
        // the expanded occurrence lead to the same instant, which is what goes wrong easily on a
        // day with a gap or a repeat.
        QVERIFY(putObject(url, QStringLiteral("excluded.ics"), resource(
            head + QStringLiteral("excluded\r\nDTSTART;") + earlier
            + QStringLiteral("DURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=7\r\nEXDATE;") + onDay
            + QStringLiteral("SUMMARY:Excluded\r\nEND:VEVENT\r\n"))));
        // The override replaces the occurrence at the critical wall time and moves it to 09:00 on
        // the same day. As with the exclusion, a wrong instant for the recurrence id would leave
        // the original in place.
        QVERIFY(putObject(url, QStringLiteral("moved.ics"), resource(
            head + QStringLiteral("moved\r\nDTSTART;") + earlier
            + QStringLiteral("DURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=7\r\nSUMMARY:Series\r\nEND:VEVENT\r\n")
            + head + QStringLiteral("moved\r\nRECURRENCE-ID;") + onDay
            + QStringLiteral("DTSTART;TZID=%1:%2\r\nDURATION:PT30M\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n")
                  .arg(tzid, stamp(date, QTime(9, 0))))));

        const Outcome pulled = sync(calendar);
        QVERIFY2(pulled.completed, qPrintable(pulled.reason));
        const QList<Event> rows = m_events->getForCalendar(calendar.id);
        // Four resources give five rows, since the moved resource has a row for the series and one
        // for its changed instance.
        QCOMPARE(rows.size(), 5);
        const auto row = [&](const QString &uid) {
            for (const Event &event : rows) {
                if (event.uid == uid && event.recurrenceId.isEmpty())
                    return event;
            }
            return Event();
        };
        QCOMPARE(row(QStringLiteral("single")).startTime.toUTC(), instant);
        QCOMPARE(row(QStringLiteral("daily")).startTime.toUTC(), instant);
        const QList<Event> shown = expandRecurrences(rows, instant.addDays(-1), instant.addDays(1));
        QStringList onThatDay;
        for (const Event &event : shown) {
            if (event.startTime.toTimeZone(tz).date() == date)
                onThatDay.append(event.title + QLatin1Char('@') + event.startTime.toUTC().toString(Qt::ISODate));
        }
        onThatDay.sort();
        const QString at = instant.toString(Qt::ISODate);
        // After sorting by title three entries remain. An "Excluded" entry would mean the
        // exclusion missed, and a "Series" entry that the override did not replace its occurrence.
        QCOMPARE(onThatDay, QStringList({QStringLiteral("Daily@") + at,
                                         QStringLiteral("Moved@") + zonedWallTime(date, QTime(9, 0), tz).toUTC().toString(Qt::ISODate),
                                         QStringLiteral("Single@") + at}));

        // A daily series keeps its wall time on its later days, also when its first day skips it.
        const auto checkDaily = [&](const QString &calendarId, const QString &uid, const char *how) {
            QList<Event> series;
            for (const Event &event : m_events->getForCalendar(calendarId)) {
                if (event.uid == uid)
                    series.append(event);
            }
            const QList<Event> days = expandRecurrences(series, instant.addDays(-1), instant.addDays(4));
            QVERIFY2(days.size() == 3, how);
            // The first day is compared as an instant, because on a skipped time the clock shows
            // something other than wall. The later days are compared by what the clock shows.
            QVERIFY2(days.first().startTime.toUTC() == instant, how);
            for (int day = 1; day < 3; ++day) {
                const QDateTime shown = days.at(day).startTime.toTimeZone(tz);
                QVERIFY2(shown.date() == date.addDays(day) && shown.time() == wall,
                         qPrintable(QStringLiteral("%1: day %2 at %3")
                                    .arg(QLatin1String(how), QString::number(day), shown.toString(Qt::ISODate))));
            }
        };
        checkDaily(calendar.id, QStringLiteral("daily"), "pulled");

        // Made here, at each pass of the wall time; read back through a second calendar.
        QList<QDateTime> passes{instant};
        // The repeated hour has two instants for one wall time, and an event is made for each. In
        // local form they look alike, so only comparing in UTC tells them apart after the round
        // trip.
        if (repeatSeconds > 0)
            passes.append(instant.addSecs(repeatSeconds));
        for (const QDateTime &pass : std::as_const(passes)) {
            Event event;
            // The number of seconds makes the ids differ between the two passes; an id from the
            // wall time would be the same for both.
            event.id = QStringLiteral("here-") + QString::number(pass.toSecsSinceEpoch());
            event.calendarId = calendar.id;
            event.uid = event.id + QStringLiteral("@test");
            event.title = QStringLiteral("Here");
            event.timezone = tzid;
            event.startTime = pass.toTimeZone(tz);
            event.endTime = pass.addSecs(1800).toTimeZone(tz);
            event.syncStatus = SyncStatus::Pending;
            event.created = event.lastModified = QDateTime::currentDateTimeUtc();
            QVERIFY(m_events->insert(event));
        }
        // A daily series made here at the wall time, as the form enters it.
        Event daily;
        daily.id = QStringLiteral("here-daily");
        daily.calendarId = calendar.id;
        daily.uid = daily.id + QStringLiteral("@test");
        daily.title = QStringLiteral("Here daily");
        daily.timezone = tzid;
        daily.startTime = instant;
        // An instant alone cannot say that the user meant a time the clock skips that day. The
        // intended wall time is kept beside it in that case, and an invalid QTime otherwise, so
        // the later days can return to it.
        daily.skippedStartTime = zonedWallTimeKind(date, wall, tz) == WallTimeKind::Skipped ? wall : QTime();
        daily.endTime = instant.addSecs(3600);
        daily.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=3");
        daily.syncStatus = SyncStatus::Pending;
        daily.created = daily.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(daily));
        // Checked before the push as well, so that a wrong expansion of the local row is not
        // mistaken for a fault of the round trip.
        checkDaily(calendar.id, daily.uid, "made here");
        QVERIFY(sync(*m_calendars->getById(calendar.id)).completed);
        QString pushed;
        for (const CalDavParse::CalendarObject &object : serverObjects(url)) {
            if (object.calendarData.contains(daily.uid))
                pushed = object.calendarData;
        }
        pushed.remove(QLatin1Char('\r'));
        // With carriage returns removed, the line break at the end pins down the whole line. The
        // start has to be written at the wall time itself, also when it does not exist on that
        // day, because another client derives the later days from it.
        QVERIFY2(pushed.contains(QStringLiteral("DTSTART;TZID=%1:%2\n").arg(tzid, stamp(date, wall))),
                 qPrintable(pushed));
        const Calendar second = addCalendar(QStringLiteral("cal-b"), url.toString());
        QVERIFY(sync(second).completed);
        checkDaily(second.id, daily.uid, "made here and read back");
        checkDaily(second.id, QStringLiteral("daily"), "read again");
        for (const QDateTime &pass : std::as_const(passes)) {
            const QString uid = QStringLiteral("here-") + QString::number(pass.toSecsSinceEpoch()) + QStringLiteral("@test");
            const std::optional<Event> back = m_events->getByUidAndRecurrenceId(uid, second.id, QString());
            QVERIFY2(back, qPrintable(uid));
            // Start and end are compared as instants, so an event on the second pass that came
            // back on the first would be off by repeatSeconds and fail.
            QCOMPARE(back->startTime.toUTC(), pass);
            QCOMPARE(back->endTime->toUTC(), pass.addSecs(1800));
        }
        if (repeatSeconds > 0)
            secondPassSeriesRoundTrip(url, tz, date, wall, instant.addSecs(repeatSeconds));
    }

private:
    // A daily series made here on the later pass of a repeated wall time goes out, comes back
    // through another calendar and, after another client renames it there, is pulled again: its
    // first day stays on that pass and every later one, after the next spring change too, is at
    // the wall time.
    void secondPassSeriesRoundTrip(const QUrl &url, const QTimeZone &tz, const QDate &date, const QTime &wall,
                                   const QDateTime &secondPass)
    {
        Event series;
        series.id = QStringLiteral("here-later");
        // cal-a and cal-b are the rows clockChangeDaysRoundTrip() has created for the same
        // collection, so this can run only from there and after both exist.
        series.calendarId = QStringLiteral("cal-a");
        series.uid = series.id + QStringLiteral("@test");
        series.title = QStringLiteral("Night round");
        series.timezone = QString::fromLatin1(tz.id());
        series.startTime = secondPass.toTimeZone(tz);
        series.endTime = series.startTime.addSecs(1800);
        // 200 days are more than half a year, which takes the series from the day a clock goes
        // back past the next time it goes forward.
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=200");
        series.syncStatus = SyncStatus::Pending;
        series.created = series.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(series));
        const auto check = [&](const QString &calendarId, const QString &title, const char *how) {
            QList<Event> rows;
            for (const Event &event : m_events->getForCalendar(calendarId)) {
                if (event.uid == series.uid)
                    rows.append(event);
            }
            // The window of 210 days is longer than the series, so all 200 occurrences have to
            // appear and an extra one would be noticed as well.
            const QList<Event> days = expandRecurrences(rows, secondPass.addDays(-1), secondPass.addDays(210));
            QVERIFY2(days.size() == 200, qPrintable(QStringLiteral("%1: %2 days").arg(QLatin1String(how)).arg(days.size())));
            QVERIFY2(days.first().startTime.toUTC() == secondPass && days.first().title == title, how);
            // Day 0 is left out because it sits on the second pass, while the later days follow
            // from the wall time. For them zonedWallTime() gives the expected instant, which also
            // covers a spring day on which that time is skipped.
            for (qsizetype day = 1; day < days.size(); ++day) {
                const QDateTime meant = zonedWallTime(date.addDays(day), wall, tz);
                QVERIFY2(days.at(day).startTime.toUTC() == meant.toUTC() && days.at(day).title == title,
                         qPrintable(QStringLiteral("%1: day %2 at %3, meant %4")
                                        .arg(QLatin1String(how)).arg(day)
                                        .arg(days.at(day).startTime.toTimeZone(tz).toString(Qt::ISODate),
                                             meant.toString(Qt::ISODate))));
            }
        };
        QVERIFY(sync(*m_calendars->getById(QStringLiteral("cal-a"))).completed);
        check(QStringLiteral("cal-a"), series.title, "made here and pushed");
        QVERIFY(sync(*m_calendars->getById(QStringLiteral("cal-b"))).completed);
        check(QStringLiteral("cal-b"), series.title, "read back");

        QString name;
        QString text;
        for (const CalDavParse::CalendarObject &object : serverObjects(url)) {
            if (object.calendarData.contains(series.uid)) {
                // The client chose the resource name when it uploaded the series, so it is taken
                // from the listing instead of being assumed.
                name = object.href.section(QLatin1Char('/'), -1);
                text = object.calendarData;
            }
        }
        QVERIFY(!name.isEmpty());
        // Only the summary is replaced in the server's own text, as another client would do.
        // Whatever the upload used to mark the second pass stays in, and the pull has to
        // understand it again.
        text.replace(QStringLiteral("SUMMARY:Night round"), QStringLiteral("SUMMARY:Night round (renamed)"));
        QVERIFY(putObject(url, name, text.toUtf8()));
        QVERIFY(sync(*m_calendars->getById(QStringLiteral("cal-a"))).completed);
        check(QStringLiteral("cal-a"), QStringLiteral("Night round (renamed)"), "renamed elsewhere and pulled");
    }

    // Returns false once it has recorded a skip or a failure, and the caller must then return at
    // once. Each call makes a new server with the user and one collection, so the tests do not see
    // each other's objects.
    bool startRadicale()
    {
        if (!RadicaleServer::isAvailable()) {
            // The QSKIP macro contains a plain return and cannot be used in a function that
            // returns bool. Calling the function behind it and returning false has the same effect
            // once the caller returns too; the same goes for the failure below.
            QTest::qSkip("radicale is not installed (scripts/setup.sh installs it)", __FILE__, __LINE__);
            return false;
        }
        m_radicale = std::make_unique<RadicaleServer>();
        m_radicale->addUser(user, password);
        // The collection accepts events and tasks. The tests for either kind use it under the name
        // "home", which must match the one they pass to collectionUrl().
        m_radicale->addCalendar(user, QStringLiteral("home"), QStringLiteral("Home"), QString(),
                                {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
        if (!m_radicale->start()) {
            QTest::qFail(qPrintable(m_radicale->errorString()), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // The new row has no ctag, no sync token and no component list. Its first sync therefore does
    // a full pull, and tests that need another state set it and call update().
    Calendar addCalendar(const QString &id, const QString &url)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = url;
        calendar.name = id;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        // A QVERIFY would return without a value here, so a failed insert is only printed. The
        // test then fails at its first use of the stored row.
        if (!m_calendars->insert(calendar))
            qWarning() << "calendar insert failed";
        return calendar;
    }

    // A row as an earlier sync would have left it, with ETag 1. The status is left at its default,
    // so a test that wants it sent sets it to pending. The id is "row-" plus the uid, which some
    // tests use to find it again.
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

    Task syncedTask(const QString &calendarId, const QString &uid, const QString &href)
    {
        Task task;
        task.id = QStringLiteral("task-") + uid;
        task.calendarId = calendarId;
        task.uid = uid;
        task.href = href;
        // An ETag belongs to a resource on the server, so a task without an href gets none.
        // syncedEvent() differs here: it sets the ETag in any case.
        task.etag = href.isEmpty() ? QString() : QStringLiteral("1");
        task.title = uid;
        task.created = task.lastModified = QDateTime::currentDateTimeUtc();
        return task;
    }

    // Built on first use, after init() has opened the stores, and kept for the rest of the test,
    // so settings such as the transfer timeout last until cleanup(). It has no conflict store; a
    // test that needs one puts its own client into m_client.
    CalDavSyncClient *client()
    {
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(
                CalDavSyncStores{m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(),
                                 m_accounts.get()});
        }
        return m_client.get();
    }

    Outcome sync(const Calendar &calendar)
    {
        // Both spies exist before the sync starts, so a signal sent while syncCalendar() is still
        // running is counted too.
        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        QSignalSpy failed(client(), &CalDavSyncClient::calendarSyncFailed);
        client()->syncCalendar(calendar, QString(), user, password, QString());
        Outcome outcome;
        // A sync that reports nothing within 20 seconds yields an Outcome with both flags false.
        // Checks for completion and for failure then both fail, so a hang cannot pass for either.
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

    // Reads the collection with a transport of its own, so the result does not depend on what the
    // sync client believes it has sent. On a timeout the list is empty, and the callers notice
    // through their check of its size.
    QList<CalDavParse::CalendarObject> serverObjects(const QUrl &url, const QString &component = QStringLiteral("VEVENT"))
    {
        CalDavClient transport;
        transport.setCredentials(user, password);
        QList<CalDavParse::CalendarObject> objects;
        bool done = false;
        transport.report(url, CalDavParse::calendarQueryBody({}, {}, component), 1,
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
        return writeOnServer([&](CalDavClient &transport, const CalDavClient::Callback &done) {
            // The name is resolved relative to the collection, which works only if its address
            // ends with a slash; otherwise the last part of the path would be replaced by the
            // name.
            transport.put(collection.resolved(QUrl(name)), body, QStringLiteral("text/calendar; charset=utf-8"), done);
        });
    }

    bool deleteObject(const QUrl &collection, const QString &name)
    {
        return writeOnServer([&](CalDavClient &transport, const CalDavClient::Callback &done) {
            transport.deleteResource(collection.resolved(QUrl(name)), done);
        });
    }

    // Sends one change straight to the server, outside the sync client. A request that gets no
    // HTTP answer (a loaded machine can drop the first connection to a fresh server) is sent
    // once more; whatever still fails is printed with the server's log.
    template<typename Send>
    bool writeOnServer(Send send)
    {
        CalDavClient::Response last;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new transport for each attempt means a new connection, so a dropped one is not
            // used again.
            CalDavClient transport;
            transport.setCredentials(user, password);
            bool answered = false;
            send(transport, [&](const CalDavClient::Response &response) {
                last = response;
                answered = true;
            });
            // If no callback came within a minute, a second wait is not worth it. The loop ends
            // with the default response, and the function reports a failure.
            if (!QTest::qWaitFor([&] { return answered; }, 60000))
                break;
            // Status 0 stands for a request without an HTTP answer and is the one case that is
            // repeated. Any real status, an error included, is the server's decision and ends the
            // loop.
            if (last.status != 0)
                break;
        }
        if (last.status >= 200 && last.status < 300)
            return true;
        qWarning("server write failed: status %d, %s\n%s", last.status, qPrintable(last.error),
                 m_radicale ? m_radicale->log().constData() : "");
        return false;
    }

    // Empty until client() is first called. It points into the stores of the current test, which
    // is why cleanup() resets it before they are closed.
    std::unique_ptr<CalDavSyncClient> m_client;
    // Set by startRadicale() and replaced on its next call; null in a run that has not used
    // Radicale yet, which writeOnServer() checks before reading the log.
    std::unique_ptr<RadicaleServer> m_radicale;
};

// The class is declared with Q_OBJECT in a source file, so the generated moc code has to be
// included at the end, where the class is already known.
CALENDAR_TEST_MAIN(TestCalDavSync)
#include "tst_caldavsync.moc"
