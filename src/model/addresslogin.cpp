#include "model/addresslogin.h"

#include <QUrl>

AddressLogin takeAddressLogin(const QString &typed)
{
    AddressLogin out;
    out.address = typed.trimmed();
    if (!out.address.contains(QLatin1Char('@')))
        return out;
    const bool bare = !out.address.contains(QLatin1StringView("://"));
    QUrl url(bare ? QStringLiteral("https://") + out.address : out.address, QUrl::TolerantMode);
    if (!url.isValid() || url.userInfo().isEmpty())
        return out;
    out.user = url.userName(QUrl::FullyDecoded);
    out.password = url.password(QUrl::FullyDecoded);
    url.setUserInfo(QString());
    out.address = url.toString();
    if (bare)
        out.address.remove(0, QStringLiteral("https://").size());
    return out;
}
