#pragma once

#include "support/localhttpserver.h"

#include <QByteArray>
#include <QUrl>

// Canned CalDAV discovery answers for LocalHttpServer: a principal, a home set and a list of
// calendars, each a 207 multistatus.
namespace DavReplies {

inline QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:ic=\"http://apple.com/ns/ical/\">"
        + responses + "</d:multistatus>";
}

inline LocalHttpServer::Response principalReply(const QByteArray &href)
{
    return {207, multistatus("<d:response><d:href>/</d:href><d:propstat><d:prop><d:current-user-principal><d:href>"
                             + href + "</d:href></d:current-user-principal></d:prop></d:propstat></d:response>"), {}};
}

inline LocalHttpServer::Response homeSetReply(const QByteArray &href)
{
    return {207, multistatus("<d:response><d:href>/p/</d:href><d:propstat><d:prop><c:calendar-home-set><d:href>"
                             + href + "</d:href></c:calendar-home-set></d:prop></d:propstat></d:response>"), {}};
}

inline QByteArray calendarEntry(const QByteArray &href, const QByteArray &name)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>"
           "</d:resourcetype><d:displayname>" + name + "</d:displayname></d:prop></d:propstat></d:response>";
}

inline LocalHttpServer::Response calendarsReply(const QByteArray &entries)
{
    return {207, multistatus("<d:response><d:href>/home/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                             "</d:resourcetype></d:prop></d:propstat></d:response>" + entries), {}};
}

// Scripts `server` so that discovery from its root finds the principal /p/, the home set /p/
// and the calendars `entries`.
inline void scriptDiscovery(LocalHttpServer &server, const QByteArray &entries)
{
    server.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), principalReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/"), principalReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/p/"), homeSetReply("/p/"));
    server.addResponse("PROPFIND", QStringLiteral("/p/"), calendarsReply(entries));
}

// Scripts `server` as the front host of a hosted layout: it answers the principal
// /principals/dana/ at its root and names the calendar home set `homeSet`, on another host.
inline void scriptHostedPrincipal(LocalHttpServer &server, const QUrl &homeSet)
{
    server.setRequestHandler([homeSet](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (request.method != "PROPFIND")
            return std::nullopt;
        if (request.path == u"/" || request.path == u"/.well-known/caldav")
            return principalReply("/principals/dana/");
        if (request.path == u"/principals/dana/")
            return homeSetReply(homeSet.toEncoded());
        return std::nullopt;
    });
}

} // namespace DavReplies
