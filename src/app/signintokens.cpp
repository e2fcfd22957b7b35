#include "app/signintokens.h"

#include "account/credentialmanagertokenstore.h"
#include "app/paths.h"
#include "storage/account.h"

#include <QJsonDocument>
#include <QJsonObject>

bool hasSignInTokens(const Account &account)
{
    QString prefix;
    if (account.type == AccountKind::Google)
        prefix = QStringLiteral("google-tokens-");
    else if (account.type == AccountKind::Microsoft)
        prefix = QStringLiteral("microsoft-tokens-");
    else
        return false;
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return false;
    const QString stored = store->load(prefix + account.id).value_or(QString());
    const QJsonObject tokens = QJsonDocument::fromJson(stored.toUtf8()).object();
    return !tokens.value(QStringLiteral("refresh_token")).toString().isEmpty();
}
