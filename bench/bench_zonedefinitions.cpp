// Files whose VTIMEZONE components are far larger or costlier than any zone needs, against the
// size of the file: the time to read them, and what the events keep of them once read and
// imported.
//   BM_ReadExpandingRule/N   N events naming a zone whose observances repeat on every second
//                            of the year (FREQ=YEARLY;BYMONTH=1,...,12;BYMONTHDAY=1,...,31;
//                            BYHOUR=...;BYMINUTE=...;BYSECOND=...): the time of one read.
//   BM_ReadLongDefinition/N  N events naming a zone whose RDATE holds 15,000 dates: the time of
//                            one read and the bytes the events keep, against the file's bytes.
//   BM_ImportLongDefinition/N  the same file imported into a fresh database: the time and the
//                            database's size against the file's.
//   BM_ReadManyDefinitions/N N zones of the file's own of about 3.9 KB each (a RDATE of 240
//                            dates), one event naming each: the time of one read and the bytes
//                            the events keep.
//   BM_ImportManyDefinitions/N  the same file imported into a fresh database, as above.
//
//   build/test/bench/bench_zonedefinitions
#include "app/icsimport.h"
#include "model/icalreader.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {

// Composes calendar texts with oversized time zone definitions and measures what reading or
// importing them costs. Three builders each put their zones in front of events made by a common
// helper, and the text is finished before any timing starts. Reading goes through parseIcsEvents
// on the text in memory, while importing writes the text to disk and gives each iteration its own
// folder and database, prepared with the timer paused. The benchmark argument sets the number of
// events, and where a benchmark checks the result against it, a mismatch is reported as an error
// instead of passing for a fast time.
QString numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out.join(QLatin1Char(','));
}

// Dates cycle through 700 days, from 1 January 2026 to 1 December 2027, so event 700 falls on the
// same day as event 0 but has its own UID. Every fourth event is a weekly series: 40 events hold
// 10 of them.
QString events(int count, const QString &tzid)
{
    QString out;
    for (int i = 0; i < count; ++i) {
        const QString day = QDate(2026, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyyMMdd"));
        // The first arg() fills both places of %1. The other three are filled in one call, so a
        // percent sign inside a tzid would not be taken for a placeholder.
        out += QStringLiteral("BEGIN:VEVENT\r\nUID:zone-%1@example.org\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Meeting %1\r\n"
                              "DTSTART;TZID=%2:%3T100000\r\nDTEND;TZID=%2:%3T110000\r\n%4END:VEVENT\r\n")
                   .arg(i)
                   .arg(tzid, day, i % 4 == 0 ? QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10\r\n") : QString());
    }
    return out;
}

QString expandingRuleFile(int eventCount)
{
    // A short text with a huge expansion: in a common year it matches 365 x 86,400 = 31,536,000
    // instants for each observance. The cost to watch is therefore expanding the rule, not reading
    // its characters.
    const QString rule = QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2;BYHOUR=%3;BYMINUTE=%4;BYSECOND=%5\r\n")
                             .arg(numbers(1, 12), numbers(1, 31), numbers(0, 23), numbers(0, 59), numbers(0, 59));
    // Both observances share the start and the rule and only swap their offsets, so each of them
    // begins anew at every matching second.
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Zones//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Every Second\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n")
        + rule + QStringLiteral("TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700101T000000\r\n")
        + rule + QStringLiteral("TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
        + events(eventCount, QStringLiteral("Every Second")) + QStringLiteral("END:VCALENDAR\r\n");
}

QString longDefinitionFile(int eventCount)
{
    QStringList dates;
    // Consecutive days from 1 January 1990 to 25 January 2031, which covers the dates of the
    // events. Each entry takes 15 characters and a comma, so the list is about 240 KB. If 2,000
    // events each kept a copy, that would be some 480 MB.
    for (int i = 0; i < 15000; ++i)
        dates.append(QDate(1990, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T020000"));
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Zones//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Long Zone\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                          "BEGIN:DAYLIGHT\r\nDTSTART:19890101T020000\r\nRDATE:")
        + dates.join(QLatin1Char(','))
        + QStringLiteral("\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
        + events(eventCount, QStringLiteral("Long Zone")) + QStringLiteral("END:VCALENDAR\r\n");
}

// Writes every definition before the first event, so each TZID is defined ahead of its use.
QString manyDefinitionsFile(int zoneCount)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Zones//EN\r\n");
    for (int zone = 0; zone < zoneCount; ++zone) {
        QStringList dates;
        // Weekly dates, shifted by zone % 7 days: zone 0 starts on 1 January 1990, zone 1 a day
        // later, and zone 7 has the dates of zone 0 again under another TZID. For zone 0 the list
        // ends on 1 August 1994, long before the events.
        for (int i = 0; i < 240; ++i)
            dates.append(QDate(1990, 1, 1).addDays(i * 7 + zone % 7).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T020000"));
        text += QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Custom Zone %1\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                               "DTSTART:19890101T020000\r\nRDATE:%2\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                               "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
                    .arg(zone)
                    .arg(dates.join(QLatin1Char(',')));
    }
    // events(1, ...) numbers its only event 0, so the UID is rewritten per zone, otherwise all the
    // events would share one. The '@' in the pattern keeps the replacement to the UID. As event 0
    // is always a series, each of these events repeats weekly.
    for (int zone = 0; zone < zoneCount; ++zone)
        text += events(1, QStringLiteral("Custom Zone %1").arg(zone)).replace(QStringLiteral("zone-0@"),
                                                                              QStringLiteral("zone-%1@").arg(zone));
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

void BM_ReadExpandingRule(benchmark::State &state)
{
    const QString text = expandingRuleFile(int(state.range(0)));
    qsizetype read = 0;
    for (auto _ : state)
        read = parseIcsEvents(text).size();
    // Looks at the count of the last read, outside the timed loop.
    if (read != state.range(0))
        state.SkipWithError("not every event was read");
    // Measured as UTF-8, since the size of a QString counts UTF-16 units rather than the bytes of
    // a file.
    state.counters["fileBytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_ReadExpandingRule)->Arg(40)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The text read whole, each time: the time and the bytes the events keep of it.
void readFile(benchmark::State &state, const QString &text, qsizetype expected)
{
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<Event> read = parseIcsEvents(text);
        // A negative `expected` switches the check off.
        if (expected >= 0 && read.size() != expected)
            state.SkipWithError("not every event was read");
        // Reset on each pass, so the counter describes one read and not the sum of the iterations.
        // The tally runs inside the timed loop, so its UTF-8 conversions are part of the reported
        // time.
        kept = 0;
        for (const Event &event : read)
            kept += event.rawIcalendar.toUtf8().size();
    }
    const double fileBytes = double(text.toUtf8().size());
    state.counters["fileBytes"] = fileBytes;
    state.counters["keptBytes"] = double(kept);
    // Near 1, the events keep about as much text as the file holds. A 240 KB definition copied
    // into each of 2,000 events would push it into the hundreds.
    state.counters["keptPerFileByte"] = double(kept) / fileBytes;
}

void BM_ReadLongDefinition(benchmark::State &state)
{
    // Passes -1, so the number of events is not compared here and the counters describe whatever
    // was read.
    readFile(state, longDefinitionFile(int(state.range(0))), -1);
}
BENCHMARK(BM_ReadLongDefinition)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadManyDefinitions(benchmark::State &state)
{
    readFile(state, manyDefinitionsFile(int(state.range(0))), state.range(0));
}
BENCHMARK(BM_ReadManyDefinitions)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The file imported into a fresh database, each time: the time and the database's size.
void importFile(benchmark::State &state, const QByteArray &bytes)
{
    qint64 databaseBytes = 0;
    for (auto _ : state) {
        // Creating the folder, the file, the schema and the parent rows stays out of the measured
        // time.
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zones.ics"));
        const QString databasePath = folder.filePath(QStringLiteral("bench.db"));
        {
            // The inner scope closes the file, so its buffered bytes are on disk before the import
            // reads it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                state.SkipWithError("file");
                // The library allows leaving its loop early only once SkipWithError has been
                // called, so keep the two together.
                return;
            }
        }
        {
            // The setup has a connection name and a scope of its own: the database object is gone
            // before the import, which is given only the path.
            Database database(QStringLiteral("bench-zones-setup"));
            if (!database.open(databasePath) || !database.migrate()) {
                state.SkipWithError("database");
                return;
            }
            AccountRepository accounts(&database);
            Account account;
            account.id = QStringLiteral("local");
            account.name = QStringLiteral("Local");
            account.type = AccountKind::Velmora;
            account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
            CalendarRepository calendars(&database);
            Calendar calendar;
            // Must match the calendar id handed to importIcsFile below.
            calendar.id = QStringLiteral("zones");
            calendar.accountId = account.id;
            calendar.name = calendar.id;
            calendar.url = QStringLiteral("local://calendar/zones");
            // The && puts the account in first, and the calendar that refers to it only if that
            // worked.
            if (!accounts.insert(account) || !calendars.insert(calendar)) {
                state.SkipWithError("calendar");
                return;
            }
        }
        state.ResumeTiming();
        // The import takes a stop flag, and this one stays false, so each run goes to its end.
        const std::atomic_bool stop{false};
        // surveyIcsFile runs as an argument of the call, so the time covers the survey and the
        // import together.
        const IcsImportResult result
            = importIcsFile(databasePath, path, QStringLiteral("zones"), surveyIcsFile(path), stop);
        state.PauseTiming();
        if (result.counts.imported != state.range(0))
            state.SkipWithError("not every event was imported");
        // With write-ahead logging, SQLite can hold committed pages in the -wal file until a
        // checkpoint, so the main file alone could look too small. QFileInfo gives 0 for a file
        // that doesn't exist, so the sum also holds without one.
        databaseBytes = QFileInfo(databasePath).size() + QFileInfo(databasePath + QStringLiteral("-wal")).size();
        // The next iteration opens with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    state.counters["fileBytes"] = double(bytes.size());
    state.counters["databaseBytes"] = double(databaseBytes);
    state.counters["databasePerFileByte"] = double(databaseBytes) / double(bytes.size());
}

void BM_ImportLongDefinition(benchmark::State &state)
{
    // The text is built and converted to UTF-8 before importFile enters its loop, so neither step
    // is timed.
    importFile(state, longDefinitionFile(int(state.range(0))).toUtf8());
}
BENCHMARK(BM_ImportLongDefinition)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ImportManyDefinitions(benchmark::State &state)
{
    importFile(state, manyDefinitionsFile(int(state.range(0))).toUtf8());
}
BENCHMARK(BM_ImportManyDefinitions)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // There is no shared fixture to prepare: each benchmark builds its own input when it runs, so
    // a filtered run pays only for what it selects.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
