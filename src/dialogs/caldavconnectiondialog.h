#pragma once

#include "dialogs/accountdialogparts.h"

#include "caldav/caldavparse.h"

#include <QDialog>
#include <QList>
#include <QString>

class CalDavAddressDiscovery;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Add CalDAV Server": finds the calendars at a server or account address with the given
// credentials, lets the user tick the ones to add, and stores the account, its password (in the
// credential store only, stored off the GUI thread first: a password the store does not take adds
// nothing and is said with why) and the ticked calendars, then asks for a sync. Discovery runs in
// the background with the user's answers on the way (CalDavAddressDiscovery): a certificate that
// does not chain to a trusted root is reviewed and, when trusted, pinned for the account; a home
// set on another host is asked about. Cancel stops it.
class CalDavConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    CalDavConnectionDialog(const AccountDialogParts &parts, QWidget *parent = nullptr);
    ~CalDavConnectionDialog() override;

    // The settings key that records the user's yes to plain http for an account.
    static QString plainHttpKey(const QString &accountId);

    void reject() override;

private:
    void discover();
    // Moves a user name and password typed into the address into their fields; returns the
    // address without them.
    QString takeTypedLogin();
    void onDiscoveryCompleted(const QList<CalDavParse::DiscoveredCalendar> &calendars);
    void onDiscoveryFailed(const QString &reason);
    void addCalendars();
    // Adds the account `accountId` (its password, if any, already stored) with the ticked calendars.
    void saveAccount(const QString &accountId, const QString &serverUrl, const QString &user,
                     const QList<CalDavParse::DiscoveredCalendar> &ticked);
    void cancel();
    void setBusy(bool busy, const QString &status);

    AccountDialogParts m_parts;
    // The discovery with the certificate trusted and the hosts the user agreed to send the
    // password to, besides the address's own, for the rest of the dialog.
    CalDavAddressDiscovery *discovery = nullptr;
    QList<CalDavParse::DiscoveredCalendar> discovered;
    bool plainHttpAllowed = false;
    bool busy = false;
    bool storingPassword = false;  // the new account's password is on its way into the credential store

    QLineEdit *urlEdit;
    QLineEdit *userEdit;
    QLineEdit *passwordEdit;
    QLineEdit *nameEdit;
    QPushButton *discoverButton;
    QLabel *statusLabel;
    QListWidget *calendarList;
    QPushButton *okButton;
};
