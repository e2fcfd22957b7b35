/*
 * Fills a fresh SQLite file with generated calendars, events and filter rules whose values derive
 * from loop indexes, so no random source is involved. createDatabase drives the rest: the migrated
 * schema comes first, then Event objects are built, flattened by rowTexts into strings, and
 * written by bareInsert through one raw connection. The column list, the value array in rowTexts
 * and the index tests in bareInsert share one 32-column order and must change together. A failed
 * schema step returns a result whose ok is false, while an SQLite error passed to check ends the
 * process.
 */
#include "support/benchdata.h"

#include "model/recurrence.h"
#include "storage/database.h"
#include "storage/storedtext.h"
#include "storage/storedtime.h"

#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace BenchData {

// Position matters here: bareInsert treats zero-based columns 6 (title), 12 (is_all_day), 24
// (sequence), 25 (raw_icalendar) and 30 (deleted_at) specially.
const char *const eventColumns =
    "id, calendar_id, uid, provider_event_id, etag, href, title, description, location, "
    "geo_location, start_time, end_time, is_all_day, timezone, recurrence_rule, recurrence_dates, "
    "exception_dates, recurrence_id, master_event_uid, status, event_url, conference_url, "
    "organizer_email, organizer_name, sequence, raw_icalendar, color, created, last_modified, "
    "sync_status, deleted_at, related_to_uid";

namespace {

// Only the UID and summary vary. The times in the text are constants and do not follow the event's
// own start.
QString rawIcalendar(const QString &uid, const QString &title)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:%1\r\nSUMMARY:%2\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240101T090000Z\r\n"
                          "DTEND:20240101T100000Z\r\nDESCRIPTION:Agenda and notes for the meeting\\, see the "
                          "shared folder for the slides.\r\nLOCATION:Meeting room 4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, title);
}

// Child ids are built from event.id, so that must be set first: "ev-3" gets "ev-3-r10", "ev-3-r60"
// and "ev-3-a0" to "ev-3-a2".
void addChildRows(Event &event, int i)
{
    for (int minutes : {10, 60}) {
        Reminder reminder;
        reminder.id = event.id + QStringLiteral("-r%1").arg(minutes);
        reminder.minutesBefore = minutes;
        event.reminders.append(reminder);
    }
    // The modulo draws on a pool of 50 people, so events share attendees: i = 49 gives persons 49,
    // 0 and 1.
    for (int a = 0; a < 3; ++a) {
        Attendee attendee;
        attendee.id = event.id + QStringLiteral("-a%1").arg(a);
        attendee.email = QStringLiteral("person%1@example.org").arg((i + a) % 50);
        attendee.name = QStringLiteral("Person %1").arg((i + a) % 50);
        attendee.status = QStringLiteral("accepted");
        event.attendees.append(attendee);
    }
}

// The returned string owns its bytes, which lets RowTexts outlive the Event and be bound without a
// copy.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Converts to UTC before formatting, because the trailing Z is a quoted literal and would
// otherwise be attached to a local time.
QString utcStamp(const QDateTime &start)
{
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The rule of the j-th series: weekly, monthly by day and by weekday, yearly; some bounded by
// COUNT or UNTIL.
QString seriesRule(int j, const QDateTime &start)
{
    // Used by cases 3 and 5 only, and one to three years after the start: j = 3 ends after one
    // year, j = 5 after three.
    const QString until = utcStamp(start.addYears(1 + j % 3));
    switch (j % 8) {
    case 0:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE");
    case 1:
        return QStringLiteral("FREQ=WEEKLY;COUNT=20");
    case 2:
        return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=15");
    case 3:
        return QStringLiteral("FREQ=MONTHLY;BYDAY=2TU;UNTIL=") + until;
    case 4:
        return QStringLiteral("FREQ=YEARLY");
    case 5:
        return QStringLiteral("FREQ=WEEKLY;INTERVAL=2;UNTIL=") + until;
    case 6:
        return QStringLiteral("FREQ=MONTHLY;BYDAY=-1FR;COUNT=24");
    default:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=TU,TH;COUNT=52");
    }
}

// Each pass appends exactly one rule, so i is also the rule's index. plainCount must be at least
// 1, since it is used as a divisor.
QList<FilterRule> makeRules(int count, int plainCount)
{
    QList<FilterRule> rules;
    for (int i = 0; rules.size() < count; ++i) {
        FilterRule rule;
        rule.enabled = true;
        switch (i % 4) {
        case 0:
            // The exact title is one that plain events carry: i = 4 gives "Team meeting 94", the
            // title of events 94, 191 and so on. The offsite, retro and hall texts occur in no
            // generated event.
            rule.type = QStringLiteral("pattern");
            rule.action = QStringLiteral("dim");
            rule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["offsite %1","retro %1"],)"
                                             R"("titleExact":["Team meeting %2"],"locationContains":["hall %1"]})")
                                  .arg(i)
                                  .arg(90 + i % 7);
            break;
        case 1:
            // The modulo keeps the minute to one digit after the fixed 0: i = 13 gives 23:03.
            rule.type = QStringLiteral("time");
            rule.conditions = QStringLiteral(R"({"runtimeType":"time","timeRange":{"start":"23:0%1","end":"23:59"},)"
                                             R"("daysOfWeek":["sat","sun"],"recurringOnly":false})")
                                  .arg(i % 10);
            break;
        case 2:
            rule.type = QStringLiteral("specific");
            rule.conditions = QStringLiteral(R"({"runtimeType":"specific"})");
            // Multiplying by 7919 scatters the targets over the plain events. With the default
            // 97,750 of them, i = 14 gives 110866 % 97750 = 13116, hence "ev-13116" in "cal-16".
            // The 20 equals the default calendarCount, which createDatabase uses to place events.
            rule.eventUid = QStringLiteral("ev-%1").arg((i * 7919) % plainCount);
            rule.eventCalendarId = calendarId(((i * 7919) % plainCount) % 20);
            break;
        default:
            rule.type = QStringLiteral("all_day");
            rule.calendarIds = QStringLiteral(R"(["%1"])").arg(calendarId(i % 20));
            rule.conditions = QStringLiteral(R"({"runtimeType":"allDay","recurringOnly":true})");
            break;
        }
        rule.id = QStringLiteral("rule-%1").arg(i);
        rule.name = rule.id;
        rule.priority = 10 + i;
        rules.append(rule);
    }
    return rules;
}

} // namespace

// Pads to at least two digits: 7 becomes "cal-07", while 100 stays "cal-100".
QString calendarId(int i)
{
    return QStringLiteral("cal-%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The result depends on the arguments alone. count is a divisor and must not be zero; fields not
// assigned here keep Event's defaults.
Event generatedEvent(int i, const QString &prefix, const QString &calendar, const QDateTime &base, qint64 spanSeconds,
                     int count)
{
    Event event;
    event.id = prefix + QString::number(i);
    event.uid = event.id;
    event.calendarId = calendar;
    event.title = QStringLiteral("Team meeting %1").arg(i % 97);
    event.description = QStringLiteral("Agenda and notes for the meeting, see the shared folder for the slides.");
    event.location = QStringLiteral("Meeting room %1").arg(i % 12);
    // Multiplies before dividing so the whole days stay evenly spread, in 64 bits because the
    // product outgrows an int. Over 3,653 days, event 48,875 of 97,750 lands on day 1826.
    const qint64 day = spanSeconds * i / count / 86400;
    // Hours run from 7 to 18 and minutes from 0 to 45. As 4 divides 12, there are just twelve
    // distinct times: i = 5 starts at 12:15, and so does i = 17.
    QDateTime start = base.addSecs(day * 86400 + (7 + i % 12) * 3600 + (i % 4) * 900);
    // Kind 7 names a zone but leaves the start in UTC; kind 8 also gives the start a fixed +10:00
    // offset. The instant is the same either way.
    const int kind = i % 10;
    if (kind == 7) {
        event.timezone = QStringLiteral("Europe/Berlin");
    } else if (kind == 8) {
        event.timezone = QStringLiteral("Australia/Brisbane");
        start = start.toOffsetFromUtc(10 * 3600);
    }
    event.startTime = start;
    event.endTime = start.addSecs(1800 * (1 + i % 4));
    // Overrides the usual length of 30 to 120 minutes: event 5 is odd and lasts 3 days, event 216
    // is even and lasts 20.
    if (i % 211 == 5) {
        // A few events of several days, and now and then one of a few weeks.
        event.endTime = start.addDays(i % 2 ? 3 : 20);
    }
    event.rawIcalendar = rawIcalendar(event.uid, event.title);
    event.created = base;
    event.lastModified = base;
    if (i % 3 == 0)
        addChildRows(event, i);
    return event;
}

RowTexts rowTexts(const Event &e)
{
    RowTexts row;
    // Same order as eventColumns. The bare QString() near the end is deleted_at, and an absent end
    // time also becomes empty text.
    const QString values[32] = {e.id, e.calendarId, e.uid, e.providerEventId, e.etag, e.href, e.title, e.description,
                                e.location, e.geoLocation, storedTimeText(e.startTime),
                                e.endTime ? storedTimeText(*e.endTime) : QString(), e.isAllDay ? "1" : "0",
                                e.timezone, e.recurrenceRule, e.recurrenceDates, e.exceptionDates, e.recurrenceId,
                                e.masterEventUid, e.status, e.eventUrl, e.conferenceUrl, e.organizerEmail,
                                e.organizerName, QString::number(e.sequence), e.rawIcalendar, e.color,
                                storedTimeText(e.created), storedTimeText(e.lastModified), syncStatusText(e.syncStatus),
                                QString(), e.relatedToUid};
    for (int i = 0; i < 32; ++i)
        row.event[i] = utf8(values[i]);
    // The last value is the trigger time, the start less the lead: 09:00 with 10 minutes gives
    // 08:50.
    for (const Reminder &r : e.reminders)
        row.reminders.push_back({utf8(r.id), utf8(e.id), std::to_string(r.minutesBefore), "display", "0",
                                 utf8(storedTimeText(e.startTime.addSecs(-60LL * r.minutesBefore)))});
    for (const Attendee &a : e.attendees)
        row.attendees.push_back({utf8(a.id), utf8(e.id), utf8(a.email), utf8(a.name), "required", utf8(a.status), "", "0"});
    return row;
}

// Accepts DONE and ROW as well as OK because sqlite3_step reports success with them. Call it right
// after the SQLite call it judges, since the message is that of the connection's latest error.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

namespace {

// SQLITE_STATIC means SQLite keeps the pointer without copying, so the string must stay alive and
// unchanged until the statement has been stepped. Never pass a temporary.
void bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

} // namespace

// Expects the tables to exist and no transaction to be open on db, as it issues its own BEGIN.
void bareInsert(sqlite3 *db, const std::vector<RowTexts> &rows)
{
    sqlite3_stmt *events = nullptr;
    sqlite3_stmt *reminders = nullptr;
    sqlite3_stmt *attendees = nullptr;
    std::string marks;
    for (int i = 0; i < 32; ++i)
        marks += i ? ", ?" : "?";
    const std::string insertEvents = std::string("INSERT INTO events (") + eventColumns + ") VALUES (" + marks + ")";
    check(sqlite3_prepare_v2(db, insertEvents.c_str(), -1, &events, nullptr), db, "prepare events");
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO reminders (id, event_id, minutes_before, action, acknowledged, trigger_time) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &reminders, nullptr),
          db, "prepare reminders");
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO attendees (id, event_id, email, name, role, status, type, rsvp) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &attendees, nullptr),
          db, "prepare attendees");
    // A single transaction spares a commit for each row.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const RowTexts &row : rows) {
        for (int i = 0; i < 32; ++i) {
            // Empty text is stored as NULL, except title and raw_icalendar, which stay empty
            // strings; deleted_at is NULL throughout. Each of the 32 parameters is bound for each
            // row, because sqlite3_reset keeps old bindings and a skipped one would repeat the
            // previous row's value.
            if (i == 30 || (row.event[i].empty() && i != 6 && i != 25))
                sqlite3_bind_null(events, i + 1);
            else if (i == 12 || i == 24)
                sqlite3_bind_int(events, i + 1, std::atoi(row.event[i].c_str()));
            else
                bindText(events, i + 1, row.event[i]);
        }
        check(sqlite3_step(events), db, "insert event");
        sqlite3_reset(events);
        // Children follow their event, so the event_id they carry already names an inserted row.
        for (const auto &r : row.reminders) {
            bindText(reminders, 1, r[0]);
            bindText(reminders, 2, r[1]);
            sqlite3_bind_int(reminders, 3, std::atoi(r[2].c_str()));
            bindText(reminders, 4, r[3]);
            sqlite3_bind_int(reminders, 5, 0);
            bindText(reminders, 6, r[5]);
            check(sqlite3_step(reminders), db, "insert reminder");
            sqlite3_reset(reminders);
        }
        for (const auto &a : row.attendees) {
            // Seven texts, then rsvp as an integer. The empty type is stored as an empty string
            // here, not as NULL.
            for (int i = 0; i < 7; ++i)
                bindText(attendees, i + 1, a[i]);
            sqlite3_bind_int(attendees, 8, 0);
            check(sqlite3_step(attendees), db, "insert attendee");
            sqlite3_reset(attendees);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    // Open statements would make the caller's sqlite3_close fail with SQLITE_BUSY.
    sqlite3_finalize(events);
    sqlite3_finalize(reminders);
    sqlite3_finalize(attendees);
}

Created createDatabase(const QString &path, const Options &options)
{
    Created created;
    created.path = path;
    // The side files go too: a leftover write-ahead log must not be paired with the new database.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    {
        // The scope destroys this Database before the raw connection below is opened.
        Database schema;
        if (!schema.open(path) || !schema.migrate())
            return created;
    }

    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE the open fails if the migration left no file, instead of quietly
    // making an empty one.
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "INSERT INTO accounts (id, name, type) VALUES ('acc', 'Local', 'velmora')", nullptr,
                       nullptr, nullptr),
          db, "account");
    for (int c = 0; c < options.calendarCount; ++c) {
        const QString id = calendarId(c);
        created.calendarIds.append(id);
        // The colour is a multiple of a constant cut to 24 bits and padded to six hex digits: c =
        // 1 gives #3a5f17, c = 5 gives #23db73.
        const std::string sql = utf8(QStringLiteral("INSERT INTO calendars (id, account_id, url, name, color) "
                                                    "VALUES ('%1', 'acc', 'local://%1', 'Calendar %2', '#%3')")
                                         .arg(id)
                                         .arg(c)
                                         .arg((c * 0x3A5F17) & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, "calendar");
    }

    const QDateTime base(options.firstDay, QTime(0, 0), Qt::UTC);
    const qint64 span = base.secsTo(base.addYears(options.years));
    // Rounds up to one override per eight series. The defaults give 250, leaving 100000 - 2000 -
    // 250 = 97,750 plain events; if series and overrides exceed eventCount, there are no plain
    // events.
    const int overrideCount = (options.recurringCount + 7) / 8;
    const int plainCount = std::max(0, options.eventCount - options.recurringCount - overrideCount);

    std::vector<RowTexts> rows;
    rows.reserve(size_t(options.eventCount));
    QHash<QDate, int> perDay;
    for (int i = 0; i < plainCount; ++i) {
        const Event event =
            generatedEvent(i, QStringLiteral("ev-"), calendarId(i % options.calendarCount), base, span, plainCount);
        // Counts by local date, so the busiest dates can depend on the machine's time zone. Series
        // are not counted.
        perDay[event.startTime.toLocalTime().date()] += 1;
        rows.push_back(rowTexts(event));
    }

    int overrides = 0;
    for (int j = 0; j < options.recurringCount; ++j) {
        Event master;
        master.id = QStringLiteral("series-%1").arg(j);
        master.uid = master.id;
        master.calendarId = calendarId(j % options.calendarCount);
        master.title = QStringLiteral("Series %1").arg(j % 53);
        master.description = QStringLiteral("Recurring meeting notes.");
        master.location = QStringLiteral("Room %1").arg(j % 9);
        // The final halving puts series starts in the first half of the span, leaving them time to
        // recur: series 1,000 of 2,000 starts on day 913, not 1826.
        const qint64 day = span * j / std::max(options.recurringCount, 1) / 86400 / 2;
        QDateTime start = base.addSecs(day * 86400 + (8 + j % 10) * 3600);
        if (j % 4 == 1) {
            master.timezone = QStringLiteral("Europe/Berlin");
            // Same instant, now carried in Berlin time, so the start handed to the rule expansion
            // below has that zone.
            start = start.toTimeZone(QTimeZone("Europe/Berlin"));
        }
        master.startTime = start;
        master.endTime = start.addSecs(3600);
        master.recurrenceRule = seriesRule(j, start);
        master.rawIcalendar = rawIcalendar(master.uid, master.title);
        master.created = base;
        master.lastModified = base;
        if (j % 3 == 0)
            addChildRows(master, j);

        // One year of starts is enough to pick the excluded and moved occurrences from.
        const QList<QDateTime> starts =
            generateOccurrenceStarts(parseRRule(master.recurrenceRule), start, start.addYears(1));
        // Drops the second and third occurrences, stored as a JSON array of UTC stamps.
        if (j % 5 == 0 && starts.size() > 3) {
            QJsonArray excluded;
            excluded.append(utcStamp(starts.at(1)));
            excluded.append(utcStamp(starts.at(2)));
            master.exceptionDates = QString::fromUtf8(QJsonDocument(excluded).toJson(QJsonDocument::Compact));
        }
        rows.push_back(rowTexts(master));

        // Moves the fourth occurrence, which the exclusions above never touch, even for a series
        // such as j = 40 that gets both.
        if (j % 8 == 0 && overrides < overrideCount && starts.size() > 4) {
            Event moved = master;
            moved.id = master.id + QStringLiteral("-moved");
            // The copied children carry the ids of the master's rows and would be inserted twice.
            moved.reminders.clear();
            moved.attendees.clear();
            moved.recurrenceRule.clear();
            moved.exceptionDates.clear();
            moved.masterEventUid = master.uid;
            // Names the slot being replaced, while the new start is two hours later: an 08:00
            // occurrence moves to 10:00.
            moved.recurrenceId = utcStamp(starts.at(3));
            moved.startTime = starts.at(3).addSecs(2 * 3600);
            moved.endTime = moved.startTime.addSecs(3600);
            moved.title = master.title + QStringLiteral(" (moved)");
            rows.push_back(rowTexts(moved));
            ++overrides;
        }
    }
    bareInsert(db, rows);

    // At least 1, to keep the modulo in makeRules defined when there are no plain events.
    created.filterRules = makeRules(options.filterRuleCount, std::max(plainCount, 1));
    sqlite3_stmt *rule = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO filter_rules (id, name, type, enabled, calendar_ids, conditions, action, "
                             "priority, event_uid, event_calendar_id, suppress_reminders) "
                             "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 0)",
                             -1, &rule, nullptr),
          db, "prepare rules");
    for (const FilterRule &r : std::as_const(created.filterRules)) {
        const std::string texts[] = {utf8(r.id), utf8(r.name), utf8(r.type), utf8(r.calendarIds),
                                     utf8(r.conditions), utf8(r.action)};
        // SQLITE_TRANSIENT makes SQLite copy the text, as these strings die with each pass while
        // the bindings survive the reset.
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text(rule, i + 1, texts[i].data(), int(texts[i].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(rule, 7, r.priority);
        const std::string uid = utf8(r.eventUid);
        const std::string calendar = utf8(r.eventCalendarId);
        sqlite3_bind_text(rule, 8, uid.data(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(rule, 9, calendar.data(), int(calendar.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(rule), db, "insert rule");
        sqlite3_reset(rule);
    }
    sqlite3_finalize(rule);
    // Moves the write-ahead log into the main file and empties it, so later readers do not start
    // with a long log.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    QHash<QDate, int> perWeek;
    QHash<QDate, int> perMonth;
    int bestDay = -1;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        // Steps back to Monday: a Thursday has dayOfWeek 4, so 1 - 4 moves it three days.
        perWeek[it.key().addDays(1 - it.key().dayOfWeek())] += it.value();
        perMonth[QDate(it.key().year(), it.key().month(), 1)] += it.value();
        // QHash has no fixed iteration order; sending ties to the later date keeps the result
        // stable. Without plain events the date stays invalid.
        if (it.value() > bestDay || (it.value() == bestDay && it.key() > created.busiestDay)) {
            bestDay = it.value();
            created.busiestDay = it.key();
        }
    }
    const auto busiest = [](const QHash<QDate, int> &counts) {
        QDate best;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most || (it.value() == most && it.key() > best)) {
                most = it.value();
                best = it.key();
            }
        }
        return best;
    };
    created.busiestWeek = busiest(perWeek);
    created.busiestMonth = busiest(perMonth);
    // Counts the rows actually written, which can differ from options.eventCount.
    created.eventCount = int(rows.size());
    created.recurringCount = options.recurringCount;
    created.overrideCount = overrides;
    created.ok = true;
    return created;
}

} // namespace BenchData
