#include "model/serviceendpoint.h"

#include <QStringList>

namespace {

bool isLoopbackIPv4(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        if (!ok || number < 0 || number > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return parts.first().toInt() == 127;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (isLoopbackIPv4(host))
        return true;
    // QUrl gives IPv6 hosts without brackets, compressed and in lower case.
    const QString lower = host.toLower();
    if (lower == u"::1")
        return true;
    return lower.startsWith(QLatin1String("::ffff:")) && isLoopbackIPv4(lower.mid(7));
}

} // namespace

bool isAcceptedServiceEndpoint(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    return scheme == u"http" && isLoopbackHost(url.host());
}
