/*
 * Turns the clock preference into time patterns and formatted times, either from the preference
 * store or from the view settings, with the 12-hour clock when the source is null.
 */
#include "app/clockformat.h"

#include "app/appstate.h"
#include "app/viewsettings.h"
#include "model/walltime.h"
#include "storage/preferencesrepository.h"

#include <QLocale>

bool uses24HourClock(const AppState *state)
{
    if (!state || !state->preferences)
        return false;
    return state->preferences->get(QStringLiteral("ui/timeFormat")).value_or(QStringLiteral("12")) == u"24";
}

QString timeFormatPattern(const AppState *state)
{
    return uses24HourClock(state) ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
}

QString settingsTimeFormatPattern(const ViewSettings *settings)
{
    return settings ? settings->timeFormat() : QStringLiteral("h:mm AP");
}

QString hourLabelPattern(const QString &timePattern)
{
    // "h:mm AP" contains the AP marker and becomes "h AP"; "HH:mm" does not and comes back whole.
    return timePattern.contains(QLatin1String("AP"), Qt::CaseInsensitive) ? QStringLiteral("h AP") : timePattern;
}

QString formatTime(const AppState *state, const QDateTime &dateTime)
{
    return localWallTimeText(dateTime, timeFormatPattern(state));
}
