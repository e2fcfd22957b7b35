#pragma once

#include <QHash>
#include <QString>

struct Calendar;

// The label of a calendar in the calendar pickers: "account name / calendar name", or the
// calendar name alone when its account has no entry or an empty name in `accountNames`.
QString calendarDisplayLabel(const QHash<QString, QString> &accountNames, const Calendar &calendar);
