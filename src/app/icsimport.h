#pragma once

#include "model/event.h"
#include "model/icseventchunks.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <atomic>

class EventRepository;

// Import of an iCalendar file into one calendar for a worker thread: the file is read and parsed
// a few hundred events at a time, so a large file never sits in memory as records all at once.
// Nothing here touches widgets; each function runs wholly on the calling thread.

// Events per chunk: parsed together and written in one transaction.
inline constexpr int IcsImportChunkEvents = 250;

// What a first pass over a file found; no records are kept.
struct IcsFileSurvey
{
    bool opened = false;
    bool stopped = false;  // `stop` was raised before the end
    int eventCount = 0;    // as many as parseIcsEvents gives for the whole VEVENTs
    int damagedEvents = 0;     // VEVENTs left out as damaged (see IcsEventChunker)
    int firstDamagedLine = 0;  // where the first of them is damaged, 0 when none is
    QSet<QString> damagedSeries;   // the UIDs of the damaged VEVENTs: none of their VEVENTs is imported
    int eventsLeftWithSeries = 0;  // whole VEVENTs left out with their damaged series
    QList<IcsLeftOutSeries> seriesLeftOut;  // the damaged series, named for the user
    int taskCount = 0;     // VTODOs with a UID: tasks, which an import of events leaves out
    QString timeZones;     // the file's VTIMEZONE components, for the chunks of the import
    IcsScatteredSeries scatteredSeries;  // the UIDs whose events the chunks of the import gather
};

// The events of a file, a chunk at a time, each chunk parsed with the VTIMEZONE components the
// survey found. The chunks hold exactly what parseIcsEvents gives for the whole file decoded as
// UTF-8, less the damaged VEVENTs and every VEVENT of the survey's damaged series; all the events of a UID the survey found scattered over the file go into one chunk,
// after the events that stood between them (see IcsEventChunker).
class IcsFileChunks
{
public:
    explicit IcsFileChunks(const QString &path, const IcsFileSurvey &survey = IcsFileSurvey(),
                           int eventsPerChunk = IcsImportChunkEvents);

    // Opens the file for reading; false when it cannot be read.
    bool open();
    // The next chunk's events (possibly none, when its VEVENTs have no UID); false at the end,
    // and when `stop` is raised while the chunk is read (its events are then dropped whole).
    bool next(QList<Event> &events, const std::atomic_bool *stop = nullptr);
    // The next chunk as text, a VCALENDAR of whole VEVENTs, unparsed; false at the end.
    bool nextText(QString &calendar);
    // The VTIMEZONE components read so far.
    QString timeZones() const { return m_chunker.timeZones(); }
    // The damaged VEVENTs left out so far and the line of the first.
    int damagedEvents() const { return m_chunker.damagedEvents(); }
    int firstDamagedLine() const { return m_chunker.firstDamagedLine(); }
    // The UIDs of the damaged VEVENTs read so far, and the VEVENTs left out with them.
    QSet<QString> damagedSeries() const { return m_chunker.damagedSeries(); }
    int eventsLeftWithSeries() const { return m_chunker.eventsLeftWithSeries(); }
    QList<IcsLeftOutSeries> leftOutSeries() const { return m_chunker.leftOutSeries(); }
    // The VTODOs with a UID read so far.
    int taskCount() const { return m_chunker.taskCount(); }

private:
    QFile m_file;
    QStringDecoder m_decoder;
    IcsEventChunker m_chunker;
    QStringList m_ready;
    bool m_atEnd = false;
};

// Counts the events of a file and finds what its import needs. When some VEVENTs are damaged,
// a second pass leaves out every VEVENT of their UIDs, so that the count is of the events an
// import writes.
IcsFileSurvey surveyIcsFile(const QString &path, const std::atomic_bool *stop = nullptr);

// An event whose start names a time zone that the file does not define and the zone database
// does not know.
struct IcsUndefinedZoneEvent
{
    QString title;
    QDateTime start;  // as written to the calendar
    QString zone;     // the name the file gives
};

// The events of an import whose start names a time zone the file does not define, by how their
// times were read: by the definition of that name that the calendar's stored copy of the event
// (or of its series) holds, or, without one, as local time. The first few of each are kept.
struct IcsUndefinedZones
{
    static constexpr qsizetype keptEvents = 10;

    int readInStoredZone = 0;
    int readAsLocal = 0;
    // The first names of each, in the order met, and their first events.
    QStringList storedZones;
    QStringList localZones;
    QList<IcsUndefinedZoneEvent> storedZoneEvents;
    QList<IcsUndefinedZoneEvent> localEvents;

    bool isEmpty() const { return readInStoredZone == 0 && readAsLocal == 0; }
    void add(const IcsUndefinedZoneEvent &event, bool inStoredZone);
    IcsUndefinedZones &operator+=(const IcsUndefinedZones &other);
};

// What an import wrote. Failed writes are counted apart and nowhere else.
struct IcsImportCounts
{
    int imported = 0;
    int updated = 0;
    int failed = 0;
    IcsUndefinedZones undefinedZones;  // of the events written

    IcsImportCounts &operator+=(const IcsImportCounts &other)
    {
        imported += other.imported;
        updated += other.updated;
        failed += other.failed;
        undefinedZones += other.undefinedZones;
        return *this;
    }
};

// Writes parsed events into the calendar as one transaction; when the store refuses a row, the
// chunk is written again with each row a savepoint of its own, so that only that row is left
// out. An event whose UID and recurrence id a row of the calendar holds (a deleted one too)
// updates that row, keeping its id, provider id, ETag, href and creation time and clearing its
// deletion; the others are inserted under new ids. Every row is written pending. The stored rows
// are looked up in one query. An event whose start names a zone the file does not define (read
// as local time) is read again with the definition of that name that the stored row of its key,
// else of its UID, holds, so that an update keeps the zone the calendar knew; either way it is
// noted in the counts' undefinedZones.
IcsImportCounts writeIcsImportChunk(EventRepository &events, const QList<Event> &records, const QString &calendarId);

struct IcsImportResult
{
    bool opened = false;   // both the database and the file could be opened
    bool stopped = false;  // `stop` was raised: the chunks before it are written, no later ones
    IcsImportCounts counts;
};

// The import of a file's events into a calendar on a connection of its own to the database file,
// chunk by chunk, the next chunks parsed on a second thread while one is written (a few chunks
// ahead at most); `stop` is read before every chunk. Every event of a UID is written in one
// chunk's transaction, so that a stopped or killed import leaves each series whole or not at all;
// `stop` is also read before each event of the chunk being read.
// Announces nothing: the caller tells the GUI thread's store once at the end
// (EventRepository::announceWrittenElsewhere).
// With a survey that counted events, the import keeps a note of its progress in the
// preferences while it runs and removes it when it reaches the end: a note left behind tells
// that an import was stopped or killed (see takeCutShortImportReport).
IcsImportResult importIcsFile(const QString &databasePath, const QString &filePath, const QString &calendarId,
                              const IcsFileSurvey &survey, const std::atomic_bool &stop);

class PreferencesRepository;

// The sentence for an import that did not reach the end of its file, "The import of %1 stopped
// after %2 of %3 events", from the note it left; empty when there is none. The note is removed.
QString takeCutShortImportReport(PreferencesRepository *preferences);
