/*
 * Moves local calendars to a fake sync service through CalendarUpgradeService and checks both
 * ends: the calendar's row on the device and the calendars, events and tasks the service then
 * holds. Most tests add rows to the fixture's device, build the service on its stores and run one
 * move, either through upgrade(), which waits for the result, or directly where timing matters.
 * Failures are made on the service side, by an intercept or a prepared answer, and must leave the
 * calendar's url as it was. The service signals its result, so listeners have to be connected
 * before upgradeCalendar() is called.
 */
#include "cloudsync/calendarupgradeservice.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/syncclient.h"
#include "cloudsyncfixture.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QSignalSpy>

using Velmora::CalendarUpgradeService;
using Velmora::SyncClient;

namespace {

// What one run of upgrade() saw. Both end signals raise the same counter, so a run that reported
// success and then failure would show 2; serverId stays empty unless the move completed.
struct UpgradeOutcome
{
    bool completed = false;
    QString serverId;
    QString reason;
    int ends = 0;
};

// Runs one move to its end and returns what was signalled. The connections are made before the
// call because a refusal is emitted inside upgradeCalendar() itself.
UpgradeOutcome upgrade(CalendarUpgradeService &service, const Calendar &calendar)
{
    UpgradeOutcome outcome;
    QObject::connect(&service, &CalendarUpgradeService::upgradeCompleted, &service,
                     [&](const QString &, const QString &serverId) {
        outcome.completed = true;
        outcome.serverId = serverId;
        ++outcome.ends;
    });
    QObject::connect(&service, &CalendarUpgradeService::upgradeFailed, &service,
                     [&](const QString &, const QString &reason) {
        outcome.reason = reason;
        ++outcome.ends;
    });
    service.upgradeCalendar(calendar);
    // The condition is tested before any waiting, so a move refused at once does not cost time
    // here. A run without an end signal within 10 seconds gets a reason of its own, which the
    // callers' checks then print.
    if (!QTest::qWaitFor([&] { return outcome.ends > 0; }, 10000))
        outcome.reason = QStringLiteral("<no end>");
    // Keeps the event loop running a little longer, so that a second end signal would still be
    // counted.
    QTest::qWait(20);
    // The lambdas refer to the local outcome, while the service lives on and may be passed in
    // again. Left connected, they would write to a dead stack object on the next move.
    QObject::disconnect(&service, &CalendarUpgradeService::upgradeCompleted, &service, nullptr);
    QObject::disconnect(&service, &CalendarUpgradeService::upgradeFailed, &service, nullptr);
    return outcome;
}

Task makeTask(const QString &calendarId, const QString &uid, const QString &title, bool withDue)
{
    Task task;
    task.id = "task-" + uid;
    task.calendarId = calendarId;
    task.uid = uid;
    task.title = title;
    task.status = "NEEDS-ACTION";
    if (withDue)
        task.dueDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);
    // Built from the fields set above, so a field that should appear in the iCalendar text has to
    // be assigned before this line.
    task.rawIcalendar = taskToIcs(task);
    task.syncStatus = SyncStatus::Pending;
    task.created = task.lastModified = QDateTime::currentDateTimeUtc();
    return task;
}

} // namespace

class CalendarUpgradeServiceTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests but started and stopped around each one, and around each data row, so no
    // rows or recorded requests carry over.
    ServiceFixture m_f;

private slots:
    // When this check fails, Qt Test skips the test function, so no test runs on a half-started
    // fixture.
    void init() { QVERIFY(m_f.start()); }
    void cleanup() { m_f.stop(); }

    void personalCalendarMovesWithEverything()
    {
        const Calendar personal = m_f.device->addCalendar("velmora-personal-default",
                                                   "local://calendar/velmora-personal-default", "Personal");
        m_f.device->addEvent(personal.id, "e-1", "Dentist");
        m_f.device->addEvent(personal.id, "e-2", "Gym");
        // Three events are added and this one is removed again before the move, so the service is
        // expected to end up with two.
        const Event gone = m_f.device->addEvent(personal.id, "e-3", "Cancelled");
        QVERIFY(m_f.device->events.remove(gone.id));
        // One task with a due date and one without, to cover both forms of the uploaded object.
        QVERIFY(m_f.device->tasks.insert(makeTask(personal.id, "t-1", "Taxes", true)));
        QVERIFY(m_f.device->tasks.insert(makeTask(personal.id, "t-2", "Call mum", false)));

        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        QSignalSpy started(&service, &CalendarUpgradeService::upgradeStarted);
        const UpgradeOutcome outcome = upgrade(service, personal);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.ends, 1);
        QCOMPARE(started.size(), 1);
        QCOMPARE(outcome.serverId, QString("velmora-personal-default"));
        const Calendar moved = *m_f.device->calendars.getById(personal.id);
        QCOMPARE(moved.url, QString("velmora://velmora-personal-default"));
        // The canonical key has to follow the url; a key still made from the local url would no
        // longer match the calendar's new address.
        QCOMPARE(moved.canonicalKey, *canonicalCalendarKey(AccountKind::Velmora, "velmora://velmora-personal-default"));
        QVERIFY(moved.syncEnabled);

        const FakeSyncService::CalendarEntry entry = m_f.service->sync.calendars.value("velmora-personal-default");
        QCOMPARE(m_f.service->sync.liveEvents("velmora-personal-default").size(), 2);  // not the deleted one
        QCOMPARE(entry.tasks.size(), 2);
        // The device stores "NEEDS-ACTION"; the service receives the status in lower case.
        QCOMPARE(entry.tasks.value("t-1").value("status").toString(), QString("needs-action"));
        QVERIFY(entry.tasks.value("t-1").contains("due_date"));
        // Without a due date the key is left out altogether, not sent as null.
        QVERIFY(!entry.tasks.value("t-2").contains("due_date"));

        // A second move of the same calendar is refused at once.
        const UpgradeOutcome again = upgrade(service, moved);
        // This run was given the row read back after the move. The older copy in personal still
        // carries the local url and would not show this refusal.
        QCOMPARE(again.reason, QString("Calendar is already on Velmora"));

        // Another device finds it with its events.
        Device b("deviceB", m_f.folder->path());
        b.addServiceAccount();
        // Signed in as the same user, "u1", but with a database of its own, so everything it finds
        // has come through the service.
        SyncApi apiB(*m_f.service, "u1");
        SyncClient client(b.stores(), &apiB.api);
        QSignalSpy listed(&client, &SyncClient::calendarListPulled);
        client.pullCalendarList();
        QVERIFY(listed.wait(10000));
        // The list pull alone creates the calendar's row; its events arrive only with the calendar
        // sync below, which needs that row as its argument.
        QCOMPARE(b.calendars.getAll().size(), 1);
        QSignalSpy synced(&client, &SyncClient::calendarSyncCompleted);
        client.syncCalendar(b.calendars.getAll().at(0));
        QVERIFY(synced.wait(10000));
        QCOMPARE(b.events.getForCalendar(b.calendars.getAll().at(0).id).size(), 2);
    }

    // Each row gives an account kind, a url and whether the account still exists, with the exact
    // reason expected.
    void refusedAtOnce_data()
    {
        QTest::addColumn<AccountKind>("accountType");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accountExists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("caldav") << AccountKind::CalDav << "https://dav.example/cal/" << true
                                << "Only Velmora-native calendars can be upgraded";
        QTest::newRow("google") << AccountKind::Google << "team@example.org" << true
                                << "Only Velmora-native calendars can be upgraded";
        QTest::newRow("already on the service") << AccountKind::Velmora << "velmora://abc" << true
                                                << "Calendar is already on Velmora";
        // The url is a local one and the kind is right, so the missing account is the only ground
        // left for refusing.
        QTest::newRow("no account") << AccountKind::Velmora << "local://calendar/x" << false << "Calendar's account is missing";
    }

    void refusedAtOnce()
    {
        QFETCH(AccountKind, accountType);
        QFETCH(QString, url);
        QFETCH(bool, accountExists);
        QFETCH(QString, reason);
        Account account;
        account.id = "acc-other";
        account.name = "Other";
        account.type = accountType;
        QVERIFY(m_f.device->accounts.insert(account));
        // The account is inserted first and removed only after the calendar was added. The
        // calendar object in hand still names "acc-other", which is what the service then fails to
        // find.
        const Calendar calendar = m_f.device->addCalendar("cal", url, "Cal", "acc-other");
        if (!accountExists)
            QVERIFY(m_f.device->accounts.remove("acc-other"));
        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        QSignalSpy failed(&service, &CalendarUpgradeService::upgradeFailed);
        service.upgradeCalendar(calendar);
        // Counted straight after the call, with no event loop in between: the refusal must be
        // emitted synchronously, and no request may have been sent.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(1).toString(), reason);
        QVERIFY(m_f.service->requests().isEmpty());
    }

    void failedUploadLeavesTheCalendarLocalAndARetryConverges()
    {
        const Calendar work = m_f.device->addCalendar("cal-w", "local://calendar/cal-w", "Work");
        for (int i = 1; i <= 4; ++i)
            m_f.device->addEvent(work.id, QStringLiteral("w-%1").arg(i), QStringLiteral("Meeting %1").arg(i),
                          QDateTime(QDate(2026, 3, i), QTime(9, 0), Qt::UTC));
        // Counts event uploads over both runs. The third one gets the 500; the count then moves
        // past 3 and never equals it again, so the retry goes through without removing the
        // intercept.
        int eventPosts = 0;
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            // The segments of "calendars/cal-w/events" put "events" at index 2. value() gives an
            // empty string for shorter paths, so the registration request neither matches nor
            // raises the count.
            if (request.method == "POST" && segments.value(2) == u"events" && ++eventPosts == 3)
                return std::optional(jsonResponse(500, {{"error", "boom"}}));
            // An empty optional leaves the request to the fake service's normal handling.
            return std::optional<LocalHttpServer::Response>();
        };
        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        UpgradeOutcome outcome = upgrade(service, work);
        QVERIFY(!outcome.completed);
        // The message names "Meeting 3" because the third upload failed, so this also relies on
        // the events going out in the order they were added.
        QCOMPARE(outcome.reason, QString("1 of 4 items could not be uploaded (first: \"Meeting 3\", HTTP 500). "
                                         "Nothing was changed on this device; try again."));
        const Calendar after = *m_f.device->calendars.getById(work.id);
        QCOMPARE(after.url, work.url);
        QCOMPARE(after.canonicalKey, work.canonicalKey);

        outcome = upgrade(service, after);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(m_f.device->calendars.getById(work.id)->url, QString("velmora://cal-w"));
        // The first run had already stored some of these events. Still 4 events and one calendar
        // after the retry means that uploading again replaces them instead of adding copies.
        QCOMPARE(m_f.service->sync.liveEvents("cal-w").size(), 4);
        QCOMPARE(m_f.service->sync.calendars.size(), 1);
    }

    void silentUploadFails()
    {
        const Calendar work = m_f.device->addCalendar("cal-w", "local://calendar/cal-w", "Work");
        m_f.device->addEvent(work.id, "w-1", "Meeting");
        // Shortens the wait for a reply so that the run gives up by itself well inside the 10
        // seconds of upgrade(); otherwise the reason would be "<no end>".
        m_f.api->api.setRequestDeadline(500);
        m_f.service->answerNext("POST", "/sync/v1/calendars/cal-w/events",
                              LocalHttpServer::Response{200, {}, {}, 0, true});
        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        const UpgradeOutcome outcome = upgrade(service, work);
        // Only the beginning is compared, as the rest of the message depends on how the request
        // failed.
        QVERIFY(outcome.reason.startsWith("1 of 1 items could not be uploaded"));
        QCOMPARE(m_f.device->calendars.getById(work.id)->url, work.url);
    }

    void rowsChangedDuringTheUploadBecomePending()
    {
        const Calendar work = m_f.device->addCalendar("cal-w", "local://calendar/cal-w", "Work");
        Event synced = m_f.device->addEvent(work.id, "w-1", "Meeting");
        // Set to Synced by hand, so that a Pending status after the move can only have been put
        // there later.
        synced.syncStatus = SyncStatus::Synced;
        QVERIFY(m_f.device->events.update(synced));
        // The control row: uploaded like the other but not edited, it must keep its Synced status.
        Event untouched = m_f.device->addEvent(work.id, "w-2", "Lunch");
        untouched.syncStatus = SyncStatus::Synced;
        QVERIFY(m_f.device->events.update(untouched));
        bool edited = false;
        m_f.service->sync.intercept = [&](const LocalHttpServer::Request &request, const QStringList &segments) {
            // std::exchange() returns the old flag and sets it, so the block runs on the first
            // event upload only. It stands last in the condition so that the registration request
            // does not use it up.
            if (request.method == "POST" && segments.value(2) == u"events" && !std::exchange(edited, true)) {
                m_f.device->editEvent(synced.id, "Meeting, moved");
                Event edit = *m_f.device->events.getById(synced.id);
                edit.syncStatus = SyncStatus::Synced;  // as a local calendar's writer may leave it
                m_f.device->events.update(edit);
                m_f.device->addEvent(work.id, "w-new", "Added meanwhile");
                // The new row is also forced to Synced, so its status does not reveal that it was
                // added after the move had begun.
                Event added = *m_f.device->events.getByUid("w-new", work.id);
                added.syncStatus = SyncStatus::Synced;
                m_f.device->events.update(added);
            }
            return std::optional<LocalHttpServer::Response>();
        };
        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        const UpgradeOutcome outcome = upgrade(service, work);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(m_f.device->events.getById(synced.id)->syncStatus, SyncStatus::Pending);
        QCOMPARE(m_f.device->events.getByUid("w-new", work.id)->syncStatus, SyncStatus::Pending);
        QCOMPARE(m_f.device->events.getById(untouched.id)->syncStatus, SyncStatus::Synced);
    }

    void oneMoveAtATime()
    {
        const Calendar work = m_f.device->addCalendar("cal-w", "local://calendar/cal-w", "Work");
        CalendarUpgradeService service(m_f.device->stores(), &m_f.api->api);
        QSignalSpy failed(&service, &CalendarUpgradeService::upgradeFailed);
        QSignalSpy completed(&service, &CalendarUpgradeService::upgradeCompleted);
        service.upgradeCalendar(work);
        // Called again before the event loop has run, so the first move is still waiting for its
        // registration reply. The second must be refused at once without disturbing the first.
        service.upgradeCalendar(work);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(1).toString(), QString("This calendar is already being moved to Velmora"));
        QVERIFY(completed.wait(10000));
        // One registration request in total shows that the refused call sent nothing.
        QCOMPARE(m_f.service->requestsTo("/sync/v1/calendars").size(), 1);
    }

    void replyAfterTheServiceIsGoneTouchesNothing()
    {
        const Calendar work = m_f.device->addCalendar("cal-w", "local://calendar/cal-w", "Work");
        m_f.device->addEvent(work.id, "w-1", "Meeting");
        m_f.service->answerNext("POST", "/sync/v1/calendars/cal-w/events", LocalHttpServer::Response{200, "{}", {}, 300, false});
        // Held by pointer so that it can be destroyed in the middle of a move, while the stores
        // and the API client it used live on.
        auto service = std::make_unique<CalendarUpgradeService>(m_f.device->stores(), &m_f.api->api);
        service->upgradeCalendar(work);
        // The upload must have reached the server before the service is destroyed; otherwise there
        // would be no late reply to test.
        QTRY_COMPARE(m_f.service->requestsTo("/sync/v1/calendars/cal-w/events").size(), 1);
        service.reset();
        // Keeps the event loop running past the delayed reply, so that a handler still connected
        // would get its chance to change the calendar.
        QTest::qWait(600);
        QCOMPARE(m_f.device->calendars.getById(work.id)->url, work.url);
    }
};

CALENDAR_TEST_MAIN(CalendarUpgradeServiceTest)
#include "tst_calendarupgradeservice.moc"
