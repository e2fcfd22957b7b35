#include "app/icsimport.h"

#include "model/icalreader.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Bytes read from the file per step. A block, its decoded text and the chunks cut from it are
// what the reading thread holds at once; its arena keeps that high-water mark resident after
// the import, so small blocks (a few chunks' worth) keep it low at no measurable cost in speed.
constexpr qint64 ReadBlockSize = 64 * 1024;

QString importConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("ics-import-%1").arg(next.fetch_add(1));
}

using SeriesKey = std::pair<QString, QString>;  // uid, recurrence id

// A new row id: a random UUID whose first 48 bits are the time in ms (the layout of version 7).
// Ids made one after another sort one after another, so a chunk's new rows extend the end of
// the key index instead of dirtying pages all over it, and each transaction writes less.
QString timeOrderedUuid()
{
    std::array<quint32, 4> random;
    QRandomGenerator::global()->fillRange(random.data(), random.size());
    QByteArray bytes(reinterpret_cast<const char *>(random.data()), 16);
    const quint64 ms = quint64(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < 6; ++i)
        bytes[i] = char((ms >> (8 * (5 - i))) & 0xff);
    bytes[6] = char((bytes[6] & 0x0f) | 0x70);
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

// Hands the memory the import's threads freed back to the system. Each thread allocates from
// an arena of its own, which keeps what it freed for that thread's next allocations: after an
// import several megabytes of freed chunk texts, records and page cache would stay resident
// while the GUI thread, allocating from its own arena, builds the views for the new rows.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

IcsFileChunks::IcsFileChunks(const QString &path, const IcsFileSurvey &survey, int eventsPerChunk)
    : m_file(path)
    , m_decoder(QStringDecoder::Utf8)
    , m_chunker(eventsPerChunk, survey.timeZones, survey.scatteredSeries, survey.damagedSeries)
{
}

bool IcsFileChunks::open()
{
    return m_file.open(QIODevice::ReadOnly);
}

bool IcsFileChunks::nextText(QString &calendar)
{
    calendar.clear();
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
    calendar = m_ready.takeFirst();
    return true;
}

bool IcsFileChunks::next(QList<Event> &events, const std::atomic_bool *stop)
{
    events.clear();
    QString calendar;
    if (!nextText(calendar))
        return false;
    if (!stop) {
        events = parseIcsEvents(calendar);
        return true;
    }
    events = parseIcsEvents(calendar, [stop] { return stop->load(); });
    if (stop->load()) {
        events.clear();
        return false;
    }
    return true;
}

IcsFileSurvey surveyIcsFile(const QString &path, const std::atomic_bool *stop)
{
    IcsFileSurvey survey;
    // Counted, not parsed: the chooser comes up after a pass a few times cheaper than the reader.
    const auto countEvents = [&](IcsFileChunks &chunks) {
        survey.eventCount = 0;
        survey.scatteredSeries = IcsScatteredSeries();
        QString calendar;
        while (chunks.nextText(calendar)) {
            survey.eventCount += countIcsEvents(calendar, &survey.scatteredSeries);
            if (stop && stop->load()) {
                survey.stopped = true;
                return false;
            }
        }
        survey.damagedEvents = chunks.damagedEvents();
        survey.firstDamagedLine = chunks.firstDamagedLine();
        survey.taskCount = chunks.taskCount();
        return true;
    };
    IcsFileChunks chunks(path);
    if (!chunks.open())
        return survey;
    survey.opened = true;
    if (!countEvents(chunks))
        return survey;
    survey.timeZones = chunks.timeZones();
    survey.damagedSeries = chunks.damagedSeries();
    if (!survey.damagedSeries.isEmpty()) {
        // Damage is rare; only then is the file read again, without the series it broke, so that
        // the count and the order of the events are those the import will see.
        IcsFileSurvey withoutDamaged;
        withoutDamaged.damagedSeries = survey.damagedSeries;
        IcsFileChunks whole(path, withoutDamaged);
        if (!whole.open()) {
            survey.opened = false;
            return survey;
        }
        if (!countEvents(whole))
            return survey;
        survey.eventsLeftWithSeries = whole.eventsLeftWithSeries();
        survey.seriesLeftOut = whole.leftOutSeries();
    }
    survey.scatteredSeries.finish();
    return survey;
}

void IcsUndefinedZones::add(const IcsUndefinedZoneEvent &event, bool inStoredZone)
{
    QStringList &names = inStoredZone ? storedZones : localZones;
    if (names.size() < keptEvents && !names.contains(event.zone))
        names.append(event.zone);
    QList<IcsUndefinedZoneEvent> &kept = inStoredZone ? storedZoneEvents : localEvents;
    if (kept.size() < keptEvents)
        kept.append(event);
    ++(inStoredZone ? readInStoredZone : readAsLocal);
}

IcsUndefinedZones &IcsUndefinedZones::operator+=(const IcsUndefinedZones &other)
{
    const auto addNames = [](QStringList &names, const QStringList &more) {
        for (const QString &name : more) {
            if (names.size() < keptEvents && !names.contains(name))
                names.append(name);
        }
    };
    const auto keep = [](QList<IcsUndefinedZoneEvent> &kept, const QList<IcsUndefinedZoneEvent> &more) {
        for (const IcsUndefinedZoneEvent &event : more) {
            if (kept.size() >= keptEvents)
                break;
            kept.append(event);
        }
    };
    addNames(storedZones, other.storedZones);
    addNames(localZones, other.localZones);
    keep(storedZoneEvents, other.storedZoneEvents);
    keep(localEvents, other.localEvents);
    readInStoredZone += other.readInStoredZone;
    readAsLocal += other.readAsLocal;
    return *this;
}

namespace {

// The event read again with `definition` (a VTIMEZONE component) ahead of its own lines; nullopt
// when that does not give one event.
std::optional<Event> readWithZone(const Event &event, const QString &definition)
{
    const qsizetype eventStart = event.rawIcalendar.indexOf(QLatin1String("BEGIN:VEVENT"));
    if (eventStart < 0)
        return std::nullopt;
    QString text = event.rawIcalendar;
    text.insert(eventStart, definition);
    QList<Event> read = parseIcsEvents(text);
    if (read.size() != 1)
        return std::nullopt;
    return read.takeFirst();
}

// Events whose start names a zone that neither the file nor the zone database defines were read
// as local time. Where the calendar's stored copy (of the same key, else of the same series)
// holds a definition of that name, they are read again by it, so that an update does not move
// them; either way they are noted for the report.
IcsUndefinedZones readUndefinedZones(EventRepository &events, QList<Event> &records,
                                     const QList<EventRepository::ImportTarget> &targets)
{
    IcsUndefinedZones notes;
    QHash<SeriesKey, QString> storedByKey;
    QHash<QString, QString> storedByUid;
    bool storedKnown = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Event &record = std::as_const(records).at(i);
        if (record.timezone.isEmpty() || record.startTime.timeSpec() != Qt::LocalTime)
            continue;
        if (!storedKnown) {
            storedKnown = true;
            for (const EventRepository::ImportTarget &target : targets) {
                const SeriesKey key{target.uid, target.recurrenceId};
                if (!storedByKey.contains(key))
                    storedByKey.insert(key, target.id);
                if (!storedByUid.contains(target.uid))
                    storedByUid.insert(target.uid, target.id);
            }
        }
        const QString zone = record.timezone;
        QString storedId = storedByKey.value({record.uid, record.recurrenceId});
        if (storedId.isEmpty())
            storedId = storedByUid.value(record.uid);
        std::optional<Event> again;
        if (!storedId.isEmpty()) {
            const std::optional<Event> stored = events.getById(storedId);
            const QString definition = stored ? icsZoneDefinition(stored->rawIcalendar, zone) : QString();
            if (!definition.isEmpty())
                again = readWithZone(record, definition);
            if (again && again->startTime.timeSpec() == Qt::LocalTime)
                again.reset();
        }
        if (again)
            records[i] = *again;
        notes.add({records.at(i).title, records.at(i).startTime, zone}, again.has_value());
    }
    return notes;
}

} // namespace

IcsImportCounts writeIcsImportChunk(EventRepository &events, const QList<Event> &chunkRecords,
                                    const QString &calendarId)
{
    IcsImportCounts counts;
    if (chunkRecords.isEmpty())
        return counts;
    QList<Event> records = chunkRecords;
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
    const IcsUndefinedZones undefinedZones = readUndefinedZones(events, records, targets);

    QHash<SeriesKey, EventRepository::ImportTarget> stored;
    const auto writeAll = [&] {
        counts = IcsImportCounts();
        stored = storedRows;
        for (const Event &record : records) {
            Event copy = record;
            copy.calendarId = calendarId;
            copy.syncStatus = SyncStatus::Pending;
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
            copy.id = timeOrderedUuid();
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
    if (events.writeBatch(writeAll, ChangeOrigin::User) || events.writeBatchSkippingRefused(writeAll, ChangeOrigin::User)) {
        counts.undefinedZones = undefinedZones;
        return counts;
    }
    counts.failed += counts.imported + counts.updated;
    counts.imported = 0;
    counts.updated = 0;
    return counts;
}

namespace {

// Parsed chunks handed from the thread that reads the file to the one that writes them, in
// order. At most `capacity` wait, so the records in memory stay a few chunks whatever the file.
class ChunkQueue
{
public:
    explicit ChunkQueue(qsizetype capacity) : m_capacity(capacity) { }

    // Waits for room; false when the reader is told to stop.
    bool push(QList<Event> &&events)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_closed || qsizetype(m_chunks.size()) < m_capacity; });
        if (m_closed)
            return false;
        m_chunks.push_back(std::move(events));
        m_changed.notify_all();
        return true;
    }
    // Waits for the next chunk; false after the last one.
    bool pop(QList<Event> &events)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || !m_chunks.empty(); });
        if (m_chunks.empty())
            return false;
        events = std::move(m_chunks.front());
        m_chunks.pop_front();
        m_changed.notify_all();
        return true;
    }
    // The reader has no more chunks.
    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }
    // The writer takes no more chunks: a waiting reader gives up.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_chunks.clear();
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QList<Event>> m_chunks;
    qsizetype m_capacity;
    bool m_finished = false;
    bool m_closed = false;
};

// Chunks parsed ahead of the one being written.
constexpr qsizetype ChunksAhead = 2;

} // namespace

namespace {

// The note of an import under way: the file's name, the events it holds and those written.
const QString cutShortKey = QStringLiteral("import/unfinished");

void noteProgress(PreferencesRepository &preferences, const QString &filePath, int expectedEvents, int written)
{
    const QJsonObject note{{QStringLiteral("file"), QFileInfo(filePath).fileName()},
                           {QStringLiteral("total"), expectedEvents},
                           {QStringLiteral("written"), written}};
    preferences.set(cutShortKey, QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact)));
}

IcsImportResult importOnConnectionOfItsOwn(const QString &databasePath, const QString &filePath,
                                           const QString &calendarId, const IcsFileSurvey &survey,
                                           const std::atomic_bool &stop)
{
    const int expectedEvents = survey.eventCount;
    IcsImportResult result;
    Database database(importConnectionName());
    if (!database.open(databasePath))
        return result;
    // The import writes straight on and reads little: a small page cache and no mapping keep
    // its memory near the size of a few chunks. Its commits are not synced one by one: the
    // checkpoints sync, and so does the one at the end, before the report.
    database.preferBulkWrites();
    EventRepository events(&database);
    // The caller announces the import once, from the GUI thread.
    events.blockSignals(true);
    IcsFileChunks chunks(filePath, survey);
    if (!chunks.open())
        return result;
    result.opened = true;

    // The file is parsed on a thread of its own while this one writes the chunk before: the
    // import takes about as long as the longer of the two rather than both together.
    ChunkQueue queue(ChunksAhead);
    std::thread reader([&] {
        QList<Event> records;
        while (!stop.load() && chunks.next(records, &stop)) {
            if (!queue.push(std::move(records)))
                break;
            records = QList<Event>();
        }
        queue.finish();
    });
    PreferencesRepository preferences(&database);
    preferences.blockSignals(true);
    int written = 0;
    if (expectedEvents > 0)
        noteProgress(preferences, filePath, expectedEvents, written);
    QList<Event> records;
    while (true) {
        if (stop.load()) {
            result.stopped = true;
            break;
        }
        if (!queue.pop(records))
            break;
        result.counts += writeIcsImportChunk(events, records, calendarId);
        written += int(records.size());
        if (expectedEvents > 0)
            noteProgress(preferences, filePath, expectedEvents, written);
        records = QList<Event>();
    }
    queue.close();
    reader.join();
    if (expectedEvents > 0 && !result.stopped)
        preferences.remove(cutShortKey);
    // Moves the log with every chunk written into the database file and syncs both, so that
    // what the report counts is on disk, and the GUI thread's reads that follow the change
    // notice find the rows in the database file rather than in the log. It waits for readers
    // of older snapshots.
    database.checkpointFully();
    return result;
}

} // namespace

IcsImportResult importIcsFile(const QString &databasePath, const QString &filePath, const QString &calendarId,
                              const IcsFileSurvey &survey, const std::atomic_bool &stop)
{
    // The connection, its page cache, the reader thread and every chunk are gone by now.
    const IcsImportResult result = importOnConnectionOfItsOwn(databasePath, filePath, calendarId, survey, stop);
    releaseFreedMemory();
    return result;
}

QString takeCutShortImportReport(PreferencesRepository *preferences)
{
    const std::optional<QString> stored = preferences->get(cutShortKey);
    if (!stored)
        return QString();
    preferences->remove(cutShortKey);
    const QJsonObject note = QJsonDocument::fromJson(stored->toUtf8()).object();
    const QString file = note.value(QStringLiteral("file")).toString();
    const int total = note.value(QStringLiteral("total")).toInt();
    if (file.isEmpty() || total <= 0)
        return QString();
    const QLocale locale;
    return QCoreApplication::translate("IcsImport", "The import of %1 stopped after %2 of %3 events")
        .arg(file, locale.toString(note.value(QStringLiteral("written")).toInt()), locale.toString(total));
}
