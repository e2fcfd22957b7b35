#pragma once

#include "account/accountrecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace VelAccount {

class ApiClient;
class AuthClient;

// The account API of the maker's service: the profile and deleting the account, the devices
// that use it, and the user's group (members, invitations, joining, leaving). Failures reach
// the callers only as an empty record, an empty list or false. Callbacks may be empty; a
// non-empty one is called once, from the event loop. GUI thread only.
class AccountClient : public QObject
{
    Q_OBJECT

public:
    AccountClient(ApiClient *accountApi, AuthClient *authClient, QObject *parent);

    void getProfile(std::function<void(Profile)> callback);
    // Only the service's account goes; tokens and sign-in state are the caller's.
    void deleteAccount(std::function<void(bool)> callback);
    void getDevices(std::function<void(QList<Device>)> callback);
    void removeDevice(const QString &deviceId);
    void getGroup(std::function<void(Group)> callback);
    void generateInviteCode(std::function<void(GroupInvitation)> callback);
    void inviteByEmail(const QString &email, std::function<void(GroupInvitation)> callback);
    // On success the token is refreshed first, so that the new group reaches its claims.
    void joinGroup(const QString &code, std::function<void(bool)> callback);
    void leaveGroup();
    void removeMember(const QString &memberId);
    void revokeInvitation(const QString &invitationId);

signals:
    void groupChanged();

private:
    ApiClient *m_accountApi = nullptr;
    AuthClient *m_authClient = nullptr;
};

} // namespace VelAccount
