/*
 * Talks to Microsoft Graph about calendars and events and reports every outcome by signal. An
 * event listing runs as a chain of replies: a delta round, a windowed read or a read from a delta
 * token collects the events, then the occurrences of each series are read one series after
 * another, and finishListing() emits the result. One shared Listing carries the state along that
 * chain. Single-event calls are one request each and are told apart by the caller's localId. The
 * access token must be set first; each request checks for it before sending.
 */
#include "microsoft/calendarclient.h"

#include "microsoft/eventmapping.h"
#include "microsoft/microsoftlogging.h"
#include "model/serviceendpoint.h"
#include "model/walltime.h"
#include "provider/providerjson.h"
#include "provider/resttransport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QTimer>
#include <QUrlQuery>

namespace Microsoft {

namespace {

const char publishedGraphBase[] = "https://graph.microsoft.com/v1.0";
// outlook.timezone="UTC": every time of an event read comes in UTC.
const char preferUtc[] = "outlook.timezone=\"UTC\"";
// Events a page of the round that ends in a delta link may hold.
constexpr int deltaPageSize = 200;

// Built on first use and shared from then on. A name that is not in the table looks up as an empty
// string.
const QHash<QString, QString> &namedColors()
{
    static const QHash<QString, QString> colors = {
        {QStringLiteral("lightBlue"), QStringLiteral("#5BA3E0")},   {QStringLiteral("lightGreen"), QStringLiteral("#7FBA00")},
        {QStringLiteral("lightOrange"), QStringLiteral("#FFA500")}, {QStringLiteral("lightGray"), QStringLiteral("#999999")},
        {QStringLiteral("lightYellow"), QStringLiteral("#FFC107")}, {QStringLiteral("lightTeal"), QStringLiteral("#1FAA8E")},
        {QStringLiteral("lightPink"), QStringLiteral("#E81123")},   {QStringLiteral("lightBrown"), QStringLiteral("#8E562E")},
        {QStringLiteral("lightRed"), QStringLiteral("#D13438")},
    };
    return colors;
}

DiscoveredCalendar discoveredCalendarFromJson(const QJsonObject &json)
{
    DiscoveredCalendar calendar;
    calendar.id = json.value(QLatin1String("id")).toString();
    calendar.name = json.value(QLatin1String("name")).toString();
    // "auto", "maxColor" (the end marker of the enumeration) and names not in the table are no
    // colour of the calendar's own.
    const QString named = namedColors().value(json.value(QLatin1String("color")).toString());
    const QString hexColor = json.value(QLatin1String("hexColor")).toString();
    // A hexColor sent by Graph takes precedence, with the named colour handed along; without one,
    // the table's colour is used alone and may be empty.
    calendar.color = hexColor.isEmpty() ? named : RestTransport::calendarColor(hexColor, named);
    // Missing flags read as false, so a calendar without canEdit counts as read-only.
    calendar.canEdit = json.value(QLatin1String("canEdit")).toBool();
    calendar.isDefaultCalendar = json.value(QLatin1String("isDefaultCalendar")).toBool();
    return calendar;
}

// Converts before formatting, so the text ends in Z: 10:00 at two hours ahead of UTC becomes
// 08:00:00.000Z.
QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The value is decoded because listEvents() builds a new query from it. A link without the item
// gives an empty token, and a listing with an empty token reads the calendar from the start.
QString deltaTokenOf(const QString &deltaLink)
{
    const QList<QPair<QString, QString>> items = QUrlQuery(QUrl(deltaLink)).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (name == u"$deltatoken")
            return value;
    }
    return {};
}

// The original start of an occurrence; Graph writes up to seven digits of a second's fraction,
// Qt reads three.
QDateTime originalStartOf(const QJsonObject &instance)
{
    QString text = instance.value(QLatin1String("originalStart")).toString();
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    // Shortens only the digits, so "09:00:00.0000000Z" becomes "09:00:00.000Z". Cutting the text
    // off after the third digit would lose the zone suffix. A missing value ends as an invalid
    // date, which the callers test for.
    text.replace(longFraction, QStringLiteral("\\1"));
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// The instant of a Graph dateTimeTimeZone; read as UTC unless another zone is named. Graph writes
// up to seven digits of a second's fraction, Qt reads three.
QDateTime instantOf(const QJsonObject &time)
{
    QString text = time.value(QLatin1String("dateTime")).toString();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // With the date in front the dot sits at index 19, so a text of 27 characters with seven
    // digits is cut to 23, keeping three. A plain cut is enough because the zone comes in a field
    // of its own.
    if (dot > 0 && dot + 4 < text.size())
        text.truncate(dot + 4);
    const auto wall = ProviderJson::isoWallClock(text);
    // Text that is not a plain wall clock is left to Qt's ISO reader; if that fails too, the
    // result is an invalid QDateTime.
    if (!wall)
        return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
    const QString zoneName = time.value(QLatin1String("timeZone")).toString();
    if (zoneName.isEmpty() || zoneName.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0)
        return QDateTime(wall->first, wall->second, Qt::UTC);
    // Graph may name zones in the Windows way, such as "Pacific Standard Time", which maps to
    // "America/Los_Angeles". A name without a mapping is tried below as an IANA id.
    QByteArray id = QTimeZone::windowsIdToDefaultIanaId(zoneName.toUtf8());
    if (id.isEmpty())
        id = zoneName.toUtf8();
    // A zone that this system does not know is read as UTC, so the event keeps a valid time.
    const QTimeZone zone = QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone::utc();
    return zonedWallTime(wall->first, wall->second, zone).toUTC();
}

// Whether the windowed read of [from, to] lists the event that a delta round brought: a series
// master whatever its start, any other event when it starts and ends within the window (without
// an end, when it starts there). Occurrences are not listed (they are read per series), nor are
// removals; `windowed` false keeps every other event. An event whose start cannot be read is
// kept, to be judged by the mapping.
bool isListedByWindowedRead(const QJsonObject &item, bool windowed, const QDateTime &from, const QDateTime &to)
{
    // Has to be tested first: a removal entry may hold nothing but its id, and without a type or a
    // start it would fall through to the tests below and be kept.
    if (item.contains(QLatin1String("@removed")))
        return false;
    const QString type = item.value(QLatin1String("type")).toString();
    // Kept whatever its start, since a series begun long before the window can still have
    // occurrences in it.
    if (type == u"seriesMaster")
        return true;
    if (type == u"occurrence" || type == u"exception")
        return false;
    if (!windowed)
        return true;
    const QDateTime start = instantOf(item.value(QLatin1String("start")).toObject());
    if (!start.isValid())
        return true;
    const QDateTime end = instantOf(item.value(QLatin1String("end")).toObject());
    // Both bounds are inclusive and the whole event must fit: one that starts an hour before the
    // window's end and lasts two is left out. This matches the $filter of readWindow(), so either
    // way of reading lists the same events.
    return start >= from && (end.isValid() ? end : start) <= to;
}

// Fills in the port the scheme implies, so an address with ":443" and one without compare as equal
// under https.
int defaultPort(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

// One listing: its items, the series whose occurrences still have to be read, and the links
// it has followed, carried from request to request.
struct CalendarClient::Listing
{
    // Used for each request of the chain and given back with the result.
    QString calendarId;
    // Whether the read without a token keeps only the window's events; the window itself also
    // bounds the occurrences read of each series.
    bool isWindowed = false;
    // Valid from the start, since listEvents() fills in a default for a missing bound.
    QDateTime windowStart;
    QDateTime windowEnd;
    // Events in order of arrival, followed by the changed and cancelled occurrences of their
    // series.
    QList<QJsonObject> items;
    // Ids of the series masters found; nextSeries is the index of the one being read and equals
    // the size when all are done.
    QStringList seriesIds;
    qsizetype nextSeries = 0;
    // Links already requested; meeting one again means that the paging goes round in circles.
    QSet<QString> followedLinks;
    // Stays empty after a windowed read, which brings no delta link.
    QString deltaToken;
    // For each series id, the original starts that Microsoft listed, in milliseconds since the
    // epoch. An empty set means that the series was read and has none in the window, unlike a
    // missing entry, which means it was not read.
    QHash<QString, QSet<qint64>> listedOccurrences;
};

QUrl graphBaseFromEnvironment()
{
    const QString value = QString::fromUtf8(qgetenv("MICROSOFT_GRAPH_URL"));
    if (!value.isEmpty()) {
        // Strict parsing turns malformed text into an invalid URL instead of letting Qt repair it
        // into some other address.
        const QUrl url(value, QUrl::StrictMode);
        if (isAcceptedServiceEndpoint(url))
            return url;
        qCWarning(lcMicrosoft).noquote() << "[Microsoft] ignoring MICROSOFT_GRAPH_URL - only https, or http to a "
                                            "loopback host, is accepted; using the published endpoint";
    }
    return QUrl(QString::fromLatin1(publishedGraphBase));
}

CalendarClient::CalendarClient(const QUrl &graphBase, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_graphBase(graphBase)
{
}

CalendarClient::~CalendarClient() = default;

QString CalendarClient::graphUrl(const QString &path) const
{
    // A query or fragment in the configured base would swallow the path appended below, so both
    // are dropped.
    QString base = m_graphBase.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The paths begin with a slash, so a base ending in "v1.0/" would otherwise give
    // "v1.0//me/calendars".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

// Ids are encoded as single path segments, so a slash within one does not split the path. Without
// an event id the result is the calendar's event collection.
QString CalendarClient::eventsUrl(const QString &calendarId, const QString &eventId) const
{
    QString path = QLatin1String("/me/calendars/") + QString::fromLatin1(RestTransport::pathSegment(calendarId))
        + QLatin1String("/events");
    if (!eventId.isEmpty())
        path += QLatin1Char('/') + QString::fromLatin1(RestTransport::pathSegment(eventId));
    return graphUrl(path);
}

// Page links come from the reply and are requested with the access token, so they are followed
// only on the scheme, host and port of the configured base. Against an https base, the same host
// with ":443" passes and the same host under http does not.
bool CalendarClient::isOnGraphHost(const QUrl &url) const
{
    return url.isValid() && url.scheme().compare(m_graphBase.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(m_graphBase.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(m_graphBase);
}

void CalendarClient::listCalendars()
{
    // The list and the set of links are new for each call and shared by its page callbacks, so two
    // listings running at once do not mix.
    fetchCalendarsPage(QUrl(graphUrl(QStringLiteral("/me/calendars"))), std::make_shared<QList<DiscoveredCalendar>>(),
                       std::make_shared<QSet<QString>>());
}

// Reads one page and calls itself for the next. The chain ends in exactly one signal,
// requestFailed or calendarsListed, and pages already read are dropped on failure. The access
// token is looked up again for each page.
void CalendarClient::fetchCalendarsPage(const QUrl &url, const std::shared_ptr<QList<DiscoveredCalendar>> &found,
                                        const std::shared_ptr<QSet<QString>> &followedLinks)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Microsoft access token available."));
        return;
    }
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, found, followedLinks](const RestTransport::Reply &reply) {
        // An aborted request has no HTTP answer to judge, so this comes before the status is
        // looked at.
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit requestFailed(tr("Microsoft rejected /me/calendars (HTTP %1): %2")
                                   .arg(reply.status)
                                   .arg(RestTransport::quotedBody(reply.body)));
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        const QJsonArray values = page.value(QLatin1String("value")).toArray();
        found->reserve(found->size() + values.size());
        for (const QJsonValue &value : values)
            found->append(discoveredCalendarFromJson(value.toObject()));
        const QString nextLink = page.value(QLatin1String("@odata.nextLink")).toString();
        if (!nextLink.isEmpty()) {
            const QUrl next(nextLink, QUrl::TolerantMode);
            if (!isOnGraphHost(next)) {
                emit requestFailed(tr("Microsoft sent a page link to another server; the listing was stopped."));
                return;
            }
            // Without this test, a server that repeats a link would keep the listing running for
            // ever.
            if (followedLinks->contains(nextLink)) {
                emit requestFailed(tr("Microsoft's calendar list did not come to an end; it was stopped."));
                return;
            }
            followedLinks->insert(nextLink);
            fetchCalendarsPage(next, found, followedLinks);
            return;
        }
        emit calendarsListed(*found);
    });
}

// With a token, only the changes since that token are read; without one, the calendar is read
// through a new delta round. The end of either path is readNextSeries() and then eventsListed,
// unless a failure signal comes first.
void CalendarClient::listEvents(const QString &calendarId, const QString &deltaToken, const QDateTime &windowStart,
                                const QDateTime &windowEnd)
{
    auto listing = std::make_shared<Listing>();
    listing->calendarId = calendarId;
    // Only a given start makes the listing windowed; a given end alone just bounds the
    // occurrences.
    listing->isWindowed = windowStart.isValid();
    // With neither bound given, occurrences are read from one year ago to four years ahead,
    // because the default end counts five years from the start.
    listing->windowStart = windowStart.isValid() ? windowStart : QDateTime::currentDateTimeUtc().addYears(-1);
    listing->windowEnd = windowEnd.isValid() ? windowEnd : listing->windowStart.addYears(5);
    if (deltaToken.isEmpty()) {
        // The round's items and its delta link describe the same state of the calendar, so a
        // change made while the calendar is read is listed now or by the next delta read.
        readDeltaRound(listing);
        return;
    }
    // Goes to fetchEventsPage() rather than readDeltaRound(), because here removals must reach the
    // receiver and events that moved out of the window must not be filtered away.
    const QString url = eventsUrl(calendarId) + QLatin1String("/delta?")
        + RestTransport::queryText({{QStringLiteral("$deltatoken"), deltaToken}});
    fetchEventsPage(calendarId, url, listing);
}

// The fallback of a delta round that could not be completed. What the round gathered is thrown
// away first, or its events would appear twice. nextSeries is still 0 and the token still empty,
// as both change only after a round has reached its end.
void CalendarClient::readWindow(const std::shared_ptr<Listing> &listing)
{
    listing->items.clear();
    listing->seriesIds.clear();
    listing->followedLinks.clear();
    // The page size and order apply to the first request only; later pages follow the link that
    // Graph sends, which carries its own query.
    QList<QPair<QString, QString>> query{{QStringLiteral("$top"), QStringLiteral("100")},
                                         {QStringLiteral("$orderby"), QStringLiteral("start/dateTime")}};
    if (listing->isWindowed) {
        // Series masters go whatever their first start: their occurrences are read afterwards.
        query.append({QStringLiteral("$filter"),
                      QStringLiteral("(start/dateTime ge '%1' and end/dateTime le '%2') or type eq 'seriesMaster'")
                          .arg(utcText(listing->windowStart), utcText(listing->windowEnd))});
    }
    fetchEventsPage(listing->calendarId, eventsUrl(listing->calendarId) + QLatin1Char('?') + RestTransport::queryText(query),
                    listing);
}

// Shared by the read from a delta token and the windowed read. It keeps every item, removals
// included, and after the last page moves on to the occurrences.
void CalendarClient::fetchEventsPage(const QString &calendarId, const QString &url,
                                     const std::shared_ptr<Listing> &listing)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Microsoft access token available."));
        return;
    }
    RestTransport::Request request{RestTransport::authorizedRequest(QUrl(url, QUrl::TolerantMode), accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setRawHeader("Prefer", preferUtc);
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, calendarId, listing](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        // Graph no longer honours the token. This has its own signal because the caller has to
        // start over without a token, where repeating the request would fail again.
        if (reply.status == 410) {
            emit deltaTokenExpired(calendarId);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            const QString reason = tr("Microsoft rejected events list (HTTP %1): %2")
                                       .arg(reply.status)
                                       .arg(RestTransport::quotedBody(reply.body));
            // A refused access token is reported apart from other failures, so the caller can
            // renew it and try again.
            if (reply.status == 401)
                emit accessRefused(reason);
            else
                emit requestFailed(reason);
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        const QJsonArray values = page.value(QLatin1String("value")).toArray();
        listing->items.reserve(listing->items.size() + values.size());
        for (const QJsonValue &value : values) {
            const QJsonObject item = value.toObject();
            const QString id = item.value(QLatin1String("id")).toString();
            // A removed series is passed on as an item but not queued, since its occurrences can
            // no longer be read.
            if (item.value(QLatin1String("type")).toString() == u"seriesMaster" && !id.isEmpty()
                && !item.contains(QLatin1String("@removed")))
                listing->seriesIds.append(id);
            listing->items.append(item);
        }
        const QString nextLink = page.value(QLatin1String("@odata.nextLink")).toString();
        if (!nextLink.isEmpty()) {
            // The next request would carry the access token, so a link to another host ends the
            // listing.
            if (!isOnGraphHost(QUrl(nextLink, QUrl::TolerantMode))) {
                emit requestFailed(tr("Microsoft sent a page link to another server; the listing was stopped."));
                return;
            }
            if (listing->followedLinks.contains(nextLink)) {
                emit requestFailed(tr("Microsoft's event listing did not come to an end; it was stopped."));
                return;
            }
            listing->followedLinks.insert(nextLink);
            fetchEventsPage(calendarId, nextLink, listing);
            return;
        }
        // Present only on the last page of a delta read; a windowed read leaves the token empty.
        const QString deltaLink = page.value(QLatin1String("@odata.deltaLink")).toString();
        if (!deltaLink.isEmpty())
            listing->deltaToken = deltaTokenOf(deltaLink);
        readNextSeries(listing);
    });
}

// Reads one page of a fresh delta round and calls itself for the next. An empty `url` starts the
// round. A refused token or an aborted request ends the listing, while other trouble with the
// round leads to readWindow().
void CalendarClient::readDeltaRound(const std::shared_ptr<Listing> &listing, const QUrl &url)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Microsoft access token available."));
        return;
    }
    const QUrl first(eventsUrl(listing->calendarId) + QLatin1String("/delta"), QUrl::TolerantMode);
    RestTransport::Request request{RestTransport::authorizedRequest(url.isEmpty() ? first : url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    // Two preferences share one header, separated by a comma: UTC times and at most 200 events a
    // page.
    request.request.setRawHeader("Prefer", QByteArray(preferUtc) + ", odata.maxpagesize=" + QByteArray::number(deltaPageSize));
    RestTransport::send(m_network, request, transferTimeout, this, [this, listing](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        if (reply.status == 410) {
            emit deltaTokenExpired(listing->calendarId);
            return;
        }
        // Handled before the fallback below, because the windowed read would be refused with the
        // same token.
        if (reply.status == 401) {
            emit accessRefused(tr("Microsoft rejected events list (HTTP %1): %2")
                                   .arg(reply.status)
                                   .arg(RestTransport::quotedBody(reply.body)));
            return;
        }
        // A round the service does not serve to its end: the window is read instead, without a
        // token, so the next sync reads it whole again.
        if (!RestTransport::isSuccess(reply.status)) {
            readWindow(listing);
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        const QJsonArray values = page.value(QLatin1String("value")).toArray();
        for (const QJsonValue &value : values) {
            const QJsonObject item = value.toObject();
            // The round is asked for without a window, so events outside it are dropped here,
            // before a master among them could be queued.
            if (!isListedByWindowedRead(item, listing->isWindowed, listing->windowStart, listing->windowEnd))
                continue;
            const QString id = item.value(QLatin1String("id")).toString();
            if (item.value(QLatin1String("type")).toString() == u"seriesMaster" && !id.isEmpty())
                listing->seriesIds.append(id);
            listing->items.append(item);
        }
        const QString deltaLink = page.value(QLatin1String("@odata.deltaLink")).toString();
        // The delta link closes the round. Only now is the token stored, so an abandoned round
        // leaves none behind.
        if (!deltaLink.isEmpty()) {
            listing->deltaToken = deltaTokenOf(deltaLink);
            readNextSeries(listing);
            return;
        }
        const QString nextLink = page.value(QLatin1String("@odata.nextLink")).toString();
        const QUrl next(nextLink, QUrl::TolerantMode);
        // Neither link, a link to another host or a repeated one: the round cannot reach its end.
        // Unlike in fetchEventsPage(), this is no failure, as the window can still be read.
        if (nextLink.isEmpty() || !isOnGraphHost(next) || listing->followedLinks.contains(nextLink)) {
            readWindow(listing);
            return;
        }
        listing->followedLinks.insert(nextLink);
        readDeltaRound(listing, next);
    });
}

// Reads the series strictly one after another: each finished series calls this again, and when
// none is left, or there was none, the listing is finished.
void CalendarClient::readNextSeries(const std::shared_ptr<Listing> &listing)
{
    if (listing->nextSeries >= listing->seriesIds.size()) {
        finishListing(listing);
        return;
    }
    // Every series read has its entry, also when Microsoft lists none of its occurrences.
    listing->listedOccurrences[listing->seriesIds.at(listing->nextSeries)];
    QUrl url(eventsUrl(listing->calendarId, listing->seriesIds.at(listing->nextSeries)) + QLatin1String("/instances"),
             QUrl::TolerantMode);
    // The occurrences of a series are asked for by time range, which is why the window has
    // defaults even when the listing itself is not windowed.
    url.setQuery(RestTransport::queryText({{QStringLiteral("startDateTime"), utcText(listing->windowStart)},
                                           {QStringLiteral("endDateTime"), utcText(listing->windowEnd)}}),
                 QUrl::TolerantMode);
    readInstancesPage(listing, url);
}

// Reads one page of the current series' occurrences. A failure here ends the whole listing, so the
// receiver does not get a result in which some series are unread.
void CalendarClient::readInstancesPage(const std::shared_ptr<Listing> &listing, const QUrl &url)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Microsoft access token available."));
        return;
    }
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setRawHeader("Prefer", preferUtc);
    RestTransport::send(m_network, request, transferTimeout, this, [this, listing](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            const QString reason = tr("Microsoft rejected the occurrences of a series (HTTP %1): %2")
                                       .arg(reply.status)
                                       .arg(RestTransport::quotedBody(reply.body));
            if (reply.status == 401)
                emit accessRefused(reason);
            else
                emit requestFailed(reason);
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        for (const QJsonValue &value : page.value(QLatin1String("value")).toArray()) {
            const QJsonObject instance = value.toObject();
            // Every occurrence is recorded by its original start, also a moved one, so it is still
            // matched to its place in the pattern.
            const QDateTime original = originalStartOf(instance);
            if (original.isValid())
                listing->listedOccurrences[listing->seriesIds.at(listing->nextSeries)].insert(original.toMSecsSinceEpoch());
            // Plain occurrences follow from the series' pattern; only the changed ones are kept.
            if (instance.value(QLatin1String("type")).toString() == u"exception"
                || instance.value(QLatin1String("isCancelled")).toBool())
                listing->items.append(instance);
        }
        const QString nextLink = page.value(QLatin1String("@odata.nextLink")).toString();
        if (!nextLink.isEmpty()) {
            const QUrl next(nextLink, QUrl::TolerantMode);
            if (!isOnGraphHost(next)) {
                emit requestFailed(tr("Microsoft sent a page link to another server; the listing was stopped."));
                return;
            }
            if (listing->followedLinks.contains(nextLink)) {
                emit requestFailed(tr("Microsoft's event listing did not come to an end; it was stopped."));
                return;
            }
            listing->followedLinks.insert(nextLink);
            readInstancesPage(listing, next);
            return;
        }
        // Advanced only after the last page, since the pages before it file their occurrences
        // under the series at this index.
        ++listing->nextSeries;
        readNextSeries(listing);
    });
}

// Moves the collected data out, so this must be the last step for a Listing.
void CalendarClient::finishListing(const std::shared_ptr<Listing> &listing)
{
    EventListPage page;
    page.items = std::move(listing->items);
    page.deltaToken = listing->deltaToken;
    page.listedOccurrences = std::move(listing->listedOccurrences);
    // States the range that listedOccurrences covers. An occurrence outside it is absent because
    // it was not asked for, not because it was cancelled.
    page.occurrencesFrom = listing->windowStart;
    page.occurrencesTo = listing->windowEnd;
    emit eventsListed(listing->calendarId, page);
}

// Creates the event and reports the id that Microsoft gave it, together with the etag and the
// event as stored. In the write failures, status 0 means that no HTTP answer came.
void CalendarClient::insertEvent(const QString &localId, const QString &calendarId, const QJsonObject &body)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    QJsonObject withTransaction = body;
    // Graph uses the transaction id to recognise a repeated POST, so a retry with the same localId
    // after a lost answer does not create a second event. An id already in the body is kept.
    if (!withTransaction.contains(QLatin1String("transactionId")))
        withTransaction.insert(QLatin1String("transactionId"), localId);
    RestTransport::Request request{RestTransport::authorizedRequest(QUrl(eventsUrl(calendarId), QUrl::TolerantMode), accessToken),
                                   "POST", QJsonDocument(withTransaction).toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, tr("Microsoft rejected events.insert: %1").arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        const QJsonObject event = RestTransport::jsonObject(reply.body);
        emit eventWritten(localId, event.value(QLatin1String("id")).toString(),
                          etagOfEvent(event), event);
    });
}

// Sends only the fields in `body`; PATCH leaves the others as they are at Microsoft.
void CalendarClient::updateEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                 const QJsonObject &body, const QString &changeKey)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    // Nothing to change: the event is read instead, so that what counts as written is what
    // Microsoft holds now, never an answer made up here.
    RestTransport::Request request{
        RestTransport::authorizedRequest(QUrl(eventsUrl(calendarId, eventId), QUrl::TolerantMode), accessToken),
        body.isEmpty() ? QByteArray("GET") : QByteArray("PATCH"),
        body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Accept", "application/json");
    if (!body.isEmpty()) {
        request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // Makes the write conditional: if the event has changed since this key was read, Graph
        // refuses it and the status goes out with eventWriteFailed. With an empty key the write
        // overwrites whatever is there.
        if (!changeKey.isEmpty())
            request.request.setRawHeader("If-Match", changeKey.toUtf8());
    }
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, tr("Microsoft rejected events.update: %1").arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        const QJsonObject event = RestTransport::jsonObject(reply.body);
        emit eventWritten(localId, event.value(QLatin1String("id")).toString(),
                          etagOfEvent(event), event);
    });
}

// Emits eventDeleted or eventWriteFailed. The change key, when given, makes the deletion
// conditional as in updateEvent().
void CalendarClient::deleteEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                 const QString &changeKey)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    RestTransport::Request request{
        RestTransport::authorizedRequest(QUrl(eventsUrl(calendarId, eventId), QUrl::TolerantMode), accessToken), "DELETE", {}};
    if (!changeKey.isEmpty())
        request.request.setRawHeader("If-Match", changeKey.toUtf8());
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        // An event that is already gone counts as deleted, so repeating a deletion whose answer
        // was lost still succeeds.
        if (RestTransport::isSuccess(reply.status) || reply.status == 404 || reply.status == 410) {
            emit eventDeleted(localId);
            return;
        }
        emit eventWriteFailed(localId, tr("Microsoft rejected events.delete: %1").arg(RestTransport::quotedBody(reply.body)),
                              reply.status);
    });
}

// `action` is the last path segment, such as Graph's accept, decline or tentativelyAccept. It is
// appended without encoding, so it must already be fit for a URL. The body asks Microsoft to send
// the answer to the organizer.
void CalendarClient::respondToEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                    const QString &action)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    RestTransport::Request request{
        RestTransport::authorizedRequest(QUrl(eventsUrl(calendarId, eventId) + QLatin1Char('/') + action, QUrl::TolerantMode),
                                         accessToken),
        "POST", QByteArray(R"({"sendResponse":true})")};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, tr("Microsoft refused the response (HTTP %1).").arg(reply.status), reply.status);
            return;
        }
        // Graph confirms a response without returning the event, so id, etag and event are empty.
        // A receiver must not store them over the values it has.
        emit eventWritten(localId, QString(), QString(), QJsonObject());
    });
}

// Reads one event with its times in UTC. The failure signal carries the HTTP status, so a missing
// event (404) can be told from a broken connection (0).
void CalendarClient::getEvent(const QString &localId, const QString &calendarId, const QString &eventId)
{
    if (accessToken.isEmpty()) {
        emit eventFetchFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    RestTransport::Request request{
        RestTransport::authorizedRequest(QUrl(eventsUrl(calendarId, eventId), QUrl::TolerantMode), accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setRawHeader("Prefer", preferUtc);
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventFetchFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventFetchFailed(localId,
                                  tr("Microsoft could not read the event (HTTP %1): %2")
                                      .arg(reply.status)
                                      .arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        emit eventFetched(localId, RestTransport::jsonObject(reply.body));
    });
}

// Finds the event of one occurrence by asking for the series' instances near its original start
// and comparing each one, as the series id and the start alone do not give the occurrence's own
// id.
void CalendarClient::findInstance(const QString &localId, const QString &calendarId, const QString &masterEventId,
                                  const QDateTime &originalStart)
{
    if (accessToken.isEmpty()) {
        emit eventFetchFailed(localId, tr("No Microsoft access token."), 0);
        return;
    }
    QUrl url(eventsUrl(calendarId, masterEventId) + QLatin1String("/instances"), QUrl::TolerantMode);
    // The range is one day from the original start. A series that repeats within that day returns
    // several instances, so the first one is not simply taken.
    url.setQuery(RestTransport::queryText({{QStringLiteral("startDateTime"), utcText(originalStart)},
                                           {QStringLiteral("endDateTime"), utcText(originalStart.addDays(1))}}),
                 QUrl::TolerantMode);
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setRawHeader("Prefer", preferUtc);
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, localId, originalStart](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventFetchFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventFetchFailed(localId,
                                  tr("Microsoft could not read the event (HTTP %1): %2")
                                      .arg(reply.status)
                                      .arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        for (const QJsonValue &value : RestTransport::jsonObject(reply.body).value(QLatin1String("value")).toArray()) {
            const QJsonObject instance = value.toObject();
            const QDateTime original = originalStartOf(instance);
            // Compares instants, so the zone in which `originalStart` is given does not matter;
            // 10:00 at two hours ahead equals 08:00 UTC.
            if (original.isValid() && original == originalStart) {
                emit eventFetched(localId, instance);
                return;
            }
        }
        // The request itself succeeded, so the 404 is set here: the caller can treat a missing
        // occurrence like a missing event.
        emit eventFetchFailed(localId, tr("Microsoft has no occurrence of this series at that time."), 404);
    });
}

} // namespace Microsoft
