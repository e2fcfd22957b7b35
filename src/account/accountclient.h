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
// that use it, and the user's group (members, invitations, joining, leaving). The loads pass
// `ok` beside their record or list, so that a failed load is told apart from an empty answer;
// the other failures reach the callers as an empty record or false. Callbacks may be empty; a
// non-empty one is called once, from the event loop. GUI thread only.
class AccountClient : public QObject
{
    Q_OBJECT

public:
    AccountClient(ApiClient *accountApi, AuthClient *authClient, QObject *parent);

    void getProfile(std::function<void(bool ok, Profile)> callback);
    // Only the service's account goes; tokens and sign-in state are the caller's.
    void deleteAccount(std::function<void(bool)> callback);
    void getDevices(std::function<void(bool ok, QList<Device>)> callback);
    void removeDevice(const QString &deviceId, std::function<void(bool ok)> callback = {});
    // A user without a group gets ok and a group with an empty id (the service answers 404).
    void getGroup(std::function<void(bool ok, Group)> callback);
    void generateInviteCode(std::function<void(GroupInvitation)> callback);
    void inviteByEmail(const QString &email, std::function<void(GroupInvitation)> callback);
    // On success the token is refreshed first, so that the new group reaches its claims.
    void joinGroup(const QString &code, std::function<void(bool)> callback);
    void leaveGroup(std::function<void(bool ok)> callback = {});
    void removeMember(const QString &memberId, std::function<void(bool ok)> callback = {});
    void revokeInvitation(const QString &invitationId, std::function<void(bool ok)> callback = {});

signals:
    void groupChanged();

private:
    ApiClient *m_accountApi = nullptr;
    AuthClient *m_authClient = nullptr;
};

} // namespace VelAccount
