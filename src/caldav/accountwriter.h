#pragma once

#include "account/accountpasswordread.h"
#include "account/secretwrites.h"
#include "account/tokenstore.h"
#include "caldav/caldavparse.h"
#include "caldav/calendarimport.h"
#include "storage/account.h"
#include "storage/changetime.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AccountRepository;
class CalendarRepository;
class PreferencesRepository;

// What the account writer writes through. Nothing is owned; every store must outlive the writer.
struct AccountWriterParts
{
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    PreferencesRepository *preferences = nullptr;
    // A new handle on the credential store; empty, or one that gives null: there is none.
    std::function<std::unique_ptr<VelAccount::TokenStore>()> openCredentialStore;
    // The identity key of a calendar a lookup found; empty: such calendars get none.
    CalendarKeyFunction calendarKey;
    // Forgets the Google and Microsoft sign-ins of a removed account; may be empty.
    std::function<void(const Account &account)> forgetSignIns;
};

// The fields of an account a change sets; every field left empty stays as stored.
struct AccountPatch
{
    std::optional<QString> name;
    std::optional<QString> serverUrl;
    std::optional<QString> username;
    std::optional<QString> calendarHomeSet;
    std::optional<QString> principalUrl;
    std::optional<int> syncIntervalMinutes;
    std::optional<QString> color;
    std::optional<bool> excludeFromSync;
    std::optional<AccountState> state;
    std::optional<QString> lastSyncError;
    std::optional<QString> trustedCertSha256;
    // With `ChangeTime::Recorded`: the change time the row takes.
    std::optional<QDateTime> updatedAt;
    // The user's yes to plain http for the account's server: true records it, false withdraws it.
    std::optional<bool> plainHttpAllowed;
};

// A field of an account that a change found changed meanwhile by someone else.
enum class AccountField {
    Name,
    ServerUrl,
    Username,
    CalendarHomeSet,
    PrincipalUrl,
    SyncInterval,
    Color,
    ExcludeFromSync,
    State,
    TrustedCertificate,
    Password,
};

// The account with the fields the patch sets (its change time aside).
Account patchedAccount(Account account, const AccountPatch &patch);
// The patch without the fields named.
AccountPatch withoutFields(AccountPatch patch, const QList<AccountField> &fields);

// One change of a stored account, as its caller read the account.
struct AccountChange
{
    Account base;  // the account as the caller showed or read it
    AccountPatch patch = {};
    // Hosts besides the server that the account's password may go to now, agreed to by the user
    // (a lookup of a new address, a confirmed connection): recorded for it.
    QList<QUrl> confirmedOrigins = {};
    // Calendars a lookup of the account's new address found, added to it.
    QList<CalDavParse::DiscoveredCalendar> calendars = {};
    // The stored password that a lookup sent to the new address (with the password it found):
    // the change holds only while it is still the stored one, for the account as it was read,
    // and once saved it is stored for the new address.
    std::optional<VelAccount::AccountPasswordRead> passwordRead = {};
    ChangeTime changeTime = ChangeTime::Now;
    // The caller's fields win over changes made meanwhile (a record from another device, or the
    // user's choice after being told). A password read that no longer holds is never overridden.
    bool overwrite = false;
};

// What a change did.
struct AccountWrite
{
    enum class Outcome { Saved, Conflict, Removed, Failed };
    Outcome outcome = Outcome::Failed;
    Account account;  // the account as stored now (for Removed: the caller's base)
    // For Conflict: the fields the change sets that were changed meanwhile; nothing was written.
    QList<AccountField> conflicts;
    bool written = false;  // Saved: the row changed (an unchanged row is not written)
    bool moved = false;    // Saved: the account moved to another server origin or user
    int calendarsAdded = 0;
    int calendarsRemoved = 0;
};

// The one writer of accounts: their rows, their passwords in the credential store, the moves held
// for the user's yes with the passwords that came with them, the hosts the user confirmed for
// them and their yes to plain http. Forms and the settings bucket ask it; none of them writes
// these themselves.
//
// A change is a patch applied to the account as stored at that moment; a field the caller sets
// that was changed meanwhile is told back instead of written. A move (another server origin or
// user name, for an account this device connected to) leaves behind the hosts confirmed for the
// old address and the calendars its password may no longer reach, clears a home set and
// principal the change does not name, and withdraws the yes to plain http given for another
// server. A change this device makes now (`ChangeTime::Now`) that gives the account another
// address ends a move held for the user's yes: the user's address is the newer one, and the
// account syncs there. Every secret write runs through the ordered keyring writer, so a later
// write of a key never loses to an earlier one, and a removal takes back what was written before
// it. GUI thread only.
class AccountWriter : public QObject
{
    Q_OBJECT

public:
    AccountWriter(const AccountWriterParts &parts, QObject *parent);

    // The credential-store key of a CalDAV-family account's password.
    static QString passwordKey(const QString &accountId);
    // The settings key of a move of the account that waits for the user's yes, and the
    // credential-store key of the password that came with it.
    static QString heldMoveKey(const QString &accountId);
    static QString heldPasswordKey(const QString &accountId);

    // Whether the account counts as connected by this device: anything but an account that
    // waits for its first yes (a held move counts as connected).
    bool isConnected(const Account &account) const;
    // Whether a change of `before` into `after` moves the account (see the class comment).
    bool isMove(const Account &before, const Account &after) const;

    // Adds a new account with the hosts confirmed for it, the user's yes to plain http and the
    // calendars found for it; false when the row could not be stored.
    bool add(const Account &account, const QList<QUrl> &confirmedOrigins, bool plainHttpAllowed,
             const QList<CalDavParse::DiscoveredCalendar> &calendars, int *calendarsAdded = nullptr);

    // Applies the change to the account as stored now, unless a field it sets was changed
    // meanwhile (see AccountChange::overwrite), or the account is gone.
    AccountWrite change(const AccountChange &change);
    // What `change` would find changed meanwhile now, without writing; none for a gone account.
    QList<AccountField> conflicts(const AccountChange &change) const;

    // Removes the account in one step: its row (a tombstone for the settings bucket) with its
    // calendars, its password and held move, the hosts confirmed for it, the yes to plain http
    // and its sign-ins. False when the row could not be removed.
    bool remove(const QString &accountId);
    // Makes a removed account live again (its calendars went with the removal).
    bool restore(const QString &accountId);
    // Puts the accounts in this order.
    bool reorder(const QStringList &ids);
    // Drops the row of an account removed here once the settings bucket took its removal.
    bool reapTombstone(const QString &accountId);

    // Every password below is stored with the login it belongs to (AccountPassword): the server
    // and user of `login`, an account row whose id names the account. Readers use it only while
    // the account has that login.

    // Stores the password typed for `login`; `done` (may be empty) gets what the store said, on
    // the GUI thread (not at all once `context` is gone). What it returns takes the write back.
    std::shared_ptr<VelAccount::ReplacedSecret>
    storePassword(QObject *context, const Account &login, const QString &password,
                  std::function<void(VelAccount::TokenStore::SaveFailure)> done);
    // Puts back the password a `storePassword` replaced, while the store still holds the one it
    // wrote (a password written since stays).
    void takeBackPassword(const std::shared_ptr<VelAccount::ReplacedSecret> &stored);
    // Stores the password received for `login` unless the store holds it already.
    void updatePassword(const Account &login, const QString &password);
    // Takes a password stored for an account that turned out to be gone back out of the store.
    void removePassword(const QString &accountId);
    // Keeps another device's settings record of the account (without its password), which would
    // move it, until the user's yes, with the password that came with it (empty: none).
    void holdMove(const QString &accountId, const QJsonObject &record, const QString &password);
    // The record of the account's move that waits for the user's yes, if any.
    std::optional<QJsonObject> heldMove(const QString &accountId) const;
    // Keeps the password that came with a held move to `login`, beside the account's. An empty
    // one keeps the password held before: a record without one tells nothing of it.
    void holdMovePassword(const Account &login, const QString &password);
    // The user's yes was applied: forgets the held record and makes the held password the
    // account's (a missing one leaves the account's as it is); `done` (may be empty) follows on
    // the GUI thread.
    void takeHeldMove(QObject *context, const QString &accountId, std::function<void()> done);
    // Forgets a held move and the password that came with it.
    void dropHeldMove(const QString &accountId);

signals:
    // The account went (`remove`): whatever else is kept for it may go too.
    void accountRemoved(const QString &accountId);

private:
    std::shared_ptr<VelAccount::TokenStore> openStore() const;
    bool holdsMove(const QString &accountId) const;
    QList<AccountField> conflictsWith(const AccountChange &change, const Account &stored) const;

    AccountWriterParts m_parts;
};
