#pragma once

#include "caldav/caldavparse.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class CalDavClient;

// Finds the calendar collections of an account from the address a user typed: the principal
// (asked at the address itself, its well-known CalDAV path and its root), the principal's
// calendar home set, then the calendars under it. Every request goes through the given client,
// which carries the credentials, the certificate pin and the plain-http permission. Each run
// ends with exactly one of `completed` or `failed`, unless the client is deleted first.
// A second `discover` while a run is in flight starts over; replies of the earlier run are
// ignored. The client is not owned and must outlive the run; deleting the discovery first
// drops its pending steps.
class CalDavDiscovery : public QObject
{
    Q_OBJECT

public:
    CalDavDiscovery(CalDavClient *client, QObject *parent = nullptr);

    // Starts a run. An address without a scheme gets "https://"; user information in it is
    // dropped. An unusable address fails before this returns.
    void discover(const QUrl &url);

    // Whether discovery may follow `target` (a principal, home set or calendar) named by a
    // server at `origin`, sending it the password: the same scheme, host and port, or http to
    // https on the same host. Calendars listed on another host (https only) are reported with
    // `onAccountHost` false and never asked here; adding them is the user's choice.
    static bool isFollowableHref(const QUrl &origin, const QUrl &target);

signals:
    void completed(QList<CalDavParse::DiscoveredCalendar> calendars);
    void failed(QString reason);

private:
    void tryNextPrincipalCandidate();
    void onPrincipalReply(int status, const QByteArray &body, const QString &error);
    void onHomeSetReply(int status, const QByteArray &body, const QString &error);
    void onCalendarsReply(int status, const QByteArray &body, const QString &error);
    void fail(const QString &reason);
    // Sends a PROPFIND of the current run; replies of an earlier run are dropped.
    void send(const QUrl &url, const QByteArray &body, int depth,
              void (CalDavDiscovery::*step)(int, const QByteArray &, const QString &));

    CalDavClient *m_client = nullptr;
    QUrl m_originUrl;
    QUrl m_currentUrl;
    QList<QUrl> m_candidates;
    int m_candidateIndex = 0;
    std::optional<QUrl> m_fallbackUrl;
    bool m_authRejected = false;
    int m_run = 0;
    // Where the last redirect pointed when the server sent one we did not follow.
    QString m_redirectTarget;
};
