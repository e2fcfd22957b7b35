// test-env: TZ=Europe/Berlin
#include "model/eventdays.h"
#include "model/filterrule.h"
#include "model/filterrules.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace {

// Local times are Berlin winter time (UTC+1) unless a test says otherwise.
Event makeEvent(const QString &id, const QString &title, const QDateTime &start,
                const QString &calendarId = QStringLiteral("cal-1"))
{
    // The id doubles as the uid, so a "specific" rule can target an event by its id unless a test
    // sets uid apart. Description, location, provider id and recurrence are left at their
    // defaults, and tests fill in the ones they need.
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = title;
    event.startTime = start;
    event.endTime = start.addSecs(3600);
    return event;
}

// The result depends on the zone of the process, which the test-env line at the top sets to
// Berlin. The default date matters to weekday rules: 10 January 2024 does not fall in a
// ["sat","sun"] rule.
QDateTime local(int hour, int minute, const QDate &date = QDate(2024, 1, 10)) // a Wednesday
{
    return QDateTime(date, QTime(hour, minute), Qt::LocalTime);
}

FilterRule makeRule(const QString &id, const QString &conditions, const QString &action = QStringLiteral("hide"),
                    int priority = 100)
{
    // The conditions are stored as raw JSON text and not checked here, which lets tests pass
    // broken text on purpose. calendarIds keeps its default "[]", so the rule applies to every
    // calendar.
    FilterRule rule;
    rule.id = id;
    rule.name = id;
    rule.conditions = conditions;
    rule.action = action;
    rule.priority = priority;
    return rule;
}

FilterRule titleRule(const QString &id, const QString &phrase, const QString &action = QStringLiteral("hide"),
                     int priority = 100)
{
    // The phrase goes into the JSON without escaping. A quote or backslash in it would break or
    // change the JSON, and a rule with unparsable conditions is left out, so keep to plain words
    // here.
    return makeRule(id, QStringLiteral(R"({"runtimeType":"pattern","titleContains":["%1"]})").arg(phrase),
                    action, priority);
}

QStringList ids(const QList<Event> &events)
{
    // Order and duplicates are kept, so comparing the result also checks the order of the events.
    QStringList list;
    for (const Event &event : events)
        list.append(event.id);
    return list;
}

// The rules applied the plain way: every condition parsed and tested for every event, the local
// start through local time. The engine must answer exactly as this does.
namespace plain {

// Answers whether at least one phrase of a JSON list occurs in the text. A value that is not an
// array becomes an empty array and matches nothing, so "daily" in place of ["daily"] gives false.
bool anyPhraseIn(const QString &text, const QJsonValue &phrases, Qt::CaseSensitivity cs)
{
    for (const QJsonValue &phrase : phrases.toArray()) {
        // An element that is not a string counts as an empty phrase, and an empty phrase matches
        // any text. So [7] matches just as [""] does.
        const QString p = phrase.isString() ? phrase.toString() : QString();
        if (p.isEmpty() || text.contains(p, cs))
            return true;
    }
    return false;
}

// Tests one parsed condition against one event. The kind must already have been checked by
// decidingRule, because whatever is not "pattern", "time" or "specific" is treated as "allDay" in
// the last line. The rule itself is needed for "specific" alone, whose target is stored beside the
// conditions.
bool matches(const Event &event, const FilterRule &rule, const QJsonObject &condition)
{
    const QString kind = condition.value("runtimeType").toString();
    const bool recurring = !event.recurrenceRule.isEmpty();
    if (kind == "pattern") {
        const Qt::CaseSensitivity cs =
            condition.value("caseSensitive").toBool(false) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // An exact entry must equal the whole title: "daily" does not match "daily standup". An
        // entry that is not a string compares as empty text and so equals an empty title.
        for (const QJsonValue &exact : condition.value("titleExact").toArray()) {
            if (QString::compare(event.title, exact.isString() ? exact.toString() : QString(), cs) == 0)
                return true;
        }
        // The three fields are alternatives, and one hit is enough. An empty description or
        // location is skipped, so an empty phrase there matches just the events that have such a
        // text. The title has no such guard, so an empty phrase matches even an empty title.
        return anyPhraseIn(event.title, condition.value("titleContains"), cs)
            || (!event.description.isEmpty() && anyPhraseIn(event.description, condition.value("descriptionContains"), cs))
            || (!event.location.isEmpty() && anyPhraseIn(event.location, condition.value("locationContains"), cs));
    }
    if (kind == "time") {
        // toString gives an empty string for a missing or non-string value, and an empty bound is
        // open. With {"start":"18:00","end":5} the range therefore runs from 18:00 to the end of
        // the day.
        const QString exact = condition.value("timeExact").toString();
        const QString from = condition.value("timeRange").toObject().value("start").toString();
        const QString to = condition.value("timeRange").toObject().value("end").toString();
        const QJsonArray days = condition.value("daysOfWeek").toArray();
        // A condition with no time or day in it matches nothing. This comes before the
        // recurringOnly test, so recurringOnly by itself does not select the recurring events.
        if (exact.isEmpty() && from.isEmpty() && to.isEmpty() && days.isEmpty())
            return false;
        if (condition.value("recurringOnly").toBool(false) && !recurring)
            return false;
        // An all-day event is its date, at the start of the day.
        const bool isDate = event.isAllDay && event.startTime.isValid();
        // Weekday and clock are both taken from the local start. Reading them in UTC would put an
        // event at 23:30 UTC on Friday on the wrong day for Berlin, where it is already Saturday
        // 00:30.
        const QDateTime local = event.startTime.toLocalTime();
        const QDate date = isDate ? eventFirstDay(event) : local.date();
        const QTime time = isDate ? QTime(0, 0) : local.time();
        static const QStringList keys = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
        const bool onDay = std::any_of(days.begin(), days.end(), [&date](const QJsonValue &day) {
            // The position plus one lines up with QDate::dayOfWeek, where Monday is 1 and Sunday
            // 7. "SAT" is lowered and found at index 5, giving 6, while "monday" is not in the
            // list and gives 0.
            const qsizetype weekday = keys.indexOf(day.toString().toLower()) + 1; // 0 for no day
            // The test for 0 is needed because dayOfWeek also returns 0 for an invalid date.
            // Without it an unknown day name would match an event that has no valid start.
            return weekday > 0 && weekday == date.dayOfWeek();
        });
        // Hours and minutes are padded to two digits so that comparing the strings orders them by
        // time. Seconds are dropped: 17:00:59 becomes "17:00" and still lies within a range that
        // ends at "17:00".
        const QString clock = QStringLiteral("%1:%2")
                                  .arg(time.hour(), 2, 10, QLatin1Char('0'))
                                  .arg(time.minute(), 2, 10, QLatin1Char('0'));
        // All the parts that are given must hold, and both bounds are inclusive. A range from
        // "22:00" to "02:00" does not wrap past midnight: 23:00 fails the end and 01:00 fails the
        // start, so it matches no time of day.
        return (days.isEmpty() || onDay) && (exact.isEmpty() || clock == exact) && (from.isEmpty() || clock >= from)
            && (to.isEmpty() || clock <= to);
    }
    // The calendar must agree as well as the id, since the same event can be present in two
    // calendars. The provider id is compared just when it is set, otherwise a rule with an empty
    // eventUid would match each event of that calendar without a provider id.
    if (kind == "specific") {
        return event.calendarId == rule.eventCalendarId
            && (event.uid == rule.eventUid
                || (!event.providerEventId.isEmpty() && event.providerEventId == rule.eventUid));
    }
    return event.isAllDay && (!condition.value("recurringOnly").toBool(false) || recurring);
}

// Finds the usable rule with the lowest priority number that matches the event, or null if there
// is none. The pointer leads into the caller's list, so that list must outlive it and stay
// unchanged.
const FilterRule *decidingRule(const Event &event, const QList<FilterRule> &rules)
{
    QList<const FilterRule *> ordered;
    for (const FilterRule &rule : rules)
        ordered.append(&rule);
    // The sort must be stable, because rules of equal priority are tried in the order in which
    // they were given. Sorting pointers leaves the caller's list as it is.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FilterRule *a, const FilterRule *b) { return a->priority < b->priority; });
    for (const FilterRule *rule : std::as_const(ordered)) {
        // Text that does not parse gives a null document, which is not an object, so broken JSON
        // is dropped by the same test as an array such as "[1]".
        const QJsonDocument condition = QJsonDocument::fromJson(rule->conditions.toUtf8());
        // The names are compared with case, so "Pattern" or "allday" makes the rule unusable. Such
        // a rule is skipped and the search goes on with the next one.
        static const QStringList kinds = {"pattern", "time", "specific", "allDay"};
        if (!rule->enabled || rule->deletedAt || !condition.isObject()
            || !condition.object().value("runtimeType").isString()
            || !kinds.contains(condition.object().value("runtimeType").toString())) {
            continue;
        }
        // An empty set means every calendar. Empty and non-string entries are dropped first, so
        // ["cal-2","",5] limits the rule to cal-2, while broken JSON, an object or [""] leaves the
        // rule unlimited.
        QSet<QString> calendars;
        for (const QJsonValue &id : QJsonDocument::fromJson(rule->calendarIds.toUtf8()).array()) {
            if (!id.toString().isEmpty())
                calendars.insert(id.toString());
        }
        if ((calendars.isEmpty() || calendars.contains(event.calendarId))
            && matches(event, *rule, condition.object())) {
            return rule;
        }
    }
    return nullptr;
}

// Keeps the input order and asks decidingRule once per event. An action other than "hide" or "dim"
// leaves the event visible and records nothing, although its rule has still ended the search.
FilteredEvents apply(const QList<Event> &events, const QList<FilterRule> &rules)
{
    FilteredEvents result;
    for (const Event &event : events) {
        const FilterRule *rule = decidingRule(event, rules);
        if (rule && rule->action == "hide") {
            // The count goes up per occurrence while the id goes into a set. Two hidden
            // occurrences of one series give a count of 2 and a single id.
            ++result.hiddenCount;
            result.reminderSuppressedIds.insert(event.id);
            continue;
        }
        if (rule && rule->action == "dim") {
            result.dimmedIds.insert(event.id);
            // Hiding suppresses reminders in any case, but dimming does so only if the rule asks
            // for it.
            if (rule->suppressReminders)
                result.reminderSuppressedIds.insert(event.id);
        }
        result.events.append(event);
    }
    return result;
}

} // namespace plain

QStringList occurrenceKeys(const QList<Event> &events)
{
    // Occurrences of a series share an id, so the start time is added to tell them apart.
    // Comparing ids alone would not notice if the wrong occurrence had been kept.
    QStringList keys;
    for (const Event &event : events)
        keys.append(event.id + u'@' + event.startTime.toString(Qt::ISODateWithMs));
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows for
// the test of the same name without the suffix. The class has no fields, so the tests share
// nothing through it and each builds its own events and rules.
class TestFilterRules : public QObject
{
    Q_OBJECT

private slots:
    void recordDefaults();
    void noRulesKeepsEverything();
    void firstMatchDecides();
    void otherActionStopsTheSearch();
    void equalPrioritiesKeepGivenOrder();
    void hideAndDimBookkeeping();
    void timeCondition_data();
    void timeCondition();
    void weekdayUsesLocalDate();
    void patternCondition_data();
    void patternCondition();
    void patternCaseFolding_data();
    void patternCaseFolding();
    void specificEventRule();
    void calendarScope();
    void calendarScopeOverManyCalendars();
    void localClockAcrossZoneTransitions();
    void unusableRulesAreLeftOut();
    void firstMatchingRuleReturnsTheRule();
    void changedRulesAreNotServedFromCache();
    void randomRulesAnswerAsThePlainWay();
};

void TestFilterRules::recordDefaults()
{
    // The defaults matter to the other tests, which set just a few fields: a fresh rule is
    // enabled, hides and covers all calendars, but its conditions are empty and so it matches
    // nothing yet.
    const FilterRule rule;
    QVERIFY(rule.id.isEmpty());
    QVERIFY(rule.name.isEmpty());
    QVERIFY(rule.type.isEmpty());
    QVERIFY(rule.enabled);
    QCOMPARE(rule.calendarIds, QStringLiteral("[]"));
    QVERIFY(rule.conditions.isEmpty());
    QCOMPARE(rule.action, QStringLiteral("hide"));
    QCOMPARE(rule.priority, 100);
    QVERIFY(rule.eventUid.isEmpty());
    QVERIFY(rule.eventCalendarId.isEmpty());
    QVERIFY(!rule.suppressReminders);
    QCOMPARE(rule.syncStatus, SyncStatus::Pending);
    QVERIFY(!rule.createdAt.isValid());
    QVERIFY(!rule.updatedAt.isValid());
    QVERIFY(!rule.deletedAt.has_value());
}

void TestFilterRules::noRulesKeepsEverything()
{
    // The later event is given first, so the check would fail if the result were sorted by start
    // time or by id.
    const QList<Event> events = {makeEvent("b", "B", local(10, 0)), makeEvent("a", "A", local(9, 0))};
    const FilteredEvents result = applyFilterRules(events, {});
    QCOMPARE(ids(result.events), QStringList({"b", "a"}));
    QVERIFY(result.dimmedIds.isEmpty());
    QVERIFY(result.reminderSuppressedIds.isEmpty());
    QCOMPARE(result.hiddenCount, 0);
}

void TestFilterRules::firstMatchDecides()
{
    // The dim rule is tried first (priority 10), so the hide rule never sees the event.
    const QList<FilterRule> rules = {titleRule("hide", "standup", "hide", 100),
                                     titleRule("dim", "standup", "dim", 10)};
    const QList<Event> events = {makeEvent("e1", "Daily standup", local(9, 0)),
                                 makeEvent("e2", "Lunch", local(12, 0))};
    // In the list the hide rule comes first, so going by list order instead of priority would
    // remove e1 and give a hidden count of 1.
    const FilteredEvents result = applyFilterRules(events, rules);
    QCOMPARE(ids(result.events), QStringList({"e1", "e2"}));
    QCOMPARE(result.dimmedIds, QSet<QString>({"e1"}));
    QCOMPARE(result.hiddenCount, 0);
}

void TestFilterRules::otherActionStopsTheSearch()
{
    // "Hide" with a capital is not the action "hide". The rule still matches and has the lower
    // priority number, so the real hide rule behind it must not be reached.
    const QList<FilterRule> rules = {titleRule("odd", "standup", "Hide", 10),
                                     titleRule("hide", "standup", "hide", 20)};
    const FilteredEvents result = applyFilterRules({makeEvent("e1", "standup", local(9, 0))}, rules);
    QCOMPARE(ids(result.events), QStringList({"e1"}));
    QVERIFY(result.dimmedIds.isEmpty());
    QCOMPARE(result.hiddenCount, 0);
    QCOMPARE(firstMatchingFilterRule(makeEvent("e1", "standup", local(9, 0)), rules)->id,
             QStringLiteral("odd"));
}

void TestFilterRules::equalPrioritiesKeepGivenOrder()
{
    // Both rules match "standup" at the default priority of 100. Swapping them must swap the
    // answer, which rules out a tie broken by id or name.
    const Event event = makeEvent("e1", "standup", local(9, 0));
    QCOMPARE(firstMatchingFilterRule(event, {titleRule("x", "stand"), titleRule("y", "up")})->id,
             QStringLiteral("x"));
    QCOMPARE(firstMatchingFilterRule(event, {titleRule("y", "up"), titleRule("x", "stand")})->id,
             QStringLiteral("y"));
}

void TestFilterRules::hideAndDimBookkeeping()
{
    // Two occurrences of one hidden series count twice but share one id.
    Event first = makeEvent("series", "Gym", local(7, 0));
    Event second = first;
    second.startTime = first.startTime.addDays(1);
    const Event dimmed = makeEvent("d", "Review", local(9, 0));
    const Event silenced = makeEvent("s", "Sync", local(10, 0));

    // This rule dims and silences, while "review" just dims. Both events end up in dimmedIds, but
    // of the two only "s" may be in reminderSuppressedIds.
    FilterRule silence = titleRule("silence", "Sync", "dim", 30);
    silence.suppressReminders = true;
    const QList<FilterRule> rules = {titleRule("gym", "Gym", "hide", 10),
                                     titleRule("review", "Review", "dim", 20), silence};
    const FilteredEvents result = applyFilterRules({first, dimmed, second, silenced}, rules);
    QCOMPARE(ids(result.events), QStringList({"d", "s"}));
    QCOMPARE(result.hiddenCount, 2);
    QCOMPARE(result.dimmedIds, QSet<QString>({"d", "s"}));
    QCOMPARE(result.reminderSuppressedIds, QSet<QString>({"series", "s"}));
}

void TestFilterRules::timeCondition_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("recurring");
    QTest::addColumn<bool>("matches");

    const QString range = R"({"runtimeType":"time","timeRange":{"start":"09:00","end":"17:00"}})";
    QTest::newRow("range start inclusive") << range << local(9, 0) << false << true;
    QTest::newRow("range end inclusive") << range << local(17, 0) << false << true;
    QTest::newRow("before range") << range << local(8, 59) << false << false;
    QTest::newRow("after range") << range << local(17, 1) << false << false;
    // 17:00:59 is past the end if seconds count, but the comparison works on whole minutes.
    QTest::newRow("seconds ignored") << range << local(17, 0).addSecs(59) << false << true;
    const QString wrapping = R"({"runtimeType":"time","timeRange":{"start":"22:00","end":"02:00"}})";
    QTest::newRow("wrapping range late") << wrapping << local(23, 0) << false << false;
    QTest::newRow("wrapping range early") << wrapping << local(1, 0) << false << false;
    // The end is a number instead of a string and is read as no end at all, not as an error that
    // would drop the rule.
    const QString openEnd = R"({"runtimeType":"time","timeRange":{"start":"18:00","end":5}})";
    QTest::newRow("open end") << openEnd << local(23, 59) << false << true;
    const QString exact = R"({"runtimeType":"time","timeExact":"07:05"})";
    QTest::newRow("exact zero padded") << exact << local(7, 5) << false << true;
    QTest::newRow("exact other") << exact << local(7, 6) << false << false;
    // The event in this row does recur, so the expected false comes from the condition having no
    // time or day, not from the recurringOnly test.
    const QString nothing = R"({"runtimeType":"time","recurringOnly":true})";
    QTest::newRow("only recurringOnly") << nothing << local(9, 0) << true << false;
    const QString recurring = R"({"runtimeType":"time","timeExact":"09:00","recurringOnly":true})";
    QTest::newRow("recurring only, single") << recurring << local(9, 0) << false << false;
    QTest::newRow("recurring only, series") << recurring << local(9, 0) << true << true;
    const QString weekend = R"({"runtimeType":"time","daysOfWeek":["sat","sun"]})";
    QTest::newRow("weekend saturday") << weekend << local(9, 0, QDate(2024, 1, 13)) << false << true;
    QTest::newRow("weekend sunday") << weekend << local(23, 0, QDate(2024, 1, 14)) << false << true;
    QTest::newRow("weekend wednesday") << weekend << local(9, 0) << false << false;
    // 8 January 2024 is a Monday, so the day itself would fit. The row fails because just the
    // three-letter keys are known.
    const QString fullName = R"({"runtimeType":"time","daysOfWeek":["monday"]})";
    QTest::newRow("full day name") << fullName << local(9, 0, QDate(2024, 1, 8)) << false << false;
    const QString upper = R"({"runtimeType":"time","daysOfWeek":["MON"]})";
    QTest::newRow("upper-case key") << upper << local(9, 0, QDate(2024, 1, 8)) << false << true;
    // The word allDay in these conditions also makes timeCondition mark the event as all-day.
    const QString allDay = R"({"runtimeType":"allDay","recurringOnly":true})";
    QTest::newRow("all-day recurring only") << allDay << local(0, 0) << true << true;
}

void TestFilterRules::timeCondition()
{
    QFETCH(QString, conditions);
    QFETCH(QDateTime, start);
    QFETCH(bool, recurring);
    QFETCH(bool, matches);

    Event event = makeEvent("e", "Anything", start);
    // There is no column for this flag. It follows from the text of the conditions, so a new row
    // that contains "allDay" gets an all-day event whether that was meant or not.
    event.isAllDay = conditions.contains(u"allDay");
    if (recurring)
        event.recurrenceRule = QStringLiteral("FREQ=DAILY");
    // The test asks just whether a rule was found, so the action of the rule plays no part here.
    QCOMPARE(firstMatchingFilterRule(event, {makeRule("r", conditions)}).has_value(), matches);
}

void TestFilterRules::weekdayUsesLocalDate()
{
    // 23:30 UTC on a Friday is Saturday 00:30 in Berlin.
    const Event event = makeEvent("e", "Late", QDateTime(QDate(2024, 1, 12), QTime(23, 30), Qt::UTC));
    const FilterRule saturday = makeRule("r", R"({"runtimeType":"time","daysOfWeek":["sat"]})");
    // The clock has to move together with the date. A mix of local weekday and UTC time would pass
    // the Saturday rule and fail this one.
    const FilterRule midnight = makeRule("r", R"({"runtimeType":"time","timeExact":"00:30"})");
    QVERIFY(firstMatchingFilterRule(event, {saturday}).has_value());
    QVERIFY(firstMatchingFilterRule(event, {midnight}).has_value());

    // Summer time: two hours ahead.
    const Event summer = makeEvent("s", "Late", QDateTime(QDate(2024, 7, 5), QTime(22, 30), Qt::UTC));
    QVERIFY(firstMatchingFilterRule(summer, {saturday}).has_value());
    QVERIFY(firstMatchingFilterRule(summer, {midnight}).has_value());
}

void TestFilterRules::patternCondition_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("matches");

    // The rows are tested against the title "daily standup" and the location "Room 4", which
    // patternCondition sets. Just the description varies by row.
    QTest::newRow("case-insensitive") << R"({"runtimeType":"pattern","titleContains":["Standup"]})"
                                      << "" << true;
    QTest::newRow("case-sensitive")
        << R"({"runtimeType":"pattern","titleContains":["Standup"],"caseSensitive":true})" << "" << false;
    QTest::newRow("exact whole title") << R"({"runtimeType":"pattern","titleExact":["DAILY STANDUP"]})"
                                       << "" << true;
    QTest::newRow("exact part of title") << R"({"runtimeType":"pattern","titleExact":["daily"]})" << ""
                                         << false;
    // An empty phrase is contained in any text, so this rule matches all titles. The next row
    // shows that a number in the list acts the same way.
    QTest::newRow("empty phrase") << R"({"runtimeType":"pattern","titleContains":[""]})" << "" << true;
    QTest::newRow("non-string element") << R"({"runtimeType":"pattern","titleContains":[7]})" << ""
                                        << true;
    // The phrase does occur in the title, so the row would match if a bare string were accepted as
    // a list of one.
    QTest::newRow("lists not arrays") << R"({"runtimeType":"pattern","titleContains":"daily"})" << ""
                                      << false;
    // This row and the next differ just in the event's description: an empty phrase needs a
    // description to be found in.
    QTest::newRow("empty description phrase, no description")
        << R"({"runtimeType":"pattern","descriptionContains":[""]})" << "" << false;
    QTest::newRow("empty description phrase, with description")
        << R"({"runtimeType":"pattern","descriptionContains":[""]})" << "notes" << true;
    QTest::newRow("location phrase") << R"({"runtimeType":"pattern","locationContains":["room"]})" << ""
                                     << true;
    QTest::newRow("mixed case phrase") << R"({"runtimeType":"pattern","titleContains":["DaILy sT"]})" << ""
                                       << true;
    // The whole title is the start of the phrase, but the phrase has to lie in the title and not
    // the other way round.
    QTest::newRow("phrase longer than title")
        << R"({"runtimeType":"pattern","titleContains":["daily standup and more"]})" << "" << false;
}

void TestFilterRules::patternCaseFolding_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<bool>("matches");

    // Outside ASCII, case is ignored by Unicode case folding.
    QTest::newRow("accented") << QString::fromUtf8("Café à midi")
                              << QString::fromUtf8(R"({"runtimeType":"pattern","titleContains":["CAFÉ À"]})") << true;
    QTest::newRow("kelvin sign folds to k") << QString::fromUtf8("5K run")
                                            << R"({"runtimeType":"pattern","titleContains":["5k RUN"]})" << true;
    QTest::newRow("kelvin sign, exact") << QString::fromUtf8("Karate")
                                        << R"({"runtimeType":"pattern","titleExact":["KARATE"]})" << true;
    QTest::newRow("greek exact") << QString::fromUtf8("ΣΥΝΑΝΤΗΣΗ")
                                 << QString::fromUtf8(R"({"runtimeType":"pattern","titleExact":["συναντηση"]})")
                                 << true;
    // Folding evens out case but not accents, so "café" is not found in "Cafe".
    QTest::newRow("non-ASCII phrase, ASCII title") << "Cafe"
                                                   << QString::fromUtf8(R"({"runtimeType":"pattern","titleContains":["café"]})")
                                                   << false;
    // With caseSensitive set, É and é must differ just as ASCII letters of different case do.
    QTest::newRow("case-sensitive non-ASCII") << QString::fromUtf8("Café")
                                              << QString::fromUtf8(R"({"runtimeType":"pattern","titleContains":["CAFÉ"],"caseSensitive":true})")
                                              << false;
}

void TestFilterRules::patternCaseFolding()
{
    QFETCH(QString, title);
    QFETCH(QString, conditions);
    QFETCH(bool, matches);
    // The rule has no calendar scope and the event has neither description nor location, so the
    // title alone decides the row.
    QCOMPARE(firstMatchingFilterRule(makeEvent("e", title, local(9, 0)), {makeRule("r", conditions)}).has_value(),
             matches);
}

void TestFilterRules::patternCondition()
{
    QFETCH(QString, conditions);
    QFETCH(QString, description);
    QFETCH(bool, matches);

    Event event = makeEvent("e", "daily standup", local(9, 0));
    event.description = description;
    event.location = QStringLiteral("Room 4");
    QCOMPARE(firstMatchingFilterRule(event, {makeRule("r", conditions)}).has_value(), matches);
}

void TestFilterRules::specificEventRule()
{
    // The JSON names just the kind. The target is held in the rule's own eventUid and
    // eventCalendarId fields.
    FilterRule rule = makeRule("r", R"({"runtimeType":"specific"})");
    rule.eventUid = QStringLiteral("uid-1");
    rule.eventCalendarId = QStringLiteral("cal-1");

    Event occurrence = makeEvent("series", "Weekly", local(9, 0));
    occurrence.uid = QStringLiteral("uid-1");
    // Later occurrences keep the uid, so one rule covers the whole series.
    Event nextOccurrence = occurrence;
    nextOccurrence.startTime = occurrence.startTime.addDays(7);
    Event imported = makeEvent("imported", "Provider copy", local(11, 0));
    imported.uid = QStringLiteral("other-uid");
    // The uid differs on purpose, so this event can match through its provider id alone.
    imported.providerEventId = QStringLiteral("uid-1");
    Event elsewhere = imported;
    elsewhere.id = QStringLiteral("elsewhere");
    // The provider id still fits, and the other calendar is what keeps this event visible.
    elsewhere.calendarId = QStringLiteral("cal-2");

    const FilteredEvents result = applyFilterRules({occurrence, nextOccurrence, imported, elsewhere}, {rule});
    QCOMPARE(ids(result.events), QStringList({"elsewhere"}));
    QCOMPARE(result.hiddenCount, 3);
}

void TestFilterRules::calendarScope()
{
    FilterRule limited = titleRule("r", "x");
    // Once the empty and the non-string entry are dropped, cal-2 remains. Dropping all entries
    // would have widened the rule to every calendar.
    limited.calendarIds = QStringLiteral(R"(["cal-2", "", 5])");
    const QList<Event> events = {makeEvent("one", "x", local(9, 0), "cal-1"),
                                 makeEvent("two", "x", local(9, 0), "cal-2")};
    QCOMPARE(ids(applyFilterRules(events, {limited}).events), QStringList({"one"}));

    FilterRule broken = titleRule("r", "x");
    // A scope that cannot be read counts as no scope, so both events are hidden. The rule is not
    // left out, unlike a rule whose conditions cannot be read.
    broken.calendarIds = QStringLiteral("[not json");
    QCOMPARE(applyFilterRules(events, {broken}).hiddenCount, 2);
    broken.calendarIds = QStringLiteral(R"({"a":1})");
    QCOMPARE(applyFilterRules(events, {broken}).hiddenCount, 2);
}

void TestFilterRules::calendarScopeOverManyCalendars()
{
    // The scoped rule hides in cal-2 and cal-7, and the specific rule dims the event "s" in cal-3.
    // All the events have the title "x", so the calendar decides which rule applies.
    FilterRule scoped = titleRule("scoped", "x", "hide", 1);
    scoped.calendarIds = QStringLiteral(R"(["cal-2", "cal-7"])");
    FilterRule specific = makeRule("specific", R"({"runtimeType":"specific"})", "dim", 2);
    specific.eventUid = QStringLiteral("s");
    specific.eventCalendarId = QStringLiteral("cal-3");
    const QList<FilterRule> rules = {scoped, specific};

    QList<Event> events = {makeEvent("empty", "x", local(9, 0), QString()),
                           makeEvent("unknown", "x", local(9, 0), "nowhere"),
                           makeEvent("two", "x", local(9, 0), "cal-2"),
                           makeEvent("seven", "x", local(9, 0), QStringLiteral("cal-") + QString::number(7)),
                           makeEvent("s", "x", local(9, 0), "cal-4"),
                           makeEvent("s", "x", local(9, 0), "cal-3")};
    // Forty more calendars, among them cal-20 and cal-30, whose ids begin like the cal-2 and cal-3
    // of the rules. Ids must be compared whole, or these events would be hidden or dimmed.
    for (int i = 10; i < 50; ++i)
        events.append(makeEvent("s", "x", local(9, 0), QStringLiteral("cal-%1").arg(i)));
    // An id seen before, now built at run time, so it has to be recognised by its characters and
    // not by where they are stored.
    events.append(makeEvent("two again", "x", local(9, 0), QStringLiteral("cal-%1").arg(2)));
    // The first event has a null calendar id and this one an empty one. Neither is in a rule's
    // scope, so both stay visible.
    events.append(makeEvent("empty again", "x", local(9, 0), QStringLiteral("")));

    const FilteredEvents result = applyFilterRules(events, rules);
    QCOMPARE(result.hiddenCount, 3);
    QCOMPARE(result.reminderSuppressedIds, QSet<QString>({"two", "seven", "two again"}));
    QCOMPARE(result.dimmedIds, QSet<QString>({"s"}));
    QCOMPARE(result.events.size(), events.size() - 3);
    // With "two" and "seven" removed, the remaining events begin with "empty", "unknown", "s" in
    // cal-4 and "s" in cal-3, which puts the last at index 3.
    QCOMPARE(result.events.at(3).calendarId, QStringLiteral("cal-3"));
    QVERIFY(!firstMatchingFilterRule(events.first(), rules).has_value());
    QCOMPARE(firstMatchingFilterRule(events.at(5), rules)->id, QStringLiteral("specific"));
}

void TestFilterRules::localClockAcrossZoneTransitions()
{
    // Berlin local times of UTC instants, in no order, around the changes of offset; one call
    // sees them all.
    struct Case
    {
        // Becomes the event id, so ids must differ between cases. The comparison below is between
        // sets of ids, and a repeated one would hide a wrong answer.
        const char *id;
        QDateTime utc;
        bool inRange; // local start between 02:00 and 02:59
    };
    const auto utc = [](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
    };
    // 00:15 UTC falls at 02:15 in summer time and at 01:15 in winter time, so the range 02:00 to
    // 02:59 shows which offset was used. The 1975 row expects no summer time in July and the 1980
    // row expects it, so an offset worked out for one year cannot stand for all.
    const QList<Case> cases = {
        {"summer", utc(2024, 7, 1, 0, 15), true},
        {"before spring change", utc(2024, 3, 31, 0, 59), false}, // 01:59 CET
        {"at spring change", utc(2024, 3, 31, 1, 0), false},      // 03:00 CEST
        {"winter", utc(2024, 1, 1, 1, 15), true},
        {"first 02:30 in autumn", utc(2024, 10, 27, 0, 30), true},
        {"at autumn change", utc(2024, 10, 27, 1, 0), true},      // 02:00 CET again
        {"second 02:30 in autumn", utc(2024, 10, 27, 1, 30), true},
        {"after autumn change", utc(2024, 10, 27, 2, 0), false},  // 03:00 CET
        {"far summer", utc(2061, 7, 1, 0, 15), true},
        {"far winter", utc(2061, 12, 1, 0, 15), false},
        {"summer without summer time", utc(1975, 7, 1, 0, 15), false},
        {"first summer time again", utc(1980, 7, 1, 0, 15), true},
        {"summer again", utc(2024, 7, 2, 0, 45), true},
        {"in a zone", utc(2024, 7, 3, 0, 5).toTimeZone(QTimeZone("America/New_York")), true},
        {"as local time", utc(2024, 3, 31, 1, 30).toLocalTime(), false},
    };
    QList<Event> events;
    QSet<QString> expected;
    for (const Case &c : cases) {
        events.append(makeEvent(QString::fromLatin1(c.id), "e", c.utc));
        if (c.inRange)
            expected.insert(QString::fromLatin1(c.id));
    }
    // Dimming keeps the matching ids in dimmedIds, so a single comparison covers all cases and a
    // failure in one of them changes the set.
    const FilterRule range =
        makeRule("r", R"({"runtimeType":"time","timeRange":{"start":"02:00","end":"02:59"}})", "dim");
    QCOMPARE(applyFilterRules(events, {range}).dimmedIds, expected);
}

void TestFilterRules::unusableRulesAreLeftOut()
{
    FilterRule deleted = titleRule("deleted", "x", "hide", 1);
    deleted.deletedAt = QDateTime::currentDateTimeUtc();
    FilterRule disabled = titleRule("disabled", "x", "hide", 2);
    disabled.enabled = false;
    // The seven unusable rules all hide and all come before "used". If one of them were applied,
    // the event would be hidden, and the count of 0 and the dimmed id below would both fail. The
    // untyped rule has an empty phrase, so it would match any title if it were read as a pattern.
    const QList<FilterRule> rules = {deleted,
                                     disabled,
                                     makeRule("bad-json", "{", "hide", 3),
                                     makeRule("not-object", "[1]", "hide", 4),
                                     makeRule("unknown", R"({"runtimeType":"Pattern"})", "hide", 5),
                                     makeRule("untyped", R"({"titleContains":[""]})", "hide", 6),
                                     makeRule("empty", "", "hide", 7),
                                     titleRule("used", "x", "dim", 8)};
    const FilteredEvents result = applyFilterRules({makeEvent("e", "x", local(9, 0))}, rules);
    QCOMPARE(result.hiddenCount, 0);
    QCOMPARE(result.dimmedIds, QSet<QString>({"e"}));
}

void TestFilterRules::firstMatchingRuleReturnsTheRule()
{
    FilterRule dim = titleRule("dim", "x", "dim");
    dim.name = QStringLiteral("Quiet x");
    // The rule comes back by value, so the fields are checked as well as the match: the caller
    // gets the name and action of the rule it passed in.
    const std::optional<FilterRule> found = firstMatchingFilterRule(makeEvent("e", "x", local(9, 0)), {dim});
    QVERIFY(found.has_value());
    QCOMPARE(found->name, QStringLiteral("Quiet x"));
    QCOMPARE(found->action, QStringLiteral("dim"));
    QVERIFY(!firstMatchingFilterRule(makeEvent("e", "y", local(9, 0)), {dim}).has_value());
}

void TestFilterRules::changedRulesAreNotServedFromCache()
{
    const QList<Event> events = {makeEvent("a", "alpha", local(9, 0)), makeEvent("b", "beta", local(9, 0))};
    // Both titles contain "a", so r2 can reach both events, while r1 takes just "alpha". The steps
    // below change one list in place, and each expected result differs from what the rules gave
    // before the change.
    QList<FilterRule> rules = {titleRule("r1", "alpha", "hide", 10), titleRule("r2", "a", "dim", 20)};
    QCOMPARE(ids(applyFilterRules(events, rules).events), QStringList({"b"}));

    // Now r1 hides "beta", and "alpha" falls through to r2 and is dimmed. The old answer would
    // still show b.
    rules[0].conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["beta"]})");
    FilteredEvents result = applyFilterRules(events, rules);
    QCOMPARE(ids(result.events), QStringList({"a"}));
    QCOMPARE(result.dimmedIds, QSet<QString>({"a"}));

    rules[0].action = QStringLiteral("dim");
    QCOMPARE(applyFilterRules(events, rules).hiddenCount, 0);

    // With priority 1 the rule r2 comes before r1 and, now hiding, takes both events, which gives
    // a count of 2.
    rules[1].priority = 1;
    rules[1].action = QStringLiteral("hide");
    QCOMPARE(applyFilterRules(events, rules).hiddenCount, 2);

    // Without r2 just r1 remains, which by now dims "beta". This shows that switching a rule off
    // counts as a change too.
    rules[1].enabled = false;
    result = applyFilterRules(events, rules);
    QCOMPARE(result.hiddenCount, 0);
    QCOMPARE(result.dimmedIds, QSet<QString>({"b"}));

    // An equal list built separately gives the same answer as the cached one.
    const QList<FilterRule> rebuilt = rules;
    // A plain copy of a QList shares its storage with the original. Building the list from
    // iterators gives it storage of its own, so equality cannot be told from the address.
    QCOMPARE(applyFilterRules(events, QList<FilterRule>(rebuilt.begin(), rebuilt.end())).dimmedIds,
             QSet<QString>({"b"}));
}

void TestFilterRules::randomRulesAnswerAsThePlainWay()
{
    // Runs of occurrences sharing their series' texts, lone events with equal texts of their
    // own, and random rules of every kind, in zones east and west of UTC with and without
    // summer time and with offsets of half and three quarter hours.
    const QList<QByteArray> zones = {"UTC", "Europe/Berlin", "America/Los_Angeles", "Asia/Kolkata",
                                     "Australia/Lord_Howe", "Pacific/Chatham"};
    const QStringList calendars = {"cal-a", "cal-b", "cal-c"};
    // The words overlap on purpose: "Standup" is found in "standup review" and "room 4" in "Room
    // 42" when case is ignored, and the accented words need more than ASCII case rules.
    const QStringList words = {"Standup", "standup review", "RETRO", "Café", "CAFÉ au lait", "Straße",
                               "room 4", "Room 42", "x"};
    // The last three are not proper padded times and are compared as text. No clock reaches
    // "9:00", since clocks begin with 0, 1 or 2, so as a start it shuts out all of them and as an
    // end it lets all of them through.
    const QStringList clocks = {"", "00:00", "08:30", "09:00", "12:45", "23:59", "9:00", "24:00", "ab:cd"};
    // "Sat" must be accepted despite its capital, and "funday" must match no day.
    const QStringList days = {"mon", "Sat", "sun", "wed", "funday"};
    // The seed is fixed so that a failure comes back when the same build runs again. Adding or
    // moving a draw changes all the data that follows it.
    QRandomGenerator random(20261214);
    const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    const auto somePicks = [&](const QStringList &list) {
        // Gives zero to two entries, so empty lists occur as well.
        QJsonArray array;
        for (int n = random.bounded(3); n > 0; --n)
            array.append(random.bounded(30) ? pick(list) : QString()); // an empty phrase matches every text
        return array;
    };

    for (const QByteArray &zone : zones) {
        // Stays in scope for the whole pass, because the events, the plain answer and the tested
        // functions all work with local time.
        const SystemZone systemZone(zone);
        QList<Event> events;
        for (int n = 0; n < 200; ++n) {
            // Whole quarter hours from 1970 to 2039: 1000 becomes 900. Start times then fall
            // exactly on bounds such as 08:30 and 12:45 often enough to test them, and the last
            // years lie beyond what 32-bit signed seconds can hold.
            const qint64 seconds = random.bounded(qint64(2200000000)) / 900 * 900; // on the clocks below
            Event event = makeEvent(QStringLiteral("e%1").arg(n), pick(words),
                                    QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), pick(calendars));
            if (random.bounded(2) == 0)
                event.title = QString(event.title.constData(), event.title.size()); // equal text, own storage
            event.location = pick(words);
            event.description = random.bounded(3) ? QString() : pick(words);
            event.isAllDay = random.bounded(4) == 0;
            if (random.bounded(5) == 0)
                event.providerEventId = QStringLiteral("p%1").arg(n);
            // The same instant in another time representation, or now and then no valid start at
            // all. The answer must depend on the instant and not on how it is stored.
            if (random.bounded(10) == 0)
                event.startTime = event.startTime.toTimeZone(QTimeZone("Asia/Tokyo"));
            else if (random.bounded(10) == 0)
                event.startTime = event.startTime.toLocalTime();
            else if (random.bounded(40) == 0)
                event.startTime = QDateTime();
            if (random.bounded(3) == 0) {
                event.recurrenceRule = QStringLiteral("FREQ=DAILY");
                // Occurrences copy the master's texts; now and then one differs in one field, as
                // an override of the series does.
                for (int k = random.bounded(1, 6); k > 0; --k) {
                    Event occurrence = event;
                    // The upper bound of bounded is exclusive, so this moves the start by up to
                    // three days and up to two hours either way. Two occurrences can land on the
                    // same start.
                    occurrence.startTime = event.startTime.addSecs(qint64(random.bounded(-3, 4)) * 86400
                                                                   + random.bounded(-2, 3) * 3600);
                    if (random.bounded(6) == 0)
                        occurrence.isAllDay = !occurrence.isAllDay;
                    if (random.bounded(6) == 0)
                        occurrence.calendarId = pick(calendars);
                    // A changed text breaks a run of equal titles in the middle, so an answer
                    // carried over from the previous occurrence would be wrong here.
                    if (random.bounded(8) == 0)
                        occurrence.title = pick(words);
                    if (random.bounded(8) == 0)
                        occurrence.description = pick(words);
                    if (random.bounded(8) == 0)
                        occurrence.location = pick(words);
                    if (random.bounded(8) == 0)
                        occurrence.providerEventId = QStringLiteral("p%1").arg(n);
                    events.append(occurrence);
                }
            }
            // The master follows its occurrences with its own texts, so it also comes right after
            // one that may have been changed.
            events.append(event);
        }

        QList<FilterRule> rules;
        for (int n = 0; n < 14; ++n) {
            QJsonObject condition;
            // Fourteen rules share five priorities, so ties are certain and the order among equals
            // is tested in every zone. "keep" is neither hide nor dim and just ends the search.
            FilterRule rule = makeRule(QStringLiteral("r%1").arg(n), QString(),
                                       QStringList({"hide", "dim", "dim", "keep"}).at(random.bounded(4)),
                                       random.bounded(5));
            rule.suppressReminders = random.bounded(2) == 1;
            switch (random.bounded(6)) {
            case 0:
            case 1:
                condition = {{"runtimeType", "pattern"}, {"caseSensitive", random.bounded(4) == 0}};
                // A field that is not drawn is missing from the object, which must act like an
                // empty list. With no field drawn the rule matches nothing.
                for (const char *field : {"titleExact", "titleContains", "descriptionContains", "locationContains"}) {
                    if (random.bounded(2))
                        condition.insert(QLatin1String(field), somePicks(words));
                }
                break;
            case 2:
            case 3:
                condition = {{"runtimeType", "time"},
                             {"timeExact", random.bounded(4) ? QString() : pick(clocks)},
                             {"timeRange", QJsonObject{{"start", pick(clocks)}, {"end", pick(clocks)}}},
                             {"daysOfWeek", somePicks(days)},
                             {"recurringOnly", random.bounded(3) == 0}};
                break;
            case 4: {
                condition = {{"runtimeType", "specific"}};
                // Taking the target from the events makes sure that the condition fits at least
                // one of them. A random id would rarely match.
                const Event &target = events.at(random.bounded(int(events.size())));
                rule.eventCalendarId = target.calendarId;
                rule.eventUid = random.bounded(2) == 1 && !target.providerEventId.isEmpty() ? target.providerEventId
                                                                                       : target.uid;
                break;
            }
            default:
                // One draw in eight misspells the kind as "allday", and such a rule must be left
                // out and not treated as all-day.
                condition = {{"runtimeType", random.bounded(8) ? "allDay" : "allday"},
                             {"recurringOnly", random.bounded(2) == 1}};
                break;
            }
            rule.conditions = QString::fromUtf8(QJsonDocument(condition).toJson(QJsonDocument::Compact));
            // The list can come out empty or hold just an empty id, and both mean every calendar.
            if (random.bounded(3) == 0)
                rule.calendarIds = QString::fromUtf8(QJsonDocument(somePicks(calendars)).toJson());
            rule.enabled = random.bounded(8) != 0;
            rules.append(rule);
        }

        const FilteredEvents expected = plain::apply(events, rules);
        const FilteredEvents actual = applyFilterRules(events, rules);
        // Compares the order as well as the choice of events, down to the single occurrence.
        QCOMPARE(occurrenceKeys(actual.events), occurrenceKeys(expected.events));
        QCOMPARE(actual.hiddenCount, expected.hiddenCount);
        QCOMPARE(actual.dimmedIds, expected.dimmedIds);
        QCOMPARE(actual.reminderSuppressedIds, expected.reminderSuppressedIds);
        // A second call with the same rules must give the same events as the first, whatever was
        // kept from it.
        QCOMPARE(occurrenceKeys(applyFilterRules(QList<Event>(events), rules).events),
                 occurrenceKeys(expected.events));
        for (int n = 0; n < 20; ++n) {
            const Event &event = events.at(random.bounded(int(events.size())));
            // The single-event function has to agree with the plain search on which rule decides,
            // not just on the outcome. No rule has an empty id, so an empty string stands for no
            // match on both sides.
            const FilterRule *rule = plain::decidingRule(event, rules);
            const std::optional<FilterRule> found = firstMatchingFilterRule(event, rules);
            QCOMPARE(found ? found->id : QString(), rule ? rule->id : QString());
        }
    }
}

// The test class is declared in this source file and not in a header, so the code that moc
// generates for Q_OBJECT has to be included after it.
CALENDAR_TEST_MAIN(TestFilterRules)
#include "tst_filterrules.moc"
