#include "storage/savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

bool run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (query.exec(statement))
        return true;
    qWarning() << "Savepoint" << statement << "failed:" << query.lastError().text();
    return false;
}

} // namespace

Savepoint::Savepoint(const QSqlDatabase &connection)
    : m_connection(connection)
{
    m_isOpen = run(m_connection, QStringLiteral("SAVEPOINT calendar_write"));
}

Savepoint::~Savepoint()
{
    if (m_isOpen)
        rollback();
}

bool Savepoint::release()
{
    if (!m_isOpen)
        return false;
    if (run(m_connection, QStringLiteral("RELEASE calendar_write"))) {
        m_isOpen = false;
        return true;
    }
    rollback();
    return false;
}

void Savepoint::rollback()
{
    if (!m_isOpen)
        return;
    // ROLLBACK TO keeps the savepoint on the stack; RELEASE then removes it.
    run(m_connection, QStringLiteral("ROLLBACK TO calendar_write"));
    run(m_connection, QStringLiteral("RELEASE calendar_write"));
    m_isOpen = false;
}
