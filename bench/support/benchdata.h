#pragma once

#include "model/event.h"
#include "model/filterrule.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

struct sqlite3;

// The generated calendar file the benchmarks measure against: a migrated database holding
// `eventCount` events over `years` years in `calendarCount` calendars of one local account,
// `recurringCount` of them recurring series (weekly, monthly by day and by weekday, yearly; some
// with COUNT, UNTIL, EXDATEs and stored overrides), a third with two reminders and three
// attendees, and `filterRuleCount` enabled filter rules that match few events. The same options
// always give the same file.
namespace BenchData {

struct Options
{
    int eventCount = 100000;
    int calendarCount = 20;
    int recurringCount = 2000;
    int years = 10;
    QDate firstDay = QDate(2015, 1, 1);
    int filterRuleCount = 20;
};

struct Created
{
    bool ok = false;
    QString path;
    QStringList calendarIds;       // "cal-00", "cal-01", ...
    int eventCount = 0;            // rows in `events`, overrides included
    int recurringCount = 0;        // masters
    int overrideCount = 0;
    QList<FilterRule> filterRules;
    // The day, week (Monday first) and month holding the most starts of non-recurring events;
    // among equals the latest, where the most series run.
    QDate busiestDay;
    QDate busiestWeek;
    QDate busiestMonth;
};

// Creates (or replaces) the file at `path` and fills it. Writes go through the SQLite C API
// in one transaction, as fast as the file allows.
Created createDatabase(const QString &path, const Options &options = Options());

// The calendar id of index i ("cal-07").
QString calendarId(int i);

// The i-th plain event of a generated history of `count` events spread evenly over
// [base, base + spanSeconds); `prefix` keeps the ids of separate sets apart. Every third one has
// reminders and attendees; one in ten is in a named zone.
Event generatedEvent(int i, const QString &prefix, const QString &calendar, const QDateTime &base, qint64 spanSeconds,
                     int count);

// Text values of an event in column order, as the event store writes them.
struct RowTexts
{
    std::array<std::string, 32> event;
    std::vector<std::array<std::string, 6>> reminders;
    std::vector<std::array<std::string, 8>> attendees;
};

RowTexts rowTexts(const Event &event);

// The column list of the `events` table, in the order of RowTexts::event.
extern const char *const eventColumns;

// Inserts the rows through prepared statements in one transaction: the floor of a bulk write.
void bareInsert(sqlite3 *db, const std::vector<RowTexts> &rows);

// Aborts with SQLite's message when `rc` is an error.
void check(int rc, sqlite3 *db, const char *what);

} // namespace BenchData
