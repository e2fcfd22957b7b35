#pragma once

#include "dialogs/accountdialogparts.h"

#include "dialogs/caldavaccess.h"
#include "storage/account.h"
#include "storage/calendar.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class CalDavClient;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Add Calendar" / "Edit Calendar": a local calendar, a new collection on a CalDAV account
// (created with MKCALENDAR and checked before it is stored) or the name, colour and task
// override of a stored calendar (pushed with PROPPATCH to CalDAV servers). Requests run in the
// background with the inputs locked; Cancel stops them; the dialog closes itself once the
// server and the database have both taken the change.
class CalendarFormDialog : public QDialog
{
    Q_OBJECT

public:
    // A new local calendar.
    CalendarFormDialog(const AccountDialogParts &parts, QWidget *parent = nullptr);
    // A new calendar on the CalDAV account.
    CalendarFormDialog(const AccountDialogParts &parts, const Account &account, QWidget *parent = nullptr);
    // Edits the calendar.
    CalendarFormDialog(const AccountDialogParts &parts, const Calendar &calendar, QWidget *parent = nullptr);
    ~CalendarFormDialog() override;

    // Where a new collection goes: the account's home set, else the parent of its first
    // calendar, else its server address; a fresh UUID segment ending in "/".
    QUrl newCalendarUrl(const Account &account) const;

private:
    enum class Mode { LocalAdd, CalDavAdd, Edit };

    void buildUi();
    void onAccepted();
    void onRejected();
    // Reads the password of the account off the GUI thread, the form busy meanwhile, and hands
    // it with the account row it was read for to `then`; says why when there is none to send.
    void withPassword(const QString &accountId,
                      std::function<void(const Account &account, const QString &password)> then);
    void runCalDavCreate(const QString &name);
    void createOnServer(const QString &name, const QString &password);
    void runCalDavEdit(const QString &name);
    void editOnServer(const QString &name, const Account &account, const QString &password);
    void runTaskSupportProbe(const QString &name);
    void probeTaskSupport(const QString &name, const Account &account, const QString &password);
    void saveEdit(const QString &name);
    // The fields the user changed that were changed to something else in `stored` meanwhile,
    // as the user reads them.
    QStringList changedElsewhere(const Calendar &stored, const QString &name) const;
    // Whether the save goes on: nothing the user changed was changed elsewhere, or the user chose
    // to save over it. Otherwise the form shows the stored calendar and the save ends.
    bool keepsChangesMadeElsewhere(const QString &name);
    // Writes the fields the user changed over the calendar as stored now.
    bool storeEdit(const QString &name);
    QString ensureLocalAccount();
    void setBusy(bool busy, const QString &message);
    void pickColor();
    void updateColorButton();
    CalDavClient *startClient(const Account &account, const QString &password);
    void releaseClient();
    // After a failed request of `client`: reviews a certificate that the account's pin does not
    // cover, if that was the failure. Trusted, `retry` runs next; refused, the status says so.
    CalDavAccess::CertificateReview reviewCertificate(const CalDavClient *client, const QString &accountId,
                                                      std::function<void()> retry);

    AccountDialogParts m_parts;
    Mode m_mode;
    Account m_account;
    Calendar m_calendar;
    Calendar m_shown;  // the calendar as the form showed it: what the user's changes are measured from
    QString m_color = QStringLiteral("#4285F4");
    QPointer<CalDavClient> m_client;
    bool m_busy = false;
    quint64 m_passwordReads = 0;  // the read whose answer the form waits for

    QLineEdit *nameEdit = nullptr;
    QPushButton *colorButton = nullptr;
    QCheckBox *allowTasksBox = nullptr;
    QLabel *statusLabel = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
