// Throughput and peak memory of reading a large calendar: parseIcsEvents beside libical 3
// (icalparser_parse_string into its component tree) over the same generated text.
//
//   build/bench/bench/bench_icalreader                 throughput (MB/s of UTF-8 input)
//   build/bench/bench/bench_icalreader --memory=utf8   peak memory of one parse (also qstring, libical)
#include "model/icalreader.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#if __has_include(<libical/ical.h>)
#include <libical/ical.h>
#define HAVE_LIBICAL 1
#endif

namespace {

constexpr int EventCount = 50000;

// Appends one content line folded at 75 octets, as servers write them.
void appendFolded(std::string &out, const std::string &line)
{
    size_t pos = 0;
    size_t width = 75;
    while (line.size() - pos > width) {
        out.append(line, pos, width);
        out += "\r\n ";
        pos += width;
        width = 74;
    }
    out.append(line, pos, std::string::npos);
    out += "\r\n";
}

std::string twoDigits(int v)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

std::string dateText(int dayIndex)
{
    // Days from 2024-01-01, months of 28 days keep the arithmetic simple and every date valid.
    const int year = 2024 + dayIndex / (12 * 28);
    const int month = 1 + (dayIndex / 28) % 12;
    const int day = 1 + dayIndex % 28;
    return std::to_string(year) + twoDigits(month) + twoDigits(day);
}

const char *const Words[] = { "agenda", "review", "budget", "quarterly", "planning", "design", "release",
                              "customer", "follow-up", "notes", "room", "call", "draft", "status" };

std::string description(unsigned seed, int words)
{
    std::string out = "DESCRIPTION:";
    for (int i = 0; i < words; ++i) {
        seed = seed * 1103515245u + 12345u;
        out += Words[(seed >> 16) % (sizeof Words / sizeof *Words)];
        out += (i % 9 == 8) ? "\\, " : (i % 23 == 22 ? "\\n" : " ");
    }
    return out;
}

// 50,000 VEVENTs: timed, all-day, zoned recurring masters with EXDATEs, their overrides,
// alarms, attendees, long folded descriptions.
const std::string &calendarText()
{
    static const std::string text = [] {
        std::string out;
        out.reserve(size_t(EventCount) * 1400);
        out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
        out += "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
               "TZNAME:CEST\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
               "TZNAME:CET\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        for (int i = 0; i < EventCount; ++i) {
            const int kind = i % 5;
            const int day = (i / 5) % 2000;
            const std::string date = dateText(day);
            const std::string hour = twoDigits(8 + i % 10);
            out += "BEGIN:VEVENT\r\n";
            const std::string uid = "event-" + std::to_string(kind == 3 ? i - 1 : i) + "@bench.example.org";
            out += "UID:" + uid + "\r\n";
            out += "DTSTAMP:20240101T000000Z\r\n";
            out += "SUMMARY:" + std::string(Words[i % 14]) + " " + Words[(i / 14) % 14] + "\\, #" + std::to_string(i)
                + "\r\n";
            switch (kind) {
            case 0:
                out += "DTSTART:" + date + "T" + hour + "0000Z\r\nDTEND:" + date + "T" + hour + "4500Z\r\n";
                break;
            case 1:
                out += "DTSTART;VALUE=DATE:" + date + "\r\nDTEND;VALUE=DATE:" + dateText(day + 1) + "\r\n";
                break;
            case 2:
                out += "DTSTART;TZID=Europe/Berlin:" + date + "T" + hour + "0000\r\n";
                out += "DTEND;TZID=Europe/Berlin:" + date + "T" + hour + "3000\r\n";
                out += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20261231T000000Z\r\n";
                out += "EXDATE;TZID=Europe/Berlin:" + dateText(day + 7) + "T" + hour + "0000," + dateText(day + 14)
                    + "T" + hour + "0000\r\n";
                break;
            case 3:
                out += "RECURRENCE-ID;TZID=Europe/Berlin:" + dateText(day + 21) + "T" + hour + "0000\r\n";
                out += "DTSTART;TZID=Europe/Berlin:" + dateText(day + 21) + "T" + twoDigits(9 + i % 10) + "0000\r\n";
                out += "DURATION:PT45M\r\n";
                break;
            default:
                out += "DTSTART;TZID=Europe/Berlin:" + date + "T" + hour + "1500\r\n";
                out += "DURATION:PT1H30M\r\n";
                break;
            }
            appendFolded(out, description(unsigned(i), 40 + i % 60));
            out += "LOCATION:Building " + std::to_string(i % 40) + "\\, floor " + std::to_string(i % 7) + "\r\n";
            out += "STATUS:CONFIRMED\r\nSEQUENCE:" + std::to_string(i % 4) + "\r\n";
            if (kind == 2 || kind == 4) {
                appendFolded(out, "ORGANIZER;CN=\"Organizer " + std::to_string(i % 50)
                                 + "\":mailto:organizer" + std::to_string(i % 50) + "@bench.example.org");
                for (int a = 0; a < 3; ++a)
                    appendFolded(out, "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=Person "
                                     + std::to_string((i + a) % 300) + ":mailto:person" + std::to_string((i + a) % 300)
                                     + "@bench.example.org");
            }
            if (i % 3 != 0)
                out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
            out += "END:VEVENT\r\n";
        }
        out += "END:VCALENDAR\r\n";
        return out;
    }();
    return text;
}

const QString &calendarQString()
{
    static const QString text = QString::fromUtf8(calendarText().data(), qsizetype(calendarText().size()));
    return text;
}

void BM_ParseIcsEvents(benchmark::State &state)
{
    const QString &text = calendarQString();
    for (auto _ : state) {
        const QList<Event> events = parseIcsEvents(text);
        if (events.size() != EventCount)
            state.SkipWithError("wrong event count");
        benchmark::DoNotOptimize(events.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(calendarText().size()));
}
BENCHMARK(BM_ParseIcsEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the UTF-8 decoding that reading a file or a reply needs first.
void BM_ParseIcsEventsFromUtf8(benchmark::State &state)
{
    const std::string &bytes = calendarText();
    for (auto _ : state) {
        const QList<Event> events = parseIcsEvents(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
        benchmark::DoNotOptimize(events.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseIcsEventsFromUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef HAVE_LIBICAL
void BM_LibicalParseString(benchmark::State &state)
{
    const std::string &bytes = calendarText();
    for (auto _ : state) {
        icalcomponent *calendar = icalparser_parse_string(bytes.c_str());
        if (!calendar || icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT) != EventCount)
            state.SkipWithError("libical did not read every event");
        icalcomponent_free(calendar);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LibicalParseString)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

long statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// Resets the process's peak resident size to its current size.
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

template<typename Parse>
void reportPeak(const char *name, Parse &&parse)
{
    const double inputMb = double(calendarText().size()) / (1024.0 * 1024.0);
    resetPeak();
    const long before = statusKilobytes("VmRSS:");
    parse();
    const long peak = statusKilobytes("VmHWM:");
    const double usedMb = double(peak - before) / 1024.0;
    std::printf("%-28s input %.1f MB (UTF-8), peak growth %.1f MB = %.2f x input\n", name, inputMb, usedMb,
                usedMb / inputMb);
}

} // namespace

int main(int argc, char **argv)
{
    // "--memory=qstring", "--memory=utf8" or "--memory=libical": the peak of one parse, each in
    // a process of its own so that no earlier parse leaves freed memory behind to reuse.
    for (int i = 1; i < argc; ++i) {
        const char *const prefix = "--memory=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const std::string which = argv[i] + std::strlen(prefix);
        calendarText();
        if (which == "qstring") {
            calendarQString();
            reportPeak("parseIcsEvents (QString in)", [] {
                const QList<Event> events = parseIcsEvents(calendarQString());
                benchmark::DoNotOptimize(events.constData());
            });
        } else if (which == "utf8") {
            reportPeak("parseIcsEvents (UTF-8 in)", [] {
                const QList<Event> events
                    = parseIcsEvents(QString::fromUtf8(calendarText().data(), qsizetype(calendarText().size())));
                benchmark::DoNotOptimize(events.constData());
            });
        }
#ifdef HAVE_LIBICAL
        else if (which == "libical") {
            reportPeak("libical parse_string", [] {
                icalcomponent *calendar = icalparser_parse_string(calendarText().c_str());
                icalcomponent_free(calendar);
            });
        }
#endif
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
