#pragma once

#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Navigation;
class OccurrenceSource;
class ViewSettings;
class WeekGridWidget;

// The week-grid page: eight days from the current date, loaded from the occurrence source with
// their weather labels and handed to its widget. Follows the current date itself. While hidden
// it only stores the date and notes changes; it loads once when shown. A double click on a pill
// opens the event form through the forms port.
//
// It follows the navigation's current date, reads its occurrences from the source and its
// density and weather unit from the settings, following their change signals; a click and a
// right click go through the action context. Any of them may be absent (no date to follow, no
// events, the defaults, no actions). None of them is owned.
class WeekGridView : public QWidget
{
    Q_OBJECT

public:
    // The weather label of a day in a unit ("C" or "F"); empty when there is no forecast.
    using WeatherLabels = std::function<QString(const QDate &date, const QString &unit)>;

    WeekGridView(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings,
                 const ViewActionContext &actions, QWidget *parent = nullptr);
    ~WeekGridView() override;

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Loads the eight days again (at once when visible, else when next shown).
    void reload();
    // Where the labels come from; none shows no weather. Call reload after a forecast refresh.
    void setWeatherLabels(WeatherLabels labels);
    // The hidden count of the last load when it covered [from, to) and nothing changed since;
    // lets the view area reuse this view's load for the status bar's count.
    std::optional<int> hiddenCount(const QDateTime &from, const QDateTime &to) const;

    WeekGridWidget *grid() const { return m_grid; }

signals:
    // A reload has handed its occurrences to the widgets.
    void reloaded();
    void dayActivated(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    OccurrenceSource *m_occurrences;
    ViewSettings *m_settings;
    ViewActionContext m_actions;
    WeekGridWidget *m_grid;
    QDate m_date;
    WeatherLabels m_weatherLabels;
    bool m_stale = true;
    QDateTime m_loadedFrom;
    QDateTime m_loadedTo;
    int m_loadedHiddenCount = 0;
};
