#include "support/fakesyncservice.h"

#include "support/fakeaccountservice.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

using Response = LocalHttpServer::Response;

QString eventKey(const QString &uid, const QString &recurrenceId)
{
    return uid + u'\n' + recurrenceId;
}

Response noContent()
{
    return Response{204, {}, {}};
}

Response notFound()
{
    return jsonResponse(404, {{"error", "not found"}});
}

} // namespace

QList<QJsonObject> FakeSyncService::liveEvents(const QString &calendarId) const
{
    QList<QJsonObject> live;
    for (const StoredEvent &event : calendars.value(calendarId).events) {
        if (!event.deleted)
            live.append(event.object);
    }
    return live;
}

void FakeSyncService::putEvent(const QString &calendarId, const QJsonObject &object)
{
    StoredEvent &event = calendars[calendarId].events[eventKey(object.value("uid").toString(),
                                                               object.value("recurrence_id").toString())];
    event.object = object;
    event.object.remove("etag");
    event.etag = nextEtag();
    event.changedAt = ++m_clock;
    event.deleted = false;
}

void FakeSyncService::deleteEvent(const QString &calendarId, const QString &uid, const QString &recurrenceId)
{
    StoredEvent &event = calendars[calendarId].events[eventKey(uid, recurrenceId)];
    event.deleted = true;
    event.changedAt = ++m_clock;
}

void FakeSyncService::addCalendar(const QString &id, const QString &name, const QString &owner)
{
    CalendarEntry &entry = calendars[id];
    entry.info = {{"id", id}, {"name", name}, {"color", "#336699"}, {"timezone", "UTC"}};
    entry.owner = owner;
}

QString FakeSyncService::storedId(const QString &id) const
{
    // The service knows the Personal calendar as "personal" and "velmora-personal-default" alike.
    const QString personal = QStringLiteral("personal");
    const QString personalDefault = QStringLiteral("velmora-personal-default");
    if (id == personalDefault && !calendars.contains(personalDefault) && calendars.contains(personal))
        return personal;
    if (id == personal && !calendars.contains(personal) && calendars.contains(personalDefault))
        return personalDefault;
    return id;
}

namespace {

QString bucketId(const QString &type, const QJsonObject &data)
{
    if (type == u"calendar_preferences")
        return data.value("canonical_key").toString();
    if (type == u"initial_settings")
        return data.value("key").toString();
    return data.value("id").toString();
}

qint64 bucketChangeTime(const QJsonObject &data)
{
    qint64 time = qint64(data.value("updated_at").toDouble());
    const QJsonValue deleted = data.value("deleted_at");
    if (deleted.isDouble())
        time = std::max(time, qint64(deleted.toDouble()));
    return time;
}

} // namespace

bool FakeSyncService::putBucketRecord(const QString &type, const QJsonObject &data, const QString &userId)
{
    const QString id = bucketId(type, data);
    if (id.isEmpty())
        return false;
    QMap<QString, BucketEntry> &bucket = buckets[userId];
    const QString key = type + u'\n' + id;
    const qint64 time = bucketChangeTime(data);
    const auto found = bucket.constFind(key);
    if (found != bucket.constEnd() && (found->changeTime > time || found->data == data))
        return false;
    bucket.insert(key, BucketEntry{type, data, time, ++m_clock});
    return true;
}

QJsonObject FakeSyncService::bucketRecord(const QString &type, const QString &id, const QString &userId) const
{
    return buckets.value(userId).value(type + u'\n' + id).data;
}

LocalHttpServer::Response FakeSyncService::handleBucket(const LocalHttpServer::Request &request,
                                                        const QStringList &segments, const QString &userId)
{
    if (request.method == "POST" && segments == QStringList{"sync", "push"}) {
        const QJsonArray changes = QJsonDocument::fromJson(request.body).object().value("changes").toArray();
        for (const QJsonValue &change : changes) {
            const QJsonObject object = change.toObject();
            putBucketRecord(object.value("type").toString(), object.value("data").toObject(), userId);
        }
        return jsonResponse(200, {{"accepted", changes.size()}});
    }
    if (request.method == "GET" && segments == QStringList{"sync", "pull"}) {
        const qint64 since = QUrlQuery(request.query).queryItemValue("since").toLongLong();
        QJsonArray changes;
        const QMap<QString, BucketEntry> bucket = buckets.value(userId);
        for (const BucketEntry &entry : bucket) {
            if (entry.changedAt > since)
                changes.append(QJsonObject{{"type", entry.type}, {"data", entry.data}});
        }
        return jsonResponse(200, {{"changes", changes}, {"timestamp", double(m_clock)}});
    }
    return notFound();
}

bool FakeSyncService::mayUse(const QString &calendarId, const QString &userId) const
{
    const auto found = calendars.constFind(calendarId);
    return found != calendars.constEnd() && (found->owner == userId || found->members.contains(userId));
}

LocalHttpServer::Response FakeSyncService::handle(const LocalHttpServer::Request &request, const QStringList &segments,
                                                  const QString &userId)
{
    Response response = answer(request, segments, userId);
    if (replyDelay)
        response.delayMs = replyDelay(request, segments);
    return response;
}

LocalHttpServer::Response FakeSyncService::answer(const LocalHttpServer::Request &request, const QStringList &segments,
                                                  const QString &userId)
{
    if (intercept) {
        if (std::optional<Response> answer = intercept(request, segments))
            return *answer;
    }
    if (userId.isEmpty())
        return jsonResponse(401, {{"error", "unauthorized"}});
    const QByteArray &method = request.method;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QUrlQuery query(request.query);
    if (segments.value(0) == u"sync")
        return handleBucket(request, segments, userId);
    if (segments.value(0) != u"calendars")
        return notFound();

    if (segments.size() == 1) {
        if (method == "POST") {
            const QString id = storedId(body.value("id").toString());
            if (id.isEmpty())
                return jsonResponse(400, {{"error", "id required"}});
            if (!calendars.contains(id)) {
                CalendarEntry &entry = calendars[id];
                entry.owner = userId;
                entry.info = {{"id", id},
                              {"name", body.value("name")},
                              {"color", body.value("color")},
                              {"timezone", body.value("timezone")}};
                if (body.contains("description"))
                    entry.info.insert("description", body.value("description"));
                return jsonResponse(201, entry.info);
            }
            return jsonResponse(200, calendars.value(id).info);
        }
        if (method == "GET") {
            QJsonArray list;
            for (auto it = calendars.cbegin(); it != calendars.cend(); ++it) {
                if (mayUse(it.key(), userId))
                    list.append(it->info);
            }
            return jsonResponse(200, {{"calendars", list}});
        }
        return notFound();
    }

    const QString calendarId = storedId(segments.at(1));
    if (!mayUse(calendarId, userId))
        return notFound();
    CalendarEntry &calendar = calendars[calendarId];

    if (segments.size() == 2 && method == "DELETE") {
        calendars.remove(calendarId);
        return noContent();
    }
    const QString what = segments.value(2);
    if (what == u"events") {
        if (segments.size() == 3 && method == "GET") {
            const bool hasSince = query.hasQueryItem("since");
            const qint64 since = query.queryItemValue("since").toLongLong();
            QJsonArray list;
            for (const StoredEvent &event : std::as_const(calendar.events)) {
                if (hasSince ? event.changedAt <= since : event.deleted)
                    continue;
                QJsonObject object = event.object;
                object.insert("etag", event.etag);
                object.insert("deleted_at", event.deleted ? QJsonValue("2026-01-01T00:00:00Z") : QJsonValue());
                list.append(object);
            }
            return jsonResponse(200, {{"events", list}, {"timestamp", double(m_clock)}});
        }
        if (segments.size() == 3 && method == "POST") {
            if (body.value("uid").toString().isEmpty())
                return jsonResponse(400, {{"error", "uid required"}});
            putEvent(calendarId, body);
            const QString key = eventKey(body.value("uid").toString(), body.value("recurrence_id").toString());
            return jsonResponse(201, {{"etag", calendar.events.value(key).etag}});
        }
        if (segments.size() == 4) {
            const QString recurrenceId = method == "DELETE" ? query.queryItemValue("recurrence_id", QUrl::FullyDecoded)
                                                            : body.value("recurrence_id").toString();
            const QString key = eventKey(segments.at(3), recurrenceId);
            const auto found = calendar.events.constFind(key);
            if (found == calendar.events.constEnd() || found->deleted)
                return notFound();
            if (method == "DELETE") {
                deleteEvent(calendarId, segments.at(3), recurrenceId);
                return noContent();
            }
            if (method == "PUT") {
                putEvent(calendarId, body);
                return jsonResponse(200, {{"etag", calendar.events.value(key).etag}});
            }
        }
        return notFound();
    }
    if (what == u"tasks" && segments.size() == 3 && method == "POST") {
        const QString uid = body.value("uid").toString();
        if (uid.isEmpty())
            return jsonResponse(400, {{"error", "uid required"}});
        calendar.tasks.insert(uid, body);
        return jsonResponse(201, {});
    }
    if (what == u"merge" && segments.size() == 3 && method == "POST") {
        int movedEvents = 0;
        int movedTasks = 0;
        for (const QJsonValue &value : body.value("source_calendar_ids").toArray()) {
            const QString sourceId = storedId(value.toString());
            if (sourceId == calendarId || !mayUse(sourceId, userId))
                continue;
            const CalendarEntry source = calendars.take(sourceId);
            for (auto it = source.events.cbegin(); it != source.events.cend(); ++it) {
                if (it->deleted || (calendar.events.contains(it.key()) && !calendar.events.value(it.key()).deleted))
                    continue;
                putEvent(calendarId, it->object);
                ++movedEvents;
            }
            for (auto it = source.tasks.cbegin(); it != source.tasks.cend(); ++it) {
                if (!calendar.tasks.contains(it.key())) {
                    calendar.tasks.insert(it.key(), it.value());
                    ++movedTasks;
                }
            }
        }
        return jsonResponse(200, {{"moved_events", movedEvents}, {"moved_tasks", movedTasks}});
    }
    if (what == u"members" && segments.size() == 3 && method == "GET") {
        QJsonArray members;
        for (auto it = calendar.members.cbegin(); it != calendar.members.cend(); ++it) {
            const auto user = users.value(it.key());
            members.append(QJsonObject{{"user_id", it.key()},
                                       {"email", user.first},
                                       {"display_name", user.second},
                                       {"role", it.value()},
                                       {"joined_at", "2026-02-03T04:05:06Z"}});
        }
        return jsonResponse(200, {{"members", members}});
    }
    if (what == u"share") {
        if (segments.size() == 3 && method == "POST") {
            const QString memberId = body.value("user_id").toString();
            if (!users.contains(memberId))
                return jsonResponse(400, {{"error", "No such member in your group"}});
            calendar.members.insert(memberId, body.value("role").toString());
            return noContent();
        }
        if (segments.size() == 4 && method == "DELETE")
            return calendar.members.remove(segments.at(3)) > 0 ? noContent() : notFound();
    }
    return notFound();
}
