#include "app/localtimezone.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void pinLocalTimeZoneFile()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    // ":" + the file the library reads when TZ is unset; Qt reads the zone's name from it as
    // it does without TZ.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
#endif
}
