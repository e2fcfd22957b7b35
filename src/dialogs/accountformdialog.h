#pragma once

#include "dialogs/accountdialogparts.h"

#include "storage/account.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit Account": the name and sync interval of one stored account and, for the CalDAV family,
// its server address, user name, password (kept in the credential store only, never shown) and
// the user's yes to plain http. It never creates an account or changes its type.
class AccountFormDialog : public QDialog
{
    Q_OBJECT

public:
    AccountFormDialog(const AccountDialogParts &parts, const Account &account, QWidget *parent = nullptr);
    ~AccountFormDialog() override;

private:
    void save();

    AccountDialogParts m_parts;
    Account m_account;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *serverEdit = nullptr;
    QLineEdit *userEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QCheckBox *plainHttpBox = nullptr;
    QComboBox *intervalBox = nullptr;
    bool hadStoredPassword = false;
    bool isCalDavFamily = false;
};
