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
} // namespace AccountState
