/*
 * Packs a password with its server and user into one JSON text for the credential store, unpacks
 * it again and decides whether it may be used for an account. forAccount runs a found value
 * through fromStored and belongsTo, and returns the password only when both the login and the
 * state of the last write allow it. adoptBare turns a bare value into the packed form.
 */
#include "caldav/accountpassword.h"

#include "account/secretwrites.h"
#include "caldav/caldavorigins.h"
#include "storage/account.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace AccountPassword {

namespace {

// Marks a value as a password with its login; a bare password is never a JSON object with it.
const QLatin1String kindKey("kind");
const QLatin1String kindValue("caldav-login");
const QLatin1String serverKey("server");
const QLatin1String userKey("user");
const QLatin1String passwordKey("password");

bool isBare(const VelAccount::TokenStore::Lookup &found)
{
    // An empty value does not count as bare, so adoptBare never packs an empty password.
    return found.found == VelAccount::TokenStore::Found::Value && !found.value.isEmpty()
        && !fromStored(found.value).hasLogin;
}

} // namespace

QString stored(const Account &login, const QString &password)
{
    const QJsonObject value{{kindKey, kindValue},
                            {serverKey, login.serverUrl},
                            {userKey, login.username},
                            {passwordKey, password}};
    return QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

Stored fromStored(const QString &value)
{
    // A bare password may itself start with a brace. "{abc" does not parse, yields an empty object
    // without the marker and so comes back whole as a bare password.
    if (value.startsWith(u'{')) {
        const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
        if (object.value(kindKey).toString() == kindValue && object.value(serverKey).isString()
            && object.value(userKey).isString() && object.value(passwordKey).isString())
            return Stored{object.value(passwordKey).toString(), true, object.value(serverKey).toString(),
                          object.value(userKey).toString()};
    }
    return Stored{value, false, {}, {}};
}

bool belongsTo(const Stored &stored, const Account &account)
{
    if (!stored.hasLogin)
        return true;
    // The copy differs from the account in server and user only, so nothing else can sway holdFor.
    Account login = account;
    login.serverUrl = stored.serverUrl;
    login.username = stored.username;
    return CalDavOrigins::holdFor(login, account);
}

QString forAccount(const VelAccount::AccountPasswordRead &read, const VelAccount::TokenStore::Lookup &found)
{
    if (found.found != VelAccount::TokenStore::Found::Value)
        return QString();
    const Stored value = fromStored(found.value);
    // A bare value under a key whose last write did not reach the store may be one an address
    // of the account had before: it goes nowhere.
    if ((!value.hasLogin && read.notStored) || !belongsTo(value, read.row))
        return QString();
    return value.password;
}

void adoptBare(QObject *context, std::shared_ptr<VelAccount::TokenStore> store,
               const VelAccount::AccountPasswordRead &read, const VelAccount::TokenStore::Lookup &found)
{
    if (!store || read.notStored || !isBare(found))
        return;
    VelAccount::rewriteSecretOffThread(context, std::move(store), read.key, found.value,
                                       stored(read.row, found.value));
}

} // namespace AccountPassword
