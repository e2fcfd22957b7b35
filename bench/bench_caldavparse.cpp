// Throughput and peak memory of reading a large calendar-query reply: parseCalendarObjects
// beside a bare QXmlStreamReader pass that reads the text of every element of the same body
// (the floor), over a generated multistatus of 5,000 realistic events; and a hostile reply of
// the same size made of elements nested in each other, which the reader refuses at its depth
// limit.
//
//   build/bench/bench/bench_caldavparse                  throughput (MB/s of the body)
//   build/bench/bench/bench_caldavparse --memory=parse    peak memory of one parse (also floor,
//                                                        nested)
#include "caldav/caldavparse.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Sets both the number of events generated and the number BM_ParseCalendarObjects expects back.
// The nested body follows too, as it is filled up to the size of the generated reply.
constexpr int EventCount = 5000;

// The generator indexes this list with a literal modulo 14, so the number of entries and that
// literal have to change together.
const char *const Words[] = { "agenda", "review", "budget", "quarterly", "planning", "design", "release",
                              "customer", "follow-up", "notes", "room", "call", "draft", "status" };

std::string twoDigits(int v)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

// One VEVENT's iCalendar text as a server stores it, with XML-escaped CRs as some servers send.
std::string eventText(int i)
{
    // The day stays within 1 to 28, so the date exists in whichever month it lands. For i = 30 the
    // month is 1 + 6 and the day 1 + 2, giving 20260703.
    const std::string date = "2026" + twoDigits(1 + i % 12) + twoDigits(1 + i % 28);
    const std::string hour = twoDigits(8 + i % 10);
    // An XML reader turns a literal CR LF into a single LF. Written as a character reference, the
    // CR survives into the calendar text, where lines end in CR LF.
    const std::string eol = "&#13;\n";
    std::string out = "BEGIN:VCALENDAR" + eol + "VERSION:2.0" + eol + "PRODID:-//Bench//Server//EN" + eol;
    out += "BEGIN:VEVENT" + eol + "UID:event-" + std::to_string(i) + "@bench.example.org" + eol;
    out += "DTSTAMP:20260101T000000Z" + eol + "CREATED:20251201T100000Z" + eol + "LAST-MODIFIED:20251215T100000Z" + eol;
    out += "DTSTART;TZID=Europe/Berlin:" + date + "T" + hour + "0000" + eol;
    out += "DTEND;TZID=Europe/Berlin:" + date + "T" + hour + "4500" + eol;
    // This text goes into the XML body as it stands, so the ampersand has to be escaped here
    // already. For i = 12 the line reads "Team draft &amp; review #12".
    out += "SUMMARY:Team " + std::string(Words[i % 14]) + " &amp; " + Words[(i + 3) % 14] + " #" + std::to_string(i) + eol;
    out += "LOCATION:Room " + std::to_string(100 + i % 40) + "\\, Building " + std::to_string(i % 5) + eol;
    std::string description = "DESCRIPTION:";
    // Seeding from the event's index gives the same description on every run, which keeps results
    // comparable.
    unsigned seed = unsigned(i);
    for (int w = 0; w < 60; ++w) {
        // Unsigned arithmetic wraps by definition, so overflow is harmless here. The word is
        // picked from the upper bits because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        description += Words[(seed >> 16) % 14];
        description += ' ';
    }
    // Folded at 75 octets.
    for (size_t pos = 0; pos < description.size(); pos += 74) {
        // A continuation line starts with one space, so 74 characters of text make 75 octets with
        // it; the words are plain ASCII, one octet each.
        if (pos > 0)
            out += ' ';
        out.append(description, pos, 74);
        out += eol;
    }
    // The optional parts vary the size and shape of events: every fourth one recurs, every third
    // has an organizer and attendee, and so every twelfth has both.
    if (i % 4 == 0)
        out += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10" + eol;
    if (i % 3 == 0) {
        out += "ORGANIZER;CN=Organizer:mailto:organizer" + std::to_string(i % 50) + "@bench.example.org" + eol;
        out += "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;CN=Person:mailto:person" + std::to_string(i % 300)
            + "@bench.example.org" + eol;
    }
    out += "BEGIN:VALARM" + eol + "ACTION:DISPLAY" + eol + "TRIGGER:-PT15M" + eol + "END:VALARM" + eol;
    out += "END:VEVENT" + eol + "END:VCALENDAR" + eol;
    return out;
}

// Built on the first call and kept for the life of the process. Callers fetch it before their
// timed loop or memory reading, so that generating it is not measured.
const QByteArray &replyBody()
{
    static const QByteArray body = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<multistatus xmlns=\"DAV:\" "
                          "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
        for (int i = 0; i < EventCount; ++i) {
            out += "<response><href>/calendars/user1/work/event-" + std::to_string(i) + "%40bench.example.org.ics</href>"
                   "<propstat><prop><getetag>\"" + std::to_string(1000000 + i * 7) + "-" + std::to_string(i) + "\"</getetag>"
                   "<C:calendar-data>" + eventText(i) + "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status>"
                   "</propstat></response>";
        }
        out += "</multistatus>";
        return QByteArray(out.data(), qsizetype(out.size()));
    }();
    return body;
}

// A multistatus of the same size as replyBody() whose elements all nest in each other.
const QByteArray &nestedBody()
{
    static const QByteArray body = [] {
        const QByteArray open = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<multistatus xmlns=\"DAV:\"><response>";
        const QByteArray level = "<prop>";
        QByteArray out = open;
        out.reserve(replyBody().size());
        // Stops before a further tag would pass the reply's size, so the result falls at most five
        // bytes short of it. No element is ever closed, which makes the depth grow with each tag.
        while (out.size() + level.size() <= replyBody().size())
            out += level;
        return out;
    }();
    return body;
}

const QUrl BaseUrl(QStringLiteral("https://dav.example.org"));

void BM_ParseCalendarObjects(benchmark::State &state)
{
    const QByteArray &body = replyBody();
    for (auto _ : state) {
        CalDavParse::ReadStatus read;
        const QList<CalDavParse::CalendarObject> objects = CalDavParse::parseCalendarObjects(body, BaseUrl, &read);
        // A fast but incomplete parse must not count as a result: a missing object or an
        // unreadable status marks the run as failed.
        if (objects.size() != EventCount || !read.isReadable())
            state.SkipWithError("wrong object count");
        benchmark::DoNotOptimize(objects.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ParseCalendarObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseNestedReply(benchmark::State &state)
{
    const QByteArray &body = nestedBody();
    for (auto _ : state) {
        CalDavParse::ReadStatus read;
        const QList<CalDavParse::CalendarObject> objects = CalDavParse::parseCalendarObjects(body, BaseUrl, &read);
        // Only the depth refusal counts as success; a normal read or a different problem fails the
        // run.
        if (read.problem != CalDavParse::ReadStatus::Problem::TooDeep)
            state.SkipWithError("nesting not refused");
        benchmark::DoNotOptimize(objects.constData());
    }
    // The rate is based on the whole body, however far the reader got before refusing.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ParseNestedReply)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one pass of the stream reader that takes the text of every element as a QString.
qsizetype readEveryText(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    qsizetype characters = 0;
    QString text;
    // The end is also reported after a parse error, so a malformed body ends the loop too.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            // The copy into a QString is part of the floor's cost, since the reader's own text is
            // only a view that lasts until the next read.
            text = reader.text().toString();
            characters += text.size();
        }
    }
    return characters;
}

void BM_Floor_StreamReaderText(benchmark::State &state)
{
    const QByteArray &body = replyBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryText(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_Floor_StreamReaderText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Returns the number after the first line starting with the field name, or -1 if there is none or
// the file cannot be opened. The conversion skips the padding and stops at the unit: "VmRSS:
// 5120 kB" gives 5120.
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

template<typename Parse>
void reportPeak(const char *name, const QByteArray &body, Parse &&parse)
{
    const double inputMb = double(body.size()) / (1024.0 * 1024.0);
    // On Linux, writing 5 resets the peak resident size to the current one, so memory used earlier
    // to build the body does not count. The temporary stream closes at the end of this statement,
    // so the write is done before the next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS:");
    parse();
    const long peak = statusKilobytes("VmHWM:");
    // With 20480 kB before and a peak of 51200 kB, the growth is 30 MB, or 3.00 times a 10 MB
    // input.
    const double usedMb = double(peak - before) / 1024.0;
    std::printf("%-24s input %.1f MB, peak growth %.1f MB = %.2f x input\n", name, inputMb, usedMb, usedMb / inputMb);
}

} // namespace

int main(int argc, char **argv)
{
    // "--memory=parse" or "--memory=floor": the peak of one pass, in a process of its own.
    for (int i = 1; i < argc; ++i) {
        const char *const prefix = "--memory=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const std::string which = argv[i] + std::strlen(prefix);
        // Builds the body ahead of the measurement, so it is already part of the starting size.
        replyBody();
        if (which == "parse") {
            reportPeak("parseCalendarObjects", replyBody(), [] {
                const auto objects = CalDavParse::parseCalendarObjects(replyBody(), BaseUrl);
                benchmark::DoNotOptimize(objects.constData());
            });
        } else if (which == "floor") {
            reportPeak("stream reader floor", replyBody(), [] { benchmark::DoNotOptimize(readEveryText(replyBody())); });
        } else if (which == "nested") {
            nestedBody();
            reportPeak("nested reply", nestedBody(), [] {
                const auto objects = CalDavParse::parseCalendarObjects(nestedBody(), BaseUrl);
                benchmark::DoNotOptimize(objects.constData());
            });
        }
        // Leaves after the first memory option, so one process measures one pass and the
        // benchmarks do not run.
        return 0;
    }
    // Printing the size also builds the reply before the first benchmark starts.
    std::printf("reply body: %.2f MB, %d events\n", double(replyBody().size()) / (1024.0 * 1024.0), EventCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
