#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the process's time zone (the TZ variable, as the user's session would) while in scope,
// so that one test can run a table of rows in zones east and west of UTC.
class SystemZone
{
public:
    explicit SystemZone(const QByteArray &ianaId) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", ianaId);
        tzset();
    }
    ~SystemZone()
    {
        qputenv("TZ", m_saved);
        tzset();
    }
    SystemZone(const SystemZone &) = delete;
    SystemZone &operator=(const SystemZone &) = delete;

private:
    QByteArray m_saved;
};
