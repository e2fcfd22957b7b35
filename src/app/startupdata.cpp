#include "app/startupdata.h"

#include "app/applogging.h"
#include "cloudsync/calendaridentity.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"

#include <QDateTime>
#include <QSet>

namespace {

const QString localAccountId = QStringLiteral("personal-local-account");
const QString personalCalendarId = QStringLiteral("velmora-personal-default");
const QString sampleAccountId = QStringLiteral("sample-account");

const char syncEnabledGuardKey[] = "migrations/velSyncEnabledDefaultV1";
const char accountRenamedGuardKey[] = "migrations/velAccountRenamedV1";

// A local account removed as a tombstone keeps its id and would block inserting it again on
// every start; bring it back instead.
bool reviveLocalAccount(AccountRepository &accounts)
{
    const QList<Account> all = accounts.getAllIncludingDeleted();
    for (const Account &account : all) {
        if (account.id != localAccountId || !account.deletedAt)
            continue;
        if (!accounts.restore(localAccountId))
            return false;
        qCInfo(lcApp).noquote() << "[Startup] restored the soft-deleted local account";
        return true;
    }
    return false;
}

void excludeSampleDataFromSync(AccountRepository &accounts)
{
    std::optional<Account> sample = accounts.getById(sampleAccountId);
    if (!sample || sample->excludeFromSync)
        return;
    sample->excludeFromSync = true;
    sample->updatedAt = QDateTime::currentDateTimeUtc();
    if (accounts.update(*sample))
        qCInfo(lcApp).noquote() << "[Startup] excluded Sample Data from sync";
}

void migrateVelSyncEnabledDefault(PreferencesRepository &preferences, AccountRepository &accounts,
                                  CalendarRepository &calendars)
{
    if (preferences.getBool(QString::fromLatin1(syncEnabledGuardKey), false))
        return;
    int enabled = 0;
    for (Calendar calendar : calendars.getAll()) {
        if (calendar.syncEnabled)
            continue;
        const std::optional<Account> account = accounts.getById(calendar.accountId);
        if (!account || account->type != AccountKind::Velmora || account->excludeFromSync)
            continue;
        if (calendar.sharedWithMe || calendar.isReadOnly)
            continue;
        calendar.syncEnabled = true;
        calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (calendars.update(calendar))
            ++enabled;
    }
    if (enabled > 0)
        qCInfo(lcApp).noquote() << "[Startup] enabled Velmora sync on" << enabled << "existing calendar(s)";
    preferences.setBool(QString::fromLatin1(syncEnabledGuardKey), true);
}

void migrateVelAccountRenamed(PreferencesRepository &preferences, AccountRepository &accounts)
{
    if (preferences.getBool(QString::fromLatin1(accountRenamedGuardKey), false))
        return;
    std::optional<Account> account = accounts.getById(localAccountId);
    if (!account)
        return; // runs again at the next start
    const QString oldName = account->name;
    if (account->type == AccountKind::Velmora
        && (oldName == u"On This Device" || oldName == u"On this device" || oldName == u"Personal")) {
        account->name = QStringLiteral("Velmora");
        if (accounts.update(*account))
            qCInfo(lcApp).noquote() << "[Startup] renamed" << ('"' + oldName + '"') << "account to Velmora";
    }
    preferences.setBool(QString::fromLatin1(accountRenamedGuardKey), true);
}

} // namespace

void ensureLocalAccountAndCalendar(AccountRepository &accounts, CalendarRepository &calendars)
{
    const bool hasAccount = accounts.getById(localAccountId).has_value();
    const bool hasCalendar = calendars.getById(personalCalendarId).has_value();
    if (hasAccount && hasCalendar)
        return;

    const QList<Calendar> deleted = calendars.getDeleted();
    for (const Calendar &calendar : deleted) {
        if (calendar.id != personalCalendarId)
            continue;
        if (calendars.restore(personalCalendarId)) {
            // A revived calendar must belong to a live account to be seen at all.
            if (calendar.accountId == localAccountId && !hasAccount)
                reviveLocalAccount(accounts);
            qCInfo(lcApp).noquote()
                << "[Startup] revived tombstoned Personal calendar: the device had no calendar left to write to";
            return;
        }
        break;
    }

    QSet<QString> velmoraAccountIds;
    for (const Account &account : accounts.getAll()) {
        if (account.type == AccountKind::Velmora)
            velmoraAccountIds.insert(account.id);
    }
    for (const Calendar &calendar : calendars.getAll()) {
        if (velmoraAccountIds.contains(calendar.accountId))
            return;
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!hasAccount && !reviveLocalAccount(accounts)) {
        Account account;
        account.id = localAccountId;
        account.name = QStringLiteral("Velmora");
        account.type = AccountKind::Velmora;
        account.syncIntervalMinutes = 0;
        account.enabled = true;
        account.color = QStringLiteral("#4CAF50");
        account.excludeFromSync = false;
        account.createdAt = now;
        account.updatedAt = now;
        if (!accounts.insert(account)) {
            qCWarning(lcApp).noquote() << "Failed to seed local account";
            return;
        }
    }

    if (!hasCalendar) {
        Calendar calendar;
        calendar.id = personalCalendarId;
        calendar.accountId = localAccountId;
        calendar.url = QStringLiteral("local://calendar/velmora-personal-default");
        calendar.name = QStringLiteral("Personal");
        calendar.color = QStringLiteral("#4285F4");
        calendar.timezone = QStringLiteral("UTC");
        calendar.isVisible = true;
        calendar.isReadOnly = false;
        calendar.isDefault = true;
        // Local calendars take tasks as well (the schema migration gives existing ones VTODO);
        // seeding events only would leave a new device without a calendar for tasks.
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.allowTasksOverride = false;
        calendar.sortOrder = 0;
        calendar.canonicalKey = canonicalCalendarKey(AccountKind::Velmora, calendar.url).value_or(QString());
        calendar.syncEnabled = true;
        calendar.isShared = false;
        calendar.sharedWithMe = false;
        calendar.createdAt = now;
        calendar.updatedAt = now;
        if (!calendars.insert(calendar))
            qCWarning(lcApp).noquote() << "Failed to seed Personal calendar";
    }
}

void prepareStartupData(PreferencesRepository &preferences, AccountRepository &accounts, CalendarRepository &calendars,
                        bool localCalendarWaits)
{
    if (!localCalendarWaits)
        ensureLocalAccountAndCalendar(accounts, calendars);
    excludeSampleDataFromSync(accounts);
    migrateVelSyncEnabledDefault(preferences, accounts, calendars);
    migrateVelAccountRenamed(preferences, accounts);
}
