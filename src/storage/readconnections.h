#pragma once

#include <QHash>
#include <QString>
#include <QTimeZone>

#include <vector>

struct sqlite3;

// Bare read-only SQLite connections to one database file, for the parts of a long range read
// that run on helper threads. Opened on first use and kept until the object goes; each is used
// by one thread at a time. A database without a file (in-memory or temporary) has none.
class ReadConnections
{
public:
    // A helper connection with the time zones its rows' decoding looked up.
    struct Connection
    {
        sqlite3 *handle = nullptr;
        QHash<QString, QTimeZone> zones;
    };

    explicit ReadConnections(const QString &path);
    ~ReadConnections();
    ReadConnections(const ReadConnections &) = delete;
    ReadConnections &operator=(const ReadConnections &) = delete;

    // Opens connections until there are `count`; false when the file has none or one cannot
    // be opened (logged once, and not tried again).
    bool open(int count);
    Connection &at(int index) { return m_connections[size_t(index)]; }

private:
    bool openOne();

    QString m_path;
    std::vector<Connection> m_connections;
    bool m_unavailable = false;
};
