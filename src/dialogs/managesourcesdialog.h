#pragma once

#include "dialogs/accountdialogparts.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace Google {
struct DiscoveredCalendar;
}
namespace Microsoft {
struct DiscoveredCalendar;
}
namespace VelAccount {
struct AccountPasswordRead;
}
struct OAuthSignInFlow;
struct OAuthSignInResult;
struct ProviderImportResult;
struct ProviderSignIn;
class AccountRow;
struct Account;
struct Calendar;
class CalendarRow;
class QWidget;

// "Calendar Accounts": every live account with its calendars beneath it, where the user adds,
// edits, orders, refreshes, syncs and removes accounts, and edits, shows or hides, makes default,
// shares and removes calendars. It holds no model: the rows are rebuilt from the repositories
// whenever they announce a change. `syncNow` runs the window's full sync (may be empty). GUI thread only.
class ManageSourcesDialog : public QDialog
{
    Q_OBJECT

public:
    ManageSourcesDialog(const AccountDialogParts &parts, std::function<void()> syncNow, QWidget *parent = nullptr);
    ~ManageSourcesDialog() override;

private:
    friend class AccountRow;
    friend class CalendarRow;

    void reload();
    // Menu entries arrive here as a short key ("sync", "edit", …) and the row's id, queued, so
    // that the menu and its row are off the stack when a child dialog rebuilds the list.
    void handleAccountAction(const QString &action, const QString &accountId);
    void handleCalendarAction(const QString &action, const QString &calendarId);
    void moveAccount(const QString &accountId, int delta);
    void addCalendar(const QString &accountId);
    void refreshCalendars(const QString &accountId);
    // Looks up the calendars of `account` with its password (read for that row) and adds the new ones.
    void discoverCalendars(const Account &account, const QString &password);
    // The user's yes or no to an account from another device waiting to connect.
    void connectAccount(const QString &accountId);
    void setCalendarVisible(const QString &calendarId, bool visible);

    // A Google or Microsoft sign-in in the browser for a new account (empty id) or an existing
    // one, then its calendar list, then the import of both; Cancel stops it at any step.
    void signInGoogle(const QString &accountId);
    void signInMicrosoft(const QString &accountId);
    void listGoogleCalendars(const OAuthSignInResult &result, const std::shared_ptr<OAuthSignInFlow> &flow);
    void listMicrosoftCalendars(const OAuthSignInResult &result, const std::shared_ptr<OAuthSignInFlow> &flow);
    void importGoogleCalendars(const QList<Google::DiscoveredCalendar> &calendars, const OAuthSignInResult &result,
                               const QString &accountId);
    void importMicrosoftCalendars(const QList<Microsoft::DiscoveredCalendar> &calendars,
                                  const OAuthSignInResult &result, const QString &accountId);
    // Stores the sign-in and its rows (the tokens off the GUI thread), then says what went
    // wrong, if anything.
    void importSignIn(const ProviderSignIn &signIn, const QString &accountId, const QString &providerName);
    void importEnded(const ProviderSignIn &signIn, const ProviderImportResult &result, const QString &providerName);

    // "Share…" of a calendar of the service's account: a calendar on the service opens the share
    // dialog at once; any other is moved onto the service first (its row says so meanwhile) and
    // the dialog opens when the move has completed. Needs a signed-in account-service client.
    void shareCalendar(const QString &calendarId);
    // Shows the share dialog of a calendar on the service without waiting for it.
    void openShareDialog(const Calendar &calendar);
    bool isPreparingToShare(const QString &calendarId) const { return m_preparing.contains(calendarId); }
    void endPreparing(const QString &calendarId);

    void removeCalendar(const QString &calendarId);
    void removeAccount(const QString &accountId);
    void deleteCalendarLocally(const QString &calendarId);
    void deleteCalendarOnServer(const QString &calendarId);
    // Reads the account's password off the GUI thread and sends the calendar's DELETE with it
    // while the account is still as it was when the read began; an account changed meanwhile is
    // read again up to `rereads` times, then nothing is sent.
    void readPasswordAndDelete(const QString &calendarId, int rereads);
    // Sends the DELETE of a CalDAV calendar with the password `read` holds, unless the account
    // no longer is the row it was read for.
    void sendCalendarDelete(const QString &calendarId, const VelAccount::AccountPasswordRead &read);

    // Whether a Google or Microsoft account must sign in again: marked so, or the keyring holds
    // no refresh token for it (known once the keyring answered).
    bool needsSignIn(const Account &account) const;
    // Builds the rows from the stores and what the keyring said so far.
    void showRows();
    // Asks the keyring off the GUI thread for the sign-ins the rows show and whether there is a
    // keyring at all; the rows are built again when that changes what they show.
    void readKeyringStates();

    AccountDialogParts m_parts;
    std::function<void()> m_syncNow;
    QWidget *listHost = nullptr;
    bool refreshCursorSet = false;
    quint64 m_keyringReads = 0;  // the read whose answer counts
    bool m_keyringRead = false;  // the keyring answered once
    QSet<QString> m_heldSignIns;  // keys of the sign-ins the keyring holds a refresh token in (or could not say)
    bool m_noKeyring = false;     // no system keyring to keep passwords in
    QSet<QString> m_preparing; // calendars moving onto the service before they are shared
};
