#include "app/synccoordinator.h"

#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QTimer>

#include <utility>

namespace {

constexpr int syncFallbackDelayMs = 2000;

} // namespace

SyncCoordinator::SyncCoordinator(QObject *parent)
    : QObject(parent)
    , m_fallbackTimer(new QTimer(this))
{
    m_fallbackTimer->setSingleShot(true);
    m_fallbackTimer->setInterval(syncFallbackDelayMs);
    connect(m_fallbackTimer, &QTimer::timeout, this, &SyncCoordinator::checkPending);
}

SyncCoordinator::~SyncCoordinator() = default;

void SyncCoordinator::watch(EventRepository *events, TaskRepository *tasks)
{
    m_events = events;
    m_tasks = tasks;
    if (events)
        connect(events, &EventRepository::eventsChanged, this,
                [this](const QSet<QString> &, ChangeOrigin origin) { onStoreChanged(origin); });
    if (tasks)
        connect(tasks, &TaskRepository::tasksChanged, this,
                [this](const QSet<QString> &, ChangeOrigin origin) { onStoreChanged(origin); });
}

void SyncCoordinator::onStoreChanged(ChangeOrigin origin)
{
    // A sync's own writes must not ask for another sync.
    if (origin == ChangeOrigin::User)
        m_fallbackTimer->start();
}

void SyncCoordinator::checkPending()
{
    if ((m_events && m_events->hasPending()) || (m_tasks && m_tasks->hasPending()))
        emit syncNowRequested();
}

void SyncCoordinator::requestSync()
{
    emit syncNowRequested();
}

bool SyncCoordinator::tryBeginServiceSync()
{
    if (m_serviceMerging || m_waitingMerge)
        return false;
    ++m_serviceSyncs;
    return true;
}

void SyncCoordinator::endServiceSync()
{
    if (m_serviceSyncs <= 0 || --m_serviceSyncs > 0 || !m_waitingMerge)
        return;
    m_serviceMerging = true;
    std::exchange(m_waitingMerge, {})();
}

void SyncCoordinator::runServiceMergeWhenIdle(std::function<void()> merge)
{
    if (m_serviceSyncs > 0 || m_serviceMerging) {
        m_waitingMerge = std::move(merge);
        return;
    }
    m_serviceMerging = true;
    merge();
}

void SyncCoordinator::endServiceMerge()
{
    m_serviceMerging = false;
    if (m_waitingMerge && m_serviceSyncs == 0) {
        m_serviceMerging = true;
        std::exchange(m_waitingMerge, {})();
    }
}

void SyncCoordinator::beginSync()
{
    if (m_inFlight++ == 0) {
        m_roundFailed = false;
        emit syncBusyChanged(true);
    }
}

void SyncCoordinator::endSync(bool failed)
{
    if (m_inFlight <= 0)
        return;
    if (failed)
        m_roundFailed = true;
    if (--m_inFlight > 0)
        return;
    if (m_lastSyncErrored != m_roundFailed) {
        m_lastSyncErrored = m_roundFailed;
        emit lastSyncErroredChanged(m_lastSyncErrored);
    }
    if (!m_lastSyncErrored) {
        m_lastSyncError.clear();
        m_lastSyncErrorCalendarId.clear();
    }
    emit syncBusyChanged(false);
}

void SyncCoordinator::setLastSyncError(const QString &calendarId, const QString &reason)
{
    m_lastSyncErrorCalendarId = calendarId;
    m_lastSyncError = reason;
}
