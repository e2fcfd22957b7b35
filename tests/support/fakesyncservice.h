#pragma once

#include "support/localhttpserver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The state of the maker's sync service behind the fake account service (under "/sync/v1"):
// calendars with owner and members, events keyed by uid and recurrence id (a create of a known
// key replaces it), tasks keyed by uid, a "timestamp" cursor with "deleted_at" for removed
// events, merges and shares, and one settings bucket per user. Registration creates a missing
// calendar and changes nothing of an existing one. `intercept` answers a request before the
// state is looked at (refusals, 404, silence), given the request and the path segments below
// "/sync/v1"; `replyDelay` holds an answer back, made as the request arrived, for that long.
class FakeSyncService
{
public:
    struct StoredEvent
    {
        QJsonObject object;  // as sent, without "etag"
        QString etag;
        qint64 changedAt = 0;  // the cursor value of its last change
        bool deleted = false;
    };
    struct CalendarEntry
    {
        QJsonObject info;  // "id", "name", "description", "color", "timezone"
        QString owner;
        QMap<QString, QString> members;  // user id -> role
        QMap<QString, StoredEvent> events;  // uid + "\n" + recurrence id
        QMap<QString, QJsonObject> tasks;  // uid
    };

    static constexpr const char *apiPath = "/sync/v1";

    // One record of the settings bucket: the later change of a type and id (key for calendar
    // preferences and initial settings) is kept, tombstones included.
    struct BucketEntry
    {
        QString type;
        QJsonObject data;
        qint64 changeTime = 0;  // "updated_at", or for a tombstone the later of it and "deleted_at"
        qint64 changedAt = 0;   // the cursor value of its last change
    };

    QMap<QString, CalendarEntry> calendars;
    // User id -> that user's settings bucket: type + "\n" + id -> record.
    QMap<QString, QMap<QString, BucketEntry>> buckets;
    // Users the share request knows: user id -> (email, display name).
    QMap<QString, QPair<QString, QString>> users;
    std::function<std::optional<LocalHttpServer::Response>(const LocalHttpServer::Request &, const QStringList &)>
        intercept;
    // Milliseconds the answer to a request waits before it is sent (0: none).
    std::function<int(const LocalHttpServer::Request &, const QStringList &)> replyDelay;

    // The live events of a calendar (none when it does not exist), as stored.
    QList<QJsonObject> liveEvents(const QString &calendarId) const;
    // Adds or replaces an event as another device's push would.
    void putEvent(const QString &calendarId, const QJsonObject &object);
    // Removes an event as another device's delete would.
    void deleteEvent(const QString &calendarId, const QString &uid, const QString &recurrenceId = {});
    void addCalendar(const QString &id, const QString &name, const QString &owner);
    // Stores a record in a user's settings bucket as another device of theirs would push it;
    // false when the bucket kept a later change of it.
    bool putBucketRecord(const QString &type, const QJsonObject &data, const QString &userId = QStringLiteral("u1"));
    // The record of a type and id in a user's bucket, or an empty object.
    QJsonObject bucketRecord(const QString &type, const QString &id, const QString &userId = QStringLiteral("u1")) const;

    LocalHttpServer::Response handle(const LocalHttpServer::Request &request, const QStringList &segments,
                                     const QString &userId);

private:
    bool mayUse(const QString &calendarId, const QString &userId) const;
    LocalHttpServer::Response handleBucket(const LocalHttpServer::Request &request, const QStringList &segments,
                                           const QString &userId);
    LocalHttpServer::Response answer(const LocalHttpServer::Request &request, const QStringList &segments,
                                     const QString &userId);
    QString storedId(const QString &id) const;
    QString nextEtag() { return QStringLiteral("e%1").arg(++m_serial); }

    qint64 m_clock = 1000;
    int m_serial = 0;
};
