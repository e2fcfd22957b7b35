#include "storage/filterrulerepository.h"

#include "storage/sqltransaction.h"
#include "storage/storedtext.h"

#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

const QString columns = QStringLiteral(
    "id, name, type, enabled, calendar_ids, conditions, action, priority, event_uid, event_calendar_id, "
    "suppress_reminders, sync_status, created_at, updated_at, deleted_at");

FilterRule filterRuleFromQuery(const QSqlQuery &query)
{
    FilterRule rule;
    rule.id = query.value(0).toString();
    rule.name = query.value(1).toString();
    rule.type = query.value(2).toString();
    rule.enabled = query.value(3).toInt() != 0;
    rule.calendarIds = query.value(4).toString();
    rule.conditions = query.value(5).toString();
    rule.action = query.value(6).toString();
    rule.priority = query.value(7).toInt();
    rule.eventUid = query.value(8).toString();
    rule.eventCalendarId = query.value(9).toString();
    rule.suppressReminders = query.value(10).toInt() != 0;
    rule.syncStatus = syncStatusFromText(query.value(11).toString());
    rule.createdAt = SqlValues::parseTime(query.value(12));
    rule.updatedAt = SqlValues::parseTime(query.value(13));
    rule.deletedAt = SqlValues::parseOptionalTime(query.value(14));
    return rule;
}

} // namespace

FilterRuleRepository::FilterRuleRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

QList<FilterRule> FilterRuleRepository::select(const QString &condition, const QVariantList &values) const
{
    return SqlStatements::selectRecords<FilterRule>(
        m_database->connection(), QStringLiteral("SELECT %1 FROM filter_rules %2").arg(columns, condition), values,
        filterRuleFromQuery);
}

QList<FilterRule> FilterRuleRepository::getAll() const
{
    return select(QStringLiteral("WHERE deleted_at IS NULL ORDER BY priority, name"));
}

QList<FilterRule> FilterRuleRepository::getEnabled() const
{
    return select(QStringLiteral("WHERE deleted_at IS NULL AND enabled = 1 ORDER BY priority, name"));
}

QList<FilterRule> FilterRuleRepository::getAllIncludingDeleted() const
{
    return select(QStringLiteral("ORDER BY priority, name"));
}

std::optional<FilterRule> FilterRuleRepository::getById(const QString &id) const
{
    const QList<FilterRule> found = select(QStringLiteral("WHERE id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool FilterRuleRepository::insert(const FilterRule &rule)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "INSERT INTO filter_rules (id, name, type, enabled, calendar_ids, conditions, action, priority, "
        "event_uid, event_calendar_id, suppress_reminders, sync_status, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(rule.id);
    query.addBindValue(rule.name);
    query.addBindValue(rule.type);
    query.addBindValue(rule.enabled ? 1 : 0);
    query.addBindValue(rule.calendarIds);
    query.addBindValue(rule.conditions);
    query.addBindValue(rule.action);
    query.addBindValue(rule.priority);
    query.addBindValue(rule.eventUid);
    query.addBindValue(rule.eventCalendarId);
    query.addBindValue(rule.suppressReminders ? 1 : 0);
    query.addBindValue(syncStatusText(rule.syncStatus));
    query.addBindValue(SqlValues::timeValue(rule.createdAt));
    query.addBindValue(SqlValues::timeValue(rule.updatedAt));
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "FilterRuleRepository::insert failed:" << query.lastError().text();
        return false;
    }
    emit filterRulesChanged();
    return true;
}

bool FilterRuleRepository::update(const FilterRule &rule, ChangeTime changeTime)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "UPDATE filter_rules SET name = ?, type = ?, enabled = ?, calendar_ids = ?, conditions = ?, action = ?, "
        "priority = ?, event_uid = ?, event_calendar_id = ?, suppress_reminders = ?, sync_status = ?, "
        "updated_at = ? WHERE id = ?"));
    query.addBindValue(rule.name);
    query.addBindValue(rule.type);
    query.addBindValue(rule.enabled ? 1 : 0);
    query.addBindValue(rule.calendarIds);
    query.addBindValue(rule.conditions);
    query.addBindValue(rule.action);
    query.addBindValue(rule.priority);
    query.addBindValue(rule.eventUid);
    query.addBindValue(rule.eventCalendarId);
    query.addBindValue(rule.suppressReminders ? 1 : 0);
    query.addBindValue(syncStatusText(rule.syncStatus));
    query.addBindValue(changeTime == ChangeTime::Now ? QVariant(SqlValues::nowText()) : SqlValues::timeValue(rule.updatedAt));
    query.addBindValue(rule.id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "FilterRuleRepository::update failed:" << query.lastError().text();
        return false;
    }
    emit filterRulesChanged();
    return true;
}

bool FilterRuleRepository::runWrite(const QString &statement, const QVariantList &values)
{
    if (!SqlStatements::runStatement(m_database->connection(), statement, values))
        return false;
    emit filterRulesChanged();
    return true;
}

bool FilterRuleRepository::setEnabled(const QString &id, bool enabled)
{
    return runWrite(QStringLiteral("UPDATE filter_rules SET enabled = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
                    {enabled ? 1 : 0, SqlValues::nowText(), id});
}

bool FilterRuleRepository::setEnabled(const QStringList &ids, bool enabled)
{
    if (ids.isEmpty())
        return true;
    {
        SqlTransaction transaction(m_database->connection());
        if (!transaction.isActive())
            return false;
        const QString now = SqlValues::nowText();
        for (const QString &id : ids) {
            if (!SqlStatements::runStatement(
                    m_database->connection(),
                    QStringLiteral("UPDATE filter_rules SET enabled = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
                    {enabled ? 1 : 0, now, id}))
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    emit filterRulesChanged();
    return true;
}

bool FilterRuleRepository::softDelete(const QString &id)
{
    const QString now = SqlValues::nowText();
    return runWrite(QStringLiteral("UPDATE filter_rules SET deleted_at = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
                    {now, now, id});
}

bool FilterRuleRepository::remove(const QString &id)
{
    return runWrite(QStringLiteral("DELETE FROM filter_rules WHERE id = ?"), {id});
}

bool FilterRuleRepository::reorder(const QStringList &ids)
{
    if (ids.isEmpty())
        return true;
    if (!SqlStatements::writeSortOrder(
            m_database->connection(),
            QStringLiteral("UPDATE filter_rules SET priority = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
            ids))
        return false;
    emit filterRulesChanged();
    return true;
}
