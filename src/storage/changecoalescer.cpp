/*
 * Gathers changed calendar ids in one set per origin until a shared single-shot timer hands them
 * to the callback.
 */
#include "storage/changecoalescer.h"

#include <QTimer>

namespace {

std::size_t slotOf(ChangeOrigin origin)
{
    return origin == ChangeOrigin::Sync ? 1 : 0;
}

} // namespace

ChangeCoalescer::ChangeCoalescer(QObject *owner, EmitChange emitChange)
    : m_timer(new QTimer(owner))
    , m_emitChange(std::move(emitChange))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    QObject::connect(m_timer, &QTimer::timeout, owner, [this] { emitPendingChanges(); });
}

ChangeCoalescer::~ChangeCoalescer()
{
    // Ends the connection whose lambda holds `this`, as the owner may live on.
    delete m_timer;
}

void ChangeCoalescer::notify(const QString &calendarId, ChangeOrigin origin)
{
    m_pending[slotOf(origin)].insert(calendarId);
    m_timer->start();
}

void ChangeCoalescer::notify(const QSet<QString> &calendarIds, ChangeOrigin origin)
{
    if (calendarIds.isEmpty())
        return;
    m_pending[slotOf(origin)].unite(calendarIds);
    m_timer->start();
}

void ChangeCoalescer::emitPendingChanges()
{
    // Both sets are emptied before either callback runs, so a notice made from within one waits
    // for the next timeout instead of being lost.
    const QSet<QString> byUser = std::exchange(m_pending[0], {});
    const QSet<QString> bySync = std::exchange(m_pending[1], {});
    if (!byUser.isEmpty())
        m_emitChange(byUser, ChangeOrigin::User);
    if (!bySync.isEmpty())
        m_emitChange(bySync, ChangeOrigin::Sync);
}
