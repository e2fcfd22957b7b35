#pragma once

#include "model/task.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

// Texts and colours shared by the task rows of the panes and the task popover.

// True when the task's status is exactly "cancelled".
bool isTaskCancelled(const Task &task);

// The colour of a priority: 1–3 red, 4–6 amber, 7 and above blue; an invalid colour for 0 or less.
QColor priorityColor(int priority);

// The word of a priority's colour band ("High", "Medium", "Low"); empty for 0 or less.
QString priorityText(int priority);

// "Today", "Tomorrow" or "Yesterday" relative to `today`, else the date as "MMM d, yyyy". A
// date-only value counts on its stored date, a timed one on its local date.
QString relativeDateText(const QDateTime &value, bool dateOnly, const QDate &today);
