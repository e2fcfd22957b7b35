#pragma once

#include <QDialog>
#include <QString>

class AppState;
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
    WebcalSubscriptionDialog(AppState *state, QWidget *parent = nullptr);
    ~WebcalSubscriptionDialog() override;

private:
    void chooseColor();
    void subscribe();
    void applyColorStyle();

    AppState *m_state;
    QLineEdit *urlEdit;
    QLineEdit *nameEdit;
    QToolButton *colorButton;
    QPushButton *okButton;
    QString m_color = QStringLiteral("#4285F4");
};
