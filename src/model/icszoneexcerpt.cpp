/*
 * Reads one VTIMEZONE into blocks of lines plus a single list of onsets sorted by UTC time, then
 * writes shortened copies of it for given time spans. fromComponent() does the parsing once: it
 * takes the values out of the RDATE lines and ties each to its block and line. excerpt() finds its
 * span in the sorted list by binary search, marks the blocks it needs and puts the chosen values
 * back into their lines. It changes nothing in the object, so one parsed component can serve many
 * events.
 */
#include "model/icszoneexcerpt.h"

#include "model/icalsyntax.h"
#include "model/recurrence.h"

#include <algorithm>
#include <limits>
#include <optional>

using namespace IcsSyntax;

namespace {

// Onsets one event keeps: sixty years of two changes a year.
constexpr qsizetype MaxExcerptOnsets = 128;
// Lines longer than this (a property nobody reads, kilobytes long) are left out of an excerpt.
constexpr qsizetype MaxExcerptLine = 998;
// Four hundred days, longer than any year: a yearly rule whose UNTIL lies up to this far before
// the span is still kept, as its last onset may be the one in force when the span starts.
constexpr qint64 YearMs = qint64(400) * 86400 * 1000;
const QLatin1StringView Crlf("\r\n");

// A wall time ("yyyyMMddTHHmmss" or a date, a trailing "Z" ignored) as ms since the epoch
// of its digits read as UTC; none when unreadable.
std::optional<qint64> wallMs(QStringView value)
{
    value = value.trimmed();
    if (value.endsWith(QLatin1Char('Z')))
        value.chop(1);
    ZoneCache noZones;
    // The added "Z" has the digits read as UTC, so the user's own time zone cannot shift them; the
    // observance's offset is taken off later.
    const QString utcDigits = value.size() == 8 ? value.toString() : value.toString() + QLatin1Char('Z');
    const QDateTime wall = parseDateTime(utcDigits, {}, noZones, nullptr);
    if (!wall.isValid())
        return std::nullopt;
    return wall.toMSecsSinceEpoch();
}

// "+hhmm[ss]" as seconds; 0 when unreadable (the excerpt only needs an order of the values).
int offsetOf(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 5)
        return 0;
    const int sign = text.front() == QLatin1Char('-') ? -1 : 1;
    const int hours = text.sliced(1, 2).toInt();
    const int minutes = text.sliced(3, 2).toInt();
    const int seconds = text.size() >= 7 ? text.sliced(5, 2).toInt() : 0;
    // The sign covers the minutes and seconds too: "-0330" gives -(3 * 3600 + 30 * 60) = -12600.
    return sign * (hours * 3600 + minutes * 60 + seconds);
}

} // namespace

IcsZoneExcerpt IcsZoneExcerpt::fromComponent(const QStringList &lines)
{
    IcsZoneExcerpt result;
    std::optional<Block> current;
    // The texts are views into the strings of `lines`, which outlive the loop.
    QList<std::pair<int, QStringView>> pending;  // the current block's values: RDATE line or -1, text
    int offsetFrom = 0;
    QString dtstart;
    int depth = 0;
    LineView view;
    for (const QString &line : lines) {
        splitContentLine(line, view);
        if (!current) {
            if (view.isName(u"BEGIN") && (equalsIgnoringCase(view.value.trimmed(), QLatin1StringView("STANDARD"))
                                          || equalsIgnoringCase(view.value.trimmed(), QLatin1StringView("DAYLIGHT")))) {
                current = Block();
                current->lines.append(line);
                current->isRdate.append(false);
                pending.clear();
                offsetFrom = 0;
                dtstart.clear();
                depth = 0;
            } else if (!view.isName(u"END") || !equalsIgnoringCase(view.value.trimmed(), QLatin1StringView("VTIMEZONE"))) {
                // The END:VTIMEZONE line is not kept here, because excerpt() writes its own after
                // the blocks.
                result.m_head.append(line);
            }
            continue;
        }
        const bool isRdate = depth == 0 && view.isName(u"RDATE");
        if (isRdate) {
            // The value is the tail of the line, so the colon stands just before it:
            // "RDATE:20200101T000000" has 21 characters, 15 of them value, which puts the colon at
            // 5 and keeps "RDATE:".
            const qsizetype colon = line.size() - view.value.size() - 1;
            current->lines.append(line.first(colon + 1));
            for (const QStringView item : view.value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                pending.append({int(current->lines.size() - 1), item});
        } else {
            current->lines.append(line);
        }
        // One entry for each entry of `lines`; excerpt() reads both lists with the same index.
        current->isRdate.append(isRdate);
        if (view.isName(u"BEGIN")) {
            ++depth;
        } else if (view.isName(u"END")) {
            if (depth > 0) {
                --depth;
                continue;
            }
            const int block = int(result.m_blocks.size());
            // Times are converted only at the block's END, since TZOFFSETFROM may follow DTSTART
            // or RDATE. A wall time of 02:00 with +0100 becomes 01:00 UTC. Of a period, only the
            // part before the slash counts.
            const auto atOf = [&](QStringView value) -> std::optional<qint64> {
                const std::optional<qint64> wall = wallMs(value.split(QLatin1Char('/')).first());
                return wall ? std::optional<qint64>(*wall - qint64(offsetFrom) * 1000) : std::nullopt;
            };
            const std::optional<qint64> first = atOf(dtstart);
            // A block without a readable DTSTART is dropped with its RDATEs. Values and block are
            // added in this one branch, so `block` stays the right index into m_blocks.
            if (first) {
                current->firstAtMs = *first;
                result.m_values.append({*first, block, -1, QString()});
                for (const auto &[lineIndex, text] : std::as_const(pending)) {
                    if (const std::optional<qint64> at = atOf(text))
                        result.m_values.append({*at, block, lineIndex, text.trimmed().toString()});
                }
                result.m_blocks.append(*current);
            }
            current.reset();
        } else if (depth == 0 && view.isName(u"DTSTART")) {
            dtstart = view.value.toString();
        } else if (depth == 0 && view.isName(u"TZOFFSETFROM")) {
            offsetFrom = offsetOf(view.value);
        } else if (depth == 0 && view.isName(u"RRULE")) {
            current->hasRule = true;
            const RecurrenceRule rule = parseRRule(view.value.toString());
            // A rule without an end gets the largest time, so the check in excerpt() never takes
            // it for ended.
            current->ruleEndMs = rule.until.isValid() ? rule.until.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        }
    }
    // excerpt() searches this list by halves and depends on the order.
    std::stable_sort(result.m_values.begin(), result.m_values.end(),
                     [](const Value &a, const Value &b) { return a.atMs < b.atMs; });
    return result;
}

QString IcsZoneExcerpt::excerpt(const QDateTime &from, const QDateTime &to) const
{
    const qint64 fromMs = from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 toMs = to.isValid() ? to.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    // The onset in force at `from`, then those up to `to`.
    const auto after = std::upper_bound(m_values.cbegin(), m_values.cend(), fromMs,
                                        [](qint64 t, const Value &value) { return t < value.atMs; });
    // Steps back from the first onset after `from` to the one in force: with onsets at 10, 20 and
    // 30 and `from` at 25, it starts at 20. When `from` precedes them all, it starts at the
    // earliest.
    qsizetype first = after == m_values.cbegin() ? 0 : std::distance(m_values.cbegin(), after) - 1;
    QList<QList<QStringList>> kept(m_blocks.size());  // per block, per line: the values kept
    QList<bool> keepBlock(m_blocks.size(), false);
    for (qsizetype i = first, taken = 0; i < m_values.size() && taken < MaxExcerptOnsets; ++i, ++taken) {
        const Value &value = m_values[i];
        // The first onset is taken even when it lies after `to`, so a component with any onsets
        // keeps at least one block.
        if (value.atMs > toMs && i > first)
            break;
        keepBlock[value.block] = true;
        if (value.line >= 0) {
            QList<QStringList> &lines = kept[value.block];
            // Sized only once an RDATE value is kept; a block kept for its DTSTART or rule alone
            // has an empty list here, hence the size check when writing.
            if (lines.size() < m_blocks[value.block].lines.size())
                lines.resize(m_blocks[value.block].lines.size());
            lines[value.line].append(value.text);
        }
    }
    // Yearly rules that can start within the span.
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        const Block &block = m_blocks[b];
        if (block.hasRule && block.firstAtMs <= toMs && block.ruleEndMs >= fromMs - YearMs)
            keepBlock[b] = true;
    }
    QString out;
    for (const QString &line : m_head) {
        if (line.size() <= MaxExcerptLine)
            out += line + Crlf;
    }
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (!keepBlock[b])
            continue;
        const Block &block = m_blocks[b];
        for (qsizetype l = 0; l < block.lines.size(); ++l) {
            if (block.isRdate[l]) {
                // An RDATE line none of whose values were kept is left out whole, rather than
                // written without a value.
                if (l < kept[b].size() && !kept[b][l].isEmpty())
                    out += block.lines[l] + kept[b][l].join(QLatin1Char(',')) + Crlf;
            } else if (block.lines[l].size() <= MaxExcerptLine) {
                out += block.lines[l] + Crlf;
            }
        }
    }
    out += QStringLiteral("END:VTIMEZONE\r\n");
    return out;
}
