#pragma once

#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MonthGridWidget;
struct LoadRange;
class OccurrenceSource;
class ViewSettings;

// The month page: loads the six weeks around the shown date's month from the occurrence source
// and hands them, with the weather labels, to its grid. While hidden it only stores the date
// and notes changes; it loads once when shown. A click on an event opens its popover, a double
// click the event form, a right click its context menu; dropped .ics files are imported and
// dropped tasks handled as the task-drop preference says.
//
// It reads its occurrences from the source and its density, first day of the week, clock and
// weather unit from the settings, following their change signals; the actions go through the
// action context. Without a source it shows no events; without settings it keeps the defaults;
// a context without stores offers no actions. None of them is owned.
class MonthView : public QWidget
{
    Q_OBJECT

public:
    // The weather label of a day in a unit ("C" or "F"); empty when there is no forecast.
    using WeatherLabels = std::function<QString(const QDate &date, const QString &unit)>;

    MonthView(OccurrenceSource *occurrences, ViewSettings *settings, const ViewActionContext &actions,
              QWidget *parent = nullptr);
    ~MonthView() override;

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Loads the shown range again (at once when visible, else when next shown).
    void reload();
    // The dates likely shown next (see `CalendarPage::expectDates`): their grids are loaded ahead,
    // and their line texts laid out once loaded.
    void expectDates(const QList<QDate> &dates);
    // Where the labels come from; none shows no weather. Call reload after a forecast refresh.
    void setWeatherLabels(WeatherLabels labels);
    // The hidden count of the last load when it covered [from, to) and nothing changed since;
    // lets the view area reuse this view's load for the status bar's count.
    std::optional<int> hiddenCount(const QDateTime &from, const QDateTime &to) const;

    MonthGridWidget *grid() const { return m_grid; }

signals:
    // A reload has handed its occurrences to the widgets.
    void reloaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    // Prepares the grid of a likely month whose range `range` was loaded ahead.
    void prepareGrid(const LoadRange &range);
    // The weather labels of the grid's days from `start`, by day.
    QHash<QDate, QString> weatherFrom(const QDate &start) const;

    OccurrenceSource *m_occurrences;
    ViewSettings *m_settings;
    ViewActionContext m_actions;
    MonthGridWidget *m_grid;
    QDate m_date;
    QList<QDate> m_likelyDates;
    WeatherLabels m_weatherLabels;
    bool m_stale = true;
    QDateTime m_loadedFrom;
    QDateTime m_loadedTo;
    int m_loadedHiddenCount = 0;
};
