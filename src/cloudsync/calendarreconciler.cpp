/*
 * Finds calendars of the service's accounts that stand for the same calendar and merges each group
 * into one keeper. start collects the groups, and processNext takes them one at a time: it asks
 * the server to merge where the server ids differ, then finishGroup and mergeCalendarLocally move
 * the local rows and references, and processNext runs again until no group is left and finished is
 * emitted. The server goes first, so a refused merge leaves that group's local rows alone. The
 * pending groups, the removed count and the failure flag are shared by all these steps and reset
 * by start.
 */
#include "cloudsync/calendarreconciler.h"

#include "account/apiclient.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/cloudsynclogging.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace Velmora {

namespace {

// Must stay equal to the id normaliseServerCalendarId gives for the personal calendar, or
// keeperFirst no longer recognises it.
const QString personalServerId = QStringLiteral("velmora-personal-default");
const QString serviceScheme = QStringLiteral("velmora://");

// The calendar preferences that name a calendar by its local id.
const char *const calendarPreferenceKeys[] = {"ui/defaultCalendarId", "ui/defaultTaskCalendarId",
                                              "ui/lastUsedEventCalendarId", "ui/lastUsedTaskCalendarId"};

bool isPending(SyncStatus syncStatus)
{
    return syncStatus == SyncStatus::Pending;
}

// Whether the duplicate's copy of a row should stay rather than the keeper's: a pending copy
// over a synced one, the later-changed of two pending ones.
template<typename Row>
bool duplicateWins(const Row &duplicate, const Row &keeper)
{
    // With one pending copy, that copy holds the change not yet synced, so it wins whatever the
    // times say. Two synced copies, or two pending ones changed at the same moment, leave the
    // keeper's in place.
    if (isPending(duplicate.syncStatus) != isPending(keeper.syncStatus))
        return isPending(duplicate.syncStatus);
    return isPending(duplicate.syncStatus) && duplicate.lastModified > keeper.lastModified;
}

// Moves the duplicate calendar's rows (tombstones included) into the keeper; of two rows with
// one key the one duplicateWins picks stays. `Store` is the event or the task store.
template<typename Store, typename KeyOf>
bool moveRows(Store &store, const QString &keeperId, const QString &duplicateId, const QDateTime &now,
              const KeyOf &keyOf, int &count)
{
    using Row = typename decltype(store.getForCalendarIncludingDeleted(keeperId))::value_type;
    QHash<QString, Row> kept;
    for (const Row &row : store.getForCalendarIncludingDeleted(keeperId))
        kept.insert(keyOf(row), row);
    // The store returns its list by value, so deleting and updating rows inside the loop doesn't
    // disturb the iteration. `count` rises for each row visited, including those that lose and are
    // deleted.
    for (Row row : store.getForCalendarIncludingDeleted(duplicateId)) {
        ++count;
        const QString key = keyOf(row);
        const auto found = kept.constFind(key);
        if (found != kept.constEnd()) {
            if (!duplicateWins(row, *found)) {
                if (!store.hardDelete(row.id))
                    return false;
                continue;
            }
            // The losing keeper row goes before the duplicate's row moves in, so the keeper
            // calendar never holds two rows with this key.
            if (!store.hardDelete(found->id))
                return false;
        }
        row.calendarId = keeperId;
        row.lastModified = now;
        if (!store.update(row))
            return false;
        // A further row of the duplicate with the same key is then compared with the one just
        // moved, not with the row deleted above.
        kept.insert(key, row);
    }
    return true;
}

} // namespace

bool keeperFirst(const Calendar &a, const Calendar &b)
{
    // The personal calendar ranks first, then the default one, then the oldest. A default calendar
    // created in 2023 therefore beats an ordinary one from 2020. The id settles what is left, so
    // the choice doesn't depend on the order in which the calendars were read.
    const bool aPersonal = serverCalendarId(a.url) == personalServerId;
    const bool bPersonal = serverCalendarId(b.url) == personalServerId;
    if (aPersonal != bPersonal)
        return aPersonal;
    if (a.isDefault != b.isDefault)
        return a.isDefault;
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    return a.id < b.id;
}

bool replaceCalendarIdInJson(QString &json, const QString &oldId, const QString &newId)
{
    // Text that isn't a JSON array parses to an empty one, so nothing is replaced and `json` stays
    // untouched.
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    QJsonArray result;
    QSet<QString> taken;
    bool replaced = false;
    for (const QJsonValue &value : array) {
        QString id = value.toString();
        if (id == oldId) {
            id = newId;
            replaced = true;
        }
        // The new id may already be in the list. Replacing b by a turns ["a","b","c"] into
        // ["a","c"], with the first position kept.
        if (taken.contains(id))
            continue;
        taken.insert(id);
        result.append(id);
    }
    if (!replaced)
        return false;
    json = QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
    return true;
}

CalendarReconciler::CalendarReconciler(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_syncApi(syncApi)
{
}

void CalendarReconciler::start()
{
    // Until one repair pass has ended without a failed server merge, calendars are also matched by
    // name; later runs match by server id alone.
    const bool repairDone = m_stores.preferences->getBool(QLatin1String(repairDoneKey), false);
    m_running = true;
    m_repairPass = !repairDone;
    m_pendingGroups = findDuplicateGroups(m_repairPass);
    m_removedCount = 0;
    m_mergeFailed = false;
    // With no groups, or only groups that need no request, the whole run ends inside this call and
    // finished is emitted before start returns. Receivers have to be connected beforehand.
    processNext();
}

QList<QList<Calendar>> CalendarReconciler::findDuplicateGroups(bool byName) const
{
    QSet<QString> serviceAccounts;
    for (const Account &account : m_stores.accounts->getAll()) {
        if (account.type == AccountKind::Velmora)
            serviceAccounts.insert(account.id);
    }
    QMap<QString, QList<Calendar>> byServerId;
    for (const Calendar &calendar : m_stores.calendars->getAll()) {
        // The account id is part of the key, so calendars of two accounts never meet. Calendars
        // shared by others are left out entirely.
        if (serviceAccounts.contains(calendar.accountId) && !calendar.sharedWithMe)
            byServerId[calendar.accountId + u'\n' + serverCalendarId(calendar.url)].append(calendar);
    }
    QMap<QString, QList<Calendar>> merged;
    for (auto it = byServerId.begin(); it != byServerId.end(); ++it) {
        QList<Calendar> &group = it.value();
        // Sorted here already because the name key below is taken from the group's first calendar.
        std::sort(group.begin(), group.end(), keeperFirst);
        // Only calendars that are all on the service meet others by name: a calendar of this
        // device alone is never merged into another one for its name.
        const bool allOnService = std::all_of(group.cbegin(), group.cend(), [](const Calendar &calendar) {
            return calendar.url.startsWith(serviceScheme);
        });
        // In a repair pass, ids abc and def named "Work " and "work" in one account share a key
        // and form a group of two. Without it each keeps its own id key and drops out below as a
        // group of one.
        const QString key = byName && allOnService
            ? group.first().accountId + u'\n' + group.first().name.trimmed().toLower()
            : QStringLiteral("id\n") + it.key();
        merged[key].append(group);
    }
    QList<QList<Calendar>> groups;
    for (QList<Calendar> &group : merged) {
        if (group.size() < 2)
            continue;
        // Appending joined several sorted lists, so the keeper isn't necessarily in front until
        // the whole group is sorted again. processNext relies on the first entry being the keeper.
        std::sort(group.begin(), group.end(), keeperFirst);
        groups.append(group);
    }
    return groups;
}

void CalendarReconciler::processNext()
{
    if (m_pendingGroups.isEmpty()) {
        if (m_repairPass && !m_mergeFailed)
            m_stores.preferences->setBool(QLatin1String(repairDoneKey), true);
        if (m_removedCount > 0)
            qCInfo(lcCloudSync).noquote() << "[Reconcile] merged" << m_removedCount << "duplicate calendar(s)";
        // Cleared before the signal, so a receiver of finished already finds the run over.
        m_running = false;
        emit finished(m_removedCount);
        return;
    }
    const QList<Calendar> group = m_pendingGroups.takeFirst();
    const Calendar keeper = group.first();
    const QList<Calendar> duplicates = group.mid(1);
    const QString keeperServerId = serverCalendarId(keeper.url);
    QJsonArray sources;
    // Starting with the keeper's id keeps it out of its own sources. A keeper a with duplicates a,
    // b and b sends only b. Groups matched by server id share one id and so send nothing; a
    // request arises only for groups joined by name.
    QSet<QString> seen{keeperServerId};
    for (const Calendar &duplicate : duplicates) {
        const QString serverId = serverCalendarId(duplicate.url);
        if (!seen.contains(serverId) && duplicate.url.startsWith(serviceScheme))
            sources.append(serverId);
        seen.insert(serverId);
    }
    if (sources.isEmpty()) {
        finishGroup(keeper, duplicates);
        return;
    }
    // The reply may come after the reconciler is gone. The guard is checked before any member is
    // touched, and the calendars are captured by value because the group has already left the
    // queue.
    const QPointer<CalendarReconciler> self(this);
    m_syncApi->post(QStringLiteral("/calendars/") + VelAccount::pathSegment(keeperServerId) + QStringLiteral("/merge"),
                    QJsonObject{{"source_calendar_ids", sources}},
                    [self, keeper, duplicates, keeperServerId](bool ok, int status, const QJsonObject &body) {
        if (!self)
            return;
        if (!ok) {
            qCWarning(lcCloudSync).noquote() << "[Reconcile] server merge into" << keeperServerId << "failed, HTTP"
                                             << status;
            // The group is skipped with its local rows unchanged, and the flag keeps the repair
            // from being marked as done, so the next start matches by name again. The remaining
            // groups still get their turn.
            self->m_mergeFailed = true;
            self->processNext();
            return;
        }
        qCInfo(lcCloudSync).noquote() << "[Reconcile] merged into" << keeperServerId << "events:"
                                      << body.value(QLatin1String("moved_events")).toInt() << "tasks:"
                                      << body.value(QLatin1String("moved_tasks")).toInt();
        self->finishGroup(keeper, duplicates);
    });
}

void CalendarReconciler::finishGroup(const Calendar &keeperAsFound, const QList<Calendar> &duplicates)
{
    // The rows as stored now: the merge request gave the user time to change them.
    std::optional<Calendar> keeper = m_stores.calendars->getById(keeperAsFound.id);
    // If the keeper was deleted in the meantime, nothing is merged and the duplicates stay.
    if (keeper) {
        bool syncEnabled = keeper->syncEnabled;
        bool visible = keeper->isVisible;
        bool readOnly = keeper->isReadOnly;
        for (const Calendar &duplicate : duplicates) {
            if (const std::optional<Calendar> now = m_stores.calendars->getById(duplicate.id)) {
                // The merged calendar is synced or visible if any copy was, and read-only only if
                // all were. A hidden, read-only keeper with one visible, writable duplicate
                // becomes visible and writable.
                syncEnabled |= now->syncEnabled;
                visible |= now->isVisible;
                readOnly &= now->isReadOnly;
            }
        }
        if (syncEnabled != keeper->syncEnabled || visible != keeper->isVisible || readOnly != keeper->isReadOnly) {
            keeper->syncEnabled = syncEnabled;
            keeper->isVisible = visible;
            keeper->isReadOnly = readOnly;
            m_stores.calendars->update(*keeper);
        }
        for (const Calendar &duplicate : duplicates) {
            if (const std::optional<Calendar> now = m_stores.calendars->getById(duplicate.id)) {
                if (mergeCalendarLocally(*now, *keeper))
                    ++m_removedCount;
            }
        }
    }
    // Runs whatever happened to this group, since otherwise the queue would stop and finished
    // would never be emitted.
    processNext();
}

bool CalendarReconciler::mergeCalendarLocally(const Calendar &duplicate, const Calendar &keeper)
{
    // Without this check each row would meet itself as its rival in moveRows, lose and be deleted,
    // and the calendar would be removed after it.
    if (duplicate.id == keeper.id)
        return false;
    EventRepository *events = m_stores.events;
    TaskRepository *tasks = m_stores.tasks;
    CalendarRepository *calendars = m_stores.calendars;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int eventCount = 0;
    int taskCount = 0;

    // Moving the rows, redirecting the references and removing the calendar form one batch; the
    // first step that fails ends it with false.
    const bool merged = calendars->writeBatch([&] {
        // A series and its moved occurrences share a UID, so the recurrence id is needed to keep
        // them from replacing one another. Tasks are matched by UID alone.
        const auto eventKey = [](const Event &event) { return event.uid + u'\n' + event.recurrenceId; };
        const auto taskKey = [](const Task &task) { return task.uid; };
        const bool rowsMoved =
            events->writeBatch([&] { return moveRows(*events, keeper.id, duplicate.id, now, eventKey, eventCount); })
            && tasks->writeBatch([&] { return moveRows(*tasks, keeper.id, duplicate.id, now, taskKey, taskCount); });
        if (!rowsMoved)
            return false;

        for (FilterRule rule : m_stores.filterRules->getAll()) {
            // A rule can name the calendar in its list and as the target for events, so both are
            // checked before the rule is written once. Rules that don't mention the duplicate keep
            // their updatedAt.
            bool changed = replaceCalendarIdInJson(rule.calendarIds, duplicate.id, keeper.id);
            if (rule.eventCalendarId == duplicate.id) {
                rule.eventCalendarId = keeper.id;
                changed = true;
            }
            if (changed) {
                rule.updatedAt = now;
                if (!m_stores.filterRules->update(rule))
                    return false;
            }
        }
        for (CalendarView view : m_stores.views->getAll()) {
            if (replaceCalendarIdInJson(view.calendarIds, duplicate.id, keeper.id)) {
                view.updatedAt = now;
                if (!m_stores.views->update(view))
                    return false;
            }
        }
        for (EventTemplate eventTemplate : m_stores.templates->getAll()) {
            if (eventTemplate.calendarId == duplicate.id) {
                eventTemplate.calendarId = keeper.id;
                eventTemplate.updatedAt = now;
                if (!m_stores.templates->update(eventTemplate))
                    return false;
            }
        }
        for (const char *key : calendarPreferenceKeys) {
            // The comparison comes first, so a preference that names another calendar is never
            // written.
            if (m_stores.preferences->get(QLatin1String(key)) == duplicate.id
                && !m_stores.preferences->set(QLatin1String(key), keeper.id))
                return false;
        }
        // Comes after the rows, rules, views, templates and preferences have been redirected, so
        // none of them is left pointing to the removed id.
        if (!calendars->remove(duplicate.id))
            return false;
        // The default flag passes to the keeper. This arises when the keeper was chosen as the
        // personal calendar, which ranks above the default one.
        if (duplicate.isDefault && !calendars->getById(keeper.id)->isDefault && !calendars->setDefault(keeper.id))
            return false;
        return true;
    });
    if (!merged)
        qCWarning(lcCloudSync).noquote() << "[Reconcile] couldn't merge duplicate calendar" << duplicate.id << "into"
                                         << keeper.id << "- it keeps its" << eventCount << "events and" << taskCount
                                         << "tasks";
    return merged;
}

} // namespace Velmora
