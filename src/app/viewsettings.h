#pragma once

#include "model/viewmode.h"

#include <QMap>
#include <QObject>
#include <QString>

class PreferencesRepository;

// The preferences the views read, cached: read once and again only when the preferences store
// names their key, so painting and layout never query the database. It is the only writer of
// the keys it has setters for. GUI thread only; the store is not owned.
class ViewSettings : public QObject
{
    Q_OBJECT

public:
    explicit ViewSettings(PreferencesRepository *preferences, QObject *parent = nullptr);

    static constexpr int minimumHourHeight = 56;
    static constexpr int maximumHourHeight = 200;

    // Pixels per hour of the timelines, 56..200 ("ui/timelineHourHeight", default 56).
    int hourHeight() const { return m_hourHeight; }
    void setHourHeight(int pixels);
    // Working hours, each clamped to 0..24 ("ui/workdayStart" 8, "ui/workdayEnd" 18).
    int workdayStart() const { return m_workdayStart; }
    int workdayEnd() const { return m_workdayEnd; }
    // "compact" or "comfortable" per view mode ("ui/density/<mode>", default "comfortable").
    QString density(ViewMode mode) const;
    bool isCompact(ViewMode mode) const { return density(mode) == u"compact"; }
    void setDensity(ViewMode mode, const QString &density);
    // "ui/weekStartDay" 1..7, else the locale's first day.
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    // The user's clock ("ui/timeFormat" "24" or other): "HH:mm" or "h:mm AP".
    bool uses24HourClock() const { return m_uses24HourClock; }
    QString timeFormat() const;
    // "weather/unit", "F" when absent.
    QString weatherUnit() const { return m_weatherUnit; }
    // "ui/showWeekNumbers": the small month shows each row's ISO week number (default false).
    bool showWeekNumbers() const { return m_showWeekNumbers; }
    // "ui/taskDropAction": what a task dropped on a view does; empty asks each time.
    QString taskDropAction() const { return m_taskDropAction; }

signals:
    void hourHeightChanged(int pixels);
    void workdayHoursChanged(int startHour, int endHour);
    void densityChanged(ViewMode mode, const QString &density);
    void firstDayOfWeekChanged(Qt::DayOfWeek day);
    void timeFormatChanged(bool uses24HourClock);
    void weatherUnitChanged(const QString &unit);
    void showWeekNumbersChanged(bool shown);

private:
    void onPreferenceChanged(const QString &key);
    void readAll();
    void readWorkdayHours();
    int readHourHeight() const;
    Qt::DayOfWeek readFirstDayOfWeek() const;

    PreferencesRepository *m_preferences;
    int m_hourHeight = minimumHourHeight;
    int m_workdayStart = 8;
    int m_workdayEnd = 18;
    mutable QMap<ViewMode, QString> m_densities;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Monday;
    bool m_uses24HourClock = false;
    QString m_weatherUnit = QStringLiteral("F");
    QString m_taskDropAction;
    bool m_showWeekNumbers = false;
};
