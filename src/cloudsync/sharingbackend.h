#pragma once

#include "account/sharingbackend.h"

namespace VelAccount {
class ApiClient;
}

namespace Velmora {

// The sharing interface over the maker's sync API: who has access to a service calendar,
// giving a group member access, and taking access away. Calendar and user ids go into the
// request paths as single segments. A list reply without a "members" array is a failed load,
// never an empty list; a removal for an empty user id fails without a request. Without a request
// client (signed out) every operation answers at once. GUI thread only.
class SharingBackend : public VelAccount::SharingBackend
{
    Q_OBJECT

public:
    SharingBackend(VelAccount::ApiClient *syncApi, QObject *parent = nullptr);

    void listMembers(const QString &calendarId,
                     std::function<void(bool ok, QList<VelAccount::ShareMember>)> done) override;
    void shareWith(const QString &calendarId, const QString &userId, const QString &role,
                   std::function<void(bool ok, QString error)> done) override;
    void removeShare(const QString &calendarId, const QString &userId, std::function<void(bool ok)> done) override;

private:
    VelAccount::ApiClient *m_syncApi;
};

} // namespace Velmora
