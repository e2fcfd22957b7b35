#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class AccountRepository;
class CalendarRepository;
class EventRepository;
class FilterRuleRepository;

// What the filter form and the filter list read and write through. Nothing is owned; every
// store must outlive the dialogs given it.
struct FilterDialogParts
{
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    EventRepository *events = nullptr;
    FilterRuleRepository *filterRules = nullptr;
    // The user's clock pattern for the time fields ("h:mm AP" or "HH:mm").
    QString timeFormat = QStringLiteral("h:mm AP");
    // The current time; empty: the system clock.
    std::function<QDateTime()> now;
    // The preview's read of the live events of every calendar overlapping [from, to) (recurring
    // masters included); empty: EventRepository::getInRange.
    std::function<QList<Event>(const QDateTime &from, const QDateTime &to)> readEvents;
};
