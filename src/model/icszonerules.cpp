#include "model/icszonerules.h"

#include "model/icalsyntax.h"
#include "model/recurrence.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

using namespace IcsSyntax;

namespace {

// Bounds on what one component may define; real ones hold a handful of each.
constexpr int MaxObservances = 16;
constexpr int MaxExtraOnsets = 64;
// One observance of a yearly rule begins within any span of this length.
constexpr qint64 YearSearchDays = 400;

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

} // namespace

IcsZoneRules IcsZoneRules::fromComponent(const QStringList &lines)
{
    IcsZoneRules rules;
    std::optional<Observance> current;
    bool hasFrom = false;
    bool hasTo = false;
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
            if (current && current->firstOnset.isValid() && hasTo && rules.m_observances.size() < MaxObservances) {
                if (!hasFrom)
                    current->offsetFrom = current->offsetTo;
                rules.m_observances.append(*current);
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
            // Clocks change once or twice a year; a rule of any other frequency is no zone's.
            if (parseRRule(view.value.toString()).freq == QLatin1String("YEARLY"))
                current->rule = view.value.toString();
        } else if (view.isName(u"RDATE")) {
            for (const QStringView item : view.value.split(QLatin1Char(','))) {
                if (current->extraOnsets.size() >= MaxExtraOnsets)
                    break;
                const QDateTime onset = wallTime(item.split(QLatin1Char('/')).first());
                if (onset.isValid())
                    current->extraOnsets.append(onset);
            }
        }
    }
    return rules;
}

QList<QDateTime> IcsZoneRules::onsetsIn(const Observance &observance, const QDateTime &from, const QDateTime &to) const
{
    // Onsets are wall times of the offset before them.
    const QDateTime wallFrom = from.addSecs(observance.offsetFrom);
    const QDateTime wallTo = to.addSecs(observance.offsetFrom);
    QList<QDateTime> walls;
    if (observance.rule.isEmpty()) {
        walls.append(observance.firstOnset);
    } else {
        const RecurrenceRule rule = parseRRule(observance.rule);
        walls = generateOccurrenceStarts(rule, observance.firstOnset, wallTo, wallFrom);
    }
    walls.append(observance.extraOnsets);
    QList<QDateTime> onsets;
    for (const QDateTime &wall : std::as_const(walls)) {
        if (wall >= wallFrom && wall < wallTo)
            onsets.append(wall.addSecs(-observance.offsetFrom));
    }
    return onsets;
}

QDateTime IcsZoneRules::latestOnset(const Observance &observance, const QDateTime &instant) const
{
    QDateTime latest;
    const auto consider = [&](const QDateTime &wall) {
        const QDateTime onset = wall.addSecs(-observance.offsetFrom);
        if (onset <= instant && (!latest.isValid() || onset > latest))
            latest = onset;
    };
    consider(observance.firstOnset);
    for (const QDateTime &wall : observance.extraOnsets)
        consider(wall);
    if (!observance.rule.isEmpty() && observance.firstOnset.addSecs(-observance.offsetFrom) <= instant) {
        // A yearly rule begins once within any 400 days before its end (the instant, or its UNTIL).
        const RecurrenceRule rule = parseRRule(observance.rule);
        QDateTime end = instant.addSecs(1);
        if (rule.until.isValid() && rule.until.addDays(1) < end)
            end = rule.until.addDays(1);
        for (const QDateTime &onset : onsetsIn(observance, end.addDays(-YearSearchDays), end))
            consider(onset.addSecs(observance.offsetFrom));
    }
    return latest;
}

int IcsZoneRules::offsetAt(const QDateTime &instant) const
{
    const Observance *inForce = nullptr;
    QDateTime inForceSince;
    for (const Observance &observance : m_observances) {
        const QDateTime onset = latestOnset(observance, instant);
        if (onset.isValid() && (!inForceSince.isValid() || onset > inForceSince)) {
            inForce = &observance;
            inForceSince = onset;
        }
    }
    if (inForce)
        return inForce->offsetTo;
    // Before every onset: the offset the earliest observance changes from.
    const auto earliest = std::min_element(m_observances.cbegin(), m_observances.cend(),
                                           [](const Observance &a, const Observance &b) {
                                               return a.firstOnset < b.firstOnset;
                                           });
    return earliest == m_observances.cend() ? 0 : earliest->offsetFrom;
}

QDateTime IcsZoneRules::instantOf(const QDate &date, const QTime &time) const
{
    const QDateTime wall(date, time, Qt::UTC);
    QList<int> offsets;
    for (const Observance &observance : m_observances) {
        for (const int offset : {observance.offsetFrom, observance.offsetTo}) {
            if (!offsets.contains(offset))
                offsets.append(offset);
        }
    }
    QDateTime first;
    for (const int offset : std::as_const(offsets)) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (offsetAt(candidate) == offset && (!first.isValid() || candidate < first))
            first = candidate;
    }
    if (!first.isValid()) {
        // Skipped by a change: read with the offset in force before it.
        const int largest = offsets.isEmpty() ? 0 : *std::max_element(offsets.cbegin(), offsets.cend());
        first = wall.addSecs(-offsetAt(wall.addSecs(-largest)));
    }
    return first.toOffsetFromUtc(offsetAt(first));
}

int IcsZoneRules::standardOffset() const
{
    const Observance *latest = nullptr;
    for (const Observance &observance : m_observances) {
        if (!latest || (observance.isStandard && !latest->isStandard)
            || (observance.isStandard == latest->isStandard && observance.firstOnset > latest->firstOnset))
            latest = &observance;
    }
    return latest ? latest->offsetTo : 0;
}

bool IcsZoneRules::matches(const QTimeZone &zone, const QDateTime &from, const QDateTime &to) const
{
    if (!zone.isValid() || !isValid())
        return false;
    // The offsets of these rules over the span: the one in force at its start, then each onset.
    QList<std::pair<QDateTime, int>> onsets;
    for (const Observance &observance : m_observances) {
        for (const QDateTime &at : onsetsIn(observance, from, to))
            onsets.append({at, observance.offsetTo});
    }
    std::stable_sort(onsets.begin(), onsets.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const int atStart = offsetAt(from);
    const auto ownOffset = [&](const QDateTime &at) {
        const auto after = std::upper_bound(onsets.cbegin(), onsets.cend(), at,
                                            [](const QDateTime &t, const auto &onset) { return t < onset.first; });
        return after == onsets.cbegin() ? atStart : std::prev(after)->second;
    };
    // Both offsets change only at their transitions: equal at the start and after each change
    // of either, they are equal throughout.
    QList<QDateTime> changes{from};
    for (const auto &onset : std::as_const(onsets))
        changes.append(onset.first);
    for (const QTimeZone::OffsetData &transition : zone.transitions(from, to))
        changes.append(transition.atUtc);
    for (const QDateTime &at : std::as_const(changes)) {
        if (at >= from && at < to && ownOffset(at) != zone.offsetFromUtc(at))
            return false;
    }
    return true;
}
