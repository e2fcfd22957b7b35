/*
 * Runs calendar discovery for a typed address and pauses it for the user's answers. start sets the
 * login and begins; each failure comes to onFailed, which either asks a question and runs the same
 * address again, or ends the run. Pin, plain-http choice and confirmed hosts are kept in members,
 * because abort may replace the client and makeClient must give the new one the same settings.
 * `m_running` tells whether a run still counts after a question closes, and `m_asking` keeps abort
 * from deleting the objects whose signal is still being handled.
 */
#include "dialogs/caldavaddressdiscovery.h"

#include "dialogs/caldavcertificatedialog.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "views/formsport.h"

#include <QCoreApplication>
#include <QWidget>

CalDavAddressDiscovery::CalDavAddressDiscovery(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    makeClient();
}

CalDavAddressDiscovery::~CalDavAddressDiscovery() = default;

void CalDavAddressDiscovery::makeClient()
{
    // A fresh client and discovery: deleting the old ones aborts their requests.
    delete m_discovery;
    // Deleted after the discovery, which was given a pointer to this client. The login is not set
    // again below: start does that before each run.
    delete m_client;
    m_client = new CalDavClient(this);
    m_discovery = new CalDavDiscovery(m_client, this);
    m_client->setAllowPlainHttp(m_allowPlainHttp);
    // With nothing confirmed the client's list is left alone rather than set to the typed origin
    // by itself.
    if (!m_confirmedOrigins.isEmpty())
        allowConfirmedOrigins();
    if (!m_fingerprint.isEmpty())
        m_client->setPinnedFingerprint(m_fingerprint);
    connect(m_discovery, &CalDavDiscovery::completed, this,
        [this](const QList<CalDavParse::DiscoveredCalendar> &calendars) {
            // Cleared before the signal, so a slot that asks isRunning or starts another run finds
            // this one over.
            m_running = false;
            emit completed(calendars);
        });
    connect(m_discovery, &CalDavDiscovery::failed, this, [this](const QString &reason) { onFailed(reason); });
}

void CalDavAddressDiscovery::setPinnedFingerprint(const QString &fingerprint)
{
    m_fingerprint = fingerprint;
    m_client->setPinnedFingerprint(fingerprint);
}

void CalDavAddressDiscovery::setAllowPlainHttp(bool allow)
{
    m_allowPlainHttp = allow;
    m_client->setAllowPlainHttp(allow);
}

// Hosts are sorted out before the login is set, so a new login never goes out with hosts confirmed
// for another origin. `m_running` is set before discover, so a failure reported from inside that
// call still counts as part of the run.
void CalDavAddressDiscovery::start(const QUrl &address, const QString &user, const QString &password)
{
    keepConfirmedHostsFor(address);
    m_address = address;
    m_client->setCredentials(user, password);
    m_running = true;
    m_discovery->discover(address);
}

void CalDavAddressDiscovery::abort()
{
    if (!m_running)
        return;
    m_running = false;
    // While a question is open the run is inside the discovery's own signal: the run has no
    // request in flight then, and its client stays for the next start.
    if (!m_asking)
        makeClient();
}

void CalDavAddressDiscovery::keepConfirmedHostsFor(const QUrl &address)
{
    QUrl origin;
    origin.setScheme(address.scheme().toLower());
    origin.setHost(address.host());
    origin.setPort(address.port());
    if (origin == m_confirmedFor)
        return;
    m_confirmedFor = origin;
    m_confirmedOrigins.clear();
    m_client->clearAllowedOrigins();
}

void CalDavAddressDiscovery::allowConfirmedOrigins()
{
    // The typed origin goes first in the list, so it stays allowed beside the hosts added to it.
    m_client->setAllowedOrigins(QList<QUrl> { m_confirmedFor } + m_confirmedOrigins);
}

QUrl CalDavAddressDiscovery::confirmedHomeSet() const
{
    // Comes from the current discovery object, which aborting a later run replaces, so read it
    // before then.
    const QUrl homeSet = m_discovery->homeSet();
    if (homeSet.isEmpty() || CalDavDiscovery::isFollowableHref(m_confirmedFor, homeSet)
        || !CalDavClient::isOnOrigins(m_confirmedOrigins, homeSet))
        return QUrl();
    return homeSet;
}

bool CalDavAddressDiscovery::confirmOtherHosts(const QString &question, const QStringList &hosts) const
{
    const QString title = QCoreApplication::translate("CalDavConnectionDialog", "Calendars on another server");
    return askQuestion(m_dialog, title, question.arg(hosts.join(QStringLiteral(", ")))) == QMessageBox::Yes;
}

QString CalDavAddressDiscovery::hostOf(const QString &href)
{
    const QUrl url(href);
    return url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

// A pending certificate is handled before the home set, and only a failure with neither is passed
// straight on. Both questions run their own event loop, in which abort can be called, so
// `m_running` is checked again after each.
void CalDavAddressDiscovery::onFailed(const QString &reason)
{
    if (const auto pending = m_client->pendingUntrustedCert()) {
        m_asking = true;
        CalDavCertificateDialog review(*pending, m_dialog);
        const bool trusted = review.exec() == QDialog::Accepted;
        m_asking = false;
        // Aborted while the review was open: nothing more is sent or said.
        if (!m_running)
            return;
        if (!trusted) {
            m_running = false;
            emit failed(
                QCoreApplication::translate("CalDavConnectionDialog", "Connection cancelled, certificate not trusted."));
            return;
        }
        // Kept in the member as well as the client, so later clients accept it and the caller can
        // read it through pinnedFingerprint.
        m_fingerprint = pending->sha256;
        m_client->setPinnedFingerprint(m_fingerprint);
        emit retrying(QCoreApplication::translate("CalDavConnectionDialog", "Certificate trusted. Retrying…"));
        // The client is the one start gave the login to, so the repeat needs only the address.
        m_discovery->discover(m_address);
        return;
    }
    const QUrl homeSet = m_discovery->unconfirmedHomeSet();
    if (!homeSet.isEmpty()) {
        // The server keeps this account's calendars on another host: one question, and with the
        // yes the password may go there for the rest of this run and for the account.
        m_asking = true;
        const bool yes = confirmOtherHosts(
            QCoreApplication::translate("CalDavConnectionDialog",
                                        "The calendars of this account are on %1, not on the server you entered. "
                                        "Your password will be sent there too. Continue?"),
            {hostOf(homeSet.toString())});
        m_asking = false;
        if (!m_running)
            return;
        if (!yes) {
            m_running = false;
            emit failed(reason);
            return;
        }
        // Added to the list first, because allowConfirmedOrigins hands over the whole list,
        // earlier confirmations included.
        m_confirmedOrigins.append(homeSet);
        allowConfirmedOrigins();
        emit retrying(QCoreApplication::translate("CalDavConnectionDialog", "Connecting…"));
        m_discovery->discover(m_address);
        return;
    }
    m_running = false;
    emit failed(reason);
}
