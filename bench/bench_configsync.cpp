// The settings-bucket sync against a loopback stand-in for the maker's sync service
// (kept-alive HTTP/1.1, canned answers), in a database of 1,000 service calendars.
//
// Timed: a pull of 2,000 filter rules, 200 calendar groups, 200 templates, 100 accounts and
// 1,000 calendar preferences, from the moment the pull request reaches the server until the
// run ends, against its floor in the same run: the same rows written through the repositories
// in one transaction. Also the push of that snapshot (from a device holding it). The pull
// reports how often the rules and the calendars announced a change (`rule_notices`,
// `calendar_notices`): the occurrence source reloads once per notice.
#include "account/apiclient.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/configsyncrecords.h"
#include "cloudsync/configsyncservice.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/sqltransaction.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"
#include "support/keepaliveserver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// The generated references depend on these sizes: a group reaches up to 400 calendars past its own
// index, so the last one (199) names c599 and there must be at least 600 calendars. BM_Pull also
// compares the stored rows with these counts.
constexpr int calendarCount = 1000;
constexpr int ruleCount = 2000;
constexpr int groupCount = 200;
constexpr int templateCount = 200;
constexpr int accountCount = 100;

// The rows a Bench starts with are stamped one day before this, so each pulled record carries a
// later change time than the calendar it changes.
const QDateTime changedAt(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);

QString calendarKey(int i)
{
    // An id without a canonical key gives an empty string here instead of stopping the run.
    return canonicalCalendarKey(AccountKind::Velmora, QStringLiteral("cal-%1").arg(i)).value_or(QString());
}

// The pulled records, as the other device's repositories hold them.
struct Snapshot
{
    QList<FilterRule> rules;
    QList<CalendarView> groups;
    QList<EventTemplate> templates;
    QList<Account> accounts;
};

const Snapshot &snapshot()
{
    // Built on the first call and kept, so the floor, the pull and the push all work on the same
    // rows and later calls cost nothing inside a timed stretch.
    static const Snapshot data = [] {
        Snapshot s;
        for (int i = 0; i < ruleCount; ++i) {
            FilterRule rule;
            rule.id = QStringLiteral("rule-%1").arg(i);
            rule.name = QStringLiteral("Rule %1").arg(i);
            rule.type = QStringLiteral("pattern");
            rule.conditions = QStringLiteral(R"({"pattern":"standup %1","field":"title"})").arg(i);
            // The factor 7 spreads the second calendar away from the first: rule 300 names c300
            // and c100 (2100 % 1000). Where i is a multiple of 500 both land on the same calendar,
            // so rule 500 names c500 twice.
            rule.calendarIds = QStringLiteral(R"(["c%1","c%2"])").arg(i % calendarCount).arg((i * 7) % calendarCount);
            rule.priority = i;
            rule.createdAt = rule.updatedAt = changedAt;
            s.rules.append(rule);
        }
        for (int i = 0; i < groupCount; ++i) {
            CalendarView group;
            group.id = QStringLiteral("group-%1").arg(i);
            group.name = QStringLiteral("Group %1").arg(i);
            group.color = QStringLiteral("#336699");
            // Three calendars 200 apart, so no calendar is in two groups: group 5 holds c5, c205
            // and c405.
            group.calendarIds = QStringLiteral(R"(["c%1","c%2","c%3"])").arg(i).arg(i + 200).arg(i + 400);
            group.sortOrder = i;
            group.createdAt = group.updatedAt = changedAt;
            s.groups.append(group);
        }
        for (int i = 0; i < templateCount; ++i) {
            EventTemplate eventTemplate;
            eventTemplate.id = QStringLiteral("tpl-%1").arg(i);
            eventTemplate.name = QStringLiteral("Template %1").arg(i);
            eventTemplate.title = QStringLiteral("Meeting %1").arg(i);
            eventTemplate.calendarId = QStringLiteral("c%1").arg(i);
            eventTemplate.reminders = {10, 30};
            eventTemplate.createdAt = eventTemplate.updatedAt = changedAt;
            s.templates.append(eventTemplate);
        }
        for (int i = 0; i < accountCount; ++i) {
            Account account;
            // These ids stay clear of "acc-vel", the account each Bench inserts for itself, so
            // both can be stored in one database.
            account.id = QStringLiteral("dav-%1").arg(i);
            account.name = QStringLiteral("Server %1").arg(i);
            account.type = AccountKind::CalDav;
            account.serverUrl = QStringLiteral("https://dav%1.example.org/").arg(i);
            account.username = QStringLiteral("user%1").arg(i);
            account.createdAt = account.updatedAt = changedAt;
            s.accounts.append(account);
        }
        return s;
    }();
    return data;
}

// The calendars as they are before a pull. Their ids c0 to c999 are the ones the snapshot's rules,
// groups and templates name, and Bench stores this same list, so the references hold on both
// sides.
QList<Calendar> sourceCalendars()
{
    QList<Calendar> calendars;
    for (int i = 0; i < calendarCount; ++i) {
        Calendar calendar;
        calendar.id = QStringLiteral("c%1").arg(i);
        calendar.accountId = QStringLiteral("acc-vel");
        calendar.url = QStringLiteral("velmora://cal-%1").arg(i);
        calendar.name = QStringLiteral("Calendar %1").arg(i);
        calendar.canonicalKey = calendarKey(i);
        calendar.syncEnabled = true;
        calendar.createdAt = calendar.updatedAt = changedAt.addDays(-1);
        calendars.append(calendar);
    }
    return calendars;
}

// The pull answer: every record of the snapshot, and a new colour and name per calendar.
const QByteArray &pullAnswer()
{
    // Serialized once and then served from memory. The server starts the pull clock before it asks
    // for this body, so a first call made from there would count the building as pull time; main()
    // makes that call beforehand.
    static const QByteArray body = [] {
        const QList<Calendar> calendars = sourceCalendars();
        // Made from the calendars whose local ids the snapshot uses; the rule, group and template
        // records below are all written with it.
        const Velmora::CalendarKeyIndex calendarKeys(calendars);
        QJsonArray changes;
        const auto add = [&](QLatin1StringView type, const QJsonObject &data) {
            changes.append(QJsonObject{{"type", type}, {"data", data}});
        };
        for (const Account &account : snapshot().accounts)
            add(Velmora::BucketType::caldavAccounts, Velmora::caldavAccountRecord(account, QStringLiteral("pw")));
        // Each calendar is copied so that the edits stay out of the list. The new colour, name and
        // time are the ones BM_FloorRepositoryWrites stores, which keeps the two benchmarks
        // writing equal values.
        for (Calendar calendar : calendars) {
            calendar.color = QStringLiteral("#aa3300");
            calendar.name += QStringLiteral(" (renamed)");
            calendar.updatedAt = changedAt;
            add(Velmora::BucketType::calendarPreferences, Velmora::calendarPreferenceRecord(calendar, std::nullopt));
        }
        for (const FilterRule &rule : snapshot().rules)
            add(Velmora::BucketType::filterRules, Velmora::filterRuleRecord(rule, calendarKeys));
        for (const CalendarView &group : snapshot().groups)
            add(Velmora::BucketType::calendarViews, Velmora::calendarViewRecord(group, calendarKeys));
        for (const EventTemplate &eventTemplate : snapshot().templates)
            add(Velmora::BucketType::eventTemplates, Velmora::eventTemplateRecord(eventTemplate, calendarKeys));
        return QJsonDocument(QJsonObject{{"changes", changes}, {"timestamp", 99}}).toJson(QJsonDocument::Compact);
    }();
    return body;
}

// Shared by the server's handler, which restarts it at each pull request, and the benchmarks,
// which read it once the run has ended. It has no meaningful value before the first pull request.
QElapsedTimer &pullClock()
{
    static QElapsedTimer clock;
    return clock;
}

// Chooses the server's answer to a pull. The server outlives each benchmark, so a benchmark has to
// set this before its first run.
bool &answerEmptyPull()
{
    static bool empty = false;
    return empty;
}

// One server for all Benches, created when the first one asks for its address.
KeepAliveServer &server()
{
    static KeepAliveServer instance([](const QByteArray &head, const QByteArray &) {
        if (head.startsWith("GET ") && head.contains("/sync/pull")) {
            // Started before the answer is chosen, so sending, reading and applying the records
            // all count, while whatever the device did before asking does not.
            pullClock().start();
            return answerEmptyPull() ? QByteArray(R"({"changes":[],"timestamp":99})") : pullAnswer();
        }
        // Any other request, a push included, is answered with an empty object.
        return QByteArray(R"({})");
    });
    return instance;
}

// One device with 1,000 service calendars; the settings-bucket sync is signed in.
struct Bench
{
    Bench()
        : database(QStringLiteral("bench-%1").arg(++serial))
        , tokens(std::make_unique<VelAccount::InMemoryTokenStore>("app.velmora.bench", vault), nullptr)
        , api(&tokens, nullptr)
    {
        // The folder is new for each Bench, so the file starts empty and has to be migrated before
        // the first insert.
        database.open(folder.path() + QStringLiteral("/bench.db"));
        database.migrate();
        Account account;
        account.id = "acc-vel";
        account.name = "Velmora";
        account.type = AccountKind::Velmora;
        account.createdAt = account.updatedAt = changedAt.addDays(-1);
        // Stored ahead of the calendars, which name this account as theirs.
        accounts.insert(account);
        const QList<Calendar> list = sourceCalendars();
        calendars.writeBatch([&] {
            for (const Calendar &calendar : list)
                calendars.insert(calendar);
            return true;
        });
        tokens.setTokens(QStringLiteral("a.eyJleHAiOjQxMDI0NDQ4MDB9."), QStringLiteral("r"));
        api.setBaseUrl(server().url(QStringLiteral("/sync/v1")));
        Velmora::ConfigSyncParts parts;
        parts.stores = CloudSyncStores{&database, &accounts,    &calendars, &events,    &tasks,
                                       &preferences, &filterRules, &views,     &templates};
        parts.syncApi = &api;
        parts.isSignedIn = [] { return true; };
        // Captures a copy of the shared pointer, so each store opened here works on the same vault
        // as the token manager and keeps that vault alive.
        parts.openCredentialStore = [vault = vault] {
            return std::make_unique<VelAccount::InMemoryTokenStore>("app.velmora.bench", vault);
        };
        service = std::make_unique<Velmora::ConfigSyncService>(parts, nullptr);
        // Connected after the calendars above are written, so the setup adds nothing to the
        // counts. The lambdas use this Bench, which is sound because the senders are its own
        // members and go away with it.
        QObject::connect(&filterRules, &FilterRuleRepository::filterRulesChanged, [this] { ++ruleNotices; });
        QObject::connect(&calendars, &CalendarRepository::calendarsChanged, [this] { ++calendarNotices; });
    }

    // Starts a sync and serves events until it is over. Each wait sleeps until an event arrives,
    // so the state is checked again after every batch of events; a sync that is already over
    // returns at once.
    void run()
    {
        service->syncNow();
        QEventLoop loop;
        while (service->isRunning())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The snapshot stored here as the other device holds it.
    void holdSnapshot()
    {
        // One transaction around all four kinds of rows, so they are committed together. The
        // calendars are left as the constructor stored them; the floor updates those itself.
        SqlTransaction transaction(database.connection());
        for (const FilterRule &rule : snapshot().rules)
            filterRules.insert(rule);
        for (const CalendarView &group : snapshot().groups)
            views.insert(group);
        for (const EventTemplate &eventTemplate : snapshot().templates)
            templates.insert(eventTemplate);
        for (const Account &account : snapshot().accounts)
            accounts.insert(account);
        transaction.commit();
    }

    // Numbers the Benches across the whole process, so that no two databases get the same name.
    static inline int serial = 0;
    QTemporaryDir folder;
    Database database;
    AccountRepository accounts{&database};
    CalendarRepository calendars{&database};
    EventRepository events{&database};
    TaskRepository tasks{&database};
    PreferencesRepository preferences{&database};
    FilterRuleRepository filterRules{&database};
    ViewRepository views{&database};
    TemplateRepository templates{&database};
    // Must stay declared before the token manager: members are initialized in declaration order,
    // and the constructor hands this vault to the manager's store.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    VelAccount::TokenManager tokens;
    VelAccount::ApiClient api;
    // Declared after the database, repositories and API client it is given pointers to, so it is
    // destroyed before them.
    std::unique_ptr<Velmora::ConfigSyncService> service;
    int ruleNotices = 0;
    int calendarNotices = 0;
};

// The same rows written through the repositories in one transaction.
void BM_FloorRepositoryWrites(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration needs a fresh database, since the same ids are inserted again. Creating
        // it and reading the calendars back are kept out of the time, as is tearing it down at the
        // end.
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        const QList<Calendar> calendars = bench->calendars.getAll();
        state.ResumeTiming();
        bench->holdSnapshot();
        // holdSnapshot() has already committed its own transaction, so the calendar updates go
        // into a second one.
        SqlTransaction transaction(bench->database.connection());
        for (Calendar calendar : calendars) {
            calendar.color = QStringLiteral("#aa3300");
            calendar.name += QStringLiteral(" (renamed)");
            calendar.updatedAt = changedAt;
            bench->calendars.update(calendar, ChangeTime::Recorded);
        }
        transaction.commit();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void BM_Pull(benchmark::State &state)
{
    int ruleNotices = 0;
    int calendarNotices = 0;
    answerEmptyPull() = false;
    for (auto _ : state) {
        // Only the time handed to SetIterationTime() counts, so building and destroying the Bench
        // need no pausing here.
        auto bench = std::make_unique<Bench>();
        bench->run();
        // Read straight after the run, before the checks below, whose queries would otherwise be
        // added to the pull.
        state.SetIterationTime(double(pullClock().nsecsElapsed()) / 1e9);
        // Guards against timing a pull that stored too little. Accounts must come to 101, the 100
        // pulled and the device's own; for groups, more views than the 200 pulled are accepted.
        if (bench->filterRules.getAll().size() != ruleCount || bench->views.getAll().size() < groupCount
            || bench->accounts.getAll().size() != accountCount + 1)
            state.SkipWithError("not every record was applied");
        // Overwritten each time, so the counters report the last iteration's notices and not a
        // sum.
        ruleNotices = bench->ruleNotices;
        calendarNotices = bench->calendarNotices;
        bench.reset();
    }
    state.counters["rule_notices"] = ruleNotices;
    state.counters["calendar_notices"] = calendarNotices;
}

void BM_PushSnapshot(benchmark::State &state)
{
    // With nothing to apply, the pull that closes each run stays small and its answer leaves the
    // snapshot rows alone.
    answerEmptyPull() = true;
    auto bench = std::make_unique<Bench>();
    bench->holdSnapshot();
    for (auto _ : state) {
        // Runs from the start of the sync, while the pull clock starts when the pull request
        // arrives; the difference is the time up to that request. If a run takes 50 ms and the
        // request came 5 ms before its end, 45 ms are recorded.
        QElapsedTimer clock;
        clock.start();
        bench->run();
        // The run ends with the (empty) pull; the push is what comes before it.
        state.SetIterationTime(double(clock.nsecsElapsed() - pullClock().nsecsElapsed()) / 1e9);
    }
    answerEmptyPull() = false;
}

} // namespace

// Wall-clock time, to compare with the pull, whose manual times are wall-clock readings too; CPU
// time would leave out waiting for the disk.
BENCHMARK(BM_FloorRepositoryWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pull)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PushSnapshot)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    // Has to exist before any Bench runs its event loop.
    QCoreApplication app(argc, argv);
    // Builds the snapshot and the answer now, so that the first timed pull does not pay for them.
    pullAnswer();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
