#include "caldav/caldavorigins.h"

#include "storage/account.h"
#include "storage/preferencesrepository.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace CalDavOrigins {

namespace {

bool isHttpUrl(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

QUrl originOf(const QUrl &url)
{
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin;
}

QString confirmedKey(const QString &accountId)
{
    return QStringLiteral("caldav/confirmed_origins/") + accountId;
}

QList<QUrl> ofAccount(const PreferencesRepository *preferences, const Account &account)
{
    QList<QUrl> origins;
    const QUrl server(account.serverUrl, QUrl::TolerantMode);
    if (!isHttpUrl(server))
        return origins;
    origins.append(originOf(server));
    if (!preferences || account.id.isEmpty())
        return origins;
    const QString stored = preferences->get(confirmedKey(account.id), QString());
    const QJsonArray confirmed = QJsonDocument::fromJson(stored.toUtf8()).array();
    for (const QJsonValue &value : confirmed) {
        const QUrl origin(value.toString(), QUrl::StrictMode);
        if (isHttpUrl(origin))
            origins.append(originOf(origin));
    }
    return origins;
}

void confirm(PreferencesRepository *preferences, const QString &accountId, const QList<QUrl> &urls)
{
    if (!preferences || accountId.isEmpty())
        return;
    QJsonArray confirmed = QJsonDocument::fromJson(preferences->get(confirmedKey(accountId), QString()).toUtf8()).array();
    for (const QUrl &url : urls) {
        if (!isHttpUrl(url))
            continue;
        const QString origin = originOf(url).toString();
        if (!confirmed.contains(origin))
            confirmed.append(origin);
    }
    preferences->set(confirmedKey(accountId), QString::fromUtf8(QJsonDocument(confirmed).toJson(QJsonDocument::Compact)));
}

} // namespace CalDavOrigins
