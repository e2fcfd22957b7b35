#include "app/notificationservice.h"

#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/occurrencesource.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/filterrules.h"
#include "model/localday.h"
#include "model/recurrence.h"
#include "storage/reminderrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QTimer>

#include <optional>

namespace {

constexpr int pollIntervalMs = 30000;
constexpr int firstPollDelayMs = 2000;
constexpr int messageDurationMs = 15000;
constexpr qint64 missedAfterSeconds = 1800;
// An occurrence of a series counts as begun once it started more than one poll ago; a reminder
// at the start itself still fires at the first poll after it.
constexpr qint64 begunAfterSeconds = pollIntervalMs / 1000;

// Whether an item that begins at `begins` can still be reminded at `now`: a timed one until 30
// minutes after it began, a whole-day one (an all-day event, a task due on a date) until its day
// ends, so that it is shown once whenever the program runs on that day.
bool canStillRemind(const QDateTime &begins, bool isWholeDay, const QDateTime &now)
{
    if (isWholeDay)
        return now < localDay(begins.toLocalTime().date()).end;
    return begins > now.addSecs(-missedAfterSeconds);
}

// One event reminder that came due in a poll.
struct DueEventReminder
{
    QString reminderId;
    int minutesBefore = 0;
    Event occurrence;             // the event, or the occurrence of a series that is due
    std::optional<QDateTime> nextTrigger; // for a series: where its trigger moves on to
    bool recurring = false;
    std::optional<bool> silenced;  // already decided by the occurrence source's rules
};

// Reminders count back from the moment an occurrence begins on the user's clock: local midnight
// of an all-day occurrence's date, which lies up to a day from the instant its date is stored at
// (an iCalendar date's 00:00 UTC). Ranges of stored starts are widened by this much.
qint64 storedStartMargin(const Event &master)
{
    return master.isAllDay ? 86400 : 0;
}

bool beginsIn(const Event &occurrence, const QDateTime &from, const QDateTime &to)
{
    const QDateTime begins = eventStartOnLocalClock(occurrence);
    return begins >= from && begins <= to;
}

void sortByLocalStart(QList<Event> &occurrences)
{
    std::stable_sort(occurrences.begin(), occurrences.end(), [](const Event &a, const Event &b) {
        return eventStartOnLocalClock(a) < eventStartOnLocalClock(b);
    });
}

// The occurrences of a series (master and its stored overrides) that begin in [from, to] on the
// user's clock, at their own times: a moved occurrence where it was moved to, cancelled ones left
// out. In start order.
QList<Event> occurrencesStartingIn(const QList<Event> &series, const QDateTime &from, const QDateTime &to)
{
    // Expanded from a second earlier: an occurrence without length starting at `from` ends there
    // and would not overlap a range that begins at `from`.
    const qint64 margin = series.isEmpty() ? 0 : storedStartMargin(series.first());
    QList<Event> occurrences = expandRecurrences(series, from.addSecs(-1 - margin), to.addSecs(1 + margin));
    occurrences.removeIf([&](const Event &occurrence) {
        return occurrence.status == QLatin1String("cancelled") || !beginsIn(occurrence, from, to);
    });
    sortByLocalStart(occurrences);
    return occurrences;
}

// Where the first occurrence of the series that begins after `after` begins on the user's clock,
// looking ahead up to ten years.
std::optional<QDateTime> nextOccurrenceStart(const QList<Event> &series, const QDateTime &after)
{
    const qint64 windows[] = {31, 366, 3660};
    for (qint64 days : windows) {
        const QList<Event> occurrences = occurrencesStartingIn(series, after.addSecs(1), after.addDays(days));
        if (!occurrences.isEmpty())
            return eventStartOnLocalClock(occurrences.first());
    }
    return std::nullopt;
}

// The master with its stored overrides (moved or cancelled occurrences).
QList<Event> seriesOf(const Event &master, EventRepository *events)
{
    QList<Event> series{master};
    series.append(events->getOverrides(master.uid, master.calendarId));
    return series;
}

// A single event as the occurrence source answers for its start, and whether its rules silence
// its reminders; none when the answer does not hold it (the event does not overlap its own start,
// as a cancelled override whose occurrence lies elsewhere), so the caller reads the row instead.
std::optional<std::pair<Event, bool>> singleFromSource(OccurrenceSource &source, const QString &eventId,
                                                      const QString &calendarId, const QDateTime &start)
{
    // From a second earlier: an event without length ends at its start.
    const Occurrences answer = source.load(start.addSecs(-1), start.addSecs(1), {calendarId});
    for (const Event &occurrence : answer.events) {
        if (occurrence.id == eventId && occurrence.startTime == start)
            return std::pair<Event, bool>(occurrence, answer.reminderSuppressedIds.contains(eventId));
    }
    // A hidden event is left out of the answer and its reminders are silenced.
    if (answer.reminderSuppressedIds.contains(eventId))
        return std::pair<Event, bool>(Event(), true);
    return std::nullopt;
}

// The occurrences of a series that start in [from, to], as the occurrence source answers for its
// calendar, in start order; cancelled ones left out. The source reads only the overrides that lie
// in the range, so an occurrence whose stored override (in `series`) was moved out of it is
// dropped here, as an expansion over all overrides drops it. None when a filter rule hid anything
// in the range: a hidden occurrence of the series would be missing.
std::optional<QList<Event>> seriesFromSource(OccurrenceSource &source, const Event &master, const QList<Event> &series,
                                             const QDateTime &from, const QDateTime &to)
{
    // From a second earlier, as occurrencesStartingIn: an occurrence without length at `from`.
    const qint64 margin = storedStartMargin(master);
    const Occurrences answer = source.load(from.addSecs(-1 - margin), to.addSecs(1 + margin), {master.calendarId});
    if (answer.hiddenCount > 0)
        return std::nullopt;
    QSet<QString> overridden;
    for (const Event &event : series) {
        if (!event.masterEventUid.isEmpty() && !event.recurrenceId.isEmpty())
            overridden.insert(event.recurrenceId);
    }
    QList<Event> result;
    for (const Event &occurrence : answer.events) {
        if (occurrence.calendarId != master.calendarId || occurrence.status == QLatin1String("cancelled")
            || !beginsIn(occurrence, from, to))
            continue;
        const bool generated = occurrence.id == master.id && occurrence.masterEventUid.isEmpty();
        const bool isOverride = !occurrence.masterEventUid.isEmpty() && occurrence.masterEventUid == master.uid
                                && !occurrence.recurrenceId.isEmpty();
        if (generated && overridden.contains(occurrence.recurrenceId))
            continue;
        if (generated || isOverride)
            result.append(occurrence);
    }
    sortByLocalStart(result);
    return result;
}

} // namespace

QString eventReminderText(int minutesBefore, const QString &startText, const QString &location,
                          const QDate &startDay, const QDate &today)
{
    QString text;
    if (minutesBefore == 0)
        text = QCoreApplication::translate("NotificationService", "Starting now (%1)").arg(startText);
    else if (minutesBefore < 60)
        text = QCoreApplication::translate("NotificationService", "In %1 minutes (%2)").arg(minutesBefore).arg(startText);
    else if (minutesBefore < 1440)
        text = QCoreApplication::translate("NotificationService", "In %1h (%2)").arg(minutesBefore / 60).arg(startText);
    else if (startDay == today.addDays(1))
        text = QCoreApplication::translate("NotificationService", "Tomorrow at %1").arg(startText);
    else
        text = QCoreApplication::translate("NotificationService", "%1 at %2")
                   .arg(localDateText(startDay, WeekdayForm::Short, MonthForm::Short, false), startText);
    if (!location.isEmpty())
        text += QStringLiteral(" · ") + location;
    return text;
}

QString taskReminderText(int minutesBefore, const QString &anchorText, bool relativeToStart)
{
    if (relativeToStart) {
        if (anchorText.isEmpty())
            return minutesBefore == 0 ? QCoreApplication::translate("NotificationService", "Starts today") : QCoreApplication::translate("NotificationService", "Starts soon");
        return minutesBefore == 0 ? QCoreApplication::translate("NotificationService", "Starts now (%1)").arg(anchorText)
                                  : QCoreApplication::translate("NotificationService", "Starts soon (%1)").arg(anchorText);
    }
    if (anchorText.isEmpty())
        return minutesBefore == 0 ? QCoreApplication::translate("NotificationService", "Due today") : QCoreApplication::translate("NotificationService", "Due soon");
    return minutesBefore == 0 ? QCoreApplication::translate("NotificationService", "Due now (%1)").arg(anchorText) : QCoreApplication::translate("NotificationService", "Due soon (%1)").arg(anchorText);
}

NotificationService::NotificationService(Database *database, EventRepository *events, OccurrenceSource *occurrences,
                                         const ViewSettings *settings, QSystemTrayIcon *trayIcon, QObject *parent)
    : QObject(parent)
    , reminders(database ? std::make_unique<ReminderRepository>(database) : nullptr)
    , events(events)
    , occurrences(occurrences)
    , settings(settings)
    , trayIcon(trayIcon)
    , pollTimer(new QTimer(this))
{
    pollTimer->setInterval(pollIntervalMs);
    connect(pollTimer, &QTimer::timeout, this, &NotificationService::poll);
    pollTimer->start();
    QTimer::singleShot(firstPollDelayMs, this, &NotificationService::poll);
    if (trayIcon)
        connect(trayIcon, &QSystemTrayIcon::messageClicked, this, &NotificationService::onMessageClicked);
}

NotificationService::NotificationService(AppState *appState, QSystemTrayIcon *trayIcon, QObject *parent)
    : NotificationService(appState ? appState->database : nullptr, appState ? appState->events : nullptr,
                          appState ? appState->occurrences : nullptr, appState ? appState->viewSettings : nullptr,
                          trayIcon, parent)
{
}

NotificationService::~NotificationService() = default;

QString NotificationService::formatTime(const QDateTime &dateTime) const
{
    return QLocale().toString(dateTime.time(), settingsTimeFormatPattern(settings));
}

void NotificationService::poll()
{
    pollAt(QDateTime::currentDateTime());
}

void NotificationService::pollAt(const QDateTime &now)
{
    if (!reminders)
        return;
    const QDateTime cutoff = now.addSecs(-missedAfterSeconds);

    QList<DueEventReminder> due;
    QStringList eventAcks;
    for (const ReminderRepository::EventReminder &row : reminders->unacknowledgedEventReminders()) {
        const int minutes = row.minutesBefore;
        const QString &eventId = row.eventId;
        const QDateTime &start = row.start;
        // An all-day event begins at local midnight of its date, whatever instant stored the date;
        // its trigger counts back from there (also for a row whose stored trigger counted from
        // the date's UTC midnight).
        const QDateTime begins = row.isAllDay && start.isValid() ? localDay(start.date()).start : start;
        QDateTime trigger = row.trigger;
        if (row.isAllDay && !row.isRecurring && begins.isValid())
            trigger = begins.addSecs(-60LL * minutes);
        if (!trigger.isValid() || trigger > now)
            continue;

        if (!row.isRecurring) {
            if (!begins.isValid() || !canStillRemind(begins, row.isAllDay, now))
                continue;
            DueEventReminder reminder{row.id, minutes, Event(), std::nullopt, false, std::nullopt};
            reminder.occurrence.id = eventId;
            reminder.occurrence.title = row.title;
            reminder.occurrence.startTime = start;
            reminder.occurrence.isAllDay = row.isAllDay;
            reminder.occurrence.location = row.location;
            if (occurrences) {
                if (const auto answered = singleFromSource(*occurrences, eventId, row.calendarId, start)) {
                    if (!answered->first.id.isEmpty())
                        reminder.occurrence = answered->first;
                    reminder.silenced = answered->second;
                }
            }
            due.append(reminder);
            continue;
        }

        // A series reminds for each occurrence, at the occurrence's own time when it was moved:
        // its stored trigger belongs to the occurrence starting M minutes later. The latest
        // occurrence whose trigger has passed fires unless it has already begun; the trigger then
        // moves on to the next one.
        const std::optional<Event> master = events ? events->getById(eventId) : std::nullopt;
        if (!master || master->deletedAt)
            continue;
        const QList<Event> series = seriesOf(*master, events);
        // Only occurrences that can still be shown matter: those ahead and those begun within
        // the last 30 minutes (a whole-day one within its day). After an absence the catch-up
        // goes straight to them instead of going through every day the program was closed.
        const QDateTime stillShown = master->isAllDay ? now.addDays(-1) : cutoff;
        const QDateTime firstStart = std::max(trigger.addSecs(60LL * minutes), stillShown);
        const QDateTime lastDueStart = now.addSecs(60LL * minutes);
        std::optional<QList<Event>> inWindow;
        if (occurrences)
            inWindow = seriesFromSource(*occurrences, *master, series, firstStart, lastDueStart);
        if (!inWindow)
            inWindow = occurrencesStartingIn(series, firstStart, lastDueStart);
        std::optional<Event> firing;
        for (const Event &occurrence : std::as_const(*inWindow)) {
            // An override with reminders of its own is reminded by them.
            if (!occurrence.masterEventUid.isEmpty() && !occurrence.reminders.isEmpty())
                continue;
            const QDateTime begins = eventStartOnLocalClock(occurrence);
            const bool notBegun = occurrence.isAllDay ? canStillRemind(begins, true, now)
                                                      : begins.addSecs(begunAfterSeconds) > now;
            firing = notBegun ? std::optional<Event>(occurrence) : std::nullopt;
        }
        DueEventReminder reminder{row.id, minutes, firing.value_or(Event()), std::nullopt, true, std::nullopt};
        // Every occurrence up to now + M has had its trigger; the next one is strictly later.
        if (const std::optional<QDateTime> next = nextOccurrenceStart(series, lastDueStart))
            reminder.nextTrigger = next->addSecs(-60LL * minutes);
        if (!firing)
            reminder.occurrence.id.clear();
        due.append(reminder);
    }

    // Reminders whose filter rule asks for silence are done without a message. The source's
    // answer decided single events; the firing occurrence of a series is decided here on its own,
    // since the answer names silenced ids and a series' occurrences share one.
    QSet<QString> suppressed;
    if (occurrences) {
        QList<Event> candidates;
        for (const DueEventReminder &reminder : std::as_const(due)) {
            if (reminder.occurrence.id.isEmpty() || reminder.silenced)
                continue;
            if (reminder.recurring || !events) {
                candidates.append(reminder.occurrence);
            } else if (const std::optional<Event> event = events->getById(reminder.occurrence.id)) {
                candidates.append(*event);
            }
        }
        if (!candidates.isEmpty())
            suppressed = applyFilterRules(candidates, occurrences->enabledFilterRules()).reminderSuppressedIds;
    }

    QList<QPair<QString, QDateTime>> moves; // reminder id, next trigger
    for (const DueEventReminder &reminder : std::as_const(due)) {
        const Event &occurrence = reminder.occurrence;
        const bool silenced = reminder.silenced ? *reminder.silenced : suppressed.contains(occurrence.id);
        if (!occurrence.id.isEmpty() && !silenced) {
            const QDateTime localStart = eventStartOnLocalClock(occurrence).toLocalTime();
            const QString text = eventReminderText(reminder.minutesBefore, formatTime(localStart), occurrence.location,
                                                   localStart.date(), now.toLocalTime().date());
            const QString title = occurrence.title.isEmpty() ? QCoreApplication::translate("NotificationService", "Reminder") : occurrence.title;
            lastEventId = occurrence.id;
            lastEventDate = localStart.date();
            showMessage(title, text);
        }
        if (reminder.recurring && reminder.nextTrigger)
            moves.append({reminder.reminderId, *reminder.nextTrigger});
        else
            eventAcks.append(reminder.reminderId);
    }

    QStringList taskAcks;
    for (const ReminderRepository::TaskReminder &row : reminders->unacknowledgedTaskReminders()) {
        // A task without a due date reminds relative to its start.
        // A date-only due (or start) is reached at local midnight of its date, whatever instant
        // stored the date (an iCalendar date's 00:00 UTC, the task form's too).
        const QDateTime anchor = row.isDateOnly && row.anchor.isValid() ? localDay(row.anchor.date()).start : row.anchor;
        if (!anchor.isValid())
            continue;
        const int minutes = row.minutesBefore;
        const QDateTime trigger = anchor.addSecs(-60LL * minutes);
        if (trigger > now || !canStillRemind(anchor, row.isDateOnly, now))
            continue;
        const QDateTime localAnchor = anchor.toLocalTime();
        const QString text = taskReminderText(minutes, row.isDateOnly ? QString() : formatTime(localAnchor), !row.anchorIsDue);
        lastEventId.clear();
        lastEventDate = localAnchor.date();
        showMessage(row.title.isEmpty() ? QCoreApplication::translate("NotificationService", "Reminder") : row.title, text);
        taskAcks.append(row.id);
    }

    reminders->acknowledgeEventReminders(eventAcks);
    reminders->acknowledgeTaskReminders(taskAcks);
    reminders->setEventReminderTriggers(moves);
}

void NotificationService::showTestReminder()
{
    showMessage(QCoreApplication::translate("NotificationService", "Test reminder"),
                QCoreApplication::translate("NotificationService", "If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one."));
    lastEventId.clear();
    lastEventDate = QDate();
}

void NotificationService::onMessageClicked()
{
    if (!lastEventId.isEmpty())
        emit reminderClicked(lastEventId, lastEventDate);
}

void NotificationService::showMessage(const QString &title, const QString &text)
{
    const QString shownTitle = displayLine(title);
    const QString shownText = displayText(text);
    emit reminderFired(shownTitle, shownText);
    if (trayIcon && trayIcon->isVisible())
        trayIcon->showMessage(shownTitle, shownText, QSystemTrayIcon::Information, messageDurationMs);
}
