#pragma once

#include "dialogs/accountdialogparts.h"

#include "storage/account.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Edit Account": the name and sync interval of one stored account and, for the CalDAV family,
// its server address, user name, password (kept in the credential store only, never shown) and
// the user's yes to plain http. It never creates an account or changes its type. A new password
// is stored off the GUI thread before anything else is saved; when the credential store does not
// take it, the form says why and stays open with nothing changed.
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
    // Stores `copy` (and the yes to plain http) and closes; `passwordStored`: a new password was
    // just stored for it.
    void commit(Account copy, bool plainHttpConfirmed, bool passwordStored);

    AccountDialogParts m_parts;
    Account m_account;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *serverEdit = nullptr;
    QLineEdit *userEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QCheckBox *plainHttpBox = nullptr;
    QComboBox *intervalBox = nullptr;
    QPushButton *saveButton = nullptr;
    bool storingPassword = false;  // a new password is on its way into the credential store
    bool hadStoredPassword = false;  // known once the credential store answered
    bool isCalDavFamily = false;
};
