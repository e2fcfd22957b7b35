/*
 * Turns a finished provider sign-in into an account row and its calendar rows. Control runs in two
 * stages: the account is first matched and its id fixed, because the key of the tokens contains
 * that id; the rows are written only in the callback that reports the tokens as stored. Between
 * the stages the account may vanish, so the callback reads it again instead of using the earlier
 * copy. The callback holds plain pointers to the repositories and the token store, which must
 * therefore still exist when it runs.
 */
#include "app/providerimport.h"

#include "cloudsync/calendaridentity.h"
#include "storage/account.h"
#include "storage/accountstate.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"

#include <QHash>
#include <QPointer>
#include <QUuid>

namespace {

QString newId()
{
    // Without braces the text is the 36-character form; account ids and calendar ids are both made
    // here.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<Account> accountOfIdentity(const AccountRepository *accounts, AccountKind type, const QString &email)
{
    // An empty e-mail would compare equal to an account with an empty user name and so pick an
    // unrelated account.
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
    // Looks at the calendars of every account, not just this one, and before anything is written.
    const bool hasDefault = std::any_of(all.cbegin(), all.cend(), [](const Calendar &c) { return c.isDefault; });
    // Keyed by `url`, which holds the provider's calendar id for these accounts, so each listed
    // calendar finds its row by `listed.id`.
    QHash<QString, Calendar> known;
    for (const Calendar &calendar : calendars->getForAccount(accountId))
        known.insert(calendar.url, calendar);
    return calendars->writeBatch([&] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const ProviderCalendar &listed : signIn.calendars) {
            const auto found = known.constFind(listed.id);
            if (found != known.cend()) {
                // Starting from the stored row carries over whatever is not assigned below, such
                // as its id, visibility and default flag.
                Calendar calendar = *found;
                calendar.name = listed.name;
                // A listing without a description leaves the stored text alone; one that has an
                // empty description clears it.
                if (listed.hasDescription)
                    calendar.description = listed.description;
                if (!listed.color.isEmpty())
                    calendar.color = listed.color;
                calendar.isReadOnly = listed.isReadOnly;
                calendar.syncEnabled = true;
                calendar.updatedAt = now;
                // The first failed write ends the loop, and false goes back to `writeBatch`.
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
            // With no default calendar anywhere, the primary one becomes the default; if another
            // account already has one, it is added as an ordinary calendar.
            calendar.isDefault = !hasDefault && listed.isPrimary;
            // An identity without a canonical key is stored as an empty text.
            calendar.canonicalKey = canonicalCalendarKey(signIn.type, listed.id).value_or(QString());
            calendar.syncEnabled = true;
            calendar.createdAt = calendar.updatedAt = now;
            if (!calendars->insert(calendar))
                return false;
        }
        return true;
    });
}

// The rows of a sign-in whose tokens are stored: the account (`existing`, else a new one with
// `accountId`) and its calendars.
ProviderImportResult writeRows(const ProviderImportParts &parts, const std::optional<Account> &existing,
                               const QString &accountId, const ProviderSignIn &signIn)
{
    ProviderImportResult result;
    result.accountId = accountId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool saved = false;
    if (existing) {
        Account copy = *existing;
        // The sign-in's name wins, then its e-mail; with neither, the account keeps the name it
        // has.
        if (!signIn.name.isEmpty())
            copy.name = signIn.name;
        else if (!signIn.email.isEmpty())
            copy.name = signIn.email;
        // Fills in the user name of a bound account that had none.
        copy.username = signIn.email;
        // The new sign-in replaces the old one, so the earlier state and sync error no longer
        // apply.
        copy.state = AccountState::None;
        copy.lastSyncError.clear();
        copy.updatedAt = now;
        saved = parts.accounts->update(copy);
    } else {
        Account created;
        created.id = accountId;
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
        parts.tokens->forget(signIn.tokensKeyPrefix + accountId);
        result.outcome = ProviderImportResult::Outcome::AccountNotSaved;
        return result;
    }
    writeCalendars(parts.calendars, accountId, signIn);
    return result;
}

} // namespace

void importProviderAccount(QObject *context, const ProviderImportParts &parts, const QString &boundAccountId,
                           const ProviderSignIn &signIn, std::function<void(const ProviderImportResult &)> done)
{
    ProviderImportResult result;
    std::optional<Account> account;
    // Refusals in this branch call `done` before the function returns, so a caller must be ready
    // for its answer at once.
    if (!boundAccountId.isEmpty()) {
        account = parts.accounts->getById(boundAccountId);
        if (!account) {
            result.outcome = ProviderImportResult::Outcome::AccountGone;
            done(result);
            return;
        }
        // A bound account without a user name accepts any identity. One with a user name also
        // refuses a sign-in that gives no e-mail.
        if (!account->username.isEmpty() && account->username.compare(signIn.email, Qt::CaseInsensitive) != 0) {
            result.outcome = ProviderImportResult::Outcome::OtherIdentity;
            result.accountUser = account->username;
            done(result);
            return;
        }
    } else {
        // The same identity connected again signs that account in again.
        account = accountOfIdentity(parts.accounts, signIn.type, signIn.email);
    }
    const QString accountId = account ? account->id : newId();
    const QString key = signIn.tokensKeyPrefix + accountId;
    // The tokens go into the keyring off the GUI thread and the rows follow once they are in,
    // also when the caller is gone by then (its window closed): a sign-in the keyring took is
    // never left without its account.
    parts.tokens->saveSignIn(key, signIn.tokens, parts.tokens,
                             [parts, accountId, known = account.has_value(), signIn, caller = QPointer<QObject>(context),
                              done = std::move(done)](bool stored) {
        // The pointer becomes null when the caller is destroyed, and then only the answer is
        // dropped, not the work.
        const auto answer = [&caller, &done](const ProviderImportResult &result) {
            if (caller)
                done(result);
        };
        ProviderImportResult result;
        result.accountId = accountId;
        if (!stored) {
            result.outcome = ProviderImportResult::Outcome::TokensRefused;
            answer(result);
            return;
        }
        // The account as it is now: one removed meanwhile is not brought back, and the tokens
        // just stored for it are taken out again.
        const std::optional<Account> existing = known ? parts.accounts->getById(accountId) : std::nullopt;
        // `known` separates the two reasons for an empty `existing`: a new account has no row yet,
        // while a known one has lost it.
        if (known && !existing) {
            parts.tokens->forget(signIn.tokensKeyPrefix + accountId);
            result.outcome = ProviderImportResult::Outcome::AccountGone;
            answer(result);
            return;
        }
        // The rows are written while the argument is evaluated, before `answer` checks whether the
        // caller still exists.
        answer(writeRows(parts, existing, accountId, signIn));
    });
}
