// The filter form: on the generated 100,000-event file at its busiest month, and on a file whose
// next 30 days hold 100,000 occurrences (3,334 daily series):
// - the preview after a change of the phrases, against its floor: applyFilterRules over the same
//   occurrences with the same rule;
// - opening an edit form to its first preview, against its floor: getInRange and
//   expandRecurrences of the 30 days plus one applyFilterRules;
// and, in the filter list over 1,000 rules, toggling one rule until the list is rebuilt.
#include "dialogs/filterformdialog.h"
#include "dialogs/managefiltersdialog.h"
#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString patternConditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["standup"]})");

// One generated file with its stores and the day the form's clock reads.
struct File
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<Database> database;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<FilterRuleRepository> filterRules;
    QDateTime now;

    File(const BenchData::Options &options, const QString &connection)
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")), options);
        if (!data.ok)
            std::abort();
        database = std::make_unique<Database>(connection);
        if (!database->open(data.path))
            std::abort();
        accounts = std::make_unique<AccountRepository>(database.get());
        calendars = std::make_unique<CalendarRepository>(database.get());
        events = std::make_unique<EventRepository>(database.get());
        filterRules = std::make_unique<FilterRuleRepository>(database.get());
        now = QDateTime(data.busiestMonth, QTime(10, 0));
    }

    FilterDialogParts parts() const
    {
        FilterDialogParts parts;
        parts.accounts = accounts.get();
        parts.calendars = calendars.get();
        parts.events = events.get();
        parts.filterRules = filterRules.get();
        const QDateTime clock = now;
        parts.now = [clock] { return clock; };
        return parts;
    }

    FilterRule rule() const
    {
        FilterRule rule;
        rule.id = QStringLiteral("bench-rule");
        rule.name = QStringLiteral("Standups");
        rule.type = QStringLiteral("pattern");
        rule.conditions = patternConditions;
        return rule;
    }

    std::pair<QDateTime, QDateTime> window() const
    {
        const QDateTime from(now.date(), QTime(0, 0));
        return {from, from.addDays(30)};
    }
};

std::unique_ptr<File> generatedFile;
std::unique_ptr<File> denseFile;

File &fileOf(int index)
{
    if (index == 0) {
        if (!generatedFile)
            generatedFile = std::make_unique<File>(BenchData::Options(), QStringLiteral("generated"));
        return *generatedFile;
    }
    if (!denseFile) {
        BenchData::Options options;
        options.eventCount = 2000;
        options.recurringCount = 0;
        options.years = 1;
        options.firstDay = QDate(2026, 1, 1);
        options.filterRuleCount = 0;
        denseFile = std::make_unique<File>(options, QStringLiteral("dense"));
        File &file = *denseFile;
        file.now = QDateTime(QDate(2026, 6, 1), QTime(10, 0));
        const QDateTime first(QDate(2026, 5, 20), QTime(6, 0));
        file.events->writeBatch([&file, &first] {
            for (int i = 0; i < 3334; ++i) {
                Event series;
                series.id = QStringLiteral("daily-%1").arg(i);
                series.uid = series.id;
                series.calendarId = BenchData::calendarId(i % 20);
                series.title = i % 10 == 0 ? QStringLiteral("Team standup %1").arg(i) : QStringLiteral("Series %1").arg(i);
                series.startTime = first.addSecs(60 * (i % 600)).toUTC();
                series.endTime = series.startTime.addSecs(1800);
                series.recurrenceRule = QStringLiteral("FREQ=DAILY");
                if (!file.events->insert(series))
                    return false;
            }
            return true;
        });
    }
    return *denseFile;
}

const char *fileName(int index)
{
    return index == 0 ? "generated-busiest-month" : "dense-100k-occurrences";
}

// The form's preview after the phrases change (read once when the form opened).
void BM_PreviewAfterPhrasesChange(benchmark::State &state)
{
    File &file = fileOf(int(state.range(0)));
    FilterFormDialog form(file.parts(), file.rule());
    auto *phrases = form.findChild<QLineEdit *>(QStringLiteral("filterPhrases"));
    int n = 0;
    for (auto _ : state) {
        phrases->setText(++n % 2 ? QStringLiteral("standup") : QStringLiteral("review"));
        benchmark::DoNotOptimize(form.previewText());
    }
    state.SetLabel(fileName(int(state.range(0))));
}

// Its floor: the filter over the same occurrences with the same rule.
void BM_PreviewFloor(benchmark::State &state)
{
    File &file = fileOf(int(state.range(0)));
    FilterFormDialog form(file.parts(), file.rule());
    const FilterRule rule = form.buildPreviewRule();
    FilterRule other = rule;
    other.conditions.replace(QStringLiteral("standup"), QStringLiteral("review"));
    const auto [from, to] = file.window();
    const QList<Event> occurrences = expandRecurrences(file.events->getInRange(from, to, {}), from, to);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(applyFilterRules(occurrences, {++n % 2 ? rule : other}));
    state.counters["occurrences"] = double(occurrences.size());
    state.SetLabel(fileName(int(state.range(0))));
}

// An edit form opened to its first preview.
void BM_OpenEditForm(benchmark::State &state)
{
    File &file = fileOf(int(state.range(0)));
    const FilterRule rule = file.rule();
    for (auto _ : state) {
        FilterFormDialog form(file.parts(), rule);
        benchmark::DoNotOptimize(form.previewText());
    }
    state.SetLabel(fileName(int(state.range(0))));
}

// Its floor: reading and expanding the 30 days and one filter pass.
void BM_OpenEditFormFloor(benchmark::State &state)
{
    File &file = fileOf(int(state.range(0)));
    const FilterRule rule = file.rule();
    const auto [from, to] = file.window();
    for (auto _ : state) {
        const QList<Event> occurrences = expandRecurrences(file.events->getInRange(from, to, {}), from, to);
        benchmark::DoNotOptimize(applyFilterRules(occurrences, {rule}));
    }
    state.SetLabel(fileName(int(state.range(0))));
}

// One rule among 1,000 switched in the list, until the list is rebuilt from the store.
void BM_ToggleRuleAmong1000(benchmark::State &state)
{
    File &file = fileOf(0);
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (int i = 0; i < 1000; ++i) {
            FilterRule rule = file.rule();
            rule.id = QStringLiteral("list-rule-%1").arg(i, 4, 10, QLatin1Char('0'));
            rule.name = QStringLiteral("Rule %1").arg(i, 4, 10, QLatin1Char('0'));
            rule.priority = 1000 + i;
            rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
            if (!file.filterRules->insert(rule))
                std::abort();
        }
    }
    ManageFiltersDialog dialog(file.parts());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("filterList"));
    const int row = int(list->count() / 2);
    for (auto _ : state) {
        QListWidgetItem *item = list->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(list->count());
}

BENCHMARK(BM_PreviewAfterPhrasesChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditFormFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleRuleAmong1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    generatedFile.reset();
    denseFile.reset();
    return 0;
}
