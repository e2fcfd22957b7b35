/*
 * Keeps one group id in step between a member, the preferences and the occurrence source. Changes
 * go through setActiveViewId, including the fallback taken in onGroupsChanged; restore fills just
 * the member and the source.
 */
#include "app/activegroup.h"

#include "app/occurrencesource.h"
#include "storage/preferencesrepository.h"
#include "storage/viewrepository.h"

namespace {
const char activeViewKey[] = "ui/activeViewId";
const char builtInGroupId[] = "all-calendars";
}

ActiveGroup::ActiveGroup(QObject *parent)
    : QObject(parent)
{
}

void ActiveGroup::setPreferences(PreferencesRepository *preferences)
{
    m_preferences = preferences;
}

void ActiveGroup::setOccurrenceSource(OccurrenceSource *source)
{
    m_source = source;
}

void ActiveGroup::setGroups(ViewRepository *views)
{
    // Without this a replaced repository would go on triggering onGroupsChanged.
    if (m_views)
        disconnect(m_views, nullptr, this, nullptr);
    m_views = views;
    if (m_views)
        connect(m_views, &ViewRepository::viewsChanged, this, &ActiveGroup::onGroupsChanged);
}

void ActiveGroup::onGroupsChanged()
{
    // No id yet, or the fallback itself: there is nothing to fall back from.
    if (m_activeViewId.isEmpty() || m_activeViewId == QLatin1String(builtInGroupId))
        return;
    const std::optional<CalendarView> group = m_views->getById(m_activeViewId);
    if (!group || group->deletedAt)
        setActiveViewId(QString::fromLatin1(builtInGroupId));
}

QString ActiveGroup::savedViewId() const
{
    const QString fallback = QStringLiteral("all-calendars");
    return m_preferences ? m_preferences->get(QString::fromLatin1(activeViewKey), fallback) : fallback;
}

void ActiveGroup::setActiveViewId(const QString &viewId)
{
    if (viewId == m_activeViewId)
        return;
    // Set before the store, the source and the signal are reached, so a nested call with the same
    // id returns at once.
    m_activeViewId = viewId;
    if (m_preferences)
        m_preferences->set(QString::fromLatin1(activeViewKey), viewId);
    if (m_source)
        m_source->setActiveViewId(viewId);
    emit activeViewChanged(viewId);
}

void ActiveGroup::restore(const QString &viewId)
{
    m_activeViewId = viewId;
    if (m_source)
        m_source->setActiveViewId(viewId);
}
