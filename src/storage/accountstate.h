#pragma once

#include <QtGlobal>

// States a sync stores in `Account::lastSyncError` when the account needs the user. The stored
// text is always this untranslated English text, so rows written by earlier runs and by the
// settings-bucket sync still compare equal; only what is shown goes through translation
// (context "AccountState").
namespace AccountState {
// A CalDAV-family account whose password is not in the credential store.
inline constexpr const char *passwordMissing = QT_TRANSLATE_NOOP("AccountState", "Password missing");
// A Google or Microsoft account without usable tokens.
inline constexpr const char *signInRequired = QT_TRANSLATE_NOOP("AccountState", "Sign in required");
// An account that reached this device through the settings bucket, or whose server moved there
// to another host: nothing is sent to its server until the user agrees to connect.
inline constexpr const char *confirmConnection = QT_TRANSLATE_NOOP("AccountState", "Confirm connection");
// An account removed on another device that still holds changes not sent from here; it stays
// until the user removes it.
inline constexpr const char *removedOnOtherDevice = QT_TRANSLATE_NOOP("AccountState", "Removed on another device");
} // namespace AccountState
