#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

    Database *m_database;
};
