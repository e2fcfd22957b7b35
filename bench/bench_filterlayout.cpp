// Filter rules over a large visible range and the overlap layout of a crowded day.
#include "model/filterrules.h"
#include "model/overlaplayout.h"

#include <benchmark/benchmark.h>

namespace {

QList<Event> makeOccurrences(int count)
{
    static const char *const titles[] = {"Daily standup", "Lunch", "Gym", "1:1 with Sam", "Review",
                                         "Focus time", "Planning", "Dentist"};
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0), Qt::UTC);
    QList<Event> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        Event event;
        event.id = QStringLiteral("event-%1").arg(i % 2000);
        event.uid = event.id;
        event.calendarId = QStringLiteral("cal-%1").arg(i % 5);
        event.title = QString::fromLatin1(titles[i % 8]);
        event.description = (i % 3 == 0) ? QStringLiteral("Agenda and notes for the meeting") : QString();
        event.location = (i % 4 == 0) ? QStringLiteral("Room 12") : QString();
        event.startTime = base.addSecs(qint64(i) * 37 * 60);
        event.endTime = event.startTime.addSecs(45 * 60);
        event.isAllDay = (i % 17 == 0);
        if (i % 2 == 0)
            event.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        events.append(event);
    }
    return events;
}

// 20 rules, five of each kind, none of which matches most events, so that most events are
// tested against every rule.
QList<FilterRule> makeRules()
{
    QList<FilterRule> rules;
    for (int i = 0; i < 5; ++i) {
        FilterRule pattern;
        pattern.id = QStringLiteral("pattern-%1").arg(i);
        pattern.priority = 10 + i;
        pattern.action = QStringLiteral("dim");
        pattern.conditions = QStringLiteral(
            R"({"runtimeType":"pattern","titleContains":["offsite %1","retro %1"],"titleExact":["x%1"],)"
            R"("descriptionContains":["budget %1"],"locationContains":["hall %1"],"caseSensitive":false})")
                                 .arg(i);
        rules.append(pattern);

        FilterRule time;
        time.id = QStringLiteral("time-%1").arg(i);
        time.priority = 20 + i;
        time.conditions = QStringLiteral(
            R"({"runtimeType":"time","timeRange":{"start":"23:0%1","end":"23:59"},"daysOfWeek":["sat","sun"],"recurringOnly":false})")
                              .arg(i);
        rules.append(time);

        FilterRule specific;
        specific.id = QStringLiteral("specific-%1").arg(i);
        specific.priority = 30 + i;
        specific.conditions = QStringLiteral(R"({"runtimeType":"specific"})");
        specific.eventUid = QStringLiteral("event-%1").arg(100 + i);
        specific.eventCalendarId = QStringLiteral("cal-%1").arg(i);
        rules.append(specific);

        FilterRule allDay;
        allDay.id = QStringLiteral("allday-%1").arg(i);
        allDay.priority = 40 + i;
        allDay.calendarIds = QStringLiteral(R"(["cal-%1"])").arg(i == 0 ? 9 : i);
        allDay.conditions = QStringLiteral(R"({"runtimeType":"allDay","recurringOnly":true})");
        rules.append(allDay);
    }
    return rules;
}

void BM_ApplyFilterRules(benchmark::State &state)
{
    const QList<Event> events = makeOccurrences(int(state.range(0)));
    const QList<FilterRule> rules = makeRules();
    for (auto _ : state) {
        FilteredEvents result = applyFilterRules(events, rules);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * events.size());
}
BENCHMARK(BM_ApplyFilterRules)->Arg(20000)->Unit(benchmark::kMillisecond);

// Every call with a freshly built (equal) rule list, as a view does after reading the store.
void BM_ApplyFilterRulesReloadedRules(benchmark::State &state)
{
    const QList<Event> events = makeOccurrences(int(state.range(0)));
    for (auto _ : state) {
        const QList<FilterRule> rules = makeRules();
        FilteredEvents result = applyFilterRules(events, rules);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * events.size());
}
BENCHMARK(BM_ApplyFilterRulesReloadedRules)->Arg(20000)->Unit(benchmark::kMillisecond);

// 200 events of 30 to 120 minutes starting every 3 minutes: one cluster, many columns.
void BM_LayoutEventColumns(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    QList<Event> events;
    for (int i = count - 1; i >= 0; --i) {
        Event event;
        event.id = QString::number(i);
        event.startTime = base.addSecs(qint64(i) * 3 * 60);
        event.endTime = event.startTime.addSecs(qint64(30 + (i * 7) % 91) * 60);
        events.append(event);
    }
    for (auto _ : state) {
        QList<LaidOutEvent> placed = layoutEventColumns(events);
        benchmark::DoNotOptimize(placed);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LayoutEventColumns)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
