#include "app/icsimport.h"

#include "model/icalreader.h"
#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Bytes read from the file per step.
constexpr qint64 ReadBlockSize = 256 * 1024;

QString importConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("ics-import-%1").arg(next.fetch_add(1));
}

using SeriesKey = std::pair<QString, QString>;  // uid, recurrence id

} // namespace

IcsFileChunks::IcsFileChunks(const QString &path, const QString &timeZones, int eventsPerChunk)
    : m_file(path)
    , m_decoder(QStringDecoder::Utf8)
    , m_chunker(eventsPerChunk, timeZones)
{
}

bool IcsFileChunks::open()
{
    return m_file.open(QIODevice::ReadOnly);
}

bool IcsFileChunks::next(QList<Event> &events)
{
    events.clear();
    while (m_ready.isEmpty() && !m_atEnd) {
        const QByteArray block = m_file.isOpen() ? m_file.read(ReadBlockSize) : QByteArray();
        if (block.isEmpty()) {
            m_atEnd = true;
            m_ready.append(m_chunker.finish());
            m_file.close();
            break;
        }
        const QString text = m_decoder.decode(block);
        m_ready.append(m_chunker.append(text));
    }
    if (m_ready.isEmpty())
        return false;
    events = parseIcsEvents(m_ready.takeFirst());
    return true;
}

IcsFileSurvey surveyIcsFile(const QString &path, const std::atomic_bool *stop)
{
    IcsFileSurvey survey;
    IcsFileChunks chunks(path);
    if (!chunks.open())
        return survey;
    survey.opened = true;
    QList<Event> events;
    while (chunks.next(events)) {
        survey.eventCount += int(events.size());
        if (stop && stop->load()) {
            survey.stopped = true;
            return survey;
        }
    }
    survey.timeZones = chunks.timeZones();
    return survey;
}

IcsImportCounts writeIcsImportChunk(EventRepository &events, const QList<Event> &records, const QString &calendarId)
{
    IcsImportCounts counts;
    if (records.isEmpty())
        return counts;
    QStringList uids;
    QSet<QString> seenUids;
    for (const Event &record : records) {
        if (!seenUids.contains(record.uid)) {
            seenUids.insert(record.uid);
            uids.append(record.uid);
        }
    }
    // The first stored row of a key wins, as a lookup by uid and recurrence id would find it.
    QHash<SeriesKey, EventRepository::ImportTarget> storedRows;
    const QList<EventRepository::ImportTarget> targets = events.getImportTargets(calendarId, uids);
    for (const EventRepository::ImportTarget &target : targets) {
        const SeriesKey key{target.uid, target.recurrenceId};
        if (!storedRows.contains(key))
            storedRows.insert(key, target);
    }

    QHash<SeriesKey, EventRepository::ImportTarget> stored;
    const auto writeAll = [&] {
        counts = IcsImportCounts();
        stored = storedRows;
        for (const Event &record : records) {
            Event copy = record;
            copy.calendarId = calendarId;
            copy.syncStatus = QStringLiteral("pending");
            const SeriesKey key{copy.uid, copy.recurrenceId};
            const auto found = stored.constFind(key);
            if (found != stored.constEnd()) {
                copy.id = found->id;
                copy.providerEventId = found->providerEventId;
                copy.etag = found->etag;
                copy.href = found->href;
                copy.created = found->created;
                copy.deletedAt.reset();
                if (events.update(copy))
                    ++counts.updated;
                else
                    ++counts.failed;
                continue;
            }
            copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (!events.insert(copy)) {
                ++counts.failed;
                continue;
            }
            ++counts.imported;
            EventRepository::ImportTarget target;
            target.id = copy.id;
            target.uid = copy.uid;
            target.recurrenceId = copy.recurrenceId;
            target.created = copy.created;
            stored.insert(key, target);
        }
        return true;
    };
    // Nearly every chunk goes in whole; only a chunk with a refused row is written again, then
    // with a savepoint for each row (a savepoint per row throughout would double the time).
    if (events.writeBatch(writeAll, ChangeOrigin::User))
        return counts;
    if (events.writeBatchSkippingRefused(writeAll, ChangeOrigin::User))
        return counts;
    counts.failed += counts.imported + counts.updated;
    counts.imported = 0;
    counts.updated = 0;
    return counts;
}

IcsImportResult importIcsFile(const QString &databasePath, const QString &filePath, const QString &calendarId,
                              const QString &timeZones, const std::atomic_bool &stop)
{
    IcsImportResult result;
    Database database(importConnectionName());
    if (!database.open(databasePath))
        return result;
    {
        // The import writes straight on and reads little: a small page cache and no mapping
        // keep its memory near the size of one chunk.
        QSqlQuery pragma(database.connection());
        // pragma.exec(QStringLiteral("PRAGMA cache_size=-4000"));
        pragma.exec(QStringLiteral("PRAGMA mmap_size=0"));
    }
    EventRepository events(&database);
    // The caller announces the import once, from the GUI thread.
    events.blockSignals(true);
    IcsFileChunks chunks(filePath, timeZones);
    if (!chunks.open())
        return result;
    result.opened = true;
    QList<Event> records;
    while (true) {
        if (stop.load()) {
            result.stopped = true;
            break;
        }
        if (!chunks.next(records))
            break;
        result.counts += writeIcsImportChunk(events, records, calendarId);
    }
    return result;
}
