#pragma once

#include "caldav/caldavparse.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class CalDavClient;
class CalDavDiscovery;
class QWidget;

// The server discovery of an address the user typed, with the user's answers on the way: a
// certificate that does not chain to a trusted root is shown for review (trusted, it is pinned
// and the run starts over), and a calendar home set on another origin gets the password only
// after the user's yes (the run then starts over with that origin allowed). Runs go through one
// client with the login given to start; each ends with exactly one of `completed` or `failed`,
// unless aborted. The questions are modal to the dialog given and read as the Add CalDAV Server
// dialog's (with that dialog's translations). GUI thread.
class CalDavAddressDiscovery : public QObject
{
    Q_OBJECT

public:
    explicit CalDavAddressDiscovery(QWidget *dialog);
    ~CalDavAddressDiscovery() override;

    // The certificate fingerprint every run accepts: the account's, or the one the user trusted
    // during a run.
    void setPinnedFingerprint(const QString &fingerprint);
    QString pinnedFingerprint() const { return m_fingerprint; }
    // Lets runs go over plain http to hosts other than loopback (the user agreed to it).
    void setAllowPlainHttp(bool allow);

    // Starts a run at `address` (with its scheme) with the login. Hosts confirmed for another
    // address are forgotten first.
    void start(const QUrl &address, const QString &user, const QString &password);
    // Stops the run in flight: its requests are dropped and no signal follows.
    void abort();
    bool isRunning() const { return m_running; }

    // Keeps the hosts confirmed so far while `address` has the origin they were confirmed for;
    // another origin forgets them.
    void keepConfirmedHostsFor(const QUrl &address);
    // The origin the hosts were confirmed for, and the hosts the user agreed to send the
    // password to besides it.
    QUrl confirmedFor() const { return m_confirmedFor; }
    QList<QUrl> confirmedOrigins() const { return m_confirmedOrigins; }
    // After a completed run: the home set its calendars were listed from, when it lies on a
    // host the user confirmed rather than on the address's own origin; empty otherwise.
    QUrl confirmedHomeSet() const;

    // Asks (titled "Calendars on another server") whether the password may go to `hosts` too;
    // `question` takes them, comma-separated, as %1.
    bool confirmOtherHosts(const QString &question, const QStringList &hosts) const;
    // The host a calendar lives on as the user reads it: with its port when the address names one.
    static QString hostOf(const QString &href);

signals:
    // A run starts over (after a trusted certificate or a yes); `status` says so.
    void retrying(const QString &status);
    void completed(const QList<CalDavParse::DiscoveredCalendar> &calendars);
    // The run ended without calendars; `reason` is for the user.
    void failed(const QString &reason);

private:
    void makeClient();
    void onFailed(const QString &reason);
    void allowConfirmedOrigins();

    QWidget *m_dialog;
    CalDavClient *m_client = nullptr;
    CalDavDiscovery *m_discovery = nullptr;
    QUrl m_address;
    QString m_fingerprint;
    bool m_allowPlainHttp = false;
    bool m_running = false;
    bool m_asking = false; // a review or question of the run is open
    QUrl m_confirmedFor;
    QList<QUrl> m_confirmedOrigins;
};
