#include "app/appstate.h"
#include "app/synccoordinator.h"
#include "app/syncdriver.h"
#include "app/syncjob.h"
#include "account/client.h"
#include "model/icalwriter.h"
#include "serviceaccountfixture.h"
#include "statefixture.h"
#include "storage/accountrepository.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

Event eventIn(const QString &calendarId, const QString &uid, const QString &title)
{
    Event event;
    event.id = "ev-" + uid;
    event.calendarId = calendarId;
    event.uid = uid;
    event.title = title;
    event.startTime = QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(1800);
    event.syncStatus = SyncStatus::Pending;
    event.rawIcalendar = eventToIcs(event);
    return event;
}

QStringList titlesOf(const QList<Event> &events)
{
    QStringList titles;
    for (const Event &event : events)
        titles.append(event.title);
    titles.sort();
    return titles;
}

} // namespace

// The maker's service calendars as the application runs them: the sign-in chain (calendar list,
// the Personal calendar, the merge of duplicates, then a full sync) and the service chain of
// Sync Now (calendar deletions, list, each sync-enabled calendar once).
class ServiceCalendarsTest : public QObject
{
    Q_OBJECT

private:
    ServiceAccountFixture m_account;

    bool signIn(AppState *state)
    {
        state->accountClient->authClient()->login();
        return QTest::qWaitFor([state] { return state->accountClient->isAuthenticated(); }, 5000);
    }

private slots:
    void initTestCase() { m_account.install(); }
    void cleanupTestCase() { m_account.uninstall(); }
    void init() { QVERIFY(m_account.reset()); }

    void signInAndSyncNowJoinThePersonalCalendars()
    {
        FakeSyncService &sync = m_account.service->sync;
        sync.addCalendar("personal", "Personal", "u1");
        sync.putEvent("personal", QJsonObject{{"uid", "theirs"},
                                              {"raw_icalendar", eventToIcs(eventIn("x", "theirs", "Theirs"))}});
        sync.addCalendar("trips", "Trips", "u1");
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(state->events->insert(eventIn("velmora-personal-default", "mine", "Mine")));

        QSignalSpy fullSync(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signIn(state));
        QTRY_VERIFY_WITH_TIMEOUT(!fullSync.isEmpty(), 10000);
        QCOMPARE(state->calendars->getAll().size(), 2);  // Personal and Trips
        QVERIFY(m_account.service->requestsTo("/sync/v1/calendars/personal/merge").isEmpty());
        QVERIFY(m_account.service->requestsTo("/sync/v1/calendars/velmora-personal-default/merge").isEmpty());

        SyncDriver driver(state, defaultSyncJobFactory(state));
        QSignalSpy busy(state->sync, &SyncCoordinator::syncBusyChanged);
        driver.runSyncNow();
        driver.runSyncNow();  // while the list chain runs: no second chain
        QTRY_VERIFY_WITH_TIMEOUT(!driver.serviceListSyncInFlight && !state->sync->isBusy() && busy.size() >= 2, 10000);
        QTest::qWait(100);
        int listPulls = 0;
        for (const auto &request : m_account.service->requestsTo("/sync/v1/calendars"))
            listPulls += request.method == "GET";
        QCOMPARE(listPulls, 2);  // the sign-in chain's and one Sync Now chain's
        QCOMPARE(m_account.service->requestsTo("/sync/v1/calendars/personal/events").size()
                     + m_account.service->requestsTo("/sync/v1/calendars/velmora-personal-default/events").size(),
                 2);  // one pull, one push
        QCOMPARE(m_account.service->requestsTo("/sync/v1/calendars/trips/events").size(), 1);
        QCOMPARE(titlesOf(state->events->getForCalendar("velmora-personal-default")), QStringList({"Mine", "Theirs"}));
        QCOMPARE(sync.liveEvents("personal").size(), 2);
        QCOMPARE(state->calendars->getAll().size(), 2);
    }

    void twoRowsOfOneServerIdBecomeOne()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const Calendar personal = *state->calendars->getById("velmora-personal-default");
        Calendar twin = personal;
        twin.id = "twin";
        twin.url = "velmora://team";
        twin.isDefault = false;
        Calendar first = twin;
        first.id = "first";
        QVERIFY(state->calendars->insert(first) && state->calendars->insert(twin));
        QVERIFY(state->events->insert(eventIn("twin", "t-1", "Twin's")));
        m_account.service->sync.addCalendar("team", "Team", "u1");

        QSignalSpy fullSync(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signIn(state));
        QTRY_VERIFY_WITH_TIMEOUT(!fullSync.isEmpty(), 10000);
        QVERIFY(state->calendars->getById("first"));
        QVERIFY(!state->calendars->getById("twin"));
        QCOMPARE(titlesOf(state->events->getForCalendar("first")), QStringList({"Twin's"}));
    }
};

CALENDAR_TEST_MAIN(ServiceCalendarsTest)
#include "tst_servicecalendars.moc"
