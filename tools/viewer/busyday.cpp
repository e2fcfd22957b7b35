/*
 * Fills the store with sample events around a given date that overlap, cross midnight, repeat or
 * span days. addBusyDay first creates an extra account and calendar, then turns a table of Entry
 * rows into events and inserts them; addBusyWeek calls it and adds a second table in the same way.
 * Timed entries are written in local time and stored in UTC, while all-day ones use midnight UTC.
 * The work, personal and family calendars are only referred to by id, not created here.
 */
#include "busyday.h"

#include "app/appstate.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"

namespace {

const QString teamAccount = QStringLiteral("viewer-caldav");
const QString teamCalendar = QStringLiteral("viewer-cal-team");
const QString workCalendar = QStringLiteral("sample-cal-work");
const QString personalCalendar = QStringLiteral("sample-cal-personal");
const QString familyCalendar = QStringLiteral("sample-cal-family");

// The account goes in first, since the calendar refers to it by accountId.
void addTeamCalendar(AppState *state)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Account account;
    account.id = teamAccount;
    account.name = QStringLiteral("Team server");
    account.type = AccountKind::CalDav;
    account.enabled = true;
    account.createdAt = now;
    account.updatedAt = now;
    state->accounts->insert(account);

    Calendar calendar;
    calendar.id = teamCalendar;
    calendar.accountId = teamAccount;
    calendar.url = QStringLiteral("https://127.0.0.1/team/");
    calendar.name = QStringLiteral("Team");
    calendar.color = QStringLiteral("#AD1457");
    calendar.isVisible = true;
    calendar.supportedComponents = QStringLiteral("[\"VEVENT\"]");
    calendar.createdAt = now;
    calendar.updatedAt = now;
    state->calendars->insert(calendar);
}

// Table rows fill this by position, so a field added in the middle would shift the values of
// existing rows. Trailing fields that a row leaves out keep the defaults given here.
struct Entry
{
    const char *id;
    QString calendarId;
    const char *title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    bool reminder = false;
    bool pending = false;
    const char *rule = "";
    const char *color = "";
};

} // namespace

void addBusyDay(AppState *state, const QDate &date)
{
    addTeamCalendar(state);
    // Takes a clock time on a day counted from date. In a zone at UTC+2, at(0, 9, 0) becomes 07:00
    // UTC.
    auto at = [&date](int dayOffset, int hour, int minute) {
        return QDateTime(date.addDays(dayOffset), QTime(hour, minute), Qt::LocalTime).toUTC();
    };
    // Bounds for all-day entries, with an exclusive end: on(0) to on(1) is one day, and on(-1) to
    // on(2) covers three.
    auto on = [&date](int dayOffset) { return QDateTime(date.addDays(dayOffset), QTime(0, 0), Qt::UTC); };

    // The offsite takes 4 hours of the day before, 24 of date and 5 of the day after, 33 in all.
    // Lunch, vendor and one-on-one all overlap from 12:45 to 13:00. Both daily rules start ten
    // days early, so date holds the start of their 11th occurrence; handover ends at 01:00, so
    // date also holds the last hour of its 10th.
    const QList<Entry> entries = {
        {"offsite", workCalendar, "Team offsite (33 hours)", at(-1, 20, 0), at(1, 5, 0)},
        {"gym", personalCalendar, "Early gym", at(0, 7, 0), at(0, 8, 0)},
        {"planning", workCalendar, "Sprint planning", at(0, 9, 0), at(0, 10, 30), false, true},
        {"coffee", personalCalendar, "Coffee with Sam", at(0, 9, 30), at(0, 10, 0)},
        {"review", teamCalendar,
         "Design review: the <b>new</b> onboarding flow, accessibility pass and the copy for every empty state",
         at(0, 10, 0), at(0, 11, 0), false, true, true},
        {"quick", workCalendar, "Quick sync", at(0, 11, 0), at(0, 11, 10)},
        {"lunch", teamCalendar, "Team lunch", at(0, 12, 0), at(0, 13, 0), false, false, true},
        {"vendor", workCalendar, "Vendor call", at(0, 12, 30), at(0, 13, 30), false, true},
        {"one-on-one", workCalendar, "1:1 with Priya", at(0, 12, 45), at(0, 14, 0)},
        {"odd-colour", personalCalendar, "Dentist (colour text is not a colour)", at(0, 14, 30), at(0, 15, 15),
         false, false, false, "", "javascript:red"},
        {"standup", teamCalendar, "Daily standup", at(-10, 16, 0), at(-10, 16, 15), false, true, false,
         "FREQ=DAILY;COUNT=60"},
        {"handover", workCalendar, "On-call handover", at(-10, 23, 0), at(-9, 1, 0), false, false, false,
         "FREQ=DAILY;COUNT=60"},
        {"deploy", teamCalendar, "Night deploy", at(0, 20, 0), at(0, 22, 0), false, true, true},
        {"conference", workCalendar, "Conference", on(-1), on(2), true},
        {"holiday", familyCalendar, "School holiday", on(0), on(1), true},
        {"release", teamCalendar, "Release week with a rather long name for a bar", on(-2), on(3), true},
        {"birthday", familyCalendar, "Grandma's birthday", on(0), on(1), true},
    };

    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Entry &entry : entries) {
        Event event;
        // Ids are fixed text, so a second call on the same store would repeat them. They must also
        // differ between the two tables, as addBusyWeek inserts both.
        event.id = QStringLiteral("viewer-") + QString::fromLatin1(entry.id);
        event.uid = event.id;
        event.calendarId = entry.calendarId;
        event.title = QString::fromUtf8(entry.title);
        event.startTime = entry.start;
        event.endTime = entry.end;
        event.isAllDay = entry.allDay;
        event.recurrenceRule = QString::fromLatin1(entry.rule);
        event.color = QString::fromLatin1(entry.color);
        event.syncStatus = entry.pending ? SyncStatus::Pending : SyncStatus::Synced;
        event.created = now;
        event.lastModified = now;
        if (entry.reminder) {
            Reminder reminder;
            reminder.minutesBefore = 10;
            event.reminders.append(reminder);
        }
        state->events->insert(event);
    }
}

void addBusyWeek(AppState *state, const QDate &date)
{
    // Has to come first, because it creates the team calendar that workshop-prep and retro use.
    addBusyDay(state, date);
    auto at = [&date](int dayOffset, int hour, int minute) {
        return QDateTime(date.addDays(dayOffset), QTime(hour, minute), Qt::LocalTime).toUTC();
    };
    // Workshop, prep and notes all overlap from 10:00 to 10:30. The pills rule names two hours a
    // day, so its 40 occurrences last about 20 days. The board meeting lies eight days after date,
    // beyond the week that starts there.
    const QList<Entry> entries = {
        {"pills", personalCalendar, "Pills", at(-3, 8, 0), at(-3, 8, 15), false, true, false,
         "FREQ=DAILY;BYHOUR=8,15;COUNT=40"},
        {"workshop", workCalendar, "Workshop", at(-1, 9, 0), at(-1, 12, 0)},
        {"workshop-prep", teamCalendar, "Prep", at(-1, 9, 30), at(-1, 10, 30)},
        {"workshop-notes", workCalendar, "Notes", at(-1, 10, 0), at(-1, 11, 0)},
        {"flight", personalCalendar, "Overnight flight", at(2, 21, 0), at(3, 6, 30)},
        {"retro", teamCalendar, "Retro", at(3, 14, 0), at(3, 15, 0), false, false, true},
        {"gig", familyCalendar, "Concert", at(5, 19, 30), at(5, 22, 0)},
        {"next-week", workCalendar, "Board meeting", at(8, 10, 0), at(8, 12, 0), false, true},
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Reads neither allDay nor color, which no row above sets; a row that needs them also needs
    // the matching assignments from addBusyDay.
    for (const Entry &entry : entries) {
        Event event;
        event.id = QStringLiteral("viewer-") + QString::fromLatin1(entry.id);
        event.uid = event.id;
        event.calendarId = entry.calendarId;
        event.title = QString::fromUtf8(entry.title);
        event.startTime = entry.start;
        event.endTime = entry.end;
        event.recurrenceRule = QString::fromLatin1(entry.rule);
        event.syncStatus = entry.pending ? SyncStatus::Pending : SyncStatus::Synced;
        event.created = now;
        event.lastModified = now;
        if (entry.reminder) {
            Reminder reminder;
            reminder.minutesBefore = 10;
            event.reminders.append(reminder);
        }
        state->events->insert(event);
    }
}
