/*
 * Turns account, device and group operations into requests on one `ApiClient` and hands each reply
 * to the caller's callback, with JSON bodies converted to records on the way. No result is kept
 * here, so a caller that wants fresh data has to load it again. Joining, leaving and removing a
 * member emit `groupChanged` on success, before the callback runs; creating or revoking an
 * invitation does not. The auth client is used just after joining and leaving, to refresh the
 * token.
 */
#include "account/accountclient.h"

#include "account/apiclient.h"
#include "account/authclient.h"

#include <QJsonArray>
#include <QPointer>

namespace VelAccount {

AccountClient::AccountClient(ApiClient *accountApi, AuthClient *authClient, QObject *parent)
    : QObject(parent)
    , m_accountApi(accountApi)
    , m_authClient(authClient)
{
}

void AccountClient::getProfile(std::function<void(bool ok, Profile)> callback)
{
    // The callback is moved into the reply handler because the handler can run after this method
    // has returned. The handler does not touch `this`, so it needs no guard on the client's
    // lifetime.
    m_accountApi->get(QStringLiteral("/profile"), [callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
        if (callback)
            callback(ok, ok ? profileFromJson(body) : Profile());
    });
}

void AccountClient::deleteAccount(std::function<void(bool)> callback)
{
    m_accountApi->del(QStringLiteral("/profile"), [callback = std::move(callback)](bool ok, int, const QJsonObject &) {
        if (callback)
            callback(ok);
    });
}

void AccountClient::getDevices(std::function<void(bool ok, QList<Device>)> callback)
{
    m_accountApi->get(QStringLiteral("/devices"), [callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
        // Stays empty on failure, so `ok` is what separates a failed load from a user without
        // devices. A successful body whose "devices" is missing or not an array also gives ok with
        // an empty list, since `toArray()` then returns an empty array.
        QList<Device> devices;
        if (ok) {
            for (const QJsonValue &element : body.value(QLatin1String("devices")).toArray())
                devices.append(deviceFromJson(element.toObject()));
        }
        if (callback)
            callback(ok, devices);
    });
}

void AccountClient::removeDevice(const QString &deviceId, std::function<void(bool ok)> callback)
{
    m_accountApi->del(QStringLiteral("/devices/") + pathSegment(deviceId), okOnly(std::move(callback)));
}

void AccountClient::getGroup(std::function<void(bool ok, Group)> callback)
{
    m_accountApi->get(QStringLiteral("/group"), [callback = std::move(callback)](bool ok, int status, const QJsonObject &body) {
        if (!callback)
            return;
        // The status decides what a failed request means: 404 arrives as (true, empty group),
        // while 500 arrives as (false, empty group).
        if (ok)
            callback(true, groupFromJson(body));
        else
            callback(status == 404, Group());
    });
}

void AccountClient::generateInviteCode(std::function<void(GroupInvitation)> callback)
{
    m_accountApi->post(QStringLiteral("/group/invite"), {},
                       [callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
                           // The callback has no `ok` argument, so an empty invitation is the only
                           // sign of failure.
                           if (callback)
                               callback(ok ? groupInvitationFromJson(body) : GroupInvitation());
                       });
}

void AccountClient::inviteByEmail(const QString &email, std::function<void(GroupInvitation)> callback)
{
    m_accountApi->post(QStringLiteral("/group/invite"), QJsonObject{{QStringLiteral("email"), email}},
                       [callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
                           if (callback)
                               callback(ok ? groupInvitationFromJson(body) : GroupInvitation());
                       });
}

void AccountClient::joinGroup(const QString &code, std::function<void(bool)> callback)
{
    // Guards the member access in the handler, since the client may be destroyed while the request
    // is pending.
    QPointer<AccountClient> self(this);
    m_accountApi->post(QStringLiteral("/group/join/") + pathSegment(code), {},
                       [self, callback = std::move(callback)](bool ok, int, const QJsonObject &) {
                           if (self && ok) {
                               self->m_authClient->refreshToken({});
                               emit self->groupChanged();
                           }
                           // Outside the `self` check, so the caller still hears the result when
                           // the client is gone.
                           if (callback)
                               callback(ok);
                       });
}

void AccountClient::leaveGroup(std::function<void(bool ok)> callback)
{
    QPointer<AccountClient> self(this);
    m_accountApi->post(QStringLiteral("/group/leave"), {},
                       [self, callback = std::move(callback)](bool ok, int, const QJsonObject &) {
                           if (self && ok) {
                               self->m_authClient->refreshToken({});
                               emit self->groupChanged();
                           }
                           if (callback)
                               callback(ok);
                       });
}

void AccountClient::removeMember(const QString &memberId, std::function<void(bool ok)> callback)
{
    QPointer<AccountClient> self(this);
    m_accountApi->del(QStringLiteral("/group/members/") + pathSegment(memberId),
                      [self, callback = std::move(callback)](bool ok, int, const QJsonObject &) {
                          // The signal needs a living client, the callback below does not. Unlike
                          // joining and leaving, this path requests no token refresh.
                          if (self && ok)
                              emit self->groupChanged();
                          if (callback)
                              callback(ok);
                      });
}

void AccountClient::revokeInvitation(const QString &invitationId, std::function<void(bool ok)> callback)
{
    m_accountApi->del(QStringLiteral("/group/invitations/") + pathSegment(invitationId), okOnly(std::move(callback)));
}

} // namespace VelAccount
