#include "google/calendarclient.h"

#include "google/googlelogging.h"
#include "model/serviceendpoint.h"
#include "provider/resttransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTimer>
#include <QUuid>

namespace Google {

namespace {

const char publishedApiBase[] = "https://www.googleapis.com";
const char maxResults[] = "2500";

DiscoveredCalendar discoveredCalendarFromJson(const QJsonObject &json)
{
    DiscoveredCalendar calendar;
    calendar.id = json.value(QLatin1String("id")).toString();
    calendar.summary = json.value(QLatin1String("summary")).toString();
    calendar.description = json.value(QLatin1String("description")).toString();
    calendar.backgroundColor =
        RestTransport::calendarColor(json.value(QLatin1String("backgroundColor")).toString(), QString());
    calendar.accessRole = json.value(QLatin1String("accessRole")).toString();
    calendar.primary = json.value(QLatin1String("primary")).toBool();
    return calendar;
}

QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QString eventIdFor(const QString &localId)
{
    QString id;
    for (const QChar c : localId) {
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            id += c.toLower();
    }
    if (id.size() < 5 || id.size() > 1024)
        return QUuid::createUuid().toString(QUuid::Id128);
    return id;
}

// One listing's items and the page tokens it has seen, carried from page to page.
struct CalendarClient::Listing
{
    QList<QJsonObject> items;
    QSet<QString> pageTokens;
};

QUrl calendarApiBaseFromEnvironment()
{
    const QString value = QString::fromUtf8(qgetenv("GOOGLE_CALENDAR_API_URL"));
    if (!value.isEmpty()) {
        const QUrl url(value, QUrl::StrictMode);
        if (isAcceptedServiceEndpoint(url))
            return url;
        qCWarning(lcGoogle).noquote() << "[Google] ignoring GOOGLE_CALENDAR_API_URL - only https, or http to a "
                                         "loopback host, is accepted; using the published endpoint";
    }
    return QUrl(QString::fromLatin1(publishedApiBase));
}

CalendarClient::CalendarClient(const QUrl &apiBase, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_apiBase(apiBase)
{
}

CalendarClient::~CalendarClient() = default;

QUrl CalendarClient::eventsUrl(const QString &calendarId, const QString &eventId, const QString &suffix) const
{
    QByteArray path = m_apiBase.path(QUrl::FullyEncoded).toUtf8();
    while (path.endsWith('/'))
        path.chop(1);
    path += "/calendar/v3/calendars/" + RestTransport::pathSegment(calendarId) + "/events";
    if (!eventId.isEmpty())
        path += '/' + RestTransport::pathSegment(eventId);
    path += suffix.toUtf8();
    QUrl url = m_apiBase;
    url.setPath(QString::fromLatin1(path), QUrl::TolerantMode);
    return url;
}

void CalendarClient::listCalendars()
{
    fetchCalendarsPage(QString(), std::make_shared<QList<DiscoveredCalendar>>(), std::make_shared<QSet<QString>>());
}

void CalendarClient::fetchCalendarsPage(const QString &pageToken, const std::shared_ptr<QList<DiscoveredCalendar>> &found,
                                        const std::shared_ptr<QSet<QString>> &pageTokens)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Google access token available."));
        return;
    }
    QUrl url = m_apiBase;
    QString path = m_apiBase.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String("/calendar/v3/users/me/calendarList"), QUrl::TolerantMode);
    if (!pageToken.isEmpty())
        url.setQuery(RestTransport::queryText({{QStringLiteral("pageToken"), pageToken}}), QUrl::TolerantMode);
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, found, pageTokens](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit requestFailed(tr("Google rejected calendarList.list (HTTP %1): %2")
                                   .arg(reply.status)
                                   .arg(RestTransport::quotedBody(reply.body)));
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        const QJsonArray items = page.value(QLatin1String("items")).toArray();
        found->reserve(found->size() + items.size());
        for (const QJsonValue &item : items)
            found->append(discoveredCalendarFromJson(item.toObject()));
        const QString next = page.value(QLatin1String("nextPageToken")).toString();
        if (!next.isEmpty()) {
            if (pageTokens->contains(next)) {
                emit requestFailed(tr("Google's calendar list did not come to an end; it was stopped."));
                return;
            }
            pageTokens->insert(next);
            fetchCalendarsPage(next, found, pageTokens);
            return;
        }
        emit calendarsListed(*found);
    });
}

void CalendarClient::listEvents(const QString &calendarId, const QString &syncToken, const QDateTime &timeMin,
                                const QDateTime &timeMax)
{
    fetchEventsPage(calendarId, syncToken, timeMin, timeMax, QString(), std::make_shared<Listing>());
}

void CalendarClient::fetchEventsPage(const QString &calendarId, const QString &syncToken, const QDateTime &timeMin,
                                     const QDateTime &timeMax, const QString &pageToken,
                                     const std::shared_ptr<Listing> &listing)
{
    if (accessToken.isEmpty()) {
        emit requestFailed(tr("No Google access token available."));
        return;
    }
    QList<QPair<QString, QString>> query;
    if (syncToken.isEmpty()) {
        query.append({QStringLiteral("singleEvents"), QStringLiteral("false")});
        query.append({QStringLiteral("showDeleted"), QStringLiteral("true")});
        if (timeMin.isValid())
            query.append({QStringLiteral("timeMin"), utcText(timeMin)});
        if (timeMax.isValid())
            query.append({QStringLiteral("timeMax"), utcText(timeMax)});
    } else {
        query.append({QStringLiteral("syncToken"), syncToken});
        query.append({QStringLiteral("showDeleted"), QStringLiteral("true")});
    }
    if (!pageToken.isEmpty())
        query.append({QStringLiteral("pageToken"), pageToken});
    query.append({QStringLiteral("maxResults"), QString::fromLatin1(maxResults)});

    QUrl url = eventsUrl(calendarId);
    url.setQuery(RestTransport::queryText(query), QUrl::TolerantMode);
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, calendarId, syncToken, timeMin, timeMax, listing](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit requestFailed(reply.abortReason);
            return;
        }
        if (reply.status == 410) {
            emit syncTokenExpired(calendarId);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            const QString reason = tr("Google rejected events.list (HTTP %1): %2")
                                       .arg(reply.status)
                                       .arg(RestTransport::quotedBody(reply.body));
            if (reply.status == 401)
                emit accessRefused(reason);
            else
                emit requestFailed(reason);
            return;
        }
        const QJsonObject page = RestTransport::jsonObject(reply.body);
        const QJsonArray items = page.value(QLatin1String("items")).toArray();
        listing->items.reserve(listing->items.size() + items.size());
        for (const QJsonValue &item : items)
            listing->items.append(item.toObject());
        const QString nextPageToken = page.value(QLatin1String("nextPageToken")).toString();
        if (!nextPageToken.isEmpty()) {
            if (listing->pageTokens.contains(nextPageToken)) {
                emit requestFailed(tr("Google's event listing did not come to an end; it was stopped."));
                return;
            }
            listing->pageTokens.insert(nextPageToken);
            fetchEventsPage(calendarId, syncToken, timeMin, timeMax, nextPageToken, listing);
            return;
        }
        EventListPage result;
        result.items = std::move(listing->items);
        result.nextSyncToken = page.value(QLatin1String("nextSyncToken")).toString();
        emit eventsListed(calendarId, result);
    });
}

void CalendarClient::insertEvent(const QString &localId, const QString &calendarId, const QJsonObject &body)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Google access token."), 0);
        return;
    }
    QJsonObject withId = body;
    if (!withId.contains(QLatin1String("id")))
        withId.insert(QLatin1String("id"), eventIdFor(localId));
    sendInsert(localId, calendarId, withId, false);
}

void CalendarClient::sendInsert(const QString &localId, const QString &calendarId, const QJsonObject &body, bool isRetry)
{
    RestTransport::Request request{RestTransport::authorizedRequest(eventsUrl(calendarId), accessToken), "POST",
                                   QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Accept", "application/json");
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, localId, calendarId, body, isRetry](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        const QString reason = tr("Google rejected events.insert: %1").arg(RestTransport::quotedBody(reply.body));
        if (reply.status == 409 && !isRetry) {
            // The id is taken: by this very event when an earlier insert reached Google but its
            // answer did not reach us.
            readBackAfterConflict(localId, calendarId, body, isRetry, reason);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, reason, reply.status);
            return;
        }
        const QJsonObject event = RestTransport::jsonObject(reply.body);
        emit eventWritten(localId, event.value(QLatin1String("id")).toString(), event.value(QLatin1String("etag")).toString(),
                          event);
    });
}

void CalendarClient::readBackAfterConflict(const QString &localId, const QString &calendarId, const QJsonObject &body,
                                           bool isRetry, const QString &conflictReason)
{
    const QString eventId = body.value(QLatin1String("id")).toString();
    RestTransport::Request request{RestTransport::authorizedRequest(eventsUrl(calendarId, eventId), accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this,
                        [this, localId, calendarId, body, isRetry, conflictReason](const RestTransport::Reply &reply) {
        const QJsonObject event = RestTransport::jsonObject(reply.body);
        if (RestTransport::isSuccess(reply.status) && event.value(QLatin1String("status")).toString() != u"cancelled") {
            emit eventWritten(localId, event.value(QLatin1String("id")).toString(),
                              event.value(QLatin1String("etag")).toString(), event);
            return;
        }
        if ((reply.status == 404 || RestTransport::isSuccess(reply.status)) && !isRetry) {
            // The id belongs to an event deleted on Google, which keeps it: insert under a new one.
            QJsonObject fresh = body;
            fresh.insert(QLatin1String("id"), QUuid::createUuid().toString(QUuid::Id128));
            sendInsert(localId, calendarId, fresh, true);
            return;
        }
        emit eventWriteFailed(localId, conflictReason, 409);
    });
}

void CalendarClient::updateEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                 const QJsonObject &body, const QString &etag)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Google access token."), 0);
        return;
    }
    // Nothing to change: the event is read instead, so that what counts as written is what
    // Google holds now, never an answer made up here.
    RestTransport::Request request{RestTransport::authorizedRequest(eventsUrl(calendarId, eventId), accessToken),
                                   body.isEmpty() ? QByteArray("GET") : QByteArray("PATCH"),
                                   body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Accept", "application/json");
    if (!body.isEmpty()) {
        request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!etag.isEmpty())
            request.request.setRawHeader("If-Match", etag.toUtf8());
    }
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, tr("Google rejected events.update: %1").arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        const QJsonObject event = RestTransport::jsonObject(reply.body);
        emit eventWritten(localId, event.value(QLatin1String("id")).toString(), event.value(QLatin1String("etag")).toString(),
                          event);
    });
}

void CalendarClient::deleteEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                 const QString &etag)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Google access token."), 0);
        return;
    }
    RestTransport::Request request{RestTransport::authorizedRequest(eventsUrl(calendarId, eventId), accessToken),
                                   "DELETE", {}};
    if (!etag.isEmpty())
        request.request.setRawHeader("If-Match", etag.toUtf8());
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (RestTransport::isSuccess(reply.status) || reply.status == 404 || reply.status == 410) {
            emit eventDeleted(localId);
            return;
        }
        emit eventWriteFailed(localId, tr("Google rejected events.delete: %1").arg(RestTransport::quotedBody(reply.body)),
                              reply.status);
    });
}

void CalendarClient::respondToEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                                    const QString &ownEmail, const QString &response)
{
    if (accessToken.isEmpty()) {
        emit eventWriteFailed(localId, tr("No Google access token."), 0);
        return;
    }
    const QUrl url = eventsUrl(calendarId, eventId);
    RestTransport::Request read{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    read.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, read, transferTimeout, this,
                        [this, localId, url, ownEmail, response](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventWriteFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventWriteFailed(localId, tr("Couldn't read the event back from Google."), reply.status);
            return;
        }
        const QJsonArray attendees = RestTransport::jsonObject(reply.body).value(QLatin1String("attendees")).toArray();
        if (attendees.isEmpty()) {
            emit eventWriteFailed(localId, tr("This event has no guest list to respond to."), 0);
            return;
        }
        QJsonArray answered;
        bool found = false;
        for (const QJsonValue &value : attendees) {
            QJsonObject attendee = value.toObject();
            if (attendee.value(QLatin1String("email")).toString().compare(ownEmail, Qt::CaseInsensitive) == 0) {
                attendee.insert(QLatin1String("responseStatus"), response);
                found = true;
            }
            answered.append(attendee);
        }
        if (!found) {
            emit eventWriteFailed(localId, tr("You aren't on this event's guest list."), 0);
            return;
        }
        QUrl patchUrl = url;
        patchUrl.setQuery(QStringLiteral("sendUpdates=all"));
        RestTransport::Request write{RestTransport::authorizedRequest(patchUrl, accessToken), "PATCH",
                                     QJsonDocument(QJsonObject{{QStringLiteral("attendees"), answered}})
                                         .toJson(QJsonDocument::Compact)};
        write.request.setRawHeader("Accept", "application/json");
        write.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        RestTransport::send(m_network, write, transferTimeout, this, [this, localId](const RestTransport::Reply &written) {
            if (!written.abortReason.isEmpty()) {
                emit eventWriteFailed(localId, written.abortReason, 0);
                return;
            }
            if (!RestTransport::isSuccess(written.status)) {
                emit eventWriteFailed(localId, tr("Google refused the response (HTTP %1).").arg(written.status),
                                      written.status);
                return;
            }
            const QJsonObject event = RestTransport::jsonObject(written.body);
            emit eventWritten(localId, event.value(QLatin1String("id")).toString(),
                              event.value(QLatin1String("etag")).toString(), event);
        });
    });
}

void CalendarClient::getEvent(const QString &localId, const QString &calendarId, const QString &eventId)
{
    if (accessToken.isEmpty()) {
        emit eventFetchFailed(localId, tr("No Google access token."), 0);
        return;
    }
    RestTransport::Request request{RestTransport::authorizedRequest(eventsUrl(calendarId, eventId), accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventFetchFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventFetchFailed(localId,
                                  tr("Google could not read the event (HTTP %1): %2")
                                      .arg(reply.status)
                                      .arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        emit eventFetched(localId, RestTransport::jsonObject(reply.body));
    });
}

void CalendarClient::findInstance(const QString &localId, const QString &calendarId, const QString &masterEventId,
                                  const QDateTime &originalStart)
{
    if (accessToken.isEmpty()) {
        emit eventFetchFailed(localId, tr("No Google access token."), 0);
        return;
    }
    QUrl url = eventsUrl(calendarId, masterEventId, QStringLiteral("/instances"));
    url.setQuery(RestTransport::queryText({{QStringLiteral("originalStart"), utcText(originalStart)},
                                           {QStringLiteral("showDeleted"), QStringLiteral("true")}}),
                 QUrl::TolerantMode);
    RestTransport::Request request{RestTransport::authorizedRequest(url, accessToken), "GET", {}};
    request.request.setRawHeader("Accept", "application/json");
    RestTransport::send(m_network, request, transferTimeout, this, [this, localId](const RestTransport::Reply &reply) {
        if (!reply.abortReason.isEmpty()) {
            emit eventFetchFailed(localId, reply.abortReason, 0);
            return;
        }
        if (!RestTransport::isSuccess(reply.status)) {
            emit eventFetchFailed(localId,
                                  tr("Google could not read the event (HTTP %1): %2")
                                      .arg(reply.status)
                                      .arg(RestTransport::quotedBody(reply.body)),
                                  reply.status);
            return;
        }
        const QJsonArray items = RestTransport::jsonObject(reply.body).value(QLatin1String("items")).toArray();
        if (items.isEmpty()) {
            emit eventFetchFailed(localId, tr("Google has no occurrence of this series at that time."), 404);
            return;
        }
        emit eventFetched(localId, items.first().toObject());
    });
}

} // namespace Google
