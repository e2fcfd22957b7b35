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
#include "model/walltime.h"
#include "storage/reminderrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"

#include <QCoreApplication>
#include <QHash>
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

// Where an occurrence begins on the user's clock, in ms since the epoch. Instants are compared as
// numbers: a comparison of two local times goes through the C library's zone code for both on
// every use, and a check compares thousands of starts.
qint64 beginsMs(const Event &occurrence)
{
    return eventStartOnLocalClock(occurrence).toMSecsSinceEpoch();
}

bool beginsIn(const Event &occurrence, qint64 fromMs, qint64 toMs)
{
    const qint64 begins = beginsMs(occurrence);
    return begins >= fromMs && begins <= toMs;
}

void sortByLocalStart(QList<Event> &occurrences)
{
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(occurrences.size()));
    for (qsizetype i = 0; i < occurrences.size(); ++i)
        order.emplace_back(beginsMs(occurrences.at(i)), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Event> sorted;
    sorted.reserve(occurrences.size());
    for (const auto &[begins, index] : order)
        sorted.append(std::move(occurrences[index]));
    occurrences = std::move(sorted);
}

// The occurrences of a series (master and its stored overrides) over a range wide enough for
// every one that begins in [from, to] on the user's clock; cancelled ones included.
QList<Event> expandAround(const QList<Event> &series, const QDateTime &from, const QDateTime &to)
{
    // Expanded from a second earlier: an occurrence without length starting at `from` ends there
    // and would not overlap a range that begins at `from`.
    const qint64 margin = series.isEmpty() ? 0 : storedStartMargin(series.first());
    return expandRecurrences(series, from.addSecs(-1 - margin), to.addSecs(1 + margin));
}

// The occurrences of a series (master and its stored overrides) that begin in [from, to] on the
// user's clock, at their own times: a moved occurrence where it was moved to, cancelled ones left
// out. In start order.
QList<Event> occurrencesStartingIn(const QList<Event> &series, const QDateTime &from, const QDateTime &to)
{
    QList<Event> occurrences = expandAround(series, from, to);
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    occurrences.removeIf([&](const Event &occurrence) {
        return occurrence.status == QLatin1String("cancelled") || !beginsIn(occurrence, fromMs, toMs);
    });
    sortByLocalStart(occurrences);
    return occurrences;
}

// Where the first occurrence of the series that begins after `after` begins on the user's clock,
// looking ahead up to ten years.
std::optional<QDateTime> nextOccurrenceStart(const QList<Event> &series, const QDateTime &after)
{
    const QDateTime from = after.addSecs(1);
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 windows[] = {31, 366, 3660};
    for (qint64 days : windows) {
        const QDateTime to = after.addDays(days);
        const qint64 toMs = to.toMSecsSinceEpoch();
        // The first of occurrencesStartingIn's answer, without sorting every occurrence.
        const QList<Event> occurrences = expandAround(series, from, to);
        const Event *first = nullptr;
        qint64 firstMs = 0;
        for (const Event &occurrence : occurrences) {
            if (occurrence.status == QLatin1String("cancelled"))
                continue;
            const qint64 begins = beginsMs(occurrence);
            if (begins >= fromMs && begins <= toMs && (!first || begins < firstMs)) {
                first = &occurrence;
                firstMs = begins;
            }
        }
        if (first)
            return eventStartOnLocalClock(*first);
    }
    return std::nullopt;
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

// One calendar's share of a check: the window that holds every due series' own range, and the
// occurrence source's answer over it with each event filed under the series it belongs to.
struct CalendarWindow
{
    QDateTime from;
    QDateTime to;
    qint64 margin = 0;
    Occurrences answer;
    bool complete = false;                          // false when a filter rule hid anything
    QHash<QString, QList<qsizetype>> byMasterId;  // generated occurrences, by their master's id
    QHash<QString, QList<qsizetype>> byMasterUid; // overrides, by their series' uid
};

void loadWindow(OccurrenceSource &source, const QString &calendarId, CalendarWindow &window)
{
    // From a second earlier, as occurrencesStartingIn: an occurrence without length at `from`.
    window.answer = source.load(window.from.addSecs(-1 - window.margin), window.to.addSecs(1 + window.margin),
                                {calendarId});
    window.complete = window.answer.hiddenCount == 0;
    for (qsizetype i = 0; i < window.answer.events.size(); ++i) {
        const Event &occurrence = window.answer.events.at(i);
        if (occurrence.masterEventUid.isEmpty())
            window.byMasterId[occurrence.id].append(i);
        else
            window.byMasterUid[occurrence.masterEventUid].append(i);
    }
}

// The occurrences of a series that start in [from, to], as the occurrence source answered for its
// calendar over a window holding that range, in start order; cancelled ones left out. The source
// reads only the overrides that lie in its window, so an occurrence whose stored override (in
// `series`) was moved out of the range is dropped here, as an expansion over all overrides drops it.
QList<Event> seriesFromWindow(const CalendarWindow &window, const Event &master, const QList<Event> &series,
                              const QDateTime &from, const QDateTime &to)
{
    QSet<QString> overridden;
    for (const Event &event : series) {
        if (!event.masterEventUid.isEmpty() && !event.recurrenceId.isEmpty())
            overridden.insert(event.recurrenceId);
    }
    // The series' events in the answer's order.
    QList<qsizetype> candidates = window.byMasterId.value(master.id);
    if (!master.uid.isEmpty())
        candidates.append(window.byMasterUid.value(master.uid));
    std::sort(candidates.begin(), candidates.end());
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    QList<Event> result;
    for (const qsizetype index : std::as_const(candidates)) {
        const Event &occurrence = window.answer.events.at(index);
        if (occurrence.calendarId != master.calendarId || occurrence.status == QLatin1String("cancelled")
            || !beginsIn(occurrence, fromMs, toMs))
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

// A due reminder of a series, and where in the check's list of due reminders it goes.
struct DueSeries
{
    qsizetype slot = 0;
    QString eventId;
    QDateTime trigger;
};

// Works out the reminders of the due series, each in its slot of `due`: the occurrence that fires,
// if any, and where the trigger moves on to; the slot of a series whose master is gone is emptied.
// The masters, their overrides and the occurrence source's answer are read once for all of them:
// after an absence every series is due at once.
void remindSeries(EventRepository *events, OccurrenceSource *occurrences, const QList<DueSeries> &dueSeries,
                  QList<DueEventReminder> &due, const QDateTime &now)
{
    if (dueSeries.isEmpty())
        return;
    QHash<QString, Event> masters;
    QHash<QPair<QString, QString>, QList<Event>> overridesOf; // by series uid and calendar
    if (events) {
        QStringList ids;
        for (const DueSeries &series : dueSeries)
            ids.append(series.eventId);
        ids.removeDuplicates();
        QStringList uids;
        for (Event &master : events->getByIds(ids)) {
            if (master.deletedAt)
                continue;
            uids.append(master.uid);
            masters.insert(master.id, std::move(master));
        }
        for (Event &override : events->getOverridesOf(uids))
            overridesOf[{override.masterEventUid, override.calendarId}].append(std::move(override));
    }

    // Only occurrences that can still be shown matter: those ahead and those begun within the
    // last 30 minutes (a whole-day one within its day). After an absence the catch-up goes
    // straight to them instead of going through every day the program was closed.
    const QDateTime cutoff = now.addSecs(-missedAfterSeconds);
    struct Range
    {
        QDateTime firstStart;
        QDateTime lastDueStart;
    };
    QList<Range> ranges(dueSeries.size());
    QHash<QString, CalendarWindow> windows;
    for (qsizetype i = 0; i < dueSeries.size(); ++i) {
        const auto master = masters.constFind(dueSeries.at(i).eventId);
        if (master == masters.cend())
            continue;
        const qint64 minutes = due.at(dueSeries.at(i).slot).minutesBefore;
        const QDateTime stillShown = master->isAllDay ? now.toLocalTime().addDays(-1) : cutoff;
        Range &range = ranges[i];
        range.firstStart = std::max(dueSeries.at(i).trigger.addSecs(60 * minutes), stillShown);
        range.lastDueStart = now.addSecs(60 * minutes);
        CalendarWindow &window = windows[master->calendarId];
        if (!window.from.isValid() || range.firstStart < window.from)
            window.from = range.firstStart;
        if (!window.to.isValid() || range.lastDueStart > window.to)
            window.to = range.lastDueStart;
        window.margin = std::max(window.margin, storedStartMargin(*master));
    }
    if (occurrences) {
        for (auto window = windows.begin(); window != windows.end(); ++window)
            loadWindow(*occurrences, window.key(), window.value());
    }

    for (qsizetype i = 0; i < dueSeries.size(); ++i) {
        DueEventReminder &reminder = due[dueSeries.at(i).slot];
        const auto master = masters.constFind(dueSeries.at(i).eventId);
        if (master == masters.cend()) {
            reminder.reminderId.clear();
            continue;
        }
        // A series reminds for each occurrence, at the occurrence's own time when it was moved:
        // its stored trigger belongs to the occurrence starting M minutes later. The latest
        // occurrence whose trigger has passed fires unless it has already begun; the trigger then
        // moves on to the next one.
        QList<Event> series{*master};
        series.append(overridesOf.value({master->uid, master->calendarId}));
        const Range &range = ranges.at(i);
        const CalendarWindow &window = windows[master->calendarId];
        const QList<Event> inWindow = window.complete
                                          ? seriesFromWindow(window, *master, series, range.firstStart, range.lastDueStart)
                                          : occurrencesStartingIn(series, range.firstStart, range.lastDueStart);
        std::optional<Event> firing;
        for (const Event &occurrence : inWindow) {
            // An override with reminders of its own is reminded by them.
            if (!occurrence.masterEventUid.isEmpty() && !occurrence.reminders.isEmpty())
                continue;
            const QDateTime begins = eventStartOnLocalClock(occurrence);
            const bool notBegun = occurrence.isAllDay ? canStillRemind(begins, true, now)
                                                      : begins.addSecs(begunAfterSeconds) > now;
            firing = notBegun ? std::optional<Event>(occurrence) : std::nullopt;
        }
        if (firing)
            reminder.occurrence = *firing;
        // Every occurrence up to now + M has had its trigger; the next one is strictly later.
        if (const std::optional<QDateTime> next = nextOccurrenceStart(series, range.lastDueStart))
            reminder.nextTrigger = next->addSecs(-60LL * reminder.minutesBefore);
    }
    due.removeIf([](const DueEventReminder &reminder) { return reminder.reminderId.isEmpty(); });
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
    return localWallTimeText(dateTime, settingsTimeFormatPattern(settings));
}

void NotificationService::poll()
{
    pollAt(QDateTime::currentDateTime());
}

void NotificationService::pollAt(const QDateTime &at)
{
    if (!reminders)
        return;
    // The same instant in UTC: a check compares it with every stored time, and in local time each
    // comparison would go through the C library's zone code.
    const QDateTime now = at.toUTC();

    QList<DueEventReminder> due;
    QList<DueSeries> dueSeries;
    QStringList eventAcks;
    ReminderRepository::EventCheck check;
    check.now = now;
    check.timedBegunAfter = now.addSecs(-missedAfterSeconds);
    check.today = now.toLocalTime().date();
    for (const ReminderRepository::EventReminder &row : reminders->checkEventReminders(check)) {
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
            // A reminder that can no longer be shown is settled, so that no check reads it again.
            if (!begins.isValid() || !canStillRemind(begins, row.isAllDay, now)) {
                eventAcks.append(row.id);
                continue;
            }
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

        // A series reminds for each occurrence: worked out below, with every due series read at once.
        dueSeries.append({due.size(), row.eventId, trigger});
        due.append(DueEventReminder{row.id, minutes, Event(), std::nullopt, true, std::nullopt});
    }
    remindSeries(events, occurrences, dueSeries, due, now);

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
        if (trigger > now)
            continue;
        if (!canStillRemind(anchor, row.isDateOnly, now)) {
            // Missed for good: settled, so that no check reads it again.
            taskAcks.append(row.id);
            continue;
        }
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
