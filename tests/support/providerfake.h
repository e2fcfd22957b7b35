#pragma once

#include "support/localhttpserver.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// A stateful fake of one calendar on Google Calendar (API v3) or Microsoft Graph (v1.0), on
// 127.0.0.1, for the sync clients: listings (paged, by sync or delta token, 410 on a token it
// no longer knows), inserts, changes (If-Match checked), deletions, reads, occurrences of series
// and invitation answers. It also serves "/token" with the replies queued in `tokenReplies`.
// Every request is recorded. As the services do: calendar lists are paged; Graph answers in UTC
// with the event's own zone named beside, Google answers a start or end given as a wall time in
// a zone with the instant and offset it names there, and both repeat a series at the wall time
// its start states (one the clock skips on the first day too); Graph filters its window on start and end, pages the delta
// round before its delta link (no page longer than "odata.maxpagesize" asks) and takes If-Match
// only as the W/"…" ETag; a Google PATCH merges nested objects and refuses a start or end with
// both a date and a date-time; If-Match is checked on PATCH and DELETE (412 when the event changed
// since); deleting a series takes its changed occurrences with it; Graph's delta of a calendar
// lists single events and series masters, never an occurrence (one moved, cancelled or deleted is
// a change of its series, which is listed again), and its occurrences of a series leave out the
// deleted ones and list one its organiser cancelled with "isCancelled", as an attendee sees it; a
// refused access token gets 401.
class ProviderFake : public QObject
{
public:
    enum class Api { Google, Graph };

    explicit ProviderFake(Api api, QObject *parent = nullptr);
    ~ProviderFake() override;

    QUrl base() const { return m_server.url(QStringLiteral("/")); }
    QUrl url(const QString &path) const { return m_server.url(path); }
    QList<LocalHttpServer::Request> requests() const { return m_server.requests(); }
    // The recorded requests of one method whose path contains `pathPart`.
    QList<LocalHttpServer::Request> requestsOf(const QByteArray &method, const QString &pathPart = QString()) const;

    const QString calendarId = QStringLiteral("cal-1");
    int pageSize = 2;

    // Stores (or replaces) an event as a change of the calendar; it gets a new ETag (Google) or
    // change key (Graph). Returns the stored resource.
    QJsonObject putEvent(QJsonObject event);
    // Deletes an event as someone else would.
    void deleteEvent(const QString &id);
    QJsonObject event(const QString &id) const { return m_events.value(id); }
    bool hasEvent(const QString &id) const { return m_events.contains(id) && !m_deleted.contains(id); }
    int liveEventCount() const { return int(m_events.size() - m_deleted.size()); }

    // The starts of a series' occurrences as the service shows them now: moved ones where they
    // were moved to, cancelled and deleted ones left out; in UTC, in order. Daily and weekly
    // series only.
    QList<QDateTime> occurrenceStarts(const QString &masterId) const;

    // The next `times` requests of `method` on the event `id` (or on any event for an empty id)
    // are answered with `status` before anything else is looked at.
    void failNext(const QByteArray &method, const QString &id, int status, int times = 1);
    // The next `times` listings with a token are answered 410; with `evenWithoutToken` the full
    // listings (Graph: the delta round and the windowed read) too.
    void expireTokens(int times, bool evenWithoutToken = false);

    // The user's calendar list: Google's "items" of calendarList, Graph's "value" of /me/calendars.
    QJsonArray calendarList;
    int calendarListDelayMs = 0;

    // Access tokens the API refuses with 401 (revoked, or cut short before their expiry).
    QSet<QString> refusedTokens;

    // Replies of POST /token, in order; the last repeats.
    QList<LocalHttpServer::Response> tokenReplies;

    // Called with each request before it is answered: what someone else changes at that moment.
    std::function<void(const LocalHttpServer::Request &)> beforeAnswer;

private:
    std::optional<LocalHttpServer::Response> handle(const LocalHttpServer::Request &request);
    std::optional<LocalHttpServer::Response> handleGoogle(const LocalHttpServer::Request &request, const QString &rest);
    std::optional<LocalHttpServer::Response> handleGraph(const LocalHttpServer::Request &request, const QString &rest);
    // The page of `items` from `offset`: `pageSize` of them, or fewer when the request asked
    // for at most `maxPageSize` (0: not asked).
    LocalHttpServer::Response listPage(const QList<QJsonObject> &items, int offset, const QString &pageLinkBase,
                                       const QString &token, int maxPageSize = 0);
    QJsonObject instanceOf(const QString &masterId, const QDateTime &originalStart);
    // The original starts of a series' occurrences, in UTC.
    QList<QDateTime> seriesStarts(const QJsonObject &master) const;
    // An event as the API answers with it (Graph: in UTC, its own zone named beside).
    QJsonObject presented(QJsonObject event) const;
    QList<QJsonObject> changedSince(const QString &token) const;
    QJsonObject stamp(QJsonObject event);
    QString currentToken() const;

    Api m_api;
    LocalHttpServer m_server;
    QMap<QString, QJsonObject> m_events;
    QSet<QString> m_deleted;
    QHash<QString, int> m_changedAt;  // event id -> change counter of its last change
    int m_changes = 0;
    int m_expire = 0;
    bool m_expireFull = false;
    int m_tokenReplyIndex = 0;
    struct Failure
    {
        QByteArray method;
        QString id;
        int status;
        int times;
    };
    QList<Failure> m_failures;
};
