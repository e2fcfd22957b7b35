#include "app/signintokens.h"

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
