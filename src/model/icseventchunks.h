#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Splits iCalendar text, handed over in pieces as it is decoded, into calendars of whole
// VEVENTs, so that a large file is parsed a few hundred events at a time: parseIcsEvents over
// the chunks in order gives exactly the records parseIcsEvents gives for the whole text. Every
// chunk carries the VTIMEZONE components given to the constructor (a first pass collects them
// with timeZones()). Text outside VEVENT and VTIMEZONE components is dropped as it is read, so
// the chunker holds little more than the chunk it is building. A chunk is never cut between
// VEVENTs of the same UID that follow each other (a series' master and its overrides), so that
// a series goes into one chunk whole; such a chunk may hold more events than asked for. Safe on
// any thread.
class IcsEventChunker
{
public:
    explicit IcsEventChunker(int eventsPerChunk, const QString &timeZones = QString());

    // More decoded text; returns the chunks it completed, each a VCALENDAR text.
    QStringList append(QStringView text);
    // The end of the text; returns the last chunk, if any.
    QStringList finish();

    // The VTIMEZONE components read so far, each with its line ends, up to a bound in size.
    QString timeZones() const { return m_collectedZones; }

private:
    void scan(qsizetype end, bool atEnd, QStringList &chunks);
    void readEventLine(QStringView line);
    void takeChunk(QStringList &chunks);
    void compact();

    int m_eventsPerChunk;
    QString m_zonesForChunks;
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
};

// How many records parseIcsEvents gives for the text, without building them: a VEVENT counts
// when the last UID at its own level (outside nested components) unescapes to a non-empty text.
// The same reading of lines, components and names as the reader's, at a fraction of its cost.
int countIcsEvents(QStringView text);
