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

SqlTransaction::SqlTransaction(QSqlDatabase &connection, Start start)
    : m_connection(connection)
    , m_start(start)
{
    const QString begin =
        start == Start::WriteLock ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepointName;
    m_active = run(m_connection, begin, &m_error);
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    const QString end =
        m_start == Start::WriteLock ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepointName;
    if (!run(m_connection, end, &m_error)) {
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
    if (m_start == Start::WriteLock) {
        run(m_connection, QStringLiteral("ROLLBACK"));
    } else {
        run(m_connection, QStringLiteral("ROLLBACK TO ") + savepointName);
        run(m_connection, QStringLiteral("RELEASE ") + savepointName);
    }
    m_active = false;
}
