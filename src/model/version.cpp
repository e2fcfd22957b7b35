#include "model/version.h"

QString calendarVersion()
{
    return QStringLiteral(CALENDAR_VERSION_TEXT);
}
