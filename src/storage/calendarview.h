#pragma once

#include "model/syncstatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A saved calendar group (row of `calendar_views`). An empty id list means every visible
// calendar; "all-calendars" is the built-in default group.
struct CalendarView
{
    QString id;
    QString name;
    QString color;
    QString calendarIds = QStringLiteral("[]");  // compact JSON array of calendar ids
    bool isDefault = false;
    int sortOrder = 0;
    SyncStatus syncStatus = SyncStatus::Pending;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
};
