#pragma once

#include "app/recurringedit.h"
#include "model/event.h"
#include "model/task.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AccountRepository;
class CalendarRepository;
class EventRepository;
class FilterRuleRepository;
class TaskRepository;
class UndoStack;

// The stores the views, panes and forms read, and that CalendarChanges writes events and tasks
// to. None is owned; all must outlive whoever is given them.
struct CalendarStores
{
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    FilterRuleRepository *filterRules = nullptr;
};

// The one writer of the changes a user makes to events and tasks, from the views, popovers,
// panes, drops and forms. It owns the rule a local change follows (the row becomes "pending",
// its last modified is now, an edit raises its sequence, its iCalendar text follows the record),
// writes what belongs together as one batch, puts the undo entry on the list and announces every
// write as the user's (ChangeOrigin::User). The stores are handed out for reads and change
// notices only. Every write returns whether it was stored; on false nothing changed and no undo
// entry was added. GUI thread only (the stores' thread).
class CalendarChanges : public QObject
{
    Q_OBJECT

public:
    // The stores must all be set; the undo list may be null (no undo entries).
    CalendarChanges(const CalendarStores &stores, UndoStack *undoStack, QObject *parent = nullptr);

    const CalendarStores &stores() const { return m_stores; }
    EventRepository *events() const { return m_stores.events; }
    TaskRepository *tasks() const { return m_stores.tasks; }
    CalendarRepository *calendars() const { return m_stores.calendars; }
    AccountRepository *accounts() const { return m_stores.accounts; }
    FilterRuleRepository *filterRules() const { return m_stores.filterRules; }

    // The stored event or task of an id unless it is gone or a tombstone.
    std::optional<Event> liveEvent(const QString &eventId) const;
    std::optional<Task> liveTask(const QString &taskId) const;

    // Why the user cannot change the events of the calendar: a text naming it when it is
    // read-only (a feed's subscription, a calendar the account may only read), whose refresh
    // would silently put any change back; empty when its events can be changed. Every event write
    // below refuses such a calendar's events (nothing written, no undo entry), and an undo that
    // would write to one refuses too; the views, popovers, menus and forms ask it before they
    // offer a change.
    QString readOnlyReason(const QString &calendarId) const;

    // ---- Events

    // Stores a new event made from `draft`: a new id (and the same uid, when it has none), sequence 0,
    // created and last modified now, "pending", no server identity (href, ETag, provider id), its
    // reminders and attendees given ids of their own, and the text eventToIcs writes. With an
    // `undoSummary` the undo entry deletes it again. Returns the new id, empty when not stored.
    QString addEvent(Event draft, const QString &undoSummary = QString());

    // Writes an edit of the stored event `eventId`, starting from the row as stored now (not a
    // copy taken earlier, so what a sync wrote meanwhile stays): `edit` sets the fields the user
    // changed. The row becomes pending with sequence + 1, and its iCalendar text is the stored
    // text with the record merged in (a provider's JSON stays as it is). When `edit` sets
    // another calendar, the event moves: a pending tombstone of the old row and a new row (new id
    // and uid) in the new calendar, a series' overrides along, in one batch. A row that is gone
    // or deleted meanwhile is stored as a new event, so the user's edit is kept. When the edit
    // moves a series' start, its exception dates and its overrides' recurrence ids move along in
    // the same batch (see followSeriesStart), and so does its UNTIL unless the edit changed the
    // rule; when it renames a series, the overrides that kept the old title take the new one (an
    // occurrence renamed alone keeps its own). One undo entry (`undoSummary`) takes back what the
    // edit set in the row and the overrides it changed; the undo of a move puts the rows back in
    // their calendar under their earlier identity, keeping what arrived in the moved copy since.
    // Returns the id of the row written, empty when nothing was stored.
    QString saveEvent(const QString &eventId, const std::function<void(Event &)> &edit,
                      const QString &undoSummary);

    // New times for the stored single event or override `stored` (what was shown), from a drag:
    // only the times change in its text. Its undo writes the earlier times over the row as it
    // then is (keeping its server identity and what else arrived since) as a pending change.
    // A series' master is not changed here (see changeRecurringTimes).
    bool changeEventTimes(const Event &stored, const QDateTime &newStart, const std::optional<QDateTime> &newEnd,
                          const QString &undoSummary);

    // A new time for one occurrence of the series of `master`, for the scope the user chose (see
    // writeRecurringEdit), in one batch. Cancel writes nothing and returns true. Its undo entry
    // ("Moved "%1"", or "Resized "%1"" when the start stays) takes back what the change set in
    // the master and every row of the series it wrote, removed or added, keeping what arrived
    // since.
    //
    // Every undo of an edit here reverses only what the edit set: a part of a row (its times,
    // rule, exception dates, title, ...) the edit did not set keeps what it holds then, so an
    // edit pulled in by a sync meanwhile stays. When a part the edit set was changed since, or a
    // row it wrote was deleted since, the undo writes nothing and the undo list reports
    // "Couldn't undo: "%1" was changed elsewhere since, so it stays as it is." (UndoStack::refused).
    // No undo writes a live row into a calendar that was removed since, and none reports a write
    // that failed as done: it writes nothing and says why instead.
    bool changeRecurringTimes(const Event &master, const QDateTime &occurrenceStart, const QDateTime &newStart,
                              const std::optional<QDateTime> &newEnd, RecurringEditScope scope);

    // Deletes the stored event (a pending tombstone; a series' master takes the series), with
    // the undo entry "Deleted "%1"" that brings it back. When a sync brought the server's
    // version back meanwhile (the server refused the deletion), that version stays: the undo
    // writes nothing, and refuses as changeRecurringTimes does when the version differs from
    // what was deleted. False for a row that is gone.
    bool deleteEvent(const QString &eventId);

    // Deletes occurrences of the series of `master` (as stored) for the scope the user chose (see
    // applyRecurringDelete): `occurrenceStart` is the occurrence's place in the series. One undo
    // entry "Deleted "%1"" brings back, in one batch, the overrides the deletion removed and what
    // it set in the master (see changeRecurringTimes). False when nothing was written (Cancel
    // included).
    bool deleteOccurrences(const Event &master, const QDateTime &occurrenceStart, RecurringEditScope scope);

    // ---- Tasks

    // Stores a new task made from `draft`: a new id (and the same uid, when it has none), sequence 0,
    // created and last modified now, "pending", no server identity, reminders with ids of their
    // own, and the text taskToIcs writes. Returns the new id, empty when not stored.
    QString addTask(Task draft);

    // Writes a change the user made to a stored task (the record as changed): last modified now,
    // sequence + 1, pending, its text rebuilt from the record.
    bool changeTask(const Task &task);
    // The same for several tasks, all or none.
    bool changeTasks(const QList<Task> &tasks);

    // Writes an edit of the stored task `taskId`, starting from the row as stored now: `edit`
    // sets the fields the user changed. When `edit` sets another calendar the task moves: a
    // pending tombstone of the old row and a new row (new id, same uid, no server identity) in
    // the new calendar, its subtasks (the whole subtree) along, in one batch. A row gone or
    // deleted meanwhile is stored as a new task. Returns the id written, empty when not stored.
    QString saveTask(const QString &taskId, const std::function<void(Task &)> &edit);

    // Completes or reopens a task; completing a repeating task moves it to its next occurrence
    // and leaves it open.
    bool setTaskCompleted(const QString &taskId, bool completed);
    // Deletes tasks (pending tombstones), all or none. There is no undo entry.
    bool deleteTask(const QString &taskId);
    bool deleteTasks(const QStringList &taskIds);

    // ---- Calendars

    // Empties a calendar whose removal its sync carries to the server as a whole (the maker's
    // service): its live events and tasks leave the file and the calendar becomes a tombstone,
    // as one batch. On false nothing changed.
    bool removeCalendarKeepingTombstone(const QString &calendarId);

private:
    // Return the new row's id, empty when nothing was written.
    QString moveEvent(const Event &stored, Event moved, const QString &undoSummary);
    QString moveTask(const Task &stored, Task moved);
    // Pushes `undo`, which refuses with the read-only reason when one of `calendarIds` has
    // become read-only since.
    void pushUndo(const QString &summary, const QStringList &calendarIds, std::function<void()> undo);
    // Pushes the undo entry of a change just written: `before` the rows it wrote over as they
    // were, `addedIds` the rows it added. Its undo takes back what the change set and keeps what
    // arrived since; where the two cannot be told apart it writes nothing and tells the user that
    // the event (`title`) was changed elsewhere. All-day values compare as dates. A row the change
    // removed that a sync brought back stays as the server has it.
    void pushTakeBack(const QString &summary, const QString &title, const QList<Event> &before,
                      const QStringList &addedIds);

    CalendarStores m_stores;
    UndoStack *m_undoStack = nullptr;
};
