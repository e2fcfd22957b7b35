#pragma once

#include <QString>

#include <functional>

class QObject;
class QTimer;

// Folds a burst of change notices into one: 150 ms after the last notice, `emitChange` is called
// once with the calendar id that notice named. The timer is a child of `owner`, so it lives and
// runs in the owner's thread.
class ChangeCoalescer
{
public:
    ChangeCoalescer(QObject *owner, std::function<void(const QString &calendarId)> emitChange);
    ~ChangeCoalescer();

    ChangeCoalescer(const ChangeCoalescer &) = delete;
    ChangeCoalescer &operator=(const ChangeCoalescer &) = delete;

    // Takes `calendarId` as the one to announce and restarts the wait.
    void notify(const QString &calendarId);

private:
    void emitPendingChange();

    QTimer *m_timer;
    QString m_pendingCalendarId;
    std::function<void(const QString &)> m_emitChange;
};
