#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One alarm of an event (row of `reminders`) or of a task (row of `task_reminders`).
struct Reminder
{
    QString id;
    QString eventId;
    QString taskId;
    int minutesBefore = 0; // before the event's start, or the task's due (else start) time
    QString action = QStringLiteral("display");
    bool acknowledged = false;
    std::optional<QDateTime> triggerTime; // absolute firing time when one is stored
};
