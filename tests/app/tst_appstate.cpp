#include "app/activegroup.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/selection.h"
#include "app/statefixture.h"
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

Account makeAccount(const QString &id, const QString &type, const QString &name = QStringLiteral("Account"))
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
    QObject::connect(state, &AppState::currentDateChanged, state, [log] { log->append("date"); });
    QObject::connect(state, &AppState::viewModeChanged, state, [log] { log->append("mode"); });
    QObject::connect(state, &AppState::weekHorizonChanged, state, [log] { log->append("horizon"); });
    return log;
}

} // namespace

class AppStateTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartSeedsLocalAccountAndPersonalCalendar()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);

        const std::optional<Account> account = state->accounts->getById("personal-local-account");
        QVERIFY(account);
        QCOMPARE(account->name, QString("Velmora"));
        QCOMPARE(account->type, QString("velmora"));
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
        QCOMPARE(calendar->canonicalKey, *canonicalCalendarKey("velmora", calendar->url));
        // Local calendars take tasks, like those upgraded by the schema migration.
        QVERIFY(calendar->supportedComponents.contains("VTODO"));

        QVERIFY(state->preferences->getBool("migrations/velSyncEnabledDefaultV1", false));
        QVERIFY(state->preferences->getBool("migrations/velAccountRenamedV1", false));
        QCOMPARE(state->viewMode, QString("week"));
        QCOMPARE(state->hourHeight, 56);
        QCOMPARE(state->weekHorizon, 7);
        QCOMPARE(state->activeViewId, QString("all-calendars"));
        QCOMPARE(state->currentDate, QDate::currentDate());
        QVERIFY(state->backStack.isEmpty());

        // A second start seeds nothing more.
        state = fixture.reopen();
        QCOMPARE(state->accounts->getAll().size(), 1);
        QCOMPARE(state->calendars->getAll().size(), 1);
    }

    void restoredStateIsClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("hourHeight");
        QTest::addColumn<int>("horizon");

        QTest::newRow("low hour height") << "ui/timelineHourHeight" << "10" << "week" << 56 << 7;
        QTest::newRow("high hour height") << "ui/timelineHourHeight" << "500" << "week" << 200 << 7;
        QTest::newRow("hour height text") << "ui/timelineHourHeight" << "tall" << "week" << 56 << 7;
        QTest::newRow("wide horizon") << "ui/weekHorizon" << "40" << "week" << 56 << 21;
        QTest::newRow("narrow horizon") << "ui/weekHorizon" << "1" << "week" << 56 << 2;
        QTest::newRow("list mode") << "ui/viewMode" << "list" << "week" << 56 << 7;
        QTest::newRow("agenda mode") << "ui/viewMode" << "agenda" << "week" << 56 << 7;
        QTest::newRow("month mode") << "ui/viewMode" << "month" << "month" << 56 << 7;
    }

    void restoredStateIsClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        StateFixture fixture;
        QVERIFY(fixture.open()->preferences->set(key, stored));
        AppState *state = fixture.reopen();
        QFETCH(QString, mode);
        QFETCH(int, hourHeight);
        QFETCH(int, horizon);
        QCOMPARE(state->viewMode, mode);
        QCOMPARE(state->hourHeight, hourHeight);
        QCOMPARE(state->weekHorizon, horizon);
    }

    void activeViewFallsBackToFirstGroup()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->preferences->set("ui/activeViewId", "no-such-group"));
        state = fixture.reopen();
        QCOMPARE(state->activeViewId, QString("all-calendars"));

        QVERIFY(state->views->remove("all-calendars"));
        state = fixture.reopen();
        QCOMPARE(state->activeViewId, QString());
    }

    void softDeletedPersonalCalendarIsRestored()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->calendars->softDelete("velmora-personal-default"));
        QVERIFY(!state->calendars->getById("velmora-personal-default"));

        state = fixture.reopen();
        QVERIFY(state->calendars->getById("velmora-personal-default"));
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

        QTest::failOnWarning(QRegularExpression("Failed to seed"));
        state = fixture.reopen();
        const std::optional<Account> account = state->accounts->getById("personal-local-account");
        QVERIFY(account);
        QCOMPARE(account->type, QString("velmora"));
        QVERIFY(state->calendars->getById("velmora-personal-default"));
    }

    void otherKindsOfCalendarsStillSeed()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->remove("personal-local-account"));
        QVERIFY(state->accounts->insert(makeAccount("webcal-1", "webcal")));
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", "caldav")));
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
        QVERIFY(state->accounts->insert(makeAccount("cloud", "velmora")));
        QVERIFY(state->calendars->insert(makeCalendar("cloud-cal", "cloud")));
        QVERIFY(state->accounts->remove("personal-local-account"));
        // The tombstone is not reaped, but a calendar of the maker's kind exists: nothing seeded.
        state = fixture.reopen();
        QVERIFY(!state->accounts->getById("personal-local-account"));
        QVERIFY(!state->calendars->getById("velmora-personal-default"));
    }

    void syncEnabledMigrationRunsOnce()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->preferences->remove("migrations/velSyncEnabledDefaultV1"));
        Calendar off = makeCalendar("off", "personal-local-account");
        Calendar readOnly = makeCalendar("read-only", "personal-local-account");
        readOnly.isReadOnly = true;
        Calendar shared = makeCalendar("shared", "personal-local-account");
        shared.sharedWithMe = true;
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", "caldav")));
        Calendar caldav = makeCalendar("caldav", "caldav-1");
        for (const Calendar &calendar : {off, readOnly, shared, caldav})
            QVERIFY(state->calendars->insert(calendar));

        state = fixture.reopen();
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
        QVERIFY(state->preferences->remove("migrations/velAccountRenamedV1"));
        Account account = *state->accounts->getById("personal-local-account");
        account.name = oldName;
        QVERIFY(state->accounts->update(account));

        state = fixture.reopen();
        QCOMPARE(state->accounts->getById("personal-local-account")->name, newName);
        QVERIFY(state->preferences->getBool("migrations/velAccountRenamedV1", false));
    }

    void sampleAccountIsExcludedFromSync()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->insert(makeAccount("sample-account", "velmora", "Sample Data")));
        state = fixture.reopen();
        QVERIFY(state->accounts->getById("sample-account")->excludeFromSync);
    }

    void databaseThatCannotOpenFails()
    {
        QTemporaryDir folder;
        const QString blocker = folder.filePath("not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(blocker));
        AppState state;
        QVERIFY(!state.initialize());
    }

    void syncFallbackRequestsSyncOnlyWithPendingRows()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QCOMPARE(state->syncDebounceTimer->interval(), 2000);
        QVERIFY(state->syncDebounceTimer->isSingleShot());
        QSignalSpy requested(state, &AppState::syncNowRequested);

        // A change notice without pending rows checks and requests nothing.
        Event synced;
        synced.id = synced.uid = "synced-event";
        synced.calendarId = "velmora-personal-default";
        synced.title = "Synced";
        synced.startTime = QDateTime::currentDateTimeUtc();
        synced.syncStatus = "synced";
        QVERIFY(state->events->insert(synced));
        QTRY_VERIFY_WITH_TIMEOUT(state->syncDebounceTimer->isActive(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->syncDebounceTimer->isActive(), 3000);
        QCOMPARE(requested.count(), 0);

        // Event and task writes in quick succession: one request after the last notice.
        Event pending = synced;
        pending.id = pending.uid = "pending-event";
        pending.syncStatus = "pending";
        QVERIFY(state->events->insert(pending));
        Task task;
        task.id = task.uid = "pending-task";
        task.calendarId = "velmora-personal-default";
        task.title = "Task";
        task.syncStatus = "pending";
        QVERIFY(state->tasks->insert(task));
        QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 4000);
        QTest::qWait(300);
        QCOMPARE(requested.count(), 1);

        // A sync's own writes do not restart the fallback.
        QVERIFY(!state->syncDebounceTimer->isActive());
        QVERIFY(state->events->markSynced("pending-event", "/pending.ics", "etag"));
        QVERIFY(state->events->writeBatch([&] { return state->events->update(pending); }, ChangeOrigin::Sync));
        QTest::qWait(400);
        QVERIFY(!state->syncDebounceTimer->isActive());
    }

    void settersClampStoreAndSignalOnlyOnChange()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy hourSpy(state, &AppState::hourHeightChanged);
        QSignalSpy horizonSpy(state, &AppState::weekHorizonChanged);
        QSignalSpy modeSpy(state, &AppState::viewModeChanged);
        QSignalSpy viewSpy(state, &AppState::activeViewChanged);

        state->setHourHeight(30);
        QCOMPARE(hourSpy.count(), 0); // clamped to the current 56
        state->setHourHeight(500);
        QCOMPARE(state->hourHeight, 200);
        QCOMPARE(state->preferences->getInt("ui/timelineHourHeight", 0), 200);
        QCOMPARE(hourSpy.count(), 1);

        state->setWeekHorizon(1);
        QCOMPARE(state->weekHorizon, 2);
        state->setWeekHorizon(30);
        QCOMPARE(state->weekHorizon, 21);
        QCOMPARE(state->preferences->getInt("ui/weekHorizon", 0), 21);
        QCOMPARE(horizonSpy.count(), 2);

        state->setViewMode("agenda"); // read as "week", the current mode
        QCOMPARE(modeSpy.count(), 0);
        state->setViewMode("month");
        QCOMPARE(state->preferences->get("ui/viewMode", ""), QString("month"));
        QCOMPARE(modeSpy.count(), 1);

        state->setActiveViewId("all-calendars");
        QCOMPARE(viewSpy.count(), 0);
        state->setActiveViewId("group-2");
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("group-2"));
        QCOMPARE(viewSpy.count(), 1);
        QCOMPARE(state->backStack.size(), 3); // horizon twice and mode; not the hour height or group

        const QDate date(2024, 3, 5);
        state->setCurrentDate(date);
        QCOMPARE(state->preferences->get("ui/viewDate", ""), QString("2024-03-05"));
        state->setCurrentDate(QDate());
        QCOMPARE(state->currentDate, date);
    }

    void selectionPartAndHubStayOneState()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy hubSpy(state, &AppState::selectedEventChanged);
        QSignalSpy partSpy(state->selection, &Selection::selectedEventChanged);

        // Set through the part, the hub's field and signal follow; an equal id announces nothing.
        state->selection->setSelectedEventId("a");
        state->selection->setSelectedEventId("a");
        QCOMPARE(state->selectedEventId, QString("a"));
        // Set through the hub, the part follows; clearing is a change like any other.
        state->setSelectedEventId("b");
        state->setSelectedEventId("b");
        QCOMPARE(state->selection->selectedEventId(), QString("b"));
        state->setSelectedEventId(QString());
        QVERIFY(state->selection->selectedEventId().isEmpty());

        const QStringList expected{"a", "b", ""};
        for (QSignalSpy *spy : {&hubSpy, &partSpy}) {
            QCOMPARE(spy->count(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i)
                QCOMPARE(spy->at(i).at(0).toString(), expected.at(i));
        }
        QVERIFY(state->backStack.isEmpty()); // a selection is no navigation
    }

    void activeGroupPartAndHubStayOneState()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy hubSpy(state, &AppState::activeViewChanged);
        QSignalSpy partSpy(state->activeGroup, &ActiveGroup::activeViewChanged);

        // Set through the part, the hub's field follows, the choice is stored and the source
        // reads the new group; an equal id announces nothing.
        state->activeGroup->setActiveViewId("group-2");
        state->activeGroup->setActiveViewId("group-2");
        QCOMPARE(state->activeViewId, QString("group-2"));
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("group-2"));
        QCOMPARE(state->occurrences->activeViewId(), QString("group-2"));
        // Set through the hub, the part follows.
        state->setActiveViewId("all-calendars");
        state->setActiveViewId("all-calendars");
        QCOMPARE(state->activeGroup->activeViewId(), QString("all-calendars"));
        QCOMPARE(state->preferences->get("ui/activeViewId", ""), QString("all-calendars"));
        QCOMPARE(state->occurrences->activeViewId(), QString("all-calendars"));

        const QStringList expected{"group-2", "all-calendars"};
        for (QSignalSpy *spy : {&hubSpy, &partSpy}) {
            QCOMPARE(spy->count(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i)
                QCOMPARE(spy->at(i).at(0).toString(), expected.at(i));
        }
        QVERIFY(state->backStack.isEmpty()); // a group switch is no navigation
    }

    void historyBackAndForward()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDate a(2024, 1, 1), b(2024, 1, 2), c(2024, 1, 3), d(2024, 1, 4);
        state->setCurrentDate(a);
        state->backStack.clear();

        state->setCurrentDate(b);
        state->setCurrentDate(c);
        state->setCurrentDate(d);
        state->goBack();
        QCOMPARE(state->currentDate, c);
        state->goBack();
        QCOMPARE(state->currentDate, b);
        QCOMPARE(state->forwardStack.size(), 2);
        QCOMPARE(state->forwardStack.at(0).date, d);
        QCOMPARE(state->forwardStack.at(1).date, c);
        QCOMPARE(state->backStack.size(), 1);

        state->goForward();
        QCOMPARE(state->currentDate, c);
        QCOMPARE(state->forwardStack.size(), 1);

        state->setCurrentDate(a);
        QVERIFY(state->forwardStack.isEmpty());
    }

    void goBackWithEmptyStackOrOnlyHorizon()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QStringList log;
        connectOrderLog(state, &log);
        state->goBack();
        QVERIFY(log.isEmpty());

        state->setWeekHorizon(10);
        log.clear();
        state->goBack();
        QCOMPARE(log, QStringList{"horizon"});
        QCOMPARE(state->weekHorizon, 7);
        QVERIFY(state->backStack.isEmpty());
    }

    void navigateToRecordsOneEntryDateBeforeMode()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QStringList log;
        connectOrderLog(state, &log);
        const QDate start = state->currentDate;
        state->navigateTo("day", start.addDays(3));
        QCOMPARE(log, (QStringList{"date", "mode"}));
        QCOMPARE(state->backStack.size(), 1);
        QCOMPARE(state->backStack.first().viewMode, QString("week"));
        QCOMPARE(state->backStack.first().date, start);
        QVERIFY(!state->navigatingHistory);

        state->navigateTo("day", start.addDays(3));
        QCOMPARE(state->backStack.size(), 1);
    }

    void densityIsCompactOrComfortable()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy spy(state, &AppState::densityChanged);
        QCOMPARE(state->density("day"), QString("comfortable"));
        state->setDensity("day", "dense");
        QCOMPARE(spy.count(), 0);
        state->setDensity("day", "compact");
        QVERIFY(state->isCompact("day"));
        QCOMPARE(spy.count(), 1);
        state->setDensity("day", "tight");
        QCOMPARE(state->preferences->get("ui/density/day", ""), QString("comfortable"));
        QVERIFY(!state->isCompact("day"));
        QCOMPARE(spy.last().at(1).toString(), QString("comfortable"));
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
        QCOMPARE(int(defaultFirstDayOfWeek(QLocale::Territory(territory))), day);
    }

    void weekStartAndWorkdayPreferences()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QSignalSpy firstDaySpy(state, &AppState::firstDayOfWeekChanged);
        QSignalSpy workdaySpy(state, &AppState::workdayHoursChanged);
        const Qt::DayOfWeek fallback = defaultFirstDayOfWeek();

        for (const QString &invalid : {QString("0"), QString("8"), QString("sunday")}) {
            QVERIFY(state->preferences->set("ui/weekStartDay", invalid));
            QCOMPARE(state->firstDayOfWeek(), fallback);
        }
        QVERIFY(state->preferences->set("ui/weekStartDay", "3"));
        QCOMPARE(state->firstDayOfWeek(), Qt::Wednesday);
        QCOMPARE(firstDaySpy.count(), 4);
        QCOMPARE(firstDaySpy.last().at(0).value<Qt::DayOfWeek>(), Qt::Wednesday);

        state->preferences->setInt("ui/workdayEnd", 17);
        QCOMPARE(workdaySpy.count(), 1);
        QCOMPARE(workdaySpy.last().at(0).toInt(), 8);
        QCOMPARE(workdaySpy.last().at(1).toInt(), 17);
        state->preferences->setInt("ui/theme", 1);
        QCOMPARE(workdaySpy.count(), 1);
    }

    void syncBusyCountsAndKeepsTheFailure()
    {
        AppState state;
        QSignalSpy busy(&state, &AppState::syncBusyChanged);
        QSignalSpy errored(&state, &AppState::lastSyncErroredChanged);

        state.endSync(true); // without a start: nothing
        QCOMPARE(busy.count(), 0);
        QCOMPARE(state.syncInFlight, 0);

        state.beginSync();
        state.beginSync();
        QCOMPARE(busy.count(), 1);
        state.setLastSyncError("cal-1", "timeout");
        state.endSync(true);
        QCOMPARE(busy.count(), 1);
        state.endSync(false);
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.last().at(0).toBool(), false);
        QCOMPARE(errored.count(), 1);
        QCOMPARE(errored.last().at(0).toBool(), true);
        QCOMPARE(state.lastSyncError, QString("timeout"));
        QCOMPARE(state.lastSyncErrorCalendarId, QString("cal-1"));

        state.beginSync();
        state.endSync(false);
        QCOMPARE(errored.count(), 2);
        QCOMPARE(errored.last().at(0).toBool(), false);
        QVERIFY(state.lastSyncError.isEmpty());
        QVERIFY(state.lastSyncErrorCalendarId.isEmpty());
    }

    void syncableCalendarsAreThoseOfSyncingProviders()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(state->accounts->insert(makeAccount("caldav-1", "icloud")));
        Account disabled = makeAccount("google-1", "google");
        disabled.enabled = false;
        QVERIFY(state->accounts->insert(disabled));
        QVERIFY(state->accounts->insert(makeAccount("webcal-1", "webcal")));
        QVERIFY(state->calendars->insert(makeCalendar("c1", "caldav-1")));
        QVERIFY(state->calendars->insert(makeCalendar("g1", "google-1")));
        QVERIFY(state->calendars->insert(makeCalendar("w1", "webcal-1")));
        QCOMPARE(state->syncableCalendarIds(), (QSet<QString>{"c1", "g1"}));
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[AppState\\] ignoring AUTH_API_URL"));
        const ClientConfig config = clientConfigFromEnvironment();
        const QUrl syncBase = syncApiBaseUrlFromEnvironment();
        for (const char *name : {"AUTH_API_URL", "ACCOUNT_API_URL", "SYNC_API_URL", "AUTH_REALM_SLUG", "AUTH_CLIENT_ID"})
            qunsetenv(name);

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

CALENDAR_TEST_MAIN(AppStateTest)
#include "tst_appstate.moc"
