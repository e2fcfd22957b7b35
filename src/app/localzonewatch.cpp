#include "app/localzonewatch.h"

#include <QFile>
#include <QTimer>

#include <sys/stat.h>
#include <time.h>

LocalZoneWatch::LocalZoneWatch(const QString &zoneFile, QObject *parent)
    : QObject(parent)
    , m_zoneFile(zoneFile)
    , m_value(':' + QFile::encodeName(zoneFile))
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    // TZ set by the user or the session is theirs; an empty TZ means UTC to the C library.
    if (qEnvironmentVariableIsSet("TZ") || zoneFile.isEmpty())
        return;
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    m_timer->setInterval(checkIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &LocalZoneWatch::check);
    m_timer->start();
    check();
#endif
}

LocalZoneWatch::~LocalZoneWatch()
{
    if (m_active && qgetenv("TZ") == m_value) {
        qunsetenv("TZ");
        tzset();
    }
}

LocalZoneWatch::FileIdentity LocalZoneWatch::identify() const
{
    FileIdentity identity;
    struct stat status;
    if (::stat(QFile::encodeName(m_zoneFile).constData(), &status) != 0)
        return identity;
    identity.exists = true;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    identity.size = qint64(status.st_size);
    return identity;
}

void LocalZoneWatch::check()
{
    if (!m_timer)
        return;
    const FileIdentity now = identify();
    if (m_active && now == m_seen)
        return;
    m_seen = now;
    if (m_active) {
        // Someone else changed TZ since: it is theirs now, and the watch steps aside.
        if (qgetenv("TZ") != m_value) {
            m_active = false;
            m_timer->stop();
            return;
        }
        // The C library reads the file again only when TZ changes: it is unset for one read.
        qunsetenv("TZ");
        tzset();
        m_active = false;
    }
    if (!now.exists)
        return;  // as with TZ unset; set again once the file is back
    if (qEnvironmentVariableIsSet("TZ")) {
        m_timer->stop();
        return;
    }
    qputenv("TZ", m_value);
    tzset();
    m_active = true;
}
