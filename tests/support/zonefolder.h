#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <time.h>

// A folder of zone files the C library reads zones from (TZDIR) for as long as this lives, where
// a test puts a zone's rules under a name of its choosing and replaces them under the same name,
// as a new release of the zone database does. A TZ that names a zone (or a file by its path)
// reads it there; the C library takes up a replaced file only once TZ changes. Qt's own zones
// (QTimeZone) keep reading the system's database. The earlier TZDIR comes back afterwards, and
// the C library reads the zone TZ names then again.
class ZoneFolder
{
public:
    ZoneFolder() : m_saved(qgetenv("TZDIR")), m_wasSet(qEnvironmentVariableIsSet("TZDIR"))
    {
        qputenv("TZDIR", QFile::encodeName(m_dir.path()));
        tzset();
    }
    ~ZoneFolder()
    {
        if (m_wasSet)
            qputenv("TZDIR", m_saved);
        else
            qunsetenv("TZDIR");
        const bool tzWasSet = qEnvironmentVariableIsSet("TZ");
        const QByteArray tz = qgetenv("TZ");
        qputenv("TZ", tz == "UTC" ? "GMT" : "UTC");
        tzset();
        if (tzWasSet)
            qputenv("TZ", tz);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneFolder(const ZoneFolder &) = delete;
    ZoneFolder &operator=(const ZoneFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Puts the rules of the system's zone `rulesOf` ("Asia/Almaty") at `name` the way the
    // system does: a new file renamed over the old one.
    bool install(const QString &name, const QString &rulesOf) const
    {
        const QString path = filePath(name);
        const QString staged = path + QStringLiteral(".new");
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile::remove(staged);
        if (!QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + rulesOf, staged))
            return false;
        return std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_wasSet;
};
