// The two-way sync of Google and Microsoft calendars against a stateful local fake of each API:
// pulls by token and in full, deletions reaching the device, pushes with their 412, 404 and
// failure paths, occurrences written to their instance, the token renewal, and invitations.
#include "account/inmemorytokenstore.h"
#include "caldav/conflictresolutionservice.h"
#include "google/calendarclient.h"
#include "google/syncclient.h"
#include "microsoft/calendarclient.h"
#include "microsoft/syncclient.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "model/eventzone.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"
#include "support/keyringstandin.h"
#include "support/machinezone.h"
#include "support/providerfake.h"
#include "support/storedsignin.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <atomic>

using Api = ProviderFake::Api;
using Response = LocalHttpServer::Response;

Q_DECLARE_METATYPE(ProviderFake::Api)
Q_DECLARE_METATYPE(VelAccount::TokenStore::Found)

namespace {

const QDateTime baseTime(QDate::currentDate().addDays(7), QTime(9, 0), Qt::UTC);

QString isoText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// An event resource of the API, one hour long.
QJsonObject resource(Api api, const QString &id, const QString &title, const QDateTime &start)
{
    if (api == Api::Google) {
        return QJsonObject{{"id", id},
                           {"summary", title},
                           {"status", "confirmed"},
                           {"start", QJsonObject{{"dateTime", isoText(start)}}},
                           {"end", QJsonObject{{"dateTime", isoText(start.addSecs(3600))}}}};
    }
    const auto graphTime = [](const QDateTime &time) {
        return QJsonObject{{"dateTime", time.toUTC().toString("yyyy-MM-ddTHH:mm:ss.0000000")}, {"timeZone", "UTC"}};
    };
    return QJsonObject{{"id", id},
                       {"subject", title},
                       {"type", "singleInstance"},
                       {"start", graphTime(start)},
                       {"end", graphTime(start.addSecs(3600))}};
}

QString titleOf(Api api, const QJsonObject &event)
{
    return event.value(api == Api::Google ? "summary" : "subject").toString();
}

QString locationOf(Api api, const QJsonObject &event)
{
    return api == Api::Google ? event.value("location").toString()
                              : event.value("location").toObject().value("displayName").toString();
}

QJsonObject withLocation(Api api, QJsonObject event, const QString &location)
{
    if (api == Api::Google)
        event.insert("location", location);
    else
        event.insert("location", QJsonObject{{"displayName", location}});
    return event;
}

// A daily series of `count` one-hour occurrences from `start`.
QJsonObject seriesResource(Api api, const QString &id, const QDateTime &start, int count)
{
    QJsonObject series = resource(api, id, "Standup", start);
    if (api == Api::Google) {
        series.insert("recurrence", QJsonArray{QStringLiteral("RRULE:FREQ=DAILY;COUNT=%1").arg(count)});
    } else {
        series.insert("type", "seriesMaster");
        series.insert("recurrence",
                      QJsonObject{{"pattern", QJsonObject{{"type", "daily"}, {"interval", 1}}},
                                  {"range", QJsonObject{{"type", "numbered"}, {"numberOfOccurrences", count},
                                                        {"startDate", start.date().toString(Qt::ISODate)}}}});
    }
    return series;
}

// The occurrence of `masterId` that started at `original`, moved to `start` or cancelled.
QJsonObject occurrenceResource(Api api, const QString &masterId, const QDateTime &original, const QDateTime &start,
                               bool cancelled)
{
    QJsonObject occurrence = resource(api, masterId + "_" + original.toString("yyyyMMdd'T'HHmmss'Z'"),
                                      "Standup (moved)", start);
    if (api == Api::Google) {
        occurrence.insert("recurringEventId", masterId);
        occurrence.insert("originalStartTime", QJsonObject{{"dateTime", isoText(original)}});
        if (cancelled)
            occurrence.insert("status", "cancelled");
    } else {
        occurrence.insert("type", "exception");
        occurrence.insert("seriesMasterId", masterId);
        occurrence.insert("originalStart", isoText(original));
        if (cancelled)
            occurrence.insert("isCancelled", true);
    }
    return occurrence;
}

// A change here that meets one on the service.
enum class Clash { DeleteAfterTheirEdit, DeleteAfterUnseenChange, DeleteSeriesWithMovedOccurrence,
                   EditAfterTheirDelete, CancelledOccurrence, OccurrenceCancelledWhileSeriesEdited };

// What a sync client reported.
struct Ends
{
    QStringList completed;
    QList<QPair<int, int>> counts;  // the events and tasks each completion reported
    QStringList failed;
    QString reason;
    QStringList notices;
};

} // namespace

class TestProviderSync : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    // What the keyring answers a look-up: Value as a working one does, or Unavailable, Locked.
    std::shared_ptr<std::atomic<KeyringStandIn::Found>> m_keyring;
    std::unique_ptr<ProviderTokens> m_tokens;
    std::unique_ptr<ProviderFake> m_fake;
    std::unique_ptr<Sync::ConflictResolutionService> m_conflicts;
    std::unique_ptr<QObject> m_client;
    Api m_api = Api::Google;
    Ends m_ends;

    QString tokensKey() const
    {
        return (m_api == Api::Google ? QStringLiteral("google-tokens-") : QStringLiteral("microsoft-tokens-")) + "acc";
    }

    void setUp(Api api)
    {
        m_api = api;
        m_db = std::make_unique<TempDatabase>();
        QVERIFY(m_db->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_db->database());
        m_calendars = std::make_unique<CalendarRepository>(m_db->database());
        m_events = std::make_unique<EventRepository>(m_db->database());
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        m_keyring = std::make_shared<std::atomic<KeyringStandIn::Found>>(KeyringStandIn::Found::Value);
        m_tokens = std::make_unique<ProviderTokens>(
            [vault = m_vault, keyring = m_keyring] { return std::make_unique<KeyringStandIn>(vault, keyring); },
            m_accounts.get(), nullptr);
        m_fake = std::make_unique<ProviderFake>(api);
        m_conflicts = std::make_unique<Sync::ConflictResolutionService>();

        Account account;
        account.id = "acc";
        account.name = "Ann";
        account.type = api == Api::Google ? AccountKind::Google : AccountKind::Microsoft;
        account.username = "ann@example.com";
        QVERIFY(m_accounts->insert(account));
        Calendar calendar;
        calendar.id = "local-cal";
        calendar.accountId = "acc";
        calendar.url = m_fake->calendarId;
        calendar.name = "Work";
        calendar.syncEnabled = true;
        QVERIFY(m_calendars->insert(calendar));
        QVERIFY(storeSignIn(*m_tokens, tokensKey(), {"at-1", "rt-1", QDateTime::currentDateTimeUtc().addSecs(3600)}));

        const ProviderSyncParts parts{m_events.get(), m_calendars.get(), m_accounts.get(), m_tokens.get(),
                                      OAuthClient{"client", "secret", m_fake->url("/auth"), m_fake->url("/token")},
                                      m_fake->base(), m_db->database(), m_conflicts.get()};
        m_ends = Ends();
        if (api == Api::Google) {
            auto *client = new Google::SyncClient(parts, nullptr);
            connect(client, &Google::SyncClient::calendarSyncCompleted, this,
                    [this](const QString &id, int events, int tasks) {
                        m_ends.completed << id;
                        m_ends.counts.append({events, tasks});
                    });
            connect(client, &Google::SyncClient::calendarSyncNotice, this,
                    [this](const QString &, const QString &text) { m_ends.notices << text; });
            connect(client, &Google::SyncClient::calendarSyncFailed, this, [this](const QString &id, const QString &reason) {
                m_ends.failed << id;
                m_ends.reason = reason;
            });
            m_client.reset(client);
        } else {
            auto *client = new Microsoft::SyncClient(parts, nullptr);
            connect(client, &Microsoft::SyncClient::calendarSyncCompleted, this,
                    [this](const QString &id, int events, int tasks) {
                        m_ends.completed << id;
                        m_ends.counts.append({events, tasks});
                    });
            connect(client, &Microsoft::SyncClient::calendarSyncNotice, this,
                    [this](const QString &, const QString &text) { m_ends.notices << text; });
            connect(client, &Microsoft::SyncClient::calendarSyncFailed, this,
                    [this](const QString &id, const QString &reason) {
                        m_ends.failed << id;
                        m_ends.reason = reason;
                    });
            m_client.reset(client);
        }
    }

    Calendar calendar() const { return *m_calendars->getById("local-cal"); }

    // Runs one sync of the calendar to its end; false when it did not end exactly once.
    bool sync()
    {
        const qsizetype before = m_ends.completed.size() + m_ends.failed.size();
        if (m_api == Api::Google)
            static_cast<Google::SyncClient *>(m_client.get())->syncCalendar(calendar());
        else
            static_cast<Microsoft::SyncClient *>(m_client.get())->syncCalendar(calendar());
        const bool ended = QTest::qWaitFor([&] { return m_ends.completed.size() + m_ends.failed.size() > before; }, 10000);
        QTest::qWait(20); // nothing more may follow
        return ended && m_ends.completed.size() + m_ends.failed.size() == before + 1;
    }
    bool lastSyncFailed() const { return !m_ends.failed.isEmpty() && m_ends.failed.size() >= m_ends.completed.size(); }

    std::optional<Event> localByProviderId(const QString &providerId) const
    {
        for (const Event &event : m_events->getForCalendar("local-cal")) {
            if (event.providerEventId == providerId)
                return event;
        }
        return std::nullopt;
    }

    // A new local event waiting to be pushed.
    Event addPending(const QString &title, const QDateTime &start)
    {
        Event event;
        event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        event.uid = event.id;
        event.calendarId = "local-cal";
        event.title = title;
        event.startTime = start;
        event.endTime = start.addSecs(3600);
        event.syncStatus = SyncStatus::Pending;
        event.lastModified = QDateTime::currentDateTimeUtc();
        event.created = event.lastModified;
        m_events->insert(event);
        return event;
    }

    // The stored row edited by the user.
    void editTitle(const QString &providerId, const QString &title)
    {
        Event event = *localByProviderId(providerId);
        event.title = title;
        event.syncStatus = SyncStatus::Pending;
        event.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
        QVERIFY(m_events->update(event));
    }

    static void providers()
    {
        QTest::addColumn<Api>("api");
        QTest::newRow("google") << Api::Google;
        QTest::newRow("microsoft") << Api::Graph;
    }

private slots:
    void cleanup()
    {
        m_client.reset();
        m_conflicts.reset();
        m_fake.reset();
        m_tokens.reset();
        m_events.reset();
        m_calendars.reset();
        m_accounts.reset();
        m_db.reset();
    }

    // The first sync pulls every page; the next reads only changes from the stored token, and an
    // event deleted on the provider leaves the device.
    void pullsInFullThenByToken_data() { providers(); }
    void pullsInFullThenByToken()
    {
        QFETCH(Api, api);
        setUp(api);
        for (int i = 0; i < 3; ++i)
            m_fake->putEvent(resource(api, QStringLiteral("ev%1").arg(i), QStringLiteral("Event %1").arg(i), baseTime.addDays(i)));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed, QStringList{"local-cal"});
        QCOMPARE(m_events->getForCalendar("local-cal").size(), 3);
        const QString token = api == Api::Google ? calendar().syncToken : calendar().deltaSyncToken;
        QVERIFY(!token.isEmpty()); // on Graph after a delta round of two pages

        m_fake->putEvent(resource(api, "ev1", "Renamed", baseTime.addDays(1)));
        m_fake->deleteEvent("ev2");
        QVERIFY(sync());
        QCOMPARE(localByProviderId("ev1")->title, "Renamed");
        QVERIFY(!localByProviderId("ev2"));
        QVERIFY(localByProviderId("ev0"));
        const QString secondList = api == Api::Google ? "syncToken=" : "$deltatoken=";
        QVERIFY(m_fake->requests().constLast().query.contains(secondList) || m_fake->requestsOf("GET").constLast().query.contains(secondList));
    }

    // A sync reports the events it received and sent: a series with its moved occurrence counts
    // once, the provider's own listing of what this device wrote counts nothing, and a sync of
    // nothing reports nothing.
    void completionCountsWhatWasSentAndReceived_data() { providers(); }
    void completionCountsWhatWasSentAndReceived()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
        m_fake->putEvent(resource(api, "single", "Single", baseTime.addDays(7)));
        QVERIFY(sync());
        QCOMPARE(m_ends.counts.last(), qMakePair(2, 0));
        QVERIFY(sync());
        QCOMPARE(m_ends.counts.last(), qMakePair(0, 0));

        // The series renamed here with an occurrence moved: one event goes out.
        editTitle("series", "Daily standup");
        const Event master = *localByProviderId("series");
        Event moved;
        moved.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        moved.calendarId = "local-cal";
        moved.uid = moved.masterEventUid = master.uid;
        moved.recurrenceId = baseTime.addDays(1).toString("yyyyMMdd'T'HHmmss'Z'");
        moved.title = "Daily standup (moved)";
        moved.startTime = baseTime.addDays(1).addSecs(1800);
        moved.endTime = moved.startTime.addSecs(3600);
        moved.syncStatus = SyncStatus::Pending;
        moved.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(moved));
        QVERIFY(sync());
        QVERIFY(!lastSyncFailed());
        QCOMPARE(m_fake->requestsOf("PATCH").size(), 2);
        QCOMPARE(m_ends.counts.last(), qMakePair(1, 0));
        QVERIFY(sync());
        QCOMPARE(m_ends.counts.last(), qMakePair(0, 0));

        // Changed and deleted on the provider: two come in.
        m_fake->putEvent(resource(api, "single", "Single, renamed", baseTime.addDays(7)));
        m_fake->putEvent(resource(api, "other", "Other", baseTime.addDays(8)));
        QVERIFY(sync());
        QCOMPARE(m_ends.counts.last(), qMakePair(2, 0));
        m_fake->deleteEvent("other");
        QVERIFY(sync());
        QCOMPARE(m_ends.counts.last(), qMakePair(1, 0));
    }

    // An event added on the service while the calendar is being read (here: as the second
    // request for its events arrives) is on the device after the next sync: what a sync stores
    // and the token it keeps describe the same state of the calendar.
    void changeWhileListingIsNotLost_data() { providers(); }
    void changeWhileListingIsNotLost()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "early", "Early", baseTime));
        int reads = 0;
        m_fake->beforeAnswer = [this, api, &reads](const LocalHttpServer::Request &request) {
            if (request.method == "GET" && request.path.contains("/events") && ++reads == 2)
                m_fake->putEvent(resource(api, "late", "Late", baseTime.addDays(1)));
        };
        QVERIFY(sync());
        QVERIFY(sync());
        m_fake->beforeAnswer = nullptr;
        QCOMPARE(m_ends.completed.size(), 2);
        QVERIFY(reads >= 2);
        QVERIFY(localByProviderId("early"));
        QVERIFY(localByProviderId("late"));
    }

    // A complete read without a token removes the synced rows it no longer holds; pending rows
    // stay (and go out), and on Graph rows outside the window stay.
    void fullReadRemovesWhatIsGone_data() { providers(); }
    void fullReadRemovesWhatIsGone()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "keep", "Keep", baseTime));
        m_fake->putEvent(resource(api, "gone", "Gone", baseTime.addDays(1)));
        m_fake->putEvent(resource(api, "far", "Far", QDateTime::currentDateTimeUtc().addYears(-2)));
        QVERIFY(sync());
        QCOMPARE(m_events->getForCalendar("local-cal").size(), api == Api::Google ? 3 : 2);
        if (api == Api::Graph) {
            // A row from before the window (an earlier, wider read).
            Event far = m_events->getForCalendar("local-cal").first();
            far.id = "far-row";
            far.providerEventId = "far";
            far.uid = "far";
            far.startTime = QDateTime::currentDateTimeUtc().addYears(-2);
            far.endTime = far.startTime.addSecs(3600);
            QVERIFY(m_events->insert(far));
        }
        m_fake->deleteEvent("gone");
        const Event added = addPending("New here", baseTime.addDays(3));
        QVERIFY(m_calendars->updateSyncTokens("local-cal", QString(), QString()));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QVERIFY(localByProviderId("keep"));
        QVERIFY(!localByProviderId("gone"));
        QVERIFY(localByProviderId("far"));
        const std::optional<Event> pushed = m_events->getById(added.id);
        QVERIFY(pushed && pushed->syncStatus == SyncStatus::Synced && !pushed->providerEventId.isEmpty());
        QVERIFY(m_fake->hasEvent(pushed->providerEventId));
    }

    // An edit the provider answers 412 is read back once and sent again over its version: the
    // user's change wins and the provider's other change arrives on the device.
    void conflictIsReadBackAndSentAgain_data() { providers(); }
    void conflictIsReadBackAndSentAgain()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Old title", baseTime));
        QVERIFY(sync());
        editTitle("ev", "My title");
        m_fake->putEvent(withLocation(api, m_fake->event("ev"), "Room 4")); // someone else's change
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(titleOf(api, m_fake->event("ev")), "My title");
        QCOMPARE(locationOf(api, m_fake->event("ev")), "Room 4");
        QCOMPARE(m_fake->requestsOf("PATCH").size(), 2);
        const Event local = *localByProviderId("ev");
        QCOMPARE(local.syncStatus, SyncStatus::Synced);
        QCOMPARE(local.title, "My title");
        QCOMPARE(local.location, "Room 4");
        QCOMPARE(local.etag, m_fake->event("ev").value(api == Api::Google ? "etag" : "@odata.etag").toString());
    }

    // A field both sides changed keeps the user's value; the server's goes to the conflict store
    // and the round says so. A field only the server changed arrives on the device.
    void sameFieldConflictIsReported_data() { providers(); }
    void sameFieldConflictIsReported()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Old title", baseTime));
        QVERIFY(sync());
        editTitle("ev", "My title");
        QJsonObject theirs = withLocation(api, m_fake->event("ev"), "Room 4");
        theirs.insert(api == Api::Google ? "summary" : "subject", "Their title");
        m_fake->putEvent(theirs);
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(titleOf(api, m_fake->event("ev")), "My title");
        QCOMPARE(locationOf(api, m_fake->event("ev")), "Room 4");
        const Event local = *localByProviderId("ev");
        QCOMPARE(local.title, "My title");
        QCOMPARE(local.location, "Room 4");
        QCOMPARE(local.syncStatus, SyncStatus::Synced);
        QCOMPARE(m_ends.notices, QStringList{"1 change(s) on the server were replaced by yours"});
        QCOMPARE(m_conflicts->conflicts().size(), 1);
        QCOMPARE(m_conflicts->conflicts().constFirst().remote.title, "Their title");
        QCOMPARE(m_conflicts->conflicts().constFirst().local.id, local.id);
    }

    // A write that fails fails the sync with the first reason; the row stays pending. A second
    // 412 fails too.
    void failedWriteFailsTheSync_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("times");
        QTest::newRow("google 500") << Api::Google << 500 << 1;
        QTest::newRow("microsoft 500") << Api::Graph << 500 << 1;
        QTest::newRow("google 412 twice") << Api::Google << 412 << 2;
        QTest::newRow("microsoft 412 twice") << Api::Graph << 412 << 2;
    }
    void failedWriteFailsTheSync()
    {
        QFETCH(Api, api);
        QFETCH(int, status);
        QFETCH(int, times);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Old", baseTime));
        QVERIFY(sync());
        editTitle("ev", "Mine");
        m_fake->failNext("PATCH", "ev", status, times);
        QVERIFY(sync());
        QVERIFY(lastSyncFailed());
        QVERIFY2(m_ends.reason.startsWith("1 change(s) could not be sent to Work: "), qPrintable(m_ends.reason));
        QCOMPARE(localByProviderId("ev")->syncStatus, SyncStatus::Pending);
        QCOMPARE(titleOf(api, m_fake->event("ev")), "Old");
        // The next sync sends it.
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(titleOf(api, m_fake->event("ev")), "Mine");
        QCOMPARE(localByProviderId("ev")->syncStatus, SyncStatus::Synced);
    }

    // An update of an event deleted on the provider makes it anew in the same push.
    void updateOfDeletedEventInserts_data() { providers(); }
    void updateOfDeletedEventInserts()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Old", baseTime));
        QVERIFY(sync());
        const QString localId = localByProviderId("ev")->id;
        editTitle("ev", "Still wanted");
        m_fake->failNext("PATCH", "ev", 404);
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        const Event local = *m_events->getById(localId);
        QCOMPARE(local.syncStatus, SyncStatus::Synced);
        QVERIFY(local.providerEventId != "ev");
        QCOMPARE(titleOf(api, m_fake->event(local.providerEventId)), "Still wanted");
    }

    // A 410 relists the calendar once; a 410 on that relisting ends the sync.
    void expiredTokenRelistsOnce_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("twice");
        QTest::newRow("google once") << Api::Google << false;
        QTest::newRow("google twice") << Api::Google << true;
        QTest::newRow("microsoft once") << Api::Graph << false;
        QTest::newRow("microsoft twice") << Api::Graph << true;
    }
    void expiredTokenRelistsOnce()
    {
        QFETCH(Api, api);
        QFETCH(bool, twice);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "One", baseTime));
        QVERIFY(sync());
        if (api == Api::Graph)
            QVERIFY(m_calendars->updateSyncTokens("local-cal", QString("kept"), std::nullopt));
        m_fake->expireTokens(twice ? 2 : 1, twice);
        const int listingsBefore = int(m_fake->requestsOf("GET").size());
        QVERIFY(sync());
        QCOMPARE(lastSyncFailed(), twice);
        QVERIFY(m_fake->requestsOf("GET").size() - listingsBefore <= 4);
        if (api == Api::Graph)
            QCOMPARE(calendar().syncToken, "kept"); // Graph's expiry clears only its delta token
        if (!twice)
            QVERIFY(localByProviderId("ev"));
    }

    // A moved occurrence of a series is a change of the provider's instance, not a new event; a
    // deleted one cancels that instance; one whose master has not reached the provider waits.
    void occurrencesGoToTheirInstance_data() { providers(); }
    void occurrencesGoToTheirInstance()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
        QVERIFY(sync());
        const Event master = *localByProviderId("series");
        QVERIFY(!master.recurrenceRule.isEmpty());

        const auto override = [&](int day, bool deleted) {
            Event moved;
            moved.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            moved.calendarId = "local-cal";
            moved.uid = master.uid;
            moved.masterEventUid = master.uid;
            moved.recurrenceId = baseTime.addDays(day).toString("yyyyMMdd'T'HHmmss'Z'");
            moved.title = "Standup (moved)";
            moved.startTime = baseTime.addDays(day).addSecs(1800);
            moved.endTime = moved.startTime.addSecs(3600);
            moved.syncStatus = SyncStatus::Pending;
            moved.lastModified = QDateTime::currentDateTimeUtc();
            if (deleted)
                moved.deletedAt = QDateTime::currentDateTimeUtc();
            m_events->insert(moved);
            return moved;
        };
        const Event moved = override(1, false);
        const Event cancelled = override(2, true);
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(m_fake->requestsOf("POST").size(), 0);
        const QString movedInstance = "series_" + moved.recurrenceId;
        QCOMPARE(m_fake->requestsOf("PATCH").size(), 1);
        QVERIFY(m_fake->requestsOf("PATCH").first().path.endsWith(movedInstance));
        QCOMPARE(titleOf(api, m_fake->event(movedInstance)), "Standup (moved)");
        QCOMPARE(m_fake->requestsOf("DELETE").size(), 1);
        QVERIFY(m_fake->requestsOf("DELETE").first().path.endsWith("series_" + cancelled.recurrenceId));
        QCOMPARE(m_events->getById(moved.id)->syncStatus, SyncStatus::Synced);
        QCOMPARE(m_events->getById(moved.id)->providerEventId, movedInstance);
        QVERIFY(!m_events->getById(cancelled.id));
    }

    // An occurrence the provider cancelled is excluded from its master, whose sync state stays.
    void cancelledOccurrenceExcludesItsStart_data() { providers(); }
    void cancelledOccurrenceExcludesItsStart()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
        QVERIFY(sync());
        editTitle("series", "Standup (mine)");
        QJsonObject cancelled = resource(api, "series_x", "Standup", baseTime.addDays(3));
        if (api == Api::Google) {
            cancelled.insert("status", "cancelled");
            cancelled.insert("recurringEventId", "series");
            cancelled.insert("originalStartTime", QJsonObject{{"dateTime", isoText(baseTime.addDays(3))}});
        } else {
            // Graph names an occurrence after its series and original start, as its fake does.
            cancelled = occurrenceResource(api, "series", baseTime.addDays(3), baseTime.addDays(3), true);
        }
        m_fake->failNext("PATCH", "series", 500); // the master's edit stays pending through this sync
        m_fake->putEvent(cancelled);
        QVERIFY(sync());
        const Event master = *localByProviderId("series");
        QVERIFY2(master.exceptionDates.contains(baseTime.addDays(3).toString("yyyyMMdd'T'HHmmss'Z'")),
                 qPrintable(master.exceptionDates));
        QCOMPARE(master.syncStatus, SyncStatus::Pending);
        QCOMPARE(master.title, "Standup (mine)");
    }

    // An occurrence listed together with its series finds it: on a first read the cancelled one
    // is excluded and the moved one belongs to the series.
    void occurrenceListedWithItsSeries_data() { providers(); }
    void occurrenceListedWithItsSeries()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
        m_fake->putEvent(occurrenceResource(api, "series", baseTime.addDays(1), baseTime.addDays(1), true));
        m_fake->putEvent(occurrenceResource(api, "series", baseTime.addDays(2), baseTime.addDays(2).addSecs(1800), false));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 1);
        const Event master = *localByProviderId("series");
        QVERIFY2(master.exceptionDates.contains(baseTime.addDays(1).toString("yyyyMMdd'T'HHmmss'Z'")),
                 qPrintable(master.exceptionDates));
        const Event moved = *localByProviderId("series_" + baseTime.addDays(2).toString("yyyyMMdd'T'HHmmss'Z'"));
        QCOMPARE(moved.uid, master.uid);
        QCOMPARE(moved.startTime, baseTime.addDays(2).addSecs(1800));
    }

    // A series deleted on the provider takes its moved occurrences off the device, on an
    // incremental read and on a full one.
    void deletedSeriesTakesItsOccurrences_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("full");
        QTest::newRow("google by token") << Api::Google << false;
        QTest::newRow("microsoft by token") << Api::Graph << false;
        QTest::newRow("google full") << Api::Google << true;
        QTest::newRow("microsoft full") << Api::Graph << true;
    }
    void deletedSeriesTakesItsOccurrences()
    {
        QFETCH(Api, api);
        QFETCH(bool, full);
        setUp(api);
        m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
        m_fake->putEvent(occurrenceResource(api, "series", baseTime.addDays(2), baseTime.addDays(2).addSecs(1800), false));
        QVERIFY(sync());
        QCOMPARE(m_events->getForCalendar("local-cal").size(), 2);
        m_fake->deleteEvent("series");
        if (full)
            QVERIFY(m_calendars->updateSyncTokens("local-cal", QString(), QString()));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(m_events->getForCalendar("local-cal").size(), 0);
    }

    // A change here meets one on the service; each ends the same way on both providers, whether
    // the sync lists the calendar in full or by its token, and every later sync succeeds:
    // - deleted here after the service changed what the user sees: the service's version comes
    //   back, with a notice and a conflict; after a change nobody sees, the delete goes over it;
    // - a series deleted here takes the occurrence the service moved, also one pulled in the
    //   same sync;
    // - edited here after the service deleted it: made anew, with a notice;
    // - an occurrence the organiser cancelled (listed in the first read, or by the token after
    //   it) hides its day;
    // - so does one the organiser cancels while the series waits here with an edit (Graph no
    //   longer lists it among the series' occurrences), and the edit goes out without it, with
    //   the day it adds.
    void clashEndsWithoutLosingAChange_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("clash");
        const QList<QPair<const char *, Clash>> clashes{
            {"delete after their edit", Clash::DeleteAfterTheirEdit},
            {"delete after an unseen change", Clash::DeleteAfterUnseenChange},
            {"series delete with a moved occurrence", Clash::DeleteSeriesWithMovedOccurrence},
            {"edit after their delete", Clash::EditAfterTheirDelete},
            {"cancelled occurrence", Clash::CancelledOccurrence},
            {"occurrence cancelled while the series is edited", Clash::OccurrenceCancelledWhileSeriesEdited}};
        for (const auto &[name, clash] : clashes) {
            for (const Api api : {Api::Google, Api::Graph}) {
                for (const bool full : {true, false}) {
                    QTest::addRow("%s, %s, %s", api == Api::Google ? "google" : "microsoft",
                                  full ? "full read" : "by token", name)
                        << api << full << int(clash);
                }
            }
        }
    }
    void clashEndsWithoutLosingAChange()
    {
        QFETCH(Api, api);
        QFETCH(bool, full);
        QFETCH(int, clash);
        setUp(api);
        const QString title = api == Api::Google ? "summary" : "subject";
        const QString cancelledKey = baseTime.addDays(3).toString("yyyyMMdd'T'HHmmss'Z'");
        // One sync that must succeed; `fullRead` lists the calendar without its token.
        const auto syncAs = [&](bool fullRead) {
            if (fullRead && !m_calendars->updateSyncTokens("local-cal", QString(), QString()))
                return false;
            return sync() && !lastSyncFailed();
        };
        switch (Clash(clash)) {
        case Clash::DeleteAfterTheirEdit:
        case Clash::DeleteAfterUnseenChange: {
            m_fake->putEvent(resource(api, "ev", "Review", baseTime));
            QVERIFY(sync());
            const QString localId = localByProviderId("ev")->id;
            QJsonObject theirs = m_fake->event("ev");
            if (Clash(clash) == Clash::DeleteAfterTheirEdit)
                theirs.insert(title, "Review (moved to Friday)");
            m_fake->putEvent(theirs);
            QVERIFY(m_events->remove(localId));
            QVERIFY2(syncAs(full), qPrintable(m_ends.reason));
            if (Clash(clash) == Clash::DeleteAfterUnseenChange) {
                QVERIFY(!m_fake->hasEvent("ev"));
                QVERIFY(!m_events->getById(localId));
                QVERIFY(m_ends.notices.isEmpty());
                break;
            }
            QVERIFY(m_fake->hasEvent("ev"));
            const Event back = *m_events->getById(localId);
            QVERIFY(!back.deletedAt);
            QCOMPARE(back.syncStatus, SyncStatus::Synced);
            QCOMPARE(back.title, "Review (moved to Friday)");
            QCOMPARE(m_ends.notices,
                     QStringList{"\"Review (moved to Friday)\" was changed on the server, so it was not deleted."});
            QCOMPARE(m_conflicts->conflicts().size(), 1);
            QCOMPARE(m_conflicts->conflicts().constFirst().remote.title, "Review (moved to Friday)");
            const qsizetype deletes = m_fake->requestsOf("DELETE").size();
            QVERIFY2(syncAs(false), qPrintable(m_ends.reason));
            QCOMPARE(m_fake->requestsOf("DELETE").size(), deletes);
            QCOMPARE(m_events->getById(localId)->title, "Review (moved to Friday)");
            break;
        }
        case Clash::DeleteSeriesWithMovedOccurrence: {
            m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
            QVERIFY(sync());
            m_fake->putEvent(occurrenceResource(api, "series", baseTime.addDays(2), baseTime.addDays(2).addSecs(1800), false));
            QVERIFY(m_events->remove(localByProviderId("series")->id));
            QVERIFY2(syncAs(full), qPrintable(m_ends.reason));
            QVERIFY2(syncAs(false), qPrintable(m_ends.reason));
            QVERIFY(!m_fake->hasEvent("series"));
            QCOMPARE(m_fake->liveEventCount(), 0);
            QCOMPARE(m_events->getForCalendarIncludingDeleted("local-cal").size(), 0);
            break;
        }
        case Clash::EditAfterTheirDelete: {
            m_fake->putEvent(resource(api, "ev", "Review", baseTime));
            QVERIFY(sync());
            const QString localId = localByProviderId("ev")->id;
            editTitle("ev", "Review with notes");
            m_fake->deleteEvent("ev");
            QVERIFY2(syncAs(full), qPrintable(m_ends.reason));
            const std::optional<Event> kept = m_events->getById(localId);
            QVERIFY(kept && !kept->deletedAt);
            QCOMPARE(kept->title, "Review with notes");
            QCOMPARE(kept->syncStatus, SyncStatus::Synced);
            QVERIFY(m_fake->hasEvent(kept->providerEventId));
            QCOMPARE(titleOf(api, m_fake->event(kept->providerEventId)), "Review with notes");
            QCOMPARE(m_ends.notices, QStringList{"\"Review with notes\" was deleted on the server; your changes put it back."});
            QVERIFY2(syncAs(false), qPrintable(m_ends.reason));
            QCOMPARE(m_fake->liveEventCount(), 1);
            QCOMPARE(m_events->getForCalendarIncludingDeleted("local-cal").size(), 1);
            break;
        }
        case Clash::CancelledOccurrence: {
            m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
            const QJsonObject cancelled =
                occurrenceResource(api, "series", baseTime.addDays(3), baseTime.addDays(3), true);
            if (full)
                m_fake->putEvent(cancelled); // there at the first read
            QVERIFY(sync());
            if (!full)
                m_fake->putEvent(cancelled); // listed by the token
            for (int round = 0; round < 2; ++round) {
                if (round > 0 || !full)
                    QVERIFY2(syncAs(false), qPrintable(m_ends.reason));
                const Event master = *localByProviderId("series");
                QVERIFY2(master.exceptionDates.contains(cancelledKey), qPrintable(master.exceptionDates));
                QList<QDateTime> starts;
                for (const Event &occurrence : expandRecurrences(m_events->getForCalendar("local-cal"),
                                                                 baseTime.addDays(-1), baseTime.addDays(10)))
                    starts.append(occurrence.startTime.toUTC());
                QCOMPARE(starts.size(), 4);
                QVERIFY(!starts.contains(baseTime.addDays(3)));
            }
            break;
        }
        case Clash::OccurrenceCancelledWhileSeriesEdited: {
            m_fake->putEvent(seriesResource(api, "series", baseTime, 5));
            QVERIFY(sync());
            // Renamed and one day longer: the day the edit adds is not on the service yet.
            Event edited = *localByProviderId("series");
            edited.title = "Standup (mine)";
            QVERIFY2(edited.recurrenceRule.contains("COUNT=5"), qPrintable(edited.recurrenceRule));
            edited.recurrenceRule.replace("COUNT=5", "COUNT=6");
            edited.syncStatus = SyncStatus::Pending;
            edited.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
            QVERIFY(m_events->update(edited));
            if (api == Api::Google)
                m_fake->putEvent(occurrenceResource(api, "series", baseTime.addDays(3), baseTime.addDays(3), true));
            else
                m_fake->deleteEvent("series_" + cancelledKey); // gone from the series' occurrences
            for (int round = 0; round < 2; ++round) {
                QVERIFY2(syncAs(round == 0 && full), qPrintable(m_ends.reason));
                const Event master = *localByProviderId("series");
                QVERIFY2(master.exceptionDates.contains(cancelledKey), qPrintable(master.exceptionDates));
                QCOMPARE(master.title, "Standup (mine)");
                QCOMPARE(master.syncStatus, SyncStatus::Synced);
                QList<QDateTime> starts;
                for (const Event &occurrence : expandRecurrences(m_events->getForCalendar("local-cal"),
                                                                 baseTime.addDays(-1), baseTime.addDays(10)))
                    starts.append(occurrence.startTime.toUTC());
                std::sort(starts.begin(), starts.end());
                QCOMPARE(starts, m_fake->occurrenceStarts("series"));
                QCOMPARE(starts.size(), 5);
                QVERIFY(starts.contains(baseTime.addDays(5)));
            }
            QCOMPARE(titleOf(api, m_fake->event("series")), "Standup (mine)");
            break;
        }
        }
    }

    // A write that meets a change on the service, is read again and then meets a second change
    // ends this sync in words (no reply body of the service), keeps the change pending, and the
    // next sync sends it.
    void secondServiceChangeIsToldInWords_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("isDelete");
        for (const Api api : {Api::Google, Api::Graph}) {
            const char *name = api == Api::Google ? "google" : "microsoft";
            QTest::addRow("%s delete", name) << api << true;
            QTest::addRow("%s edit", name) << api << false;
        }
    }
    void secondServiceChangeIsToldInWords()
    {
        QFETCH(Api, api);
        QFETCH(bool, isDelete);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Review", baseTime));
        QVERIFY(sync());
        const QString localId = localByProviderId("ev")->id;
        if (isDelete)
            QVERIFY(m_events->remove(localId));
        else
            editTitle("ev", "Review (mine)");
        // Someone else saves the event, unchanged, just before each of the two writes arrives.
        const QByteArray method = isDelete ? "DELETE" : "PATCH";
        m_fake->beforeAnswer = [this, method](const LocalHttpServer::Request &request) {
            if (request.method == method)
                m_fake->putEvent(m_fake->event("ev"));
        };
        QVERIFY(sync());
        m_fake->beforeAnswer = nullptr;
        QVERIFY(lastSyncFailed());
        QCOMPARE(m_fake->requestsOf(method).size(), 2);
        const QString expected = isDelete
            ? QStringLiteral("\"Review\" was changed on the server again while it was being deleted; the next sync "
                             "tries again.")
            : QStringLiteral("\"Review (mine)\" was changed on the server again while your change was being sent; "
                             "the next sync tries again.");
        QVERIFY2(m_ends.reason.endsWith(expected), qPrintable(m_ends.reason));
        QVERIFY2(!m_ends.reason.contains(u'{'), qPrintable(m_ends.reason));
        QCOMPARE(m_events->getById(localId)->syncStatus, SyncStatus::Pending);

        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        if (isDelete) {
            QVERIFY(!m_fake->hasEvent("ev"));
        } else {
            QCOMPARE(titleOf(api, m_fake->event("ev")), "Review (mine)");
        }
    }

    // Graph's window holds what starts and ends within it: an event that runs past its end is
    // not listed by a full read and stays on the device.
    void eventRunningPastTheWindowStays()
    {
        setUp(Api::Graph);
        QDateTime start = QDateTime::currentDateTimeUtc().addMonths(24).addDays(-1);
        start.setTime(QTime(start.time().hour(), start.time().minute()));
        m_fake->putEvent(resource(Api::Graph, "edge", "Long trip", baseTime));
        QVERIFY(sync());
        QJsonObject edge = resource(Api::Graph, "edge", "Long trip", start);
        QJsonObject end = edge.value("end").toObject();
        end.insert("dateTime", start.addDays(5).toUTC().toString("yyyy-MM-ddTHH:mm:ss.0000000"));
        edge.insert("end", end);
        m_fake->putEvent(edge);
        QVERIFY(sync());
        QCOMPARE(*localByProviderId("edge")->endTime, start.addDays(5));
        QVERIFY(m_calendars->updateSyncTokens("local-cal", QString(), QString()));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 3);
        QVERIFY(localByProviderId("edge"));
    }

    // Calendar lists come whole, page after page.
    void calendarListIsReadWhole_data() { providers(); }
    void calendarListIsReadWhole()
    {
        QFETCH(Api, api);
        setUp(api);
        for (int i = 0; i < 5; ++i)
            m_fake->calendarList.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)}});
        QStringList ids;
        bool failed = false;
        if (api == Api::Google) {
            auto *client = new Google::CalendarClient(m_fake->base(), m_client.get());
            client->accessToken = "at-1";
            connect(client, &Google::CalendarClient::calendarsListed, this, [&](const QList<Google::DiscoveredCalendar> &found) {
                for (const auto &calendar : found)
                    ids << calendar.id;
            });
            connect(client, &Google::CalendarClient::requestFailed, this, [&] { failed = true; });
            client->listCalendars();
        } else {
            auto *client = new Microsoft::CalendarClient(m_fake->base(), m_client.get());
            client->accessToken = "at-1";
            connect(client, &Microsoft::CalendarClient::calendarsListed, this,
                    [&](const QList<Microsoft::DiscoveredCalendar> &found) {
                for (const auto &calendar : found)
                    ids << calendar.id;
            });
            connect(client, &Microsoft::CalendarClient::requestFailed, this, [&] { failed = true; });
            client->listCalendars();
        }
        QTRY_VERIFY(!ids.isEmpty() || failed);
        QVERIFY(!failed);
        QCOMPARE(ids, (QStringList{"c0", "c1", "c2", "c3", "c4"}));
    }

    // A calendar the user switched off is not synced: nothing is asked of the provider.
    void switchedOffCalendarIsNotSynced_data() { providers(); }
    void switchedOffCalendarIsNotSynced()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "One", baseTime));
        Calendar off = calendar();
        off.syncEnabled = false;
        QVERIFY(m_calendars->update(off));
        QVERIFY(sync());
        QCOMPARE(m_fake->requests().size(), 0);
        QCOMPARE(m_events->getForCalendar("local-cal").size(), 0);
    }

    // A push keeps what only this device holds: the colour picked, the related event and the
    // location's coordinates, on a new event and on an edited one.
    void pushKeepsWhatOnlyThisDeviceHolds_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("edit");
        QTest::newRow("google insert") << Api::Google << false;
        QTest::newRow("microsoft insert") << Api::Graph << false;
        QTest::newRow("google update") << Api::Google << true;
        QTest::newRow("microsoft update") << Api::Graph << true;
    }
    void pushKeepsWhatOnlyThisDeviceHolds()
    {
        QFETCH(Api, api);
        QFETCH(bool, edit);
        setUp(api);
        Event event;
        if (edit) {
            m_fake->putEvent(resource(api, "ev", "Old", baseTime));
            QVERIFY(sync());
            event = *localByProviderId("ev");
            event.title = "Mine";
            event.syncStatus = SyncStatus::Pending;
            event.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
        } else {
            event = addPending("Mine", baseTime);
        }
        event.color = "#ff8800";
        event.relatedToUid = "parent-uid";
        event.location = "Harbour";
        event.geoLocation = "53.5;9.9";
        QVERIFY(m_events->update(event));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), edit ? 2 : 1);
        const Event pushed = *m_events->getById(event.id);
        QCOMPARE(pushed.syncStatus, SyncStatus::Synced);
        QCOMPARE(titleOf(api, m_fake->event(pushed.providerEventId)), "Mine");
        QCOMPARE(pushed.color, "#ff8800");
        QCOMPARE(pushed.relatedToUid, "parent-uid");
        QCOMPARE(pushed.geoLocation, "53.5;9.9");
    }

    // A Google event changed between timed and all-day holds one form of start and end, and
    // takes later writes.
    void googleEventSwitchesBetweenTimedAndAllDay()
    {
        setUp(Api::Google);
        m_fake->putEvent(resource(Api::Google, "ev", "Trip", baseTime));
        QVERIFY(sync());
        for (const bool allDay : {true, false, true}) {
            Event event = *localByProviderId("ev");
            event.isAllDay = allDay;
            event.startTime = allDay ? QDateTime(baseTime.date(), QTime(0, 0), Qt::UTC) : baseTime;
            event.endTime = allDay ? event.startTime.addDays(1) : baseTime.addSecs(3600);
            event.syncStatus = SyncStatus::Pending;
            event.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
            QVERIFY(m_events->update(event));
            QVERIFY(sync());
            QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
            const QJsonObject start = m_fake->event("ev").value("start").toObject();
            QCOMPARE(start.contains("date"), allDay);
            QCOMPARE(start.contains("dateTime"), !allDay);
            QCOMPARE(localByProviderId("ev")->syncStatus, SyncStatus::Synced);
        }
    }

    // A series of this device goes out in its own zone, with its wall-clock time there, when it
    // is made and when it is edited.
    void writesKeepTheEventsZone_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<QString>("zoneName");
        QTest::addColumn<QString>("wallClock");
        QTest::newRow("google") << Api::Google << "Europe/Berlin" << "2026-03-02T09:00:00+01:00";
        QTest::newRow("microsoft") << Api::Graph << "W. Europe Standard Time" << "2026-03-02T09:00:00.000";
    }
    void writesKeepTheEventsZone()
    {
        QFETCH(Api, api);
        QFETCH(QString, zoneName);
        QFETCH(QString, wallClock);
        setUp(api);
        const QTimeZone berlin("Europe/Berlin");
        Event event = addPending("Weekly", QDateTime(QDate(2026, 3, 2), QTime(9, 0), berlin));
        event.timezone = "Europe/Berlin";
        event.endTime = event.startTime.addSecs(3600);
        event.recurrenceRule = "FREQ=WEEKLY;BYDAY=MO";
        QVERIFY(m_events->update(event));
        for (const QString &title : {QStringLiteral("Weekly"), QStringLiteral("Weekly (edited)")}) {
            if (title != u"Weekly") {
                Event edited = *m_events->getById(event.id);
                edited.title = title;
                edited.syncStatus = SyncStatus::Pending;
                edited.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
                QVERIFY(m_events->update(edited));
            }
            QVERIFY(sync());
            QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
            const Event pushed = *m_events->getById(event.id);
            const QJsonObject start = m_fake->event(pushed.providerEventId).value("start").toObject();
            QCOMPARE(titleOf(api, m_fake->event(pushed.providerEventId)), title);
            QCOMPARE(start.value("timeZone").toString(), zoneName);
            QCOMPARE(start.value("dateTime").toString(), wallClock);
        }
    }

    // One occurrence of a Microsoft series deleted here is deleted on Microsoft as an instance;
    // the series stays excluded there after the next syncs, incremental and full.
    void microsoftOccurrenceDeletedHereReachesMicrosoft()
    {
        setUp(Api::Graph);
        m_fake->putEvent(seriesResource(Api::Graph, "series", baseTime, 5));
        QVERIFY(sync());
        Event master = *localByProviderId("series");
        const QString key = baseTime.addDays(2).toString("yyyyMMdd'T'HHmmss'Z'");
        master.exceptionDates = QStringLiteral("[\"%1\"]").arg(key);
        master.syncStatus = SyncStatus::Pending;
        master.sequence += 1;
        master.lastModified = QDateTime::currentDateTimeUtc().addSecs(1);
        QVERIFY(m_events->update(master));
        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        QCOMPARE(m_fake->requestsOf("DELETE").size(), 1);
        QVERIFY(m_fake->requestsOf("DELETE").constFirst().path.endsWith("series_" + key));
        QVERIFY(m_fake->event("series_" + key).value("isCancelled").toBool());
        QCOMPARE(localByProviderId("series")->syncStatus, SyncStatus::Synced);
        for (const bool full : {false, true}) {
            if (full)
                QVERIFY(m_calendars->updateSyncTokens("local-cal", QString(), QString()));
            QVERIFY(sync());
            QVERIFY2(localByProviderId("series")->exceptionDates.contains(key),
                     qPrintable(localByProviderId("series")->exceptionDates));
        }
        QCOMPARE(m_fake->requestsOf("DELETE").size(), 1);
    }

    // A weekly New York series across both clock changes, with a moved and a deleted occurrence:
    // after a first, an incremental and a stale-token sync every occurrence is stored once, at
    // the time the provider lists it.
    void seriesRepeatsInItsZone_data() { providers(); }
    void seriesRepeatsInItsZone()
    {
        QFETCH(Api, api);
        setUp(api);
        const QTimeZone newYork("America/New_York");
        QDate first = QDate::currentDate().addDays(1);
        while (first.dayOfWeek() != Qt::Monday)
            first = first.addDays(1);
        const QDateTime start(first, QTime(9, 0), newYork);
        QJsonObject series;
        if (api == Api::Google) {
            series = QJsonObject{{"id", "series"},
                                 {"summary", "Standup"},
                                 {"status", "confirmed"},
                                 {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}, {"timeZone", "America/New_York"}}},
                                 {"end", QJsonObject{{"dateTime", start.addSecs(1800).toString(Qt::ISODate)},
                                                     {"timeZone", "America/New_York"}}},
                                 {"recurrence", QJsonArray{"RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=60"}}};
        } else {
            const auto wall = [](const QDateTime &time) {
                return QJsonObject{{"dateTime", time.toString("yyyy-MM-ddTHH:mm:ss.0000000")}, {"timeZone", "Eastern Standard Time"}};
            };
            series = QJsonObject{
                {"id", "series"},
                {"subject", "Standup"},
                {"type", "seriesMaster"},
                {"start", wall(start)},
                {"end", wall(start.addSecs(1800))},
                {"recurrence", QJsonObject{{"pattern", QJsonObject{{"type", "weekly"}, {"interval", 1},
                                                                   {"daysOfWeek", QJsonArray{"monday"}}}},
                                           {"range", QJsonObject{{"type", "numbered"}, {"numberOfOccurrences", 60},
                                                                 {"startDate", first.toString(Qt::ISODate)}}}}}};
        }
        m_fake->putEvent(series);
        const auto week = [&](int n) { return QDateTime(first.addDays(7 * n), QTime(9, 0), newYork).toUTC(); };
        m_fake->putEvent(occurrenceResource(api, "series", week(30), week(30).addSecs(7200), false));
        m_fake->putEvent(occurrenceResource(api, "series", week(40), week(40), true));

        const auto compareWithProvider = [&](const char *when) {
            const QList<Event> rows = m_events->getForCalendar("local-cal");
            QList<QDateTime> local;
            for (const Event &occurrence : expandRecurrences(rows, QDateTime::currentDateTimeUtc().addYears(-1),
                                                             QDateTime::currentDateTimeUtc().addYears(3))) {
                local.append(occurrence.startTime.toUTC());
            }
            std::sort(local.begin(), local.end());
            const QList<QDateTime> provider = m_fake->occurrenceStarts("series");
            QCOMPARE(provider.size(), 59);
            int wrong = 0;
            for (qsizetype i = 0; i < std::min(local.size(), provider.size()); ++i)
                wrong += local.at(i) != provider.at(i) ? 1 : 0;
            QVERIFY2(local == provider, qPrintable(QStringLiteral("%1: %2 stored, %3 listed, %4 differ")
                                                       .arg(when).arg(local.size()).arg(provider.size()).arg(wrong)));
        };
        QVERIFY(sync());
        compareWithProvider("first sync");

        QJsonObject renamed = m_fake->event("series");
        renamed.insert(api == Api::Google ? "summary" : "subject", "Standup (renamed)");
        m_fake->putEvent(renamed);
        m_fake->putEvent(occurrenceResource(api, "series", week(10), week(10).addSecs(3600), false));
        QVERIFY(sync());
        compareWithProvider("incremental sync");

        m_fake->expireTokens(1);
        QVERIFY(sync());
        compareWithProvider("stale-token sync");
        QCOMPARE(m_ends.completed.size(), 3);
    }

    // A daily 10:00 series of 60 made here in the machine's zone, as new events are, in zones
    // east and west of UTC and across their clock changes (New York, Berlin and Auckland change
    // theirs between 1 March and 29 April): the provider repeats it at 10:00 on every day.
    void newSeriesKeepsItsWallClock_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<QByteArray>("zone");
        for (const auto &[api, name] : {std::pair{Api::Google, "google"}, std::pair{Api::Graph, "microsoft"}}) {
            for (const char *zone : {"UTC", "Asia/Tokyo", "America/New_York", "Europe/Berlin", "Pacific/Auckland"})
                QTest::addRow("%s %s", name, zone) << api << QByteArray(zone);
        }
    }
    void newSeriesKeepsItsWallClock()
    {
        QFETCH(Api, api);
        QFETCH(QByteArray, zone);
        const MachineZone machine(zone);
        setUp(api);
        const QDate first(QDate::currentDate().year() + 1, 3, 1);
        Event series = addPending("Standup", QDateTime(first, QTime(10, 0)).toUTC());
        series.timezone = systemZoneId();
        series.recurrenceRule = "FREQ=DAILY;COUNT=60";
        QVERIFY(m_events->update(series));
        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        const Event pushed = *m_events->getById(series.id);
        QVERIFY(!pushed.providerEventId.isEmpty());
        QStringList listed;
        for (const QDateTime &start : m_fake->occurrenceStarts(pushed.providerEventId))
            listed.append(start.toLocalTime().toString("yyyy-MM-dd HH:mm"));
        QStringList expected;
        for (int day = 0; day < 60; ++day)
            expected.append(first.addDays(day).toString(Qt::ISODate) + " 10:00");
        QCOMPARE(listed, expected);
    }

    // A weekly New York series made here, first at 02:30 on a day whose clock skips that time, at
    // 01:30 on the later pass of the hour the clock repeats, or (the control) on an ordinary day:
    // it reaches the provider at the wall time it states, so the provider repeats it at that
    // wall time past the next clock change, and the provider's answer (which names instants) and
    // its later listings leave every occurrence where it was here.
    void seriesKeepsItsStatedWallTime_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QTime>("wall");
        QTest::addColumn<int>("weeks");
        const auto utc = [](int month, int day, int hour, int minute, int year = 2027) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
        };
        for (const auto &[api, name] : {std::pair{Api::Google, "google"}, std::pair{Api::Graph, "microsoft"}}) {
            QTest::addRow("%s, first at the skipped 02:30", name) << api << utc(3, 14, 7, 30) << QTime(2, 30) << 5;
            QTest::addRow("%s, first at the second 01:30", name)
                << api << utc(11, 1, 6, 30, 2026) << QTime(1, 30) << 21;
            // 01:30 EDT: a wall time written in the zone names the later pass on Graph.
            QTest::addRow("%s, first at the first 01:30", name)
                << api << utc(11, 1, 5, 30, 2026) << QTime(1, 30) << 21;
            QTest::addRow("%s, first on an ordinary day", name) << api << utc(3, 7, 7, 30) << QTime(2, 30) << 5;
        }
    }
    void seriesKeepsItsStatedWallTime()
    {
        QFETCH(Api, api);
        QFETCH(QDateTime, first);
        QFETCH(QTime, wall);
        QFETCH(int, weeks);
        setUp(api);
        const QTimeZone newYork("America/New_York");
        const QDate firstDay = first.toTimeZone(newYork).date();
        Event series = addPending("Night shift", first.toTimeZone(newYork));
        if (zonedWallTimeKind(firstDay, wall, newYork) == WallTimeKind::Skipped)
            series.skippedStartTime = wall;
        series.timezone = "America/New_York";
        series.endTime = series.startTime.addSecs(1800);
        series.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=%1").arg(weeks);
        QVERIFY(m_events->update(series));

        QStringList expected{first.toString(Qt::ISODate)};
        for (int week = 1; week < weeks; ++week)
            expected.append(zonedWallTime(firstDay.addDays(7 * week), wall, newYork).toUTC().toString(Qt::ISODate));
        const auto shownHere = [&] {
            QStringList shown;
            for (const Event &occurrence : expandRecurrences(m_events->getForCalendar("local-cal"), first.addDays(-1),
                                                             first.addDays(7 * weeks)))
                shown.append(occurrence.startTime.toUTC().toString(Qt::ISODate));
            std::sort(shown.begin(), shown.end());
            return shown;
        };
        QCOMPARE(shownHere(), expected);

        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        const QString providerId = m_events->getById(series.id)->providerEventId;
        QVERIFY(!providerId.isEmpty());
        QStringList listed;
        for (const QDateTime &start : m_fake->occurrenceStarts(providerId))
            listed.append(start.toString(Qt::ISODate));
        QCOMPARE(listed, expected);
        QCOMPARE(shownHere(), expected);

        // Someone renames it there: the pulled series keeps its wall time here.
        QJsonObject renamed = m_fake->event(providerId);
        renamed.insert(api == Api::Google ? "summary" : "subject", "Night shift (renamed)");
        m_fake->putEvent(renamed);
        QVERIFY(sync());
        QCOMPARE(m_events->getById(series.id)->title, "Night shift (renamed)");
        QCOMPARE(shownHere(), expected);
    }

    // A new series made here with one occurrence deleted reaches Microsoft without it.
    void newMicrosoftSeriesGoesOutWithoutItsDeletedOccurrence()
    {
        setUp(Api::Graph);
        Event series = addPending("Standup", baseTime);
        series.recurrenceRule = "FREQ=DAILY;COUNT=5";
        const QString key = baseTime.addDays(2).toString("yyyyMMdd'T'HHmmss'Z'");
        series.exceptionDates = QStringLiteral("[\"%1\"]").arg(key);
        QVERIFY(m_events->update(series));
        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        const Event pushed = *m_events->getById(series.id);
        QCOMPARE(pushed.syncStatus, SyncStatus::Synced);
        QVERIFY(!pushed.providerEventId.isEmpty());
        QCOMPARE(m_fake->occurrenceStarts(pushed.providerEventId).size(), 4);
        QVERIFY(!m_fake->occurrenceStarts(pushed.providerEventId).contains(baseTime.addDays(2)));
        QVERIFY(pushed.exceptionDates.contains(key));
    }

    // Two syncs of one account at once renew its token once; the rotated set is stored.
    void concurrentSyncsRenewOnce_data() { providers(); }
    void concurrentSyncsRenewOnce()
    {
        QFETCH(Api, api);
        setUp(api);
        QVERIFY(storeSignIn(*m_tokens, tokensKey(), {"at-old", "rt-old", QDateTime::currentDateTimeUtc().addSecs(30)}));
        m_fake->tokenReplies = {Response{200, R"({"access_token":"at-new","refresh_token":"rt-new","expires_in":3600})",
                                         {}, 100, false}};
        Calendar second = calendar();
        second.id = "local-cal-2";
        QVERIFY(m_calendars->insert(second));
        if (api == Api::Google) {
            auto *client = static_cast<Google::SyncClient *>(m_client.get());
            client->syncCalendar(calendar());
            client->syncCalendar(second);
        } else {
            auto *client = static_cast<Microsoft::SyncClient *>(m_client.get());
            client->syncCalendar(calendar());
            client->syncCalendar(second);
        }
        QTRY_COMPARE(m_ends.completed.size(), 2);
        QCOMPARE(m_fake->requestsOf("POST", "/token").size(), 1);
        QCOMPARE(m_tokens->load(tokensKey()).refreshToken, "rt-new");
        for (const auto &request : m_fake->requestsOf("GET"))
            QCOMPARE(request.headers.value("authorization"), "Bearer at-new");
    }

    // A token refused before its stored expiry is renewed once and the listing sent again; a
    // renewed token refused too ends the sync.
    void refusedTokenIsRenewedOnce_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("renewedRefusedToo");
        QTest::newRow("google") << Api::Google << false;
        QTest::newRow("microsoft") << Api::Graph << false;
        QTest::newRow("google, renewed refused too") << Api::Google << true;
        QTest::newRow("microsoft, renewed refused too") << Api::Graph << true;
    }
    void refusedTokenIsRenewedOnce()
    {
        QFETCH(Api, api);
        QFETCH(bool, renewedRefusedToo);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "One", baseTime));
        m_fake->refusedTokens = {"at-1"};
        if (renewedRefusedToo)
            m_fake->refusedTokens.insert("at-new");
        m_fake->tokenReplies = {Response{200, R"({"access_token":"at-new","expires_in":3600})", {}, 0, false}};
        QVERIFY(sync());
        QCOMPARE(m_fake->requestsOf("POST", "/token").size(), 1);
        QCOMPARE(lastSyncFailed(), renewedRefusedToo);
        QCOMPARE(bool(localByProviderId("ev")), !renewedRefusedToo);
        QCOMPARE(m_tokens->load(tokensKey()).accessToken, "at-new");
    }

    // A write refused with 401 renews the token once and goes out again in the same sync.
    void refusedWriteRenewsOnceAndIsSentAgain_data() { providers(); }
    void refusedWriteRenewsOnceAndIsSentAgain()
    {
        QFETCH(Api, api);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Old", baseTime));
        QVERIFY(sync());
        editTitle("ev", "Mine");
        m_fake->failNext("PATCH", "ev", 401);
        m_fake->tokenReplies = {Response{200, R"({"access_token":"at-new","expires_in":3600})", {}, 0, false}};
        QVERIFY(sync());
        QVERIFY2(!lastSyncFailed(), qPrintable(m_ends.reason));
        QCOMPARE(m_fake->requestsOf("POST", "/token").size(), 1);
        QCOMPARE(titleOf(api, m_fake->event("ev")), "Mine");
        QCOMPARE(localByProviderId("ev")->syncStatus, SyncStatus::Synced);
        QCOMPARE(m_fake->requestsOf("PATCH").constLast().headers.value("authorization"), "Bearer at-new");
    }

    // Without a stored sign-in nothing is requested; the account asks for a sign-in.
    void noSignInFailsAtOnce_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<QString>("reason");
        QTest::newRow("google") << Api::Google << "No saved Google credentials. Sign in again.";
        QTest::newRow("microsoft") << Api::Graph << "No saved Microsoft credentials. Sign in again.";
    }
    void noSignInFailsAtOnce()
    {
        QFETCH(Api, api);
        QFETCH(QString, reason);
        setUp(api);
        m_tokens->forget(tokensKey());
        QVERIFY(sync());
        QCOMPARE(m_ends.reason, reason);
        QCOMPARE(m_fake->requests().size(), 0);
        QCOMPARE(m_accounts->getById("acc")->state, AccountState::SignInRequired);
    }

    // A keyring that did not answer, or stayed locked, is said as such and asks for no sign-in;
    // once it answers the sync goes through, and a "Sign in required" left by an earlier failure
    // goes with the first listing the provider accepts.
    void keyringThatDoesNotAnswerIsNoSignOut_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<KeyringStandIn::Found>("keyring");
        QTest::addColumn<QString>("reason");
        const QString silent = "The system keyring did not answer, so the saved sign-in could not be read. Sync again "
                               "once the keyring answers.";
        const QString locked = "The system keyring is locked, so the saved sign-in could not be read. Unlock it and "
                               "sync again.";
        QTest::newRow("google, silent") << Api::Google << KeyringStandIn::Found::Unavailable << silent;
        QTest::newRow("microsoft, silent") << Api::Graph << KeyringStandIn::Found::Unavailable << silent;
        QTest::newRow("google, locked") << Api::Google << KeyringStandIn::Found::Locked << locked;
        QTest::newRow("microsoft, locked") << Api::Graph << KeyringStandIn::Found::Locked << locked;
    }
    void keyringThatDoesNotAnswerIsNoSignOut()
    {
        QFETCH(Api, api);
        QFETCH(KeyringStandIn::Found, keyring);
        QFETCH(QString, reason);
        setUp(api);
        m_fake->putEvent(resource(api, "ev", "Planning", baseTime));

        *m_keyring = keyring;
        QVERIFY(sync());
        QVERIFY(lastSyncFailed());
        QCOMPARE(m_ends.reason, reason);
        QCOMPARE(m_fake->requests().size(), 0);
        QCOMPARE(m_accounts->getById("acc")->state, AccountState::None);

        *m_keyring = KeyringStandIn::Found::Value;
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 1);
        QVERIFY(localByProviderId("ev"));
        QCOMPARE(m_accounts->getById("acc")->state, AccountState::None);

        // As an earlier run, or the settings-bucket sync, left it.
        Account marked = *m_accounts->getById("acc");
        marked.state = AccountState::SignInRequired;
        QVERIFY(m_accounts->update(marked));
        QVERIFY(sync());
        QCOMPARE(m_ends.completed.size(), 2);
        QCOMPARE(m_accounts->getById("acc")->state, AccountState::None);
    }

    void microsoftCannotTakeBackAnAnswer()
    {
        setUp(Api::Graph);
        auto *client = static_cast<Microsoft::SyncClient *>(m_client.get());
        QStringList failures;
        connect(client, &Microsoft::SyncClient::rsvpFailed, this, [&](const QString &reason) { failures << reason; });
        Event event;
        event.id = "e";
        event.providerEventId = "ev";
        client->respondToEvent(calendar(), event, "needs-action");
        QCOMPARE(failures, QStringList{"Microsoft accounts can't take back a response. Accept, decline, or answer "
                                       "tentatively instead."});
        QCOMPARE(m_fake->requests().size(), 0);
    }
};

CALENDAR_TEST_MAIN(TestProviderSync)
#include "tst_providersync.moc"
