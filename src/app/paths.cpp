#include "app/paths.h"

#include <QDir>
#include <QStandardPaths>

QString dataDirectory()
{
    const QByteArray configured = qgetenv("CALENDAR_DATA_DIR");
    if (!configured.isEmpty()) {
        const QString folder = QString::fromUtf8(configured);
        QDir(folder).mkpath(QStringLiteral("."));
        return folder;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Velmora/Calendar");
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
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
