#include "storage/calendarrepository.h"

#include "storage/calendarpalette.h"
#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqltransaction.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

const QString columns = QStringLiteral(
    "id, account_id, url, name, description, color, timezone, is_visible, is_read_only, is_default, "
    "ctag, sync_token, delta_sync_token, supported_components, sort_order, canonical_key, sync_enabled, "
    "is_shared, shared_with_me, last_sync_error, created_at, updated_at, allow_tasks_override, deleted_at");

const QString fallbackColor = QStringLiteral("#4285F4");

Calendar calendarFromQuery(const QSqlQuery &query)
{
    Calendar calendar;
    calendar.id = query.value(0).toString();
    calendar.accountId = query.value(1).toString();
    calendar.url = query.value(2).toString();
    calendar.name = query.value(3).toString();
    calendar.description = query.value(4).toString();
    calendar.color = CalendarRepository::normalizeColor(query.value(5).toString());
    calendar.timezone = query.value(6).toString();
    calendar.isVisible = query.value(7).toInt() != 0;
    calendar.isReadOnly = query.value(8).toInt() != 0;
    calendar.isDefault = query.value(9).toInt() != 0;
    calendar.ctag = query.value(10).toString();
    calendar.syncToken = query.value(11).toString();
    calendar.deltaSyncToken = query.value(12).toString();
    calendar.supportedComponents = query.value(13).toString();
    calendar.sortOrder = query.value(14).toInt();
    calendar.canonicalKey = query.value(15).toString();
    calendar.syncEnabled = query.value(16).toInt() != 0;
    calendar.isShared = query.value(17).toInt() != 0;
    calendar.sharedWithMe = query.value(18).toInt() != 0;
    calendar.lastSyncError = query.value(19).toString();
    calendar.createdAt = SqlValues::parseTime(query.value(20));
    calendar.updatedAt = SqlValues::parseTime(query.value(21));
    calendar.allowTasksOverride = query.value(22).toInt() != 0;
    if (!query.value(23).toString().isEmpty())
        calendar.deletedAt = SqlValues::parseTime(query.value(23));
    return calendar;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

CalendarRepository::CalendarRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

QString CalendarRepository::normalizeColor(const QString &color)
{
    const QString given = givenColor(color);
    return given.isEmpty() ? fallbackColor : given;
}

QString CalendarRepository::givenColor(const QString &color)
{
    const QString trimmed = color.trimmed();
    const QString digits = trimmed.startsWith(QLatin1Char('#')) ? trimmed.mid(1) : trimmed;
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return QString();
    for (const QChar c : digits) {
        if (!isHexDigit(c))
            return QString();
    }
    return QLatin1Char('#') + digits;
}

QList<Calendar> CalendarRepository::select(const QString &condition, const QString &boundValue) const
{
    const QVariantList values = boundValue.isNull() ? QVariantList() : QVariantList{boundValue};
    return SqlStatements::selectRecords<Calendar>(
        m_database->connection(), QStringLiteral("SELECT %1 FROM calendars %2").arg(columns, condition), values,
        calendarFromQuery);
}

QList<Calendar> CalendarRepository::getAll() const
{
    return select(QStringLiteral("WHERE deleted_at IS NULL ORDER BY sort_order, name"));
}

QList<Calendar> CalendarRepository::getForAccount(const QString &accountId) const
{
    return select(QStringLiteral("WHERE account_id = ? AND deleted_at IS NULL ORDER BY sort_order, name"),
                  accountId.isNull() ? QStringLiteral("") : accountId);
}

std::optional<Calendar> CalendarRepository::getById(const QString &id) const
{
    const QList<Calendar> found = select(QStringLiteral("WHERE id = ? AND deleted_at IS NULL"),
                                         id.isNull() ? QStringLiteral("") : id);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<Calendar> CalendarRepository::getDeleted() const
{
    return select(QStringLiteral("WHERE deleted_at IS NOT NULL"));
}

bool CalendarRepository::writeBatch(const std::function<bool()> &writes)
{
    if (m_batchDepth > 0)
        return writes();
    SqlTransaction transaction(m_database->connection());
    if (!transaction.isActive())
        return false;
    ++m_batchDepth;
    m_batchChanged = false;
    const bool written = writes();
    --m_batchDepth;
    if (m_batchDepth == 0)
        m_colorUses.reset();
    const bool changed = std::exchange(m_batchChanged, false);
    if (!written) {
        transaction.rollback();
        return false;
    }
    if (!transaction.commit())
        return false;
    if (changed)
        emit calendarsChanged();
    return true;
}

void CalendarRepository::announce()
{
    m_colorUses.reset();
    if (m_batchDepth > 0)
        m_batchChanged = true;
    else
        emit calendarsChanged();
}

QString CalendarRepository::freeColor()
{
    if (!m_colorUses) {
        QHash<QString, int> uses;
        QSqlQuery query(m_database->connection());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT color, count(*) FROM calendars "
                                      "WHERE deleted_at IS NULL AND is_visible = 1 GROUP BY color"))) {
            while (query.next())
                uses.insert(query.value(0).toString(), query.value(1).toInt());
        } else {
            qCWarning(lcStorage).noquote() << "CalendarRepository: colours in use not read:" << query.lastError().text();
        }
        m_colorUses = std::move(uses);
    }
    return CalendarPalette::nextFreeColor(*m_colorUses);
}

bool CalendarRepository::insert(const Calendar &calendar)
{
    const QString color = calendar.color.trimmed().isEmpty() ? freeColor() : calendar.color;
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "INSERT INTO calendars (id, account_id, url, name, description, color, timezone, is_visible, "
        "is_read_only, is_default, ctag, sync_token, delta_sync_token, supported_components, sort_order, "
        "canonical_key, sync_enabled, is_shared, shared_with_me, last_sync_error, created_at, updated_at, "
        "allow_tasks_override) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(calendar.id);
    query.addBindValue(calendar.accountId);
    query.addBindValue(calendar.url);
    query.addBindValue(calendar.name);
    query.addBindValue(calendar.description);
    query.addBindValue(color);
    query.addBindValue(calendar.timezone);
    query.addBindValue(calendar.isVisible ? 1 : 0);
    query.addBindValue(calendar.isReadOnly ? 1 : 0);
    query.addBindValue(calendar.isDefault ? 1 : 0);
    query.addBindValue(calendar.ctag);
    query.addBindValue(calendar.syncToken);
    query.addBindValue(calendar.deltaSyncToken);
    query.addBindValue(calendar.supportedComponents);
    query.addBindValue(calendar.sortOrder);
    query.addBindValue(calendar.canonicalKey);
    query.addBindValue(calendar.syncEnabled ? 1 : 0);
    query.addBindValue(calendar.isShared ? 1 : 0);
    query.addBindValue(calendar.sharedWithMe ? 1 : 0);
    query.addBindValue(calendar.lastSyncError);
    // A record without timestamps is created now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    query.addBindValue(SqlValues::timeValue(calendar.createdAt.isValid() ? calendar.createdAt : now));
    query.addBindValue(SqlValues::timeValue(calendar.updatedAt.isValid() ? calendar.updatedAt : now));
    query.addBindValue(calendar.allowTasksOverride ? 1 : 0);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::insert failed:" << query.lastError().text();
        return false;
    }
    std::optional<QHash<QString, int>> colorUses = std::exchange(m_colorUses, std::nullopt);
    announce();
    if (colorUses && m_batchDepth > 0) {
        if (calendar.isVisible)
            ++(*colorUses)[color];
        m_colorUses = std::move(colorUses);
    }
    return true;
}

bool CalendarRepository::update(const Calendar &calendar, ChangeTime changeTime)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "UPDATE calendars SET account_id = ?, url = ?, name = ?, description = ?, color = ?, timezone = ?, "
        "is_visible = ?, is_read_only = ?, is_default = ?, ctag = ?, sync_token = ?, delta_sync_token = ?, "
        "supported_components = ?, sort_order = ?, canonical_key = ?, sync_enabled = ?, is_shared = ?, "
        "shared_with_me = ?, last_sync_error = ?, allow_tasks_override = ?, updated_at = ? WHERE id = ?"));
    query.addBindValue(calendar.accountId);
    query.addBindValue(calendar.url);
    query.addBindValue(calendar.name);
    query.addBindValue(calendar.description);
    query.addBindValue(calendar.color);
    query.addBindValue(calendar.timezone);
    query.addBindValue(calendar.isVisible ? 1 : 0);
    query.addBindValue(calendar.isReadOnly ? 1 : 0);
    query.addBindValue(calendar.isDefault ? 1 : 0);
    query.addBindValue(calendar.ctag);
    query.addBindValue(calendar.syncToken);
    query.addBindValue(calendar.deltaSyncToken);
    query.addBindValue(calendar.supportedComponents);
    query.addBindValue(calendar.sortOrder);
    query.addBindValue(calendar.canonicalKey);
    query.addBindValue(calendar.syncEnabled ? 1 : 0);
    query.addBindValue(calendar.isShared ? 1 : 0);
    query.addBindValue(calendar.sharedWithMe ? 1 : 0);
    query.addBindValue(calendar.lastSyncError);
    query.addBindValue(calendar.allowTasksOverride ? 1 : 0);
    query.addBindValue(changeTime == ChangeTime::Now ? QVariant(SqlValues::nowText()) : SqlValues::timeValue(calendar.updatedAt));
    query.addBindValue(calendar.id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::update failed:" << query.lastError().text();
        return false;
    }
    announce();
    return true;
}

bool CalendarRepository::updateSyncState(const QString &id, const QString &ctag, const QString &syncToken,
                                         const QString &lastSyncError)
{
    if (!SqlStatements::runStatement(m_database->connection(),
                                     QStringLiteral("UPDATE calendars SET ctag = ?, sync_token = ?, last_sync_error = ? "
                                                    "WHERE id = ?"),
                                     {ctag, syncToken, lastSyncError, id},
                                     "CalendarRepository::updateSyncState failed:"))
        return false;
    announce();
    return true;
}

bool CalendarRepository::updateSyncTokens(const QString &id, const std::optional<QString> &syncToken,
                                          const std::optional<QString> &deltaSyncToken)
{
    QStringList assignments;
    QVariantList values;
    if (syncToken) {
        assignments << QStringLiteral("sync_token = ?");
        values << *syncToken;
    }
    if (deltaSyncToken) {
        assignments << QStringLiteral("delta_sync_token = ?");
        values << *deltaSyncToken;
    }
    if (assignments.isEmpty())
        return true;
    return updateLiveRow(assignments.join(QStringLiteral(", ")), values, id,
                         "CalendarRepository::updateSyncTokens failed:");
}

bool CalendarRepository::updateServiceIdentity(const QString &id, const QString &url, const QString &canonicalKey)
{
    return updateLiveRow(QStringLiteral("url = ?, canonical_key = ?"), {url, canonicalKey}, id,
                         "CalendarRepository::updateServiceIdentity failed:");
}

bool CalendarRepository::updateDeltaSyncToken(const QString &id, const QString &deltaSyncToken)
{
    return updateLiveRow(QStringLiteral("delta_sync_token = ?"), {deltaSyncToken}, id,
                         "CalendarRepository::updateDeltaSyncToken failed:");
}

bool CalendarRepository::updateServiceFlags(const QString &id, bool syncEnabled, bool isReadOnly)
{
    return updateLiveRow(QStringLiteral("sync_enabled = ?, is_read_only = ?"), {syncEnabled ? 1 : 0, isReadOnly ? 1 : 0},
                         id, "CalendarRepository::updateServiceFlags failed:");
}

bool CalendarRepository::updateLiveRow(const QString &assignments, QVariantList values, const QString &id,
                                       const char *failure)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("UPDATE calendars SET %1, updated_at = ? WHERE id = ? AND deleted_at IS NULL")
                      .arg(assignments));
    values << SqlValues::nowText() << id;
    SqlStatements::bindValues(query, values);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << failure << query.lastError().text();
        return false;
    }
    if (query.numRowsAffected() < 1)
        return false;
    announce();
    return true;
}

bool CalendarRepository::clearAllowTasksOverride(const QString &id)
{
    if (!SqlStatements::runStatement(m_database->connection(),
                                     QStringLiteral("UPDATE calendars SET allow_tasks_override = 0, updated_at = ? "
                                                    "WHERE id = ?"),
                                     {SqlValues::nowText(), id}, "CalendarRepository::clearAllowTasksOverride failed:"))
        return false;
    announce();
    return true;
}

bool CalendarRepository::softDelete(const QString &id)
{
    const QString now = SqlValues::nowText();
    if (!SqlStatements::runStatement(m_database->connection(),
                                     QStringLiteral("UPDATE calendars SET deleted_at = ?, updated_at = ? WHERE id = ?"),
                                     {now, now, id}, "CalendarRepository::softDelete failed:"))
        return false;
    announce();
    return true;
}

bool CalendarRepository::restore(const QString &id)
{
    if (!SqlStatements::runStatement(m_database->connection(),
                                     QStringLiteral("UPDATE calendars SET deleted_at = NULL, updated_at = ? WHERE id = ?"),
                                     {SqlValues::nowText(), id}, "CalendarRepository::restore failed:"))
        return false;
    announce();
    return true;
}

bool CalendarRepository::remove(const QString &id)
{
    if (!SqlStatements::runStatement(m_database->connection(), QStringLiteral("DELETE FROM calendars WHERE id = ?"),
                                     {id}, "CalendarRepository::remove failed:"))
        return false;
    announce();
    return true;
}

int CalendarRepository::removeByIdPrefix(const QString &prefix)
{
    const int removed = SqlStatements::runCountedStatement(
        m_database->connection(), QStringLiteral("DELETE FROM calendars WHERE substr(id, 1, length(?)) = ?"),
        {prefix, prefix}, "CalendarRepository::removeByIdPrefix failed:");
    if (removed > 0)
        emit calendarsChanged();
    return removed;
}

bool CalendarRepository::hardDelete(const QString &id)
{
    if (!deleteDeep(m_database, id))
        return false;
    announce();
    return true;
}

bool CalendarRepository::setDefault(const QString &id)
{
    const QString now = SqlValues::nowText();
    SqlTransaction transaction(m_database->connection());
    if (!transaction.isActive())
        return false;

    QSqlQuery clear(m_database->connection());
    clear.prepare(QStringLiteral("UPDATE calendars SET is_default = 0, updated_at = ? WHERE is_default = 1 AND id != ?"));
    clear.addBindValue(now);
    clear.addBindValue(id);
    if (!clear.exec()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::setDefault clear failed:" << clear.lastError().text();
        return false;
    }

    QSqlQuery set(m_database->connection());
    set.prepare(QStringLiteral("UPDATE calendars SET is_default = 1, updated_at = ? WHERE id = ?"));
    set.addBindValue(now);
    set.addBindValue(id);
    if (!set.exec()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::setDefault set failed:" << set.lastError().text();
        return false;
    }

    if (!transaction.commit())
        return false;
    announce();
    return true;
}

bool CalendarRepository::deleteDeep(Database *database, const QString &calendarId)
{
    static const QStringList statements = {
        QStringLiteral("DELETE FROM attendees WHERE event_id IN (SELECT id FROM events WHERE calendar_id = ?)"),
        QStringLiteral("DELETE FROM attachments WHERE event_id IN (SELECT id FROM events WHERE calendar_id = ?)"),
        QStringLiteral("DELETE FROM reminders WHERE event_id IN (SELECT id FROM events WHERE calendar_id = ?)"),
        QStringLiteral("DELETE FROM task_reminders WHERE task_id IN (SELECT id FROM tasks WHERE calendar_id = ?)"),
        QStringLiteral("DELETE FROM events WHERE calendar_id = ?"),
        QStringLiteral("DELETE FROM tasks WHERE calendar_id = ?"),
        QStringLiteral("DELETE FROM calendars WHERE id = ?"),
    };

    // All or nothing: a calendar half deleted would keep rows that nothing lists any more.
    SqlTransaction transaction(database->connection());
    if (!transaction.isActive()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::deleteDeep failed:" << transaction.error();
        return false;
    }
    for (const QString &statement : statements) {
        QSqlQuery query(database->connection());
        query.prepare(statement);
        query.addBindValue(calendarId);
        if (!query.exec()) {
            qCWarning(lcStorage).noquote() << "CalendarRepository::deleteDeep failed:"
                                 << query.lastError().text() + QStringLiteral("\n  ") + statement;
            return false;
        }
    }
    if (!transaction.commit()) {
        qCWarning(lcStorage).noquote() << "CalendarRepository::deleteDeep failed:" << transaction.error();
        return false;
    }
    return true;
}
