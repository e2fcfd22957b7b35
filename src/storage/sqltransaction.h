#pragma once

#include <QSqlDatabase>
#include <QString>

// One all-or-nothing unit of work on a connection. Outside any transaction it begins one that
// takes the file's write lock at once, waiting for another connection's writer as long as the
// connection's busy timeout allows; a transaction that read first and only then asked for the
// lock would be refused at once, without that wait. Inside a transaction that a caller (a sync
// client, for instance) has already opened it is a savepoint, so it nests. Unless commit()
// succeeds, everything written since construction is rolled back when the object goes away.
class SqlTransaction
{
public:
    enum class Start {
        Nested,     // a savepoint inside an open transaction, else an outermost one as WriteLock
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

    // False when the transaction could not be begun (the file stayed locked by another writer
    // for the whole busy timeout, for one); nothing should be written then.
    bool isActive() const { return m_active; }

    // Makes the work permanent (or part of the enclosing transaction). On failure the work
    // is rolled back and false is returned; error() tells why.
    bool commit();
    void rollback();

    QString error() const { return m_error; }

private:
    QSqlDatabase &m_connection;
    bool m_outermost = false;
    bool m_active = false;
    QString m_error;
};
