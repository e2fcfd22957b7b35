#pragma once

#include "storage/accountkind.h"
#include "storage/accountstate.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One source connection (row of `accounts`): a CalDAV-family login, a Google or Microsoft
// sign-in, a webcal subscription set, or the local account of the maker's service.
struct Account
{
    QString id;
    QString name;
    AccountKind type = AccountKind::Unknown;
    QString unknownTypeText;  // the stored type of an `Unknown` kind, written back as it was
    QString serverUrl;
    QString username;
    QString calendarHomeSet;
    QString principalUrl;
    int syncIntervalMinutes = 15;
    std::optional<QDateTime> lastSyncTime;
    AccountState state = AccountState::None;
    QString lastSyncError;  // the last sync's failure message; stored only while `state` is `None`
    bool enabled = true;
    QString color = QStringLiteral("#4285F4");
    bool excludeFromSync = false;
    QString trustedCertSha256;
    QString pendingCertSha256;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;  // set: a tombstone awaiting the settings-bucket push
};

