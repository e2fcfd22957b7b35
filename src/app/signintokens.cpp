#include "app/signintokens.h"

#include "account/credentialmanagertokenstore.h"
#include "app/paths.h"
#include "storage/account.h"

#include <QJsonDocument>
#include <QJsonObject>

QString signInTokensKey(const Account &account)
{
    if (account.type == AccountKind::Google)
        return QStringLiteral("google-tokens-") + account.id;
    if (account.type == AccountKind::Microsoft)
        return QStringLiteral("microsoft-tokens-") + account.id;
    return {};
}

bool holdsRefreshToken(const QString &storedSignIn)
{
    const QJsonObject tokens = QJsonDocument::fromJson(storedSignIn.toUtf8()).object();
    return !tokens.value(QStringLiteral("refresh_token")).toString().isEmpty();
}

bool hasSignInTokens(const Account &account)
{
    const QString key = signInTokensKey(account);
    if (key.isEmpty())
        return false;
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return false;
    return holdsRefreshToken(store->load(key).value_or(QString()));
}
