#pragma once

#include "model/syncstatus.h"

#include <QString>
#include <QStringView>

// The texts the database stores for the program's fixed sets, and back. Reading never fails:
// a text this version does not know gives the fallback each function names.

// "synced" or "pending".
QString syncStatusText(SyncStatus status);
// A text other than "synced" reads as `Pending`: a row of unknown state is sent again rather
// than overwritten or dropped by the next sync.
SyncStatus syncStatusFromText(QStringView text);
