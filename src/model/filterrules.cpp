#include "model/filterrules.h"

#include "model/eventdays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The bit of an ASCII character in a set of the characters of a text, the same for both cases
// of a letter: (c | 0x20) % 64 folds upper to lower case. Other characters may share a bit, which
// makes a set tell only what surely does not occur.
inline quint64 byteBit(char16_t c)
{
    return quint64(1) << ((c | 0x20) & 63);
}

// A text lower-cased byte for byte when it is pure ASCII. For ASCII text, ignoring case as
// Unicode case folding does is exactly comparing these bytes, which is much cheaper.
struct AsciiFolded
{
    bool isAscii = false;
    QVarLengthArray<char, 96> bytes;
    quint64 present = 0; // bit byteBit(b) set for every byte b that occurs

    explicit AsciiFolded(QStringView text = {})
    {
        // One pass folds, collects the bytes and notes any unit outside ASCII; the work is
        // thrown away for the rare text that has one.
        const char16_t *units = text.utf16();
        const qsizetype size = text.size();
        bytes.resize(size);
        char *out = bytes.data();
        char16_t allUnits = 0;
        quint64 bits = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i];
            allUnits |= unit;
            const char folded = char(char16_t(unit - u'A') < 26 ? unit + 32 : unit);
            out[i] = folded;
            bits |= byteBit(folded);
        }
        if (allUnits >= 0x80) {
            bytes.clear();
            return;
        }
        present = bits;
        isAscii = true;
    }

    std::string_view view() const { return std::string_view(bytes.constData(), size_t(bytes.size())); }

    // False when some byte of `part` is surely missing here, so that `part` cannot occur in
    // this text.
    bool mayContain(const AsciiFolded &part) const { return (part.present & ~present) == 0; }
};

// Where a phrase of a pattern condition is looked for.
enum class PatternField : quint8 { TitleExact, Title, Description, Location };

struct PatternPhrase
{
    QString text;
    AsciiFolded folded; // of text; meaningful when the condition is not case-sensitive
};

// The phrases of a pattern condition for one field.
struct PatternPhrases
{
    PatternField field = PatternField::Title;
    QList<PatternPhrase> phrases;
    bool hasEmptyPhrase = false; // an empty phrase occurs in every text (not for exact titles)
};

// The texts of an event that pattern conditions read: the title (exact or not), the
// description and the location.
enum class PatternText : quint8 { Title, Description, Location };

PatternText textOf(PatternField field)
{
    switch (field) {
    case PatternField::TitleExact:
    case PatternField::Title:
        break;
    case PatternField::Description:
        return PatternText::Description;
    case PatternField::Location:
        return PatternText::Location;
    }
    return PatternText::Title;
}

// The bytes the phrases of one text need. An event whose texts lack the bytes of every phrase
// cannot match, which rules most events out before any text is searched.
struct PhraseBytes
{
    PatternText text = PatternText::Title;
    std::vector<quint64> phrases; // as AsciiFolded::present
};

struct PatternCondition
{
    QList<PatternPhrases> fields; // titleExact, titleContains, descriptionContains, locationContains
    bool caseSensitive = false;
    std::vector<PhraseBytes> phraseBytes; // per text, when not case-sensitive and all phrases are ASCII
};

struct TimeCondition
{
    QString timeExact;
    QString rangeStart;
    QString rangeEnd;
    QStringList daysOfWeek;
    bool recurringOnly = false;
    QList<int> weekdays; // the days of daysOfWeek that name one, 1 (Monday) to 7
    // The texts above as numbers HHmm when they have the form "HH:mm", otherwise -1.
    int timeExactNumber = -1;
    int rangeStartNumber = -1;
    int rangeEndNumber = -1;
    bool testsNothing = false;        // no clock and no day given
    quint8 weekdayBits = 0;           // bit d set for the days 1 (Monday) to 7 it matches
    std::bitset<24 * 60> minuteBits;  // the minutes of the day whose clock matches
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

void appendPhrases(QList<PatternPhrases> &fields, PatternField field, const QJsonValue &value, bool caseSensitive)
{
    PatternPhrases phrases;
    phrases.field = field;
    for (const QString &text : stringList(value)) {
        phrases.phrases.append(PatternPhrase{text, caseSensitive ? AsciiFolded() : AsciiFolded(text)});
        phrases.hasEmptyPhrase = phrases.hasEmptyPhrase || (text.isEmpty() && field != PatternField::TitleExact);
    }
    if (!phrases.phrases.isEmpty())
        fields.append(std::move(phrases));
}

bool boolOrFalse(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

// "HH:mm" as the number HHmm; -1 for any other text.
int clockTextNumber(const QString &text)
{
    if (text.size() != 5 || text.at(2) != u':')
        return -1;
    int number = 0;
    for (const qsizetype i : {0, 1, 3, 4}) {
        const char16_t digit = text.at(i).unicode();
        if (digit < u'0' || digit > u'9')
            return -1;
        number = number * 10 + (digit - u'0');
    }
    return number;
}

// Compares the clock "HH:mm" of a start, whose digits as HHmm are `clockNumber`, with a clock
// text of a rule, as texts compare.
int compareClock(QStringView clock, int clockNumber, const QString &text, int textNumber)
{
    if (clockNumber >= 0 && textNumber >= 0)
        return clockNumber < textNumber ? -1 : (clockNumber > textNumber ? 1 : 0);
    return clock.compare(text);
}

// Whether a start's local clock passes the clock texts of the condition.
bool clockMatches(const TimeCondition &condition, QStringView clock, int clockNumber)
{
    if (!condition.timeExact.isEmpty()
        && compareClock(clock, clockNumber, condition.timeExact, condition.timeExactNumber) != 0) {
        return false;
    }
    if (!condition.rangeStart.isEmpty()
        && compareClock(clock, clockNumber, condition.rangeStart, condition.rangeStartNumber) < 0) {
        return false;
    }
    return condition.rangeEnd.isEmpty()
        || compareClock(clock, clockNumber, condition.rangeEnd, condition.rangeEndNumber) <= 0;
}

// Works out the days and minutes a time condition matches, so that testing a start is a
// lookup.
void tabulateTimeCondition(TimeCondition &condition)
{
    condition.testsNothing = condition.timeExact.isEmpty() && condition.rangeStart.isEmpty()
        && condition.rangeEnd.isEmpty() && condition.daysOfWeek.isEmpty();
    condition.weekdayBits = 0;
    for (int day = 1; day <= 7; ++day) {
        if (condition.daysOfWeek.isEmpty() || condition.weekdays.contains(day))
            condition.weekdayBits |= quint8(1 << day);
    }
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const int hour = minute / 60;
        const char16_t clock[] = {char16_t(u'0' + hour / 10), char16_t(u'0' + hour % 10), u':',
                                  char16_t(u'0' + minute % 60 / 10), char16_t(u'0' + minute % 10)};
        condition.minuteBits.set(size_t(minute),
                                 clockMatches(condition, QStringView(clock, 5), hour * 100 + minute % 60));
    }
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
        condition.caseSensitive = boolOrFalse(object.value(QLatin1String("caseSensitive")));
        const bool cs = condition.caseSensitive;
        appendPhrases(condition.fields, PatternField::TitleExact, object.value(QLatin1String("titleExact")), cs);
        appendPhrases(condition.fields, PatternField::Title, object.value(QLatin1String("titleContains")), cs);
        appendPhrases(condition.fields, PatternField::Description,
                      object.value(QLatin1String("descriptionContains")), cs);
        appendPhrases(condition.fields, PatternField::Location, object.value(QLatin1String("locationContains")), cs);
        const auto isAscii = [](const PatternPhrase &phrase) { return phrase.folded.isAscii; };
        const bool allAscii =
            std::all_of(condition.fields.cbegin(), condition.fields.cend(), [&isAscii](const PatternPhrases &f) {
                return std::all_of(f.phrases.cbegin(), f.phrases.cend(), isAscii);
            });
        if (!cs && allAscii) {
            for (const PatternPhrases &field : std::as_const(condition.fields)) {
                const PatternText text = textOf(field.field);
                auto bytes = std::find_if(condition.phraseBytes.begin(), condition.phraseBytes.end(),
                                          [text](const PhraseBytes &b) { return b.text == text; });
                if (bytes == condition.phraseBytes.end())
                    bytes = condition.phraseBytes.insert(bytes, PhraseBytes{text, {}});
                for (const PatternPhrase &phrase : field.phrases)
                    bytes->phrases.push_back(phrase.folded.present);
            }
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
        condition.timeExactNumber = clockTextNumber(condition.timeExact);
        condition.rangeStartNumber = clockTextNumber(condition.rangeStart);
        condition.rangeEndNumber = clockTextNumber(condition.rangeEnd);
        tabulateTimeCondition(condition);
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

// The system zone's offset from UTC by instant. An offset holds from one transition to the next,
// so it is asked of the zone once per transition period the events fall in rather than once per
// event: the zone builds a full record (names and all) for every question.
class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone &zone)
        : m_zone(zone), m_isValid(zone.isValid()), m_hasTransitions(zone.hasTransitions())
    {
    }

    bool isValid() const { return m_isValid; }
    const QTimeZone &zone() const { return m_zone; }

    // Seconds east of UTC at `instant`, whose milliseconds since the epoch are `msecs`.
    int offsetAt(const QDateTime &instant, qint64 msecs)
    {
        if (m_last >= 0 && m_periods.at(m_last).contains(msecs))
            return m_periods.at(m_last).offset;
        const auto after = std::upper_bound(m_periods.cbegin(), m_periods.cend(), msecs,
                                            [](qint64 at, const Period &period) { return at < period.from; });
        if (after != m_periods.cbegin() && std::prev(after)->contains(msecs)) {
            m_last = std::prev(after) - m_periods.cbegin();
            return m_periods.at(m_last).offset;
        }
        const int offset = m_zone.offsetFromUtc(instant);
        if (const std::optional<Period> period = periodAround(msecs, offset)) {
            m_last = after - m_periods.cbegin();
            m_periods.insert(after, *period);
        }
        return offset;
    }

private:
    struct Period
    {
        qint64 from; // first millisecond
        qint64 to;   // one past the last
        int offset;

        bool contains(qint64 msecs) const { return msecs >= from && msecs < to; }
    };

    // The transitions on either side of the instant, when the zone tells them and they agree
    // with the offset it gave; a zone without any has one period.
    std::optional<Period> periodAround(qint64 msecs, int offset) const
    {
        if (!m_hasTransitions)
            return std::nullopt;
        Period period{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), offset};
        const QTimeZone::OffsetData previous =
            m_zone.previousTransition(QDateTime::fromMSecsSinceEpoch(msecs + 1, Qt::UTC));
        if (previous.atUtc.isValid()) {
            if (previous.offsetFromUtc != offset)
                return std::nullopt;
            period.from = previous.atUtc.toMSecsSinceEpoch();
        }
        const QTimeZone::OffsetData next =
            m_zone.nextTransition(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
        if (next.atUtc.isValid())
            period.to = next.atUtc.toMSecsSinceEpoch();
        if (!period.contains(msecs))
            return std::nullopt;
        return period;
    }

    const QTimeZone &m_zone;
    bool m_isValid;
    bool m_hasTransitions;
    std::vector<Period> m_periods; // by start, disjoint
    qsizetype m_last = -1;         // the period of the previous answer
};

// What the conditions derive from one event, worked out at most once per event however many
// rules ask for it. An all-day event's day is its stored date. A timed event's local start goes
// through the system time zone, whose transitions Qt loads once, rather than the C library's
// local time, which rereads the zone file on every call.
class EventContext
{
public:
    EventContext(const Event &event, ZoneOffsets &systemZone) : m_event(event), m_zone(systemZone) { }

    const Event &event() const { return m_event; }

    int weekday()
    {
        convertStart();
        return m_weekday;
    }

    // The minutes of the local start's clock since midnight, seconds ignored; -1 when the start
    // is invalid.
    int minuteOfDay()
    {
        convertStart();
        return m_minuteOfDay;
    }

    const QString &text(PatternField field) const
    {
        switch (field) {
        case PatternField::TitleExact:
        case PatternField::Title:
            break;
        case PatternField::Description:
            return m_event.description;
        case PatternField::Location:
            return m_event.location;
        }
        return m_event.title;
    }

    // The bytes of the field's text as AsciiFolded::present, all bits when it is not ASCII.
    // Worked out without folding the text, which most events never need.
    quint64 bytes(PatternText text)
    {
        const int slot = int(text);
        if ((m_knownBytes & (1 << slot)) == 0) {
            const QString *texts[] = {&m_event.title, &m_event.description, &m_event.location};
            m_bytes[slot] = foldedBytes(*texts[slot]);
            m_knownBytes |= quint8(1 << slot);
        }
        return m_bytes[slot];
    }

    const AsciiFolded &folded(PatternField field)
    {
        switch (field) {
        case PatternField::TitleExact:
        case PatternField::Title:
            break;
        case PatternField::Description:
            return folded(m_description, m_event.description);
        case PatternField::Location:
            return folded(m_location, m_event.location);
        }
        return folded(m_title, m_event.title);
    }

private:
    void convertStart()
    {
        if (m_converted)
            return;
        m_converted = true;
        const QDateTime &start = m_event.startTime;
        if (m_event.isAllDay && start.isValid()) {
            // An all-day value is a date, whatever instant it was stored at (an iCalendar date at
            // 00:00 UTC): its day is that date, its clock the start of the day.
            m_weekday = eventFirstDay(m_event).dayOfWeek();
            m_minuteOfDay = 0;
            return;
        }
        if (!m_zone.isValid() || !start.isValid()) {
            const QDateTime local = m_zone.isValid() ? start.toTimeZone(m_zone.zone()) : start.toLocalTime();
            m_weekday = local.date().dayOfWeek();
            const QTime time = local.time();
            if (time.isValid())
                m_minuteOfDay = time.hour() * 60 + time.minute();
            return;
        }
        // The zone's offset at the instant gives the local wall time by arithmetic, as converting
        // the date-time into the zone would, without building a zoned date-time.
        constexpr qint64 dayMs = 24 * 3600 * 1000LL;
        const qint64 msecs = start.toMSecsSinceEpoch();
        const qint64 localMs = msecs + qint64(m_zone.offsetAt(start, msecs)) * 1000;
        qint64 days = localMs / dayMs;
        if (localMs % dayMs < 0)
            --days;
        const qint64 msOfDay = localMs - days * dayMs;
        const qint64 weekdayIndex = (days + 3) % 7;  // 1 January 1970 was a Thursday
        m_weekday = int(weekdayIndex < 0 ? weekdayIndex + 7 : weekdayIndex) + 1;
        m_minuteOfDay = int(msOfDay / 60000);
    }

    static quint64 foldedBytes(QStringView text)
    {
        const char16_t *units = text.utf16();
        const qsizetype size = text.size();
        char16_t allUnits = 0;
        quint64 bits = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i];
            allUnits |= unit;
            bits |= byteBit(unit);
        }
        return allUnits >= 0x80 ? ~quint64(0) : bits;
    }

    static const AsciiFolded &folded(std::optional<AsciiFolded> &slot, const QString &text)
    {
        if (!slot)
            slot.emplace(text);
        return *slot;
    }

    const Event &m_event;
    ZoneOffsets &m_zone;
    bool m_converted = false;
    int m_weekday = 0;
    int m_minuteOfDay = -1;
    quint8 m_knownBytes = 0; // bit 0 title, 1 description, 2 location
    quint64 m_bytes[3] = {};
    std::optional<AsciiFolded> m_title;
    std::optional<AsciiFolded> m_description;
    std::optional<AsciiFolded> m_location;
};

bool matchesPhrase(const QString &text, const PatternPhrase &phrase, bool isExact, Qt::CaseSensitivity cs)
{
    return isExact ? QString::compare(text, phrase.text, cs) == 0 : text.contains(phrase.text, cs);
}

// False when the event's texts lack bytes of every phrase.
bool mayMatch(EventContext &context, const std::vector<PhraseBytes> &phraseBytes)
{
    for (const PhraseBytes &bytes : phraseBytes) {
        const quint64 present = context.bytes(bytes.text);
        for (const quint64 needed : bytes.phrases) {
            if ((needed & ~present) == 0)
                return true;
        }
    }
    return false;
}

// Whether the title equals some exact phrase or some phrase occurs in its field; an empty phrase
// occurs in every text, and the description and location count only when they are not empty.
bool matchesPattern(EventContext &context, const PatternCondition &condition)
{
    if (!condition.phraseBytes.empty() && !mayMatch(context, condition.phraseBytes))
        return false;
    const Qt::CaseSensitivity cs = condition.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const PatternPhrases &field : condition.fields) {
        const QString &text = context.text(field.field);
        if (text.isEmpty() && (field.field == PatternField::Description || field.field == PatternField::Location))
            continue;
        if (field.hasEmptyPhrase)
            return true;
        const bool isExact = field.field == PatternField::TitleExact;
        if (cs == Qt::CaseInsensitive) {
            const AsciiFolded &folded = context.folded(field.field);
            if (folded.isAscii) {
                for (const PatternPhrase &phrase : field.phrases) {
                    if (!phrase.folded.isAscii) {
                        if (matchesPhrase(text, phrase, isExact, cs))
                            return true;
                    } else if (isExact ? folded.view() == phrase.folded.view()
                                       : folded.mayContain(phrase.folded)
                                             && folded.view().find(phrase.folded.view()) != std::string_view::npos) {
                        return true;
                    }
                }
                continue;
            }
        }
        for (const PatternPhrase &phrase : field.phrases) {
            if (matchesPhrase(text, phrase, isExact, cs))
                return true;
        }
    }
    return false;
}

inline bool matchesTime(EventContext &context, const TimeCondition &condition)
{
    if (condition.testsNothing)
        return false;
    if (condition.recurringOnly && context.event().recurrenceRule.isEmpty())
        return false;
    const int minute = context.minuteOfDay();
    if (minute >= 0)
        return (condition.weekdayBits >> context.weekday() & 1) != 0 && condition.minuteBits.test(size_t(minute));
    // An invalid start has no day, and its clock reads "-1:-1".
    return (condition.daysOfWeek.isEmpty() || condition.weekdays.contains(context.weekday()))
        && clockMatches(condition, u"-1:-1", -1);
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

// The rules that can decide events of one calendar, in the order they are tried, and where the
// time rules stand among them.
struct CandidateRules
{
    std::vector<const CompiledFilterRule *> rules;
    struct Timed
    {
        size_t position; // index into rules
        const TimeCondition *condition;
    };
    std::vector<Timed> timed; // the time rules, in order
    struct Untimed
    {
        size_t position; // index into rules
        const CompiledFilterRule *rule;
        const FilterRule *record; // the caller's
    };
    std::vector<Untimed> untimed; // the other rules, in order
    // What those other rules read of an event, as bits of ReadField.
    enum ReadField : quint8 {
        ReadsTitle = 1,
        ReadsDescription = 2,
        ReadsLocation = 4,
        ReadsIds = 8, // uid and provider event id
        ReadsAllDay = 16,
        ReadsRecurrence = 32,
    };
    quint8 untimedReads = 0;
};

// What a rule other than a time rule reads of an event, as CandidateRules::ReadField bits.
quint8 fieldsReadBy(const FilterCondition &condition)
{
    if (const auto *pattern = std::get_if<PatternCondition>(&condition)) {
        quint8 reads = 0;
        for (const PatternPhrases &field : pattern->fields) {
            reads |= field.field == PatternField::Description ? CandidateRules::ReadsDescription
                : field.field == PatternField::Location       ? CandidateRules::ReadsLocation
                                                              : CandidateRules::ReadsTitle;
        }
        return reads;
    }
    if (std::holds_alternative<SpecificEventCondition>(condition))
        return CandidateRules::ReadsIds;
    if (const auto *allDay = std::get_if<AllDayCondition>(&condition))
        return CandidateRules::ReadsAllDay | (allDay->recurringOnly ? CandidateRules::ReadsRecurrence : 0);
    return 0;
}

// Works out once per calendar which rules can decide its events, instead of looking the
// calendar up in the scope of every rule, or comparing it with the calendar of every rule for
// one event, for every event. Reads the calendar ids of the events of one call, which must stay
// alive and unchanged while it is in use.
class CalendarScopes
{
public:
    CalendarScopes(const CompiledFilterRules &compiled, const QList<FilterRule> &rules)
        : m_compiled(compiled), m_rules(rules)
    {
        m_dependsOnCalendar = std::any_of(compiled.cbegin(), compiled.cend(), [](const CompiledFilterRule &rule) {
            return !rule.calendars.isEmpty() || std::holds_alternative<SpecificEventCondition>(rule.condition);
        });
        if (!m_dependsOnCalendar)
            m_lists.push_back(candidatesFor(QString()));
    }

    const CandidateRules &rulesFor(const QString &calendarId)
    {
        if (!m_dependsOnCalendar)
            return m_lists.front();
        // Occurrences of one series share their calendar id's text, so the same text is seen
        // again and again; comparing its address is cheaper than hashing it.
        if (calendarId.constData() == m_lastText && calendarId.size() == m_lastSize)
            return m_lists.at(m_lastSlot);
        m_lastText = calendarId.constData();
        m_lastSize = calendarId.size();
        m_lastSlot = slotOf(calendarId);
        return m_lists.at(m_lastSlot);
    }

private:
    CandidateRules candidatesFor(const QString &calendarId) const
    {
        CandidateRules candidates;
        for (const CompiledFilterRule &rule : m_compiled) {
            if (!rule.calendars.isEmpty() && !rule.calendars.contains(calendarId))
                continue;
            // A rule for one event matches only events of that event's calendar.
            if (std::holds_alternative<SpecificEventCondition>(rule.condition)
                && m_rules.at(rule.ruleIndex).eventCalendarId != calendarId) {
                continue;
            }
            if (const auto *time = std::get_if<TimeCondition>(&rule.condition)) {
                candidates.timed.push_back(CandidateRules::Timed{candidates.rules.size(), time});
            } else {
                candidates.untimed.push_back(
                    CandidateRules::Untimed{candidates.rules.size(), &rule, &m_rules.at(rule.ruleIndex)});
                candidates.untimedReads |= fieldsReadBy(rule.condition);
            }
            candidates.rules.push_back(&rule);
        }
        return candidates;
    }

    // A few distinct calendars are looked up for many events: a small open-addressed table with
    // a cheap hash of the text beats a general hash of it.
    size_t slotOf(const QString &calendarId)
    {
        size_t hash = 14695981039346656037ULL;
        for (const QChar c : calendarId)
            hash = (hash ^ c.unicode()) * 1099511628211ULL;
        if (m_table.empty() || 2 * (m_lists.size() + 1) > m_table.size())
            growTable();
        const size_t mask = m_table.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            TableEntry &entry = m_table[i];
            if (entry.slot == NoSlot) {
                m_lists.push_back(candidatesFor(calendarId));
                entry = TableEntry{calendarId, hash, m_lists.size() - 1};
                return entry.slot;
            }
            if (entry.hash == hash && entry.calendarId == calendarId)
                return entry.slot;
        }
    }

    void growTable()
    {
        const size_t size = std::max<size_t>(16, 2 * m_table.size());
        std::vector<TableEntry> old = std::exchange(m_table, std::vector<TableEntry>(size));
        const size_t mask = m_table.size() - 1;
        for (TableEntry &entry : old) {
            if (entry.slot == NoSlot)
                continue;
            size_t i = entry.hash & mask;
            while (m_table[i].slot != NoSlot)
                i = (i + 1) & mask;
            m_table[i] = std::move(entry);
        }
    }

    static constexpr size_t NoSlot = std::numeric_limits<size_t>::max();

    struct TableEntry
    {
        QString calendarId;
        size_t hash = 0;
        size_t slot = NoSlot; // index into m_lists
    };

    const CompiledFilterRules &m_compiled;
    const QList<FilterRule> &m_rules;
    bool m_dependsOnCalendar = false;
    std::deque<CandidateRules> m_lists; // grows without moving the lists handed out
    std::vector<TableEntry> m_table; // size a power of two, at most half full
    const QChar *m_lastText = nullptr;
    qsizetype m_lastSize = -1;
    size_t m_lastSlot = 0;
};

// What the conditions other than time of a calendar's rules read of an event, by identity:
// texts kept in the same storage with the same length hold the same characters, and the rule
// list stands for the calendar. Occurrences of one series share all of it, and the expansion
// lists them one after another, so one answer serves a whole run of them. Fields no rule reads
// are left out, and so are not even loaded.
struct UntimedKey
{
    const CandidateRules *candidates = nullptr;
    std::array<const QChar *, 5> texts{};
    std::array<qsizetype, 5> sizes{};
    bool isAllDay = false;
    bool isRecurring = false;

    UntimedKey() = default;
    UntimedKey(const Event &event, const CandidateRules &rules) : candidates(&rules)
    {
        const quint8 reads = rules.untimedReads;
        const auto take = [this](size_t i, const QString &text) {
            texts[i] = text.constData();
            sizes[i] = text.size();
        };
        if (reads & CandidateRules::ReadsTitle)
            take(0, event.title);
        if (reads & CandidateRules::ReadsDescription)
            take(1, event.description);
        if (reads & CandidateRules::ReadsLocation)
            take(2, event.location);
        if (reads & CandidateRules::ReadsIds) {
            take(3, event.uid);
            take(4, event.providerEventId);
        }
        isAllDay = (reads & CandidateRules::ReadsAllDay) != 0 && event.isAllDay;
        isRecurring = (reads & CandidateRules::ReadsRecurrence) != 0 && !event.recurrenceRule.isEmpty();
    }

    bool operator==(const UntimedKey &other) const = default;
};

// Decides events one after another, remembering the untimed answer of the previous event.
// Reads the calendar scopes and the zone of one call, which must outlive it.
class RuleMatcher
{
public:
    RuleMatcher(CalendarScopes &scopes, ZoneOffsets &systemZone) : m_scopes(scopes), m_zone(systemZone)
    {
    }

    // The rule deciding the event, or null. The event must stay alive and unchanged while this
    // matcher is in use, as the answer for the next event may be taken from it.
    const CompiledFilterRule *decidingRule(const Event &event)
    {
        const CandidateRules &candidates = m_scopes.rulesFor(event.calendarId);
        EventContext context(event, m_zone);
        const UntimedKey key(event, candidates);
        if (!m_hasLast || !(key == m_lastKey)) {
            m_lastKey = key;
            m_lastUntimed = firstUntimedMatch(context, candidates);
            m_hasLast = true;
        }
        // Time rules tried before the first other rule that matches may still decide first.
        for (const CandidateRules::Timed &timed : candidates.timed) {
            if (timed.position >= m_lastUntimed)
                break;
            if (matchesTime(context, *timed.condition))
                return candidates.rules[timed.position];
        }
        return m_lastUntimed < candidates.rules.size() ? candidates.rules[m_lastUntimed] : nullptr;
    }

private:
    // The index of the first candidate other than a time rule that matches, or the count.
    static size_t firstUntimedMatch(EventContext &context, const CandidateRules &candidates)
    {
        for (const CandidateRules::Untimed &untimed : candidates.untimed) {
            if (matchesFilterCondition(context, *untimed.rule, *untimed.record))
                return untimed.position;
        }
        return candidates.rules.size();
    }

    CalendarScopes &m_scopes;
    ZoneOffsets &m_zone;
    bool m_hasLast = false;
    UntimedKey m_lastKey;
    size_t m_lastUntimed = 0;
};

} // namespace

namespace {

// What a deciding rule does with an event. The action is read from the caller's list on every
// call, as the cached compilation does not cover it.
enum class Decision : quint8 { Keep, Hide, Dim, DimSilenced };

Decision decisionOf(const FilterRule &rule)
{
    if (rule.action == QLatin1String("hide"))
        return Decision::Hide;
    if (rule.action == QLatin1String("dim"))
        return rule.suppressReminders ? Decision::DimSilenced : Decision::Dim;
    return Decision::Keep;
}

// Decides every event; fills everything of the result but its events, and marks what is kept.
// False when no rule is usable (everything is kept).
bool decideAll(const QList<Event> &events, const QList<FilterRule> &rules, FilteredEvents &result,
               std::vector<bool> &kept)
{
    const std::shared_ptr<const CompiledFilterRules> compiled = compiledRules(rules);
    if (compiled->isEmpty())
        return false;
    std::vector<Decision> decisions(size_t(rules.size()), Decision::Keep);
    for (const CompiledFilterRule &rule : *compiled)
        decisions[size_t(rule.ruleIndex)] = decisionOf(rules.at(rule.ruleIndex));
    const QTimeZone zone = QTimeZone::systemTimeZone();
    ZoneOffsets systemZone(zone);
    CalendarScopes scopes(*compiled, rules);
    RuleMatcher matcher(scopes, systemZone);
    kept.assign(size_t(events.size()), true);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events.at(i);
        const CompiledFilterRule *rule = matcher.decidingRule(event);
        if (!rule)
            continue;
        switch (decisions[size_t(rule->ruleIndex)]) {
        case Decision::Hide:
            ++result.hiddenCount;
            result.reminderSuppressedIds.insert(event.id);
            kept[size_t(i)] = false;
            break;
        case Decision::DimSilenced:
            result.reminderSuppressedIds.insert(event.id);
            Q_FALLTHROUGH();
        case Decision::Dim:
            result.dimmedIds.insert(event.id);
            break;
        case Decision::Keep:
            break;
        }
    }
    return true;
}

} // namespace

FilteredEvents applyFilterRules(const QList<Event> &events, const QList<FilterRule> &rules)
{
    FilteredEvents result;
    std::vector<bool> kept;
    if (!decideAll(events, rules, result, kept) || result.hiddenCount == 0) {
        result.events = events; // shared, not copied
        return result;
    }
    result.events.reserve(events.size() - result.hiddenCount);
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (kept[size_t(i)])
            result.events.append(events.at(i));
    }
    return result;
}

FilteredEvents applyFilterRules(QList<Event> &&events, const QList<FilterRule> &rules)
{
    FilteredEvents result;
    std::vector<bool> kept;
    if (decideAll(events, rules, result, kept) && result.hiddenCount > 0) {
        // Kept events move down over the hidden ones; nothing is copied when the list is not shared.
        qsizetype next = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (!kept[size_t(i)])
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
    const QTimeZone zone = QTimeZone::systemTimeZone();
    ZoneOffsets systemZone(zone);
    CalendarScopes scopes(*compiled, rules);
    const CompiledFilterRule *rule = RuleMatcher(scopes, systemZone).decidingRule(event);
    if (!rule)
        return std::nullopt;
    return rules.at(rule->ruleIndex);
}
