#pragma once

#include "cloudsync/cloudsyncstores.h"
#include "provider/providersyncparts.h"
#include "storage/account.h"
#include "storage/calendar.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AccountWriter;
struct AccountPatch;
class CalDavClient;
class QTimer;

namespace VelAccount {
class ApiClient;
class TokenStore;
} // namespace VelAccount

namespace Velmora {

class CalendarKeyIndex;

// What the settings-bucket sync reads, writes and asks; nothing is owned.
struct ConfigSyncParts
{
    // Uses database, accounts, calendars, events, tasks, preferences, filterRules, views and
    // templates.
    CloudSyncStores stores;
    // The writer of accounts, their passwords and the hosts confirmed for them; required.
    AccountWriter *accountWriter = nullptr;
    VelAccount::ApiClient *syncApi = nullptr;  // null: no run starts
    // Whether the user is signed in to the maker's service; nothing is sent otherwise.
    std::function<bool()> isSignedIn;
    // The credential store of this program, or null when there is none.
    std::function<std::unique_ptr<VelAccount::TokenStore>()> openCredentialStore;
    // Sets a request client up for a stored CalDAV-family account with its password.
    std::function<void(CalDavClient *client, const Account &account, const QString &password)> configureCalDavClient;
    // Google and Microsoft: their tokens, sign-in clients and API bases. Without tokens, a
    // pulled account of theirs is marked "Sign in required".
    ProviderSyncParts google;
    ProviderSyncParts microsoft;
};

// Keeps the user's settings bucket on the maker's sync service in step with this device: a
// run pushes the whole local configuration (filter rules, calendar groups, templates, accounts
// with their CalDAV passwords, calendar preferences, the first day of the week), then pulls
// and applies what changed since the last pull. The newer change wins; pulled rows keep the
// change time they came with. An account that would make this device talk to a server it did
// not talk to before waits for the user's yes (`connectAccount`); a pulled deletion never
// removes the service account or an account holding unsent changes. One run at a time, only
// while signed in; a request during a run gives one more run after it. A run belongs to the
// sign-in it started under: a reply that arrives after a sign-out or another sign-in ends it
// with nothing applied. GUI thread only.
class ConfigSyncService : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Syncing, Error, SignInRequired };
    Q_ENUM(State)

    static constexpr int autoSyncIntervalMs = 300000;
    static constexpr int mutationDelayMs = 2000;

    ConfigSyncService(const ConfigSyncParts &parts, QObject *parent);

    State state() const { return m_state; }
    bool isRunning() const { return m_running; }
    // Why the last push failed, until a push succeeds; empty when it did. A run whose push
    // failed ends in `Error` even when its pull succeeded.
    QString pushFailure() const { return m_pushFailure; }

    bool syncFiltersEnabled() const;
    bool syncViewsEnabled() const;
    bool syncTemplatesEnabled() const;
    bool syncAccountsEnabled() const;
    bool syncSettingsEnabled() const;

    // Where an account waiting for "Confirm connection" would connect: the server's host, the
    // user name and the other hosts its home set, principal and placeholder calendars name
    // (each with the port when the address gives one), which get the password too once the user
    // says yes; none when the account does not wait. `origins`: the server's origin first, then
    // one per other host, as the yes confirms them.
    struct Connection
    {
        QString host;
        QString username;
        QStringList otherHosts = {};
        QList<QUrl> origins = {};

        bool operator==(const Connection &) const = default;
    };
    std::optional<Connection> pendingConnection(const QString &accountId) const;
    // The user's yes to an account waiting for "Confirm connection": the addresses another
    // device gave it take effect (its record applies over the account as stored now; a field
    // changed here since the move was held keeps its value), the other hosts of its home set
    // and principal become hosts confirmed for it, the state goes, the account's calendars are
    // looked up on its server (when it moved or has none but placeholders), then a full sync is
    // asked for.
    // With `asked`, the yes holds only while the account would still connect there: when a
    // pull changed where meanwhile, nothing happens and the account keeps waiting.
    void connectAccount(const QString &accountId, const std::optional<Connection> &asked = std::nullopt);

    // Forgets what is kept for an account removed on this device: a move waiting for the user's
    // yes with the password that came with it, and a lookup waiting for the keyring.
    void forgetAccount(const QString &accountId);

public slots:
    void syncNow();
    // A run 2000 ms after the last of a burst of calls (only while signed in).
    void syncOnMutation();
    void startAutoSync();
    void stopAutoSync();

signals:
    void stateChanged(Velmora::ConfigSyncService::State state);
    // Accounts or calendars arrived: a full sync of every account should follow.
    void syncWanted();

private:
    struct PullApply;

    void setState(State state);
    bool isSignedIn() const;
    std::unique_ptr<VelAccount::TokenStore> openCredentialStore() const;
    void endRun();
    // Ends the run without applying anything when the user signed out or another sign-in took
    // over since it started: its replies are about the earlier user's bucket.
    bool dropsRunOfEarlierSignIn();

    // Reads the passwords the push carries off the GUI thread, then pushes.
    void runPush();
    // Pushes the local records; `passwords`: account id -> the password read for its row now.
    void pushWithPasswords(const QHash<QString, QString> &passwords);
    void onPushReply(bool ok, int status, const QJsonObject &body, const QStringList &reapIds);
    void runPull();
    void onPullReply(bool ok, int status, const QJsonObject &body);
    // Applies preferences, rules, groups, templates and the first day of the week, then stores
    // the cursor, all in one transaction, and ends the run.
    void applyRemainingAndFinish(const QJsonArray &changes, const QJsonObject &body);
    void applyRemainingChanges(const QJsonArray &changes, PullApply &pull);

    bool applyCalDavAccountChange(const QJsonObject &data, QString *discoverId, PullApply &pull);
    void applyWebcalCalendarChange(const QJsonObject &data, PullApply &pull);
    bool applyOAuthAccountChange(const QJsonObject &data, QString *discoverId, PullApply &pull);
    // `byKey` holds the live calendars by canonical key and follows the writes.
    void applyCalendarPreferenceChange(const QJsonObject &data, QHash<QString, Calendar> &byKey, PullApply &pull);
    // Whether a pulled record keeps within the bounds of its fields; a refused one is logged.
    bool isAcceptable(const QString &type, const QJsonObject &data) const;
    void logRefusal(const QString &type, const QJsonObject &data, const QString &reason) const;
    // Writes the sync's own note on an account (its state, its last failure) through the account
    // writer, over the row as stored; true when the row changed.
    bool recordOnAccount(const Account &account, const AccountPatch &patch);
    // Records on the account that looking up its calendars failed, for the account list.
    void markDiscoveryFailed(const QString &accountId, const QString &reason);
    void applyFilterRuleChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys, PullApply &pull);
    void applyCalendarViewChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys, PullApply &pull);
    void applyEventTemplateChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys, PullApply &pull);
    void applyInitialSettingChange(const QJsonObject &data, PullApply &pull);
    // Removes a pulled account's deletion unless it is the service account or holds changes
    // not sent yet (those are marked "Removed on another device").
    void applyAccountDeletion(const Account &account, const QJsonObject &data, PullApply &pull);
    std::optional<Account> findLiveAccount(const QString &id) const;
    // The live account as the pull's apply read it (the accounts are read once per pass).
    std::optional<Account> liveAccountOf(const QString &id, PullApply &pull) const;
    bool hasUnsentChanges(const QString &accountId) const;

    void runPostAccountDiscovery(const QStringList &accountIds, const QJsonArray &changes, const QJsonObject &body);
    // Reads the CalDAV account's password off the GUI thread, then looks up its calendars with
    // it while the account is still the row it was read for (one changed meanwhile is read again
    // up to `rereads` times). No password: "Password missing"; a keyring that did not answer or
    // stayed locked marks nothing and says so, and the next pull looks the calendars up again.
    void discoverCalDavAccount(const Account &account, const std::function<void()> &done, int rereads = 1);
    // The read of the account's password for its discovery, off the GUI thread.
    void readPasswordAndDiscover(const Account &account, std::shared_ptr<VelAccount::TokenStore> store,
                                 const std::function<void()> &done, int rereads);
    void runCalDavDiscovery(const Account &account, const QString &password, const std::function<void()> &done);
    // Lists a Google or Microsoft account's calendars with the tokens this device holds (renewed
    // when needed) and adopts or adds them; "Sign in required" when that fails, but not when the
    // keyring did not answer or stayed locked (then as for CalDAV above).
    void discoverGoogleAccount(const Account &account, const std::function<void()> &done);
    void discoverMicrosoftAccount(const Account &account, const std::function<void()> &done);
    template<class Service, class Client, class Discovered>
    void discoverProviderAccount(const ProviderSyncParts &parts, const Account &account, const char *label,
                                 const std::function<void()> &done,
                                 std::function<Calendar(const Discovered &)> toCalendar);
    // Adopts (same provider id as URL) or adds one listed calendar of the account; true when it
    // was added.
    bool applyProviderCalendar(const QString &accountId, AccountKind type, const Calendar &listed);
    // Says on the account that its calendars wait for a keyring that did not answer (or is
    // locked) and keeps it for the next pull's lookup; its state stays.
    void noteKeyringSilent(const QString &accountId, bool locked);
    // The keyring answered for the account: its calendars no longer wait for it.
    void keyringAnswered(const QString &accountId);
    // Sets the account's state and clears its last sync's failure message.
    void setAccountState(const QString &accountId, AccountState state);
    // Keeps a pulled record that moves an account to another host until the user agrees.
    void holdAccountMove(const Account &account, const QJsonObject &data, PullApply &pull);
    // The record of the account's move that waits for the user's yes, if any.
    std::optional<QJsonObject> heldMoveOf(const QString &accountId) const;
    // The hosts confirmed for the account, while a record with these addresses keeps it at the
    // address they were confirmed for; none otherwise.
    QList<QUrl> confirmedWhileKept(const std::optional<Account> &account, const QString &serverUrl,
                                   const QString &username) const;

    void onPreferenceChanged(const QString &key);

    ConfigSyncParts m_parts;
    QTimer *m_autoSyncTimer;
    QTimer *m_debounceTimer;
    State m_state = State::Idle;
    bool m_running = false;
    bool m_runAgain = false;
    bool m_applying = false;
    quint64 m_runSession = 0;  // the sign-in the running run's requests belong to
    QString m_pushFailure;
};

} // namespace Velmora
