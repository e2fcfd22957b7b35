#include "app/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Calendars are personal: the data folder is created for the user alone, and an existing one
// that others may read is closed to them.
QString privateFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(folder);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        const mode_t previous = ::umask(077);
        QDir().mkpath(folder);
        ::umask(previous);
    } else if (S_ISDIR(info.st_mode) && (info.st_mode & 077) != 0) {
        ::chmod(name.constData(), info.st_mode & 0700);
    }
#else
    QDir().mkpath(folder);
#endif
    return folder;
}

} // namespace

QString dataDirectory()
{
    const QByteArray configured = qgetenv("CALENDAR_DATA_DIR");
    if (!configured.isEmpty())
        return privateFolder(QString::fromUtf8(configured));
    return privateFolder(standardDataDirectory());
}

QString standardDataDirectory()
{
    // The development instance loads sample data: it never shares the user's calendar.
    const QString folder = isDevInstance() ? QStringLiteral("/Velmora/Calendar-dev") : QStringLiteral("/Velmora/Calendar");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + folder;
}

QString databasePath()
{
    return dataDirectory() + QStringLiteral("/calendar.db");
}

bool isDevInstance()
{
    return qgetenv("CALENDAR_INSTANCE") == "dev";
}

QString instanceName()
{
    return QString::fromUtf8(qgetenv("CALENDAR_INSTANCE"));
}

QString applicationId()
{
    QString id = QStringLiteral("app.velmora.calendar");
    const QString instance = instanceName();
    if (!instance.isEmpty())
        id += QLatin1Char('.') + instance;
    return id;
}
