#pragma once

#include "storage/calendar.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class BoundedReply;
class Database;
class EventRepository;
class QAuthenticator;
class QNetworkReply;

namespace Webcal {

struct FeedRefresh;

// The address a subscription is fetched from: webcal and webcals become https, http and https
// stay as they are; any other scheme, or an address without a host, gives an invalid URL.
QUrl feedUrl(const QString &address);
// Whether two subscription addresses reach one feed: compared as they are fetched (webcal and
// webcals as https), without user information, with a default port written or left out alike.
// Addresses that are not feed addresses match only when their texts do.
bool isSameFeed(const QString &address, const QString &other);

// Mirrors read-only iCalendar feeds into their calendars: each syncCalendar downloads the whole
// feed and makes the calendar's rows match it (matched by UID and recurrence id; unchanged
// events are left alone; events gone from the feed are deleted). A feed that cannot be read
// leaves the rows as they were. Several calendars may sync at once. A feed is read as it arrives
// and refused the moment it passes maxFeedBytes; a fetch ends when no byte came for the transfer
// timeout or when it has run for the deadline. A feed is decoded, parsed and written on a pool
// thread on a connection of its own to the database file (on the GUI thread only for a database
// without a file); the client then announces the change through its store. The creator owns the
// client; deleting it drops the fetches in flight without a signal. GUI thread only.
class SyncClient : public QObject
{
    Q_OBJECT

public:
    // Feeds larger than this are refused, whether announced or only received.
    static constexpr qint64 maxFeedBytes = 32 * 1024 * 1024;
    // A fetch fails when no byte arrives for this long.
    static constexpr int defaultTransferTimeoutMs = 120 * 1000;
    // A fetch fails when it has not finished this long after it was sent.
    static constexpr int defaultDeadlineMs = 5 * 60 * 1000;

    // `database` is the file `events` works on; neither is owned.
    SyncClient(EventRepository *events, Database *database, QObject *parent = nullptr);
    ~SyncClient() override;

    // Starts the refresh of the calendar's feed (its `url`) and returns at once; the outcome
    // comes as calendarSyncCompleted or calendarSyncFailed, after calendarSyncStarted. `user`
    // and `password` answer a login request of the feed's own scheme, host and port, once;
    // another host (after a redirect) never gets them. An address that still holds user
    // information is fetched without it, and that login is used instead.
    void syncCalendar(const Calendar &calendar, const QString &user = QString(), const QString &password = QString());

    // For tests: how long a fetch may go without receiving a byte, and how long it may run.
    void setTransferTimeout(int milliseconds);
    void setDeadline(int milliseconds);

signals:
    void calendarSyncStarted(const QString &calendarId);
    // `eventCount`: the feed's events this refresh wrote or removed here (a series with its moved
    // occurrences counts once); `taskCount` is always 0, a feed's tasks are not read.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    // `reason` is translated, for the user.
    void calendarSyncFailed(const QString &calendarId, const QString &reason);

private:
    struct Login
    {
        QUrl feed;
        QString user;
        QString password;
        bool given = false;
    };

    void answerLogin(QNetworkReply *reply, QAuthenticator *authenticator);
    void handleReply(BoundedReply *fetch, const QString &calendarId);
    void finishRefresh(const QString &calendarId, const FeedRefresh &refresh);

    EventRepository *m_events;
    Database *m_database;
    QHash<const QNetworkReply *, Login> m_logins;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
    int m_deadlineMs = defaultDeadlineMs;
};

} // namespace Webcal
