#include "app/providerimport.h"

#include "cloudsync/calendaridentity.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"

#include <QHash>
#include <QUuid>

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<Account> accountOfIdentity(const AccountRepository *accounts, AccountKind type, const QString &email)
{
    if (email.isEmpty())
        return std::nullopt;
    for (const Account &account : accounts->getAll()) {
        if (account.type == type && account.username.compare(email, Qt::CaseInsensitive) == 0)
            return account;
    }
    return std::nullopt;
}

bool writeCalendars(CalendarRepository *calendars, const QString &accountId, const ProviderSignIn &signIn)
{
    const QList<Calendar> all = calendars->getAll();
    const bool hasDefault = std::any_of(all.cbegin(), all.cend(), [](const Calendar &c) { return c.isDefault; });
    QHash<QString, Calendar> known;
    for (const Calendar &calendar : calendars->getForAccount(accountId))
        known.insert(calendar.url, calendar);
    return calendars->writeBatch([&] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const ProviderCalendar &listed : signIn.calendars) {
            const auto found = known.constFind(listed.id);
            if (found != known.cend()) {
                Calendar calendar = *found;
                calendar.name = listed.name;
                if (listed.hasDescription)
                    calendar.description = listed.description;
                if (!listed.color.isEmpty())
                    calendar.color = listed.color;
                calendar.isReadOnly = listed.isReadOnly;
                calendar.syncEnabled = true;
                calendar.updatedAt = now;
                if (!calendars->update(calendar))
                    return false;
                continue;
            }
            Calendar calendar;
            calendar.id = newId();
            calendar.accountId = accountId;
            calendar.url = listed.id;
            calendar.name = listed.name;
            calendar.description = listed.hasDescription ? listed.description : QString();
            calendar.color = listed.newColor;
            calendar.timezone = QStringLiteral("UTC");
            calendar.isVisible = true;
            calendar.isReadOnly = listed.isReadOnly;
            calendar.isDefault = !hasDefault && listed.isPrimary;
            calendar.canonicalKey = canonicalCalendarKey(signIn.type, listed.id).value_or(QString());
            calendar.syncEnabled = true;
            calendar.createdAt = calendar.updatedAt = now;
            if (!calendars->insert(calendar))
                return false;
        }
        return true;
    });
}

} // namespace

ProviderImportResult importProviderAccount(
    const ProviderImportParts &parts, const QString &boundAccountId, const ProviderSignIn &signIn)
{
    ProviderImportResult result;
    std::optional<Account> account;
    if (!boundAccountId.isEmpty()) {
        account = parts.accounts->getById(boundAccountId);
        if (!account) {
            result.outcome = ProviderImportResult::Outcome::AccountGone;
            return result;
        }
        if (!account->username.isEmpty() && account->username.compare(signIn.email, Qt::CaseInsensitive) != 0) {
            result.outcome = ProviderImportResult::Outcome::OtherIdentity;
            result.accountUser = account->username;
            return result;
        }
    } else {
        // The same identity connected again signs that account in again.
        account = accountOfIdentity(parts.accounts, signIn.type, signIn.email);
    }
    result.accountId = account ? account->id : newId();

    const QString key = signIn.tokensKeyPrefix + result.accountId;
    if (!parts.tokens->saveSignIn(key, signIn.tokens)) {
        result.outcome = ProviderImportResult::Outcome::TokensRefused;
        return result;
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool saved = false;
    if (account) {
        Account copy = *account;
        if (!signIn.name.isEmpty())
            copy.name = signIn.name;
        else if (!signIn.email.isEmpty())
            copy.name = signIn.email;
        copy.username = signIn.email;
        copy.state = AccountState::None;
        copy.lastSyncError.clear();
        copy.updatedAt = now;
        saved = parts.accounts->update(copy);
    } else {
        Account created;
        created.id = result.accountId;
        created.name = !signIn.name.isEmpty() ? signIn.name
            : !signIn.email.isEmpty()         ? signIn.email
                                              : signIn.fallbackName;
        created.type = signIn.type;
        created.username = signIn.email;
        created.color = signIn.accountColor;
        created.enabled = true;
        created.createdAt = created.updatedAt = now;
        saved = parts.accounts->insert(created);
    }
    if (!saved) {
        parts.tokens->forget(key);
        result.outcome = ProviderImportResult::Outcome::AccountNotSaved;
        return result;
    }
    writeCalendars(parts.calendars, result.accountId, signIn);
    return result;
}
