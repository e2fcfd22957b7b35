#include "storage/viewrepository.h"

#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"
#include "storage/storedtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

const QString columns = QStringLiteral(
    "id, name, color, calendar_ids, is_default, sort_order, sync_status, created_at, updated_at, deleted_at");

CalendarView calendarViewFromQuery(const QSqlQuery &query)
{
    CalendarView view;
    view.id = query.value(0).toString();
    view.name = query.value(1).toString();
    view.color = query.value(2).toString();
    view.calendarIds = query.value(3).toString();
    view.isDefault = query.value(4).toInt() != 0;
    view.sortOrder = query.value(5).toInt();
    view.syncStatus = syncStatusFromText(query.value(6).toString());
    view.createdAt = SqlValues::parseTime(query.value(7));
    view.updatedAt = SqlValues::parseTime(query.value(8));
    view.deletedAt = SqlValues::parseOptionalTime(query.value(9));
    return view;
}

} // namespace

ViewRepository::ViewRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

QList<CalendarView> ViewRepository::select(const QString &condition, const QVariantList &values) const
{
    return SqlStatements::selectRecords<CalendarView>(
        m_database->connection(), QStringLiteral("SELECT %1 FROM calendar_views %2").arg(columns, condition), values,
        calendarViewFromQuery);
}

QList<CalendarView> ViewRepository::getAll() const
{
    return select(QStringLiteral("WHERE deleted_at IS NULL ORDER BY is_default DESC, sort_order, name"));
}

QList<CalendarView> ViewRepository::getAllIncludingDeleted() const
{
    return select(QStringLiteral("ORDER BY is_default DESC, sort_order, name"));
}

std::optional<CalendarView> ViewRepository::getById(const QString &id) const
{
    const QList<CalendarView> found = select(QStringLiteral("WHERE id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool ViewRepository::insert(const CalendarView &view)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "INSERT INTO calendar_views (id, name, color, calendar_ids, is_default, sort_order, sync_status, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(view.id);
    query.addBindValue(view.name);
    query.addBindValue(view.color);
    query.addBindValue(view.calendarIds);
    query.addBindValue(view.isDefault ? 1 : 0);
    query.addBindValue(view.sortOrder);
    query.addBindValue(syncStatusText(view.syncStatus));
    query.addBindValue(SqlValues::timeValue(view.createdAt));
    query.addBindValue(SqlValues::timeValue(view.updatedAt));
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "ViewRepository::insert failed:" << query.lastError().text();
        return false;
    }
    emit viewsChanged();
    return true;
}

bool ViewRepository::update(const CalendarView &view, ChangeTime changeTime)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "UPDATE calendar_views SET name = ?, color = ?, calendar_ids = ?, is_default = ?, sort_order = ?, "
        "sync_status = ?, updated_at = ? WHERE id = ?"));
    query.addBindValue(view.name);
    query.addBindValue(view.color);
    query.addBindValue(view.calendarIds);
    query.addBindValue(view.isDefault ? 1 : 0);
    query.addBindValue(view.sortOrder);
    query.addBindValue(syncStatusText(view.syncStatus));
    query.addBindValue(changeTime == ChangeTime::Now ? QVariant(SqlValues::nowText()) : SqlValues::timeValue(view.updatedAt));
    query.addBindValue(view.id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "ViewRepository::update failed:" << query.lastError().text();
        return false;
    }
    emit viewsChanged();
    return true;
}

bool ViewRepository::softDelete(const QString &id)
{
    const QString now = SqlValues::nowText();
    if (!SqlStatements::runStatement(
            m_database->connection(),
            QStringLiteral("UPDATE calendar_views SET deleted_at = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
            {now, now, id}))
        return false;
    emit viewsChanged();
    return true;
}

bool ViewRepository::remove(const QString &id)
{
    if (!SqlStatements::runStatement(m_database->connection(), QStringLiteral("DELETE FROM calendar_views WHERE id = ?"),
                                     {id}))
        return false;
    emit viewsChanged();
    return true;
}

bool ViewRepository::reorder(const QStringList &ids)
{
    if (ids.isEmpty())
        return true;
    if (!SqlStatements::writeSortOrder(
            m_database->connection(),
            QStringLiteral("UPDATE calendar_views SET sort_order = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
            ids))
        return false;
    emit viewsChanged();
    return true;
}
