#pragma once

#include "dialogs/accountdialogparts.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

// "Add Subscription": subscribes to a read-only iCalendar feed by its address. The feed becomes a
// read-only calendar under the shared subscriptions account, whose first fetch starts as the
// dialog closes (the dialog does not wait for it).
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

    AccountDialogParts m_parts;
    QLineEdit *urlEdit;
    QLineEdit *nameEdit;
    QToolButton *colorButton;
    QPushButton *okButton;
    QString m_color = QStringLiteral("#4285F4");
};
