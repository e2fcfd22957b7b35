#pragma once

#include "storage/changeorigin.h"

#include <QSet>
#include <QString>

#include <array>
#include <functional>

class QObject;
class QTimer;

// Folds a burst of change notices into one per origin: 150 ms after the last notice,
// `emitChange` is called with every calendar id the burst named, first for the user's changes,
// then for a sync's. An empty id stands for calendars that are not known (a change made with
// plain SQL). The timer is a child of `owner`, so it lives and runs in the owner's thread.
class ChangeCoalescer
{
public:
    using EmitChange = std::function<void(const QSet<QString> &calendarIds, ChangeOrigin origin)>;

    ChangeCoalescer(QObject *owner, EmitChange emitChange);
    ~ChangeCoalescer();

    ChangeCoalescer(const ChangeCoalescer &) = delete;
    ChangeCoalescer &operator=(const ChangeCoalescer &) = delete;

    // Adds the calendars to the next announcement of `origin` and restarts the wait.
    void notify(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User);
    void notify(const QSet<QString> &calendarIds, ChangeOrigin origin);

private:
    void emitPendingChanges();

    QTimer *m_timer;
    std::array<QSet<QString>, 2> m_pending;  // by origin
    EmitChange m_emitChange;
};
