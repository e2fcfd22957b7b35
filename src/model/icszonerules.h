#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// The UTC offsets one VTIMEZONE component of an iCalendar text defines: its STANDARD and
// DAYLIGHT observances, each switching from one offset to another at its DTSTART, at the starts
// its RRULE makes and at its RDATEs (all wall times of the offset in force before). For names
// the zone database does not know ("Office Time", a prefixed IANA id), so that their wall times
// are read as the instants their sender meant. A plain value; any thread.
class IcsZoneRules
{
public:
    // Reads the unfolded lines of one VTIMEZONE (its BEGIN and END lines may be included). The
    // rules are invalid when the component holds no usable observance.
    static IcsZoneRules fromComponent(const QStringList &lines);

    bool isValid() const { return !m_observances.isEmpty(); }
    // The TZID the component gives itself, and its X-LIC-LOCATION (an IANA id some writers add).
    QString id() const { return m_id; }
    QString location() const { return m_location; }

    // Seconds east of UTC in force at `instant`.
    int offsetAt(const QDateTime &instant) const;
    // The instant the wall time names, with the offset in force then. A wall time the clock
    // passes twice names its first pass; one the clock skips is read with the offset before
    // the change (it lies as far past the change as it names past the skipped hour's start).
    QDateTime instantOf(const QDate &date, const QTime &time) const;
    // The offset of the latest STANDARD observance, else of the latest observance.
    int standardOffset() const;
    // Whether `zone` has the same UTC offset as these rules at every moment of [from, to).
    bool matches(const QTimeZone &zone, const QDateTime &from, const QDateTime &to) const;

private:
    struct Observance
    {
        bool isStandard = true;
        QDateTime firstOnset;  // its DTSTART's wall time, held as UTC digits
        int offsetFrom = 0;
        int offsetTo = 0;
        QString rule;          // RRULE value; empty for none
        QList<QDateTime> extraOnsets; // RDATE wall times, as UTC digits
    };

    // Instants (UTC) at which the observance begins within [from, to).
    QList<QDateTime> onsetsIn(const Observance &observance, const QDateTime &from, const QDateTime &to) const;
    // The latest instant, at or before `instant`, at which the observance begins; invalid when none.
    QDateTime latestOnset(const Observance &observance, const QDateTime &instant) const;

    QString m_id;
    QString m_location;
    QList<Observance> m_observances;
};
