#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Dates as the language writes them: the patterns come from the locale's long date format, in
// its order and with its words ("Tuesday, December 15, 2026", "Dienstag, 15. Dezember 2026",
// "2026年12月15日火曜日"), cut down to the parts asked for. The C locale writes as US English.
enum class WeekdayForm { None, Short, Long };
enum class MonthForm { Short, Long };

// The Qt date pattern with the weekday in the given form (or none), the month name in the given
// form (a numeric month stays numeric) and the year or not.
QString localDatePattern(WeekdayForm weekday, MonthForm month, bool withYear, const QLocale &locale = QLocale());
QString localDateText(const QDate &date, WeekdayForm weekday, MonthForm month, bool withYear,
                      const QLocale &locale = QLocale());
// Two days as a range in the language's order, the year written once and the month too when both
// days are in it: "Dec 14 – 20, 2026", "14. – 20. Dez. 2026", "2026年12月14日 – 20日",
// "Dec 28 – Jan 3, 2027".
QString localDateRangeText(const QDate &first, const QDate &last, const QLocale &locale = QLocale());
// The month and year ("December 2026", "2026年12月").
QString localMonthYearPattern(const QLocale &locale = QLocale());
// The locale the patterns are made for: the given one, US English for the C locale.
QLocale dateTextLocale(const QLocale &locale = QLocale());
