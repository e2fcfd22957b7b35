#include "app/navigation.h"

#include "storage/preferencesrepository.h"
#include "storage/storedtext.h"

#include <algorithm>

namespace {

const char viewModeKey[] = "ui/viewMode";
const char viewDateKey[] = "ui/viewDate";
const char weekHorizonKey[] = "ui/weekHorizon";

} // namespace

Navigation::Navigation(QObject *parent)
    : QObject(parent)
{
}

void Navigation::setPreferences(PreferencesRepository *preferences)
{
    m_preferences = preferences;
}

void Navigation::restore()
{
    m_currentDate = QDate::currentDate();
    if (!m_preferences)
        return;
    m_viewMode = viewModeFromText(m_preferences->get(QString::fromLatin1(viewModeKey), QString()));  // none: week
    m_weekHorizon = std::clamp(m_preferences->getInt(QString::fromLatin1(weekHorizonKey), 7), minimumWeekHorizon,
                               maximumWeekHorizon);
}

NavEntry Navigation::currentEntry() const
{
    return NavEntry{m_viewMode, m_currentDate, m_weekHorizon};
}

void Navigation::recordHistory()
{
    if (m_navigatingHistory)
        return;
    m_backStack.append(currentEntry());
    m_forwardStack.clear();
}

void Navigation::setCurrentDate(const QDate &date)
{
    if (!date.isValid() || date == m_currentDate)
        return;
    recordHistory();
    m_currentDate = date;
    if (m_preferences)
        m_preferences->set(QString::fromLatin1(viewDateKey), date.toString(Qt::ISODate));
    emit currentDateChanged(date);
}

void Navigation::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    recordHistory();
    m_viewMode = mode;
    if (m_preferences)
        m_preferences->set(QString::fromLatin1(viewModeKey), viewModeText(mode));
    emit viewModeChanged(mode);
}

void Navigation::navigateTo(ViewMode mode, const QDate &date)
{
    const bool modeChanges = mode != m_viewMode;
    const bool dateChanges = date.isValid() && date != m_currentDate;
    if (!modeChanges && !dateChanges)
        return;
    recordHistory();
    const bool wasNavigating = m_navigatingHistory;
    m_navigatingHistory = true;
    if (dateChanges)
        setCurrentDate(date);
    if (modeChanges)
        setViewMode(mode);
    m_navigatingHistory = wasNavigating;
}

void Navigation::setWeekHorizon(int days)
{
    const int clamped = std::clamp(days, minimumWeekHorizon, maximumWeekHorizon);
    if (clamped == m_weekHorizon)
        return;
    recordHistory();
    m_weekHorizon = clamped;
    if (m_preferences)
        m_preferences->setInt(QString::fromLatin1(weekHorizonKey), clamped);
    emit weekHorizonChanged(clamped);
}

void Navigation::setLikelyDates(const QList<QDate> &dates)
{
    if (dates == m_likelyDates)
        return;
    m_likelyDates = dates;
    emit likelyDatesChanged(m_likelyDates);
}

void Navigation::applyHistoryEntry(const NavEntry &entry)
{
    m_navigatingHistory = true;
    if (entry.viewMode != m_viewMode)
        setViewMode(entry.viewMode);
    if (entry.date.isValid() && entry.date != m_currentDate)
        setCurrentDate(entry.date);
    if (entry.weekHorizon != m_weekHorizon)
        setWeekHorizon(entry.weekHorizon);
    m_navigatingHistory = false;
}

void Navigation::goBack()
{
    if (m_backStack.isEmpty())
        return;
    m_forwardStack.append(currentEntry());
    applyHistoryEntry(m_backStack.takeLast());
}

void Navigation::goForward()
{
    if (m_forwardStack.isEmpty())
        return;
    m_backStack.append(currentEntry());
    applyHistoryEntry(m_forwardStack.takeLast());
}
