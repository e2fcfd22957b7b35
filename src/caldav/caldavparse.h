#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The XML bodies the program sends to CalDAV servers and the readers of their WebDAV
// multistatus replies. Every function is pure and safe on any thread.
//
// Readers make one forward pass over the body and return what they had completed when the
// body ends or breaks (an unreadable or empty body gives nothing). Each takes an optional
// `wellFormed` flag, set to true only when the whole body was read without an XML error, so a
// caller can tell a broken reply from an empty one.
namespace CalDavParse {

// One calendar collection found on a server.
struct DiscoveredCalendar
{
    QString href;         // absolute URL of the collection (encoded URL text)
    QString displayName;  // the server's name, else the decoded path of `href`
    QString color;        // "#RRGGBB" as the server sent it, empty when it sent none usable
    QString description;
    QString ctag;
    QString syncToken;
    QStringList components; // "VEVENT", "VTODO", ...; ["VEVENT"] when the server lists none
    bool onAccountHost = true; // false: on another scheme, host or port than the address typed
};

// One calendar object resource of a REPORT reply.
struct CalendarObject
{
    QString href;         // decoded path on the server, e.g. "/calendars/user1/work/a b.ics"; an
                          // href on another scheme, host or port is left out of the lists
    QString etag;         // without its surrounding double quotes; a weak tag keeps its "W/"
    QString calendarData; // the resource's iCalendar text, empty when the reply held none
};

// What a sync-collection REPORT says changed since the token it was given.
struct SyncCollectionChanges
{
    QList<CalendarObject> changed; // resources added or changed, with their ETags, no data
    QStringList removed;           // decoded paths of the resources gone since
    QString syncToken;             // the token to ask from next time; empty when the reply had none
};

QByteArray principalPropfindBody();
QByteArray homeSetPropfindBody();
QByteArray calendarsPropfindBody();
// A time range is written only for a valid bound; two invalid bounds ask for every object.
QByteArray calendarQueryBody(const QDateTime &rangeStart, const QDateTime &rangeEnd, const QString &component);
// `hrefs` are decoded paths, as CalendarObject::href holds them; they go out percent-encoded.
QByteArray calendarMultigetBody(const QStringList &hrefs);
// The changes since `syncToken` (one level deep), with each resource's ETag.
QByteArray syncCollectionBody(const QString &syncToken);
// Sets the non-empty ones of the three properties; a colour goes out as "#RRGGBBAA".
QByteArray proppatchBody(const QString &displayName, const QString &color, const QString &description);
// A new calendar for events and tasks.
QByteArray mkcalendarBody(const QString &displayName, const QString &color, const QString &description);

// The first href of the first current-user-principal (or calendar-home-set) property that has
// one, resolved against `baseUrl`.
std::optional<QUrl> parseCurrentUserPrincipal(const QByteArray &body, const QUrl &baseUrl, bool *wellFormed = nullptr);
std::optional<QUrl> parseCalendarHomeSet(const QByteArray &body, const QUrl &baseUrl, bool *wellFormed = nullptr);
// The responses whose resourcetype holds a CalDAV calendar, in document order.
QList<DiscoveredCalendar> parseCalendars(const QByteArray &body, const QUrl &baseUrl, bool *wellFormed = nullptr);
// The text of the first getctag; no value when it is missing or empty.
std::optional<QString> parseCtag(const QByteArray &body, bool *wellFormed = nullptr);
// The text of the first DAV sync-token; no value when it is missing or empty.
std::optional<QString> parseSyncToken(const QByteArray &body, bool *wellFormed = nullptr);
// A sync-collection reply: a response whose own status is 404 is a removal, any other that is
// not a collection a change.
SyncCollectionChanges parseSyncCollection(const QByteArray &body, const QUrl &baseUrl, bool *wellFormed = nullptr);
// Every response that is not a collection (its path does not end in "/"), in document order.
QList<CalendarObject> parseCalendarObjects(const QByteArray &body, const QUrl &baseUrl, bool *wellFormed = nullptr);

} // namespace CalDavParse

Q_DECLARE_METATYPE(CalDavParse::DiscoveredCalendar)
