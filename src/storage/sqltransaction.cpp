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
{
    // SQLite refuses BEGIN inside a transaction at once, without touching any lock; only then is
    // the work a savepoint of the open transaction.
    QSqlQuery begin(m_connection);
    if (begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_outermost = true;
        m_active = true;
        return;
    }
    const QString refusal = begin.lastError().text();
    if (start == Start::WriteLock || !refusal.contains(QLatin1String("within a transaction"))) {
        m_error = refusal;
        return;
    }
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
    const QString end =
        m_outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepointName;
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
    if (m_outermost) {
        run(m_connection, QStringLiteral("ROLLBACK"));
    } else {
        run(m_connection, QStringLiteral("ROLLBACK TO ") + savepointName);
        run(m_connection, QStringLiteral("RELEASE ") + savepointName);
    }
    m_active = false;
}
