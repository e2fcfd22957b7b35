#pragma once

#include "model/reminder.h"
#include "model/syncstatus.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One to-do or reminder item (row of `tasks`). Date-only values are held at midnight UTC.
struct Task
{
    QString id;
    QString calendarId;
    QString uid;
    QString etag;
    QString href;
    QString title;
    QString description;
    QString status = QStringLiteral("needs-action");
    int priority = 0;
    int percentComplete = 0;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> startDate;
    bool dueIsDateOnly = true;
    bool startIsDateOnly = true;
    std::optional<QDateTime> completedDate;
    QStringList categories;
    QString parentTaskUid;
    int sortOrder = 0;
    QString color;
    QString recurrenceRule;
    QString repeatMode = QStringLiteral("fromDueDate"); // or "fromCompletionDate"
    QString itemType = QStringLiteral("task");         // or "reminder"
    int sequence = 0;
    QString rawIcalendar;
    QDateTime created;
    QDateTime lastModified;
    SyncStatus syncStatus = SyncStatus::Synced;
    std::optional<QDateTime> deletedAt;
    QList<Reminder> reminders;
};
