#pragma once

#include <QDate>

#include <optional>

// One day of the weather forecast. A value the service did not send (null for a day its models
// do not reach) is missing, never 0.
struct DayForecast
{
    QDate date;                      // the local calendar day at the forecast location
    std::optional<double> maxC;      // the day's highest temperature, degrees Celsius
    std::optional<double> minC;      // the day's lowest temperature, degrees Celsius
    std::optional<int> weatherCode;  // WMO weather interpretation code

    // True when the service sent none of the day's values.
    bool isEmpty() const { return !maxC && !minC && !weatherCode; }
};
