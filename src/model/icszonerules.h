#pragma once

#include "model/recurrence.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <mutex>

// The UTC offsets one VTIMEZONE component of an iCalendar text defines: its STANDARD and
// DAYLIGHT observances, each switching from one offset to another at its DTSTART, at the starts
// its RRULE makes and at its RDATEs (all wall times of the offset in force before). For names
// the zone database does not know ("Office Time", a prefixed IANA id), so that their wall times
// are read as the instants their sender meant. A component that lists its whole history keeps
// its latest onsets (those that define the present and coming years), up to a bound; a rule
// that would start more often than a zone's clock ever changes is no zone's and is left out.
// A value that copies cheaply; any thread.
class IcsZoneRules
{
public:
    // Reads the unfolded lines of one VTIMEZONE (its BEGIN and END lines may be included). The
    // rules are invalid when the component holds no usable observance.
    static IcsZoneRules fromComponent(const QStringList &lines);

    bool isValid() const { return m_data && (!m_data->onsets.isEmpty() || !m_data->rules.isEmpty()); }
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
    // The latest rules as a POSIX TZ rule ("<+01>-1<+02>,M3.2.0/2,M10.5.0/3"), for a zone that
    // keeps them from now on: the standard offset with the latest open-ended yearly changes to
    // and from daylight saving, or the latest standard offset alone. Empty when they cannot be
    // spelt so (changes on a day other than the nth or last weekday of a month, or a weekday on
    // or after a day of it).
    QString posixRule() const;
    // The instant (UTC) of the earliest onset the rules keep; invalid for invalid rules.
    QDateTime firstOnset() const;

private:
    // One change of offset: the instant (ms since the epoch, UTC) and the offset from then on.
    struct Onset
    {
        qint64 atMs = 0;
        int offsetTo = 0;
    };
    // An observance with a yearly rule.
    struct Rule
    {
        RecurrenceRule rule;
        QDateTime firstWall;  // its DTSTART's wall time, held as UTC digits
        int offsetFrom = 0;
        int offsetTo = 0;
        qint64 firstAtMs = 0;
    };
    struct Data
    {
        QList<Onset> onsets;  // sorted by time
        QList<Rule> rules;
        QList<int> offsets;   // every offset the rules know, the first one first
        int initialOffset = 0;
        int standardOffset = 0;
        // The onsets the yearly rules make in one UTC year, made once per year asked for.
        mutable std::mutex mutex;
        mutable QHash<int, QList<Onset>> ruleOnsetsByYear;
    };

    // The onsets of the yearly rules within the UTC year, in time order.
    QList<Onset> ruleOnsetsOf(int year) const;
    // Every onset within [fromMs, toMs), in time order.
    QList<Onset> onsetsIn(qint64 fromMs, qint64 toMs) const;
    int offsetAtMs(qint64 atMs) const;

    QString m_id;
    QString m_location;
    std::shared_ptr<const Data> m_data;
};
