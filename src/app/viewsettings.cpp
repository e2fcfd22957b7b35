/*
 * Serves the view preferences from members filled at construction and refreshed key by key when
 * the store names a changed one. Densities are the exception: each is read on first request and
 * then kept per view mode. Setters change the cached value before they write, so a notice about
 * their own write finds nothing new and does not signal twice. Without a store the defaults hold,
 * and a set value lives only in the cache.
 */
#include "app/viewsettings.h"

#include "app/appstate.h"
#include "storage/preferencesrepository.h"
#include "storage/storedtext.h"

#include <algorithm>
#include <optional>

namespace {

const QString hourHeightKey = QStringLiteral("ui/timelineHourHeight");
const QString workdayStartKey = QStringLiteral("ui/workdayStart");
const QString workdayEndKey = QStringLiteral("ui/workdayEnd");
const QString densityKeyPrefix = QStringLiteral("ui/density/");
const QString weekStartKey = QStringLiteral("ui/weekStartDay");
const QString timeFormatKey = QStringLiteral("ui/timeFormat");
const QString weatherUnitKey = QStringLiteral("weather/unit");
const QString taskDropActionKey = QStringLiteral("ui/taskDropAction");
const QString weekNumbersKey = QStringLiteral("ui/showWeekNumbers");

QString normalizedDensity(const QString &density)
{
    // Anything but the exact text "compact" becomes "comfortable", so an unknown or empty stored
    // value never reaches the views.
    return density == u"compact" ? QStringLiteral("compact") : QStringLiteral("comfortable");
}

QString densityKey(ViewMode mode)
{
    return densityKeyPrefix + viewModeText(mode);
}

// The mode a density key is for; none for a key that names no mode.
std::optional<ViewMode> densityKeyMode(const QString &key)
{
    const QStringView text = QStringView(key).mid(densityKeyPrefix.size());
    const ViewMode mode = viewModeFromText(text);
    // viewModeFromText returns a mode for whatever text it gets, so converting back and comparing
    // is what exposes an unknown name.
    if (viewModeText(mode) != text)
        return std::nullopt;
    return mode;
}

} // namespace

ViewSettings::ViewSettings(PreferencesRepository *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    readAll();
    if (m_preferences)
        connect(m_preferences, &PreferencesRepository::changed, this, &ViewSettings::onPreferenceChanged);
}

void ViewSettings::readAll()
{
    m_hourHeight = readHourHeight();
    readWorkdayHours();
    // Dropped, not reloaded: density() reads each mode again when it is next asked for.
    m_densities.clear();
    m_firstDayOfWeek = readFirstDayOfWeek();
    m_uses24HourClock = m_preferences && m_preferences->get(timeFormatKey).value_or(QString()) == u"24";
    m_weatherUnit = m_preferences ? m_preferences->get(weatherUnitKey, QStringLiteral("F")) : QStringLiteral("F");
    m_taskDropAction = m_preferences ? m_preferences->get(taskDropActionKey, QString()) : QString();
    m_showWeekNumbers = m_preferences && m_preferences->getBool(weekNumbersKey, false);
}

int ViewSettings::readHourHeight() const
{
    const int stored = m_preferences ? m_preferences->getInt(hourHeightKey, minimumHourHeight) : minimumHourHeight;
    // A stored 300 is used as 200 and a stored 10 as 56; the stored number itself is not
    // rewritten.
    return std::clamp(stored, minimumHourHeight, maximumHourHeight);
}

void ViewSettings::readWorkdayHours()
{
    // The two hours are clamped separately and not compared with each other, so readers must not
    // assume that the start lies before the end.
    m_workdayStart = std::clamp(m_preferences ? m_preferences->getInt(workdayStartKey, 8) : 8, 0, 24);
    m_workdayEnd = std::clamp(m_preferences ? m_preferences->getInt(workdayEndKey, 18) : 18, 0, 24);
}

Qt::DayOfWeek ViewSettings::readFirstDayOfWeek() const
{
    if (m_preferences) {
        const int day = m_preferences->getInt(weekStartKey, 0);
        // The 0 read for a missing key fails this range check like any other invalid number, so
        // the cast only sees real weekdays.
        if (day >= 1 && day <= 7)
            return Qt::DayOfWeek(day);
    }
    return defaultFirstDayOfWeek();
}

QString ViewSettings::density(ViewMode mode) const
{
    const auto cached = m_densities.constFind(mode);
    if (cached != m_densities.constEnd())
        return *cached;
    const QString value = normalizedDensity(
        m_preferences ? m_preferences->get(densityKey(mode), QStringLiteral("comfortable")) : QString());
    m_densities.insert(mode, value);
    return value;
}

QString ViewSettings::timeFormat() const
{
    return m_uses24HourClock ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
}

void ViewSettings::setHourHeight(int pixels)
{
    // Clamped before the comparison: asking for 250 when the height is already 200 writes and
    // signals nothing.
    const int clamped = std::clamp(pixels, minimumHourHeight, maximumHourHeight);
    if (clamped == m_hourHeight)
        return;
    m_hourHeight = clamped;
    if (m_preferences)
        m_preferences->setInt(hourHeightKey, clamped);
    emit hourHeightChanged(clamped);
}

void ViewSettings::setDensity(ViewMode mode, const QString &density)
{
    const QString value = normalizedDensity(density);
    if (this->density(mode) == value)
        return;
    m_densities.insert(mode, value);
    if (m_preferences)
        m_preferences->set(densityKey(mode), value);
    emit densityChanged(mode, value);
}

void ViewSettings::onPreferenceChanged(const QString &key)
{
    if (key == hourHeightKey) {
        const int height = readHourHeight();
        if (height != m_hourHeight) {
            m_hourHeight = height;
            emit hourHeightChanged(height);
        }
    } else if (key == workdayStartKey || key == workdayEndKey) {
        // Either key re-reads both hours, and one signal carries the pair.
        const int start = m_workdayStart;
        const int end = m_workdayEnd;
        readWorkdayHours();
        if (start != m_workdayStart || end != m_workdayEnd)
            emit workdayHoursChanged(m_workdayStart, m_workdayEnd);
    } else if (key.startsWith(densityKeyPrefix)) {
        if (const std::optional<ViewMode> mode = densityKeyMode(key)) {
            // A mode nobody has asked for has no cached text, so `before` is empty and the signal
            // goes out whatever the store holds.
            const QString before = m_densities.value(*mode);
            // Without the removal density() would answer from the cache and the new value would go
            // unseen.
            m_densities.remove(*mode);
            const QString after = density(*mode);
            if (before != after)
                emit densityChanged(*mode, after);
        }
    } else if (key == weekStartKey) {
        const Qt::DayOfWeek day = readFirstDayOfWeek();
        if (day != m_firstDayOfWeek) {
            m_firstDayOfWeek = day;
            emit firstDayOfWeekChanged(day);
        }
    } else if (key == weekNumbersKey) {
        const bool shown = m_preferences->getBool(weekNumbersKey, false);
        if (shown != m_showWeekNumbers) {
            m_showWeekNumbers = shown;
            emit showWeekNumbersChanged(shown);
        }
    } else if (key == timeFormatKey) {
        const bool uses24 = m_preferences->get(timeFormatKey).value_or(QString()) == u"24";
        if (uses24 != m_uses24HourClock) {
            m_uses24HourClock = uses24;
            emit timeFormatChanged(uses24);
        }
    } else if (key == weatherUnitKey) {
        const QString unit = m_preferences->get(weatherUnitKey, QStringLiteral("F"));
        if (unit != m_weatherUnit) {
            m_weatherUnit = unit;
            emit weatherUnitChanged(unit);
        }
    } else if (key == taskDropActionKey) {
        // Refreshed without a signal; readers get the new action the next time they call
        // taskDropAction().
        m_taskDropAction = m_preferences->get(taskDropActionKey, QString());
    }
}
