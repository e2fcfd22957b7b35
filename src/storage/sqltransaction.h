#pragma once

#include <QSqlDatabase>
#include <QString>

// One all-or-nothing unit of work on a connection, as a savepoint, so it also nests inside a
// transaction that a caller (a sync client, for instance) has already opened. Unless commit()
// succeeds, everything written since construction is rolled back when the object goes away.
class SqlTransaction
{
public:
    enum class Start {
        Nested,     // a savepoint: joins an open transaction, else begins one that locks at its first write
        WriteLock,  // an outermost transaction that takes the file's write lock as it begins
    };

    // With Start::WriteLock the transaction waits, as long as the connection's busy timeout
    // allows, for the writer of another connection. For work on a connection of its own that
    // reads rows and then writes by what it read: its reads see every committed row, and none of
    // its writes can be refused because another connection wrote in between. Savepoints opened
    // inside it nest.
    explicit SqlTransaction(QSqlDatabase &connection, Start start = Start::Nested);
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
    Start m_start;
    bool m_active = false;
    QString m_error;
};
