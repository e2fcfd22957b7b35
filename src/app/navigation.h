#pragma once

#include "model/viewmode.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

class PreferencesRepository;

// One step of the navigation history.
struct NavEntry
{
    ViewMode viewMode = ViewMode::Week;
    QDate date;
    int weekHorizon = 7;
};

// Where the views are: the shown date, the view mode and the multi-day horizon, with a back and
// forward history of the three. A real change of any of them records the place it left (one
// entry for a combined `navigateTo`, none while a history step applies its parts), writes its
// preference and announces itself. Neither stack has a size limit. Without a preferences store
// nothing is written. GUI thread only; the store is not owned and must outlive it.
class Navigation : public QObject
{
    Q_OBJECT

public:
    explicit Navigation(QObject *parent = nullptr);

    static constexpr int minimumWeekHorizon = 2;
    static constexpr int maximumWeekHorizon = 21;

    void setPreferences(PreferencesRepository *preferences);
    // The place of the last run: the stored mode ("ui/viewMode", default "week") and horizon
    // ("ui/weekHorizon", clamped, default 7), and today's date. Records no history and announces
    // nothing.
    void restore();

    QDate currentDate() const { return m_currentDate; }
    ViewMode viewMode() const { return m_viewMode; }
    int weekHorizon() const { return m_weekHorizon; }
    const QList<NavEntry> &backStack() const { return m_backStack; }
    const QList<NavEntry> &forwardStack() const { return m_forwardStack; }
    bool isNavigatingHistory() const { return m_navigatingHistory; }

    // An invalid or unchanged date does nothing.
    void setCurrentDate(const QDate &date);
    void setViewMode(ViewMode mode);
    // A date change and a mode change as one history entry; the date is announced first.
    void navigateTo(ViewMode mode, const QDate &date);
    // Clamped to 2..21.
    void setWeekHorizon(int days);
    // The dates the views are likely to show next (a step back or on, Today), most likely first,
    // as the view area steps in its mode; readers load their ranges for them ahead.
    const QList<QDate> &likelyDates() const { return m_likelyDates; }
    void setLikelyDates(const QList<QDate> &dates);

    // One step through the history; nothing when that side is empty.
    void goBack();
    void goForward();

signals:
    void currentDateChanged(const QDate &date);
    void viewModeChanged(ViewMode mode);
    void weekHorizonChanged(int days);
    void likelyDatesChanged(const QList<QDate> &dates);

private:
    NavEntry currentEntry() const;
    void recordHistory();
    void applyHistoryEntry(const NavEntry &entry);

    PreferencesRepository *m_preferences = nullptr;
    QDate m_currentDate;
    ViewMode m_viewMode = ViewMode::Week;
    int m_weekHorizon = 7;
    QList<NavEntry> m_backStack;
    QList<NavEntry> m_forwardStack;
    bool m_navigatingHistory = false;
    QList<QDate> m_likelyDates;
};
