// The invitations among the stored events and the answers to them: locally for CalDAV events
// (the next push carries the new participation status to Radicale), through Google and
// Microsoft fakes for theirs.
#include "account/inmemorytokenstore.h"
#include "app/invitationsservice.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalwriter.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/providerfake.h"
#include "support/radicaleserver.h"
#include "support/storedsignin.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using Invitations::Service;

namespace {

const QString me = QStringLiteral("me@example.com");

// Leaves eventId empty for addEvent to fill in once the event's id is known. The fresh id keeps
// two entries with the same address apart, which the tests with a doubly listed attendee depend
// on.
Attendee attendee(const QString &email, const QString &status, const QString &name = QString())
{
    Attendee a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.email = email;
    a.name = name;
    a.status = status;
    return a;
}

} // namespace

class TestInvitations : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    // Shared by the token stores that the factory in init hands out, so a sign-in saved through
    // one store is found by another opened later.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<ProviderTokens> m_tokens;
    std::unique_ptr<ProviderFake> m_google;
    std::unique_ptr<ProviderFake> m_graph;
    std::unique_ptr<Service> m_service;

    // The id doubles as the account's name and as the end of its token key. A failing QVERIFY in
    // here returns from this helper alone; the calling test records the failure but carries on.
    void addAccount(const QString &id, AccountKind type, const QString &username)
    {
        Account account;
        account.id = id;
        account.name = id;
        account.type = type;
        account.username = username;
        QVERIFY(m_accounts->insert(account));
        // A CalDAV account also gets an entry, under the Microsoft prefix, since only Google is
        // told apart here. The expiry an hour ahead keeps the access token current for the length
        // of a test.
        storeSignIn(*m_tokens, (type == AccountKind::Google ? "google-tokens-" : "microsoft-tokens-") + id,
                    {"at", "rt", QDateTime::currentDateTimeUtc().addSecs(3600)});
    }
    void addCalendar(const QString &id, const QString &accountId, bool visible = true, const QString &url = QString())
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = accountId;
        calendar.name = id;
        // The one field serves the different kinds of account: the Google and Microsoft tests put
        // the fake's calendarId here, the CalDAV server test the collection's address.
        calendar.url = url.isEmpty() ? QStringLiteral("cal-1") : url;
        calendar.isVisible = visible;
        QVERIFY(m_calendars->insert(calendar));
    }
    // An event of `calendarId` from `start` for an hour (no end when `hours` is 0).
    Event addEvent(const QString &id, const QString &calendarId, const QDateTime &start, int hours,
                   const QList<Attendee> &attendees, const QString &status = QStringLiteral("confirmed"))
    {
        Event event;
        event.id = id;
        event.uid = id + "@test";
        event.calendarId = calendarId;
        event.title = id;
        event.status = status;
        event.startTime = start;
        // With 0 hours endTime stays unset rather than equal to the start, which is the case the
        // "no end" event needs.
        if (hours > 0)
            event.endTime = start.addSecs(hours * 3600);
        event.attendees = attendees;
        for (Attendee &a : event.attendees)
            a.eventId = id;
        // The fakes must hold their copy under this same id: event "e" here is "p-e" in putEvent,
        // failNext and the request paths.
        event.providerEventId = "p-" + id;
        // A minute in the past, so that a time stamped during the test is later than both.
        event.created = event.lastModified = QDateTime::currentDateTimeUtc().addSecs(-60);
        // Starting out synced is what gives the later checks meaning: a CalDAV answer has to turn
        // this into pending, while a Google answer has to leave it alone.
        event.syncStatus = SyncStatus::Synced;
        m_events->insert(event);
        return event;
    }
    // Keeps the order of the list, so comparing the result checks the service's sorting as well as
    // its selection.
    QStringList ids(const QList<Event> &events) const
    {
        QStringList result;
        for (const Event &event : events)
            result << event.id;
        return result;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        QVERIFY(m_db->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_db->database());
        m_calendars = std::make_unique<CalendarRepository>(m_db->database());
        m_events = std::make_unique<EventRepository>(m_db->database());
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        // The lambda holds its own reference to the vault and makes a new store per call, all of
        // them reading and writing the same tokens.
        m_tokens = std::make_unique<ProviderTokens>(
            [vault = m_vault] { return std::make_unique<VelAccount::InMemoryTokenStore>("test", vault); },
            m_accounts.get(), nullptr);
        m_google = std::make_unique<ProviderFake>(ProviderFake::Api::Google);
        m_graph = std::make_unique<ProviderFake>(ProviderFake::Api::Graph);
        // Sign-in, token and API addresses all lead to the given fake, so the service's requests
        // stay on this machine.
        const auto parts = [this](ProviderFake *fake) {
            return ProviderSyncParts{m_events.get(), m_calendars.get(), m_accounts.get(), m_tokens.get(),
                                     OAuthClient{"id", "secret", fake->url("/auth"), fake->url("/token")}, fake->base()};
        };
        m_service = std::make_unique<Service>(Invitations::ServiceParts{m_events.get(), m_calendars.get(), m_accounts.get(),
                                                                        parts(m_google.get()), parts(m_graph.get())},
                                              nullptr);
    }
    void cleanup()
    {
        // The service goes first because it holds raw pointers to the repositories and tokens, and
        // the database goes last because the repositories were built on it. Another order would
        // leave pointers to freed objects.
        m_service.reset();
        m_graph.reset();
        m_google.reset();
        m_tokens.reset();
        m_events.reset();
        m_calendars.reset();
        m_accounts.reset();
        m_db.reset();
    }

    void ownAddressesAreAccountsWithAnAddress()
    {
        addAccount("a", AccountKind::CalDav, "Me@Example.com");
        // A username without "@" is a login, not an address, and must not appear in the result.
        addAccount("b", AccountKind::CalDav, "just-a-login");
        QCOMPARE(m_service->ownAddresses(), QSet<QString>{me});
    }

    void noAddressNoInvitations()
    {
        addAccount("a", AccountKind::CalDav, "login-without-at");
        addCalendar("c", "a");
        // The attendee equals the account's username exactly, so a plain comparison would match;
        // the event stays out because the username is no address.
        addEvent("e", "c", QDateTime::currentDateTime().addDays(1), 1, {attendee("login-without-at", "needs-action")});
        QVERIFY(m_service->invitations().pending.isEmpty());
        QVERIFY(m_service->invitations().past.isEmpty());
        QCOMPARE(m_service->pendingCount(), 0);
    }

    void listsPendingAndPast()
    {
        addAccount("a", AccountKind::CalDav, me);
        addCalendar("c", "a");
        addCalendar("hidden", "a", false);
        const QDateTime now = QDateTime::currentDateTime();
        // Both the address and the status are in upper case, and the event must still count as
        // pending.
        addEvent("soon", "c", now.addSecs(3600), 1, {attendee("ME@example.com", "NEEDS-ACTION")});
        addEvent("later", "c", now.addDays(2), 1, {attendee(me, "needs-action")});
        addEvent("ended", "c", now.addDays(-2), 1, {attendee(me, "needs-action")});
        addEvent("answered", "c", now.addDays(3), 1, {attendee(me, "tentative")});
        // Began an hour ago and has no end: it counts as over from its start and belongs in the
        // past list, though unanswered.
        addEvent("no end", "c", now.addSecs(-3600), 0, {attendee(me, "needs-action")});
        addEvent("not mine", "c", now.addDays(1), 1, {attendee("other@example.com", "needs-action")});
        addEvent("hidden calendar", "hidden", now.addDays(1), 1, {attendee(me, "needs-action")});
        addEvent("cancelled", "c", now.addDays(1), 1, {attendee(me, "needs-action")}, "cancelled");
        // This event and the next lie outside the period the service looks at, so they appear in
        // neither list, unlike "ended" two days back and "later" two days ahead.
        addEvent("long ago", "c", now.addDays(-91), 1, {attendee(me, "needs-action")});
        addEvent("far ahead", "c", now.addDays(366), 1, {attendee(me, "needs-action")});
        // Listed twice: the first in the record's order (by name) decides.
        addEvent("twice", "c", now.addDays(4), 1,
                 {attendee("ME@EXAMPLE.COM", "accepted", "A"), attendee(me, "needs-action", "B")});
        const Invitations::InvitationLists lists = m_service->invitations();
        // Pending means unanswered and not yet over, soonest first.
        QCOMPARE(ids(lists.pending), (QStringList{"soon", "later"}));
        // Past takes in answered invitations even when the event is still to come, latest start
        // first: "twice" in 4 days, "answered" in 3, "no end" an hour ago, "ended" 2 days ago.
        QCOMPARE(ids(lists.past), (QStringList{"twice", "answered", "no end", "ended"}));
        QCOMPARE(m_service->pendingCount(), 2);
    }

    void everyChangeNoticeIsForwarded()
    {
        QSignalSpy changed(m_service.get(), &Service::invitationsChanged);
        // The signals are emitted by hand, without touching the database. Counting right after
        // them shows that the notices are passed on at once and not merged: two in, two out.
        emit m_events->eventsChanged({"x"}, ChangeOrigin::Sync);
        emit m_accounts->accountsChanged();
        QCOMPARE(changed.size(), 2);
    }

    // A CalDAV answer is stored pending, in both attendees that carry the address and in the
    // event's text.
    void localAnswerIsPendingAndInTheText()
    {
        addAccount("a", AccountKind::CalDav, me);
        addCalendar("c", "a");
        Event event = addEvent("e", "c", QDateTime::currentDateTime().addDays(1), 1,
                               {attendee("ME@example.com", "needs-action", "A"), attendee(me, "needs-action", "B"),
                                attendee("org@example.com", "accepted", "C")});
        // addEvent stores no iCalendar text, so it is generated from the stored row; without it
        // there would be no PARTSTAT for the answer to rewrite.
        event.rawIcalendar = eventToIcs(*m_events->getById("e"));
        QVERIFY(m_events->update(event));
        QSignalSpy changed(m_service.get(), &Service::invitationsChanged);
        QVERIFY(m_service->respond("e", me, "accepted"));
        // Read without waiting, since a CalDAV answer is already stored when respond returns.
        const Event stored = *m_events->getById("e");
        QCOMPARE(stored.syncStatus, SyncStatus::Pending);
        QStringList statuses;
        for (const Attendee &a : stored.attendees)
            statuses << a.status;
        QCOMPARE(statuses, (QStringList{"accepted", "accepted", "accepted"}));
        QVERIFY(stored.rawIcalendar.count("PARTSTAT=ACCEPTED") >= 2);
        QVERIFY(changed.size() >= 1);
        // False means nothing was there to answer: first an address that is not among the
        // attendees, then an unknown event.
        QVERIFY(!m_service->respond("e", "stranger@example.com", "accepted"));
        QVERIFY(!m_service->respond("missing", me, "accepted"));
    }

    // Google gets its own word; after its confirmation the row holds the answer and Google's
    // ETag, and stays synced.
    void googleAnswerStoredAfterConfirmation_data()
    {
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("sent");
        QTest::newRow("accepted") << "accepted" << "accepted";
        QTest::newRow("needs-action") << "needs-action" << "needsAction";
    }
    void googleAnswerStoredAfterConfirmation()
    {
        QFETCH(QString, response);
        QFETCH(QString, sent);
        addAccount("g", AccountKind::Google, me);
        addCalendar("c", "g", true, m_google->calendarId);
        addEvent("e", "c", QDateTime::currentDateTime().addDays(1), 1, {attendee(me, "tentative")});
        // The fake starts with the same "tentative" as the local row, so both data rows bring
        // about a real change.
        m_google->putEvent(QJsonObject{{"id", "p-e"},
                                       {"summary", "e"},
                                       {"attendees", QJsonArray{QJsonObject{{"email", me}, {"responseStatus", "tentative"}}}}});
        QVERIFY(m_service->respond("e", me, response));
        // The insert's own change notice may arrive first: wait for the stored answer itself.
        QTRY_COMPARE(m_events->getById("e")->attendees.first().status, response);
        QVERIFY(!m_google->requestsOf("PATCH").isEmpty());
        const QJsonObject patched = QJsonDocument::fromJson(m_google->requestsOf("PATCH").constLast().body).object();
        // The local "needs-action" has to go out as "needsAction"; "accepted" is the same word on
        // both sides.
        QCOMPARE(patched.value("attendees").toArray().first().toObject().value("responseStatus").toString(), sent);
        const Event stored = *m_events->getById("e");
        QCOMPARE(stored.attendees.first().status, response);
        QCOMPARE(stored.etag, m_google->event("p-e").value("etag").toString());
        QCOMPARE(stored.syncStatus, SyncStatus::Synced);
    }

    void providerRefusalChangesNothing()
    {
        addAccount("g", AccountKind::Google, me);
        addCalendar("c", "g", true, m_google->calendarId);
        addEvent("e", "c", QDateTime::currentDateTime().addDays(1), 1, {attendee(me, "needs-action")});
        m_google->putEvent(QJsonObject{{"id", "p-e"},
                                       {"attendees", QJsonArray{QJsonObject{{"email", me}}}}});
        m_google->failNext("PATCH", "p-e", 403);
        QSignalSpy failed(m_service.get(), &Service::respondFailed);
        // True says only that the answer was taken up. The refusal arrives later, through
        // respondFailed.
        QVERIFY(m_service->respond("e", me, "declined"));
        QTRY_COMPARE(failed.size(), 1);
        // Leaves time for a second failure signal to show up, as one refusal must be reported
        // once.
        QTest::qWait(50);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(m_events->getById("e")->attendees.first().status, "needs-action");
    }

    void microsoftAnswers()
    {
        addAccount("m", AccountKind::Microsoft, me);
        addCalendar("c", "m", true, m_graph->calendarId);
        addEvent("e", "c", QDateTime::currentDateTime().addDays(1), 1, {attendee(me, "needs-action")});
        m_graph->putEvent(QJsonObject{{"id", "p-e"}, {"subject", "e"}});
        QSignalSpy failed(m_service.get(), &Service::respondFailed);
        // Refused before anything is sent: the signal is already there when respond returns, with
        // no wait needed, and the fake has seen no request. The return value is still true.
        QVERIFY(m_service->respond("e", me, "needs-action"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 "Microsoft accounts can't take back a response. Accept, decline, or answer tentatively instead.");
        QCOMPARE(m_graph->requests().size(), 0);

        QSignalSpy changed(m_service.get(), &Service::invitationsChanged);
        QVERIFY(m_service->respond("e", me, "tentative"));
        QTRY_VERIFY(changed.size() >= 1);
        // The sign-in is read off the GUI thread first.
        QTRY_VERIFY(!m_graph->requestsOf("POST").isEmpty());
        // Graph takes the answer as an action in the path, not as a status word in the body.
        QVERIFY(m_graph->requestsOf("POST").constLast().path.endsWith("/p-e/tentativelyAccept"));
        // Stored once Graph's reply is in.
        QTRY_COMPARE(m_events->getById("e")->attendees.first().status, "tentative");
        const Event stored = *m_events->getById("e");
        // No ETag is kept after a Microsoft answer, whereas the Google test finds the provider's
        // new one in the row.
        QCOMPARE(stored.etag, QString());
    }

    // The answer to a CalDAV invitation reaches the server as the attendee's PARTSTAT.
    void caldavAnswerReachesTheServer()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        RadicaleServer radicale;
        radicale.addUser("alice", "pw");
        radicale.addCalendar("alice", "home", "Home", QString(), {"VEVENT"});
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        const QUrl url = radicale.collectionUrl("alice", "home");
        addAccount("a", AccountKind::CalDav, me);
        addCalendar("c", "a", true, url.toString());
        // Two days ahead, so the pulled invitation is neither over nor too far off to count as
        // pending.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(2);
        // X-KEEP is a parameter the app has no meaning for; it is here to show that answering
        // rewrites PARTSTAT and leaves the rest of the ATTENDEE line in place.
        const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:inv@test\r\n"
                               "DTSTAMP:20260101T000000Z\r\nDTSTART:" + start.toString("yyyyMMdd'T'HHmmss'Z'").toLatin1()
            + "\r\nDTEND:" + start.addSecs(3600).toString("yyyyMMdd'T'HHmmss'Z'").toLatin1()
            + "\r\nSUMMARY:Review\r\nORGANIZER:mailto:org@example.com\r\nATTENDEE;PARTSTAT=NEEDS-ACTION;X-KEEP=1:mailto:"
            + me.toLatin1() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // A connection apart from the sync client's, used to place the invitation on the server
        // and later to read back what the server really holds.
        CalDavClient transport;
        transport.setCredentials("alice", "pw");
        bool put = false;
        transport.put(QUrl(url.toString() + "inv.ics"), ics, "text/calendar; charset=utf-8",
                      [&](const CalDavClient::Response &) { put = true; });
        QTRY_VERIFY(put);

        TaskRepository tasks(m_db->database());
        CalDavSyncClient client(CalDavSyncStores{m_db->database(), m_events.get(), &tasks, m_calendars.get(),
                                                 m_accounts.get(), nullptr},
                                nullptr);
        // One spy covers both syncs, so the count to wait for is 1 after the pull and 2 after the
        // push.
        QSignalSpy completed(&client, &CalDavSyncClient::calendarSyncCompleted);
        client.syncCalendar(*m_calendars->getById("c"), QString(), "alice", "pw", QString());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 20000);
        const Event pulled = *m_events->getByUidAndRecurrenceId("inv@test", "c", QString());
        QCOMPARE(m_service->pendingCount(), 1);

        QVERIFY(m_service->respond(pulled.id, me, "accepted"));
        // respond has only marked the row pending; this second sync carries the answer to the
        // server and makes the row synced again.
        client.syncCalendar(*m_calendars->getById("c"), QString(), "alice", "pw", QString());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 20000);
        QCOMPARE(m_events->getById(pulled.id)->syncStatus, SyncStatus::Synced);
        QCOMPARE(m_service->pendingCount(), 0);

        QString stored;
        transport.report(url, CalDavParse::calendarQueryBody({}, {}, "VEVENT"), 1, [&](const CalDavClient::Response &r) {
            const QList<CalDavParse::CalendarObject> objects = CalDavParse::parseCalendarObjects(r.body, url);
            // "none" ends the wait below even when the server returns no object, so the test fails
            // on the PARTSTAT check with that word as its message instead of timing out.
            stored = objects.isEmpty() ? QStringLiteral("none") : objects.first().calendarData;
        });
        QTRY_VERIFY(!stored.isEmpty());
        // iCalendar folds long lines with a line break and a space, which could fall inside
        // "PARTSTAT=ACCEPTED"; the folds are removed before searching.
        const QString text = QString(stored).remove(QRegularExpression("\r?\n "));
        QVERIFY2(text.contains("PARTSTAT=ACCEPTED"), qPrintable(stored));
        QVERIFY2(text.contains("X-KEEP=1"), qPrintable(stored));
    }
};

CALENDAR_TEST_MAIN(TestInvitations)
#include "tst_invitations.moc"
