#include "storage/changecoalescer.h"

#include <QTimer>

ChangeCoalescer::ChangeCoalescer(QObject *owner, std::function<void(const QString &calendarId)> emitChange)
    : m_timer(new QTimer(owner))
    , m_emitChange(std::move(emitChange))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    QObject::connect(m_timer, &QTimer::timeout, owner, [this] { emitPendingChange(); });
}

ChangeCoalescer::~ChangeCoalescer()
{
    delete m_timer;
}

void ChangeCoalescer::notify(const QString &calendarId)
{
    m_pendingCalendarId = calendarId;
    m_timer->start();
}

void ChangeCoalescer::emitPendingChange()
{
    const QString calendarId = m_pendingCalendarId;
    m_pendingCalendarId.clear();
    m_emitChange(calendarId);
}
