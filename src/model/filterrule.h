#pragma once

#include "model/syncstatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One client-side filter rule (row of `filter_rules`): hides or dims the events it matches.
// `conditions` and `calendarIds` are JSON texts read by the filter engine (filterrules.h).
struct FilterRule
{
    QString id;
    QString name;
    QString type;                                   // editor kind: "pattern", "time", "specific", "all_day"
    bool enabled = true;
    QString calendarIds = QStringLiteral("[]");     // JSON array of calendar ids; "[]" = every calendar
    QString conditions;                             // JSON object, see filterrules.h
    QString action = QStringLiteral("hide");        // "hide" or "dim"
    int priority = 100;                             // lower is tried earlier
    QString eventUid;
    QString eventCalendarId;
    bool suppressReminders = false;
    SyncStatus syncStatus = SyncStatus::Pending;
    QDateTime createdAt;                            // UTC
    QDateTime updatedAt;                            // UTC
    std::optional<QDateTime> deletedAt;
};
