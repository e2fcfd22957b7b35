#pragma once

#include "account/accountrecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace VelAccount {

class Client;

// The window where a signed-in user manages their account on the maker's service: profile and
// password, group and invitations, devices, sessions and deleting the account. It stores
// nothing: every page is filled from the service and every action is a request to it, whose
// outcome the status line reports once the answer is in. Its texts are fixed English. It never
// signs out itself: Sign Out and a scheduled deletion emit `logoutRequested`. GUI thread only.
class AccountScreen : public QWidget
{
    Q_OBJECT

public:
    // Builds the side list and the five pages; sends nothing. `client` must outlive the window.
    AccountScreen(Client *client, QWidget *parent);
    ~AccountScreen() override;

    // Asks the service for every page at once; each page is replaced as a whole by its answer.
    void refreshAll();

    // "Active now", "%1m ago", "%1h ago", "%1d ago" up to a week before `now` (a time in the
    // future counts as now), then the local date; "Unknown" for an invalid time.
    static QString formatLastActive(const QDateTime &time,
                                    const QDateTime &now = QDateTime::currentDateTimeUtc());

    void showError(const QString &text);
    void showSuccess(const QString &text);

signals:
    void logoutRequested();

private:
    enum class Page { Group, Devices, Security };

    void refreshProfile();
    void refreshGroup();
    void refreshDevices();
    void refreshSessions();

    QWidget *createProfileTab();
    QWidget *createGroupTab();
    QWidget *createDevicesTab();
    QWidget *createSecurityTab();
    QWidget *createPrivacyTab();
    QWidget *createPage(const QString &title, QVBoxLayout **layout);
    QWidget *createSectionHeader(const QString &title, const QString &subtitle);
    QFrame *createSeparator();

    // The content widget of a page, to be filled and passed to `replaceContent`.
    QWidget *newContent(int spacing);
    void replaceContent(Page page, QWidget *content);
    QWidget *loadFailedContent(const QString &text);
    void fillGroup(QWidget *content, const Group &group);
    void fillDevices(QWidget *content, const QList<Device> &devices);
    void fillSessions(QWidget *content, const QList<Session> &sessions);

    void editDisplayName();
    void changePassword();
    void deleteAccount();
    void joinGroup();
    void inviteByEmail();
    void generateInviteCode();
    void leaveGroup();
    void removeMember(GroupMember member, QString name);
    void revokeInvitation(QString invitationId);
    void removeDevice(Device device);
    void revokeSession(QString sessionId);
    void showStatus(const QString &text, const QString &styleSheet, int milliseconds);

    Client *m_client = nullptr;
    QListWidget *m_sideList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_statusLine = nullptr;
    QLabel *m_displayNameLine = nullptr;
    QLabel *m_emailLine = nullptr;
    QPushButton *m_editNameButton = nullptr;
    QPushButton *m_changePasswordButton = nullptr;
    QVBoxLayout *m_groupLayout = nullptr;
    QWidget *m_groupContent = nullptr;
    QVBoxLayout *m_devicesLayout = nullptr;
    QWidget *m_devicesContent = nullptr;
    QVBoxLayout *m_securityLayout = nullptr;
    QWidget *m_securityContent = nullptr;
};

} // namespace VelAccount
