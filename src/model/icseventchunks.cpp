#include "model/icseventchunks.h"

#include "model/icalsyntax.h"

#include <algorithm>
#include <limits>

using namespace IcsSyntax;

namespace {

constexpr QStringView ChunkHeader(u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
constexpr QStringView ChunkTrailer(u"END:VCALENDAR\r\n");
constexpr QStringView LineEnd(u"\r\n");
// Words of the bit set of UIDs seen: 2^20 bits, 128 KiB, few shared bits below about 50,000 UIDs.
constexpr size_t SeenWords = size_t(1) << 14;
// Zone definitions are small; one that claims more is left out.
constexpr qsizetype MaxZoneText = 1 << 20;

// The same test the reader makes: the whole logical line, names compared without case.
bool isLine(QStringView line, QLatin1StringView expected)
{
    return line.size() == expected.size() && equalsIgnoringCase(line, expected);
}

// Where the text can be cut without splitting a logical line: after the last line end at or
// after `from` whose next character is known and does not continue the line; -1 when none.
qsizetype lastCompleteLineEnd(QStringView text, qsizetype from)
{
    for (qsizetype i = text.size() - 2; i >= from; --i) {
        if (text[i] != QLatin1Char('\n'))
            continue;
        const QChar next = text[i + 1];
        if (next != QLatin1Char(' ') && next != QLatin1Char('\t'))
            return i + 1;
    }
    return -1;
}

// The reader's test of a property name: ASCII letters in any case; any other character
// outside ASCII makes it a name the reader does not know.
bool isName(QStringView name, QLatin1StringView upper)
{
    if (name.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c > 0x7f)
            return false;
        const char16_t folded = (c >= 'a' && c <= 'z') ? char16_t(c - 'a' + 'A') : c;
        if (folded != char16_t(uchar(upper[i].toLatin1())))
            return false;
    }
    return true;
}

} // namespace

void IcsScatteredSeries::add(QStringView uid)
{
    const size_t key = qHash(uid, 0);
    const int number = m_events++;
    if (number > 0 && key == m_previousKey) {
        if (m_previousKept)
            m_lastEvent.insert(key, number);
        return;
    }
    m_previousKey = key;
    if (m_seen.empty())
        m_seen.assign(SeenWords, 0);
    quint64 &word = m_seen[(key >> 6) & (SeenWords - 1)];
    const quint64 bit = quint64(1) << (key & 63);
    m_previousKept = (word & bit) != 0;
    word |= bit;
    if (m_previousKept)
        m_lastEvent.insert(key, number);
}

void IcsScatteredSeries::finish()
{
    m_seen = std::vector<quint64>();
    m_lastEvent.squeeze();
}

int IcsScatteredSeries::lastEventOf(QStringView uid) const
{
    if (m_lastEvent.isEmpty())
        return -1;
    return m_lastEvent.value(qHash(uid, 0), -1);
}

int countIcsEvents(QStringView text, IcsScatteredSeries *series)
{
    int count = 0;
    bool inside = false;
    int depth = 0;  // of components nested in the event
    QString uid;
    LineReader lines(text);
    QStringView line;
    LineView view;
    while (lines.next(line)) {
        // Whole lines first, as the reader tests them: a new VEVENT starts over, its end counts.
        if (isLine(line, QLatin1StringView("BEGIN:VEVENT"))) {
            inside = true;
            depth = 0;
            uid.clear();
            continue;
        }
        if (!inside)
            continue;
        if (isLine(line, QLatin1StringView("END:VEVENT"))) {
            inside = false;
            if (!uid.isEmpty()) {
                ++count;
                if (series)
                    series->add(uid);
            }
            continue;
        }
        splitContentLine(line, view);
        if (isName(view.name, QLatin1StringView("BEGIN"))) {
            if (depth < std::numeric_limits<int>::max())
                ++depth;
        } else if (isName(view.name, QLatin1StringView("END"))) {
            if (depth > 0)
                --depth;
        } else if (depth == 0 && isName(view.name, QLatin1StringView("UID"))) {
            uid = unescapeText(view.value);
        }
    }
    return count;
}

IcsEventChunker::IcsEventChunker(int eventsPerChunk, const QString &timeZones, const IcsScatteredSeries &scattered,
                                 const QSet<QString> &damagedSeries)
    : m_eventsPerChunk(qMax(1, eventsPerChunk))
    , m_zonesForChunks(timeZones)
    , m_scattered(scattered)
    , m_leftOutSeries(damagedSeries)
{
    // Each definition by its TZID, the first of a name as the reader takes it.
    LineReader lines(m_zonesForChunks);
    QStringView line;
    LineView view;
    qsizetype begin = -1;
    QString id;
    int depth = 0;
    while (lines.next(line)) {
        splitContentLine(line, view);
        if (begin < 0) {
            if (isName(view.name, QLatin1StringView("BEGIN"))
                && equalsIgnoringCase(view.value, QLatin1StringView("VTIMEZONE"))) {
                begin = lines.lineStart();
                id.clear();
                depth = 0;
            }
        } else if (isName(view.name, QLatin1StringView("BEGIN"))) {
            ++depth;
        } else if (isName(view.name, QLatin1StringView("END")) && depth > 0) {
            --depth;
        } else if (isName(view.name, QLatin1StringView("END"))) {
            const qsizetype lineEnd = m_zonesForChunks.indexOf(u'\n', lines.lineEnd());
            const qsizetype end = lineEnd < 0 ? m_zonesForChunks.size() : lineEnd + 1;
            if (!id.isEmpty() && !m_zoneById.contains(id))
                m_zoneById.insert(id, QStringView(m_zonesForChunks).sliced(begin, end - begin));
            begin = -1;
        } else if (depth == 0 && isName(view.name, QLatin1StringView("TZID"))) {
            id = unquoted(view.value.trimmed()).toString();
        }
    }
}

QStringList IcsEventChunker::append(QStringView text)
{
    QStringList chunks;
    // Only the new text (and the character before it) can hold a new place to cut.
    const qsizetype from = qMax(m_scanned, m_buffer.size() - 1);
    m_buffer.append(text);
    const qsizetype end = lastCompleteLineEnd(m_buffer, from);
    if (end > m_scanned)
        scan(end, false, chunks);
    compact();
    return chunks;
}

QStringList IcsEventChunker::finish()
{
    QStringList chunks;
    scan(m_buffer.size(), true, chunks);
    // An event still open at the end of the text never ended.
    if (m_eventStart >= 0)
        noteDamage(m_eventLine, m_eventUid);
    // Series whose last VEVENT never came (the text is not the one the first pass read).
    QList<HeldSeries> held = m_held.values();
    m_held.clear();
    std::sort(held.begin(), held.end(), [](const HeldSeries &a, const HeldSeries &b) { return a.first < b.first; });
    for (const HeldSeries &series : std::as_const(held))
        addToChunk(series.text, series.events, QString(), chunks);
    if (m_chunkEvents > 0)
        takeChunk(chunks);
    m_buffer.clear();
    m_scanned = 0;
    m_countedTo = 0;
    m_eventStart = -1;
    m_zoneStart = -1;
    return chunks;
}

void IcsEventChunker::scan(qsizetype end, bool atEnd, QStringList &chunks)
{
    const QStringView part = QStringView(m_buffer).sliced(m_scanned, end - m_scanned);
    LineReader lines(part);
    QStringView line;
    // A text cut after a line end reads as one more, empty line; the reader of the whole text
    // sees that line only at the very end.
    while (lines.next(line)) {
        const qsizetype start = m_scanned + lines.lineStart();
        const qsizetype lineEnd = m_scanned + lines.lineEnd();
        if (!atEnd && lines.lineStart() == part.size())
            break;
        if (isLine(line, QLatin1StringView("BEGIN:VEVENT"))) {
            // The reader starts over at a new VEVENT: one still open never ended.
            if (m_eventStart >= 0)
                noteDamage(m_eventLine, m_eventUid);
            m_eventStart = start;
            m_eventLine = lineAt(start);
            m_zoneStart = -1;
            m_eventDepth = 0;
            m_eventUid.clear();
            m_badStartLine = 0;
            m_hasStart = false;
            m_eventSummary.clear();
            m_eventStartDate = QDate();
            m_eventIsOverride = false;
        } else if (m_eventStart >= 0) {
            if (isLine(line, QLatin1StringView("END:VEVENT"))) {
                endEvent(QStringView(m_buffer).sliced(m_eventStart, lineEnd - m_eventStart), chunks);
                m_eventStart = -1;
            } else {
                readEventLine(line, start);
            }
        } else if (isLine(line, QLatin1StringView("BEGIN:VTODO"))) {
            m_taskOpen = true;
            m_taskDepth = 0;
            m_taskHasUid = false;
        } else if (m_taskOpen) {
            readTaskLine(line);
        } else if (isLine(line, QLatin1StringView("BEGIN:VTIMEZONE"))) {
            m_zoneStart = start;
        } else if (m_zoneStart >= 0 && isLine(line, QLatin1StringView("END:VTIMEZONE"))) {
            const qsizetype length = lineEnd - m_zoneStart;
            if (length <= MaxZoneText) {
                m_collectedZones.append(QStringView(m_buffer).sliced(m_zoneStart, length));
                m_collectedZones.append(LineEnd);
            }
            m_zoneStart = -1;
        }
    }
    lineAt(end);
    m_scanned = end;
}

int IcsEventChunker::lineAt(qsizetype at)
{
    if (at > m_countedTo) {
        m_linesBefore += int(QStringView(m_buffer).sliced(m_countedTo, at - m_countedTo).count(u'\n'));
        m_countedTo = at;
    }
    return m_linesBefore + 1;
}

void IcsEventChunker::noteDamage(int line, const QString &uid)
{
    ++m_damagedEvents;
    if (m_firstDamagedLine == 0)
        m_firstDamagedLine = line;
    if (!uid.isEmpty())
        m_damagedUids.insert(uid);
    noteLeftOut(uid, false);
}

// The open VEVENT belongs to a series that is left out: what names the series to the user.
void IcsEventChunker::noteLeftOut(const QString &uid, bool whole)
{
    if (uid.isEmpty() || !m_leftOutSeries.contains(uid))
        return;
    LeftOutNote &note = m_leftOutNotes[uid];
    note.series.uid = uid;
    note.hasWholeEvents = note.hasWholeEvents || whole;
    // The master names the series; an override fills in only what the master could not give.
    if (!m_eventIsOverride && !note.fromMaster) {
        note.fromMaster = true;
        if (!m_eventSummary.isEmpty())
            note.series.summary = m_eventSummary;
        if (m_eventStartDate.isValid())
            note.series.firstDate = m_eventStartDate;
        return;
    }
    if (note.series.summary.isEmpty())
        note.series.summary = m_eventSummary;
    const bool earlier = !note.series.firstDate.isValid() || (!note.fromMaster && m_eventStartDate < note.series.firstDate);
    if (m_eventStartDate.isValid() && earlier)
        note.series.firstDate = m_eventStartDate;
}

QList<IcsLeftOutSeries> IcsEventChunker::leftOutSeries() const
{
    QList<IcsLeftOutSeries> series;
    series.reserve(m_leftOutNotes.size());
    for (const LeftOutNote &note : m_leftOutNotes) {
        if (note.hasWholeEvents)
            series.append(note.series);
    }
    std::sort(series.begin(), series.end(), [](const IcsLeftOutSeries &a, const IcsLeftOutSeries &b) {
        if (a.firstDate != b.firstDate)
            return a.firstDate < b.firstDate;
        return a.summary < b.summary;
    });
    return series;
}

// The lines the UID and the start of the open event depend on, read as countIcsEvents reads the
// UID and the reader the start; other lines are passed over on their first characters.
void IcsEventChunker::readEventLine(QStringView line, qsizetype start)
{
    if (line.size() < 3)
        return;
    const char16_t first = line[0].unicode() | 0x20;
    const bool namesSeries = !m_leftOutSeries.isEmpty() && (first == u's' || first == u'r');
    if (first != u'u' && first != u'b' && first != u'e' && first != u'd' && !namesSeries)
        return;
    LineView view;
    splitContentLine(line, view);
    if (isName(view.name, QLatin1StringView("BEGIN"))) {
        if (m_eventDepth < std::numeric_limits<int>::max())
            ++m_eventDepth;
    } else if (isName(view.name, QLatin1StringView("END"))) {
        if (m_eventDepth > 0)
            --m_eventDepth;
    } else if (m_eventDepth == 0 && isName(view.name, QLatin1StringView("UID"))) {
        m_eventUid = unescapeText(view.value);
    } else if (m_eventDepth == 0 && isName(view.name, QLatin1StringView("DTSTART"))) {
        m_badStartLine = isDateTimeValue(view.value) ? 0 : lineAt(start);
        m_hasStart = true;
        if (!m_leftOutSeries.isEmpty())
            m_eventStartDate = QDate::fromString(view.value.left(8).toString(), QStringLiteral("yyyyMMdd"));
    } else if (m_eventDepth == 0 && namesSeries && isName(view.name, QLatin1StringView("SUMMARY"))) {
        m_eventSummary = unescapeText(view.value);
    } else if (m_eventDepth == 0 && namesSeries && isName(view.name, QLatin1StringView("RECURRENCE-ID"))) {
        m_eventIsOverride = true;
    }
}

// A line of the open VTODO, read as the reader of tasks reads its UID and its end.
void IcsEventChunker::readTaskLine(QStringView line)
{
    if (isLine(line, QLatin1StringView("END:VTODO"))) {
        m_taskOpen = false;
        if (m_taskHasUid)
            ++m_tasks;
        return;
    }
    if (line.size() < 3)
        return;
    const char16_t first = line[0].unicode() | 0x20;
    if (first != u'u' && first != u'b' && first != u'e')
        return;
    LineView view;
    splitContentLine(line, view);
    if (isName(view.name, QLatin1StringView("BEGIN"))) {
        if (m_taskDepth < std::numeric_limits<int>::max())
            ++m_taskDepth;
    } else if (isName(view.name, QLatin1StringView("END"))) {
        if (m_taskDepth > 0)
            --m_taskDepth;
    } else if (m_taskDepth == 0 && isName(view.name, QLatin1StringView("UID"))) {
        m_taskHasUid = !unescapeText(view.value).isEmpty();
    }
}

// The open VEVENT's text, without its last line end, is complete.
void IcsEventChunker::endEvent(QStringView text, QStringList &chunks)
{
    if (m_eventUid.isEmpty() || m_badStartLine > 0 || !m_hasStart) {
        noteDamage(m_badStartLine > 0 ? m_badStartLine : m_eventLine, m_eventUid);
        return;
    }
    if (m_leftOutSeries.contains(m_eventUid)) {
        ++m_eventsLeftWithSeries;
        noteLeftOut(m_eventUid, true);
        return;
    }
    const int lastOfSeries = m_scattered.lastEventOf(m_eventUid);
    ++m_eventsWithUid;
    if (lastOfSeries < 0) {
        addToChunk(text, 1, m_eventUid, chunks);
        m_chunk.append(LineEnd);
        return;
    }
    HeldSeries &series = m_held[m_eventUid];
    if (series.events == 0)
        series.first = m_eventsWithUid - 1;
    series.text.append(text);
    series.text.append(LineEnd);
    ++series.events;
    if (m_eventsWithUid - 1 < lastOfSeries)
        return;
    const HeldSeries whole = m_held.take(m_eventUid);
    addToChunk(whole.text, whole.events, m_eventUid, chunks);
}

// A full chunk is cut before the next event of another series, so that a series' events that
// follow each other go in together.
void IcsEventChunker::addToChunk(QStringView text, int events, const QString &uid, QStringList &chunks)
{
    const bool sameSeries = !uid.isEmpty() && uid == m_lastUid;
    if (m_chunkEvents >= m_eventsPerChunk && !sameSeries)
        takeChunk(chunks);
    m_chunk.append(text);
    m_chunkEvents += events;
    m_lastUid = uid;
}

void IcsEventChunker::takeChunk(QStringList &chunks)
{
    // The definitions of the zones the chunk's events name, so that a chunk stays small however
    // many zones the file defines.
    QList<QStringView> zones;
    qsizetype zonesSize = 0;
    if (!m_zoneById.isEmpty()) {
        QSet<QString> named;
        LineReader lines(m_chunk);
        QStringView line;
        LineView view;
        while (lines.next(line)) {
            if (!line.contains(QLatin1StringView("TZID="), Qt::CaseInsensitive))
                continue;
            splitContentLine(line, view);
            const QString id = unquoted(view.param(u"TZID")).toString();
            if (id.isEmpty() || named.contains(id))
                continue;
            named.insert(id);
            const auto found = m_zoneById.constFind(id);
            if (found != m_zoneById.constEnd()) {
                zones.append(*found);
                zonesSize += found->size();
            }
        }
    }
    QString text;
    text.reserve(ChunkHeader.size() + zonesSize + m_chunk.size() + ChunkTrailer.size());
    text.append(ChunkHeader);
    for (const QStringView zone : std::as_const(zones)) {
        text.append(zone);
        if (!zone.endsWith(u'\n'))
            text.append(LineEnd);
    }
    text.append(m_chunk);
    text.append(ChunkTrailer);
    chunks.append(text);
    m_chunk.clear();
    m_chunkEvents = 0;
    m_lastUid.clear();
}

void IcsEventChunker::compact()
{
    // Keep the open component's text and what was not scanned; drop everything before.
    qsizetype keep = m_scanned;
    if (m_eventStart >= 0)
        keep = qMin(keep, m_eventStart);
    if (m_zoneStart >= 0) {
        if (m_scanned - m_zoneStart > MaxZoneText)
            m_zoneStart = -1;
        else
            keep = qMin(keep, m_zoneStart);
    }
    if (keep <= 0)
        return;
    lineAt(keep);
    m_buffer.remove(0, keep);
    m_scanned -= keep;
    m_countedTo -= keep;
    if (m_eventStart >= 0)
        m_eventStart -= keep;
    if (m_zoneStart >= 0)
        m_zoneStart -= keep;
}
