/*
 * Turns a view mode into the page that shows it and into the span of days its hidden count covers.
 * The page builder creates the mode's view, connects it to its signals, and wraps it in small
 * functions, so the view area can work with any page without knowing its class. Hooks a view has
 * no use for stay empty. Weather reaches the views in two ways: the timeline for week and days
 * takes the service itself, while month and grid take a label function and reload on the service's
 * signals.
 */
#include "views/calendarpage.h"

#include "app/navigation.h"
#include "app/viewsettings.h"
#include "views/dayview.h"
#include "views/monthview.h"
#include "views/viewarea.h"
#include "views/weekgridview.h"
#include "views/weekview.h"
#include "views/yearview.h"
#include "weather/weatherformat.h"
#include "weather/weatherservice.h"

#include <QObject>

#include <algorithm>

// Qt numbers Monday 1 to Sunday 7, so adding 7 before the remainder keeps the step back within 0
// to 6. For a Wednesday (3) and weeks from Sunday (7), (3 - 7 + 7) % 7 = 3 days back.
QDate weekStart(const QDate &date, Qt::DayOfWeek firstDay)
{
    return date.addDays(-((date.dayOfWeek() - int(firstDay) + 7) % 7));
}

DaySpan hiddenCountSpan(ViewMode mode, const QDate &date, int weekHorizon, Qt::DayOfWeek firstDay)
{
    switch (mode) {
    case ViewMode::Day:
        return {date, 1};
    case ViewMode::Week:
        return {weekStart(date, firstDay), 7};
    case ViewMode::Days:
        return {date, std::max(weekHorizon, 2)};
    case ViewMode::Grid:
        return {date, 8};
    case ViewMode::Month:
    case ViewMode::Year:
        break;
    }
    // Six weeks hold any month: at most 6 days precede the 1st and 31 follow from it, 37 of the
    // 42.
    return {weekStart(QDate(date.year(), date.month(), 1), firstDay), 42};
}

namespace {

// The forecast label of a day from the weather service; none without the service.
std::function<QString(const QDate &, const QString &)> weatherLabelsOf(Weather::Service *weather)
{
    if (!weather)
        return {};
    return [weather](const QDate &date, const QString &unit) {
        // Asked on each call, so switching the service on or off takes effect without handing the
        // view a new function.
        if (!weather->isEnabled())
            return QString();
        const std::optional<DayForecast> forecast = weather->forecastFor(date);
        return forecast ? Weather::forecastLabel(*forecast, unit) : QString();
    };
}

// The page's hook onto a view's `reloaded` signal.
template<typename View>
std::function<void(QObject *, std::function<void()>)> reloadNotice(View *view)
{
    // With the receiver as context, the connection ends when either the view or the receiver is
    // destroyed. Each call adds another connection.
    return [view](QObject *receiver, std::function<void()> done) {
        QObject::connect(view, &View::reloaded, receiver, std::move(done));
    };
}

} // namespace

// The hooks capture the bare view pointer, so they may be called only while the page's widget
// exists. The view is created without a parent here; the caller has to take it over.
CalendarPage makeCalendarPage(ViewMode mode, const CalendarPageParts &parts, ViewArea *area)
{
    Navigation *navigation = parts.navigation;
    OccurrenceSource *occurrences = parts.occurrences;
    ViewSettings *settings = parts.settings;
    Weather::Service *weather = parts.weather;

    switch (mode) {
    case ViewMode::Day: {
        auto *view = new DayView(occurrences, settings, parts.selection, parts.actions);
        view->setDate(navigation->currentDate());
        CalendarPage page;
        page.widget = view;
        page.setDate = [view](const QDate &date) { view->setDate(date); };
        page.requestInitialScroll = [view] { view->requestInitialScroll(); };
        page.hiddenCount = [view](const QDateTime &from, const QDateTime &to) { return view->hiddenCount(from, to); };
        page.whenReloaded = reloadNotice(view);
        return page;
    }
    case ViewMode::Week:
    case ViewMode::Days: {
        auto *view = new WeekView(navigation, occurrences, settings, parts.selection, weather, parts.actions,
                                  mode == ViewMode::Week);
        view->setDate(navigation->currentDate());
        CalendarPage page;
        page.widget = view;
        page.setDate = [view](const QDate &date) { view->setDate(date); };
        page.requestInitialScroll = [view] { view->requestInitialScroll(); };
        // The first day shown can differ from the current date, so the page reports its own.
        page.startDate = [view] { return view->startDate(); };
        page.expectDates = [view](const QList<QDate> &dates) { view->expectDates(dates); };
        page.hiddenCount = [view](const QDateTime &from, const QDateTime &to) { return view->hiddenCount(from, to); };
        page.whenReloaded = reloadNotice(view);
        return page;
    }
    case ViewMode::Month: {
        auto *view = new MonthView(occurrences, settings, parts.actions);
        view->setWeatherLabels(weatherLabelsOf(weather));
        if (weather) {
            // Labels are fetched only when the view asks, so a new forecast or changed setting
            // needs a reload to appear.
            QObject::connect(weather, &Weather::Service::forecastRefreshed, view, &MonthView::reload);
            QObject::connect(weather, &Weather::Service::settingsChanged, view, &MonthView::reload);
        }
        view->setDate(navigation->currentDate());
        CalendarPage page;
        page.widget = view;
        page.setDate = [view](const QDate &date) { view->setDate(date); };
        page.expectDates = [view](const QList<QDate> &dates) { view->expectDates(dates); };
        page.hiddenCount = [view](const QDateTime &from, const QDateTime &to) { return view->hiddenCount(from, to); };
        page.whenReloaded = reloadNotice(view);
        return page;
    }
    case ViewMode::Grid: {
        // The week grid follows the current date by itself.
        auto *view = new WeekGridView(navigation, occurrences, settings, parts.actions);
        view->setWeatherLabels(weatherLabelsOf(weather));
        if (weather) {
            QObject::connect(weather, &Weather::Service::forecastRefreshed, view, &WeekGridView::reload);
            QObject::connect(weather, &Weather::Service::settingsChanged, view, &WeekGridView::reload);
        }
        QObject::connect(view, &WeekGridView::dayActivated, area, &ViewArea::showDay);
        CalendarPage page;
        page.widget = view;
        page.hiddenCount = [view](const QDateTime &from, const QDateTime &to) { return view->hiddenCount(from, to); };
        page.whenReloaded = reloadNotice(view);
        return page;
    }
    case ViewMode::Year: {
        auto *view = new YearView(occurrences, settings);
        view->setDate(navigation->currentDate());
        QObject::connect(view, &YearView::dayActivated, area, &ViewArea::showDay);
        CalendarPage page;
        page.widget = view;
        // No hidden count or reload notice is offered here, although hiddenCountSpan still gives
        // this mode its month's six weeks.
        page.setDate = [view](const QDate &date) { view->setDate(date); };
        return page;
    }
    }
    // Reached only by a value outside the enumerators; the widget is then null and every hook
    // empty.
    return {};
}
