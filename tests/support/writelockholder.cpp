#include "support/writelockholder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

#include <atomic>
#include <chrono>

WriteLockHolder::WriteLockHolder(const QString &path, int holdMs)
{
    m_thread = std::thread([this, path, holdMs] { hold(path, holdMs); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
}

WriteLockHolder::~WriteLockHolder()
{
    release();
}

void WriteLockHolder::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void WriteLockHolder::hold(const QString &path, int holdMs)
{
    static std::atomic<int> serial = 0;
    const QString name = QStringLiteral("write-lock-holder-%1").arg(++serial);
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        bool held = false;
        if (connection.open()) {
            QSqlQuery query(connection);
            held = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
                   && query.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('test/lockHolder', '1') "
                                                "ON CONFLICT(key) DO UPDATE SET value = value + 1"));
            if (!held)
                qWarning().noquote() << "WriteLockHolder: cannot take the lock:" << query.lastError().text();
        }
        {
            std::unique_lock lock(m_mutex);
            m_started = true;
            m_held = held;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::milliseconds(holdMs), [this] { return m_released; });
        }
        if (held) {
            QSqlQuery query(connection);
            if (!query.exec(QStringLiteral("COMMIT")))
                qWarning().noquote() << "WriteLockHolder: commit failed:" << query.lastError().text();
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
}
