#pragma once

#include "model/localday.h"
#include "model/viewmode.h"
#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Navigation;
class OccurrenceSource;
class QObject;
class QWidget;
class Selection;
class ViewArea;
class ViewSettings;
namespace Weather {
class Service;
}

// A run of whole local days, from the first instant of `first` to the first instant of the day
// after the last (see localday.h).
struct DaySpan
{
    QDate first;
    int days = 0;

    QDateTime from() const { return localDayStart(first); }
    QDateTime to() const { return localDayStart(first.addDays(days)); }
};

// The first day of the week that holds `date`, for weeks that start on `firstDay`.
QDate weekStart(const QDate &date, Qt::DayOfWeek firstDay);

// The days whose hidden occurrences a view mode reports for the current date `date`: the day;
// the week around it; `weekHorizon` days from it (days, at least 2); eight days from it (grid);
// the six weeks around its month (month and year).
DaySpan hiddenCountSpan(ViewMode mode, const QDate &date, int weekHorizon, Qt::DayOfWeek firstDay);

// One page of the view area, as the view area sees it: the widget and what the view area may
// ask of it. A hook left empty is not asked. The page reloads itself on the occurrence source's
// `changed` when it is shown; a hidden page only stores its date and reloads once when shown.
struct CalendarPage
{
    QWidget *widget = nullptr;  // becomes a page of the view area's stack, which owns it
    // Shows the date (stores it at once; reloads when shown). Empty for a page that follows
    // the navigation's current date by itself.
    std::function<void(const QDate &date)> setDate;
    // Scrolls a timeline to the working hours when its mode is entered.
    std::function<void()> requestInitialScroll;
    // The first day the page shows, for the title of the week and days modes; empty: the current
    // date.
    std::function<QDate()> startDate;
    // The hidden count of the page's last load when that load is up to date and covered exactly
    // [from, to) of the active calendar group; none otherwise. Lets the view area publish the
    // hidden count without loading the same range a second time.
    std::function<std::optional<int>(const QDateTime &from, const QDateTime &to)> hiddenCount;
    // The dates the page is likely to show next, most likely first, while it is the page shown;
    // an empty list when it is not. The page loads its ranges for them ahead.
    std::function<void(const QList<QDate> &dates)> expectDates;
    // Has `done` called, in the context of `receiver`, after each reload of the page. Empty for a
    // page that does not reload on every change notice of the source while it is shown.
    std::function<void(QObject *receiver, std::function<void()> done)> whenReloaded;
};

// What the pages are built over. The navigation, source and settings are required; the
// selection and the weather service may be null (nothing drawn selected, no forecasts). None of
// them is owned; all must outlive the pages.
struct CalendarPageParts
{
    Navigation *navigation = nullptr;
    OccurrenceSource *occurrences = nullptr;
    ViewSettings *settings = nullptr;
    Selection *selection = nullptr;
    Weather::Service *weather = nullptr;
    ViewActionContext actions;
};

// The page shown for a view mode, built for `area` (which receives its day activations) over the
// parts' occurrence source.
CalendarPage makeCalendarPage(ViewMode mode, const CalendarPageParts &parts, ViewArea *area);
