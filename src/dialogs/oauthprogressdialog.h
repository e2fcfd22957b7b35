#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QWidget;

// The modal window shown while a Google or Microsoft sign-in waits for the browser and the
// calendars are read: the application icon, a heading, a message and Cancel (which rejects it).
class OAuthProgressDialog : public QDialog
{
    Q_OBJECT

public:
    OAuthProgressDialog(const QString &providerName, QWidget *parent);
    ~OAuthProgressDialog() override;

    // Replaces the message.
    void setStatusText(const QString &text);

private:
    QLabel *m_message;
};
