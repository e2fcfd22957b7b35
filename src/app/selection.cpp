#include "app/selection.h"

Selection::Selection(QObject *parent)
    : QObject(parent)
{
}

void Selection::setSelectedEventId(const QString &eventId)
{
    if (eventId == m_selectedEventId)
        return;
    m_selectedEventId = eventId;
    emit selectedEventChanged(eventId);
}
