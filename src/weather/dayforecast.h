#pragma once

#include <QDate>

// One day of the weather forecast.
struct DayForecast
{
    QDate date;          // the local calendar day at the forecast location
    double maxC = 0;     // the day's highest temperature, degrees Celsius
    double minC = 0;     // the day's lowest temperature, degrees Celsius
    int weatherCode = 0; // WMO weather interpretation code
};
