#include "caldav/caldavsyncclient.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavlogging.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncrun.h"
#include "caldav/objectlocation.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/syncmerge.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/taskrepository.h"

#include <QSet>

#include <algorithm>
#include <optional>

using namespace CalDavSyncRun;

namespace {

// Whether the user left the task as it was when its push was sent.
bool sameLocalVersion(const Task &now, const Task &sent)
{
    return now.sequence == sent.sequence && now.lastModified == sent.lastModified
        && now.deletedAt.has_value() == sent.deletedAt.has_value() && now.syncStatus == sent.syncStatus
        && now.title == sent.title && now.description == sent.description && now.status == sent.status
        && now.priority == sent.priority && now.dueDate == sent.dueDate && now.startDate == sent.startDate
        && now.completedDate == sent.completedDate && now.rawIcalendar == sent.rawIcalendar;
}

// The text a task goes out as: its stored text with the record merged in (a task the server
// holds, or one moved here with the text its old calendar had), else the record written anew.
QString taskText(const Task &task)
{
    return task.rawIcalendar.isEmpty() ? taskToIcs(task) : updateIcsTask(task.rawIcalendar, task);
}

} // namespace

void CalDavSyncClient::runTaskPull(const RunPtr &run)
{
    if (!takesTasks(run->calendar) || run->collectionUnchanged) {
        runTaskPush(run);
        return;
    }
    const QByteArray body = CalDavParse::calendarQueryBody(QDateTime(), QDateTime(), QStringLiteral("VTODO"));
    run->client->report(run->url, body, 1, [this, run](const CalDavClient::Response &response) {
        // Only a failed connection fails the sync: a calendar that answers the task query with an
        // error status keeps its tasks as they are.
        const std::optional<ReplyFailure> failure = replyFailure(response);
        if (failure && failure->kind == ReplyFailure::Kind::Network) {
            fail(run, tr("Network error during task pull: %1").arg(response.error));
            return;
        }
        CalDavParse::ReadStatus read;
        const QList<CalDavParse::CalendarObject> objects =
            !failure ? CalDavParse::parseCalendarObjects(response.body, run->url, &read)
                     : QList<CalDavParse::CalendarObject>();
        if (failure || !read.isReadable()) {
            qCInfo(lcCalDavSync) << "[CalDav] Task pull skipped (HTTP" << response.status << ") for" << run->calendar.id;
            runTaskPush(run);
            return;
        }

        TaskRepository *tasks = m_stores.tasks;
        int received = 0;  // tasks written, merged or removed here
        const bool saved = tasks->writeBatchSkippingRefused([&] {
        QSet<QString> uids;
        bool everyResourceHasData = true;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const CalDavParse::CalendarObject &object : objects) {
            if (!isMemberHref(run->url, object.href))
                continue;
            if (object.calendarData.isEmpty()) {
                everyResourceHasData = false;
                continue;
            }
            const QList<Task> parsed = parseIcsTaskRows(object.calendarData);
            for (Task task : parsed) {
                if (task.uid.isEmpty())
                    continue;
                uids.insert(task.uid);
                task.calendarId = run->calendar.id;
                task.href = object.href;
                task.etag = object.etag;
                task.rawIcalendar = object.calendarData;
                task.syncStatus = SyncStatus::Synced;
                if (!task.created.isValid())
                    task.created = now;
                if (!task.lastModified.isValid())
                    task.lastModified = task.created;
                std::optional<Task> stored = tasks->getByUid(task.uid, run->calendar.id);
                if (stored && stored->syncStatus == SyncStatus::Pending) {
                    if (stored->etag == object.etag && stored->href == object.href)
                        continue;
                    mergePendingTask(run, *stored, task);
                    ++received;
                    continue;
                }
                if (stored && stored->href == task.href && stored->etag == task.etag && !task.etag.isEmpty())
                    continue;
                bool ok = false;
                if (stored) {
                    task.id = stored->id;
                    ok = tasks->update(task);
                } else {
                    task.id = newId();
                    ok = tasks->insert(task);
                }
                if (ok)
                    ++received;
            }
        }
        if (!everyResourceHasData) {
            qCWarning(lcCalDavSync) << "[CalDav]" << run->calendar.name << "task REPORT returned" << objects.size()
                       << "resources without inline data for all of them; skipping deletion reconciliation rather "
                          "than removing tasks the server never described. Tasks on this server need the "
                          "calendar-multiget fallback the event pull has.";
        } else {
            int removed = 0;
            const QList<Task> live = tasks->getForCalendar(run->calendar.id);
            for (const Task &task : live) {
                if (task.uid.isEmpty() || task.href.isEmpty() || uids.contains(task.uid))
                    continue;
                if (task.syncStatus == SyncStatus::Pending) {
                    // Edited here, deleted there: the edit goes out as a new resource.
                    Task recreated = task;
                    recreated.href.clear();
                    recreated.etag.clear();
                    if (tasks->update(recreated)) {
                        run->notices.append(
                            tr("\"%1\" was deleted on the server; your changes put it back.").arg(task.title));
                    }
                } else if (tasks->hardDelete(task.id)) {
                    ++removed;
                    ++received;
                }
            }
            if (removed > 0)
                qCInfo(lcCalDavSync) << "[CalDav] Task pull removed" << removed << "server-deleted task(s) for" << run->calendar.name;
        }
        return true;
        }, ChangeOrigin::Sync);
        if (!saved) {
            fail(run, tr("The calendar could not be saved."));
            return;
        }
        run->receivedTasks += received;
        runTaskPush(run);
    });
}

void CalDavSyncClient::mergePendingTask(const RunPtr &run, const Task &local, const Task &server)
{
    TaskRepository *tasks = m_stores.tasks;
    if (local.deletedAt) {
        Task tombstone = local;
        tombstone.etag = server.etag;
        tombstone.href = server.href;
        tombstone.rawIcalendar = server.rawIcalendar;
        tasks->update(tombstone);
        return;
    }
    const QList<Task> bases = parseIcsTaskRows(local.rawIcalendar);
    const auto base = std::find_if(bases.cbegin(), bases.cend(), [&](const Task &task) { return task.uid == local.uid; });
    TaskMerge merge{local, {}};
    if (base != bases.cend())
        merge = mergeTaskChanges(*base, local, server);
    else
        merge.replaced.append(QStringLiteral("*"));
    merge.merged.etag = server.etag;
    merge.merged.href = server.href;
    merge.merged.rawIcalendar = server.rawIcalendar;
    merge.merged.syncStatus = SyncStatus::Pending;
    if (!tasks->update(merge.merged) || merge.replaced.isEmpty())
        return;
    qCInfo(lcCalDavSync) << "[CalDav] server changes replaced by local ones for task id=" << local.id << merge.replaced;
    ++run->replacedChanges;
}

void CalDavSyncClient::runTaskPush(const RunPtr &run)
{
    run->taskQueue = m_stores.tasks->getPending(run->calendar.id);
    if (!run->taskQueue.isEmpty())
        qCInfo(lcCalDavSync) << "[CalDav] Task push for" << run->calendar.name << "pending=" << run->taskQueue.size();
    pushNextTask(run);
}

void CalDavSyncClient::pushNextTask(const RunPtr &run)
{
    while (!run->ended) {
        if (run->taskQueue.isEmpty()) {
            complete(run);
            return;
        }
        const std::optional<Task> current = m_stores.tasks->getById(run->taskQueue.takeFirst().id);
        if (!current || current->syncStatus != SyncStatus::Pending)
            continue;
        const Task &task = *current;
        qCInfo(lcCalDavSync) << "[CalDav] PUT task" << task.title << "status=" << task.status << "isCreate=" << task.href.isEmpty()
                << "isDelete=" << task.deletedAt.has_value()
                << "etag=" << (task.etag.isEmpty() ? QStringLiteral("(empty)") : task.etag);
        if (task.deletedAt && task.href.isEmpty()) {
            qCInfo(lcCalDavSync) << "[CalDav] Local-only task delete skip-push for" << task.title;
            writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->hardDelete(task.id); });
            continue;
        }
        sendTask(run, task);
        return;
    }
}

void CalDavSyncClient::sendTask(const RunPtr &run, const Task &task)
{
    const bool isCreate = task.href.isEmpty();
    const bool isDelete = task.deletedAt.has_value();
    const ObjectLocation location =
        isCreate ? newObjectLocation(run->url, task.uid) : storedObjectLocation(run->url, task.href);
    if (!location.isValid()) {
        run->failures.append(tr("\"%1\" was not sent: %2").arg(task.title, location.error));
        pushNextTask(run);
        return;
    }
    const QString body = isDelete ? QString() : taskText(task);
    auto handle = [this, run, task, isCreate, isDelete, body, href = location.href](const CalDavClient::Response &r) {
        qCInfo(lcCalDavSync) << "[CalDav] PUT task" << task.title << "→ HTTP" << r.status << r.error;
        if (r.error.isEmpty() && r.status == 403 && !isDelete) {
            const std::optional<Calendar> current = m_stores.calendars->getById(run->calendar.id);
            if (current && current->allowTasksOverride) {
                m_stores.calendars->clearAllowTasksOverride(run->calendar.id);
                const bool moved = moveRefusedTask(run, task);
                const QString reason = moved
                    ? tr("\"%1\" was moved to your local task list: this calendar does not accept tasks. "
                         "Task support has been turned off for it.").arg(task.title)
                    : tr("\"%1\" was rejected: this calendar does not accept tasks. "
                         "Task support has been turned off for it.").arg(task.title);
                emit calendarSyncFailed(run->calendar.id, reason);
                pushNextTask(run);
                return;
            }
        }
        const WriteOutcome outcome = checkWrite(run, r, task.title, isDelete);
        if (outcome == WriteOutcome::Failed)
            return;
        if (outcome == WriteOutcome::Conflict && run->pulledAgain) {
            // The server's copy was read and merged once in this sync and is still not the one
            // the write was made against: the task stays pending and the sync does not succeed.
            run->failures.append(tr("\"%1\" was not sent: it changed on the server again during the sync.")
                                     .arg(task.title));
        }
        if (outcome == WriteOutcome::Written) {
            ++run->sentTasks;
            const std::optional<Task> row = m_stores.tasks->getById(task.id);
            const bool unchanged = row && sameLocalVersion(*row, task);
            if (row && isDelete && unchanged) {
                writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->hardDelete(task.id); });
            } else if (row && isDelete) {
                // Brought back while the delete was in flight: it goes out again as new.
                writeAsSync(m_stores.tasks, [&] {
                    return m_stores.tasks->recordPush(task.id, QString(), QString(), row->rawIcalendar, false);
                });
            } else if (row) {
                QString etag = etagOf(r);
                if (etag.isEmpty())
                    etag = isCreate ? QString() : task.etag;
                writeAsSync(m_stores.tasks,
                            [&] { return m_stores.tasks->recordPush(task.id, href, etag, body, unchanged); });
            }
        }
        pushNextTask(run);
    };
    if (isDelete)
        run->client->deleteResource(location.url, handle, task.etag);
    else if (isCreate)
        run->client->putNew(location.url, body.toUtf8(), QStringLiteral("text/calendar; charset=utf-8"), handle);
    else
        run->client->put(location.url, body.toUtf8(), QStringLiteral("text/calendar; charset=utf-8"), handle, task.etag);
}

bool CalDavSyncClient::moveRefusedTask(const RunPtr &run, const Task &task)
{
    const QList<Calendar> calendars = m_stores.calendars->getAll();
    for (const Calendar &calendar : calendars) {
        if (calendar.id == run->calendar.id || !takesTasks(calendar))
            continue;
        const std::optional<Account> account =
            m_stores.accounts ? m_stores.accounts->getById(calendar.accountId) : std::nullopt;
        if (!account || account->type != AccountKind::Velmora)
            continue;
        // Moved into a calendar of its own kind: a local change there, sent by that calendar's sync.
        Task moved = task;
        moved.calendarId = calendar.id;
        moved.href.clear();
        moved.etag.clear();
        moved.syncStatus = SyncStatus::Pending;
        return writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->update(moved); });
    }
    writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->markSynced(task.id, QString(), QString()); });
    return false;
}
