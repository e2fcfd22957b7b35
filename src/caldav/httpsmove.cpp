/*
 * Decides whether one URL is another moved to https, and rewrites http calendar URLs for a server
 * now on https. Both rest on the same host check, which also turns down a first URL that carries
 * user info.
 */
#include "caldav/httpsmove.h"

#include "caldav/caldavclient.h"

namespace HttpsMove {

namespace {

QString pathWithSlash(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool isOnHost(const QUrl &url, const QUrl &host)
{
    return !url.host().isEmpty() && url.userInfo().isEmpty()
        && CalDavClient::comparableHost(url) == CalDavClient::comparableHost(host);
}

} // namespace

bool isUpgrade(const QUrl &from, const QUrl &to)
{
    return from.isValid() && to.isValid() && from.scheme() == u"http" && to.scheme() == u"https"
        && isOnHost(to, from) && pathWithSlash(from) == pathWithSlash(to)
        && from.query(QUrl::FullyEncoded) == to.query(QUrl::FullyEncoded);
}

QUrl onServer(const QUrl &calendarUrl, const QUrl &serverUrl)
{
    if (calendarUrl.scheme() != u"http" || serverUrl.scheme() != u"https" || !isOnHost(calendarUrl, serverUrl))
        return calendarUrl;
    QUrl moved = calendarUrl;
    moved.setScheme(serverUrl.scheme());
    moved.setHost(serverUrl.host());
    // A server URL without a port gives -1, which clears the calendar's old one: http on 8080
    // becomes https on its default port.
    moved.setPort(serverUrl.port());
    return moved;
}

} // namespace HttpsMove
