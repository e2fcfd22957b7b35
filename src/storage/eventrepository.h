#pragma once

#include "model/event.h"
#include "storage/changeorigin.h"
#include "storage/childrows.h"
#include "storage/eventsearchscope.h"
#include "storage/rangesplit.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class Database;
class EventRowReader;
struct SeriesAnswers;

// The store of events with their reminder and attendee rows (tables `events`, `reminders`,
// `attendees`). Reads return whole records; writes keep an event and its child rows together in
// one transaction and are announced by eventsChanged, coalesced over 150 ms. Used on the thread
// of its Database's connection (a worker thread opens a connection and a repository of its own
// on the same file); the Database is not owned and must outlive the repository. Long range
// reads are split over threads as `split` says.
class EventRepository : public QObject
{
    Q_OBJECT

public:
    explicit EventRepository(Database *database, QObject *parent = nullptr, const RangeSplit &split = RangeSplit());
    ~EventRepository() override;

    // Live events linked to a task uid, by start; no child rows.
    QList<Event> getRelatedTo(const QString &uid);
    // Live events of a calendar by start, with reminders and attendees.
    QList<Event> getForCalendar(const QString &calendarId);
    // Every event of a calendar, tombstones included, with reminders and attendees.
    QList<Event> getForCalendarIncludingDeleted(const QString &calendarId);
    // The event of a row id, tombstone or not, with reminders and attendees.
    std::optional<Event> getById(const QString &id);
    // The first event of a uid in a calendar, tombstones included; no child rows.
    std::optional<Event> getByUid(const QString &uid, const QString &calendarId);
    // The event of a series key (a null or empty recurrence id names the master); no child rows.
    std::optional<Event> getByUidAndRecurrenceId(const QString &uid, const QString &calendarId,
                                                 const QString &recurrenceId);
    // The live override rows of the series `masterUid` in a calendar, by start, with reminders
    // and attendees.
    QList<Event> getOverrides(const QString &masterUid, const QString &calendarId);
    // The events of many row ids at once, tombstones included, with reminders and attendees; in no
    // particular order, ids without a row left out.
    QList<Event> getByIds(const QStringList &ids);
    // The live override rows of the series with these uids, in every calendar, with reminders and
    // attendees; each series' rows by start, as getOverrides gives them, in one read for all.
    QList<Event> getOverridesOf(const QStringList &masterUids);
    // One stored row as a mirror of a remote calendar compares it with the remote copy.
    struct StoredCopy
    {
        QString id;
        QString uid;
        QString recurrenceId;  // empty for a master or a single event
        QString rawIcalendar;
        SyncStatus syncStatus = SyncStatus::Synced;
        bool isDeleted = false;
    };
    // One stored row as a two-way sync matches it with the server's resources.
    struct SyncRow
    {
        QString id;
        QString uid;
        QString recurrenceId;  // empty for a master or a single event
        QString href;
        QString etag;
        SyncStatus syncStatus = SyncStatus::Synced;
        bool isDeleted = false;
    };
    // Every row of a calendar, tombstones included, without texts or child rows.
    QList<SyncRow> getSyncRows(const QString &calendarId);
    // One stored row of a Google or Microsoft calendar as its sync matches it with the
    // provider's events.
    struct ProviderRow
    {
        QString id;
        QString uid;
        QString providerEventId;  // empty: never written to the provider
        QString recurrenceId;     // empty for a master or a single event
        QString etag;             // the provider's version of the row as last stored
        SyncStatus syncStatus = SyncStatus::Synced;
        QDateTime startTime;
        bool isSeriesMaster = false;  // has a recurrence rule
        bool isDeleted = false;
    };
    // Every row of a calendar, tombstones included, without texts or child rows.
    QList<ProviderRow> getProviderRows(const QString &calendarId);
    // What a file import keeps of a stored row that it writes over.
    struct ImportTarget
    {
        QString id;
        QString uid;
        QString recurrenceId;  // empty for a master or a single event
        QString providerEventId;
        QString etag;
        QString href;
        QDateTime created;
    };
    // The rows of a calendar holding any of the uids, tombstones included, in one query.
    QList<ImportTarget> getImportTargets(const QString &calendarId, const QStringList &uids);
    // Every row of a calendar, tombstones included, reduced to what a mirror compares; far
    // cheaper than whole records for large calendars.
    QList<StoredCopy> getStoredCopies(const QString &calendarId);
    // Live events that overlap [from, to) as instants, whatever time spec their times were stored
    // in, ordered by start; recurring masters and events without an end whenever they start
    // before `to`. An empty calendar list means every calendar. With reminders and attendees.
    QList<Event> getInRange(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds);
    // The part of a range read that the range bounds: live events with an end and no recurrence
    // rule (plain events and stored overrides) that overlap [from, to) as instants, ordered by
    // start, with reminders and attendees unless `childRows` leaves them out. For painting: no raw
    // iCalendar text, no description unless `withDescription`, free texts cut (getById loads the whole record,
    // which writes start from). An index scan over starts, reaching back by the longest stored duration; events
    // longer than a few days are looked up apart. A long range over most calendars is scanned in
    // consecutive parts at once as the repository's RangeSplit says (by default over 60 days, up
    // to four parts), each but the first on a helper thread with a read-only connection of its
    // own to the file (kept for the next read).
    QList<Event> getBoundedInRange(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds,
                                   bool withDescription = false, ChildRows childRows = ChildRows::Included);
    // The other part: live recurring masters and events without a readable end of the
    // calendars, whenever they start, with the columns of getBoundedInRange, ordered by start.
    QList<Event> getUnbounded(const QStringList &calendarIds, bool withDescription = false);
    // Rows of a calendar waiting to be pushed, tombstones included; no child rows.
    QList<Event> getPending(const QString &calendarId);
    // Those of the ids that are rows of the calendar waiting to be pushed, in no set order; no
    // child rows.
    QList<Event> getPendingByIds(const QString &calendarId, const QStringList &ids);
    bool hasPending();
    // At most `limit` live events of the scope whose title, location or description contains the
    // text (trimmed, matched literally: "%", "_" and "\\" are no wildcards; letters in any case),
    // the earliest starts first; a series as its occurrence the scope shows it at (see
    // EventSearchScope: its master's id, the occurrence's times and recurrence id). Without child
    // rows, raw text and description, free texts cut as for painting (load the record by id to
    // show or change them). The scope is applied before the limit.
    QList<Event> search(const QString &text, int limit, const EventSearchScope &scope = {});

    // Writes the event row and replaces its reminder and attendee rows, all or nothing. Every
    // reminder's trigger time is the event's start minus its minutes; a reminder whose trigger
    // moves into the future is no longer acknowledged.
    bool insert(const Event &event);
    bool update(const Event &event);
    // Soft delete: marks the row as a pending tombstone; child rows stay. Of an override, the
    // series' reminders next trigger where its occurrences without it say.
    bool remove(const QString &id);
    // Deletes the row with its attendee, attachment and reminder rows; of an override, as remove.
    bool hardDelete(const QString &id);
    // Deletes the live events of a calendar with their child rows (tombstones stay), as one unit.
    bool hardDeleteLive(const QString &calendarId);
    // The number of rows of a calendar, tombstones included; -1 when it cannot be read.
    int countRows(const QString &calendarId);
    // Deletes every event whose id starts with `prefix`, with its child rows, as one unit.
    // Returns how many events went; -1 (and nothing deleted) on failure.
    int hardDeleteByIdPrefix(const QString &prefix);
    // Stores the server's href and ETag and marks the row synced.
    // Announced as a sync's change.
    bool markSynced(const QString &id, const QString &href, const QString &etag);
    // The same, also storing the resource's text as the server now holds it.
    bool markSynced(const QString &id, const QString &href, const QString &etag, const QString &rawIcalendar);
    // Stores what a push of the row left on the server: its href, ETag and the text the server
    // now holds. The row turns synced only when `synced`; otherwise it stays pending (the user
    // changed it while the push was in flight). Announced as a sync's change.
    bool recordPush(const QString &id, const QString &href, const QString &etag, const QString &rawIcalendar,
                    bool synced);
    // Brings back a deleted event as a pending change, clearing its tombstone or re-inserting it.
    bool undoRestore(const Event &saved);
    // Brings back rows as they were before a change (a series' master with its overrides), all
    // in one batch or none, each as a pending change. A row still stored keeps what the server
    // knows of it (href, ETag, provider id and the text last synced) and gets the higher sequence;
    // a row gone since is inserted anew without them.
    bool undoRestore(const QList<Event> &saved);
    // Announces a change made outside this repository (or while its signals were blocked).
    void notifyChanged(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User);
    // Announces rows that the repository of another connection to the same file wrote with its
    // signals blocked. Its writes kept the shared range bounds current, so unlike
    // notifyChanged this does not make the next range read scan the file for them again.
    void announceWrittenElsewhere(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User);
    // A count of the writes to the calendar's events in this file, by the stores of every
    // connection; it changes with each write at once, before the coalesced notice. A reader that
    // keeps rows compares it to know they may be stale.
    quint64 changeCount(const QString &calendarId) const;
    // Announces, from this repository's thread, every change the repository of another
    // connection (a worker thread's) announces; its notices arrive queued.
    void relayChangesOf(const EventRepository *other);

    // Runs `writes` (calls of this repository's write operations) as one transaction: when it
    // returns false or any write inside fails, nothing of it is kept. A successful batch is
    // announced once, with `origin`. Batches may nest; the outermost one decides.
    bool writeBatch(const std::function<bool()> &writes, ChangeOrigin origin = ChangeOrigin::User);
    // A batch in which a write the store refuses is undone alone and skipped (it logs why); the
    // rest is kept when `writes` returns true and the commit succeeds.
    bool writeBatchSkippingRefused(const std::function<bool()> &writes, ChangeOrigin origin);

signals:
    // Every calendar a write or batch touched (an empty id: not known), and who made it.
    void eventsChanged(const QSet<QString> &calendarIds, ChangeOrigin origin);

private:
    struct Writes;
    struct RangeBounds;
    enum class Columns { All, Painting, PaintingWithDescription };

    // The single events of a search (`filter` and its values) that start in [from, to] (see
    // EventSearchScope), the first `wanted` by start (the latest first when `latestFirst`).
    QList<Event> searchSingles(const QString &filter, const QVariantList &filterValues, const QDateTime &from,
                               const QDateTime &to, int wanted, bool latestFirst);
    // The live series of a search (`filter` and its values) of the calendars (all when unset)
    // whose stored start text is not after `startsBy` (when given); in no set order. Read with
    // EventRowReader::recurrenceColumns(): enough to find their occurrences.
    QList<Event> searchMasters(const QString &filter, const QVariantList &filterValues,
                               const std::optional<QStringList> &calendarIds, const QString &startsBy);
    // The series of `fromWhere` (the FROM and WHERE clauses of searchMasters with `values`) as
    // searchMasters reads them, in the same order. A series whose stored times and recurrence
    // texts are those an earlier search read it with is taken from that search's answers; only
    // the others are read. Nullopt when the rows cannot be scanned on this connection.
    std::optional<QList<Event>> searchMastersReadBefore(const QString &fromWhere, const QVariantList &values);
    // The series among `found` (the events with a rule) read whole for the list, those that still
    // live and match the search; in no set order.
    QList<Event> listedSeriesRows(const QList<Event> &found, const QString &filter, const QVariantList &filterValues);

    // With the child rows of its events when `withChildRows`.
    QList<Event> boundedRows(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds, Columns columns,
                             bool withChildRows);
    QList<Event> unboundedRows(const QStringList &calendarIds, Columns columns);
    // How many calendars the file holds; very large when it cannot be read.
    int calendarCount();
    bool loadRangeBounds();
    void noteWritten(const Event &event);
    void countChange(const QString &calendarId);
    // Counts a successful write and announces it (coalesced, or with the batch).
    void announce(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User);

    bool write(const Event &event, bool isInsert);
    // Works out again where the reminders of the series `masterUid` next trigger, after one of
    // its overrides was written: an occurrence moved earlier than the stored trigger reminds at
    // its own time. Inside the caller's transaction.
    bool rearmSeriesReminders(const QString &masterUid, const QString &calendarId);
    QList<Event> events(const QString &sql, const QVariantList &values, bool withChildRows);
    // The same, keeping only rows that overlap [fromMs, toMs) by instant; room is made for
    // `expectedRows` at once.
    QList<Event> events(const QString &sql, const QVariantList &values, bool withChildRows, qint64 fromMs, qint64 toMs,
                        qsizetype expectedRows = 0);
    std::optional<Event> firstEvent(const QString &sql, const QVariantList &values, bool withChildRows);
    QString calendarIdOf(const QString &id);
    // The uid of the series a live override row belongs to; empty for any other row.
    QString overriddenSeriesOf(const QString &id);

    Database *m_database;
    std::unique_ptr<Writes> m_writes;
    std::shared_ptr<RangeBounds> m_bounds;
    std::unique_ptr<EventRowReader> m_reader;
    // The occurrences earlier searches found per series, asked again as the user types.
    std::unique_ptr<SeriesAnswers> m_seriesAnswers;
};
