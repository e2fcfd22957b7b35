#pragma once

#include "dialogs/accountdialogparts.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Webcal {
class SyncClient;
}

// "Add Subscription": subscribes to a read-only iCalendar feed by its address. The feed becomes a
// read-only calendar under the shared subscriptions account, and the dialog waits for its first
// fetch: it closes when the feed was read, and when the fetch fails it says why and stays open
// with what was typed, leaving no calendar behind (nor when it is cancelled meanwhile). An
// address already subscribed to is refused.
class WebcalSubscriptionDialog : public QDialog
{
    Q_OBJECT

public:
    WebcalSubscriptionDialog(const AccountDialogParts &parts, QWidget *parent = nullptr);
    ~WebcalSubscriptionDialog() override;

private:
    void chooseColor();
    void subscribe();
    void applyColorStyle();
    void setWaiting(bool waiting);
    void firstFetchFailed(const QString &reason);
    // Stops a first fetch still running and removes its calendar.
    void abandonPending();

    AccountDialogParts m_parts;
    QLineEdit *urlEdit;
    QLineEdit *nameEdit;
    QToolButton *colorButton;
    QPushButton *okButton;
    QLabel *statusLabel;
    QString m_color = QStringLiteral("#4285F4");
    // The first fetch under way and the calendar it fills.
    QPointer<Webcal::SyncClient> m_pendingClient;
    QString m_pendingCalendarId;
};
