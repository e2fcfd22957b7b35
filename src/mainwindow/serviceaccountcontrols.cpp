/*
 * Connects two menu actions and a status callback to the sign-in client, so that sign-in state
 * reaches the window through signals. A successful sign-in sets m_signedInHere, and the later
 * confirmation from the service user guard uses it up to show the address. A different user leads
 * to a question instead, and its answer goes back to the guard.
 */
#include "mainwindow/serviceaccountcontrols.h"

#include "account/authclient.h"
#include "account/client.h"
#include "app/serviceuserguard.h"
#include "dialogs/accountscreen.h"
#include "dialogs/serviceuserquestion.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {

// Plain confirmations stay 3 seconds; messages with an address or a failure to read stay 10.
constexpr int shortMessageMs = 3000;
constexpr int longMessageMs = 10000;

} // namespace

ServiceAccountControls::ServiceAccountControls(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    connect(m_parts.accountAction, &QAction::triggered, this, &ServiceAccountControls::openAccount);
    if (VelAccount::Client *client = m_parts.client) {
        VelAccount::AuthClient *auth = client->authClient();
        connect(m_parts.signOutAction, &QAction::triggered, auth, &VelAccount::AuthClient::logout);
        connect(auth, &VelAccount::AuthClient::stateChanged, this, &ServiceAccountControls::refreshActions);
        connect(auth, &VelAccount::AuthClient::loginSucceeded, this, [this] {
            m_signedInHere = true;
            m_parts.showStatus(tr("Signed in to Velmora"), shortMessageMs);
            refreshActions();
        });
        connect(auth, &VelAccount::AuthClient::loginFailed, this, [this](const QString &reason) {
            m_parts.showStatus(tr("Velmora sign-in failed: %1").arg(reason), longMessageMs);
        });
        connect(auth, &VelAccount::AuthClient::logoutCompleted, this, [this] {
            m_signedInHere = false;
            m_parts.showStatus(tr("Signed out of Velmora"), shortMessageMs);
            refreshActions();
        });
        if (ServiceUserGuard *guard = m_parts.serviceUser) {
            connect(guard, &ServiceUserGuard::userConfirmed, this, &ServiceAccountControls::onUserConfirmed);
            // Queued: the question runs its own loop, which must not run inside the reply's handler.
            connect(guard, &ServiceUserGuard::otherUserSignedIn, this, &ServiceAccountControls::askAboutOtherUser,
                    Qt::QueuedConnection);
        }
        // Runs after the connections above, so that whatever the refresh signals reaches them.
        if (client->isAuthenticated())
            auth->refreshToken({});
    }
    refreshActions();
}

ServiceAccountControls::~ServiceAccountControls()
{
    // The window has no parent to delete it. The QPointer is null if it was never made or is
    // already gone, and deleting null does nothing.
    delete m_accountScreen;
}

void ServiceAccountControls::openAccount()
{
    VelAccount::Client *client = m_parts.client;
    if (!client)
        return;
    if (!client->isAuthenticated()) {
        client->authClient()->login();
        return;
    }
    if (!m_accountScreen) {
        // A window of its own; closing it only hides it.
        m_accountScreen = new VelAccount::AccountScreen(client, nullptr);
        m_accountScreen->setWindowTitle(tr("Velmora Account"));
        connect(m_accountScreen, &VelAccount::AccountScreen::logoutRequested, client->authClient(),
                &VelAccount::AuthClient::logout);
    }
    // A window that was only hidden is reused, so its contents are refreshed at each opening.
    m_accountScreen->refreshAll();
    m_accountScreen->resize(640, 560);
    m_accountScreen->show();
    m_accountScreen->raise();
    m_accountScreen->activateWindow();
}

void ServiceAccountControls::refreshActions()
{
    const bool signedIn = m_parts.client && m_parts.client->isAuthenticated();
    m_parts.signOutAction->setVisible(signedIn);
    m_parts.accountAction->setStatusTip(signedIn ? tr("Manage your account") : tr("Sign in or sign up"));
}

void ServiceAccountControls::onUserConfirmed()
{
    // The address that signed in, so that an account planted by someone else is seen at once.
    if (!m_signedInHere)
        return;
    // Used up here, so a further confirmation without a new sign-in shows no message.
    m_signedInHere = false;
    const QString email = m_parts.client->authClient()->currentUser().email;
    if (!email.isEmpty())
        m_parts.showStatus(tr("Signed in to Velmora as %1").arg(email), longMessageMs);
}

void ServiceAccountControls::askAboutOtherUser(const QString &earlierEmail, const QString &newEmail)
{
    // While the question runs its own event loop another queued signal can arrive; it is dropped
    // rather than opening a second question.
    if (m_asking)
        return;
    m_asking = true;
    // This object may be deleted while the question is open, so no member is touched afterwards
    // until the pointer has been checked.
    QPointer<ServiceAccountControls> self(this);
    const ServiceUserChoice choice = ServiceUserQuestion::ask(m_parts.window, earlierEmail, newEmail);
    if (!self)
        return;
    m_asking = false;
    // Client and guard need no null check: this slot is connected only when both exist.
    ServiceUserGuard *guard = m_parts.serviceUser;
    if (!m_parts.client->isAuthenticated())
        return; // signed out meanwhile: nothing to answer
    if (choice == ServiceUserChoice::SignOut) {
        guard->keepEarlierUser();
        return;
    }
    if (!guard->continueAsNewUser())
        m_parts.showStatus(tr("The earlier Velmora calendars could not be removed; nothing was synced."), longMessageMs);
}
