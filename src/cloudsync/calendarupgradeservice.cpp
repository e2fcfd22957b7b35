/*
 * Runs a move as a chain of asynchronous steps: upgradeCalendar checks the row and posts the
 * registration, upload posts all rows without waiting between them, uploaded runs once the last
 * reply is in, and switchToService rewrites the local rows. A Move held by shared pointer carries
 * the snapshot and the counters along the chain, and the reply callbacks keep it alive. The set of
 * moving ids is filled before the first post and emptied at either end of the chain, in uploaded
 * or in fail.
 */
#include "cloudsync/calendarupgradeservice.h"

#include "account/apiclient.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/cloudsynclogging.h"
#include "cloudsync/serviceobjects.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>

#include <memory>

namespace Velmora {

namespace {

const QString serviceScheme = QStringLiteral("velmora://");

// What an uploaded row looked like, to find the rows changed while the upload ran.
struct UploadedState
{
    QDateTime lastModified;
    SyncStatus syncStatus = SyncStatus::Synced;
    QJsonObject object;

    // The JSON is compared as well as the time, so a change to uploaded content is noticed even
    // when lastModified stayed the same.
    bool operator==(const UploadedState &other) const
    {
        return lastModified == other.lastModified && syncStatus == other.syncStatus && object == other.object;
    }
};

UploadedState stateOf(const Event &event)
{
    return {event.lastModified, event.syncStatus, eventToServiceJson(event)};
}

UploadedState stateOf(const Task &task)
{
    return {task.lastModified, task.syncStatus, taskToServiceJson(task)};
}

} // namespace

// The state of one running move. The events and tasks are the snapshot that was posted, and
// switchToService later compares the stored rows with it, so they must not be refreshed in
// between.
struct CalendarUpgradeService::Move
{
    Calendar calendar;
    QString serverId;
    QString serviceUrl;
    QString canonicalKey;
    QList<Event> events;
    QList<Task> tasks;
    qsizetype outstanding = 0;
    int failures = 0;
    QString firstFailure;
};

CalendarUpgradeService::CalendarUpgradeService(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi,
                                               QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_syncApi(syncApi)
{
}

void CalendarUpgradeService::upgradeCalendar(const Calendar &given)
{
    emit upgradeStarted(given.id);
    // This refusal emits directly instead of calling fail, because fail would take the id out of
    // the set and so unlock the move that is still running.
    if (m_moving.contains(given.id)) {
        emit upgradeFailed(given.id, tr("This calendar is already being moved to Velmora"));
        return;
    }
    // The caller's copy may be stale, so the stored row wins; the copy is used only when the row
    // is not found.
    const Calendar calendar = m_stores.calendars->getById(given.id).value_or(given);
    const std::optional<Account> account = m_stores.accounts->getById(calendar.accountId);
    if (!account) {
        emit upgradeFailed(calendar.id, tr("Calendar's account is missing"));
        return;
    }
    if (account->type != AccountKind::Velmora) {
        emit upgradeFailed(calendar.id, tr("Only Velmora-native calendars can be upgraded"));
        return;
    }
    if (calendar.url.startsWith(serviceScheme)) {
        emit upgradeFailed(calendar.id, tr("Calendar is already on Velmora"));
        return;
    }

    auto move = std::make_shared<Move>();
    move->calendar = calendar;
    move->serverId = normaliseServerCalendarId(calendar.url, calendar.id);
    move->serviceUrl = serviceScheme + move->serverId;
    // The key is derived from the new service URL; when none can be derived the calendar keeps its
    // present one.
    move->canonicalKey = canonicalCalendarKey(AccountKind::Velmora, move->serviceUrl).value_or(calendar.canonicalKey);
    // Set before the post, so a second call for this calendar is refused until uploaded or fail
    // removes the id.
    m_moving.insert(calendar.id);

    const QPointer<CalendarUpgradeService> self(this);
    m_syncApi->post(QStringLiteral("/calendars"), calendarRegistrationJson(calendar, move->serverId),
                    [self, move](bool ok, int status, const QJsonObject &) {
        if (!self)
            return;
        if (!ok) {
            self->fail(move->calendar.id, tr("Server registration failed (HTTP %1)").arg(status));
            return;
        }
        self->upload(move);
    });
}

void CalendarUpgradeService::upload(const std::shared_ptr<Move> &move)
{
    move->events = m_stores.events->getForCalendar(move->calendar.id);
    move->tasks = m_stores.tasks->getForCalendar(move->calendar.id);
    // The full count is set before the first post, so no early reply can bring it to zero while
    // rows are still to be sent.
    move->outstanding = move->events.size() + move->tasks.size();
    // Without rows there is no post and so no reply to continue the move; an empty calendar goes
    // straight on.
    if (move->outstanding == 0) {
        uploaded(move);
        return;
    }
    const QPointer<CalendarUpgradeService> self(this);
    const QString base = QStringLiteral("/calendars/") + VelAccount::pathSegment(move->serverId);
    // Builds a separate callback for each post, with its own copy of title and id but the one
    // shared Move. With three rows the count goes 3, 2, 1, 0, and the third reply calls uploaded
    // whether it succeeded or not.
    const auto answer = [self, move](const QString &title, const char *what, const QString &id) {
        return [self, move, title, what, id](bool ok, int status, const QJsonObject &) {
            if (!self)
                return;
            if (!ok) {
                qCWarning(lcCloudSync).noquote() << "[VelUpgrade]" << what << "push failed:" << id << "HTTP" << status;
                // The old value is tested, so only the first failure finds 0 and stores its text;
                // later ones are just counted.
                if (move->failures++ == 0)
                    move->firstFailure = QStringLiteral("\"%1\", HTTP %2").arg(title).arg(status);
            }
            if (--move->outstanding == 0)
                self->uploaded(move);
        };
    };
    for (const Event &event : std::as_const(move->events))
        m_syncApi->post(base + QStringLiteral("/events"), eventToServiceJson(event), answer(event.title, "event", event.id));
    for (const Task &task : std::as_const(move->tasks))
        m_syncApi->post(base + QStringLiteral("/tasks"), taskToServiceJson(task), answer(task.title, "task", task.id));
}

void CalendarUpgradeService::uploaded(const std::shared_ptr<Move> &move)
{
    const QString id = move->calendar.id;
    // One failed row stops the switch. With 5 events, 2 tasks and 2 failures the message says 2 of
    // 7 items.
    if (move->failures > 0) {
        fail(id, tr("%1 of %2 items could not be uploaded (first: %3). Nothing was changed on this device; try again.")
                     .arg(move->failures)
                     .arg(move->events.size() + move->tasks.size())
                     .arg(move->firstFailure));
        return;
    }
    if (!switchToService(*move)) {
        fail(id, tr("The calendar could not be switched to Velmora on this device; try again."));
        return;
    }
    // The id is released before the signal goes out, so a slot connected to it no longer finds the
    // calendar marked as moving.
    m_moving.remove(id);
    qCInfo(lcCloudSync).noquote() << "[VelUpgrade] moved" << move->calendar.name << "to" << move->serviceUrl << "with"
                                  << move->events.size() << "event(s) and" << move->tasks.size() << "task(s)";
    emit upgradeCompleted(id, move->serverId);
}

bool CalendarUpgradeService::switchToService(const Move &move)
{
    // Keyed by row id, these hold what was sent, so each stored row can be looked up once inside
    // the batch.
    QHash<QString, UploadedState> sentEvents;
    for (const Event &event : move.events)
        sentEvents.insert(event.id, stateOf(event));
    QHash<QString, UploadedState> sentTasks;
    for (const Task &task : move.tasks)
        sentTasks.insert(task.id, stateOf(task));

    EventRepository *events = m_stores.events;
    TaskRepository *tasks = m_stores.tasks;
    CalendarRepository *calendars = m_stores.calendars;
    const QString id = move.calendar.id;
    return calendars->writeBatch([&] {
        // Read again inside the batch, because the calendar may have been removed or switched
        // while the uploads ran.
        const std::optional<Calendar> current = calendars->getById(id);
        if (!current || current->url.startsWith(serviceScheme))
            return false;
        // Sync is turned on, while the read-only flag is passed back as it stands.
        if (!calendars->updateServiceIdentity(id, move.serviceUrl, move.canonicalKey)
            || !calendars->updateServiceFlags(id, true, current->isReadOnly))
            return false;
        const bool eventsMarked = events->writeBatch([&] {
            for (Event event : events->getForCalendar(id)) {
                const auto sent = sentEvents.constFind(event.id);
                // Rows already pending, or equal to what was sent, need no write. A row missing
                // from the map was added during the upload, and one that differs was edited
                // meanwhile; both must still reach the service.
                if (event.syncStatus == SyncStatus::Pending || (sent != sentEvents.constEnd() && *sent == stateOf(event)))
                    continue;
                event.syncStatus = SyncStatus::Pending;
                if (!events->update(event))
                    return false;
            }
            return true;
        });
        // The inner batch's result is handed outward, so a failed event update also fails the
        // switch of the calendar row.
        if (!eventsMarked)
            return false;
        // Tasks follow the same rule as events, and their result becomes that of the whole batch.
        return tasks->writeBatch([&] {
            for (Task task : tasks->getForCalendar(id)) {
                const auto sent = sentTasks.constFind(task.id);
                if (task.syncStatus == SyncStatus::Pending || (sent != sentTasks.constEnd() && *sent == stateOf(task)))
                    continue;
                task.syncStatus = SyncStatus::Pending;
                if (!tasks->update(task))
                    return false;
            }
            return true;
        });
    });
}

// Ends a move that had entered the set; refusals made before that point emit upgradeFailed
// themselves.
void CalendarUpgradeService::fail(const QString &calendarId, const QString &reason)
{
    m_moving.remove(calendarId);
    qCWarning(lcCloudSync).noquote() << "[VelUpgrade] move of" << calendarId << "failed:" << reason;
    emit upgradeFailed(calendarId, reason);
}

} // namespace Velmora
