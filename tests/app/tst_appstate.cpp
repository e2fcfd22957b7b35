/*
 * Drives AppState through whole application starts and checks what it seeds, migrates, restores,
 * stores and announces. Most tests open a StateFixture, write rows or preferences through the
 * repositories of the running state, then call reopen() so that the start-up code meets them; the
 * pointer from reopen() replaces the earlier one, and signal spies belong to the state they were
 * attached to. Other tests call setters on the navigation, view settings, selection and active
 * group and count the resulting signals. The sync fallback test depends on the event loop, so it
 * waits instead of checking at once. A few tests need no store and exercise SyncCoordinator, the
 * endpoint check, the client configuration and the first day of the week directly.
 */
#include "app/activegroup.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/selection.h"
#include "app/statefixture.h"
#include "app/viewsettings.h"
#include "cloudsync/calendaridentity.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/viewrepository.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

// Builds an account in memory only; the caller still has to insert it. Both timestamps come from
// one clock reading, and fields not set here, such as enabled and excludeFromSync, keep the
// defaults of Account, which several tests build on.
Account makeAccount(const QString &id, AccountKind type, const QString &name = QStringLiteral("Account"))
{
    Account account;
    account.id = id;
    account.name = name;
    account.type = type;
    account.createdAt = QDateTime::currentDateTimeUtc();
    account.updatedAt = account.createdAt;
    return account;
}

Calendar makeCalendar(const QString &id, const QString &accountId)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = accountId;
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// Records the order in which signals of the state arrive.
QStringList *connectOrderLog(AppState *state, QStringList *log)
{
    // Each lambda holds the raw log pointer, so the list has to live for as long as these signals
    // can arrive. Passing the state as context object ends the connections when it is destroyed.
    QObject::connect(state->navigation, &Navigation::currentDateChanged, state, [log] { log->append("date"); });
    QObject::connect(state->navigation, &Navigation::viewModeChanged, state, [log] { log->append("mode"); });
    QObject::connect(state->navigation, &Navigation::weekHorizonChanged, state, [log] { log->append("horizon"); });
    return log;
}

} // namespace

// QtTest runs the private slots as test functions and feeds the ones with a matching _data slot
// once per row. Tests that need a state create their own fixture, so none of them relies on rows
// left by another or on the order of the slots.
class AppStateTest : public QObject
{
    Q_OBJECT

private slots:
    // Nothing is written before open(), so everything checked here comes from the start itself:
    // the seeded rows, the markers of migrations that had nothing to convert, and the view
    // defaults.
    void firstStartSeedsLocalAccountAndPersonalCalendar()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);

        const std::optional<Account> account = state->accounts->getById("personal-local-account");
        // A failing QVERIFY returns from the test function, so the dereferences below are not
        // reached with an empty optional. The same pattern guards the calendar.
        QVERIFY(account);
        QCOMPARE(account->name, QString("Velmora"));
        QCOMPARE(account->type, AccountKind::Velmora);
        QCOMPARE(account->color, QString("#4CAF50"));
        QCOMPARE(account->syncIntervalMinutes, 0);
        QVERIFY(account->enabled);

        const std::optional<Calendar> calendar = state->calendars->getById("velmora-personal-default");
        QVERIFY(calendar);
        QCOMPARE(calendar->name, QString("Personal"));
        QCOMPARE(calendar->accountId, QString("personal-local-account"));
        QCOMPARE(calendar->url, QString("local://calendar/velmora-personal-default"));
        QVERIFY(calendar->isDefault);
        QVERIFY(calendar->isVisible);
        QVERIFY(!calendar->isReadOnly);
        QVERIFY(calendar->syncEnabled);
        // The expected key is computed from the calendar's own URL instead of being spelled out,
        // so this checks that the stored key agrees with canonicalCalendarKey, not what the key
        // looks like.
        QCOMPARE(calendar->canonicalKey, *canonicalCalendarKey(AccountKind::Velmora, calendar->url));
        // Local calendars take tasks, like those upgraded by the schema migration.
        QVERIFY(calendar->supportedComponents.contains("VTODO"));

        // The fallback false makes a missing marker fail the check. A fresh store must be marked
        // as migrated too, otherwise the next start would run the migrations over calendars and
        // names the user has changed by then.
        QVERIFY(state->preferences->getBool("migrations/velSyncEnabledDefaultV1", false));
        QVERIFY(state->preferences->getBool("migrations/velAccountRenamedV1", false));
        // With nothing stored, these defaults apply; the rows of restoredStateIsClamped expect the
        // same values for the settings they leave alone.
        QCOMPARE(state->navigation->viewMode(), ViewMode::Week);
        QCOMPARE(state->viewSettings->hourHeight(), 56);
        QCOMPARE(state->navigation->weekHorizon(), 7);
        QCOMPARE(state->activeGroup->activeViewId(), QString("all-calendars"));
        QCOMPARE(state->navigation->currentDate(), QDate::currentDate());
        // Setting up the initial date, mode and horizon must not count as navigation, or going
        // back right after a start would lead to a position the user never saw.
        QVERIFY(state->navigation->backStack().isEmpty());

        // A second start seeds nothing more.
        state = fixture.reopen();
        QCOMPARE(state->accounts->getAll().size(), 1);
        QCOMPARE(state->calendars->getAll().size(), 1);
    }

    // Each row stores one key and still states all three results, so it also shows that a bad
    // value does not disturb the other settings. Numbers outside the range move to the nearest
    // bound: height 500 becomes 200, horizon 40 becomes 21 and horizon 1 becomes 2.
    void restoredStateIsClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("hourHeight");
        QTest::addColumn<int>("horizon");

        const ViewMode week = ViewMode::Week;
        QTest::newRow("low hour height") << "ui/timelineHourHeight" << "10" << week << 56 << 7;
        QTest::newRow("high hour height") << "ui/timelineHourHeight" << "500" << week << 200 << 7;
        // 56 is both the lower bound and the default height, so text that is no number ends at the
        // same value as a height that is too low.
        QTest::newRow("hour height text") << "ui/timelineHourHeight" << "tall" << week << 56 << 7;
        QTest::newRow("wide horizon") << "ui/weekHorizon" << "40" << week << 56 << 21;
        QTest::newRow("narrow horizon") << "ui/weekHorizon" << "1" << week << 56 << 2;
        // These names do not survive a restart as a mode: "list", "agenda" and an unknown word all
        // lead to Week, while "month" below is restored.
        QTest::newRow("list mode") << "ui/viewMode" << "list" << week << 56 << 7;
        QTest::newRow("agenda mode") << "ui/viewMode" << "agenda" << week << 56 << 7;
        QTest::newRow("unknown mode") << "ui/viewMode" << "timeline" << week << 56 << 7;
        QTest::newRow("month mode") << "ui/viewMode" << "month" << ViewMode::Month << 56 << 7;
    }

    void restoredStateIsClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        StateFixture fixture;
        // Writing to the preferences directly puts the raw text into the store; the setters would
        // clamp a number before storing it. The restart then has to cope with the value.
        QVERIFY(fixture.open()->preferences->set(key, stored));
        AppState *state = fixture.reopen();
        QFETCH(ViewMode, mode);
        QFETCH(int, hourHeight);
        QFETCH(int, horizon);
        QCOMPARE(state->navigation->viewMode(), mode);
        QCOMPARE(state->viewSettings->hourHeight(), hourHeight);
        QCOMPARE(state->navigation->weekHorizon(), horizon);
    }

    // Covers both steps of the fallback: an id that matches no group is replaced by the first
    // group, and when that group is gone as well the active id is empty.
    void activeViewFallsBackToFirstGroup()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->preferences->set("ui/activeViewId", "no-such-group"));
        state = fixture.reopen();
        QCOMPARE(state->activeGroup->activeViewId(), QString("all-calendars"));

        QVERIFY(state->views->remove("all-calendars"));
        state = fixture.reopen();
        QCOMPARE(state->activeGroup->activeViewId(), QString());
    }

    // A soft delete hides the calendar from getById but keeps its row, so the id is still taken
    // when the next start wants to seed it.
    void softDeletedPersonalCalendarIsRestored()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->calendars->softDelete("velmora-personal-default"));
        QVERIFY(!state->calendars->getById("velmora-personal-default"));

        state = fixture.reopen();
        QVERIFY(state->calendars->getById("velmora-personal-default"));
        // One visible calendar and no deleted ones together show that the hidden row was brought
        // back, not that a second one was added beside it.
        QCOMPARE(state->calendars->getAll().size(), 1);
        QVERIFY(state->calendars->getDeleted().isEmpty());
    }

    // A removed local account stays as a tombstone holding its id; seeding must not fail on it
    // at every start.
    void softDeletedLocalAccountIsRestored()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->remove("personal-local-account"));
        QVERIFY(!state->accounts->getById("personal-local-account"));

        // Has to be set before the restart, because seeding happens inside it. A matching warning
        // then fails the test even if the lookups below succeed.
        QTest::failOnWarning(QRegularExpression("Failed to seed"));
        state = fixture.reopen();
        const std::optional<Account> account = state->accounts->getById("personal-local-account");
        QVERIFY(account);
        QCOMPARE(account->type, AccountKind::Velmora);
        QVERIFY(state->calendars->getById("velmora-personal-default"));
    }

    // The decision to seed depends on the kind of account the existing calendars belong to, not on
    // whether there are calendars at all. Here two exist, but under Webcal and CalDav accounts, so
    // the local account and its calendar come back.
    void otherKindsOfCalendarsStillSeed()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->remove("personal-local-account"));
        QVERIFY(state->accounts->insert(makeAccount("webcal-1", AccountKind::Webcal)));
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", AccountKind::CalDav)));
        QVERIFY(state->calendars->insert(makeCalendar("feed", "webcal-1")));
        QVERIFY(state->calendars->insert(makeCalendar("work", "caldav-1")));

        state = fixture.reopen();
        QVERIFY(state->accounts->getById("personal-local-account"));
        QVERIFY(state->calendars->getById("velmora-personal-default"));
    }

    void velmoraCalendarPreventsSeeding()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->insert(makeAccount("cloud", AccountKind::Velmora)));
        // This single calendar makes the difference to the test above: its account is of the
        // Velmora kind, although neither id matches the seeded ones.
        QVERIFY(state->calendars->insert(makeCalendar("cloud-cal", "cloud")));
        QVERIFY(state->accounts->remove("personal-local-account"));
        // The tombstone is not reaped, but a calendar of the maker's kind exists: nothing seeded.
        state = fixture.reopen();
        QVERIFY(!state->accounts->getById("personal-local-account"));
        // The personal calendar went out of reach together with its account, and the restart must
        // not bring back either of them.
        QVERIFY(!state->calendars->getById("velmora-personal-default"));
    }

    void syncEnabledMigrationRunsOnce()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        // The first start has already set the marker, so it must be removed for the next start to
        // run the migration over the calendars inserted below.
        QVERIFY(state->preferences->remove("migrations/velSyncEnabledDefaultV1"));
        // Each calendar departs from the first in one respect: "off" qualifies for the migration,
        // while the others are read-only, shared with the user, or held by an account of another
        // kind.
        Calendar off = makeCalendar("off", "personal-local-account");
        Calendar readOnly = makeCalendar("read-only", "personal-local-account");
        readOnly.isReadOnly = true;
        Calendar shared = makeCalendar("shared", "personal-local-account");
        shared.sharedWithMe = true;
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", AccountKind::CalDav)));
        Calendar caldav = makeCalendar("caldav", "caldav-1");
        for (const Calendar &calendar : {off, readOnly, shared, caldav})
            QVERIFY(state->calendars->insert(calendar));

        state = fixture.reopen();
        // Of the calendars inserted above, only the writable, unshared one on the Velmora account
        // is switched on.
        QVERIFY(state->calendars->getById("off")->syncEnabled);
        QVERIFY(!state->calendars->getById("read-only")->syncEnabled);
        QVERIFY(!state->calendars->getById("shared")->syncEnabled);
        QVERIFY(!state->calendars->getById("caldav")->syncEnabled);
        QVERIFY(state->preferences->getBool("migrations/velSyncEnabledDefaultV1", false));

        // Guarded: a calendar the user switched off again stays off.
        Calendar switchedOff = *state->calendars->getById("off");
        switchedOff.syncEnabled = false;
        QVERIFY(state->calendars->update(switchedOff));
        state = fixture.reopen();
        QVERIFY(!state->calendars->getById("off")->syncEnabled);
    }

    // The former default names are replaced, in both spellings of "On this device", while a name
    // the user chose passes through unchanged.
    void accountRenameMigration_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::newRow("on this device") << "On This Device" << "Velmora";
        QTest::newRow("lower case") << "On this device" << "Velmora";
        QTest::newRow("personal") << "Personal" << "Velmora";
        QTest::newRow("user's own name") << "My Stuff" << "My Stuff";
    }

    void accountRenameMigration()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        StateFixture fixture;
        AppState *state = fixture.open();
        // Without this the marker from the first start would make the restart skip the migration,
        // and the old name would remain.
        QVERIFY(state->preferences->remove("migrations/velAccountRenamedV1"));
        Account account = *state->accounts->getById("personal-local-account");
        account.name = oldName;
        QVERIFY(state->accounts->update(account));

        state = fixture.reopen();
        QCOMPARE(state->accounts->getById("personal-local-account")->name, newName);
        // Holds for the "My Stuff" row too: the marker records that the migration ran, not that it
        // renamed something. Otherwise a later choice of "Personal" could still be overwritten.
        QVERIFY(state->preferences->getBool("migrations/velAccountRenamedV1", false));
    }

    void sampleAccountIsExcludedFromSync()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->insert(makeAccount("sample-account", AccountKind::Velmora, "Sample Data")));
        state = fixture.reopen();
        // makeAccount leaves this flag alone, yet it is expected after the restart, so the account
        // does not have to be marked by whoever inserts it.
        QVERIFY(state->accounts->getById("sample-account")->excludeFromSync);
    }

    // Uses AppState directly because the return value of initialize() is what matters here.
    void databaseThatCannotOpenFails()
    {
        QTemporaryDir folder;
        // A regular file takes the place of the data folder. No database can be created beneath a
        // path that is not a directory, so opening fails without depending on file permissions.
        const QString blocker = folder.filePath("not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Must be set before initialize() runs. encodeName turns the path into the byte form the
        // platform uses for file names.
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(blocker));
        AppState state;
        QVERIFY(!state.initialize());
    }

    // Follows the fallback through three cases: a change with nothing to send, a burst of pending
    // changes, and writes made by a sync itself. A change starts the timer; when it runs out,
    // pending rows decide whether a sync is requested.
    void syncFallbackRequestsSyncOnlyWithPendingRows()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QCOMPARE(state->sync->fallbackTimer()->interval(), 2000);
        QVERIFY(state->sync->fallbackTimer()->isSingleShot());
        QSignalSpy requested(state, &AppState::syncNowRequested);

        // A change notice without pending rows checks and requests nothing.
        Event synced;
        synced.id = synced.uid = "synced-event";
        synced.calendarId = "velmora-personal-default";
        synced.title = "Synced";
        synced.startTime = QDateTime::currentDateTimeUtc();
        synced.syncStatus = SyncStatus::Synced;
        QVERIFY(state->events->insert(synced));
        // The notice for a write arrives through the event loop, so the start of the timer is
        // awaited as well as its end. The 3000 ms limit leaves a second beyond the 2000 ms
        // interval, and only after expiry does a count of zero mean that the check found nothing.
        QTRY_VERIFY_WITH_TIMEOUT(state->sync->fallbackTimer()->isActive(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->sync->fallbackTimer()->isActive(), 3000);
        QCOMPARE(requested.count(), 0);

        // Event and task writes in quick succession: one request after the last notice.
        Event pending = synced;
        pending.id = pending.uid = "pending-event";
        pending.syncStatus = SyncStatus::Pending;
        QVERIFY(state->events->insert(pending));
        Task task;
        task.id = task.uid = "pending-task";
        task.calendarId = "velmora-personal-default";
        task.title = "Task";
        task.syncStatus = SyncStatus::Pending;
        QVERIFY(state->tasks->insert(task));
        // The limit covers the 2000 ms interval plus the delay of the notices. The short wait that
        // follows gives a second request time to show up, so that one request per table would be
        // noticed.
        QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 4000);
        QTest::qWait(300);
        QCOMPARE(requested.count(), 1);

        // A sync's own writes do not restart the fallback.
        QVERIFY(!state->sync->fallbackTimer()->isActive());
        QVERIFY(state->events->markSynced("pending-event", "/pending.ics", "etag"));
        // The object still carries the Pending status, so this write puts a pending row back into
        // the store. The timer stays idle because of the Sync origin, not because there is nothing
        // left to send.
        QVERIFY(state->events->writeBatch([&] { return state->events->update(pending); }, ChangeOrigin::Sync));
        // Checking at once would prove little, since notices are delivered later by the event
        // loop.
        QTest::qWait(400);
        QVERIFY(!state->sync->fallbackTimer()->isActive());
    }

    // A setter first brings the value into range and then compares it with the current one; only a
    // difference is stored and signalled. The spies therefore count real changes, not calls.
    void settersClampStoreAndSignalOnlyOnChange()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy hourSpy(state->viewSettings, &ViewSettings::hourHeightChanged);
        QSignalSpy horizonSpy(state->navigation, &Navigation::weekHorizonChanged);
        QSignalSpy modeSpy(state->navigation, &Navigation::viewModeChanged);
        QSignalSpy viewSpy(state->activeGroup, &ActiveGroup::activeViewChanged);

        state->viewSettings->setHourHeight(30);
        QCOMPARE(hourSpy.count(), 0); // clamped to the current 56
        state->viewSettings->setHourHeight(500);
        QCOMPARE(state->viewSettings->hourHeight(), 200);
        // The store holds the clamped 200, not the 500 that was passed in.
        QCOMPARE(state->preferences->getInt("ui/timelineHourHeight", 0), 200);
        QCOMPARE(hourSpy.count(), 1);

        state->navigation->setWeekHorizon(1);
        QCOMPARE(state->navigation->weekHorizon(), 2);
        state->navigation->setWeekHorizon(30);
        QCOMPARE(state->navigation->weekHorizon(), 21);
        QCOMPARE(state->preferences->getInt("ui/weekHorizon", 0), 21);
        // Starting from 7, the calls lead to 2 and then to 21, which makes two changes.
        QCOMPARE(horizonSpy.count(), 2);

        state->navigation->setViewMode(ViewMode::Week); // the current mode
        QCOMPARE(modeSpy.count(), 0);
        state->navigation->setViewMode(ViewMode::Month);
        QCOMPARE(state->preferences->get("ui/viewMode", ""), QString("month"));
        QCOMPARE(modeSpy.count(), 1);

        state->activeGroup->setActiveViewId("all-calendars");
        QCOMPARE(viewSpy.count(), 0);
        // This test creates no group with that id, and the setter takes it all the same. Replacing
        // an id that matches no group is left to the start, as activeViewFallsBackToFirstGroup
        // shows.
        state->activeGroup->setActiveViewId("group-2");
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("group-2"));
        QCOMPARE(viewSpy.count(), 1);
        QCOMPARE(state->navigation->backStack().size(), 3); // horizon twice and mode; not the hour height or group

        const QDate date(2024, 3, 5);
        state->navigation->setCurrentDate(date);
        QCOMPARE(state->preferences->get("ui/viewDate", ""), QString("2024-03-05"));
        // An invalid date is ignored, so the date set before stays current.
        state->navigation->setCurrentDate(QDate());
        QCOMPARE(state->navigation->currentDate(), date);
    }

    void selectionAnnouncesEveryChange()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy spy(state->selection, &Selection::selectedEventChanged);

        // An equal id announces nothing; clearing is a change like any other.
        state->selection->setSelectedEventId("a");
        state->selection->setSelectedEventId("a");
        state->selection->setSelectedEventId("b");
        QCOMPARE(state->selection->selectedEventId(), QString("b"));
        state->selection->setSelectedEventId(QString());
        QVERIFY(state->selection->selectedEventId().isEmpty());

        const QStringList expected{"a", "b", ""};
        // Comparing the counts first stops the test before spy.at(i) could run past the end of the
        // recorded signals.
        QCOMPARE(spy.count(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(spy.at(i).at(0).toString(), expected.at(i));
        QVERIFY(state->navigation->backStack().isEmpty()); // a selection is no navigation
    }

    void activeGroupIsStoredAndHandedToTheSource()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy spy(state->activeGroup, &ActiveGroup::activeViewChanged);

        // The choice is stored and the source reads the new group; an equal id announces nothing.
        state->activeGroup->setActiveViewId("group-2");
        state->activeGroup->setActiveViewId("group-2");
        QCOMPARE(state->activeGroup->activeViewId(), QString("group-2"));
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("group-2"));
        // The occurrence source keeps an active id of its own, so it has to be checked separately
        // from the one in ActiveGroup; if they drifted apart, events of the wrong group would be
        // shown.
        QCOMPARE(state->occurrences->activeViewId(), QString("group-2"));
        state->activeGroup->setActiveViewId("all-calendars");
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("all-calendars"));
        QCOMPARE(state->occurrences->activeViewId(), QString("all-calendars"));

        const QStringList expected{"group-2", "all-calendars"};
        QCOMPARE(spy.count(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(spy.at(i).at(0).toString(), expected.at(i));
        QVERIFY(state->navigation->backStack().isEmpty()); // a group switch is no navigation

        // A restart restores the stored group and hands it to the source before anything loads.
        state = fixture.reopen();
        QCOMPARE(state->activeGroup->activeViewId(), QString("all-calendars"));
        QCOMPARE(state->occurrences->activeViewId(), QString("all-calendars"));
    }

    // Walks a, b, c, d, then back twice and forward once. Entering b, c and d puts a, b and c on
    // the back stack; two steps back take off c and b, which leaves one entry more than at the
    // start.
    void historyBackAndForward()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDate a(2024, 1, 1), b(2024, 1, 2), c(2024, 1, 3), d(2024, 1, 4);
        state->navigation->setCurrentDate(a);
        // Measured after the move to a, because leaving the initial date may already have added an
        // entry of its own.
        const qsizetype before = state->navigation->backStack().size();

        state->navigation->setCurrentDate(b);
        state->navigation->setCurrentDate(c);
        state->navigation->setCurrentDate(d);
        state->navigation->goBack();
        QCOMPARE(state->navigation->currentDate(), c);
        state->navigation->goBack();
        QCOMPARE(state->navigation->currentDate(), b);
        QCOMPARE(state->navigation->forwardStack().size(), 2);
        // The newest entry is last: d was left first and c second, so goForward takes c from the
        // end and leaves d.
        QCOMPARE(state->navigation->forwardStack().at(0).date, d);
        QCOMPARE(state->navigation->forwardStack().at(1).date, c);
        QCOMPARE(state->navigation->backStack().size(), before + 1);

        state->navigation->goForward();
        QCOMPARE(state->navigation->currentDate(), c);
        QCOMPARE(state->navigation->forwardStack().size(), 1);

        // A new destination makes the remaining way forward to d meaningless, so the forward stack
        // is emptied.
        state->navigation->setCurrentDate(a);
        QVERIFY(state->navigation->forwardStack().isEmpty());
    }

    void goBackWithEmptyStackOrOnlyHorizon()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QStringList log;
        connectOrderLog(state, &log);
        state->navigation->goBack();
        QVERIFY(log.isEmpty());

        state->navigation->setWeekHorizon(10);
        // setWeekHorizon has logged its own signal by now; clearing the log leaves just what
        // goBack emits.
        log.clear();
        state->navigation->goBack();
        // Going back signals only what differs from the entry. Date and mode are the same on both
        // sides, so they stay silent.
        QCOMPARE(log, QStringList{"horizon"});
        QCOMPARE(state->navigation->weekHorizon(), 7);
        QVERIFY(state->navigation->backStack().isEmpty());
    }

    void navigateToRecordsOneEntryDateBeforeMode()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QStringList log;
        connectOrderLog(state, &log);
        const QDate start = state->navigation->currentDate();
        // Changes date and mode in one step. Calling the two setters one after the other would
        // record two entries, and going back once would stop halfway.
        state->navigation->navigateTo(ViewMode::Day, start.addDays(3));
        QCOMPARE(log, (QStringList{"date", "mode"}));
        QCOMPARE(state->navigation->backStack().size(), 1);
        // The entry describes the position that was left, Week on the starting date, not the
        // destination.
        QCOMPARE(state->navigation->backStack().first().viewMode, ViewMode::Week);
        QCOMPARE(state->navigation->backStack().first().date, start);
        // The flag must be off again after the call, so that later navigation is not taken for a
        // step through the history.
        QVERIFY(!state->navigation->isNavigatingHistory());

        // The target equals the current position, so no entry is added and going back still
        // returns to the starting week.
        state->navigation->navigateTo(ViewMode::Day, start.addDays(3));
        QCOMPARE(state->navigation->backStack().size(), 1);
    }

    // A value other than "compact" counts as "comfortable". The signal carries the mode first and
    // the density second.
    void densityIsCompactOrComfortable()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy spy(state->viewSettings, &ViewSettings::densityChanged);
        QCOMPARE(state->viewSettings->density(ViewMode::Day), QString("comfortable"));
        state->viewSettings->setDensity(ViewMode::Day, "dense");
        // "dense" is taken as comfortable, which Day already has, so there is nothing to announce.
        QCOMPARE(spy.count(), 0);
        state->viewSettings->setDensity(ViewMode::Day, "compact");
        QVERIFY(state->viewSettings->isCompact(ViewMode::Day));
        QCOMPARE(spy.count(), 1);
        // The same rule now causes a change: Day is compact, "tight" resolves to comfortable, and
        // the resolved word is stored and announced, not the one passed in.
        state->viewSettings->setDensity(ViewMode::Day, "tight");
        QCOMPARE(state->preferences->get("ui/density/day", ""), QString("comfortable"));
        QVERIFY(!state->viewSettings->isCompact(ViewMode::Day));
        QCOMPARE(spy.last().at(1).toString(), QString("comfortable"));

        // A density written to the store directly is announced for the mode its key names; a key
        // that names no mode is not.
        state->preferences->set("ui/density/month", "compact");
        // The third signal, after the two changes of Day above.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.last().at(0).value<ViewMode>(), ViewMode::Month);
        QVERIFY(state->viewSettings->isCompact(ViewMode::Month));
        state->preferences->set("ui/density/agenda", "compact");
        QCOMPARE(spy.count(), 3);
    }

    void defaultFirstDayByTerritory_data()
    {
        QTest::addColumn<int>("territory");
        QTest::addColumn<int>("day");
        QTest::newRow("United States") << int(QLocale::UnitedStates) << int(Qt::Sunday);
        QTest::newRow("Japan") << int(QLocale::Japan) << int(Qt::Sunday);
        QTest::newRow("Macao") << int(QLocale::Macao) << int(Qt::Sunday);
        QTest::newRow("Germany") << int(QLocale::Germany) << int(Qt::Monday);
        QTest::newRow("France") << int(QLocale::France) << int(Qt::Monday);
    }

    void defaultFirstDayByTerritory()
    {
        QFETCH(int, territory);
        QFETCH(int, day);
        // The territory is passed explicitly, so the result does not depend on the locale of the
        // machine that runs the test. The enums travel as int through the data table and are cast
        // back here.
        QCOMPARE(int(defaultFirstDayOfWeek(QLocale::Territory(territory))), day);
    }

    void weekStartAndWorkdayPreferences()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy firstDaySpy(state->viewSettings, &ViewSettings::firstDayOfWeekChanged);
        QSignalSpy workdaySpy(state->viewSettings, &ViewSettings::workdayHoursChanged);
        const Qt::DayOfWeek fallback = defaultFirstDayOfWeek();

        // Qt numbers the days from 1 for Monday to 7 for Sunday, so 0 and 8 lie just outside on
        // either side, and the word is no number. All of them resolve to the default of the
        // locale.
        for (const QString &invalid : {QString("0"), QString("8"), QString("sunday")}) {
            QVERIFY(state->preferences->set("ui/weekStartDay", invalid));
            QCOMPARE(state->viewSettings->firstDayOfWeek(), fallback);
        }
        QVERIFY(state->preferences->set("ui/weekStartDay", "3"));
        QCOMPARE(state->viewSettings->firstDayOfWeek(), Qt::Wednesday);
        // The invalid values left the resolved day at the default, so only the step to Wednesday
        // is counted.
        QCOMPARE(firstDaySpy.count(), 1);  // announced on a change only
        QCOMPARE(firstDaySpy.last().at(0).value<Qt::DayOfWeek>(), Qt::Wednesday);

        state->preferences->setInt("ui/workdayEnd", 17);
        QCOMPARE(workdaySpy.count(), 1);
        // Only the end was stored; the start of 8 is the default. The signal carries both hours,
        // so a listener need not read the other one.
        QCOMPARE(workdaySpy.last().at(0).toInt(), 8);
        QCOMPARE(workdaySpy.last().at(1).toInt(), 17);
        // A preference that has nothing to do with the workday must not set off its signal.
        state->preferences->setInt("ui/theme", 1);
        QCOMPARE(workdaySpy.count(), 1);
    }

    // Syncs may overlap, so the coordinator counts them. Busy changes on the first begin and the
    // last end, and a failure of one sync is kept until the whole group has finished.
    void syncBusyCountsAndKeepsTheFailure()
    {
        SyncCoordinator sync;
        QSignalSpy busy(&sync, &SyncCoordinator::syncBusyChanged);
        QSignalSpy errored(&sync, &SyncCoordinator::lastSyncErroredChanged);

        sync.endSync(true); // without a start: nothing
        QCOMPARE(busy.count(), 0);
        QCOMPARE(sync.inFlight(), 0);

        sync.beginSync();
        sync.beginSync();
        QCOMPARE(busy.count(), 1);
        sync.setLastSyncError("cal-1", "timeout");
        // The argument tells whether this sync failed. One of the two is still running, so busy
        // stays on.
        sync.endSync(true);
        QCOMPARE(busy.count(), 1);
        sync.endSync(false);
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.last().at(0).toBool(), false);
        // The last sync to end succeeded, but the earlier failure decides the result of the group.
        QCOMPARE(errored.count(), 1);
        QCOMPARE(errored.last().at(0).toBool(), true);
        QCOMPARE(sync.lastSyncError(), QString("timeout"));
        QCOMPARE(sync.lastSyncErrorCalendarId(), QString("cal-1"));

        // A group that ends without a failure clears the error state along with the message and
        // the calendar id.
        sync.beginSync();
        sync.endSync(false);
        QCOMPARE(errored.count(), 2);
        QCOMPARE(errored.last().at(0).toBool(), false);
        QVERIFY(sync.lastSyncError().isEmpty());
        QVERIFY(sync.lastSyncErrorCalendarId().isEmpty());
    }

    // The kind of account decides. The calendar of the disabled Google account is still in the
    // set, while the Webcal feed and the seeded local calendar are left out.
    void syncableCalendarsAreThoseOfSyncingProviders()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        // The id says caldav, but the kind is ICloud, and it is the kind that counts.
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", AccountKind::ICloud)));
        Account disabled = makeAccount("google-1", AccountKind::Google);
        disabled.enabled = false;
        QVERIFY(state->accounts->insert(disabled));
        QVERIFY(state->accounts->insert(makeAccount("webcal-1", AccountKind::Webcal)));
        QVERIFY(state->calendars->insert(makeCalendar("c1", "caldav-1")));
        QVERIFY(state->calendars->insert(makeCalendar("g1", "google-1")));
        QVERIFY(state->calendars->insert(makeCalendar("w1", "webcal-1")));
        QCOMPARE(state->occurrences->syncableCalendarIds(), (QSet<QString>{"c1", "g1"}));
    }

    void serviceEndpoints_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://auth.example.com" << true;
        QTest::newRow("https with path") << "https://api.example.com/account/v1" << true;
        QTest::newRow("http localhost") << "http://localhost:8080" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:9000/api" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:9000" << true;
        QTest::newRow("http remote") << "http://auth.example.com" << false;
        QTest::newRow("http private range") << "http://192.168.1.5" << false;
        QTest::newRow("ftp") << "ftp://auth.example.com" << false;
        QTest::newRow("no host") << "https:///path" << false;
        // Without a scheme QUrl reads the text as a relative path, so it has neither a scheme nor
        // a host to accept.
        QTest::newRow("not a url") << "auth.example.com" << false;
    }

    void serviceEndpoints()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(isAcceptedServiceEndpoint(QUrl(url)), accepted);
    }

    void clientConfigFromTheEnvironment()
    {
        qputenv("AUTH_API_URL", "http://auth.example.com");
        qputenv("ACCOUNT_API_URL", "http://127.0.0.1:7000/account/v1");
        qputenv("SYNC_API_URL", "https://sync.example.com/calendar/v1");
        qputenv("AUTH_REALM_SLUG", "");
        qputenv("AUTH_CLIENT_ID", "client-1");
        // The expectation must be in place before the configuration is read. It also works as a
        // check: the test fails if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[AppState\\] ignoring AUTH_API_URL"));
        const ClientConfig config = clientConfigFromEnvironment();
        const QUrl syncBase = syncApiBaseUrlFromEnvironment();
        // The variables are removed before the first check, because a failing check leaves the
        // function at once and would pass them on to later tests in the same process.
        for (const char *name : {"AUTH_API_URL", "ACCOUNT_API_URL", "SYNC_API_URL", "AUTH_REALM_SLUG", "AUTH_CLIENT_ID"})
            qunsetenv(name);

        // The remote http address was refused, so a built-in one is used; the test fixes just its
        // scheme. The loopback address below passes unchanged.
        QVERIFY(config.authBaseUrl.startsWith("https://"));
        QCOMPARE(config.accountApiUrl, QString("http://127.0.0.1:7000/account/v1"));
        QCOMPARE(syncBase, QUrl("https://sync.example.com/calendar/v1"));
        QCOMPARE(config.realmSlug, QString("velmora"));
        QCOMPARE(config.clientId, QString("client-1"));
        QCOMPARE(config.appDisplayName, QString("Velmora Calendar"));
        QCOMPARE(config.appVersion, QString("1.3.7"));
        QVERIFY(config.platform.isEmpty());
        QVERIFY(!config.applicationId.isEmpty());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file;
// without it the meta-object that QtTest uses to find the slots would be undefined.
CALENDAR_TEST_MAIN(AppStateTest)
#include "tst_appstate.moc"
