#include "storage/storedtext.h"

QString syncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::Synced:
        return QStringLiteral("synced");
    case SyncStatus::Pending:
        break;
    }
    return QStringLiteral("pending");
}

SyncStatus syncStatusFromText(QStringView text)
{
    return text == u"synced" ? SyncStatus::Synced : SyncStatus::Pending;
}
