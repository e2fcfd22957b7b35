#include "model/icszonerules.h"

#include "model/icalsyntax.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

using namespace IcsSyntax;

namespace {

// Bounds on what one component keeps. Real ones hold a handful of observances; one that lists
// its history holds a few hundred onsets.
constexpr qsizetype MaxKeptOnsets = 20000;
constexpr qsizetype MaxReadOnsets = 65536;
constexpr qsizetype MaxRules = 16;
// A zone's clock changes a few times a year at most; a rule that may start more often (every
// day, every second) is not a zone's. "The Sunday on or after the 8th" takes seven days.
constexpr int MaxRuleStartsPerYear = 16;
constexpr int MaxCachedYears = 512;
// One start of a yearly rule lies within any span of this many days.
constexpr int YearSearchDays = 400;
constexpr qint64 Day = 86400;
constexpr qint64 MsPerSecond = 1000;
constexpr qint64 DayMs = 86400 * MsPerSecond;

// "+hhmm" or "-hhmmss" as seconds east of UTC; none when unreadable or beyond a day.
std::optional<int> offsetSeconds(QStringView text)
{
    text = text.trimmed();
    if (text.size() != 5 && text.size() != 7)
        return std::nullopt;
    const QChar sign = text.front();
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    for (qsizetype i = 1; i < text.size(); i += 2) {
        const QChar high = text[i];
        const QChar low = text[i + 1];
        if (!high.isDigit() || !low.isDigit() || high.unicode() > '9' || low.unicode() > '9')
            return std::nullopt;
        parts[(i - 1) / 2] = (high.unicode() - '0') * 10 + (low.unicode() - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    const int seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return sign == QLatin1Char('-') ? -seconds : seconds;
}

// A wall time ("yyyyMMddTHHmmss", a trailing "Z" ignored) held as UTC digits; never read in
// local time, where it might fall into a gap of the user's own clock.
QDateTime wallTime(QStringView value)
{
    value = value.trimmed();
    if (value.endsWith(QLatin1Char('Z')))
        value.chop(1);
    ZoneCache noZones;
    const QString utcDigits = value.size() == 8 ? value.toString() : value.toString() + QLatin1Char('Z');
    return parseDateTime(utcDigits, {}, noZones, nullptr);
}

// The most starts a yearly rule can make in one year.
qint64 mostStartsPerYear(const RecurrenceRule &rule)
{
    if (!rule.byWeekNo.isEmpty())
        return std::numeric_limits<qint64>::max();
    qint64 days = 1;
    if (!rule.byYearDay.isEmpty()) {
        days = rule.byYearDay.size();
    } else {
        qint64 perMonth = 1;
        if (!rule.byMonthDay.isEmpty()) {
            perMonth = rule.byMonthDay.size();
        } else if (!rule.byDay.isEmpty()) {
            perMonth = 0;
            for (const QString &day : rule.byDay)
                perMonth += day.size() > 2 ? 1 : 5;
        }
        const bool everyMonth = rule.byMonth.isEmpty() && (!rule.byMonthDay.isEmpty() || !rule.byDay.isEmpty());
        days = perMonth * (rule.byMonth.isEmpty() ? (everyMonth ? 12 : 1) : rule.byMonth.size());
        if (rule.byMonth.isEmpty() && rule.byMonthDay.isEmpty() && !rule.byDay.isEmpty())
            days = std::max<qint64>(days, 53);
    }
    qint64 starts = days * std::max<qsizetype>(1, rule.byHour.size()) * std::max<qsizetype>(1, rule.byMinute.size())
        * std::max<qsizetype>(1, rule.bySecond.size());
    if (!rule.bySetPos.isEmpty())
        starts = std::min<qint64>(starts, rule.bySetPos.size());
    return starts;
}

qint64 yearStartMs(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

IcsZoneRules IcsZoneRules::fromComponent(const QStringList &lines)
{
    struct Observance
    {
        bool isStandard = true;
        QDateTime firstOnset;  // wall time, as UTC digits
        int offsetFrom = 0;
        int offsetTo = 0;
        QString rule;
        QList<QDateTime> extraOnsets;
    };
    IcsZoneRules rules;
    auto data = std::make_shared<Data>();
    std::optional<Observance> current;
    bool hasFrom = false;
    bool hasTo = false;
    qsizetype readOnsets = 0;
    // Onsets with the offset before them, to find the offset in force before the earliest kept.
    struct Read
    {
        qint64 atMs;
        int offsetFrom;
        int offsetTo;
    };
    QList<Read> read;
    QList<std::pair<Rule, int>> ruleCandidates;
    qint64 latestStandard = std::numeric_limits<qint64>::min();
    qint64 latestAny = std::numeric_limits<qint64>::min();
    std::optional<int> standardOffset;
    int anyOffset = 0;
    const auto finish = [&](const Observance &observance) {
        const qint64 firstAt = observance.firstOnset.toMSecsSinceEpoch() - observance.offsetFrom * MsPerSecond;
        if (observance.isStandard && firstAt >= latestStandard) {
            latestStandard = firstAt;
            standardOffset = observance.offsetTo;
        }
        if (firstAt >= latestAny) {
            latestAny = firstAt;
            anyOffset = observance.offsetTo;
        }
        read.append({firstAt, observance.offsetFrom, observance.offsetTo});
        for (const QDateTime &wall : observance.extraOnsets)
            read.append({wall.toMSecsSinceEpoch() - observance.offsetFrom * MsPerSecond, observance.offsetFrom,
                         observance.offsetTo});
        if (!observance.rule.isEmpty()) {
            Rule rule;
            rule.rule = parseRRule(observance.rule);
            rule.firstWall = observance.firstOnset;
            rule.offsetFrom = observance.offsetFrom;
            rule.offsetTo = observance.offsetTo;
            rule.firstAtMs = firstAt;
            ruleCandidates.append({rule, int(ruleCandidates.size())});
        }
    };
    LineView view;
    for (const QString &line : lines) {
        splitContentLine(line, view);
        if (view.isName(u"BEGIN")) {
            const QStringView kind = view.value.trimmed();
            if (equalsIgnoringCase(kind, QLatin1StringView("STANDARD")) || equalsIgnoringCase(kind, QLatin1StringView("DAYLIGHT"))) {
                current = Observance();
                current->isStandard = equalsIgnoringCase(kind, QLatin1StringView("STANDARD"));
                hasFrom = hasTo = false;
            }
            continue;
        }
        if (view.isName(u"END")) {
            if (current && current->firstOnset.isValid() && hasTo) {
                if (!hasFrom)
                    current->offsetFrom = current->offsetTo;
                finish(*current);
            }
            current.reset();
            continue;
        }
        if (!current) {
            if (view.isName(u"TZID"))
                rules.m_id = unquoted(view.value.trimmed()).toString();
            else if (view.isName(u"X-LIC-LOCATION"))
                rules.m_location = view.value.trimmed().toString();
            continue;
        }
        if (view.isName(u"DTSTART")) {
            current->firstOnset = wallTime(view.value);
        } else if (view.isName(u"TZOFFSETFROM")) {
            if (const std::optional<int> offset = offsetSeconds(view.value)) {
                current->offsetFrom = *offset;
                hasFrom = true;
            }
        } else if (view.isName(u"TZOFFSETTO")) {
            if (const std::optional<int> offset = offsetSeconds(view.value)) {
                current->offsetTo = *offset;
                hasTo = true;
            }
        } else if (view.isName(u"RRULE")) {
            // Clocks change once or twice a year; a rule of any other kind is no zone's.
            const RecurrenceRule rule = parseRRule(view.value.toString());
            if (rule.freq == QLatin1String("YEARLY") && mostStartsPerYear(rule) <= MaxRuleStartsPerYear)
                current->rule = view.value.toString();
        } else if (view.isName(u"RDATE")) {
            for (const QStringView item : view.value.split(QLatin1Char(','))) {
                if (readOnsets >= MaxReadOnsets)
                    break;
                ++readOnsets;
                const QDateTime onset = wallTime(item.split(QLatin1Char('/')).first());
                if (onset.isValid())
                    current->extraOnsets.append(onset);
            }
        }
    }
    if (read.isEmpty())
        return rules;

    std::stable_sort(ruleCandidates.begin(), ruleCandidates.end(),
                     [](const auto &a, const auto &b) { return a.first.firstAtMs < b.first.firstAtMs; });
    for (qsizetype i = std::max<qsizetype>(0, ruleCandidates.size() - MaxRules); i < ruleCandidates.size(); ++i) {
        const Rule &rule = ruleCandidates[i].first;
        data->rules.append(rule);
        // A rule that ends leaves its last offset in force: its last onset is kept with the others.
        QList<QDateTime> starts;
        if (rule.rule.until.isValid()) {
            const QDateTime end = rule.rule.until.addSecs(Day + rule.offsetFrom);
            starts = generateOccurrenceStarts(rule.rule, rule.firstWall, end,
                                              end.addDays(-qint64(YearSearchDays) * std::max(1, rule.rule.interval)));
        } else if (rule.rule.count > 0) {
            starts = generateOccurrenceStarts(rule.rule, rule.firstWall, QDateTime());
        }
        if (!starts.isEmpty())
            read.append({starts.last().toMSecsSinceEpoch() - rule.offsetFrom * MsPerSecond, rule.offsetFrom, rule.offsetTo});
    }

    // The latest onsets define the years events use; the oldest of a long history go first.
    std::stable_sort(read.begin(), read.end(), [](const Read &a, const Read &b) { return a.atMs < b.atMs; });
    const qsizetype firstKept = std::max<qsizetype>(0, read.size() - MaxKeptOnsets);
    data->initialOffset = read[firstKept].offsetFrom;
    for (qsizetype i = firstKept; i < read.size(); ++i)
        data->onsets.append({read[i].atMs, read[i].offsetTo});

    data->offsets.append(data->initialOffset);
    const auto addOffset = [&](int offset) {
        if (!data->offsets.contains(offset))
            data->offsets.append(offset);
    };
    for (const Onset &onset : std::as_const(data->onsets))
        addOffset(onset.offsetTo);
    for (const Rule &rule : std::as_const(data->rules)) {
        addOffset(rule.offsetFrom);
        addOffset(rule.offsetTo);
    }
    data->standardOffset = standardOffset.value_or(anyOffset);
    rules.m_data = std::move(data);
    return rules;
}

QList<IcsZoneRules::Onset> IcsZoneRules::ruleOnsetsOf(int year) const
{
    {
        const std::lock_guard lock(m_data->mutex);
        const auto found = m_data->ruleOnsetsByYear.constFind(year);
        if (found != m_data->ruleOnsetsByYear.constEnd())
            return *found;
    }
    QList<Onset> onsets;
    const qint64 fromMs = yearStartMs(year);
    const qint64 toMs = yearStartMs(year + 1);
    for (const Rule &rule : m_data->rules) {
        if (rule.firstAtMs >= toMs)
            continue;
        // Onsets are wall times of the offset before them.
        const QDateTime wallFrom = QDateTime::fromMSecsSinceEpoch(fromMs + rule.offsetFrom * MsPerSecond, Qt::UTC);
        const QDateTime wallTo = QDateTime::fromMSecsSinceEpoch(toMs + rule.offsetFrom * MsPerSecond, Qt::UTC);
        for (const QDateTime &wall : generateOccurrenceStarts(rule.rule, rule.firstWall, wallTo, wallFrom)) {
            const qint64 atMs = wall.toMSecsSinceEpoch() - rule.offsetFrom * MsPerSecond;
            if (atMs >= fromMs && atMs < toMs)
                onsets.append({atMs, rule.offsetTo});
        }
    }
    std::stable_sort(onsets.begin(), onsets.end(), [](const Onset &a, const Onset &b) { return a.atMs < b.atMs; });
    const std::lock_guard lock(m_data->mutex);
    if (m_data->ruleOnsetsByYear.size() >= MaxCachedYears)
        m_data->ruleOnsetsByYear.clear();
    m_data->ruleOnsetsByYear.insert(year, onsets);
    return onsets;
}

QList<IcsZoneRules::Onset> IcsZoneRules::onsetsIn(qint64 fromMs, qint64 toMs) const
{
    QList<Onset> onsets;
    if (!m_data || fromMs >= toMs)
        return onsets;
    const auto byTime = [](const Onset &onset, qint64 atMs) { return onset.atMs < atMs; };
    const QList<Onset> &fixed = m_data->onsets;
    for (auto it = std::lower_bound(fixed.cbegin(), fixed.cend(), fromMs, byTime); it != fixed.cend() && it->atMs < toMs; ++it)
        onsets.append(*it);
    if (!m_data->rules.isEmpty()) {
        const int firstYear = QDateTime::fromMSecsSinceEpoch(fromMs, Qt::UTC).date().year();
        const int lastYear = QDateTime::fromMSecsSinceEpoch(toMs - 1, Qt::UTC).date().year();
        for (int year = firstYear; year <= lastYear; ++year) {
            for (const Onset &onset : ruleOnsetsOf(year)) {
                if (onset.atMs >= fromMs && onset.atMs < toMs)
                    onsets.append(onset);
            }
        }
    }
    std::stable_sort(onsets.begin(), onsets.end(), [](const Onset &a, const Onset &b) { return a.atMs < b.atMs; });
    return onsets;
}

int IcsZoneRules::offsetAtMs(qint64 atMs) const
{
    if (!m_data)
        return 0;
    std::optional<Onset> latest;
    const QList<Onset> &fixed = m_data->onsets;
    const auto after = std::upper_bound(fixed.cbegin(), fixed.cend(), atMs,
                                        [](qint64 t, const Onset &onset) { return t < onset.atMs; });
    if (after != fixed.cbegin())
        latest = *std::prev(after);
    if (!m_data->rules.isEmpty()) {
        // The latest rule onset lies in this UTC year or the one before.
        const int year = QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC).date().year();
        for (const int y : {year, year - 1}) {
            const QList<Onset> onsets = ruleOnsetsOf(y);
            const auto ruleAfter = std::upper_bound(onsets.cbegin(), onsets.cend(), atMs,
                                                    [](qint64 t, const Onset &onset) { return t < onset.atMs; });
            if (ruleAfter != onsets.cbegin()) {
                const Onset &candidate = *std::prev(ruleAfter);
                if (!latest || candidate.atMs > latest->atMs)
                    latest = candidate;
                break;
            }
        }
    }
    return latest ? latest->offsetTo : m_data->initialOffset;
}

int IcsZoneRules::offsetAt(const QDateTime &instant) const
{
    return offsetAtMs(instant.toMSecsSinceEpoch());
}

QDateTime IcsZoneRules::instantOf(const QDate &date, const QTime &time) const
{
    const QDateTime wall(date, time, Qt::UTC);
    if (!m_data)
        return wall.toOffsetFromUtc(0);
    const qint64 wallMs = wall.toMSecsSinceEpoch();
    const auto [least, largest] = std::minmax_element(m_data->offsets.cbegin(), m_data->offsets.cend());
    // The instant lies in [wall - largest, wall - least]; the offsets that can be in force
    // there are the one at its start and those of the changes within it.
    const qint64 spanFrom = wallMs - *largest * MsPerSecond;
    const qint64 spanTo = wallMs - *least * MsPerSecond;
    QList<int> candidates{offsetAtMs(spanFrom)};
    for (const Onset &onset : onsetsIn(spanFrom, spanTo + 1)) {
        if (!candidates.contains(onset.offsetTo))
            candidates.append(onset.offsetTo);
    }
    std::optional<qint64> first;
    for (const int offset : std::as_const(candidates)) {
        const qint64 candidate = wallMs - offset * MsPerSecond;
        if (offsetAtMs(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    // Skipped by a change: read with the offset in force before it.
    const qint64 atMs = first ? *first : wallMs - candidates.first() * MsPerSecond;
    return QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC).toOffsetFromUtc(offsetAtMs(atMs));
}

int IcsZoneRules::standardOffset() const
{
    return m_data ? m_data->standardOffset : 0;
}

bool IcsZoneRules::matches(const QTimeZone &zone, const QDateTime &from, const QDateTime &to) const
{
    if (!zone.isValid() || !isValid())
        return false;
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    // Both offsets change only at their transitions: equal at the start and after each change
    // of either, they are equal throughout.
    QList<qint64> changes{fromMs};
    for (const Onset &onset : onsetsIn(fromMs, toMs))
        changes.append(onset.atMs);
    for (const QTimeZone::OffsetData &transition : zone.transitions(from, to))
        changes.append(transition.atUtc.toMSecsSinceEpoch());
    for (const qint64 atMs : std::as_const(changes)) {
        if (atMs >= fromMs && atMs < toMs
            && offsetAtMs(atMs) != zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC)))
            return false;
    }
    return true;
}

namespace {

// An offset as a POSIX rule writes it: hours west of UTC, then minutes and seconds when needed.
QString posixOffset(int secondsEast)
{
    const int west = -secondsEast;
    const int magnitude = std::abs(west);
    QString out = (west < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 3600);
    if (magnitude % 3600 != 0)
        out += QStringLiteral(":%1").arg((magnitude / 60) % 60, 2, 10, QLatin1Char('0'));
    if (magnitude % 60 != 0)
        out += QStringLiteral(":%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return out;
}

// A name for an offset ("<+01>", "<-0330>"), as the zone database names zones without one.
QString posixName(int secondsEast)
{
    const int magnitude = std::abs(secondsEast);
    QString out = QStringLiteral("<") + (secondsEast < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1").arg(magnitude / 3600, 2, 10, QLatin1Char('0'));
    if (magnitude % 3600 != 0)
        out += QStringLiteral("%1").arg((magnitude / 60) % 60, 2, 10, QLatin1Char('0'));
    return out + QLatin1Char('>');
}

// The first of seven days of the month in a row (the 2nd to the 8th: "the Sunday on or after the
// 2nd"), else 0.
int firstOfAWeek(const QList<int> &days)
{
    if (days.size() != 7)
        return 0;
    QList<int> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i] != sorted[0] + i)
            return 0;
    }
    return sorted[0] >= 1 && sorted[0] <= 22 ? sorted[0] : 0;
}

// "Mm.w.d/time" for a yearly rule that changes on the nth or last weekday of one month, or on a
// weekday on or after a day of it, at the wall time of `onset`; empty for any other rule. The
// Sunday on or after the 2nd is the day after the first Saturday: its time counts on from that
// Saturday's midnight ("M4.1.6/24").
QString posixChange(const RecurrenceRule &rule, const QDateTime &onset)
{
    if (rule.freq != QLatin1String("YEARLY") || rule.interval != 1 || rule.byMonth.size() != 1 || rule.byDay.size() != 1
        || !rule.byYearDay.isEmpty() || !rule.byWeekNo.isEmpty() || !rule.bySetPos.isEmpty())
        return {};
    const QString day = rule.byDay.first();
    int weekday = weekdayFromCode(QStringView(day).right(2));
    bool ok = false;
    int ordinal = day.left(day.size() - 2).toInt(&ok);
    int daysLater = 0;
    if (!rule.byMonthDay.isEmpty()) {
        const int first = firstOfAWeek(rule.byMonthDay);
        if (first == 0 || day.size() != 2)
            return {};
        ordinal = (first - 1) / 7 + 1;
        daysLater = (first - 1) % 7;
        weekday = weekday == 0 ? 0 : (weekday - 1 - daysLater + 7) % 7 + 1;
        ok = true;
    }
    if (weekday == 0 || !ok || !(ordinal == -1 || (ordinal >= 1 && ordinal <= 4)))
        return {};
    const QTime time = onset.time();
    QString out = QStringLiteral("M%1.%2.%3/%4")
                      .arg(rule.byMonth.first())
                      .arg(ordinal == -1 ? 5 : ordinal)
                      .arg(weekday % 7)
                      .arg(time.hour() + 24 * daysLater);
    if (time.minute() != 0 || time.second() != 0)
        out += QStringLiteral(":%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (time.second() != 0)
        out += QStringLiteral(":%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

QString IcsZoneRules::posixRule() const
{
    if (!isValid())
        return {};
    // The latest two yearly rules without an end, when they change to and fro between two
    // offsets: the one that changes to the standard offset (else to the smaller one) ends
    // daylight saving.
    QList<const Rule *> open;
    for (const Rule &rule : m_data->rules) {
        if (!rule.rule.until.isValid() && rule.rule.count == 0)
            open.append(&rule);
    }
    std::stable_sort(open.begin(), open.end(), [](const Rule *a, const Rule *b) { return a->firstAtMs < b->firstAtMs; });
    if (open.size() < 2) {
        const int offset = standardOffset();
        return posixName(offset) + posixOffset(offset);
    }
    const Rule *standard = open[open.size() - 2];
    const Rule *daylight = open.last();
    if (standard->offsetTo != daylight->offsetFrom || daylight->offsetTo != standard->offsetFrom
        || standard->offsetTo == daylight->offsetTo)
        return {};
    const bool swapped = daylight->offsetTo == standardOffset()
        || (standard->offsetTo != standardOffset() && daylight->offsetTo < standard->offsetTo);
    if (swapped)
        std::swap(standard, daylight);
    const QString start = posixChange(daylight->rule, daylight->firstWall);
    const QString end = posixChange(standard->rule, standard->firstWall);
    if (start.isEmpty() || end.isEmpty())
        return {};
    return posixName(standard->offsetTo) + posixOffset(standard->offsetTo) + posixName(daylight->offsetTo)
        + posixOffset(daylight->offsetTo) + QLatin1Char(',') + start + QLatin1Char(',') + end;
}

QDateTime IcsZoneRules::firstOnset() const
{
    if (!isValid())
        return {};
    qint64 firstMs = std::numeric_limits<qint64>::max();
    if (!m_data->onsets.isEmpty())
        firstMs = m_data->onsets.first().atMs;
    for (const Rule &rule : m_data->rules)
        firstMs = std::min(firstMs, rule.firstAtMs);
    return QDateTime::fromMSecsSinceEpoch(firstMs, Qt::UTC);
}
