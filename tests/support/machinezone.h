#pragma once

#include <QByteArray>

#include <cstdlib>
#include <time.h>

// The machine's time zone set to an IANA id (the TZ variable) for as long as this lives: local
// times, the system zone and its id follow it. The earlier value comes back afterwards.
class MachineZone
{
public:
    explicit MachineZone(const QByteArray &id) : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        set(id);
    }
    ~MachineZone()
    {
        if (m_wasSet) {
            qputenv("TZ", m_saved);
            tzset();
        } else {
            qunsetenv("TZ");
            tzset();
        }
    }
    MachineZone(const MachineZone &) = delete;
    MachineZone &operator=(const MachineZone &) = delete;

    // Moves the machine to another zone, as a user who travels does.
    void set(const QByteArray &id)
    {
        qputenv("TZ", id);
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};
