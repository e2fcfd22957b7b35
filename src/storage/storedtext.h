#pragma once

#include "model/syncstatus.h"
#include "model/viewmode.h"
#include "storage/account.h"
#include "storage/accountkind.h"
#include "storage/accountstate.h"

#include <QString>
#include <QStringView>

// The texts the database stores for the program's fixed sets, and back. Reading never fails:
// a text this version does not know gives the fallback each function names.

// "synced" or "pending".
QString syncStatusText(SyncStatus status);
// A text other than "synced" reads as `Pending`: a row of unknown state is sent again rather
// than overwritten or dropped by the next sync.
SyncStatus syncStatusFromText(QStringView text);

// "caldav", "icloud", "zoho", "google", "microsoft", "webcal" or "velmora"; empty for `Unknown`
// (the account store keeps an unknown type's own text, see `Account::unknownTypeText`).
QString accountKindText(AccountKind kind);
// Any other text reads as `Unknown`.
AccountKind accountKindFromText(QStringView text);
// The type an account is stored with: its kind's text, or an unknown kind's own text.
QString accountTypeText(const Account &account);

// "Password missing", "Sign in required", "Confirm connection" or "Removed on another device",
// untranslated (what is shown translates it in context "AccountState"); empty for `None`.
QString accountStateText(AccountState state);
// Any other text, a sync's failure message among them, reads as `None`.
AccountState accountStateFromText(QStringView text);
// What an account's last sync error is stored as: its state's text while a state is set, else the
// last sync's failure message.
QString lastSyncErrorText(const Account &account);

// "day", "week", "days", "grid", "month" or "year": the view mode preference ("ui/viewMode") and
// the mode part of each density preference ("ui/density/<mode>").
QString viewModeText(ViewMode mode);
// "agenda" and "list" read as `Week`, and so does any other text, an empty one among them.
ViewMode viewModeFromText(QStringView text);
