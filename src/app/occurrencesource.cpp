#include "app/occurrencesource.h"

#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/capabilities.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"

#include <QColor>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

const QString fallbackColor = QStringLiteral("#4285F4");

constexpr qint64 dayMs = 24 * 3600 * 1000LL;
constexpr qint64 everMs = std::numeric_limits<qint64>::max();

// True when a rule of the list matches on descriptions, which range reads then have to carry.
bool rulesReadDescriptions(const QList<FilterRule> &rules)
{
    for (const FilterRule &rule : rules) {
        const QJsonObject conditions = QJsonDocument::fromJson(rule.conditions.toUtf8()).object();
        const QJsonValue texts = conditions.value(QLatin1String("descriptionContains"));
        if (!texts.isUndefined() && !texts.isNull() && !(texts.isArray() && texts.toArray().isEmpty()))
            return true;
    }
    return false;
}

// Where a row that a range read cannot bound (a recurring master, an event without an end) can
// reach at the latest: past the end of its last occurrence, or everMs when the series has no
// last occurrence that is cheap to know. Errs late, never early.
qint64 latestEndMs(const Event &event, const RecurrenceRule &rule)
{
    if (event.recurrenceRule.isEmpty() || !event.recurrenceDates.isEmpty())
        return everMs;
    const qint64 startMs = event.startTime.toMSecsSinceEpoch();
    const qint64 durationMs =
        event.endTime && event.endTime->isValid() ? std::max<qint64>(event.endTime->toMSecsSinceEpoch() - startMs, 0) : 0;
    if (rule.until.isValid())
        return std::max(rule.until.toMSecsSinceEpoch(), startMs) + durationMs + 3 * dayMs;
    if (rule.count > 0 && rule.count <= kMaxGeneratedStarts) {
        const QList<QDateTime> starts = generateOccurrenceStarts(rule, event.startTime, event.startTime.addYears(1000),
                                                                 {}, event.skippedStartTime);
        if (starts.size() == rule.count)
            return starts.last().toMSecsSinceEpoch() + durationMs + 3 * dayMs;
    }
    return everMs;
}

// Drops the reminders and attendees of the records. Occurrences of a kept series share its
// lists; letting go of them copies nothing.
void omitChildRows(QList<Event> &events)
{
    for (Event &event : events) {
        if (!event.reminders.isEmpty())
            event.reminders = QList<Reminder>();
        if (!event.attendees.isEmpty())
            event.attendees = QList<Attendee>();
    }
}

// True when everything a kept row derives from its series is the same in both rows: the texts of
// the rule, exception and extra dates, and the start and end with their time representation.
bool sameSeries(const Event &a, const Event &b)
{
    const auto sameTime = [](const QDateTime &x, const QDateTime &y) {
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc()
            && (x.timeSpec() != Qt::TimeZone || x.timeZone() == y.timeZone());
    };
    if (a.recurrenceRule != b.recurrenceRule || a.exceptionDates != b.exceptionDates
        || a.recurrenceDates != b.recurrenceDates || !sameTime(a.startTime, b.startTime)
        || a.endTime.has_value() != b.endTime.has_value()) {
        return false;
    }
    return !a.endTime || sameTime(*a.endTime, *b.endTime);
}

} // namespace

QStringList groupCalendarIds(const std::optional<CalendarView> &group, const QList<Calendar> &calendars)
{
    QStringList ids;
    if (!group)
        return ids;
    const QJsonDocument document = QJsonDocument::fromJson(group->calendarIds.toUtf8());
    if (document.isArray()) {
        for (const QJsonValue &value : document.array())
            ids.append(value.isString() ? value.toString() : QString());
    }
    if (!ids.isEmpty())
        return ids;
    for (const Calendar &calendar : calendars) {
        if (calendar.isVisible)
            ids.append(calendar.id);
    }
    return ids;
}

QColor validColor(const QString &text)
{
    const QColor color(text);
    return color.isValid() ? color : QColor(fallbackColor);
}

QString eventColor(const Event &event, const QHash<QString, QString> &calendarColors)
{
    QString text = event.color;
    if (text.isEmpty())
        text = calendarColors.value(event.calendarId);
    if (text.isEmpty())
        return fallbackColor;
    const QColor color(text);
    return color.isValid() ? color.name(QColor::HexRgb).toUpper() : fallbackColor;
}

constexpr qint64 blockMs = 28 * dayMs;

// One calendar's part of a range's answer: its occurrences after the rules, by start, ties
// by id, with the start instants alongside for merging.
struct OccurrenceSource::CacheSlice
{
    QList<Event> events;
    std::vector<qint64> startsMs;
    QSet<QString> dimmedIds;
    int hiddenCount = 0;
    QSet<QString> reminderSuppressedIds;
};
// The slices kept for one range (instants in ms), by calendar id.
struct OccurrenceSource::CacheRange
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
    ChildRows childRows = ChildRows::Included;
    quint64 lastUse = 0;
    qsizetype size = 0;  // occurrences held in its slices and its merged answer
    QHash<QString, CacheSlice> slices;
    // The answer last merged from the slices, for the calendars of `mergedIds` in that order;
    // it goes with any change of the slices.
    bool hasMerged = false;
    QStringList mergedIds;
    Occurrences merged;

    void dropMerged()
    {
        if (!hasMerged)
            return;
        size -= merged.events.size();
        hasMerged = false;
        mergedIds.clear();
        merged = Occurrences();
    }
};

// The ranges one reader expects to load next, and how many of them were loaded ahead.
struct OccurrenceSource::ExpectedLoads
{
    const QObject *reader = nullptr;
    QList<LoadRange> ranges;
    qsizetype next = 0;
};

struct OccurrenceSource::Cache
{
    // A row a range read cannot bound, with the instants that decide whether a range needs it.
    struct UnboundedRow
    {
        Event event;
        qint64 startMs = 0;
        qint64 latestEndMs = 0;
        // A series' rule, exception and extra dates, read once from its texts.
        ParsedRecurrence parsed;
        // A series that can be skipped by its starts: the longest an occurrence can last (with
        // slack), and the starts found so far per block of blockMs.
        bool prunable = false;
        qint64 reachMs = 0;
        QHash<qint64, QList<qint64>> startsByBlock;

        // False only when no occurrence of the series can overlap [fromMs, toMs).
        bool mayOverlap(qint64 fromMs, qint64 toMs);
    };

    bool calendarsValid = false;
    QList<Calendar> calendars;
    QHash<QString, QString> colors;
    QSet<QString> syncable;
    bool rulesValid = false;
    QList<FilterRule> rules;
    bool rulesReadDescriptions = false;
    bool groupValid = false;
    QStringList groupIds;
    // By calendar id; a calendar without an entry has not been read yet.
    QHash<QString, QList<UnboundedRow>> unbounded;
    bool unboundedHaveDescriptions = false;
    // Rows of calendars whose events changed, by event id, until those calendars are read again:
    // a row read back with the same series texts and times takes over what was worked out for it.
    QHash<QString, UnboundedRow> reusable;

    // The store's count of writes per calendar when its rows were last read here: a write not yet
    // announced (notices are coalesced) still makes the next load read the calendar again.
    QHash<QString, quint64> readAtChange;
    // The answers of recent ranges; an event notice or a moved count drops the calendars' slices,
    // any other change all of them.
    std::vector<CacheRange> ranges;
    quint64 useClock = 0;

    // The range kept for the bounds, made empty when none is. A load ahead (`isUse` false) marks
    // it as recent as the last load, not more recent.
    CacheRange &rangeFor(qint64 fromMs, qint64 toMs, ChildRows childRows, bool isUse);
    void dropSlices(const QSet<QString> &calendarIds);
    // Lets the least recently used ranges go while more than `rangeLimit` ranges or
    // `occurrenceLimit` occurrences are kept, never `current` and, while others are left, none
    // that `isExpected`.
    void trimRanges(const CacheRange *current, size_t rangeLimit, qsizetype occurrenceLimit,
                    const std::function<bool(const CacheRange &)> &isExpected = {});
    bool overLimits(size_t rangeLimit, qsizetype occurrenceLimit) const;
};

namespace {

// At most this many recent ranges and occurrences are kept once the event loop is idle: the
// ranges shown and those loaded ahead for the next step of each reader. A load lets old ones go
// itself only past twice as many; below that, freeing them waits for the event loop.
constexpr size_t maxKeptRanges = 24;
constexpr qsizetype maxKeptOccurrences = 80000;
constexpr int hardLimitFactor = 2;
// A turn of the event loop loads ahead for about this long (at least one range).
constexpr qint64 loadAheadBudgetMs = 8;
// Ranges up to the six weeks of a month grid are kept; a longer one over several calendars
// costs more to merge, keep and drop than it saves, and is run as a whole. One calendar's answer
// is handed out shared, so it is kept for a range of any length.
constexpr qint64 maxKeptSpanMs = 45 * 24 * 3600 * 1000LL;

} // namespace

OccurrenceSource::CacheRange &OccurrenceSource::Cache::rangeFor(qint64 fromMs, qint64 toMs, ChildRows childRows,
                                                                bool isUse)
{
    if (isUse)
        ++useClock;
    for (CacheRange &range : ranges) {
        if (range.fromMs == fromMs && range.toMs == toMs && range.childRows == childRows) {
            range.lastUse = useClock;
            return range;
        }
    }
    CacheRange &range = ranges.emplace_back();
    range.fromMs = fromMs;
    range.toMs = toMs;
    range.childRows = childRows;
    range.lastUse = useClock;
    return range;
}

void OccurrenceSource::Cache::dropSlices(const QSet<QString> &calendarIds)
{
    for (CacheRange &range : ranges) {
        for (const QString &id : calendarIds) {
            const auto found = range.slices.find(id);
            if (found == range.slices.end())
                continue;
            range.size -= found->events.size();
            range.slices.erase(found);
            range.dropMerged();
        }
    }
}

bool OccurrenceSource::Cache::overLimits(size_t rangeLimit, qsizetype occurrenceLimit) const
{
    if (ranges.size() > rangeLimit)
        return true;
    qsizetype sum = 0;
    for (const CacheRange &range : ranges)
        sum += range.size;
    return sum > occurrenceLimit;
}

void OccurrenceSource::Cache::trimRanges(const CacheRange *current, size_t rangeLimit, qsizetype occurrenceLimit,
                                         const std::function<bool(const CacheRange &)> &isExpected)
{
    // The least recently used first, those expected next after the others; the range just
    // answered goes last, and only when it alone is more than the limit. It is known by its
    // bounds: erasing moves the ranges.
    const auto isCurrent = [current, fromMs = current ? current->fromMs : 0, toMs = current ? current->toMs : 0,
                            childRows = current ? current->childRows : ChildRows::Included](const CacheRange &range) {
        return current && range.fromMs == fromMs && range.toMs == toMs && range.childRows == childRows;
    };
    const auto expected = [&isExpected](const CacheRange &range) { return isExpected && isExpected(range); };
    while (!ranges.empty() && overLimits(rangeLimit, occurrenceLimit)) {
        auto oldest = ranges.end();
        for (auto it = ranges.begin(); it != ranges.end(); ++it) {
            if (isCurrent(*it))
                continue;
            if (oldest == ranges.end() || expected(*oldest) > expected(*it)
                || (expected(*oldest) == expected(*it) && it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == ranges.end()) {
            ranges.clear();
            return;
        }
        ranges.erase(oldest);
    }
}

bool OccurrenceSource::Cache::UnboundedRow::mayOverlap(qint64 fromMs, qint64 toMs)
{
    if (startMs >= toMs || latestEndMs <= fromMs)
        return false;
    if (!prunable)
        return true;
    const qint64 earliest = std::max(fromMs - reachMs, startMs);
    for (qint64 block = earliest / blockMs; block * blockMs < toMs; ++block) {
        auto found = startsByBlock.find(block);
        if (found == startsByBlock.end()) {
            const QDateTime blockStart = QDateTime::fromMSecsSinceEpoch(block * blockMs, Qt::UTC);
            const QDateTime blockEnd = QDateTime::fromMSecsSinceEpoch((block + 1) * blockMs, Qt::UTC);
            const QList<QDateTime> starts = generateOccurrenceStarts(parsed.rule, event.startTime, blockEnd, blockStart,
                                                                           event.skippedStartTime);
            if (starts.size() >= kMaxGeneratedStarts) {
                prunable = false;
                return true;
            }
            QList<qint64> inBlock;
            for (const QDateTime &start : starts) {
                const qint64 ms = start.toMSecsSinceEpoch();
                if (ms >= block * blockMs && ms < (block + 1) * blockMs)
                    inBlock.append(ms);
            }
            found = startsByBlock.insert(block, inBlock);
        }
        for (const qint64 start : std::as_const(*found)) {
            if (start < toMs && start + reachMs > fromMs)
                return true;
        }
    }
    return false;
}

OccurrenceSource::OccurrenceSource(EventRepository *events, CalendarRepository *calendars,
                                   AccountRepository *accounts, FilterRuleRepository *filterRules,
                                   ViewRepository *views, QObject *parent)
    : QObject(parent)
    , m_events(events)
    , m_calendars(calendars)
    , m_accounts(accounts)
    , m_filterRules(filterRules)
    , m_views(views)
    , m_cache(std::make_unique<Cache>())
{
    // A zero-interval timer: loads ahead wait for what is already queued (painting, input).
    m_loadAheadTimer = new QTimer(this);
    m_loadAheadTimer->setSingleShot(true);
    m_loadAheadTimer->setInterval(0);
    connect(m_loadAheadTimer, &QTimer::timeout, this, &OccurrenceSource::loadAheadStep);
    if (m_events)
        connect(m_events, &EventRepository::eventsChanged, this,
                [this](const QSet<QString> &calendarIds, ChangeOrigin origin) {
                    invalidateEvents(calendarIds);
                    emit eventsChanged(calendarIds, origin);
                    emit changed();
                });
    if (m_calendars)
        connect(m_calendars, &CalendarRepository::calendarsChanged, this, [this] {
            invalidateCalendars();
            emit changed();
        });
    if (m_accounts)
        connect(m_accounts, &AccountRepository::accountsChanged, this, [this] {
            invalidateCalendars();
            emit changed();
        });
    if (m_filterRules)
        connect(m_filterRules, &FilterRuleRepository::filterRulesChanged, this, [this] {
            invalidateRules();
            emit changed();
        });
    if (m_views)
        connect(m_views, &ViewRepository::viewsChanged, this, [this] {
            m_cache->groupValid = false;
            emit changed();
        });
}

OccurrenceSource::~OccurrenceSource() = default;

void OccurrenceSource::setActiveViewId(const QString &viewId)
{
    if (viewId == m_activeViewId)
        return;
    m_activeViewId = viewId;
    m_cache->groupValid = false;
    emit changed();
}

void OccurrenceSource::clearCache()
{
    *m_cache = Cache();
}

void OccurrenceSource::invalidateCalendars()
{
    m_cache->calendarsValid = false;
    m_cache->groupValid = false;
    // What is kept of a calendar's events depends on its events alone, not on its name, colour
    // or account. Only removing a calendar or an account deletes events, those of the calendars
    // it removes, without an event notice; the stores announce each removal as it is made, so a
    // calendar removed shows missing here even when it is made again under its id afterwards.
    // Everything kept of calendars that are not live goes.
    QSet<QString> live;
    if (m_calendars) {
        for (const Calendar &calendar : m_calendars->getAll())
            live.insert(calendar.id);
    }
    const auto gone = [&live](const QString &id) { return !live.contains(id); };
    m_cache->unbounded.removeIf([&gone](const auto &item) { return gone(item.key()); });
    m_cache->reusable.removeIf([&gone](const auto &item) { return gone(item.value().event.calendarId); });
    m_cache->readAtChange.removeIf([&gone](const auto &item) { return gone(item.key()); });
    for (CacheRange &range : m_cache->ranges) {
        const qsizetype before = range.slices.size();
        range.slices.removeIf([&gone, &range](const auto &item) {
            if (!gone(item.key()))
                return false;
            range.size -= item.value().events.size();
            return true;
        });
        if (range.slices.size() != before)
            range.dropMerged();
    }
}

void OccurrenceSource::invalidateRules()
{
    m_cache->rulesValid = false;
    m_cache->ranges.clear();
}

void OccurrenceSource::invalidateEvents(const QSet<QString> &calendarIds)
{
    // An empty id (calendars not known) drops nothing here. The store counts every write against
    // its calendar before the notice goes out, and a change it cannot place against all of them;
    // a load reads again each of its calendars whose count moved since its rows were read. So
    // only what a write may have touched is read again, not every calendar's series.
    QSet<QString> named = calendarIds;
    named.remove(QString());
    m_cache->dropSlices(named);
    for (const QString &id : std::as_const(named)) {
        const auto found = m_cache->unbounded.find(id);
        if (found == m_cache->unbounded.end())
            continue;
        for (Cache::UnboundedRow &row : *found)
            m_cache->reusable.insert(row.event.id, std::move(row));
        m_cache->unbounded.erase(found);
    }
}

void OccurrenceSource::ensureRules()
{
    if (m_cache->rulesValid)
        return;
    m_cache->rules = m_filterRules ? m_filterRules->getEnabled() : QList<FilterRule>();
    m_cache->rulesReadDescriptions = rulesReadDescriptions(m_cache->rules);
    m_cache->rulesValid = true;
}

void OccurrenceSource::ensureUnbounded(const QStringList &calendarIds)
{
    if (m_cache->unboundedHaveDescriptions != m_cache->rulesReadDescriptions) {
        m_cache->unbounded.clear();
        m_cache->reusable.clear();
        m_cache->unboundedHaveDescriptions = m_cache->rulesReadDescriptions;
    }
    QStringList missing;
    for (const QString &id : calendarIds) {
        if (!m_cache->unbounded.contains(id))
            missing.append(id);
    }
    if (missing.isEmpty())
        return;
    for (const QString &id : std::as_const(missing))
        m_cache->unbounded.insert(id, {});
    const QList<Event> rows = m_events->getUnbounded(missing, m_cache->rulesReadDescriptions);
    for (const Event &row : rows) {
        if (!row.startTime.isValid())
            continue;
        auto entry = m_cache->unbounded.find(row.calendarId);
        if (entry == m_cache->unbounded.end())
            continue;
        const auto previous = m_cache->reusable.find(row.id);
        if (previous != m_cache->reusable.end() && sameSeries(previous->event, row)) {
            Cache::UnboundedRow cached = std::move(*previous);
            m_cache->reusable.erase(previous);
            cached.event = row;
            entry->append(std::move(cached));
            continue;
        }
        Cache::UnboundedRow cached;
        cached.event = row;
        cached.startMs = row.startTime.toMSecsSinceEpoch();
        if (!row.recurrenceRule.isEmpty())
            cached.parsed = parseRecurrence(row);
        cached.latestEndMs = latestEndMs(row, cached.parsed.rule);
        // Starts are looked up by the rule alone: a series with extra dates is always expanded.
        if (!row.recurrenceRule.isEmpty() && row.recurrenceDates.isEmpty()) {
            cached.prunable = true;
            const qint64 durationMs = row.endTime && row.endTime->isValid()
                                          ? std::max<qint64>(row.endTime->toMSecsSinceEpoch() - cached.startMs, 0)
                                          : 0;
            cached.reachMs = durationMs + 2 * dayMs;
        }
        entry->append(std::move(cached));
    }
    // What is left of the calendars just read was deleted or changed.
    const QSet<QString> read(missing.cbegin(), missing.cend());
    m_cache->reusable.removeIf([&read](const auto &item) { return read.contains(item.value().event.calendarId); });
}

void OccurrenceSource::ensureCalendars()
{
    if (m_cache->calendarsValid)
        return;
    m_cache->calendars = m_calendars ? m_calendars->getAll() : QList<Calendar>();
    m_cache->colors.clear();
    for (const Calendar &calendar : std::as_const(m_cache->calendars))
        m_cache->colors.insert(calendar.id, calendar.color);
    m_cache->syncable.clear();
    if (m_accounts) {
        QSet<QString> accountIds;
        for (const Account &account : m_accounts->getAll()) {
            if (isSyncable(account.type))
                accountIds.insert(account.id);
        }
        for (const Calendar &calendar : std::as_const(m_cache->calendars)) {
            if (accountIds.contains(calendar.accountId))
                m_cache->syncable.insert(calendar.id);
        }
    }
    m_cache->calendarsValid = true;
}

QStringList OccurrenceSource::activeCalendarIds()
{
    if (!m_cache->groupValid) {
        ensureCalendars();
        const std::optional<CalendarView> group =
            m_views ? m_views->getById(m_activeViewId) : std::optional<CalendarView>();
        m_cache->groupIds = groupCalendarIds(group, m_cache->calendars);
        m_cache->groupValid = true;
    }
    return m_cache->groupIds;
}

QHash<QString, QString> OccurrenceSource::calendarColors()
{
    ensureCalendars();
    return m_cache->colors;
}

QSet<QString> OccurrenceSource::syncableCalendarIds()
{
    ensureCalendars();
    return m_cache->syncable;
}

QList<Calendar> OccurrenceSource::calendarList()
{
    ensureCalendars();
    return m_cache->calendars;
}

QList<FilterRule> OccurrenceSource::enabledFilterRules()
{
    ensureRules();
    return m_cache->rules;
}

Occurrences OccurrenceSource::load(const QDateTime &from, const QDateTime &to)
{
    return load(from, to, activeCalendarIds());
}

QList<Event> OccurrenceSource::expandCached(QList<Event> &&rows, const QStringList &calendarIds, const QDateTime &from,
                                            const QDateTime &to)
{
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    std::vector<Cache::UnboundedRow *> needed;
    for (const QString &id : calendarIds) {
        for (Cache::UnboundedRow &row : m_cache->unbounded[id]) {
            if (row.mayOverlap(fromMs, toMs))
                needed.push_back(&row);
        }
    }
    // The kept rows are expanded where they are: the range's rows are large records, and
    // appending to them would move every one.
    QList<const Event *> kept;
    kept.reserve(qsizetype(needed.size()));
    QHash<QString, const Cache::UnboundedRow *> series;
    series.reserve(qsizetype(needed.size()));
    for (const Cache::UnboundedRow *row : needed) {
        kept.append(&row->event);
        if (!row->event.recurrenceRule.isEmpty())
            series.insert(row->event.id, row);
    }
    // The kept series skip reading their texts again; a row is matched by id and texts.
    return expandRecurrencesInAnswerOrder(
        std::move(rows), kept, from, to, [&series](const Event &master) -> const ParsedRecurrence * {
            const Cache::UnboundedRow *row = series.value(master.id);
            if (!row || row->event.recurrenceRule != master.recurrenceRule
                || row->event.exceptionDates != master.exceptionDates
                || row->event.recurrenceDates != master.recurrenceDates) {
                return nullptr;
            }
            return &row->parsed;
        });
}

void OccurrenceSource::fillSlices(CacheRange &range, const QDateTime &from, const QDateTime &to,
                                  const QStringList &calendarIds)
{
    // One read for every calendar missing, then each calendar apart.
    QList<Event> rows =
        m_events->getBoundedInRange(from, to, calendarIds, m_cache->rulesReadDescriptions, range.childRows);
    QHash<QString, QList<Event>> rowsOf;
    for (Event &row : rows)
        rowsOf[row.calendarId].append(std::move(row));
    rows.clear();
    for (const QString &id : calendarIds) {
        CacheSlice slice;
        FilteredEvents filtered = applyFilterRules(
            expandCached(rowsOf.take(id), {id}, from, to), m_cache->rules);
        if (range.childRows == ChildRows::Omitted)
            omitChildRows(filtered.events);
        slice.events = std::move(filtered.events);
        slice.dimmedIds = std::move(filtered.dimmedIds);
        slice.hiddenCount = filtered.hiddenCount;
        slice.reminderSuppressedIds = std::move(filtered.reminderSuppressedIds);
        slice.startsMs.reserve(size_t(slice.events.size()));
        for (const Event &event : std::as_const(slice.events))
            slice.startsMs.push_back(event.startTime.toMSecsSinceEpoch());
        range.size += slice.events.size();
        range.slices.insert(id, std::move(slice));
        range.dropMerged();
    }
}

void OccurrenceSource::mergeSlices(CacheRange &range, const QStringList &calendarIds, Occurrences *result)
{
    const auto handOut = [result](const Occurrences &answer) {
        if (!result)
            return;
        result->events = answer.events;  // shared until either side changes it
        result->dimmedIds = answer.dimmedIds;
        result->hiddenCount = answer.hiddenCount;
        result->reminderSuppressedIds = answer.reminderSuppressedIds;
    };
    if (range.hasMerged && range.mergedIds == calendarIds) {
        handOut(range.merged);
        return;
    }
    std::vector<const CacheSlice *> slices;
    slices.reserve(size_t(calendarIds.size()));
    qsizetype total = 0;
    // Slices worked out apart give what one run over all gives: overrides pair with their series
    // within one calendar only.
    for (const QString &id : calendarIds) {
        const CacheSlice *slice = &*range.slices.constFind(id);
        slices.push_back(slice);
        total += slice->events.size();
    }

    if (slices.size() == 1) {
        const CacheSlice &slice = *slices.front();
        if (result) {
            result->events = slice.events;  // shared until either side changes it
            result->dimmedIds = slice.dimmedIds;
            result->hiddenCount = slice.hiddenCount;
            result->reminderSuppressedIds = slice.reminderSuppressedIds;
        }
        return;
    }
    // Merged by start, ties by id; ids are unique across calendars. The answer is kept, so that
    // the readers of one range (a view, the mini month, the hidden count) share one list.
    range.dropMerged();
    Occurrences merged;
    merged.events.reserve(total);
    std::vector<qsizetype> next(slices.size(), 0);
    while (true) {
        qsizetype best = -1;
        for (size_t i = 0; i < slices.size(); ++i) {
            const qsizetype at = next[i];
            if (at >= slices[i]->events.size())
                continue;
            if (best < 0)
                best = qsizetype(i);
            else {
                const CacheSlice *leader = slices[size_t(best)];
                const qint64 a = slices[i]->startsMs[size_t(at)];
                const qint64 b = leader->startsMs[size_t(next[size_t(best)])];
                if (a < b || (a == b && slices[i]->events.at(at).id < leader->events.at(next[size_t(best)]).id))
                    best = qsizetype(i);
            }
        }
        if (best < 0)
            break;
        merged.events.append(slices[size_t(best)]->events.at(next[size_t(best)]++));
    }
    for (const CacheSlice *slice : slices) {
        merged.dimmedIds.unite(slice->dimmedIds);
        merged.hiddenCount += slice->hiddenCount;
        merged.reminderSuppressedIds.unite(slice->reminderSuppressedIds);
    }
    range.size += merged.events.size();
    range.hasMerged = true;
    range.mergedIds = calendarIds;
    range.merged = std::move(merged);
    handOut(range.merged);
}

FilteredEvents OccurrenceSource::run(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds,
                                     ChildRows childRows)
{
    QList<Event> rows =
        m_events->getBoundedInRange(from, to, calendarIds, m_cache->rulesReadDescriptions, childRows);
    FilteredEvents filtered = applyFilterRules(expandCached(std::move(rows), calendarIds, from, to), m_cache->rules);
    if (childRows == ChildRows::Omitted)
        omitChildRows(filtered.events);
    return filtered;
}

Occurrences OccurrenceSource::load(const QDateTime &localFrom, const QDateTime &localTo, const QStringList &calendarIds,
                                   ChildRows childRows)
{
    ++m_loadCount;
    // The bounds are only ever used as instants. In UTC every use is plain arithmetic; a bound in
    // local time would go through the C library's time-zone code (a file check) on each use,
    // once or more for every series.
    const QDateTime from = localFrom.toUTC();
    const QDateTime to = localTo.toUTC();
    ensureRules();
    QStringList ids;
    for (const QString &id : calendarIds) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    Occurrences result;
    answer(from, to, ids, childRows, &result);
    ensureCalendars();
    result.calendarColors = m_cache->colors;
    result.syncableCalendarIds = m_cache->syncable;
    return result;
}

void OccurrenceSource::answer(const QDateTime &from, const QDateTime &to, const QStringList &ids, ChildRows childRows,
                              Occurrences *result)
{
    if (ids.isEmpty() || !m_events || !from.isValid() || !to.isValid())
        return;
    for (const QString &id : ids) {
        const quint64 changes = m_events->changeCount(id);
        const auto known = m_cache->readAtChange.find(id);
        if (known == m_cache->readAtChange.end()) {
            m_cache->readAtChange.insert(id, changes);
        } else if (*known != changes) {
            *known = changes;
            invalidateEvents({id});
        }
    }
    ensureUnbounded(ids);
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    if (toMs - fromMs > maxKeptSpanMs && ids.size() > 1) {
        if (!result)
            return;
        FilteredEvents filtered = run(from, to, ids, childRows);
        result->events = std::move(filtered.events);
        result->dimmedIds = std::move(filtered.dimmedIds);
        result->hiddenCount = filtered.hiddenCount;
        result->reminderSuppressedIds = std::move(filtered.reminderSuppressedIds);
        return;
    }
    CacheRange *range = &m_cache->rangeFor(fromMs, toMs, childRows, result != nullptr);
    QStringList missing;
    for (const QString &id : ids) {
        if (!range->slices.contains(id))
            missing.append(id);
    }
    if (!missing.isEmpty())
        fillSlices(*range, from, to, missing);
    mergeSlices(*range, ids, result);
    // Old answers are let go from the event loop, out of the way of the step that asked; a load
    // lets them go itself only far past the limits.
    if (m_cache->overLimits(hardLimitFactor * maxKeptRanges, hardLimitFactor * maxKeptOccurrences))
        m_cache->trimRanges(range, maxKeptRanges, maxKeptOccurrences);
    else if (m_cache->overLimits(maxKeptRanges, maxKeptOccurrences))
        scheduleLoadAhead();
}

void OccurrenceSource::expectLoads(const QObject *reader, const QList<LoadRange> &ranges)
{
    if (!reader)
        return;
    if (!m_watchedReaders.contains(reader)) {
        m_watchedReaders.insert(reader);
        connect(reader, &QObject::destroyed, this, [this, reader] { forgetReader(reader); });
    }
    auto found = std::find_if(m_expected.begin(), m_expected.end(),
                              [reader](const ExpectedLoads &loads) { return loads.reader == reader; });
    if (ranges.isEmpty()) {
        if (found != m_expected.end())
            m_expected.erase(found);
        return;
    }
    if (found == m_expected.end())
        found = m_expected.insert(m_expected.end(), ExpectedLoads{reader, {}, 0});
    found->ranges = ranges;
    found->next = 0;
    scheduleLoadAhead();
}

void OccurrenceSource::setLoadPending(const QObject *reader, bool pending)
{
    if (!reader)
        return;
    if (pending) {
        if (!m_watchedReaders.contains(reader)) {
            m_watchedReaders.insert(reader);
            connect(reader, &QObject::destroyed, this, [this, reader] { forgetReader(reader); });
        }
        m_pendingReaders.insert(reader);
        return;
    }
    if (m_pendingReaders.remove(reader))
        scheduleLoadAhead();
}

void OccurrenceSource::forgetReader(const QObject *reader)
{
    m_watchedReaders.remove(reader);
    m_expected.erase(std::remove_if(m_expected.begin(), m_expected.end(),
                                    [reader](const ExpectedLoads &loads) { return loads.reader == reader; }),
                     m_expected.end());
    if (m_pendingReaders.remove(reader))
        scheduleLoadAhead();
}

bool OccurrenceSource::isLoadingAhead() const
{
    return m_loadAheadTimer->isActive();
}

void OccurrenceSource::scheduleLoadAhead()
{
    if (!m_loadAheadTimer->isActive())
        m_loadAheadTimer->start();
}

std::optional<std::pair<const QObject *, LoadRange>> OccurrenceSource::takeExpected()
{
    // The readers' most likely ranges first, then their next ones.
    ExpectedLoads *best = nullptr;
    for (ExpectedLoads &loads : m_expected) {
        if (loads.next < loads.ranges.size() && (!best || loads.next < best->next))
            best = &loads;
    }
    if (!best)
        return std::nullopt;
    return std::make_pair(best->reader, best->ranges.at(best->next++));
}

QStringList OccurrenceSource::rangeCalendarIds(const LoadRange &range)
{
    QStringList ids;
    for (const QString &id : range.calendarIds.isEmpty() ? activeCalendarIds() : range.calendarIds) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

std::optional<Occurrences> OccurrenceSource::keptAnswer(const LoadRange &range)
{
    if (!m_events || !m_cache->rulesValid || !m_cache->calendarsValid
        || (range.calendarIds.isEmpty() && !m_cache->groupValid) || !range.from.isValid() || !range.to.isValid()) {
        return std::nullopt;
    }
    const QStringList ids = rangeCalendarIds(range);
    const qint64 fromMs = range.from.toMSecsSinceEpoch();
    const qint64 toMs = range.to.toMSecsSinceEpoch();
    if (ids.isEmpty() || (toMs - fromMs > maxKeptSpanMs && ids.size() > 1))
        return std::nullopt;
    // A write not announced yet makes a load read its calendar again.
    for (const QString &id : ids) {
        const auto known = m_cache->readAtChange.constFind(id);
        if (known == m_cache->readAtChange.cend() || *known != m_events->changeCount(id))
            return std::nullopt;
    }
    const auto kept = std::find_if(m_cache->ranges.begin(), m_cache->ranges.end(), [&](const CacheRange &candidate) {
        return candidate.fromMs == fromMs && candidate.toMs == toMs && candidate.childRows == range.childRows;
    });
    if (kept == m_cache->ranges.end())
        return std::nullopt;
    for (const QString &id : ids) {
        if (!kept->slices.contains(id))
            return std::nullopt;
    }
    Occurrences result;
    mergeSlices(*kept, ids, &result);
    result.calendarColors = m_cache->colors;
    result.syncableCalendarIds = m_cache->syncable;
    return result;
}

void OccurrenceSource::loadAheadStep()
{
    if (!m_pendingReaders.isEmpty())
        return;  // the last reader to load starts the timer again
    QElapsedTimer timer;
    timer.start();
    bool more = false;
    while (true) {
        const std::optional<std::pair<const QObject *, LoadRange>> expected = takeExpected();
        if (!expected)
            break;
        const LoadRange &range = expected->second;
        ensureRules();
        answer(range.from.toUTC(), range.to.toUTC(), rangeCalendarIds(range), range.childRows, nullptr);
        ensureCalendars();
        emit loadedAhead(expected->first, range);
        if (timer.elapsed() >= loadAheadBudgetMs) {
            more = true;
            break;
        }
    }
    if (more) {
        m_loadAheadTimer->start();
        return;
    }
    // Everything expected is kept: the old answers go now, those expected last.
    m_cache->trimRanges(nullptr, maxKeptRanges, maxKeptOccurrences, [this](const CacheRange &range) {
        for (const ExpectedLoads &loads : m_expected) {
            for (const LoadRange &expected : loads.ranges) {
                if (expected.from.toMSecsSinceEpoch() == range.fromMs && expected.to.toMSecsSinceEpoch() == range.toMs
                    && expected.childRows == range.childRows)
                    return true;
            }
        }
        return false;
    });
}
