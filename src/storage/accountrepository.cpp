#include "storage/accountrepository.h"

#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqltransaction.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"
#include "storage/storedtext.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

namespace {

const QString columns = QStringLiteral(
    "id, name, type, server_url, username, calendar_home_set, principal_url, sync_interval_minutes, "
    "last_sync_time, last_sync_error, enabled, color, exclude_from_sync, trusted_cert_sha256, "
    "pending_cert_sha256, created_at, updated_at, deleted_at");

Account accountFromQuery(const QSqlQuery &query)
{
    Account account;
    account.id = query.value(0).toString();
    account.name = query.value(1).toString();
    const QString typeText = query.value(2).toString();
    account.type = accountKindFromText(typeText);
    if (account.type == AccountKind::Unknown)
        account.unknownTypeText = typeText;
    account.serverUrl = query.value(3).toString();
    account.username = query.value(4).toString();
    account.calendarHomeSet = query.value(5).toString();
    account.principalUrl = query.value(6).toString();
    account.syncIntervalMinutes = query.value(7).toInt();
    account.lastSyncTime = SqlValues::parseOptionalTime(query.value(8));
    const QString errorText = query.value(9).toString();
    account.state = accountStateFromText(errorText);
    if (account.state == AccountState::None)
        account.lastSyncError = errorText;
    account.enabled = query.value(10).toInt() != 0;
    account.color = query.value(11).toString();
    account.excludeFromSync = query.value(12).toInt() != 0;
    account.trustedCertSha256 = query.value(13).toString();
    account.pendingCertSha256 = query.value(14).toString();
    account.createdAt = SqlValues::parseTime(query.value(15));
    account.updatedAt = SqlValues::parseTime(query.value(16));
    account.deletedAt = SqlValues::parseOptionalTime(query.value(17));
    return account;
}

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Scheme and host in lower case, the port unless it is the scheme's default, and the decoded
// path without trailing "/"; user, query and fragment are dropped. Text that is not a URL with
// a host is only trimmed.
QString normalizeUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QUrl url(trimmed);
    if (!url.isValid() || url.host().isEmpty())
        return withoutTrailingSlashes(trimmed);
    const QString scheme = url.scheme().toLower();
    QString result = scheme + QStringLiteral("://") + url.host(QUrl::FullyDecoded).toLower();
    const int port = url.port();
    const bool defaultPort = (scheme == QLatin1String("https") && port == 443)
                             || (scheme == QLatin1String("http") && port == 80);
    if (port != -1 && !defaultPort)
        result += QLatin1Char(':') + QString::number(port);
    result += withoutTrailingSlashes(url.path(QUrl::FullyDecoded));
    return result;
}

QString hostOf(const QString &serverUrl)
{
    return QUrl(serverUrl.trimmed()).host().toLower();
}

bool sameAccountIdentity(const QString &serverUrlA, const QString &homeSetA, const QString &principalA,
                         const QString &serverUrlB, const QString &homeSetB, const QString &principalB)
{
    const QString homeSet = normalizeUrl(homeSetA);
    if (!homeSet.isEmpty() && homeSet == normalizeUrl(homeSetB))
        return true;
    const QString principal = normalizeUrl(principalA);
    if (!principal.isEmpty() && principal == normalizeUrl(principalB))
        return true;
    const QString server = normalizeUrl(serverUrlA);
    if (!server.isEmpty() && server == normalizeUrl(serverUrlB))
        return true;
    const QString host = hostOf(serverUrlA);
    return !host.isEmpty() && host == hostOf(serverUrlB);
}

bool sameAccountIdentity(const Account &a, const Account &b)
{
    return sameAccountIdentity(a.serverUrl, a.calendarHomeSet, a.principalUrl, b.serverUrl, b.calendarHomeSet,
                               b.principalUrl);
}

} // namespace

AccountRepository::AccountRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

QList<Account> AccountRepository::select(const QString &condition, const QVariantList &values) const
{
    return SqlStatements::selectRecords<Account>(
        m_database->connection(), QStringLiteral("SELECT %1 FROM accounts %2").arg(columns, condition), values,
        accountFromQuery);
}

QList<Account> AccountRepository::getAll() const
{
    return select(QStringLiteral("WHERE deleted_at IS NULL ORDER BY sort_order, name"));
}

QList<Account> AccountRepository::getAllIncludingDeleted() const
{
    return select(QStringLiteral("ORDER BY sort_order, name"));
}

std::optional<Account> AccountRepository::getById(const QString &id) const
{
    const QList<Account> found = select(QStringLiteral("WHERE id = ? AND deleted_at IS NULL"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<Account> AccountRepository::getByIdentity(AccountKind type, const QString &username,
                                                         const QString &serverUrl, const QString &calendarHomeSet,
                                                         const QString &principalUrl) const
{
    if (username.isEmpty())
        return std::nullopt;
    const QList<Account> candidates = select(QStringLiteral("WHERE type = ? AND username = ? AND deleted_at IS NULL"),
                                             {accountKindText(type), username});
    for (const Account &candidate : candidates) {
        if (sameAccountIdentity(serverUrl, calendarHomeSet, principalUrl, candidate.serverUrl,
                                candidate.calendarHomeSet, candidate.principalUrl))
            return candidate;
    }
    return std::nullopt;
}

bool AccountRepository::insert(const Account &account)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "INSERT INTO accounts (id, name, type, server_url, username, calendar_home_set, principal_url, "
        "sync_interval_minutes, last_sync_time, last_sync_error, enabled, color, exclude_from_sync, "
        "trusted_cert_sha256, pending_cert_sha256, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(account.id);
    query.addBindValue(account.name);
    query.addBindValue(accountTypeText(account));
    query.addBindValue(account.serverUrl);
    query.addBindValue(account.username);
    query.addBindValue(account.calendarHomeSet);
    query.addBindValue(account.principalUrl);
    query.addBindValue(account.syncIntervalMinutes);
    query.addBindValue(SqlValues::timeValue(account.lastSyncTime));
    query.addBindValue(lastSyncErrorText(account));
    query.addBindValue(account.enabled ? 1 : 0);
    query.addBindValue(account.color);
    query.addBindValue(account.excludeFromSync ? 1 : 0);
    query.addBindValue(account.trustedCertSha256);
    query.addBindValue(account.pendingCertSha256);
    // A record without timestamps is created now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    query.addBindValue(SqlValues::timeValue(account.createdAt.isValid() ? account.createdAt : now));
    query.addBindValue(SqlValues::timeValue(account.updatedAt.isValid() ? account.updatedAt : now));
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "AccountRepository::insert failed:" << query.lastError().text();
        return false;
    }
    emit accountsChanged();
    return true;
}

bool AccountRepository::update(const Account &account, ChangeTime changeTime)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "UPDATE accounts SET name = ?, type = ?, server_url = ?, username = ?, calendar_home_set = ?, "
        "principal_url = ?, sync_interval_minutes = ?, last_sync_time = ?, last_sync_error = ?, enabled = ?, "
        "color = ?, exclude_from_sync = ?, trusted_cert_sha256 = ?, pending_cert_sha256 = ?, updated_at = ? "
        "WHERE id = ?"));
    query.addBindValue(account.name);
    query.addBindValue(accountTypeText(account));
    query.addBindValue(account.serverUrl);
    query.addBindValue(account.username);
    query.addBindValue(account.calendarHomeSet);
    query.addBindValue(account.principalUrl);
    query.addBindValue(account.syncIntervalMinutes);
    query.addBindValue(SqlValues::timeValue(account.lastSyncTime));
    query.addBindValue(lastSyncErrorText(account));
    query.addBindValue(account.enabled ? 1 : 0);
    query.addBindValue(account.color);
    query.addBindValue(account.excludeFromSync ? 1 : 0);
    query.addBindValue(account.trustedCertSha256);
    query.addBindValue(account.pendingCertSha256);
    query.addBindValue(changeTime == ChangeTime::Now ? QVariant(SqlValues::nowText()) : SqlValues::timeValue(account.updatedAt));
    query.addBindValue(account.id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "AccountRepository::update failed:" << query.lastError().text();
        return false;
    }
    emit accountsChanged();
    return true;
}

bool AccountRepository::remove(const QString &id)
{
    SqlTransaction transaction(m_database->connection());
    if (!transaction.isActive()) {
        qCWarning(lcStorage).noquote() << "AccountRepository::remove failed:" << transaction.error();
        return false;
    }
    if (!softDeleteWithCalendars(id))
        return false;
    if (!transaction.commit()) {
        qCWarning(lcStorage).noquote() << "AccountRepository::remove failed:" << transaction.error();
        return false;
    }
    emit accountsChanged();
    return true;
}

bool AccountRepository::restore(const QString &id)
{
    if (!SqlStatements::runStatement(
            m_database->connection(),
            QStringLiteral("UPDATE accounts SET deleted_at = NULL, updated_at = ? WHERE id = ? AND deleted_at IS NOT NULL"),
            {SqlValues::nowText(), id}, "AccountRepository::restore failed:"))
        return false;
    emit accountsChanged();
    return true;
}

bool AccountRepository::softDeleteWithCalendars(const QString &id)
{
    const QString now = SqlValues::nowText();
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("UPDATE accounts SET deleted_at = ?, updated_at = ? WHERE id = ?"));
    query.addBindValue(now);
    query.addBindValue(now);
    query.addBindValue(id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "AccountRepository::remove failed:" << query.lastError().text();
        return false;
    }
    return cascadeDeleteCalendars(id);
}

bool AccountRepository::cascadeDeleteCalendars(const QString &accountId)
{
    const QString eventsOfAccount =
        QStringLiteral("SELECT id FROM events WHERE calendar_id IN (SELECT id FROM calendars WHERE account_id = ?)");
    const QString tasksOfAccount =
        QStringLiteral("SELECT id FROM tasks WHERE calendar_id IN (SELECT id FROM calendars WHERE account_id = ?)");
    const QString calendarsOfAccount = QStringLiteral("SELECT id FROM calendars WHERE account_id = ?");
    const QStringList statements = {
        QStringLiteral("DELETE FROM attendees WHERE event_id IN (%1)").arg(eventsOfAccount),
        QStringLiteral("DELETE FROM attachments WHERE event_id IN (%1)").arg(eventsOfAccount),
        QStringLiteral("DELETE FROM reminders WHERE event_id IN (%1)").arg(eventsOfAccount),
        QStringLiteral("DELETE FROM task_reminders WHERE task_id IN (%1)").arg(tasksOfAccount),
        QStringLiteral("DELETE FROM events WHERE calendar_id IN (%1)").arg(calendarsOfAccount),
        QStringLiteral("DELETE FROM tasks WHERE calendar_id IN (%1)").arg(calendarsOfAccount),
        QStringLiteral("DELETE FROM calendars WHERE account_id = ?"),
    };
    for (const QString &statement : statements) {
        QSqlQuery query(m_database->connection());
        query.prepare(statement);
        query.addBindValue(accountId);
        if (!query.exec()) {
            qCWarning(lcStorage).noquote() << "AccountRepository::cascadeDeleteCalendars failed:"
                                 << query.lastError().text() + QStringLiteral("\n  ") + statement;
            return false;
        }
    }
    return true;
}

int AccountRepository::removeRow(const QString &id)
{
    const int removed = SqlStatements::runCountedStatement(
        m_database->connection(), QStringLiteral("DELETE FROM accounts WHERE id = ?"), {id},
        "AccountRepository::removeRow failed:");
    if (removed > 0)
        emit accountsChanged();
    return removed;
}

bool AccountRepository::reapTombstone(const QString &id)
{
    return SqlStatements::runStatement(m_database->connection(),
                                       QStringLiteral("DELETE FROM accounts WHERE id = ? AND deleted_at IS NOT NULL"),
                                       {id}, "AccountRepository::reapTombstone failed:");
}

bool AccountRepository::reorder(const QStringList &ids)
{
    if (ids.isEmpty())
        return true;
    if (!SqlStatements::writeSortOrder(m_database->connection(),
                                       QStringLiteral("UPDATE accounts SET sort_order = ?, updated_at = ? WHERE id = ?"),
                                       ids))
        return false;
    emit accountsChanged();
    return true;
}

int AccountRepository::mergeDuplicateAccounts()
{
    QList<Account> candidates;
    const QList<Account> all = getAllIncludingDeleted();
    for (const Account &account : all) {
        if (!account.deletedAt && isCalDavFamily(account.type) && !account.username.isEmpty())
            candidates.append(account);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Account &a, const Account &b) { return a.createdAt < b.createdAt; });

    int merged = 0;
    QList<Account> keepers;
    for (const Account &candidate : std::as_const(candidates)) {
        const auto keeper = std::find_if(keepers.cbegin(), keepers.cend(), [&](const Account &k) {
            return k.type == candidate.type && k.username == candidate.username && sameAccountIdentity(candidate, k);
        });
        if (keeper == keepers.cend()) {
            keepers.append(candidate);
            continue;
        }
        // One merge is one unit: the duplicate's calendars move (or go, when the keeper has
        // them already) and the duplicate becomes a tombstone, or nothing changes at all.
        SqlTransaction transaction(m_database->connection());
        if (!transaction.isActive())
            continue;
        if (!moveCalendars(candidate.id, keeper->id) || !softDeleteWithCalendars(candidate.id))
            continue;
        if (!transaction.commit()) {
            qCWarning(lcStorage).noquote() << "AccountRepository::mergeDuplicateAccounts failed:" << transaction.error();
            continue;
        }
        ++merged;
        emit accountsChanged();
    }
    return merged;
}

bool AccountRepository::moveCalendars(const QString &duplicateId, const QString &keeperId)
{
    QSet<QString> keeperUrls;
    QSqlQuery keeperQuery(m_database->connection());
    keeperQuery.prepare(QStringLiteral("SELECT url FROM calendars WHERE account_id = ? AND deleted_at IS NULL"));
    keeperQuery.addBindValue(keeperId);
    if (!keeperQuery.exec())
        return false;
    while (keeperQuery.next())
        keeperUrls.insert(normalizeUrl(keeperQuery.value(0).toString()));

    QList<QPair<QString, QString>> duplicateCalendars;
    QSqlQuery duplicateQuery(m_database->connection());
    duplicateQuery.prepare(QStringLiteral("SELECT id, url FROM calendars WHERE account_id = ? AND deleted_at IS NULL"));
    duplicateQuery.addBindValue(duplicateId);
    if (!duplicateQuery.exec())
        return false;
    while (duplicateQuery.next())
        duplicateCalendars.append({duplicateQuery.value(0).toString(), duplicateQuery.value(1).toString()});

    for (const auto &[calendarId, url] : std::as_const(duplicateCalendars)) {
        const QString normalized = normalizeUrl(url);
        if (!normalized.isEmpty() && keeperUrls.contains(normalized)) {
            if (!CalendarRepository::deleteDeep(m_database, calendarId))
                return false;
            continue;
        }
        QSqlQuery move(m_database->connection());
        move.prepare(QStringLiteral("UPDATE calendars SET account_id = ? WHERE id = ?"));
        move.addBindValue(keeperId);
        move.addBindValue(calendarId);
        if (!move.exec()) {
            qCWarning(lcStorage).noquote() << "AccountRepository::moveCalendars failed:" << move.lastError().text();
            return false;
        }
        keeperUrls.insert(normalized);
    }
    return true;
}
