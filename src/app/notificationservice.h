#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class AppState;
class Database;
class EventRepository;
class OccurrenceSource;
class ViewSettings;
class QSystemTrayIcon;
class ReminderRepository;
class QTimer;

// Turns due reminders of events and tasks into tray messages. Every 30 s it reads the
// unacknowledged event reminders that can still be shown (a single event's that can no longer
// be is marked done once) and the task reminders, shows one message per due reminder and marks it
// done: a single event's or task's reminder is acknowledged, a recurring event's reminder moves
// on to its next occurrence. The occurrences a due reminder belongs to, and whether a filter rule
// silences them, come from the occurrence source. A click on a message brings up the event of
// the last message. Reminders of events whose filter rule suppresses reminders (hidden ones
// included) are done without a message; events of hidden calendars are reminded all the same.
// GUI thread only; nothing given is owned, and all must outlive the service.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    // The reminder rows are read from and written to `database`; series with their overrides
    // come from `events`; times are shown in the clock of `settings` (12-hour when null).
    NotificationService(Database *database, EventRepository *events, OccurrenceSource *occurrences,
                        const ViewSettings *settings, QSystemTrayIcon *trayIcon, QObject *parent = nullptr);
    // The same over the parts of an initialised state.
    NotificationService(AppState *appState, QSystemTrayIcon *trayIcon, QObject *parent = nullptr);
    ~NotificationService() override;

    // One pass at the current time.
    void poll();
    // One pass as if the local time were `now`.
    void pollAt(const QDateTime &now);
    void showTestReminder();

    QString lastShownEventId() const { return lastEventId; }
    QDate lastShownDate() const { return lastEventDate; }

signals:
    void reminderClicked(const QString &eventId, const QDate &date);
    // Every reminder that came due, whether or not a tray showed it.
    void reminderFired(const QString &title, const QString &text);

private:
    void onMessageClicked();
    void showMessage(const QString &title, const QString &text);
    QString formatTime(const QDateTime &dateTime) const;

    std::unique_ptr<ReminderRepository> reminders;
    EventRepository *events = nullptr;
    OccurrenceSource *occurrences = nullptr;
    const ViewSettings *settings = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QTimer *pollTimer = nullptr;
    QString lastEventId;
    QDate lastEventDate;
};

// The message text of an event reminder M minutes before a start at `startText` on the local
// date `startDay`, shown on the local date `today`: a reminder a day or more ahead says
// "Tomorrow" only when the start is tomorrow, else it names the start's day.
QString eventReminderText(int minutesBefore, const QString &startText, const QString &location,
                          const QDate &startDay, const QDate &today);
// The message text of a task reminder; `anchorText` is empty for a date-only anchor. A task
// with no due date reminds relative to its start, and says so.
QString taskReminderText(int minutesBefore, const QString &anchorText, bool relativeToStart);
