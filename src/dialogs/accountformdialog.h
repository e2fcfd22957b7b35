#pragma once

#include "dialogs/accountdialogparts.h"

#include "caldav/accountwriter.h"
#include "caldav/caldavparse.h"
#include "storage/account.h"

#include <QDialog>
#include <QList>
#include <QUrl>

class CalDavAddressDiscovery;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edit Account": the name and sync interval of one stored account and, for the CalDAV family,
// its server address, user name, password (kept in the credential store only, never shown) and
// the user's yes to plain http. It never creates an account or changes its type. A new server
// origin or user name is looked up first, as Add CalDAV Server looks an address up (in the
// background, with a visible wait and Cancel, asking before the password goes to a home set or
// calendars on other origins); only a lookup that ends with the user's yes to every such origin
// saves the move, with those origins confirmed and the calendars found. A new password is stored
// off the GUI thread before anything else is saved, for the address the form shows: when that
// address changed elsewhere meanwhile, the user is asked first. When the lookup fails, the
// credential store does not take the password or the save does not go through, the form says
// why and stays open with nothing changed (a password it stored is taken back).
class AccountFormDialog : public QDialog
{
    Q_OBJECT

public:
    AccountFormDialog(const AccountDialogParts &parts, const Account &account, QWidget *parent = nullptr);
    ~AccountFormDialog() override;

    void reject() override;

private:
    // Asks the credential store off the GUI thread whether a password is stored, and says so in
    // the password edit's placeholder.
    void lookUpStoredPassword();
    void save();
    // What the lookup of a moved account's new address found, all of it agreed to by the user.
    struct Found
    {
        QList<QUrl> otherOrigins;  // where the password may go besides the new server
        QList<CalDavParse::DiscoveredCalendar> calendars;
    };
    // Looks the new address of `change` up with `password` (the one stored for the account as
    // the form shows it, read off the GUI thread, when none was typed), then stores the typed
    // password and commits.
    void discoverNewAddress(const AccountChange &change, const QString &password, bool allowPlainHttp);
    void onDiscovered(const QList<CalDavParse::DiscoveredCalendar> &calendars);
    // Ends a lookup without saving: `reason` in the form, which stays open.
    void discoveryFailed(const QString &reason);
    // Tells what was changed elsewhere meanwhile, then stores the typed password, if any, off
    // the GUI thread, then commits.
    void storePasswordAndCommit(AccountChange change, const QString &password);
    // Has the account writer apply `change` and closes; `storedPassword`: the typed `password`
    // was just stored for it (taken back when the change is not saved).
    void commit(const AccountChange &change, const QString &password,
                const std::shared_ptr<VelAccount::ReplacedSecret> &storedPassword);
    // Tells the user which fields they changed were changed elsewhere meanwhile; true when they
    // chose to save over them. Otherwise the form shows the stored values of those fields (and
    // drops a typed password when the address it was typed for changed).
    bool saveOverChangesElsewhere(const QList<AccountField> &conflicts, const AccountChange &change,
                                  const QString &password);
    // The stored password may not go to the new address: the form asks for it.
    void passwordChangedElsewhere();
    static QString fieldText(AccountField field);
    void setWaiting(bool waiting, const QString &status);

    AccountDialogParts m_parts;
    Account m_account;  // the account as the form shows it: what the user's changes are measured from
    QLineEdit *nameEdit = nullptr;
    QLineEdit *serverEdit = nullptr;
    QLineEdit *userEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QCheckBox *plainHttpBox = nullptr;
    QComboBox *intervalBox = nullptr;
    QPushButton *saveButton = nullptr;
    QLabel *statusLabel = nullptr;
    CalDavAddressDiscovery *discovery = nullptr;
    // The change to be saved while its new address is looked up.
    struct PendingMove
    {
        AccountChange change;
        QString typedPassword;
    };
    PendingMove pendingMove;
    int lookup = 0;  // counts lookups; a password read for an ended one is dropped
    bool discovering = false;  // the new address is being looked up
    bool storingPassword = false;  // a new password is on its way into the credential store
    bool hadStoredPassword = false;  // known once the credential store answered
    bool isCalDavFamily = false;
};
