#pragma once

#include "account/accountpasswordread.h"
#include "account/tokenstore.h"

#include <QString>

#include <memory>
#include <optional>

class QObject;
struct Account;

// A CalDAV-family account's password as the credential store keeps it: one value holding the
// password with the login it was typed or received for (the server address and the user name).
// A reader uses it only while the account has that login (the same server origin and user, as
// a move compares them): another login's password reads as none, and the user is asked again.
// A value stored before passwords carried their login is the bare password; it belongs to the
// account's login at its first read, which ties it to that login in the store.
namespace AccountPassword {

// What a stored value holds.
struct Stored
{
    QString password;
    bool hasLogin = false;  // false: a bare password, stored before passwords carried their login
    QString serverUrl;
    QString username;
};

// The value stored for `password` typed or received for the server and user of `login`.
QString stored(const Account &login, const QString &password);

// What the stored `value` holds.
Stored fromStored(const QString &value);

// Whether a password stored for `stored`'s login may go with the account as `account`.
bool belongsTo(const Stored &stored, const Account &account);

// The password the read of an account's key found for the account as the read began
// (`read.row`): the one stored for its login, or a bare one unless the key's last write had not
// reached the store. Anything else, another login's password included, is none (empty).
QString forAccount(const VelAccount::AccountPasswordRead &read, const VelAccount::TokenStore::Lookup &found);

// Ties a bare password the read found to the login of the account it was read for, once; any
// other value stays as it is. Only for a read that held (passwordReadHolds). GUI thread.
void adoptBare(QObject *context, std::shared_ptr<VelAccount::TokenStore> store,
               const VelAccount::AccountPasswordRead &read, const VelAccount::TokenStore::Lookup &found);

} // namespace AccountPassword
