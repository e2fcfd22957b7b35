/*
 * Collects sync conflicts, at most one per local event id: a repeated id is dropped without a
 * signal, so the pair of versions recorded first stays in the list.
 */
#include "caldav/conflictresolutionservice.h"

#include <QUuid>

namespace Sync {

ConflictResolutionService::ConflictResolutionService(QObject *parent)
    : QObject(parent)
{
}

void ConflictResolutionService::addConflict(const Event &local, const Event &remote)
{
    for (const Conflict &conflict : std::as_const(m_conflicts)) {
        if (conflict.local.id == local.id)
            return;
    }
    m_conflicts.append(Conflict{QUuid::createUuid().toString(QUuid::WithoutBraces), local, remote,
                                QDateTime::currentDateTimeUtc()});
    emit conflictsChanged();
}

} // namespace Sync
