#pragma once

#include "storage/calendar.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class EventRepository;
class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

namespace Webcal {

// The address a subscription is fetched from: webcal and webcals become https, http and https
// stay as they are; any other scheme, or an address without a host, gives an invalid URL.
QUrl feedUrl(const QString &address);

// Mirrors read-only iCalendar feeds into their calendars: each syncCalendar downloads the whole
// feed and makes the calendar's rows match it (matched by UID and recurrence id; unchanged
// events are left alone; events gone from the feed are deleted). A feed that cannot be read
// leaves the rows as they were. Several calendars may sync at once. The creator owns the client;
// deleting it drops the fetches in flight without a signal. GUI thread only.
class SyncClient : public QObject
{
    Q_OBJECT

public:
    // Feeds larger than this are refused, whether announced or only received.
    static constexpr qint64 maxFeedBytes = 32 * 1024 * 1024;
    // A fetch fails when no byte arrives for this long.
    static constexpr int defaultTransferTimeoutMs = 120 * 1000;

    explicit SyncClient(EventRepository *events, QObject *parent = nullptr);
    ~SyncClient() override;

    // Starts the refresh of the calendar's feed (its `url`) and returns at once; the outcome
    // comes as calendarSyncCompleted or calendarSyncFailed, after calendarSyncStarted. `user`
    // and `password` answer a login request of the feed's own scheme, host and port, once;
    // another host (after a redirect) never gets them. An address that still holds user
    // information is fetched without it, and that login is used instead.
    void syncCalendar(const Calendar &calendar, const QString &user = QString(), const QString &password = QString());

    // For tests: how long a fetch may go without receiving a byte.
    void setTransferTimeout(int milliseconds);

signals:
    void calendarSyncStarted(const QString &calendarId);
    // `eventCount`: the events of the feed the calendar now holds.
    void calendarSyncCompleted(const QString &calendarId, int eventCount);
    // `reason` is translated, for the user.
    void calendarSyncFailed(const QString &calendarId, const QString &reason);

private:
    struct Fetch;
    struct Login
    {
        QUrl feed;
        QString user;
        QString password;
        bool given = false;
    };

    void answerLogin(QNetworkReply *reply, QAuthenticator *authenticator);
    void readBody(QNetworkReply *reply, Fetch &fetch);
    void handleReply(QNetworkReply *reply, Fetch &fetch);
    void apply(const QString &calendarId, const QString &icsText);

    EventRepository *m_events;
    QNetworkAccessManager *network;
    QHash<const QNetworkReply *, Login> m_logins;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
};

} // namespace Webcal
