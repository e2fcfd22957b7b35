#include "weather/weatherformat.h"

#include <QStringList>
#include <QtNumeric>

#include <climits>

namespace Weather {

namespace {

// A temperature with its degree sign, or a dash when the service sent none.
QString degreesText(const std::optional<double> &celsius, const QString &unit)
{
    if (!celsius)
        return QStringLiteral(u"\u2013");
    return QString::number(toDisplayDegrees(*celsius, unit)) + QStringLiteral(u"\u00B0");
}

} // namespace

QString forecastLabel(const DayForecast &day, const QString &unit)
{
    QStringList parts;
    if (day.weatherCode)
        parts.append(weatherGlyph(*day.weatherCode));
    if (day.maxC || day.minC)
        parts.append(degreesText(day.maxC, unit) + u'/' + degreesText(day.minC, unit));
    return parts.join(u' ');
}

QString weatherGlyph(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral(u"\u2600\uFE0F");
    case 1: case 2: case 3:
        return QStringLiteral(u"\u26C5");
    case 45: case 48:
        return QStringLiteral(u"\U0001F32B\uFE0F");
    case 51: case 53: case 55: case 56: case 57: case 80: case 81: case 82:
        return QStringLiteral(u"\U0001F326\uFE0F");
    case 61: case 63: case 65: case 66: case 67:
        return QStringLiteral(u"\U0001F327\uFE0F");
    case 71: case 73: case 75: case 77: case 85: case 86:
        return QStringLiteral(u"\U0001F328\uFE0F");
    case 95: case 96: case 99:
        return QStringLiteral(u"\u26C8\uFE0F");
    default:
        return QStringLiteral(u"\u2601\uFE0F");
    }
}

int toDisplayDegrees(double celsius, const QString &unit)
{
    const double x = unit == u"F" ? celsius * 9 / 5 + 32 : celsius;
    if (!qIsFinite(x))
        return 0;
    const double rounded = x >= 0 ? x + 0.5 : x - 0.5;
    // Server numbers are not trusted to fit: clamp before the conversion.
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

} // namespace Weather
