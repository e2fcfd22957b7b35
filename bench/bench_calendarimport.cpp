// Importing the calendars a discovery found, into a database with one CalDAV account: the time
// for 500 and 2,000 calendars, which should grow linearly with their number.
//
//   build/test/bench/bench_calendarimport
#include "caldav/calendarimport.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// Links the account row inserted in each round with the import, which is given the same id.
const QString accountId = QStringLiteral("account");

// The index goes into every href, so no two entries name the same collection and the import can be
// expected to insert all of them.
QList<CalDavParse::DiscoveredCalendar> discovered(int count)
{
    QList<CalDavParse::DiscoveredCalendar> list;
    for (int i = 0; i < count; ++i) {
        CalDavParse::DiscoveredCalendar calendar;
        calendar.href = QStringLiteral("https://dav.example.org/calendars/user/c%1/").arg(i);
        calendar.displayName = QStringLiteral("Calendar %1").arg(i);
        calendar.components = {QStringLiteral("VEVENT"), QStringLiteral("VTODO")};
        list.append(calendar);
    }
    return list;
}

void BM_ImportCalendars(benchmark::State &state)
{
    // The size comes from the Arg() values at the registration; the list is built once, outside
    // the timed loop.
    const QList<CalDavParse::DiscoveredCalendar> list = discovered(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each round gets an empty database of its own, so calendars imported earlier cannot
        // change the work. The folder is declared first and therefore outlives the database in it.
        QTemporaryDir folder;
        auto database = std::make_unique<Database>();
        if (!database->open(folder.filePath(QStringLiteral("bench.db"))) || !database->migrate()) {
            state.SkipWithError("database");
            return;
        }
        AccountRepository accounts(database.get());
        CalendarRepository calendars(database.get());
        Account account;
        account.id = accountId;
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        // The account has to be stored before the import, which attaches the calendars to it.
        accounts.insert(account);
        state.ResumeTiming();
        const int inserted = importDiscoveredCalendars(&calendars, &accounts, accountId, list, {});
        if (inserted != list.size())
            state.SkipWithError("not every calendar was imported");
    }
    // Gives a rate in calendars per second. With linear growth the rates for 500 and 2,000
    // calendars are about equal; a clearly lower rate at 2,000 shows faster growth.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ImportCalendars)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
