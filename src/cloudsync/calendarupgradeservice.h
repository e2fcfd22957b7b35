#pragma once

#include "cloudsync/cloudsyncstores.h"
#include "storage/calendar.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace VelAccount {
class ApiClient;
}

namespace Velmora {

// Moves a calendar that lives only on this device (a "local://calendar/" calendar of the
// service's account type) onto the maker's sync service: registers it, uploads every live
// event and task, and only when every upload succeeded switches the row to its "velmora://"
// URL, canonical key and sync flag in one transaction, in which rows added or changed during
// the upload become pending. A failed or unanswered upload leaves the calendar as it was; a
// retry is safe because the service keys events and tasks by uid. One move per calendar at a
// time. Uses `accounts`, `calendars`, `events` and `tasks` of the stores. GUI thread only; a
// reply that arrives after the object is gone touches nothing.
class CalendarUpgradeService : public QObject
{
    Q_OBJECT

public:
    CalendarUpgradeService(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi, QObject *parent = nullptr);

    // Answers with exactly one of upgradeCompleted and upgradeFailed, after upgradeStarted.
    void upgradeCalendar(const Calendar &calendar);

signals:
    void upgradeStarted(const QString &calendarId);
    void upgradeCompleted(const QString &calendarId, const QString &serverId);
    void upgradeFailed(const QString &calendarId, const QString &reason);

private:
    struct Move;

    void upload(const std::shared_ptr<Move> &move);
    void uploaded(const std::shared_ptr<Move> &move);
    // Switches the row to the service and marks rows changed since their upload pending.
    bool switchToService(const Move &move);
    void fail(const QString &calendarId, const QString &reason);

    CloudSyncStores m_stores;
    VelAccount::ApiClient *m_syncApi;
    QSet<QString> m_moving;
};

} // namespace Velmora
