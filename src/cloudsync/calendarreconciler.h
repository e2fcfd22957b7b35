#pragma once

#include "cloudsync/cloudsyncstores.h"
#include "storage/calendar.h"

#include <QList>
#include <QObject>
#include <QString>

namespace VelAccount {
class ApiClient;
}

namespace Velmora {

// Finds local rows of the service accounts that stand for one service calendar (same server
// id; in the one-time repair pass also service calendars of one account with one name), asks
// the service to merge the duplicates' server calendars into the keeper's, then merges each
// duplicate into the keeper locally as one transaction: events and tasks (of two rows with one
// uid and recurrence id the pending one stays, the later-changed when both are), filter rules,
// calendar groups, templates, the default and last-used calendar preferences, and the removal
// of the row. A calendar that lives only on this device joins a group by server id only, never
// by name; calendars shared with the user are never grouped. One reconciler serves one run;
// the service calendars' syncs must not run meanwhile. Uses `accounts`, `calendars`, `events`,
// `tasks`, `filterRules`, `views`, `templates` and `preferences` of the stores. GUI thread only.
class CalendarReconciler : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *repairDoneKey = "migrations/velDuplicateRepairV1";

    CalendarReconciler(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi, QObject *parent = nullptr);

    // One run, ending in finished.
    void start();
    bool isRunning() const { return m_running; }

signals:
    void finished(int removedCalendars);

private:
    void processNext();
    QList<QList<Calendar>> findDuplicateGroups(bool byName) const;
    void finishGroup(const Calendar &keeper, const QList<Calendar> &duplicates);
    // All of it or nothing; false when the duplicate stays as it was.
    bool mergeCalendarLocally(const Calendar &duplicate, const Calendar &keeper);

    CloudSyncStores m_stores;
    VelAccount::ApiClient *m_syncApi;
    QList<QList<Calendar>> m_pendingGroups;
    int m_removedCount = 0;
    bool m_mergeFailed = false;
    bool m_repairPass = false;
    bool m_running = false;
};

// Whether calendar `a` is kept before `b`: the Personal calendar, then the default one, then
// the older, then the smaller id.
bool keeperFirst(const Calendar &a, const Calendar &b);
// Replaces `oldId` by `newId` in a JSON array text of ids, dropping repeats; true when an
// element was replaced (the text is then rewritten compactly, otherwise left untouched).
bool replaceCalendarIdInJson(QString &json, const QString &oldId, const QString &newId);

} // namespace Velmora
