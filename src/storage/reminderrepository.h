#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The reminder rows of events and tasks as the reminder poll reads and marks them (tables
// `reminders`, `task_reminders`). Marking a reminder is bookkeeping of the poll, not a change of
// its event or task: nothing is announced and no row becomes pending. GUI thread only; the
// Database is not owned and must outlive the repository.
class ReminderRepository
{
public:
    explicit ReminderRepository(Database *database);

    // An unacknowledged reminder of a live event.
    struct EventReminder
    {
        QString id;
        QString eventId;
        QString calendarId;
        QString title;
        QString location;
        QDateTime start;    // invalid when the stored text is not a date-time
        QDateTime trigger;  // invalid when none is stored
        int minutesBefore = 0;
        bool isRecurring = false;  // its event has a recurrence rule
        bool isAllDay = false;     // `start` holds the event's first date
    };
    // An unacknowledged reminder of a live task that is neither completed nor cancelled and has
    // a due or start date.
    struct TaskReminder
    {
        QString id;
        QString title;
        QDateTime anchor;  // the due date, else the start date
        bool anchorIsDue = true;
        bool isDateOnly = false;
        int minutesBefore = 0;
    };

    // By trigger time; empty (and logged) when the read fails.
    QList<EventReminder> unacknowledgedEventReminders();

    // What one check of the event reminders can still show at `now` (its trigger counted as the
    // check counts it): a series' reminder, a timed event's whose start is after
    // `timedBegunAfter`, an all-day event's of the local date `today` or later.
    struct EventCheck
    {
        QDateTime now;
        QDateTime timedBegunAfter;
        QDate today;
    };
    // The unacknowledged reminders of live events that a check at `check.now` can still show and
    // whose stored trigger lies before it, or up to two days after it (the stored texts carry
    // offsets, and an all-day event's trigger counts from its local midnight); by trigger time.
    // First marks done, in one write, the reminders of single events among them that can no longer
    // be shown. Reads the triggers from the last check on and the rows written since, so that its
    // cost does not grow with the reminders shown, missed or ahead. Empty (and logged) when the
    // read fails.
    QList<EventReminder> checkEventReminders(const EventCheck &check);
    // By due (else start) date; empty (and logged) when the read fails.
    QList<TaskReminder> unacknowledgedTaskReminders();
    // Marks the reminders done; false (and logged) when the write fails.
    bool acknowledgeEventReminders(const QStringList &ids);
    bool acknowledgeTaskReminders(const QStringList &ids);
    // Moves the trigger of a series' reminder on to its next occurrence.
    bool setEventReminderTrigger(const QString &id, const QDateTime &trigger);
    // The same for many reminders (reminder id, next trigger) in one write: all or none.
    bool setEventReminderTriggers(const QList<QPair<QString, QDateTime>> &moves);

private:
    bool acknowledge(const QString &table, const QStringList &ids);
    QList<EventReminder> readEventReminders(const QString &sql, const QVariantList &values);

    Database *m_database;
    // Where the last check of event reminders stood: its time, and the last reminder row there was
    // then (rows written later have higher rowids). Invalid and 0 before the first.
    QDateTime m_checkedAt;
    qint64 m_lastRowId = 0;
};
