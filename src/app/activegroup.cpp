#include "app/activegroup.h"

#include "app/occurrencesource.h"
#include "storage/preferencesrepository.h"

namespace {
const char activeViewKey[] = "ui/activeViewId";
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

QString ActiveGroup::savedViewId() const
{
    const QString fallback = QStringLiteral("all-calendars");
    return m_preferences ? m_preferences->get(QString::fromLatin1(activeViewKey), fallback) : fallback;
}

void ActiveGroup::setActiveViewId(const QString &viewId)
{
    if (viewId == m_activeViewId)
        return;
    m_activeViewId = viewId;
    if (m_preferences)
        m_preferences->set(QString::fromLatin1(activeViewKey), viewId);
    if (m_source)
        m_source->setActiveViewId(viewId);
    emit activeViewChanged(viewId);
}
