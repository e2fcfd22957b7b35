#include "support/providerfake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

using Request = LocalHttpServer::Request;
using Response = LocalHttpServer::Response;

namespace {

Response json(int status, const QJsonObject &body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    {{"Content-Type", "application/json"}}, 0, false};
}

Response empty(int status)
{
    return Response{status, {}, {}, 0, false};
}

QDateTime startOf(const QJsonObject &event)
{
    const QJsonObject start = event.value("start").toObject();
    if (start.contains("date"))
        return QDateTime(QDate::fromString(start.value("date").toString(), Qt::ISODate), QTime(0, 0), Qt::UTC);
    QString text = start.value("dateTime").toString();
    // Graph names the zone apart from the time: "UTC" is read as such, without a look-up of the
    // local zone for every event of every listing.
    if (start.value("timeZone").toString() == u"UTC" && !text.isEmpty() && text.back().isDigit())
        text += u'Z';
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString keyOf(const QDateTime &start)
{
    return start.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
}

} // namespace

ProviderFake::ProviderFake(Api api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
    m_server.setRequestHandler([this](const Request &request) { return handle(request); });
    m_server.listen();
}

ProviderFake::~ProviderFake() = default;

QList<Request> ProviderFake::requestsOf(const QByteArray &method, const QString &pathPart) const
{
    QList<Request> found;
    for (const Request &request : m_server.requests()) {
        if (request.method == method && request.path.contains(pathPart))
            found.append(request);
    }
    return found;
}

QString ProviderFake::currentToken() const
{
    return QStringLiteral("t%1").arg(m_changes);
}

QJsonObject ProviderFake::stamp(QJsonObject event)
{
    ++m_changes;
    const QString id = event.value("id").toString();
    m_changedAt.insert(id, m_changes);
    if (m_api == Api::Google)
        event.insert("etag", QStringLiteral("\"e%1\"").arg(m_changes));
    else
        event.insert("changeKey", QStringLiteral("ck%1").arg(m_changes));
    m_events.insert(id, event);
    m_deleted.remove(id);
    return event;
}

QJsonObject ProviderFake::putEvent(QJsonObject event)
{
    return stamp(std::move(event));
}

void ProviderFake::deleteEvent(const QString &id)
{
    ++m_changes;
    m_changedAt.insert(id, m_changes);
    m_deleted.insert(id);
}

void ProviderFake::failNext(const QByteArray &method, const QString &id, int status, int times)
{
    m_failures.append(Failure{method, id, status, times});
}

void ProviderFake::expireTokens(int times, bool evenWithoutToken)
{
    m_expire = times;
    m_expireFull = evenWithoutToken;
}

QList<QJsonObject> ProviderFake::changedSince(const QString &token) const
{
    const int since = token.mid(1).toInt();
    QList<QJsonObject> changed;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        if (m_changedAt.value(it.key()) <= since)
            continue;
        if (!m_deleted.contains(it.key())) {
            changed.append(*it);
        } else if (m_api == Api::Google) {
            changed.append(QJsonObject{{"id", it.key()}, {"status", "cancelled"}});
        } else {
            changed.append(QJsonObject{{"id", it.key()}, {"@removed", QJsonObject{{"reason", "deleted"}}}});
        }
    }
    return changed;
}

Response ProviderFake::listPage(const QList<QJsonObject> &items, int offset, const QString &pageLinkBase,
                                const QString &token)
{
    QJsonArray page;
    for (int i = offset; i < items.size() && i < offset + pageSize; ++i)
        page.append(items.at(i));
    QJsonObject body;
    const bool more = offset + pageSize < items.size();
    if (m_api == Api::Google) {
        body.insert("items", page);
        if (more)
            body.insert("nextPageToken", QStringLiteral("p%1").arg(offset + pageSize));
        else
            body.insert("nextSyncToken", token);
    } else {
        body.insert("value", page);
        if (more)
            body.insert("@odata.nextLink", pageLinkBase + QStringLiteral("skip=%1").arg(offset + pageSize));
        else if (!token.isEmpty())
            body.insert("@odata.deltaLink", url(QStringLiteral("/me/calendars/%1/events/delta").arg(calendarId)).toString()
                                                + QStringLiteral("?$deltatoken=") + token);
    }
    return json(200, body);
}

QJsonObject ProviderFake::instanceOf(const QString &masterId, const QDateTime &originalStart)
{
    const QString id = masterId + QLatin1Char('_') + keyOf(originalStart);
    if (m_events.contains(id))
        return m_events.value(id);
    const QJsonObject master = m_events.value(masterId);
    const qint64 length = startOf(master).secsTo(
        QDateTime::fromString(master.value("end").toObject().value("dateTime").toString(), Qt::ISODateWithMs));
    const QString startText = originalStart.toUTC().toString(Qt::ISODateWithMs);
    const QString endText = originalStart.addSecs(length).toUTC().toString(Qt::ISODateWithMs);
    QJsonObject instance;
    if (m_api == Api::Google) {
        instance = QJsonObject{{"id", id},
                               {"etag", "\"i1\""},
                               {"status", "confirmed"},
                               {"summary", master.value("summary")},
                               {"recurringEventId", masterId},
                               {"originalStartTime", QJsonObject{{"dateTime", startText}}},
                               {"start", QJsonObject{{"dateTime", startText}}},
                               {"end", QJsonObject{{"dateTime", endText}}}};
    } else {
        instance = QJsonObject{{"id", id},
                               {"changeKey", "ci1"},
                               {"type", "occurrence"},
                               {"subject", master.value("subject")},
                               {"seriesMasterId", masterId},
                               {"originalStart", startText},
                               {"start", QJsonObject{{"dateTime", startText}, {"timeZone", "UTC"}}},
                               {"end", QJsonObject{{"dateTime", endText}, {"timeZone", "UTC"}}}};
    }
    return instance;
}

std::optional<Response> ProviderFake::handle(const Request &request)
{
    if (request.path == u"/token") {
        if (tokenReplies.isEmpty())
            return json(200, QJsonObject{{"access_token", "at-fake"}, {"expires_in", 3600}});
        const int index = std::min<int>(m_tokenReplyIndex++, int(tokenReplies.size()) - 1);
        return tokenReplies.at(index);
    }
    if (request.path == u"/calendar/v3/users/me/calendarList" || request.path == u"/me/calendars") {
        Response listed = json(200, QJsonObject{{m_api == Api::Google ? "items" : "value", calendarList}});
        listed.delayMs = calendarListDelayMs;
        return listed;
    }
    const QString prefix = m_api == Api::Google ? QStringLiteral("/calendar/v3/calendars/%1/events").arg(calendarId)
                                                : QStringLiteral("/me/calendars/%1/events").arg(calendarId);
    if (!request.path.startsWith(prefix))
        return empty(404);
    const QString rest = request.path.mid(prefix.size());
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    for (qsizetype i = 0; i < m_failures.size(); ++i) {
        Failure &failure = m_failures[i];
        if (failure.method == request.method && (failure.id.isEmpty() || failure.id == id) && !id.isEmpty()) {
            const int status = failure.status;
            if (--failure.times <= 0)
                m_failures.removeAt(i);
            return json(status, QJsonObject{{"error", QJsonObject{{"message", "scripted failure"}}}});
        }
    }
    return m_api == Api::Google ? handleGoogle(request, rest) : handleGraph(request, rest);
}

std::optional<Response> ProviderFake::handleGoogle(const Request &request, const QString &rest)
{
    const QUrlQuery query(request.query);
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    if (request.method == "GET" && rest.isEmpty()) {
        const QString syncToken = query.queryItemValue("syncToken", QUrl::FullyDecoded);
        if (m_expire > 0 && (!syncToken.isEmpty() || m_expireFull)) {
            --m_expire;
            return json(410, QJsonObject{{"error", "gone"}});
        }
        QList<QJsonObject> items;
        if (syncToken.isEmpty()) {
            for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
                if (!m_deleted.contains(it.key()))
                    items.append(*it);
            }
        } else {
            items = changedSince(syncToken);
        }
        const int offset = query.queryItemValue("pageToken").mid(1).toInt();
        return listPage(items, offset, QString(), currentToken());
    }
    if (request.method == "GET" && rest.endsWith(u"/instances")) {
        const QDateTime original =
            QDateTime::fromString(query.queryItemValue("originalStart", QUrl::FullyDecoded), Qt::ISODateWithMs);
        if (!m_events.contains(id))
            return empty(404);
        return json(200, QJsonObject{{"items", QJsonArray{instanceOf(id, original)}}});
    }
    if (request.method == "POST" && rest.isEmpty()) {
        QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (m_events.contains(body.value("id").toString()))
            return json(409, QJsonObject{{"error", "duplicate"}});
        body.insert("status", "confirmed");
        return json(200, stamp(body));
    }
    const bool known = m_events.contains(id) && !m_deleted.contains(id);
    const bool instance = id.contains(QLatin1Char('_'));
    if (request.method == "GET") {
        return known ? json(200, m_events.value(id)) : empty(404);
    }
    if (request.method == "PATCH") {
        QJsonObject current = known ? m_events.value(id) : QJsonObject();
        if (!known && instance) {
            const QString masterId = id.section(QLatin1Char('_'), 0, 0);
            const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
            current = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
        } else if (!known) {
            return empty(404);
        }
        const QByteArray ifMatch = request.headers.value("if-match");
        if (!ifMatch.isEmpty() && ifMatch != current.value("etag").toString().toUtf8())
            return json(412, QJsonObject{{"error", "conditionNotMet"}});
        const QJsonObject patch = QJsonDocument::fromJson(request.body).object();
        for (auto it = patch.begin(); it != patch.end(); ++it)
            current.insert(it.key(), it.value());
        return json(200, stamp(current));
    }
    if (request.method == "DELETE") {
        if (!known && instance) {
            const QString masterId = id.section(QLatin1Char('_'), 0, 0);
            const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
            QJsonObject cancelled = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
            cancelled.insert("status", "cancelled");
            stamp(cancelled);
            return empty(204);
        }
        if (!known)
            return empty(404);
        deleteEvent(id);
        return empty(204);
    }
    return empty(405);
}

std::optional<Response> ProviderFake::handleGraph(const Request &request, const QString &rest)
{
    const QUrlQuery query(request.query);
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    const QString eventsUrl = url(QStringLiteral("/me/calendars/%1/events").arg(calendarId)).toString();
    if (request.method == "GET" && rest == u"/delta") {
        const QString token = query.queryItemValue("$deltatoken", QUrl::FullyDecoded);
        if (token.isEmpty()) // the request for a delta link after a windowed read
            return listPage({}, 0, QString(), currentToken());
        if (m_expire > 0) {
            --m_expire;
            return json(410, QJsonObject{{"error", QJsonObject{{"code", "SyncStateNotFound"}}}});
        }
        const int offset = query.queryItemValue("skip").toInt();
        return listPage(changedSince(token), offset, eventsUrl + "/delta?$deltatoken=" + token + "&", currentToken());
    }
    if (request.method == "GET" && rest.isEmpty()) {
        if (m_expire > 0 && m_expireFull) {
            --m_expire;
            return json(410, QJsonObject{{"error", "gone"}});
        }
        // The window of the $filter: "(start/dateTime ge 'A' and end/dateTime le 'B') or ...".
        const QString filter = query.queryItemValue("$filter", QUrl::FullyDecoded);
        const QDateTime from = QDateTime::fromString(filter.section('\'', 1, 1), Qt::ISODateWithMs);
        const QDateTime to = QDateTime::fromString(filter.section('\'', 3, 3), Qt::ISODateWithMs);
        QList<QJsonObject> items;
        for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
            if (m_deleted.contains(it.key()) || it->value("type").toString() == u"exception")
                continue;
            const QDateTime start = startOf(*it);
            if (it->value("type").toString() == u"seriesMaster" || !from.isValid() || (start >= from && start <= to))
                items.append(*it);
        }
        const int offset = query.queryItemValue("skip").toInt();
        return listPage(items, offset, eventsUrl + "?", QString());
    }
    if (request.method == "GET" && rest.endsWith(u"/instances")) {
        if (!m_events.contains(id))
            return empty(404);
        const QDateTime from = QDateTime::fromString(query.queryItemValue("startDateTime", QUrl::FullyDecoded), Qt::ISODateWithMs);
        QJsonArray values;
        for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
            if (it->value("seriesMasterId").toString() == id && !m_deleted.contains(it.key()))
                values.append(*it);
        }
        if (query.queryItemValue("endDateTime", QUrl::FullyDecoded)
            == from.addDays(1).toString(Qt::ISODateWithMs)) {
            // A look-up of one occurrence.
            values = QJsonArray{instanceOf(id, from)};
        }
        return json(200, QJsonObject{{"value", values}});
    }
    if (request.method == "POST" && rest.isEmpty()) {
        QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString transaction = body.value("transactionId").toString();
        for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
            if (!transaction.isEmpty() && it->value("transactionId").toString() == transaction && !m_deleted.contains(it.key()))
                return json(201, *it);
        }
        body.insert("id", QStringLiteral("g%1").arg(m_changes + 1));
        return json(201, stamp(body));
    }
    if (request.method == "POST" && rest.count(QLatin1Char('/')) == 2) {
        return m_events.contains(id) ? empty(202) : empty(404);
    }
    const bool known = m_events.contains(id) && !m_deleted.contains(id);
    const bool instance = id.contains(QLatin1Char('_'));
    if (request.method == "GET")
        return known ? json(200, m_events.value(id)) : empty(404);
    QJsonObject current = m_events.value(id);
    if (!known && instance) {
        const QString masterId = id.section(QLatin1Char('_'), 0, 0);
        const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
        current = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
        current.insert("type", "exception");
    } else if (!known) {
        return empty(404);
    }
    const QByteArray ifMatch = request.headers.value("if-match");
    if (!ifMatch.isEmpty() && ifMatch != current.value("changeKey").toString().toUtf8())
        return json(412, QJsonObject{{"error", QJsonObject{{"code", "ErrorIrresolvableConflict"}}}});
    if (request.method == "PATCH") {
        const QJsonObject patch = QJsonDocument::fromJson(request.body).object();
        for (auto it = patch.begin(); it != patch.end(); ++it)
            current.insert(it.key(), it.value());
        return json(200, stamp(current));
    }
    if (request.method == "DELETE") {
        if (instance && !known) {
            current.insert("isCancelled", true);
            stamp(current);
        } else {
            deleteEvent(id);
        }
        return empty(204);
    }
    return empty(405);
}
