#pragma once

#include "dialogs/accountdialogparts.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Google {
struct DiscoveredCalendar;
}
namespace Microsoft {
struct DiscoveredCalendar;
}
struct OAuthSignInFlow;
struct OAuthSignInResult;
struct ProviderSignIn;
class AccountRow;
class CalendarRow;
class QWidget;

// "Calendar Accounts": every live account with its calendars beneath it, where the user adds,
// edits, orders, refreshes, syncs and removes accounts, and edits, shows or hides, makes default
// and removes calendars. It holds no model: the rows are rebuilt from the repositories whenever
// they announce a change. `syncNow` runs the window's full sync (may be empty). GUI thread only.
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
    // Writes the sign-in and says what went wrong, if anything.
    void importSignIn(const ProviderSignIn &signIn, const QString &accountId, const QString &providerName);

    void removeCalendar(const QString &calendarId);
    void removeAccount(const QString &accountId);
    void deleteCalendarLocally(const QString &calendarId);
    void deleteCalendarOnServer(const QString &calendarId);

    AccountDialogParts m_parts;
    std::function<void()> m_syncNow;
    QWidget *listHost = nullptr;
    bool refreshCursorSet = false;
};
