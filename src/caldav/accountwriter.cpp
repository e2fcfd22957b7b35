/*
 * Writes account rows and keeps what depends on them in step: passwords in the credential store,
 * confirmed hosts, the yes to plain http, discovered calendars and a move held for the user's
 * confirmation. change() reads the stored row again, compares it with the row the caller started
 * from and saves only when no conflict remains; the dependent data follows after the save. Secrets
 * are handled off the calling thread, so a return from a method here does not mean that the
 * credential store has been updated yet.
 */
#include "caldav/accountwriter.h"

#include "account/secretwrites.h"
#include "caldav/accountpassword.h"
#include "caldav/caldavorigins.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/preferencesrepository.h"

#include <QJsonDocument>

namespace {

// Records in `conflicts` a field the patch sets that was changed meanwhile to another value.
template<typename T>
void noteConflict(const std::optional<T> &patched, const T &base, const T &stored, AccountField field,
                  QList<AccountField> &conflicts)
{
    // With base 15 and stored 30, a patch of 60 is a conflict; a patch of 30 is not, since both
    // sides chose the same value, and a field the patch leaves unset never is.
    if (patched && stored != base && stored != *patched && !conflicts.contains(field))
        conflicts.append(field);
}

template<typename T>
void apply(const std::optional<T> &patched, T &field)
{
    if (patched)
        field = *patched;
}

} // namespace

// Two patch members are left out on purpose of this copy: change() applies updatedAt according to
// the change time, and plainHttpAllowed is kept in the preferences, not in the row.
Account patchedAccount(Account account, const AccountPatch &patch)
{
    apply(patch.name, account.name);
    apply(patch.serverUrl, account.serverUrl);
    apply(patch.username, account.username);
    apply(patch.calendarHomeSet, account.calendarHomeSet);
    apply(patch.principalUrl, account.principalUrl);
    apply(patch.syncIntervalMinutes, account.syncIntervalMinutes);
    apply(patch.color, account.color);
    apply(patch.excludeFromSync, account.excludeFromSync);
    apply(patch.state, account.state);
    apply(patch.lastSyncError, account.lastSyncError);
    apply(patch.trustedCertSha256, account.trustedCertSha256);
    return account;
}

namespace {

// Because updatedAt is compared too, a change stamped with the current time differs even when no
// other field does, while a recorded change that brings the same values and time is recognised as
// already stored.
bool sameRow(const Account &a, const Account &b)
{
    return a.name == b.name && a.serverUrl == b.serverUrl && a.username == b.username
        && a.calendarHomeSet == b.calendarHomeSet && a.principalUrl == b.principalUrl
        && a.syncIntervalMinutes == b.syncIntervalMinutes && a.color == b.color
        && a.excludeFromSync == b.excludeFromSync && a.state == b.state && a.lastSyncError == b.lastSyncError
        && a.trustedCertSha256 == b.trustedCertSha256 && a.updatedAt == b.updatedAt;
}

// lastSyncError is not checked, so a patch replaces it whatever was stored meanwhile.
QList<AccountField> conflictsOf(const Account &base, const Account &stored, const AccountPatch &patch)
{
    QList<AccountField> conflicts;
    noteConflict(patch.name, base.name, stored.name, AccountField::Name, conflicts);
    noteConflict(patch.serverUrl, base.serverUrl, stored.serverUrl, AccountField::ServerUrl, conflicts);
    noteConflict(patch.username, base.username, stored.username, AccountField::Username, conflicts);
    noteConflict(patch.calendarHomeSet, base.calendarHomeSet, stored.calendarHomeSet, AccountField::CalendarHomeSet,
                 conflicts);
    noteConflict(patch.principalUrl, base.principalUrl, stored.principalUrl, AccountField::PrincipalUrl, conflicts);
    noteConflict(patch.syncIntervalMinutes, base.syncIntervalMinutes, stored.syncIntervalMinutes,
                 AccountField::SyncInterval, conflicts);
    noteConflict(patch.color, base.color, stored.color, AccountField::Color, conflicts);
    noteConflict(patch.excludeFromSync, base.excludeFromSync, stored.excludeFromSync, AccountField::ExcludeFromSync,
                 conflicts);
    noteConflict(patch.state, base.state, stored.state, AccountField::State, conflicts);
    noteConflict(patch.trustedCertSha256, base.trustedCertSha256, stored.trustedCertSha256,
                 AccountField::TrustedCertificate, conflicts);
    return conflicts;
}

// The user name plays no part here, unlike in isMove(): permission for plain http belongs to the
// server, not to the login.
bool sameServerOrigin(const Account &a, const Account &b)
{
    return CalDavOrigins::isSameOrigin(QUrl(a.serverUrl, QUrl::TolerantMode), QUrl(b.serverUrl, QUrl::TolerantMode));
}

} // namespace

// Lets a caller drop the fields reported as conflicts and keep the rest of its patch.
AccountPatch withoutFields(AccountPatch patch, const QList<AccountField> &fields)
{
    for (AccountField field : fields) {
        switch (field) {
        case AccountField::Name:
            patch.name.reset();
            break;
        case AccountField::ServerUrl:
            patch.serverUrl.reset();
            break;
        case AccountField::Username:
            patch.username.reset();
            break;
        case AccountField::CalendarHomeSet:
            patch.calendarHomeSet.reset();
            break;
        case AccountField::PrincipalUrl:
            patch.principalUrl.reset();
            break;
        case AccountField::SyncInterval:
            patch.syncIntervalMinutes.reset();
            break;
        case AccountField::Color:
            patch.color.reset();
            break;
        case AccountField::ExcludeFromSync:
            patch.excludeFromSync.reset();
            break;
        case AccountField::State:
            patch.state.reset();
            break;
        case AccountField::TrustedCertificate:
            patch.trustedCertSha256.reset();
            break;
        // The password comes from the change's passwordRead, not from the patch, so there is
        // nothing to reset and dropping fields cannot settle this conflict.
        case AccountField::Password:
            break;
        }
    }
    return patch;
}

AccountWriter::AccountWriter(const AccountWriterParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
}

QString AccountWriter::passwordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-") + accountId;
}

QString AccountWriter::heldMoveKey(const QString &accountId)
{
    return QStringLiteral("config/sync/heldAccount/") + accountId;
}

QString AccountWriter::heldPasswordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-held-") + accountId;
}

// Each call asks the factory for a store. Ownership is shared because queued work may still need
// the store after the calling method has returned. Callers must expect null.
std::shared_ptr<VelAccount::TokenStore> AccountWriter::openStore() const
{
    if (!m_parts.openCredentialStore)
        return nullptr;
    return std::shared_ptr<VelAccount::TokenStore>(m_parts.openCredentialStore());
}

bool AccountWriter::holdsMove(const QString &accountId) const
{
    // The presence of the record is what counts, not its content.
    return m_parts.preferences && m_parts.preferences->get(heldMoveKey(accountId));
}

bool AccountWriter::isConnected(const Account &account) const
{
    // An account waiting for confirmation still counts as connected while a move is held, because
    // the wait is then for the new address and it already had a login before.
    return account.state != AccountState::ConfirmConnection || holdsMove(account.id);
}

bool AccountWriter::isMove(const Account &before, const Account &after) const
{
    // An account that was never connected has no address to move from, so correcting its server or
    // user is a plain edit.
    return isCalDavFamily(before.type) && isConnected(before) && !CalDavOrigins::holdFor(before, after);
}

bool AccountWriter::add(const Account &account, const QList<QUrl> &confirmedOrigins, bool plainHttpAllowed,
                        const QList<CalDavParse::DiscoveredCalendar> &calendars, int *calendarsAdded)
{
    // The row goes in first; if that fails, no preference or calendar is left behind under its id.
    if (!m_parts.accounts->insert(account))
        return false;
    if (plainHttpAllowed)
        m_parts.preferences->setBool(CalDavOrigins::plainHttpKey(account.id), true);
    if (!confirmedOrigins.isEmpty())
        CalDavOrigins::confirm(m_parts.preferences, account.id, confirmedOrigins);
    const int added = calendars.isEmpty() ? 0
                                          : importDiscoveredCalendars(m_parts.calendars, m_parts.accounts, account.id,
                                                                      calendars, m_parts.calendarKey);
    if (calendarsAdded)
        *calendarsAdded = added;
    return true;
}

// Runs the check of change() without writing. A removed account gives an empty list here, while
// change() reports it as Removed. The row may change between the two calls, so change() checks
// again and an empty list is no promise.
QList<AccountField> AccountWriter::conflicts(const AccountChange &change) const
{
    const std::optional<Account> stored = m_parts.accounts->getById(change.base.id);
    return stored ? conflictsWith(change, *stored) : QList<AccountField>{};
}

QList<AccountField> AccountWriter::conflictsWith(const AccountChange &change, const Account &stored) const
{
    // A move is judged on the address the caller read: its server and user travel together, so
    // a change of either meanwhile is a change of the address the caller moves from.
    QList<AccountField> conflicts = conflictsOf(change.base, stored, change.patch);
    // Suppose the patch sets only the server while the user name was changed elsewhere.
    // conflictsOf sees no patched user name and reports nothing for it, so a move adds it here.
    if (isMove(change.base, patchedAccount(change.base, change.patch))) {
        if (stored.serverUrl != change.base.serverUrl && !conflicts.contains(AccountField::ServerUrl))
            conflicts.append(AccountField::ServerUrl);
        if (stored.username != change.base.username && !conflicts.contains(AccountField::Username))
            conflicts.append(AccountField::Username);
    }
    // Has to come before the password check: clearing afterwards would let an overwrite drop the
    // Password conflict as well.
    if (change.overwrite)
        conflicts.clear();
    // The stored password went to the new address in the lookup: one written since, or stored
    // for another address, was not, and no choice sends it there.
    if (change.passwordRead && !VelAccount::passwordReadHolds(*change.passwordRead, stored))
        conflicts.append(AccountField::Password);
    return conflicts;
}

// Removed, Conflict and Failed all return before any secret, preference or calendar is touched, so
// a change that was not saved leaves the dependent data as it was. Every later step relies on the
// row having been accepted and works from `after`, with `stored` as the state before.
AccountWrite AccountWriter::change(const AccountChange &change)
{
    AccountWrite write;
    const std::optional<Account> stored = m_parts.accounts->getById(change.base.id);
    if (!stored) {
        write.outcome = AccountWrite::Outcome::Removed;
        write.account = change.base;
        return write;
    }
    write.account = *stored;

    const AccountPatch &patch = change.patch;
    const QList<AccountField> conflicts = conflictsWith(change, *stored);
    if (!conflicts.isEmpty()) {
        write.outcome = AccountWrite::Outcome::Conflict;
        write.conflicts = conflicts;
        return write;
    }

    // The patch is laid over the stored row, not over change.base, so a value written meanwhile to
    // a field this patch leaves alone survives.
    Account after = patchedAccount(*stored, patch);
    write.moved = isMove(*stored, after);
    // The home set and principal found at the old address are not the new address's.
    if (write.moved) {
        // A home set that comes with the patch is kept; only one carried over from the old row is
        // emptied.
        if (!patch.calendarHomeSet)
            after.calendarHomeSet = QStringLiteral("");
        if (!patch.principalUrl)
            after.principalUrl = QStringLiteral("");
    }
    // The user's own address is newer than a move held for their yes, and was looked up or kept
    // the origin and user they were connected to: the account syncs there.
    const bool endsHeldMove = change.changeTime == ChangeTime::Now
        && (after.serverUrl != stored->serverUrl || after.username != stored->username) && holdsMove(after.id);
    // A state given in the patch wins. Otherwise the wait is lifted, or the account would go on
    // waiting for a move that is dropped below.
    if (endsHeldMove && !patch.state && after.state == AccountState::ConfirmConnection)
        after.state = AccountState::None;
    // A recorded change keeps the time it carries, or the row's own time if it carries none, so
    // applying it does not make the row look newly edited.
    if (change.changeTime == ChangeTime::Recorded)
        apply(patch.updatedAt, after.updatedAt);
    else
        after.updatedAt = QDateTime::currentDateTimeUtc();
    // A row that is already as wanted skips the update but still ends as Saved, with `written`
    // false, and the steps below run for it too.
    if (!sameRow(after, *stored)) {
        if (!m_parts.accounts->update(after, change.changeTime)) {
            write.outcome = AccountWrite::Outcome::Failed;
            return write;
        }
        write.written = true;
    }
    write.outcome = AccountWrite::Outcome::Saved;
    write.account = after;
    // Waits for the save: a failed update has returned above, with the held move still there to be
    // confirmed.
    if (endsHeldMove)
        dropHeldMove(after.id);
    // The stored password went to the new login in the lookup, with the user's yes: it is that
    // login's now.
    if (change.passwordRead && !change.passwordRead->password.isEmpty() && !CalDavOrigins::holdFor(*stored, after))
        updatePassword(after, change.passwordRead->password);

    if (isCalDavFamily(after.type)) {
        // The hosts confirmed for the old address stay with it; those agreed to now replace them.
        if (write.moved)
            CalDavOrigins::forgetConfirmed(m_parts.preferences, after.id);
        // Follows forgetConfirmed, which would otherwise erase the hosts the user has just agreed
        // to.
        if (!change.confirmedOrigins.isEmpty())
            CalDavOrigins::confirm(m_parts.preferences, after.id, change.confirmedOrigins);
        // Runs after the confirmed hosts are settled, since it is given the preferences that hold
        // them, and before the import, so that it judges only calendars that were there already.
        if (write.moved)
            write.calendarsRemoved =
                CalDavOrigins::removeUnreachableCalendars(m_parts.preferences, m_parts.calendars, after);
        if (!change.calendars.isEmpty())
            write.calendarsAdded = importDiscoveredCalendars(m_parts.calendars, m_parts.accounts, after.id,
                                                             change.calendars, m_parts.calendarKey);
        // The yes to plain http was given for one server.
        const QString plainKey = CalDavOrigins::plainHttpKey(after.id);
        // A yes in the patch stores the key and a no removes it. With no answer the key goes only
        // if the server origin changed, so renaming an account keeps the permission.
        if (patch.plainHttpAllowed && *patch.plainHttpAllowed)
            m_parts.preferences->setBool(plainKey, true);
        else if ((patch.plainHttpAllowed || !sameServerOrigin(*stored, after)) && m_parts.preferences->get(plainKey))
            m_parts.preferences->remove(plainKey);
    }
    return write;
}

bool AccountWriter::remove(const QString &accountId)
{
    // Read before the removal because forgetSignIns needs the row's data afterwards.
    const std::optional<Account> account = m_parts.accounts->getById(accountId);
    if (!account || !m_parts.accounts->remove(accountId))
        return false;
    CalDavOrigins::forgetAccount(m_parts.preferences, accountId);
    if (holdsMove(accountId))
        m_parts.preferences->remove(heldMoveKey(accountId));
    // Queued behind every write asked for before, so what they stored goes too.
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore()) {
        // The store is shared by both removals, so it is copied here and not moved as in the
        // methods that queue a single task.
        VelAccount::removeSecretOffThread(this, store, passwordKey(accountId), {});
        VelAccount::removeSecretOffThread(this, store, heldPasswordKey(accountId), {});
    }
    if (m_parts.forgetSignIns)
        m_parts.forgetSignIns(*account);
    // Listeners hear of the removal once the row is gone, though the queued secret removals may
    // still be running.
    emit accountRemoved(accountId);
    return true;
}

// Brings back the row alone: the passwords and the held move that remove() cleared are not put
// back.
bool AccountWriter::restore(const QString &accountId)
{
    return m_parts.accounts->restore(accountId);
}

bool AccountWriter::reorder(const QStringList &ids)
{
    return m_parts.accounts->reorder(ids);
}

bool AccountWriter::reapTombstone(const QString &accountId)
{
    return m_parts.accounts->reapTombstone(accountId);
}

// The returned handle is what takeBackPassword() needs to undo this write, so keep it until the
// new login is settled. A missing store is passed on as null, not skipped, leaving the outcome to
// replaceSecretOffThread.
std::shared_ptr<VelAccount::ReplacedSecret>
AccountWriter::storePassword(QObject *context, const Account &login, const QString &password,
                             std::function<void(VelAccount::TokenStore::SaveFailure)> done)
{
    return VelAccount::replaceSecretOffThread(context, openStore(), passwordKey(login.id),
                                              AccountPassword::stored(login, password), std::move(done));
}

void AccountWriter::takeBackPassword(const std::shared_ptr<VelAccount::ReplacedSecret> &stored)
{
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore())
        VelAccount::takeBackSecretOffThread(this, std::move(store), stored, {});
}

// The password is tied to the server and user in `login`, so pass the account as it is after a
// change. With the old row, belongsTo would judge the password by the old address.
void AccountWriter::updatePassword(const Account &login, const QString &password)
{
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore())
        VelAccount::updateSecretOffThread(this, std::move(store), passwordKey(login.id),
                                          AccountPassword::stored(login, password), {});
}

// A held password lies under its own key and stays; dropHeldMove() clears that one.
void AccountWriter::removePassword(const QString &accountId)
{
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore())
        VelAccount::removeSecretOffThread(this, std::move(store), passwordKey(accountId), {});
}

void AccountWriter::holdMove(const QString &accountId, const QJsonObject &record, const QString &password)
{
    m_parts.preferences->set(heldMoveKey(accountId),
                             QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
    // Only the id, server and user are filled in, which is all that the key and the packed
    // password are built from.
    Account login;
    login.id = accountId;
    login.serverUrl = record.value(QLatin1String("server_url")).toString();
    login.username = record.value(QLatin1String("username")).toString();
    holdMovePassword(login, password);
}

std::optional<QJsonObject> AccountWriter::heldMove(const QString &accountId) const
{
    const std::optional<QString> held = m_parts.preferences->get(heldMoveKey(accountId));
    if (!held)
        return std::nullopt;
    // A record that is not a JSON object comes back as an empty object; nullopt means that no move
    // is held.
    return QJsonDocument::fromJson(held->toUtf8()).object();
}

void AccountWriter::holdMovePassword(const Account &login, const QString &password)
{
    // The held password carries its login: when the yes lands the account on another one, it
    // reads as none there.
    if (password.isEmpty())
        return;
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore())
        VelAccount::writeSecretOffThread(this, std::move(store), heldPasswordKey(login.id),
                                         AccountPassword::stored(login, password), {});
}

// Accepts a held move: the held password becomes the account's. Read heldMove() first, because the
// record is removed at once while the password follows in the background. Without a store `done`
// runs before this method returns, so callers must be ready for both timings.
void AccountWriter::takeHeldMove(QObject *context, const QString &accountId, std::function<void()> done)
{
    if (holdsMove(accountId))
        m_parts.preferences->remove(heldMoveKey(accountId));
    std::shared_ptr<VelAccount::TokenStore> store = openStore();
    if (!store) {
        if (done)
            done();
        return;
    }
    // The result is ignored, so `done` means that the attempt has ended, not that a password was
    // moved.
    VelAccount::moveSecretOffThread(context, std::move(store), heldPasswordKey(accountId), passwordKey(accountId),
                                    [done = std::move(done)](bool) {
        if (done)
            done();
    });
}

// The opposite of takeHeldMove(): the held password is deleted and the account's own password is
// left alone.
void AccountWriter::dropHeldMove(const QString &accountId)
{
    if (holdsMove(accountId))
        m_parts.preferences->remove(heldMoveKey(accountId));
    if (std::shared_ptr<VelAccount::TokenStore> store = openStore())
        VelAccount::removeSecretOffThread(this, std::move(store), heldPasswordKey(accountId), {});
}
