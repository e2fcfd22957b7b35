#include "cloudsync/calendaridentity.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

std::optional<QString> providerFamily(const QString &accountType)
{
    if (accountType == u"caldav" || accountType == u"icloud" || accountType == u"zoho")
        return QStringLiteral("caldav");
    if (accountType == u"google" || accountType == u"microsoft" || accountType == u"velmora"
        || accountType == u"webcal")
        return accountType;
    return std::nullopt;
}

// The path (and query) of a CalDAV URL: the same collection on two hosts has one key.
QString caldavRemoteKey(const QString &lowered)
{
    const QUrl url(lowered, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return lowered;
    QString key = url.path(QUrl::FullyDecoded);
    if (url.hasQuery())
        key += u'?' + url.query(QUrl::PrettyDecoded);
    return key;
}

QString velmoraRemoteKey(QString key)
{
    if (key.startsWith(u"velmora://"))
        key.remove(0, int(qstrlen("velmora://")));
    else if (key.startsWith(u"local://"))
        key.remove(0, int(qstrlen("local://")));
    if (key.startsWith(u"calendar/"))
        key.remove(0, int(qstrlen("calendar/")));
    if (key == u"personal" || key == u"velmora-personal-default")
        key = QStringLiteral("velmora-personal-default");
    return key;
}

} // namespace

std::optional<QString> canonicalCalendarKey(const QString &accountType, const QString &remoteUrlOrId)
{
    const std::optional<QString> family = providerFamily(accountType);
    if (!family)
        return std::nullopt;

    QString key = remoteUrlOrId.toLower();
    if (*family == u"caldav")
        key = caldavRemoteKey(key);
    else if (*family == u"velmora")
        key = velmoraRemoteKey(key);
    while (key.endsWith(u'/'))
        key.chop(1);

    const QByteArray text = (*family + u':' + key).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}
