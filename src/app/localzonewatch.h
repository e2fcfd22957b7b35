#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Local time without a look at the machine's zone file on every conversion. With TZ unset the C
// library checks that file (a stat) before each local-time conversion; with TZ naming the file it
// reads it once and keeps what it read. While TZ is unset and the file exists, the watch sets TZ
// to name the file, checks the file itself once a second and, when it was replaced or changed,
// has the C library read it again: local times follow a change of the machine's zone within
// about a second. With TZ set it does nothing. On destruction TZ is unset again when it still
// holds the watch's value. GUI thread.
class LocalZoneWatch : public QObject
{
    Q_OBJECT

public:
    // `zoneFile` is the machine's zone file ("/etc/localtime").
    explicit LocalZoneWatch(const QString &zoneFile, QObject *parent = nullptr);
    ~LocalZoneWatch() override;

    // Whether TZ names the zone file on the watch's behalf.
    bool isActive() const { return m_active; }
    // Compares the zone file with the one last seen; when it differs, the C library reads it
    // again (or, when it is gone, TZ is unset as it was, until it is back).
    void check();

    static constexpr int checkIntervalMs = 1000;

private:
    struct FileIdentity
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = 0;
        qint64 size = 0;

        bool operator==(const FileIdentity &) const = default;
    };
    FileIdentity identify() const;

    QString m_zoneFile;
    QByteArray m_value;  // TZ while active
    FileIdentity m_seen;
    bool m_active = false;
    QTimer *m_timer = nullptr;
};
