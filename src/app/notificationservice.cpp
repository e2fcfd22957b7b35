#include "app/notificationservice.h"

#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/occurrencesource.h"
#include "model/displaytext.h"
#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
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

QString storedUtcText(const QDateTime &value)
{
    return value.toUTC().toString(Qt::ISODate);
}

// The occurrences of a series (master and its stored overrides) that start in [from, to], at
// their own times: a moved occurrence where it was moved to, cancelled ones left out. In start
// order.
QList<Event> occurrencesStartingIn(const QList<Event> &series, const QDateTime &from, const QDateTime &to)
{
    // Expanded from a second earlier: an occurrence without length starting at `from` ends there
    // and would not overlap a range that begins at `from`.
    QList<Event> occurrences = expandRecurrences(series, from.addSecs(-1), to.addSecs(1));
    occurrences.removeIf([&](const Event &occurrence) {
        return occurrence.status == QLatin1String("cancelled") || occurrence.startTime < from || occurrence.startTime > to;
    });
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
    return occurrences;
}

// The first occurrence of the series that starts after `after`, looking ahead up to ten years.
std::optional<QDateTime> nextOccurrenceStart(const QList<Event> &series, const QDateTime &after)
{
    const qint64 windows[] = {31, 366, 3660};
    for (qint64 days : windows) {
        const QList<Event> occurrences = occurrencesStartingIn(series, after.addSecs(1), after.addDays(days));
        if (!occurrences.isEmpty())
            return occurrences.first().startTime;
    }
    return std::nullopt;
}

// The master with its stored overrides (moved or cancelled occurrences).
QList<Event> seriesOf(const Event &master, QSqlDatabase &db, EventRepository *events)
{
    QList<Event> series{master};
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM events WHERE master_event_uid = ? AND calendar_id = ? "
                                 "AND recurrence_id <> '' AND deleted_at IS NULL"));
    query.addBindValue(master.uid);
    query.addBindValue(master.calendarId);
    if (!query.exec())
        return series;
    QStringList ids;
    while (query.next())
        ids.append(query.value(0).toString());
    for (const QString &id : std::as_const(ids)) {
        if (const std::optional<Event> override = events->getById(id))
            series.append(*override);
    }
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
    const Occurrences answer = source.load(from.addSecs(-1), to.addSecs(1), {master.calendarId});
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
            || occurrence.startTime < from || occurrence.startTime > to)
            continue;
        const bool generated = occurrence.id == master.id && occurrence.masterEventUid.isEmpty();
        const bool isOverride = !occurrence.masterEventUid.isEmpty() && occurrence.masterEventUid == master.uid
                                && !occurrence.recurrenceId.isEmpty();
        if (generated && overridden.contains(occurrence.recurrenceId))
            continue;
        if (generated || isOverride)
            result.append(occurrence);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
    return result;
}

} // namespace

QString eventReminderText(int minutesBefore, const QString &startText, const QString &location)
{
    QString text;
    if (minutesBefore == 0)
        text = QCoreApplication::translate("NotificationService", "Starting now (%1)").arg(startText);
    else if (minutesBefore < 60)
        text = QCoreApplication::translate("NotificationService", "In %1 minutes (%2)").arg(minutesBefore).arg(startText);
    else if (minutesBefore < 1440)
        text = QCoreApplication::translate("NotificationService", "In %1h (%2)").arg(minutesBefore / 60).arg(startText);
    else
        text = QCoreApplication::translate("NotificationService", "Tomorrow at %1").arg(startText);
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
    , database(database)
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
    return dateTime.toString(settingsTimeFormatPattern(settings));
}

void NotificationService::poll()
{
    pollAt(QDateTime::currentDateTime());
}

void NotificationService::pollAt(const QDateTime &now)
{
    if (!database)
        return;
    QSqlDatabase db = database->connection();
    const QDateTime cutoff = now.addSecs(-missedAfterSeconds);

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT r.id, e.title, e.start_time, e.location, r.minutes_before,        r.trigger_time, e.id, "
            "e.recurrence_rule, e.calendar_id FROM reminders r JOIN events e ON r.event_id = e.id "
            "WHERE r.acknowledged = 0 AND e.deleted_at IS NULL ORDER BY r.trigger_time ASC"))) {
        qWarning() << "NotificationService poll failed:" << query.lastError().text();
        return;
    }

    QList<DueEventReminder> due;
    QStringList eventAcks;
    while (query.next()) {
        const QDateTime trigger = QDateTime::fromString(query.value(5).toString(), Qt::ISODate);
        const QDateTime start = QDateTime::fromString(query.value(2).toString(), Qt::ISODate);
        if (!trigger.isValid() || trigger > now)
            continue;
        const int minutes = query.value(4).toInt();
        const QString eventId = query.value(6).toString();
        const bool recurring = !query.value(7).toString().trimmed().isEmpty();

        if (!recurring) {
            if (!start.isValid() || start <= cutoff)
                continue;
            DueEventReminder reminder{query.value(0).toString(), minutes, Event(), std::nullopt, false, std::nullopt};
            reminder.occurrence.id = eventId;
            reminder.occurrence.title = query.value(1).toString();
            reminder.occurrence.startTime = start;
            reminder.occurrence.location = query.value(3).toString();
            if (occurrences) {
                if (const auto answered = singleFromSource(*occurrences, eventId, query.value(8).toString(), start)) {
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
        const QList<Event> series = seriesOf(*master, db, events);
        const QDateTime firstStart = trigger.addSecs(60LL * minutes);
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
            firing = occurrence.startTime.addSecs(begunAfterSeconds) > now ? std::optional<Event>(occurrence)
                                                                            : std::nullopt;
        }
        DueEventReminder reminder{query.value(0).toString(), minutes, firing.value_or(Event()), std::nullopt, true,
                                  std::nullopt};
        // Every occurrence up to now + M has had its trigger; the next one is strictly later.
        if (const std::optional<QDateTime> next = nextOccurrenceStart(series, lastDueStart))
            reminder.nextTrigger = next->addSecs(-60LL * minutes);
        if (!firing)
            reminder.occurrence.id.clear();
        due.append(reminder);
    }
    query.finish();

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

    QList<QPair<QString, QString>> moves; // reminder id, next trigger
    for (const DueEventReminder &reminder : std::as_const(due)) {
        const Event &occurrence = reminder.occurrence;
        const bool silenced = reminder.silenced ? *reminder.silenced : suppressed.contains(occurrence.id);
        if (!occurrence.id.isEmpty() && !silenced) {
            const QDateTime localStart = occurrence.startTime.toLocalTime();
            const QString text = eventReminderText(reminder.minutesBefore, formatTime(localStart), occurrence.location);
            const QString title = occurrence.title.isEmpty() ? QCoreApplication::translate("NotificationService", "Reminder") : occurrence.title;
            lastEventId = occurrence.id;
            lastEventDate = localStart.date();
            showMessage(title, text);
        }
        if (reminder.recurring && reminder.nextTrigger)
            moves.append({reminder.reminderId, storedUtcText(*reminder.nextTrigger)});
        else
            eventAcks.append(reminder.reminderId);
    }

    QStringList taskAcks;
    QSqlQuery tasks(db);
    if (!tasks.exec(QStringLiteral(
            "SELECT tr.id, t.title, t.due_date, t.due_is_date_only,        tr.minutes_before, t.start_date, "
            "t.start_is_date_only FROM task_reminders tr JOIN tasks t ON tr.task_id = t.id WHERE tr.acknowledged = 0 "
            "AND t.deleted_at IS NULL AND (t.due_date IS NOT NULL OR t.start_date IS NOT NULL) "
            "AND t.status NOT IN ('completed', 'cancelled') ORDER BY COALESCE(t.due_date, t.start_date) ASC"))) {
        qWarning() << "NotificationService task poll failed:" << tasks.lastError().text();
    } else {
        while (tasks.next()) {
            const bool hasDue = !tasks.value(2).isNull() && !tasks.value(2).toString().isEmpty();
            // A task without a due date reminds relative to its start.
            const QDateTime anchor = QDateTime::fromString(tasks.value(hasDue ? 2 : 5).toString(), Qt::ISODate);
            const bool dateOnly = tasks.value(hasDue ? 3 : 6).toInt() != 0;
            if (!anchor.isValid())
                continue;
            const int minutes = tasks.value(4).toInt();
            const QDateTime trigger = anchor.addSecs(-60LL * minutes);
            if (trigger > now || anchor <= cutoff)
                continue;
            const QDateTime localAnchor = anchor.toLocalTime();
            const QString text = taskReminderText(minutes, dateOnly ? QString() : formatTime(localAnchor), !hasDue);
            const QString title = tasks.value(1).toString();
            lastEventId.clear();
            lastEventDate = localAnchor.date();
            showMessage(title.isEmpty() ? QCoreApplication::translate("NotificationService", "Reminder") : title, text);
            taskAcks.append(tasks.value(0).toString());
        }
    }
    tasks.finish();

    const auto acknowledge = [&db](const QString &table, const QStringList &ids) {
        if (ids.isEmpty())
            return;
        QStringList marks;
        for (qsizetype i = 0; i < ids.size(); ++i)
            marks.append(QStringLiteral("?"));
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE %1 SET acknowledged = 1 WHERE id IN (%2)").arg(table, marks.join(QLatin1Char(','))));
        for (const QString &id : ids)
            update.addBindValue(id);
        if (!update.exec())
            qWarning() << "NotificationService ack failed for" << table << ":" << update.lastError().text();
    };
    acknowledge(QStringLiteral("reminders"), eventAcks);
    acknowledge(QStringLiteral("task_reminders"), taskAcks);

    for (const auto &move : std::as_const(moves)) {
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE reminders SET trigger_time = ? WHERE id = ?"));
        update.addBindValue(move.second);
        update.addBindValue(move.first);
        if (!update.exec())
            qWarning() << "NotificationService ack failed for" << "reminders" << ":" << update.lastError().text();
    }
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
