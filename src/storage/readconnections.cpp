#include "storage/readconnections.h"

#include "storage/storagelogging.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// The page cache of Database's own connection: pages are read into a bounded cache, never
// through a memory map.
constexpr const char *connectionPragmas = "PRAGMA query_only=1; PRAGMA cache_size=-5000; PRAGMA mmap_size=0;";
constexpr int busyTimeoutMs = 5000;

} // namespace

ReadConnections::ReadConnections(const QString &path)
    : m_path(path)
{
}

ReadConnections::~ReadConnections()
{
    for (Connection &connection : m_connections)
        sqlite3_close_v2(connection.handle);
}

bool ReadConnections::open(int count)
{
    if (m_unavailable)
        return false;
    if (m_path.isEmpty() || m_path == u":memory:") {
        qCInfo(lcStorage) << "EventRepository: the database has no file; long ranges are read on one thread";
        m_unavailable = true;
        return false;
    }
    while (int(m_connections.size()) < count) {
        if (!openOne()) {
            m_unavailable = true;
            return false;
        }
    }
    return true;
}

bool ReadConnections::openOne()
{
    sqlite3 *handle = nullptr;
    // Without a mutex of its own: a connection is only ever used by one thread at a time.
    const int opened = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK || sqlite3_exec(handle, connectionPragmas, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(handle, busyTimeoutMs) != SQLITE_OK) {
        qCWarning(lcStorage) << "EventRepository: cannot open a reading connection; long ranges are read on one thread:"
                             << (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
        sqlite3_close_v2(handle);
        return false;
    }
    m_connections.push_back(Connection{handle, {}});
    return true;
}
