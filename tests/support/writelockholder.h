#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// A second connection to a database file that holds the file's write lock for a while, from a
// thread of its own, as another program writing a long batch would. The constructor returns once
// the lock is held (or could not be taken); the lock is released `holdMs` later, at release(),
// or when the object goes away, after a committed write of its own.
class WriteLockHolder
{
public:
    WriteLockHolder(const QString &path, int holdMs);
    ~WriteLockHolder();

    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    bool isHolding() const { return m_held; }
    // Commits and lets go now; returns once the lock is free.
    void release();

private:
    void hold(const QString &path, int holdMs);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_held = false;
    bool m_released = false;
    std::thread m_thread;
};
