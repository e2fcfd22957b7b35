#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class EventRepository;

// Writing a new time for one occurrence of a recurring series, for the answer the user gave to
// "which occurrences?". GUI thread (the repository's thread).

// The answers, as stored by the scope question.
enum class RecurringEditScope : int { Cancel = 0, ThisEvent = 1, ThisAndFollowing = 2, AllEvents = 3 };
// What the scope question is asked for.
enum class RecurringEditKind { Change, Delete };

// Applies one change to the series of `master` (not modified) as writeRecurringEdit does and
// returns whether it was written. `occurrenceStart` is the occurrence's start before the change; `newEnd` is absent for
// a series without end. Cancel writes nothing and returns true; a null repository or an unknown
// scope writes nothing and returns false.
// An occurrence already moved may be named by its place in the series or by its moved start;
// "This" and "This and following" act on its place, so it belongs to the part they name.
// - ThisEvent: one override row (uid and `masterEventUid` = the master's uid, `recurrenceId` = the
//   occurrence start in UTC); a deleted row holding that key is brought back instead, and a live
//   one (a moved occurrence) takes the new times and keeps its other fields. Of an all-day
//   series the override is keyed by the occurrence's day (allDayRecurrenceId), brings back a
//   deleted row of that day whatever instant it was keyed to, and covers the days it was moved
//   to, from midnight in the series' own representation.
// - ThisAndFollowing: the master ends one second before the occurrence (an all-day series on the
//   day before it, see ruleEndingBefore), keeping the exception
//   dates before it, and a new series starts at `newStart`, with the exception dates from the
//   occurrence on and the end of the old rule: the COUNT of the occurrences left, or its UNTIL
//   moved as the start moved; both rows or neither.
// - AllEvents: the master, its UNTIL and its exception dates shift by the occurrence's change,
//   on the series' own clock.
// Changed masters get their iCalendar text brought up to date, sequence + 1 and "pending".
bool applyRecurringEdit(EventRepository *repository, const Event &master, const QDateTime &occurrenceStart,
                        const QDateTime &newStart, std::optional<QDateTime> newEnd, int scope);

// What a recurring edit wrote, for its undo: the stored rows it wrote over, as they were before
// and in the order written, and the ids of the rows it added.
struct RecurringEditWrites
{
    QList<Event> before;
    QStringList addedIds;
};

// The writes of applyRecurringEdit, in one batch, with what they changed; nothing when no write
// was made (a null repository, an unknown scope, a failed write). Cancel changes nothing and
// gives empty writes. Beyond the rows named above:
// - ThisEvent: the override gets the master's reminders.
// - ThisAndFollowing: from the first occurrence on it is AllEvents. Overrides from the occurrence
//   on move to the new series (a row of their own with its uid, their recurrence id moved with
//   the new start; the changed occurrence's own at the new times); their old rows become
//   pending tombstones.
// - AllEvents: every override's recurrence id (deleted ones too) moves with the series' start,
//   so that it keeps replacing its occurrence.
// A moved override keeps its own clock time; when the change moves the occurrence to another day
// it goes along to that day.
std::optional<RecurringEditWrites> writeRecurringEdit(EventRepository *repository, const Event &master,
                                                      const QDateTime &occurrenceStart, const QDateTime &newStart,
                                                      const std::optional<QDateTime> &newEnd,
                                                      RecurringEditScope scope);

// Deletes occurrences of the series of `master` (as stored, not modified) for the answer to
// "which occurrences?", in one batch; `occurrenceStart` is the occurrence's place in the series
// (an override's recurrence id) or a moved occurrence's start, which stands for its place. Returns the rows as they were before, the
// master and every override the deletion touched, for undo; nothing when no write was made
// (a null repository, Cancel, an unknown scope, a failed write).
// - ThisEvent: the occurrence joins the master's exception dates; its override row goes too.
//   Of an all-day series the date of its day is added, and the override of that day goes.
// - ThisAndFollowing: the rule ends one second before the occurrence (see ruleEndingBefore),
//   overrides and exception dates from it on go (of an all-day series, from its day on); from the
//   first occurrence on, the whole series goes.
// - AllEvents: the master and all its overrides go.
// Changed masters get their iCalendar text brought up to date, sequence + 1 and "pending";
// deleted rows become pending tombstones.
std::optional<QList<Event>> applyRecurringDelete(EventRepository *repository, const Event &master,
                                                 const QDateTime &occurrenceStart, RecurringEditScope scope);

// What the rest of the series of `master` (as stored) becomes when all its occurrences move as
// its start moves from `from` to `to`: its rule with the UNTIL moved alike (so that the last
// occurrence moves too), the exception dates moved by the same number of days and
// the same change of the time of day on the series' own clock (whole days for an all-day
// series), so each keeps its occurrence across a daylight-saving change, and every override
// row, deleted ones too, as a local change (sequence + 1, pending) whose recurrence id moved
// along, so that it keeps replacing its occurrence. An override keeps its own clock time; when
// the occurrence moves to another day it goes along to that day. A row whose recurrence id
// cannot be read stays as it is. Writes nothing.
struct SeriesStartMove
{
    QString recurrenceRule;
    QString exceptionDates;
    // The override rows as stored, and as changed: written in this order, each frees its series
    // key before another row takes it.
    QList<Event> before;
    QList<Event> moved;
};
SeriesStartMove followSeriesStart(EventRepository *repository, const Event &master, const QDateTime &from,
                                  const QDateTime &to);

// The stored master of the series an override row belongs to; the row itself when it is a
// master or a single event; nothing when the series has no master.
std::optional<Event> seriesMasterOf(EventRepository *repository, const Event &row);

// The place of an override row in its series (its recurrence id as a time); invalid for others.
QDateTime occurrenceStartOf(const Event &override);

// `rule` without COUNT and with every UNTIL (or, when it has none, one appended) set to `until`
// in UTC ("yyyyMMddTHHmmssZ"). Other parts keep their place and letter case; empty parts go.
QString setRuleUntil(const QString &rule, const QDateTime &until);

// The rule of the series of `master` ending just before its occurrence at `place`, as setRuleUntil
// writes it; of a series with floating times the UNTIL is the wall time a second before that
// occurrence ("yyyyMMddTHHmmss", no "Z"), the same in every zone; of an all-day series it is the
// date of the day before that occurrence's day.
QString ruleEndingBefore(const Event &master, const QDateTime &place);
