#pragma once

#include "weather/dayforecast.h"

#include <QString>

namespace Weather {

// The text the views draw for one day: glyph, high and low, e.g. "🌧️ 12°/6°". `unit` is the
// value of "weather/unit": "F" for Fahrenheit, anything else Celsius; the letter is not shown.
// What the service did not send is left out: no glyph without a code, a dash for a missing
// temperature ("🌧️ –/6°"), no temperatures when both are missing; empty when all are.
QString forecastLabel(const DayForecast &day, const QString &unit);
// The glyph of a WMO weather code; ☁️ for any code without one of its own.
QString weatherGlyph(int code);
// The temperature in the display unit ("F" exactly: Fahrenheit, else Celsius), rounded half
// away from zero. A value that is not a finite number gives 0.
int toDisplayDegrees(double celsius, const QString &unit);

} // namespace Weather
