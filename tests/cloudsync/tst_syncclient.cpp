#include "cloudsync/calendaridentity.h"
#include "cloudsync/syncclient.h"
#include "cloudsyncfixture.h"
#include "storage/sqltransaction.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>

using Velmora::SyncClient;

namespace {

struct SyncOutcome
{
    bool completed = false;
    int eventCount = -1;
    QString reason;
};

// One syncCalendar of the calendar as stored now, to its end.
SyncOutcome syncOnce(Device &device, SyncApi &api, const QString &calendarId)
{
    SyncClient client(device.stores(), &api.api);
    SyncOutcome outcome;
    int ends = 0;
    QObject::connect(&client, &SyncClient::calendarSyncCompleted, [&](const QString &, int count) {
        outcome.completed = true;
        outcome.eventCount = count;
        ++ends;
    });
    QObject::connect(&client, &SyncClient::calendarSyncFailed, [&](const QString &, const QString &reason) {
        outcome.reason = reason;
        ++ends;
    });
    client.syncCalendar(*device.calendars.getById(calendarId));
    if (!QTest::qWaitFor([&] { return ends > 0; }, 10000))
        outcome.reason = QStringLiteral("<no end>");
    QTest::qWait(20);  // a second end signal would show here
    if (ends > 1)
        outcome.reason = QStringLiteral("<%1 ends>").arg(ends);
    return outcome;
}

int pullList(Device &device, SyncApi &api)
{
    SyncClient client(device.stores(), &api.api);
    QSignalSpy pulled(&client, &SyncClient::calendarListPulled);
    client.pullCalendarList();
    if (!pulled.wait(10000))
        return -1;
    return pulled.at(0).at(0).toInt();
}

QStringList titlesOf(const QList<Event> &events)
{
    QStringList titles;
    for (const Event &event : events)
        titles.append(event.title);
    titles.sort();
    return titles;
}

QStringList serviceTitles(const FakeSyncService &sync, const QString &calendarId)
{
    QStringList titles;
    for (const QJsonObject &object : sync.liveEvents(calendarId))
        titles.append(object.value("title").toString());
    titles.sort();
    return titles;
}

// Another device's change of the title of the calendar's first event on the service.
void retitleOnService(FakeSyncService &sync, const QString &calendarId, Event event, const QString &title)
{
    QJsonObject changed = sync.liveEvents(calendarId).at(0);
    event.title = title;
    changed["raw_icalendar"] = eventToIcs(event);
    changed["title"] = title;
    sync.putEvent(calendarId, changed);
}

} // namespace

class SyncClientTest : public QObject
{
    Q_OBJECT

private:
    ServiceFixture m_f;
    std::unique_ptr<Device> m_b;  // a second device of Ann
    std::unique_ptr<SyncApi> m_apiB;

private slots:
    void init()
    {
        QVERIFY(m_f.start());
        m_b = std::make_unique<Device>("deviceB", m_f.folder->path());
        QVERIFY(m_b->isOpen);
        m_b->addServiceAccount();
        m_apiB = std::make_unique<SyncApi>(*m_f.service, "u1");
    }

    void cleanup()
    {
        m_apiB.reset();
        m_b.reset();
        m_f.stop();
    }

    void editsAndDeletionsTravelBetweenDevices()
    {
        m_f.device->addCalendar("cal-a", "local://calendar/cal-a", "Trips");
        m_f.device->addEvent("cal-a", "u-1", "Flight");
        m_f.device->addEvent("cal-a", "u-2@example.org", "Hotel");

        SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const Calendar moved = *m_f.device->calendars.getById("cal-a");
        QCOMPARE(moved.url, QString("velmora://cal-a"));
        QCOMPARE(moved.canonicalKey, *canonicalCalendarKey(AccountKind::Velmora, "velmora://cal-a"));
        QVERIFY(m_f.device->events.getPending("cal-a").isEmpty());
        QCOMPARE(serviceTitles(m_f.service->sync, "cal-a"), QStringList({"Flight", "Hotel"}));
        // The uid is one path segment.
        bool sawEncoded = false;
        for (const auto &request : m_f.service->requests())
            sawEncoded |= request.target.contains("/events/") || request.target.contains("u-2%40example.org");
        QVERIFY(!sawEncoded);  // creates go to the collection; no uid in any path yet

        QCOMPARE(pullList(*m_b, *m_apiB), 1);
        const QList<Calendar> onB = m_b->calendars.getAll();
        QCOMPARE(onB.size(), 1);
        QCOMPARE(onB.at(0).url, QString("velmora://cal-a"));
        QSignalSpy changed(&m_b->events, &EventRepository::eventsChanged);
        outcome = syncOnce(*m_b, *m_apiB, onB.at(0).id);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 2);
        QCOMPARE(titlesOf(m_b->events.getForCalendar(onB.at(0).id)), QStringList({"Flight", "Hotel"}));
        // The pull, stored on a connection of its own, reaches this store's listeners as a sync's.
        QVERIFY(!changed.isEmpty() || changed.wait(2000));
        QVERIFY(changed.last().at(0).value<QSet<QString>>().contains(onB.at(0).id));
        QCOMPARE(changed.last().at(1).value<ChangeOrigin>(), ChangeOrigin::Sync);

        // B edits one and deletes the other; A sees both.
        const Event hotelOnB = *m_b->events.getByUidAndRecurrenceId("u-2@example.org", onB.at(0).id, {});
        const Event flightOnB = *m_b->events.getByUidAndRecurrenceId("u-1", onB.at(0).id, {});
        QVERIFY(m_b->editEvent(flightOnB.id, "Flight LH 400"));
        QVERIFY(m_b->events.remove(hotelOnB.id));
        outcome = syncOnce(*m_b, *m_apiB, onB.at(0).id);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QVERIFY(m_b->events.getForCalendarIncludingDeleted(onB.at(0).id).size() == 1);
        const auto deletes = m_f.service->requestsTo("/sync/v1/calendars/cal-a/events/u-2@example.org");
        QCOMPARE(deletes.size(), 1);
        QVERIFY(deletes.at(0).target.endsWith("/events/u-2%40example.org"));

        outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(titlesOf(m_f.device->events.getForCalendarIncludingDeleted("cal-a")), QStringList({"Flight LH 400"}));
        QCOMPARE(m_f.device->events.getForCalendar("cal-a").at(0).syncStatus, SyncStatus::Synced);
        // A second pull asks from the cursor and finds nothing new.
        outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QCOMPARE(outcome.eventCount, 0);
        QVERIFY(!m_f.service->requestsTo("/sync/v1/calendars/cal-a/events").last().query.isEmpty());
    }

    void remoteDeletionKeepsThePendingEdit()
    {
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        const Event flight = m_f.device->addEvent("cal-a", "u-1", "Flight");
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QVERIFY(m_f.device->editEvent(flight.id, "Flight moved"));
        m_f.service->sync.deleteEvent("cal-a", "u-1");  // another device's deletion

        const SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const std::optional<Event> kept = m_f.device->events.getById(flight.id);
        QVERIFY(kept && !kept->deletedAt);
        QCOMPARE(kept->title, QString("Flight moved"));
        QCOMPARE(serviceTitles(m_f.service->sync, "cal-a"), QStringList({"Flight moved"}));
        QCOMPARE(m_f.device->conflicts.conflicts().size(), 1);
        QCOMPARE(m_f.device->conflicts.conflicts().at(0).local.id, flight.id);
    }

    void pendingRowMeetsRemoteChange_data()
    {
        QTest::addColumn<bool>("sameEtag");
        QTest::addColumn<int>("conflicts");
        QTest::newRow("same etag") << true << 0;
        QTest::newRow("other etag") << false << 1;
    }

    void pendingRowMeetsRemoteChange()
    {
        QFETCH(bool, sameEtag);
        QFETCH(int, conflicts);
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        const Event flight = m_f.device->addEvent("cal-a", "u-1", "Flight");
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QVERIFY(m_f.device->editEvent(flight.id, "Mine"));
        retitleOnService(m_f.service->sync, "cal-a", flight, "Theirs");
        if (sameEtag) {
            std::optional<Event> row = m_f.device->events.getById(flight.id);
            row->etag = m_f.service->sync.calendars.value("cal-a").events.first().etag;
            QVERIFY(m_f.device->events.update(*row));
        }
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QCOMPARE(m_f.device->events.getById(flight.id)->title, QString("Mine"));
        QCOMPARE(m_f.device->conflicts.conflicts().size(), conflicts);
        QCOMPARE(serviceTitles(m_f.service->sync, "cal-a"), QStringList({"Mine"}));
    }

    // A pull is stored on a connection of its own. While another connection holds the file's
    // write lock with an edit, the pull waits for it, then keeps the edit and stores the rest.
    void pullWaitsForAnotherWriter()
    {
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        const Event flight = m_f.device->addEvent("cal-a", "u-1", "Flight");
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        retitleOnService(m_f.service->sync, "cal-a", flight, "Theirs");
        Event hotel = flight;
        hotel.uid = "u-2";
        hotel.title = "Hotel";
        m_f.service->sync.putEvent("cal-a", {{"uid", "u-2"}, {"title", "Hotel"}, {"raw_icalendar", eventToIcs(hotel)}});

        Database other(QStringLiteral("other"));
        QVERIFY(other.open(m_f.folder->path() + "/deviceA.db"));
        EventRepository otherEvents(&other);
        std::unique_ptr<SqlTransaction> held;
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "GET" && segments.value(2) == u"events" && !held) {
                held = std::make_unique<SqlTransaction>(other.connection(), SqlTransaction::Start::WriteLock);
                Event edited = *otherEvents.getById(flight.id);
                edited.title = "Mine";
                edited.syncStatus = SyncStatus::Pending;
                edited.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
                otherEvents.update(edited);
                QTimer::singleShot(300, [&held] { held->commit(); });
            }
            return std::optional<LocalHttpServer::Response>();
        };
        const SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QVERIFY(held && !held->isActive());
        QCOMPARE(outcome.eventCount, 2); // the hotel came in, the edit went out
        QCOMPARE(titlesOf(m_f.device->events.getForCalendar("cal-a")), QStringList({"Hotel", "Mine"}));
        QCOMPARE(m_f.device->conflicts.conflicts().size(), 1);
        QCOMPARE(serviceTitles(m_f.service->sync, "cal-a"), QStringList({"Hotel", "Mine"}));
    }

    void renameDuringSyncSurvives()
    {
        m_f.device->addCalendar("cal-a", "local://calendar/cal-a", "Trips");
        SyncClient client(m_f.device->stores(), &m_f.api->api);
        QSignalSpy completed(&client, &SyncClient::calendarSyncCompleted);
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "GET" && segments.value(2) == u"events") {
                Calendar renamed = *m_f.device->calendars.getById("cal-a");
                renamed.name = "Journeys";
                renamed.color = "#112233";
                m_f.device->calendars.update(renamed);
            }
            return std::optional<LocalHttpServer::Response>();
        };
        client.syncCalendar(*m_f.device->calendars.getById("cal-a"));
        QVERIFY(completed.wait(10000));
        const Calendar after = *m_f.device->calendars.getById("cal-a");
        QCOMPARE(after.name, QString("Journeys"));
        QCOMPARE(after.color, QString("#112233"));
        QCOMPARE(after.url, QString("velmora://cal-a"));
        QCOMPARE(after.deltaSyncToken, QString::number(1000));
    }

    void editDuringPushStaysPending_data()
    {
        QTest::addColumn<bool>("deleteInstead");
        QTest::newRow("edit") << false;
        QTest::newRow("undo of a deletion") << true;
    }

    void editDuringPushStaysPending()
    {
        QFETCH(bool, deleteInstead);
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        const Event flight = m_f.device->addEvent("cal-a", "u-1", "Flight");
        if (deleteInstead)
            QVERIFY(m_f.device->events.remove(flight.id));
        bool changed = false;
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method != "GET" && segments.value(2) == u"events" && !std::exchange(changed, true)) {
                if (deleteInstead)
                    m_f.device->events.undoRestore(*m_f.device->events.getById(flight.id));
                else
                    m_f.device->editEvent(flight.id, "Flight, edited while out");
            }
            return std::optional<LocalHttpServer::Response>();
        };
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        m_f.service->sync.intercept = {};
        const std::optional<Event> row = m_f.device->events.getById(flight.id);
        QVERIFY(row && !row->deletedAt);
        QCOMPARE(row->syncStatus, SyncStatus::Pending);
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QCOMPARE(m_f.device->events.getById(flight.id)->syncStatus, SyncStatus::Synced);
        QCOMPARE(serviceTitles(m_f.service->sync, "cal-a"),
                 QStringList({deleteInstead ? "Flight" : "Flight, edited while out"}));
    }

    void unreadablePullChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("events not an array") << QByteArray(R"({"events":{"uid":"u-1"},"timestamp":5})");
        QTest::newRow("cut off") << QByteArray(R"({"events":[{"uid":"u-1","deleted_at":"2026)");
        QTest::newRow("not json") << QByteArray("<html>busy</html>");
        QTest::newRow("10 MB raw text") << QByteArray(R"({"events":[{"uid":"u-9","raw_icalendar":")")
                                                   + QByteArray(10 * 1024 * 1024, 'x') + QByteArray(R"("}]})");
    }

    void unreadablePullChangesNothing()
    {
        QFETCH(QByteArray, body);
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        const Event flight = m_f.device->addEvent("cal-a", "u-1", "Flight");
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        const QString cursor = m_f.device->calendars.getById("cal-a")->deltaSyncToken;
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "GET" && segments.value(2) == u"events")
                return std::optional(LocalHttpServer::Response{200, body, {{"Content-Type", "application/json"}}});
            return std::optional<LocalHttpServer::Response>();
        };
        syncOnce(*m_f.device, *m_f.api, "cal-a");
        QCOMPARE(m_f.device->events.getForCalendar("cal-a").size(), 1);
        QCOMPARE(m_f.device->events.getById(flight.id)->title, QString("Flight"));
        QCOMPARE(m_f.device->calendars.getById("cal-a")->deltaSyncToken, cursor);
    }

    void pullElements()
    {
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        m_f.service->sync.addCalendar("cal-a", "Trips", "u1");
        Event series;
        series.uid = "s-1";
        series.title = "Standup";
        series.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        series.endTime = series.startTime.addSecs(900);
        series.recurrenceRule = "FREQ=DAILY";
        Event moved = series;
        moved.recurrenceRule.clear();
        moved.masterEventUid = "s-1";
        moved.recurrenceId = "20260303T090000Z";
        moved.title = "Standup (late)";
        moved.startTime = series.startTime.addDays(1).addSecs(3600);
        moved.endTime = moved.startTime.addSecs(900);
        m_f.service->sync.putEvent("cal-a", {{"uid", "s-1"}, {"raw_icalendar", eventToIcs(series)}});
        // The override carries its recurrence id only inside its text.
        FakeSyncService::StoredEvent &stored = m_f.service->sync.calendars["cal-a"].events["s-1\n20260303T090000Z"];
        stored.object = {{"uid", "s-1"}, {"raw_icalendar", eventToIcs(moved)}};
        stored.changedAt = 1;
        m_f.service->sync.putEvent("cal-a", {{"uid", "no-vevent"}, {"raw_icalendar", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"}});
        m_f.service->sync.putEvent("cal-a", {{"uid", ""}, {"raw_icalendar", eventToIcs(series)}});

        SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.eventCount, 1);  // the series with its moved occurrence
        const std::optional<Event> override = m_f.device->events.getByUidAndRecurrenceId("s-1", "cal-a", "20260303T090000Z");
        QVERIFY(override);
        QCOMPARE(override->title, QString("Standup (late)"));
        QVERIFY(!m_f.device->events.getByUid("no-vevent", "cal-a"));

        // A deletion of an unknown event changes nothing; "deleted_at": null is no deletion.
        m_f.service->sync.deleteEvent("cal-a", "never-here");
        outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QCOMPARE(outcome.eventCount, 0);
        QCOMPARE(m_f.device->events.getForCalendar("cal-a").size(), 2);
        m_f.service->sync.deleteEvent("cal-a", "s-1");
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QVERIFY(!m_f.device->events.getByUidAndRecurrenceId("s-1", "cal-a", {}));
        QVERIFY(m_f.device->events.getByUidAndRecurrenceId("s-1", "cal-a", "20260303T090000Z"));
    }

    void cursorOfTheReply_data()
    {
        QTest::addColumn<QByteArray>("timestamp");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("number cut") << QByteArray("1712.9") << "1712";
        QTest::newRow("large number") << QByteArray("1733000000123") << "1733000000123";
        QTest::newRow("string") << QByteArray("\"2026-03-02T10:00:00Z\"") << "2026-03-02T10:00:00Z";
        QTest::newRow("missing keeps cursor") << QByteArray() << "prev";
    }

    void cursorOfTheReply()
    {
        QFETCH(QByteArray, timestamp);
        QFETCH(QString, cursor);
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        m_f.service->sync.addCalendar("cal-a", "Trips", "u1");
        QVERIFY(m_f.device->calendars.updateDeltaSyncToken("cal-a", "prev"));
        const QByteArray body = timestamp.isEmpty() ? QByteArray(R"({"events":[]})")
                                                    : R"({"events":[],"timestamp":)" + timestamp + '}';
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "GET" && segments.value(2) == u"events") {
                if (!request.query.contains("since=prev"))
                    return std::optional(LocalHttpServer::Response{400, "no cursor", {}});
                return std::optional(LocalHttpServer::Response{200, body, {}});
            }
            return std::optional<LocalHttpServer::Response>();
        };
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QCOMPARE(m_f.device->calendars.getById("cal-a")->deltaSyncToken, cursor);
    }

    void pushOutcomes()
    {
        m_f.device->addCalendar("cal-a", "velmora://cal-a", "Trips");
        m_f.service->sync.addCalendar("cal-a", "Trips", "u1");
        for (int i = 0; i < 3; ++i)
            m_f.device->addEvent("cal-a", QStringLiteral("f-%1").arg(i), "Refused");
        Event gone = m_f.device->addEvent("cal-a", "occ", "Occurrence");
        gone.recurrenceId = "20260304T090000Z";
        QVERIFY(m_f.device->events.update(gone));
        QVERIFY(m_f.device->events.remove(gone.id));
        Event foreign = m_f.device->addEvent("cal-a", "pv", "Provider copy");
        foreign.providerEventId = "p-1";
        foreign.etag = "old";
        QVERIFY(m_f.device->events.update(foreign));
        m_f.service->sync.intercept = [](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "POST" && request.body.contains("Refused"))
                return std::optional(jsonResponse(500, {}));
            Q_UNUSED(segments);
            return std::optional<LocalHttpServer::Response>();
        };

        const SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QVERIFY(!outcome.completed);
        QCOMPARE(outcome.reason, QString("Velmora push: 3 event(s) failed"));
        QCOMPARE(m_f.device->events.getPending("cal-a").size(), 4);  // the refused three and the 404'd update
        QVERIFY(!m_f.device->events.getById(gone.id));                // a 404 to a delete is done too
        const auto deletes = m_f.service->requestsTo("/sync/v1/calendars/cal-a/events/occ");
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.at(0).query, QString("recurrence_id=20260304T090000Z"));
        const Event cleared = *m_f.device->events.getById(foreign.id);
        QVERIFY(cleared.providerEventId.isEmpty() && cleared.etag.isEmpty());
        QCOMPARE(cleared.syncStatus, SyncStatus::Pending);
        QVERIFY(m_f.service->requestsTo("/sync/v1/calendars/cal-a/events/pv").at(0).body.contains("\"etag\":\"old\""));

        m_f.service->sync.intercept = {};
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-a").completed);
        QVERIFY(m_f.device->events.getPending("cal-a").isEmpty());
        QCOMPARE(m_f.service->sync.liveEvents("cal-a").size(), 4);
    }

    void failedRegistrationRunsNothing()
    {
        m_f.device->addCalendar("cal-a", "local://calendar/cal-a", "Trips");
        m_f.device->addEvent("cal-a", "u-1", "Flight");
        m_f.service->answerNext("POST", "/sync/v1/calendars", jsonResponse(503, {}));
        const SyncOutcome outcome = syncOnce(*m_f.device, *m_f.api, "cal-a");
        QCOMPARE(outcome.reason, QString("Couldn't register calendar with Velmora (HTTP 503)"));
        QCOMPARE(m_f.device->calendars.getById("cal-a")->url, QString("local://calendar/cal-a"));
        QCOMPARE(m_f.service->requests().size(), 1);
    }

    void sharedCalendarIsNotRegistered()
    {
        m_f.service->addUser({"u2", "bob@example.org", "Bob"});
        m_f.service->sync.addCalendar("team", "Team", "u2");
        m_f.service->sync.calendars["team"].members.insert("u1", "member");
        Calendar shared = m_f.device->addCalendar("cal-t", "velmora://team", "Team");
        shared.sharedWithMe = true;
        QVERIFY(m_f.device->calendars.update(shared));
        QVERIFY(syncOnce(*m_f.device, *m_f.api, "cal-t").completed);
        QVERIFY(m_f.service->requestsTo("/sync/v1/calendars").isEmpty());
    }

    void replyAfterTheClientIsGoneTouchesNothing()
    {
        m_f.device->addCalendar("cal-a", "local://calendar/cal-a", "Trips");
        m_f.device->addEvent("cal-a", "u-1", "Flight");
        m_f.service->answerNext("POST", "/sync/v1/calendars",
                              LocalHttpServer::Response{200, "{}", {}, 300, false});
        auto client = std::make_unique<SyncClient>(m_f.device->stores(), &m_f.api->api);
        client->syncCalendar(*m_f.device->calendars.getById("cal-a"));
        client.reset();
        QTest::qWait(600);
        QCOMPARE(m_f.device->calendars.getById("cal-a")->url, QString("local://calendar/cal-a"));
        QCOMPARE(m_f.service->requests().size(), 1);
    }

    void calendarList()
    {
        QVERIFY(m_f.device->addAccount("acc-dav", AccountKind::CalDav));
        // The local Personal calendar meets the service's "personal".
        m_f.device->addCalendar("velmora-personal-default", "local://calendar/velmora-personal-default", "Personal");
        // A stub of the settings bucket for "team".
        Calendar stub = m_f.device->addCalendar("stub", "velmora://team", "Team (stub)");
        stub.isReadOnly = true;
        stub.syncEnabled = false;
        stub.canonicalKey = *canonicalCalendarKey(AccountKind::Velmora, "velmora://team");
        QVERIFY(m_f.device->calendars.update(stub));
        // Deleted here, deletion not yet sent.
        m_f.device->addCalendar("old", "velmora://old", "Old");
        QVERIFY(m_f.device->calendars.softDelete("old"));
        // Gone from the service: one holding a pending event, one not, one moved meanwhile.
        m_f.device->addCalendar("gone-pending", "velmora://gone-pending", "Gone, pending");
        m_f.device->addEvent("gone-pending", "p-1", "Unsent");
        m_f.device->addCalendar("gone", "velmora://gone", "Gone");
        m_f.device->addCalendar("moving", "local://calendar/moving", "Moving");
        m_f.device->addCalendar("dav", "https://dav.example/cal/", "Dav", "acc-dav");

        m_f.service->sync.addCalendar("personal", "Personal", "u1");
        m_f.service->sync.addCalendar("team", "Team", "u1");
        m_f.service->sync.addCalendar("old", "Old", "u1");
        m_f.service->sync.addCalendar("new", "New", "u1");
        m_f.service->sync.calendars["new"].info = {{"id", "new"}, {"name", 7}};
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "GET" && segments.size() == 1)  // moved while the list was out
                m_f.device->calendars.updateServiceIdentity("moving", "velmora://moving", {});
            return std::optional<LocalHttpServer::Response>();
        };

        QCOMPARE(pullList(*m_f.device, *m_f.api), 1);
        const Calendar claimed = *m_f.device->calendars.getById("stub");
        QVERIFY(claimed.syncEnabled && !claimed.isReadOnly);
        QCOMPARE(claimed.name, QString("Team (stub)"));
        QVERIFY(!m_f.device->calendars.getById("old"));
        QVERIFY(m_f.device->calendars.getById("gone-pending"));
        QVERIFY(!m_f.device->calendars.getById("gone"));
        QVERIFY(m_f.device->calendars.getById("moving"));
        QVERIFY(m_f.device->calendars.getById("dav"));
        QStringList urls;
        for (const Calendar &calendar : m_f.device->calendars.getAll())
            urls.append(calendar.url);
        QCOMPARE(urls.count("velmora://personal") + urls.count("local://calendar/velmora-personal-default"), 1);
        const QList<Calendar> all = m_f.device->calendars.getAll();
        const auto added = std::find_if(all.cbegin(), all.cend(), [](const Calendar &c) { return c.url == u"velmora://new"; });
        QVERIFY(added != all.cend());
        QCOMPARE(added->name, QString("new"));  // a name that is no string: the id
        QCOMPARE(added->accountId, QString("acc-vel"));
        QVERIFY(added->syncEnabled);
    }

    void calendarListEdges_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("empty list") << QByteArray(R"({"calendars":[]})") << 0 << false;
        QTest::newRow("not an array") << QByteArray(R"({"calendars":{"id":"x"}})") << 0 << false;
        QTest::newRow("cut off") << QByteArray(R"({"calendars":[{"id":"x"},)") << 0 << false;
        QTest::newRow("id not a string") << QByteArray(R"({"calendars":[{"id":5},{"id":""},{"id":"n"}]})") << 1 << true;
    }

    void calendarListEdges()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, newCount);
        QFETCH(bool, dropped);
        m_f.device->addCalendar("known", "velmora://known", "Known");
        m_f.service->answerNext("GET", "/sync/v1/calendars", LocalHttpServer::Response{200, body, {}});
        QCOMPARE(pullList(*m_f.device, *m_f.api), newCount);
        QCOMPARE(!m_f.device->calendars.getById("known"), dropped);
    }

    void excludedAccountStaysOff()
    {
        Account account = *m_f.device->accounts.getById("acc-vel");
        account.excludeFromSync = true;
        QVERIFY(m_f.device->accounts.update(account));
        Calendar off = m_f.device->addCalendar("off", "velmora://off", "Off");
        off.syncEnabled = false;
        QVERIFY(m_f.device->calendars.update(off));
        m_f.service->sync.addCalendar("off", "Off", "u1");
        QCOMPARE(pullList(*m_f.device, *m_f.api), 0);
        QVERIFY(!m_f.device->calendars.getById("off")->syncEnabled);
    }

    void calendarDeletions()
    {
        QVERIFY(m_f.device->addAccount("acc-dav", AccountKind::CalDav));
        m_f.device->addCalendar("dav", "https://dav.example/cal/", "Dav", "acc-dav");
        QVERIFY(m_f.device->calendars.softDelete("dav"));
        SyncClient client(m_f.device->stores(), &m_f.api->api);
        bool done = false;
        client.pushCalendarDeletions([&] { done = true; });
        QVERIFY(done);  // nothing queued: at once
        QVERIFY(m_f.service->requests().isEmpty());
        QVERIFY(m_f.device->calendars.getDeleted().isEmpty());

        m_f.service->sync.addCalendar("a/b", "Slash", "u1");
        m_f.device->addCalendar("one", "velmora://a/b", "Slash");
        m_f.device->addCalendar("two", "velmora://missing", "Missing");
        m_f.device->addCalendar("three", "velmora://refused", "Refused");
        for (const char *id : {"one", "two", "three"})
            QVERIFY(m_f.device->calendars.softDelete(id));
        m_f.service->answerNext("DELETE", "/sync/v1/calendars/refused", jsonResponse(500, {}));
        done = false;
        client.pushCalendarDeletions([&] { done = true; });
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QCOMPARE(m_f.device->calendars.getDeleted().size(), 1);
        QCOMPARE(m_f.device->calendars.getDeleted().at(0).id, QString("three"));
        QVERIFY(!m_f.service->sync.calendars.contains("a/b"));
        QCOMPARE(m_f.service->requestsTo("/sync/v1/calendars/a/b").at(0).target, QByteArray("/sync/v1/calendars/a%2Fb"));
    }
};

CALENDAR_TEST_MAIN(SyncClientTest)
#include "tst_syncclient.moc"
