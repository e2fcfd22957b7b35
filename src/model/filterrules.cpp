#include "model/filterrules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <string_view>
#include <variant>

namespace {

// A text lower-cased byte for byte when it is pure ASCII. For ASCII text, ignoring case as
// Unicode case folding does is exactly comparing these bytes, which is much cheaper.
struct AsciiFolded
{
    bool isAscii = false;
    QVarLengthArray<char, 96> bytes;

    explicit AsciiFolded(QStringView text = {})
    {
        bytes.reserve(text.size());
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit >= 0x80)
                return;
            bytes.append(char(unit >= u'A' && unit <= u'Z' ? unit + 32 : unit));
        }
        isAscii = true;
    }

    std::string_view view() const { return std::string_view(bytes.constData(), size_t(bytes.size())); }
};

struct PatternCondition
{
    QStringList titleContains;
    QStringList titleExact;
    QStringList descriptionContains;
    QStringList locationContains;
    bool caseSensitive = false;
    // AsciiFolded of each entry above, in the same order; filled when not case-sensitive.
    QList<AsciiFolded> titleContainsFolded;
    QList<AsciiFolded> titleExactFolded;
    QList<AsciiFolded> descriptionContainsFolded;
    QList<AsciiFolded> locationContainsFolded;
};

struct TimeCondition
{
    QString timeExact;
    QString rangeStart;
    QString rangeEnd;
    QStringList daysOfWeek;
    bool recurringOnly = false;
    QList<int> weekdays; // the days of daysOfWeek that name one, 1 (Monday) to 7
};

struct SpecificEventCondition
{
};

struct AllDayCondition
{
    bool recurringOnly = false;
};

using FilterCondition =
    std::variant<PatternCondition, TimeCondition, SpecificEventCondition, AllDayCondition>;

// The parsed form of one usable rule. `ruleIndex` points into the rule list it was built from;
// the caller's record is read from there so that cached compilations never hand out stale copies.
struct CompiledFilterRule
{
    qsizetype ruleIndex = 0;
    FilterCondition condition;
    QSet<QString> calendars; // empty: every calendar
};

using CompiledFilterRules = QList<CompiledFilterRule>;

QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    if (!value.isArray())
        return list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.isString() ? element.toString() : QString());
    return list;
}

QString stringOrEmpty(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

QList<AsciiFolded> foldAll(const QStringList &texts)
{
    QList<AsciiFolded> folded;
    folded.reserve(texts.size());
    for (const QString &text : texts)
        folded.append(AsciiFolded(text));
    return folded;
}

bool boolOrFalse(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

int weekdayFromKey(const QString &key)
{
    static const QStringList keys = {QStringLiteral("mon"), QStringLiteral("tue"),
                                     QStringLiteral("wed"), QStringLiteral("thu"),
                                     QStringLiteral("fri"), QStringLiteral("sat"),
                                     QStringLiteral("sun")};
    return int(keys.indexOf(key.toLower())) + 1;
}

std::optional<FilterCondition> parseFilterConditions(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue runtimeType = object.value(QLatin1String("runtimeType"));
    if (!runtimeType.isString())
        return std::nullopt;
    const QString kind = runtimeType.toString();

    if (kind == QLatin1String("pattern")) {
        PatternCondition condition;
        condition.titleContains = stringList(object.value(QLatin1String("titleContains")));
        condition.titleExact = stringList(object.value(QLatin1String("titleExact")));
        condition.descriptionContains = stringList(object.value(QLatin1String("descriptionContains")));
        condition.locationContains = stringList(object.value(QLatin1String("locationContains")));
        condition.caseSensitive = boolOrFalse(object.value(QLatin1String("caseSensitive")));
        if (!condition.caseSensitive) {
            condition.titleContainsFolded = foldAll(condition.titleContains);
            condition.titleExactFolded = foldAll(condition.titleExact);
            condition.descriptionContainsFolded = foldAll(condition.descriptionContains);
            condition.locationContainsFolded = foldAll(condition.locationContains);
        }
        return condition;
    }
    if (kind == QLatin1String("time")) {
        TimeCondition condition;
        condition.timeExact = stringOrEmpty(object.value(QLatin1String("timeExact")));
        const QJsonValue range = object.value(QLatin1String("timeRange"));
        if (range.isObject()) {
            const QJsonObject bounds = range.toObject();
            condition.rangeStart = stringOrEmpty(bounds.value(QLatin1String("start")));
            condition.rangeEnd = stringOrEmpty(bounds.value(QLatin1String("end")));
        }
        condition.daysOfWeek = stringList(object.value(QLatin1String("daysOfWeek")));
        condition.recurringOnly = boolOrFalse(object.value(QLatin1String("recurringOnly")));
        for (const QString &day : std::as_const(condition.daysOfWeek)) {
            if (const int weekday = weekdayFromKey(day); weekday > 0)
                condition.weekdays.append(weekday);
        }
        return condition;
    }
    if (kind == QLatin1String("specific"))
        return SpecificEventCondition{};
    if (kind == QLatin1String("allDay")) {
        AllDayCondition condition;
        condition.recurringOnly = boolOrFalse(object.value(QLatin1String("recurringOnly")));
        return condition;
    }
    return std::nullopt;
}

QSet<QString> parseFilterCalendarIds(const QString &text)
{
    QSet<QString> calendars;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return calendars;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        if (element.isString() && !element.toString().isEmpty())
            calendars.insert(element.toString());
    }
    return calendars;
}

CompiledFilterRules compileFilterRules(const QList<FilterRule> &rules)
{
    CompiledFilterRules compiled;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const FilterRule &rule = rules.at(i);
        if (!rule.enabled || rule.deletedAt.has_value())
            continue;
        std::optional<FilterCondition> condition = parseFilterConditions(rule.conditions);
        if (!condition)
            continue;
        compiled.append(CompiledFilterRule{i, std::move(*condition),
                                           parseFilterCalendarIds(rule.calendarIds)});
    }
    std::stable_sort(compiled.begin(), compiled.end(),
                     [&rules](const CompiledFilterRule &a, const CompiledFilterRule &b) {
                         return rules.at(a.ruleIndex).priority < rules.at(b.ruleIndex).priority;
                     });
    return compiled;
}

// Only these fields shape the compiled form; everything else is read from the caller's list.
bool compilesAlike(const FilterRule &a, const FilterRule &b)
{
    return a.enabled == b.enabled && a.deletedAt.has_value() == b.deletedAt.has_value()
        && a.priority == b.priority && a.conditions == b.conditions
        && a.calendarIds == b.calendarIds;
}

bool compileAlike(const QList<FilterRule> &a, const QList<FilterRule> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true; // the cache holds a copy, so a shared buffer cannot have changed
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!compilesAlike(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// A few recently used rule lists (the views, the tray and the filter form's preview each pass
// their own) with their compiled form.
class CompiledRuleCache
{
public:
    std::shared_ptr<const CompiledFilterRules> get(const QList<FilterRule> &rules)
    {
        QMutexLocker locker(&m_mutex);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (compileAlike(m_entries.at(i).source, rules)) {
                Entry entry = m_entries.takeAt(i);
                entry.source = rules;
                m_entries.prepend(entry);
                return entry.compiled;
            }
        }
        auto compiled = std::make_shared<const CompiledFilterRules>(compileFilterRules(rules));
        m_entries.prepend(Entry{rules, compiled});
        if (m_entries.size() > MaxEntries)
            m_entries.removeLast();
        return compiled;
    }

private:
    struct Entry
    {
        QList<FilterRule> source;
        std::shared_ptr<const CompiledFilterRules> compiled;
    };
    static constexpr qsizetype MaxEntries = 8;
    QMutex m_mutex;
    QList<Entry> m_entries;
};

std::shared_ptr<const CompiledFilterRules> compiledRules(const QList<FilterRule> &rules)
{
    static CompiledRuleCache cache;
    return cache.get(rules);
}

// What the conditions derive from one event, worked out at most once per event however many
// rules ask for it. The local start goes through the system time zone, whose transitions Qt
// loads once, rather than the C library's local time, which rereads the zone file on every call.
class EventContext
{
public:
    EventContext(const Event &event, const QTimeZone &systemZone) : m_event(event), m_zone(systemZone) { }

    const Event &event() const { return m_event; }

    int weekday()
    {
        convertStart();
        return m_weekday;
    }

    // "HH:mm" of the local start, seconds ignored.
    const QString &clock()
    {
        convertStart();
        return m_clock;
    }

    const AsciiFolded &foldedTitle() { return folded(m_title, m_event.title); }
    const AsciiFolded &foldedDescription() { return folded(m_description, m_event.description); }
    const AsciiFolded &foldedLocation() { return folded(m_location, m_event.location); }

private:
    void convertStart()
    {
        if (m_converted)
            return;
        m_converted = true;
        const QDateTime &start = m_event.startTime;
        if (!start.isValid() || !m_zone.isValid()) {
            const QDateTime local = m_zone.isValid() ? start.toTimeZone(m_zone) : start.toLocalTime();
            m_weekday = local.date().dayOfWeek();
            const QTime time = local.time();
            m_clock = QStringLiteral("%1:%2")
                          .arg(time.hour(), 2, 10, QLatin1Char('0'))
                          .arg(time.minute(), 2, 10, QLatin1Char('0'));
            return;
        }
        // The zone's offset at the instant gives the local wall time by arithmetic, as converting
        // the date-time into the zone would, without building a zoned date-time.
        constexpr qint64 dayMs = 24 * 3600 * 1000LL;
        const qint64 localMs = start.toMSecsSinceEpoch() + qint64(m_zone.offsetFromUtc(start)) * 1000;
        qint64 days = localMs / dayMs;
        if (localMs % dayMs < 0)
            --days;
        const qint64 msOfDay = localMs - days * dayMs;
        const qint64 weekdayIndex = (days + 3) % 7;  // 1 January 1970 was a Thursday
        m_weekday = int(weekdayIndex < 0 ? weekdayIndex + 7 : weekdayIndex) + 1;
        const int hour = int(msOfDay / 3600000);
        const int minute = int(msOfDay / 60000 % 60);
        m_clock = QString(5, Qt::Uninitialized);
        QChar *out = m_clock.data();
        out[0] = QChar(u'0' + hour / 10);
        out[1] = QChar(u'0' + hour % 10);
        out[2] = QChar(u':');
        out[3] = QChar(u'0' + minute / 10);
        out[4] = QChar(u'0' + minute % 10);
    }

    static const AsciiFolded &folded(std::optional<AsciiFolded> &slot, const QString &text)
    {
        if (!slot)
            slot.emplace(text);
        return *slot;
    }

    const Event &m_event;
    const QTimeZone &m_zone;
    bool m_converted = false;
    int m_weekday = 0;
    QString m_clock;
    std::optional<AsciiFolded> m_title;
    std::optional<AsciiFolded> m_description;
    std::optional<AsciiFolded> m_location;
};

// Whether some phrase occurs in the text; an empty phrase occurs in every text.
bool anyOccurs(const QString &text, const QStringList &phrases, Qt::CaseSensitivity cs,
               const QList<AsciiFolded> &foldedPhrases, EventContext &context,
               const AsciiFolded &(EventContext::*foldedText)())
{
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QString &phrase = phrases.at(i);
        if (phrase.isEmpty())
            return true;
        if (cs == Qt::CaseInsensitive && foldedPhrases.at(i).isAscii) {
            const AsciiFolded &folded = (context.*foldedText)();
            if (folded.isAscii) {
                if (folded.view().find(foldedPhrases.at(i).view()) != std::string_view::npos)
                    return true;
                continue;
            }
        }
        if (text.contains(phrase, cs))
            return true;
    }
    return false;
}

bool matchesPattern(EventContext &context, const PatternCondition &condition)
{
    const Event &event = context.event();
    const Qt::CaseSensitivity cs = condition.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype i = 0; i < condition.titleExact.size(); ++i) {
        const QString &exact = condition.titleExact.at(i);
        if (cs == Qt::CaseInsensitive && condition.titleExactFolded.at(i).isAscii
            && context.foldedTitle().isAscii) {
            if (context.foldedTitle().view() == condition.titleExactFolded.at(i).view())
                return true;
        } else if (QString::compare(event.title, exact, cs) == 0) {
            return true;
        }
    }
    if (anyOccurs(event.title, condition.titleContains, cs, condition.titleContainsFolded, context,
                  &EventContext::foldedTitle)) {
        return true;
    }
    if (!event.description.isEmpty()
        && anyOccurs(event.description, condition.descriptionContains, cs,
                     condition.descriptionContainsFolded, context, &EventContext::foldedDescription)) {
        return true;
    }
    if (!event.location.isEmpty()
        && anyOccurs(event.location, condition.locationContains, cs, condition.locationContainsFolded,
                     context, &EventContext::foldedLocation)) {
        return true;
    }
    return false;
}

bool matchesTime(EventContext &context, const TimeCondition &condition)
{
    if (condition.timeExact.isEmpty() && condition.rangeStart.isEmpty()
        && condition.rangeEnd.isEmpty() && condition.daysOfWeek.isEmpty()) {
        return false; // tests nothing
    }
    if (condition.recurringOnly && context.event().recurrenceRule.isEmpty())
        return false;
    if (!condition.daysOfWeek.isEmpty() && !condition.weekdays.contains(context.weekday()))
        return false;
    const QString &clock = context.clock();
    if (!condition.timeExact.isEmpty() && clock != condition.timeExact)
        return false;
    if (!condition.rangeStart.isEmpty() && clock < condition.rangeStart)
        return false;
    if (!condition.rangeEnd.isEmpty() && clock > condition.rangeEnd)
        return false;
    return true;
}

bool matchesSpecificEvent(const Event &event, const FilterRule &rule)
{
    if (event.calendarId != rule.eventCalendarId)
        return false;
    return event.uid == rule.eventUid
        || (!event.providerEventId.isEmpty() && event.providerEventId == rule.eventUid);
}

bool matchesFilterCondition(EventContext &context, const CompiledFilterRule &compiled, const FilterRule &rule)
{
    const Event &event = context.event();
    if (const auto *pattern = std::get_if<PatternCondition>(&compiled.condition))
        return matchesPattern(context, *pattern);
    if (const auto *time = std::get_if<TimeCondition>(&compiled.condition))
        return matchesTime(context, *time);
    if (std::holds_alternative<SpecificEventCondition>(compiled.condition))
        return matchesSpecificEvent(event, rule);
    const auto &allDay = std::get<AllDayCondition>(compiled.condition);
    return event.isAllDay && (!allDay.recurringOnly || !event.recurrenceRule.isEmpty());
}

// Index into `rules` of the rule deciding the event, or -1.
qsizetype decidingRule(const Event &event, const CompiledFilterRules &compiled,
                       const QList<FilterRule> &rules, const QTimeZone &systemZone)
{
    EventContext context(event, systemZone);
    for (const CompiledFilterRule &candidate : compiled) {
        if (!candidate.calendars.isEmpty() && !candidate.calendars.contains(event.calendarId))
            continue;
        if (matchesFilterCondition(context, candidate, rules.at(candidate.ruleIndex)))
            return candidate.ruleIndex;
    }
    return -1;
}

} // namespace

namespace {

// Decides every event; fills everything of the result but its events, and marks what is kept.
// False when no rule is usable (everything is kept).
bool decideAll(const QList<Event> &events, const QList<FilterRule> &rules, FilteredEvents &result, QList<bool> &kept)
{
    const std::shared_ptr<const CompiledFilterRules> compiled = compiledRules(rules);
    if (compiled->isEmpty())
        return false;
    const QTimeZone systemZone = QTimeZone::systemTimeZone();
    kept = QList<bool>(events.size(), true);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events.at(i);
        const qsizetype index = decidingRule(event, *compiled, rules, systemZone);
        if (index < 0)
            continue;
        const FilterRule &rule = rules.at(index);
        if (rule.action == QLatin1String("hide")) {
            ++result.hiddenCount;
            result.reminderSuppressedIds.insert(event.id);
            kept[i] = false;
        } else if (rule.action == QLatin1String("dim")) {
            result.dimmedIds.insert(event.id);
            if (rule.suppressReminders)
                result.reminderSuppressedIds.insert(event.id);
        }
    }
    return true;
}

} // namespace

FilteredEvents applyFilterRules(const QList<Event> &events, const QList<FilterRule> &rules)
{
    FilteredEvents result;
    QList<bool> kept;
    if (!decideAll(events, rules, result, kept) || result.hiddenCount == 0) {
        result.events = events; // shared, not copied
        return result;
    }
    result.events.reserve(events.size() - result.hiddenCount);
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (kept.at(i))
            result.events.append(events.at(i));
    }
    return result;
}

FilteredEvents applyFilterRules(QList<Event> &&events, const QList<FilterRule> &rules)
{
    FilteredEvents result;
    QList<bool> kept;
    if (decideAll(events, rules, result, kept) && result.hiddenCount > 0) {
        // Kept events move down over the hidden ones; nothing is copied when the list is not shared.
        qsizetype next = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (!kept.at(i))
                continue;
            if (next != i)
                events[next] = std::move(events[i]);
            ++next;
        }
        events.resize(next);
    }
    result.events = std::move(events);
    return result;
}

std::optional<FilterRule> firstMatchingFilterRule(const Event &event, const QList<FilterRule> &rules)
{
    const std::shared_ptr<const CompiledFilterRules> compiled = compiledRules(rules);
    const qsizetype index = decidingRule(event, *compiled, rules, QTimeZone::systemTimeZone());
    if (index < 0)
        return std::nullopt;
    return rules.at(index);
}
