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
    // https on the same host. Besides, a run follows addresses on the client's allowed origins
    // (an account's confirmed hosts): they count as the account's own. Calendars listed on any
    // other host (https only) are reported with `onAccountHost` false and never asked here;
    // adding them is the user's choice.
    static bool isFollowableHref(const QUrl &origin, const QUrl &target);

    // After a run failed because the principal named its calendar home set on another host
    // (https) that the client may not reach: that home set, so the caller can ask the user
    // about its host and run again with it allowed. Empty otherwise.
    QUrl unconfirmedHomeSet() const { return m_unconfirmedHomeSet; }
    // After a completed run: the home set its calendars were listed from.
    QUrl homeSet() const { return m_homeSet; }

signals:
    void completed(QList<CalDavParse::DiscoveredCalendar> calendars);
    void failed(QString reason);

private:
    void tryNextPrincipalCandidate();
    void onPrincipalReply(int status, const QByteArray &body, const QString &error);
    void onHomeSetReply(int status, const QByteArray &body, const QString &error);
    void onCalendarsReply(int status, const QByteArray &body, const QString &error);
    void fail(const QString &reason);
    // Whether the run may send the password to `target`: on the address's origin or on one the
    // client is allowed to reach.
    bool isFollowable(const QUrl &target) const;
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
    QUrl m_unconfirmedHomeSet;
    QUrl m_homeSet;
};
