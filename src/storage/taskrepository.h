#pragma once

#include "model/task.h"
#include "storage/changeorigin.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class Database;

// The store of to-dos and reminder items with their alarms (tables `tasks`, `task_reminders`).
// Reads return whole records with their reminders; a task and its reminder rows are written in
// one transaction, and changes are announced by tasksChanged, coalesced over 150 ms. GUI thread
// only; the Database is not owned and must outlive the repository.
class TaskRepository : public QObject
{
    Q_OBJECT

public:
    explicit TaskRepository(Database *database, QObject *parent = nullptr);
    ~TaskRepository() override;

    // A live task of the uid in any calendar.
    std::optional<Task> getByUid(const QString &uid);
    // The first task of the uid in a calendar, tombstones included.
    std::optional<Task> getByUid(const QString &uid, const QString &calendarId);
    std::optional<Task> getById(const QString &id);
    // Live tasks of a calendar: those with a due date first, by due date, then by sort order.
    QList<Task> getForCalendar(const QString &calendarId);
    QList<Task> getForCalendarIncludingDeleted(const QString &calendarId);
    // Live tasks whose due or start date lies in [from, to): a timed date by its instant, a
    // date-only one by its day in the time spec of `from`. An empty calendar list means all.
    QList<Task> getInRange(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds);
    // Rows of a calendar waiting to be pushed, oldest change first, tombstones included.
    QList<Task> getPending(const QString &calendarId);
    bool hasPending();

    // Writes the task row and replaces its reminder rows, all or nothing.
    bool insert(const Task &task);
    bool update(const Task &task);
    // Writes a change the user made to a stored task: last modified now, sequence raised by one,
    // pending for the next push, and, for a task no server holds yet, its iCalendar text brought
    // up to date from the record (what else a text it came with holds stays; a server's task
    // keeps the text of the last sync, which its push updates).
    // Every edit of a task from the panes, the forms and drops onto the views goes through here.
    bool updateLocalChange(Task task);
    // Soft delete: marks the row as a pending tombstone; reminder rows stay.
    bool remove(const QString &id);
    // Deletes the row; its reminder rows go with it.
    bool hardDelete(const QString &id);
    // Deletes the live tasks of a calendar (tombstones stay) with their reminder rows.
    bool hardDeleteLive(const QString &calendarId);
    // Deletes every task whose id starts with `prefix` (their reminder rows go with them).
    // Returns how many went; -1 (and nothing deleted) on failure.
    int hardDeleteByIdPrefix(const QString &prefix);
    bool markSynced(const QString &id, const QString &href, const QString &etag);
    // Stores what a push of the task left on the server: its href, ETag and the text the server
    // now holds. The task turns synced only when `synced`; otherwise it stays pending (the user
    // changed it while the push was in flight).
    bool recordPush(const QString &id, const QString &href, const QString &etag, const QString &rawIcalendar,
                    bool synced);
    // Completes or reopens a task. Completing a repeating task moves its due (else start) date
    // to the next occurrence and leaves it open instead.
    bool setCompleted(const QString &id, bool completed);
    // Announces a change made outside this repository (or while its signals were blocked).
    void notifyChanged(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User);
    // A count of the writes to the tasks (and of the changes announced); it changes with each
    // write at once, before the coalesced notice. A reader that keeps rows compares it to know
    // they may be stale.
    quint64 changeCount() const;

    // Runs `writes` (calls of this repository's write operations) as one transaction: when it
    // returns false or any write inside fails, nothing of it is kept. A successful batch is
    // announced once, with `origin`. Batches may nest; the outermost one decides.
    bool writeBatch(const std::function<bool()> &writes, ChangeOrigin origin = ChangeOrigin::User);
    // A batch in which a write the store refuses is undone alone and skipped (it logs why); the
    // rest is kept when `writes` returns true and the commit succeeds.
    bool writeBatchSkippingRefused(const std::function<bool()> &writes, ChangeOrigin origin);

signals:
    // Every calendar a write or batch touched (an empty id: not known), and who made it.
    void tasksChanged(const QSet<QString> &calendarIds, ChangeOrigin origin);

private:
    struct Writes;
    struct Reads;

    bool write(const Task &task, bool isInsert);
    QList<Task> tasks(const QString &sql, const QVariantList &values);
    std::optional<Task> firstTask(const QString &sql, const QVariantList &values);
    QString calendarIdOf(const QString &id);

    Database *m_database;
    std::unique_ptr<Writes> m_writes;
    std::unique_ptr<Reads> m_reads;
};
