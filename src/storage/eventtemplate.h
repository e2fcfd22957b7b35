#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A preset for new events (row of `event_templates`).
struct EventTemplate
{
    QString id;
    QString name;
    QString title;
    QString description;
    QString location;
    QString color;
    bool isAllDay = false;
    int durationMinutes = 60;
    QString recurrenceRule;
    QString calendarId;  // may name a calendar that no longer exists
    QList<int> reminders;  // minutes before the start
    int sortOrder = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
};
