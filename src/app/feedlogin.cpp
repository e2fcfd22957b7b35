/*
 * Keeps each calendar's feed login as two separate secrets, user and password, under keys built
 * from the calendar id. Saving, loading and removing derive the same two keys, so a changed prefix
 * would orphan logins already stored. Each call makes its own store object; apart from the
 * blocking load, the work is handed to helpers that run off the calling thread.
 */
#include "app/feedlogin.h"

#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "app/paths.h"

#include <QCoreApplication>

namespace FeedLogin {

namespace {

QString userKey(const QString &calendarId)
{
    return QStringLiteral("webcal-user-") + calendarId;
}

QString passwordKey(const QString &calendarId)
{
    return QStringLiteral("webcal-password-") + calendarId;
}

} // namespace

void save(const QString &calendarId, const Login &login, std::function<void(bool stored)> done)
{
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    QObject *application = QCoreApplication::instance();
    // Both asked at once, so that no other write of these keys comes between them.
    auto userStored = std::make_shared<bool>(false);
    // The flag is shared because both callbacks run after this function has returned. The user
    // write is asked first, so its outcome is there when the password callback reads it.
    VelAccount::writeSecretOffThread(application, store, userKey(calendarId), login.user,
                                     [userStored](VelAccount::TokenStore::SaveFailure failure) {
        *userStored = failure == VelAccount::TokenStore::SaveFailure::None;
    });
    VelAccount::writeSecretOffThread(application, store, passwordKey(calendarId), login.password,
                                     [userStored, done = std::move(done)](VelAccount::TokenStore::SaveFailure failure) {
        // Reports once for the pair: a stored password with a refused user name still counts as
        // false.
        if (done)
            done(*userStored && failure == VelAccount::TokenStore::SaveFailure::None);
    });
}

Login load(const QString &calendarId)
{
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return {};
    // A missing half reads as empty text, so a login can come back with only one field filled.
    return Login{store->load(userKey(calendarId)).value_or(QString()),
                 store->load(passwordKey(calendarId)).value_or(QString())};
}

void loadOffThread(QObject *context, const QString &calendarId, std::function<void(const Login &)> done)
{
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store) {
        // Without a store `done` runs at once, before this function returns; unlike in `save`, it
        // must not be empty.
        done({});
        return;
    }
    VelAccount::readSecretsOffThread(context, std::move(store), {userKey(calendarId), passwordKey(calendarId)},
                                     [calendarId, done = std::move(done)](const QHash<QString, QString> &values) {
        // The values come back by key, so the keys are built again from the captured id.
        done(Login{values.value(userKey(calendarId)), values.value(passwordKey(calendarId))});
    });
}

void remove(const QString &calendarId)
{
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return;
    VelAccount::removeSecretOffThread(QCoreApplication::instance(), store, userKey(calendarId), {});
    VelAccount::removeSecretOffThread(QCoreApplication::instance(), store, passwordKey(calendarId), {});
}

} // namespace FeedLogin
