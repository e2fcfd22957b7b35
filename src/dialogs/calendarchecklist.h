#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class AccountRepository;
class CalendarRepository;
class QListWidget;
struct Calendar;

// The check list of calendars in the filter and group forms, and the scope it stands for.
namespace CalendarCheckList {

// Fills the list with the calendars, sorted by account name and then calendar name (both
// without regard to case): text "account / calendar" (the calendar alone when its account has
// no name), the calendar's colour dot, its id as Qt::UserRole data, user-checkable and checked
// when `checkedIds` holds the id. A calendar in `markedHidden` reads "… (hidden)".
void fill(QListWidget *list, const QList<Calendar> &calendars, const AccountRepository &accounts,
          const QSet<QString> &checkedIds, const QSet<QString> &markedHidden);

// The string elements of a JSON array text, in order; empty for anything else.
QStringList parseIds(const QString &json);

// The scope to store: the checked ids in list order, then the ids of `stored` that the list does
// not hold (calendars not on this device, or gone), in their stored order. An id the user
// unticked leaves; one the list cannot show stays, so an edit never widens a scope.
QStringList scope(const QListWidget *list, const QStringList &stored);

// A compact JSON array of the ids.
QString toJson(const QStringList &ids);

} // namespace CalendarCheckList
