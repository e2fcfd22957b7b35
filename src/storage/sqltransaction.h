#pragma once

#include <QSqlDatabase>
#include <QString>

// One all-or-nothing unit of work on a connection, as a savepoint, so it also nests inside a
// transaction that a caller (a sync client, for instance) has already opened. Unless commit()
// succeeds, everything written since construction is rolled back when the object goes away.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase &connection);
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // False when the savepoint could not be opened; nothing should be written then.
    bool isActive() const { return m_active; }

    // Makes the work permanent (or part of the enclosing transaction). On failure the work
    // is rolled back and false is returned; error() tells why.
    bool commit();
    void rollback();

    QString error() const { return m_error; }

private:
    QSqlDatabase &m_connection;
    bool m_active = false;
    QString m_error;
};
