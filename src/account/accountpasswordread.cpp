#include "account/accountpasswordread.h"

#include "account/secretwrites.h"

namespace VelAccount {

AccountPasswordRead beginAccountPasswordRead(const Account &row, const QString &key)
{
    return AccountPasswordRead{row, key, settledSecretWrites(key), QString(), isSecretNotStored(key)};
}

bool sameDestination(const Account &a, const Account &b)
{
    return a.type == b.type && a.serverUrl == b.serverUrl && a.username == b.username
        && a.calendarHomeSet == b.calendarHomeSet && a.principalUrl == b.principalUrl
        && a.trustedCertSha256 == b.trustedCertSha256;
}

bool passwordReadHolds(const AccountPasswordRead &read, const std::optional<Account> &current)
{
    return current && sameDestination(read.row, *current) && read.writes
        && read.writes == settledSecretWrites(read.key);
}

} // namespace VelAccount
