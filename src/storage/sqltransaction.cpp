#include "storage/sqltransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString savepointName = QStringLiteral("storage_unit");

bool run(QSqlDatabase &connection, const QString &statement, QString *error = nullptr)
{
    QSqlQuery query(connection);
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

SqlTransaction::SqlTransaction(QSqlDatabase &connection)
    : m_connection(connection)
{
    m_active = run(m_connection, QStringLiteral("SAVEPOINT ") + savepointName, &m_error);
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (!run(m_connection, QStringLiteral("RELEASE ") + savepointName, &m_error)) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    run(m_connection, QStringLiteral("ROLLBACK TO ") + savepointName);
    run(m_connection, QStringLiteral("RELEASE ") + savepointName);
    m_active = false;
}
