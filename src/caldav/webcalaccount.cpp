#include "caldav/webcalaccount.h"

#include "caldav/accountwriter.h"
#include "storage/accountrepository.h"

#include <QCoreApplication>
#include <QDateTime>

namespace Webcal {

Account ensureSubscriptionsAccount(AccountWriter *writer, const AccountRepository *accounts)
{
    const QString id = QString::fromLatin1(subscriptionsAccountId);
    if (const std::optional<Account> stored = accounts->getById(id))
        return *stored;

    // A deleted row still holds the id: bring it back rather than hand out a record that no
    // live row backs (its insert would fail on the taken id).
    if (writer->restore(id)) {
        if (const std::optional<Account> restored = accounts->getById(id))
            return *restored;
    }

    Account account;
    account.id = id;
    account.name = QCoreApplication::translate("Webcal", "Calendar Subscriptions");
    account.type = AccountKind::Webcal;
    account.syncIntervalMinutes = 15;
    account.enabled = true;
    account.color = QStringLiteral("#4285F4");
    account.excludeFromSync = false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    account.createdAt = now;
    account.updatedAt = now;
    if (!writer->add(account, {}, false, {})) {
        // Added meanwhile (by a pull of the settings bucket): the stored one is the account.
        if (const std::optional<Account> stored = accounts->getById(id))
            return *stored;
    }
    return account;
}

} // namespace Webcal
