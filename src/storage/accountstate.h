#pragma once

#include <QObject>

namespace AccountStates {
Q_NAMESPACE

// What a sync found an account needs from the user (`Account::state`). The account store keeps
// it in the column of the last sync's failure message, as its own untranslated English text, so
// rows written by earlier runs and by the settings-bucket sync read back as the same state.
enum class AccountState {
    None,                  // nothing asked of the user; a failure, if any, is in `Account::lastSyncError`
    PasswordMissing,       // a CalDAV-family account whose password is not in the credential store
    SignInRequired,        // a Google or Microsoft account without usable tokens
    ConfirmConnection,     // reached this device through the settings bucket, or its server moved to
                           // another host: nothing is sent to its server until the user agrees to connect
    RemovedOnOtherDevice,  // removed on another device while it still holds changes not sent from
                           // here; it stays until the user removes it
};
Q_ENUM_NS(AccountState)

} // namespace AccountStates

using AccountStates::AccountState;
