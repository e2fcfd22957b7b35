#pragma once

#include <QSqlDatabase>

// One all-or-nothing unit of writes on a connection, as an SQLite savepoint: it nests inside a
// transaction the caller opened (or inside another savepoint) and acts as a transaction of its
// own when none is open. Rolled back on destruction unless released.
class Savepoint
{
public:
    explicit Savepoint(const QSqlDatabase &connection);
    ~Savepoint();

    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // False when the savepoint could not be opened; nothing should then be written.
    bool isOpen() const { return m_isOpen; }

    // Keeps the writes since the savepoint opened. False (and rolled back) when that fails.
    bool release();
    // Undoes the writes since the savepoint opened.
    void rollback();

private:
    QSqlDatabase m_connection;
    bool m_isOpen = false;
};
