#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The UIDs of a text whose VEVENTs do not all follow each other: a series whose moved
// occurrences stand elsewhere in the file (before their master, or among other events), or an
// event given twice. Each is kept with the number of its last VEVENT, counting from 0 the
// VEVENTs that have a UID (as countIcsEvents counts them). UIDs are kept as hashes, so that a
// pass over a large file holds little; a UID may be taken for scattered when it shares a hash
// with one before it, which only keeps its events together in one chunk.
class IcsScatteredSeries
{
public:
    // The next VEVENT with a UID, in the order of the text.
    void add(QStringView uid);
    // Lets go of what only the pass needed; called once after the last add().
    void finish();

    bool isEmpty() const { return m_lastEvent.isEmpty(); }
    // The number of the UID's last VEVENT when its VEVENTs do not all follow each other; -1
    // otherwise.
    int lastEventOf(QStringView uid) const;

private:
    // A bit for each value of a hash's low bits, set once a UID with those bits was seen: most
    // UIDs come in one run of VEVENTs and cost one bit each; only a UID that comes again after
    // others (or shares the bits of an earlier one) takes a place in m_lastEvent.
    std::vector<quint64> m_seen;
    QHash<size_t, int> m_lastEvent;
    size_t m_previousKey = 0;
    bool m_previousKept = false;  // the run of the previous VEVENT's UID is in m_lastEvent
    int m_events = 0;
};

// A series an import leaves out whole because one of its VEVENTs is damaged: its UID, its
// summary and the date of its first start as the file writes them (the master's, else the
// earliest of its VEVENTs'; null when none could be read).
struct IcsLeftOutSeries
{
    QString uid;
    QString summary;
    QDate firstDate;
};

// Splits iCalendar text, handed over in pieces as it is decoded, into calendars of whole
// VEVENTs, so that a large file is parsed a few hundred events at a time: parseIcsEvents over
// the chunks in order gives exactly the records parseIcsEvents gives for the whole text, less
// those of damaged VEVENTs. A VEVENT is damaged when it has no END:VEVENT before the next
// BEGIN:VEVENT or the end of the text, no UID, no DTSTART at its own level, or a DTSTART the
// reader cannot read (the last one at its own level counts); it is left out, counted, and the
// line of the first is kept, and its UID, when it has one, is noted among the damaged series.
// With the damaged series a first pass over the same text found, every other VEVENT of those
// UIDs is left out too and counted apart, so that a series goes in whole or not at all. Every
// chunk carries those of the VTIMEZONE components given to the constructor (a first pass
// collects them with timeZones()) that its events name by TZID. Text outside VEVENT and VTIMEZONE components is dropped as it is read (VTODOs only counted), so
// the chunker holds little more than the chunk it is building. A chunk is never cut between
// VEVENTs of the same UID that follow each other (a series' master and its overrides), so that
// a series goes into one chunk whole; such a chunk may hold more events than asked for. Safe on
// any thread.
// With the scattered series a first pass over the same text found, the VEVENTs of each of those
// UIDs are held back until the last of them is read and then go into one chunk together, in
// their order in the text: the chunks then hold the whole text's records in another order, but
// every UID's records in one chunk. What is held is the text of those VEVENTs only.
class IcsEventChunker
{
public:
    explicit IcsEventChunker(int eventsPerChunk, const QString &timeZones = QString(),
                             const IcsScatteredSeries &scattered = IcsScatteredSeries(),
                             const QSet<QString> &damagedSeries = QSet<QString>());

    // More decoded text; returns the chunks it completed, each a VCALENDAR text.
    QStringList append(QStringView text);
    // The end of the text; returns the last chunk, if any.
    QStringList finish();

    // The VTIMEZONE components read so far, each with its line ends; one longer than 1 MiB
    // characters is left out.
    QString timeZones() const { return m_collectedZones; }

    // The damaged VEVENTs left out so far, and the line (from 1, as a text editor counts them)
    // where the first of them is damaged: its unreadable DTSTART, else its BEGIN:VEVENT; 0 when
    // none is.
    int damagedEvents() const { return m_damagedEvents; }
    int firstDamagedLine() const { return m_firstDamagedLine; }
    // The UIDs of the damaged VEVENTs read so far, as the reader takes them.
    QSet<QString> damagedSeries() const { return m_damagedUids; }
    // The whole VEVENTs left out so far because their UID is among the damaged series given to
    // the constructor.
    int eventsLeftWithSeries() const { return m_eventsLeftWithSeries; }
    // The VTODOs with a UID read so far: the tasks of the text, which no chunk carries.
    int taskCount() const { return m_tasks; }
    // The series given to the constructor as damaged of which whole VEVENTs were left out, as far
    // as their VEVENTs were read, by first date.
    QList<IcsLeftOutSeries> leftOutSeries() const;

private:
    void scan(qsizetype end, bool atEnd, QStringList &chunks);
    void readEventLine(QStringView line, qsizetype start);
    void readTaskLine(QStringView line);
    void endEvent(QStringView text, QStringList &chunks);
    // The line number of the buffer offset `at`, at or after every offset asked for before.
    int lineAt(qsizetype at);
    void noteDamage(int line, const QString &uid);
    void noteLeftOut(const QString &uid, bool whole);
    void addToChunk(QStringView text, int events, const QString &uid, QStringList &chunks);
    void takeChunk(QStringList &chunks);
    void compact();

    // The VEVENTs of a scattered UID read so far.
    struct HeldSeries
    {
        QString text;
        int events = 0;
        int first = 0;  // the number of the first of them
    };

    int m_eventsPerChunk;
    QString m_zonesForChunks;
    QHash<QString, QStringView> m_zoneById;  // each definition of m_zonesForChunks by its TZID
    QString m_collectedZones;
    QString m_buffer;         // text not yet scanned, and the component being read
    qsizetype m_scanned = 0;  // offset in m_buffer up to which lines were read
    qsizetype m_eventStart = -1;  // offset of the open VEVENT's first line, -1 outside one
    qsizetype m_zoneStart = -1;   // offset of the open VTIMEZONE's first line, -1 outside one
    QString m_chunk;          // whole VEVENTs of the chunk being built
    int m_chunkEvents = 0;
    int m_eventDepth = 0;     // of components nested in the open VEVENT
    QString m_eventUid;       // the open VEVENT's UID, as the reader takes it
    QString m_lastUid;        // the UID of the chunk's last VEVENT
    IcsScatteredSeries m_scattered;
    QHash<QString, HeldSeries> m_held;
    int m_eventsWithUid = 0;  // whole VEVENTs read so far (each has a UID)
    qsizetype m_countedTo = 0;  // buffer offset up to which line ends were counted
    int m_linesBefore = 0;      // line ends before m_countedTo
    int m_eventLine = 0;        // the line of the open VEVENT's BEGIN
    int m_badStartLine = 0;     // the open VEVENT's unreadable DTSTART, 0 when it has a readable one
    bool m_hasStart = false;    // the open VEVENT has a DTSTART at its own level
    int m_damagedEvents = 0;
    int m_firstDamagedLine = 0;
    bool m_taskOpen = false;    // a VTODO is being read
    int m_taskDepth = 0;        // of components nested in the open VTODO
    bool m_taskHasUid = false;
    int m_tasks = 0;
    QSet<QString> m_leftOutSeries;  // given: every VEVENT of these UIDs is left out
    QSet<QString> m_damagedUids;    // found
    int m_eventsLeftWithSeries = 0;
    // What the open VEVENT says of itself, read only while series are left out.
    QString m_eventSummary;
    QDate m_eventStartDate;
    bool m_eventIsOverride = false;
    struct LeftOutNote
    {
        IcsLeftOutSeries series;
        bool fromMaster = false;
        bool hasWholeEvents = false;
    };
    QHash<QString, LeftOutNote> m_leftOutNotes;
};

// How many records parseIcsEvents gives for the text, without building them: a VEVENT counts
// when the last UID at its own level (outside nested components) unescapes to a non-empty text.
// The same reading of lines, components and names as the reader's, at a fraction of its cost.
// Each counted VEVENT's UID is added to `series`, when given.
int countIcsEvents(QStringView text, IcsScatteredSeries *series = nullptr);
