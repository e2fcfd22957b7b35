#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class ServiceUserGuard;
namespace VelAccount {
class AccountScreen;
class Client;
}

// The window's side of the Velmora sign-in. "Velmora Account…" starts the browser sign-in while
// signed out and opens the account window while signed in; "Sign Out" is visible only while
// signed in and signs out. The status bar tells of a sign-in (then of the e-mail address that
// signed in), a failed sign-in and a sign-out, and when another user signs in the question about
// the earlier user's calendars is asked over the window. Without a client the account action does nothing and Sign Out stays hidden.
// GUI thread only.
class ServiceAccountControls : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        VelAccount::Client *client = nullptr; // null: no account service
        ServiceUserGuard *serviceUser = nullptr;
        QAction *accountAction = nullptr;
        QAction *signOutAction = nullptr;
        QWidget *window = nullptr; // the question's parent
        std::function<void(const QString &text, int timeoutMs)> showStatus;
    };

    // Connects the actions and the sign-in signals; while signed in, refreshes the tokens once.
    ServiceAccountControls(const Parts &parts, QObject *parent);
    ~ServiceAccountControls() override;

    // The account action: the browser sign-in while signed out, else the account window (one
    // window of its own, refreshed, raised and activated at every opening).
    void openAccount();
    // Sign Out's visibility and the account action's status tip, from the sign-in state.
    void refreshActions();

private:
    void onUserConfirmed();
    void askAboutOtherUser(const QString &earlierEmail, const QString &newEmail);

    Parts m_parts;
    QPointer<VelAccount::AccountScreen> m_accountScreen; // owned; made at the first opening
    bool m_signedInHere = false; // a sign-in of this session, whose address is still to be told
    bool m_asking = false;
};
