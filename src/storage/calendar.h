#pragma once

#include <QDateTime>
#include <QString>

// One calendar of an account (row of `calendars`): a CalDAV collection, a Google or Microsoft
// calendar, a webcal feed or a local calendar.
struct Calendar
{
    QString id;
    QString accountId;
    QString url;  // a local calendar: "local://calendar/" followed by its id
    QString name;
    QString description;
    QString color = QStringLiteral("#4285F4");  // read back normalised, see CalendarRepository
    QString timezone = QStringLiteral("UTC");
    bool isVisible = true;
    bool isReadOnly = false;
    bool isDefault = false;
    QString ctag;
    QString syncToken;
    QString deltaSyncToken;
    QString supportedComponents = QStringLiteral("[\"VEVENT\"]");  // JSON array text
    bool allowTasksOverride = false;
    int sortOrder = 0;
    QString canonicalKey;  // identity across devices, computed by the cloud sync, stored as given
    bool syncEnabled = false;
    bool isShared = false;
    bool sharedWithMe = false;
    QString lastSyncError;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime deletedAt;  // valid: a tombstone
};
