#pragma once

#include "storage/account.h"

#include <QString>

#include <optional>

namespace VelAccount {

// A password read off the GUI thread for one account row: the row as it was when the read
// began, the key read and where the writes of that key stood then (see settledSecretWrites).
struct AccountPasswordRead
{
    Account row;
    QString key;
    std::optional<quint64> writes;
    QString password;  // filled in when the read ends
    // The key's last write had not reached the store when the read began (isSecretNotStored):
    // the store may hold an older value under it.
    bool notStored = false;
};

// A read of `key` for `row`, beginning now. GUI thread.
AccountPasswordRead beginAccountPasswordRead(const Account &row, const QString &key);

// Whether two versions of an account row send its password to the same places as the same
// user: type, server, user, home set, principal and pinned certificate.
bool sameDestination(const Account &a, const Account &b);

// Whether the password of `read` may go with the account as it is now (`current`, none when
// it is gone): the row still sends it where it did when the read began, and no write of the
// key began or ran since. GUI thread.
bool passwordReadHolds(const AccountPasswordRead &read, const std::optional<Account> &current);

} // namespace VelAccount
