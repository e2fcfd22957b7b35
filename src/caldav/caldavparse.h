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
// body ends or breaks (an unreadable or empty body gives nothing). Elements nested deeper than
// MaximumDepth end the pass, so the reader's memory stays a small multiple of the body. Each
// reader takes an optional ReadStatus that tells a whole multistatus reply from a broken one.
namespace CalDavParse {

constexpr int MaximumDepth = 256;

// How a reader got on with a body.
struct ReadStatus
{
    enum class Problem {
        None,            // read whole: well-formed, a DAV multistatus at its root
        Malformed,       // not XML, cut off or broken somewhere
        TooDeep,         // elements nested deeper than MaximumDepth
        NotMultistatus,  // well-formed, but its root is something else
    };

    Problem problem = Problem::Malformed;

    bool isReadable() const { return problem == Problem::None; }
};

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

// The state properties of a collection.
struct CollectionTags
{
    std::optional<QString> ctag;       // the first getctag; none when missing or empty
    std::optional<QString> syncToken;  // the first DAV sync-token, trimmed; none when missing or empty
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
std::optional<QUrl> parseCurrentUserPrincipal(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status = nullptr);
std::optional<QUrl> parseCalendarHomeSet(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status = nullptr);
// The responses whose resourcetype holds a CalDAV calendar, in document order.
QList<DiscoveredCalendar> parseCalendars(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status = nullptr);
// The ctag and the sync token of a PROPFIND reply, in one pass.
CollectionTags parseCollectionTags(const QByteArray &body, ReadStatus *status = nullptr);
// The text of the first getctag; no value when it is missing or empty.
std::optional<QString> parseCtag(const QByteArray &body, ReadStatus *status = nullptr);
// The text of the first DAV sync-token; no value when it is missing or empty.
std::optional<QString> parseSyncToken(const QByteArray &body, ReadStatus *status = nullptr);
// A sync-collection reply: a response whose own status is 404 is a removal, any other that is
// not a collection a change.
SyncCollectionChanges parseSyncCollection(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status = nullptr);
// Every response that is not a collection (its path does not end in "/"), in document order.
QList<CalendarObject> parseCalendarObjects(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status = nullptr);

} // namespace CalDavParse

Q_DECLARE_METATYPE(CalDavParse::DiscoveredCalendar)
