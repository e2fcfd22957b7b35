#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace Sync {

// One local event that met a different server version.
struct Conflict
{
    QString id;          // a new UUID without braces
    Event local;         // the local row as it was when the conflict was found
    Event remote;        // the server's version
    QDateTime detectedAt; // UTC
};

// The conflicts found while the program runs, in the order found; kept in memory only, so
// every start begins with none. GUI thread only.
class ConflictResolutionService : public QObject
{
    Q_OBJECT

public:
    explicit ConflictResolutionService(QObject *parent = nullptr);

    // Records a conflict unless one for the same local event id is already listed.
    void addConflict(const Event &local, const Event &remote);
    QList<Conflict> conflicts() const { return m_conflicts; }

signals:
    void conflictsChanged();

private:
    QList<Conflict> m_conflicts;
};

} // namespace Sync
