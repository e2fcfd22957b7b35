// test-env: TZ=Europe/Berlin
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/icseventchunks.h"
#include "model/icszonerules.h"
#include "model/recurrence.h"
#include "support/testmain.h"

#include <QTest>
#include <QTimeZone>

// VTIMEZONE components as servers write them and as this program writes them: a definition
// that lists a zone's whole history, a written definition read again on its own, and
// definitions far larger than any zone needs.
class TestZoneDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void historyDefinesTodaysOffsets_data();
    void historyDefinesTodaysOffsets();
    void writtenZoneGivesEveryOccurrencesOffset_data();
    void writtenZoneGivesEveryOccurrencesOffset();
    void longDefinitionIsKeptInPartPerEvent();
    void stopIsSeenBeforeEachEvent();
    void everyDefinitionOfAFileIsRead();
    void openSeriesZoneGoesOnPastItsListedChanges_data();
    void openSeriesZoneGoesOnPastItsListedChanges();
};

namespace {

QString offsetText(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    seconds = std::abs(seconds);
    QString out = sign + QStringLiteral("%1%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 != 0)
        out += QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return out;
}

QString wallText(const QDateTime &wall)
{
    return wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

enum class History { ObservancePerChange, OnsetsAsRdates };

// The zone's every change from 1900 to 2037, as some servers write them: one observance per
// change, or one observance per kind of change with every onset as an RDATE.
QString historyDefinition(const QTimeZone &zone, const QString &tzid, History style)
{
    const QTimeZone::OffsetDataList changes
        = zone.transitions(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2038, 1, 1), QTime(0, 0), Qt::UTC));
    QString out = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:") + tzid + QStringLiteral("\r\n");
    struct Kind
    {
        bool daylight;
        int from;
        int to;
        QStringList walls;
    };
    QList<Kind> kinds;
    for (const QTimeZone::OffsetData &change : changes) {
        const int from = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        const QString wall = wallText(change.atUtc.toUTC().addSecs(from));
        const bool daylight = change.daylightTimeOffset != 0;
        if (style == History::ObservancePerChange) {
            const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
            out += QStringLiteral("BEGIN:%1\r\nDTSTART:%2\r\nTZOFFSETFROM:%3\r\nTZOFFSETTO:%4\r\nEND:%1\r\n")
                       .arg(kind, wall, offsetText(from), offsetText(change.offsetFromUtc));
            continue;
        }
        auto found = std::find_if(kinds.begin(), kinds.end(), [&](const Kind &kind) {
            return kind.daylight == daylight && kind.from == from && kind.to == change.offsetFromUtc;
        });
        if (found == kinds.end()) {
            kinds.append({daylight, from, change.offsetFromUtc, {}});
            found = std::prev(kinds.end());
        }
        found->walls.append(wall);
    }
    for (const Kind &kind : std::as_const(kinds)) {
        const QString name = kind.daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
        out += QStringLiteral("BEGIN:%1\r\nDTSTART:%2\r\n").arg(name, kind.walls.first());
        if (kind.walls.size() > 1)
            out += QStringLiteral("RDATE:") + kind.walls.mid(1).join(QLatin1Char(',')) + QStringLiteral("\r\n");
        out += QStringLiteral("TZOFFSETFROM:%1\r\nTZOFFSETTO:%2\r\nEND:%3\r\n").arg(offsetText(kind.from), offsetText(kind.to), name);
    }
    return out + QStringLiteral("END:VTIMEZONE\r\n");
}

// The first VTIMEZONE of a text, as unfolded lines.
QStringList firstZoneComponent(const QString &text)
{
    const qsizetype begin = text.indexOf(QStringLiteral("BEGIN:VTIMEZONE"));
    const qsizetype end = text.indexOf(QStringLiteral("END:VTIMEZONE"), begin);
    if (begin < 0 || end < 0)
        return {};
    return unfoldIcsLines(text.sliced(begin, end - begin) + QStringLiteral("END:VTIMEZONE\r\n"));
}

// How many of the starts a reader that knows the zone only by `component` puts elsewhere
// than `zone` does; the first of them in `first`.
int misplacedStarts(const QStringList &component, const QTimeZone &zone, const QList<QDateTime> &starts, QString *first)
{
    const IcsZoneRules rules = IcsZoneRules::fromComponent(component);
    int misplaced = 0;
    for (const QDateTime &start : starts) {
        const QDateTime local = start.toTimeZone(zone);
        const QDateTime read = rules.instantOf(local.date(), local.time());
        if (rules.offsetAt(start) != zone.offsetFromUtc(start) || read.toMSecsSinceEpoch() != start.toMSecsSinceEpoch()) {
            if (misplaced++ == 0 && first)
                *first = local.toString(Qt::ISODate) + QStringLiteral(" read as ") + read.toUTC().toString(Qt::ISODate);
        }
    }
    return misplaced;
}

// An hour-long event in `zoneId` from the wall time `start` (as UTC digits) on, repeating by `rule`.
Event zonedEvent(const QString &zoneId, const QDateTime &start, const QString &rule)
{
    const QTimeZone zone(zoneId.toUtf8());
    Event event;
    event.uid = QStringLiteral("written@example.org");
    event.title = QStringLiteral("Meeting");
    event.timezone = zoneId;
    event.startTime = QDateTime(start.date(), start.time(), zone);
    event.endTime = event.startTime.addSecs(3600);
    event.recurrenceRule = rule;
    return event;
}

} // namespace

void TestZoneDefinitions::historyDefinesTodaysOffsets_data()
{
    QTest::addColumn<QString>("zoneId");
    QTest::addColumn<int>("style");
    QTest::newRow("New York, one observance per change") << QStringLiteral("America/New_York") << int(History::ObservancePerChange);
    QTest::newRow("New York, every onset an RDATE") << QStringLiteral("America/New_York") << int(History::OnsetsAsRdates);
    QTest::newRow("Auckland, one observance per change") << QStringLiteral("Pacific/Auckland") << int(History::ObservancePerChange);
    QTest::newRow("Berlin, every onset an RDATE") << QStringLiteral("Europe/Berlin") << int(History::OnsetsAsRdates);
}

void TestZoneDefinitions::historyDefinesTodaysOffsets()
{
    QFETCH(QString, zoneId);
    QFETCH(int, style);
    const QTimeZone zone(zoneId.toUtf8());
    const QString tzid = QStringLiteral("Server History Time");
    // A weekly 10:00 meeting across both of next year's clock changes.
    const int year = QDate::currentDate().year() + 1;
    const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + historyDefinition(zone, tzid, History(style))
        + QStringLiteral("BEGIN:VEVENT\r\nUID:history@example.org\r\nDTSTART;TZID=%1:%2\r\nDTEND;TZID=%1:%3\r\n"
                         "RRULE:FREQ=WEEKLY;COUNT=53\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
              .arg(tzid, QString::number(year) + QStringLiteral("0105T100000"), QString::number(year) + QStringLiteral("0105T110000"));
    const QList<Event> events = parseIcsEvents(text);
    QCOMPARE(events.size(), 1);
    const Event &event = events.first();
    QCOMPARE(event.startTime.toTimeZone(zone).time(), QTime(10, 0));

    const QList<Event> occurrences = expandRecurringEvent(event, QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC),
                                                          QDateTime(QDate(year + 2, 1, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(occurrences.size(), 53);
    QList<QDateTime> starts;
    for (const Event &occurrence : occurrences) {
        QCOMPARE(occurrence.startTime.toTimeZone(zone).time(), QTime(10, 0));
        starts.append(occurrence.startTime);
    }

    // Written back and read by the written VTIMEZONE alone, every occurrence is where it was.
    const QStringList written = firstZoneComponent(eventToIcs(event));
    QVERIFY(!written.isEmpty());
    QString first;
    QCOMPARE(misplacedStarts(written, zone, starts, &first), 0);
}

void TestZoneDefinitions::writtenZoneGivesEveryOccurrencesOffset_data()
{
    QTest::addColumn<QString>("zoneId");
    QTest::addColumn<QDateTime>("start");  // wall time, as UTC digits
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("checkedUntil"); // year

    const auto wall = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC); };
    // The US rules changed in 2007.
    QTest::newRow("New York from 2005") << QStringLiteral("America/New_York") << wall(2005, 3, 1, 10)
                                        << QStringLiteral("FREQ=WEEKLY") << 2045;
    QTest::newRow("New York 2005 to 2012") << QStringLiteral("America/New_York") << wall(2005, 3, 1, 10)
                                           << QStringLiteral("FREQ=WEEKLY;UNTIL=20120101T000000Z") << 2012;
    // Brazil dropped daylight saving in 2019.
    QTest::newRow("Sao Paulo from 2018") << QStringLiteral("America/Sao_Paulo") << wall(2018, 1, 10, 10)
                                         << QStringLiteral("FREQ=WEEKLY") << 2040;
    // The Friday before the last Sunday of March; the rules changed in 2013.
    QTest::newRow("Jerusalem from 2011") << QStringLiteral("Asia/Jerusalem") << wall(2011, 1, 6, 10)
                                         << QStringLiteral("FREQ=WEEKLY") << 2045;
    // Changes around Ramadan, on no yearly rule.
    QTest::newRow("Casablanca from 2015") << QStringLiteral("Africa/Casablanca") << wall(2015, 1, 7, 10)
                                          << QStringLiteral("FREQ=WEEKLY") << 2045;
    // A series that begins before the year's first change.
    QTest::newRow("Berlin from 1 March") << QStringLiteral("Europe/Berlin") << wall(2027, 3, 1, 10)
                                         << QStringLiteral("FREQ=WEEKLY") << 2045;
    QTest::newRow("Auckland monthly") << QStringLiteral("Pacific/Auckland") << wall(2026, 1, 5, 10)
                                      << QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=5") << 2045;
    QTest::newRow("Tokyo") << QStringLiteral("Asia/Tokyo") << wall(2026, 1, 5, 10) << QStringLiteral("FREQ=WEEKLY") << 2045;
    QTest::newRow("New York single event") << QStringLiteral("America/New_York") << wall(2026, 7, 1, 10) << QString() << 2026;
}

void TestZoneDefinitions::writtenZoneGivesEveryOccurrencesOffset()
{
    QFETCH(QString, zoneId);
    QFETCH(QDateTime, start);
    QFETCH(QString, rule);
    QFETCH(int, checkedUntil);
    const QTimeZone zone(zoneId.toUtf8());
    const Event event = zonedEvent(zoneId, start, rule);

    const QStringList component = firstZoneComponent(eventToIcs(event));
    QVERIFY(!component.isEmpty());
    // Its first observance starts at or before the series' first occurrence.
    QDateTime firstOnset;
    for (const QString &line : component) {
        if (line.startsWith(QStringLiteral("DTSTART:"))) {
            const QDateTime onset(QDate::fromString(line.mid(8, 8), QStringLiteral("yyyyMMdd")),
                                  QTime::fromString(line.mid(17, 6), QStringLiteral("HHmmss")), Qt::UTC);
            if (!firstOnset.isValid() || onset < firstOnset)
                firstOnset = onset;
        }
    }
    QVERIFY(firstOnset.isValid());
    QVERIFY2(firstOnset <= start, qPrintable(firstOnset.toString(Qt::ISODate)));

    const QList<QDateTime> starts = rule.isEmpty()
        ? QList<QDateTime>{event.startTime}
        : generateOccurrenceStarts(parseRRule(rule), event.startTime,
                                   QDateTime(QDate(checkedUntil + 1, 1, 1), QTime(0, 0), Qt::UTC));
    QVERIFY(!starts.isEmpty());
    QString first;
    QVERIFY2(misplacedStarts(component, zone, starts, &first) == 0, qPrintable(first));
}

void TestZoneDefinitions::longDefinitionIsKeptInPartPerEvent()
{
    // One definition whose RDATE holds 15,000 dates, named by 300 events.
    QStringList dates;
    const QDate firstDate(1990, 1, 1);
    for (int i = 0; i < 15000; ++i)
        dates.append(firstDate.addDays(i).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T020000"));
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Long Zone\r\n"
                                  "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                                  "BEGIN:DAYLIGHT\r\nDTSTART:19890101T020000\r\nRDATE:")
        + dates.join(QLatin1Char(','))
        + QStringLiteral("\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n");
    for (int i = 0; i < 300; ++i) {
        const QString day = QDate(2026, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"));
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:long-%1@example.org\r\nDTSTART;TZID=Long Zone:%2T100000\r\n"
                               "DTEND;TZID=Long Zone:%2T110000\r\n%3END:VEVENT\r\n")
                    .arg(i)
                    .arg(day, i % 3 == 0 ? QStringLiteral("RRULE:FREQ=DAILY;COUNT=5\r\n") : QString());
    }
    text += QStringLiteral("END:VCALENDAR\r\n");

    const QList<Event> events = parseIcsEvents(text);
    QCOMPARE(events.size(), 300);
    const IcsZoneRules whole = IcsZoneRules::fromComponent(firstZoneComponent(text));
    qsizetype stored = 0;
    for (const Event &event : events) {
        stored += event.rawIcalendar.size();
        // What the event keeps of the definition still gives its times' offsets.
        const IcsZoneRules kept = IcsZoneRules::fromComponent(firstZoneComponent(event.rawIcalendar));
        QCOMPARE(kept.offsetAt(event.startTime), whole.offsetAt(event.startTime));
        QCOMPARE(kept.offsetAt(*event.endTime), whole.offsetAt(*event.endTime));
    }
    QVERIFY2(stored < 2 * text.size(), qPrintable(QStringLiteral("%1 stored for a file of %2").arg(stored).arg(text.size())));
}

void TestZoneDefinitions::stopIsSeenBeforeEachEvent()
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    for (int i = 0; i < 250; ++i)
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:stop-%1\r\nDTSTART:20270105T100000Z\r\nEND:VEVENT\r\n").arg(i);
    text += QStringLiteral("END:VCALENDAR\r\n");
    int asked = 0;
    const QList<Event> events = parseIcsEvents(text, [&asked] { return ++asked > 3; });
    QCOMPARE(events.size(), 3);
    QCOMPARE(asked, 4);
    QCOMPARE(parseIcsEvents(text, [] { return false; }).size(), 250);
}

// A file with 100 zones of its own (names no database knows, offsets of odd minutes) and an
// event at 12:00 in each: every event is read at 12:00 on its zone's clock, whether the whole
// text is read or it is read in chunks as an import reads it, each chunk with the definitions
// its events name.
void TestZoneDefinitions::everyDefinitionOfAFileIsRead()
{
    constexpr int zoneCount = 100;
    const auto offsetOf = [](int zone) { return (-11 * 60 + zone * 13) * 60; };
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n");
    for (int zone = 0; zone < zoneCount; ++zone) {
        const QString offset = offsetText(offsetOf(zone));
        text += QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Custom Zone %1\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                               "TZOFFSETFROM:%2\r\nTZOFFSETTO:%2\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
                    .arg(zone)
                    .arg(offset);
    }
    for (int zone = 0; zone < zoneCount; ++zone) {
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:custom-%1\r\nDTSTART;TZID=Custom Zone %1:20270115T120000\r\n"
                               "DURATION:PT1H\r\nSUMMARY:Zone %1\r\nEND:VEVENT\r\n")
                    .arg(zone);
    }
    text += QStringLiteral("END:VCALENDAR\r\n");

    const auto checkAll = [&](const QList<Event> &events, const char *how) {
        QVERIFY2(events.size() == zoneCount, how);
        for (const Event &event : events) {
            const int zone = event.uid.mid(7).toInt();
            const QDateTime meant = QDateTime(QDate(2027, 1, 15), QTime(12, 0), Qt::UTC).addSecs(-offsetOf(zone));
            QVERIFY2(event.startTime.toUTC() == meant,
                     qPrintable(QStringLiteral("%1: %2 read as %3, meant %4")
                                    .arg(QLatin1String(how), event.title, event.startTime.toUTC().toString(Qt::ISODate),
                                         meant.toString(Qt::ISODate))));
        }
    };
    checkAll(parseIcsEvents(text), "whole text");

    IcsEventChunker survey(1000);
    survey.append(text);
    survey.finish();
    IcsEventChunker chunker(7, survey.timeZones());
    QStringList chunks = chunker.append(text);
    chunks += chunker.finish();
    QList<Event> chunked;
    for (const QString &chunk : std::as_const(chunks)) {
        const QList<Event> read = parseIcsEvents(chunk);
        QVERIFY(chunk.count(QStringLiteral("BEGIN:VTIMEZONE")) <= read.size());
        chunked += read;
    }
    checkAll(chunked, "in chunks");
}

void TestZoneDefinitions::openSeriesZoneGoesOnPastItsListedChanges_data()
{
    QTest::addColumn<QString>("zoneId");
    QTest::addColumn<QDateTime>("start");     // wall time, as UTC digits
    QTest::addColumn<QList<QDateTime>>("at");  // UTC
    QTest::addColumn<QList<int>>("offsets");   // minutes east of UTC at each of `at`

    const auto utc = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(14, 0), Qt::UTC); };
    const QList<QDateTime> years{utc(2040, 1, 15), utc(2040, 7, 15), utc(2050, 1, 15), utc(2050, 7, 15)};
    // The zone database lists Santiago's changes up to 2037 only, with a last change of no
    // change in January 2038; its rule goes on.
    QTest::newRow("Santiago") << QStringLiteral("America/Santiago") << QDateTime(QDate(2026, 1, 7), QTime(10, 0), Qt::UTC)
                              << years << QList<int>{-180, -240, -180, -240};
    QTest::newRow("New York") << QStringLiteral("America/New_York") << QDateTime(QDate(2026, 1, 7), QTime(10, 0), Qt::UTC)
                              << years << QList<int>{-300, -240, -300, -240};
    QTest::newRow("Sydney") << QStringLiteral("Australia/Sydney") << QDateTime(QDate(2026, 1, 7), QTime(10, 0), Qt::UTC)
                            << years << QList<int>{660, 600, 660, 600};
}

// An open-ended series is read by another program with the written definition alone: it gives
// the zone's offsets for as long as its rules go on, and lists no change the zone never makes.
void TestZoneDefinitions::openSeriesZoneGoesOnPastItsListedChanges()
{
    QFETCH(QString, zoneId);
    QFETCH(QDateTime, start);
    QFETCH(QList<QDateTime>, at);
    QFETCH(QList<int>, offsets);
    const Event event = zonedEvent(zoneId, start, QStringLiteral("FREQ=WEEKLY"));

    // Under a name no zone database knows, the reader has only the definition.
    const QString text = eventToIcs(event).replace(zoneId, QStringLiteral("Written Zone"));
    const QStringList component = firstZoneComponent(text);
    QVERIFY(!component.isEmpty());
    for (const QString &line : component) {
        if (line.startsWith(QStringLiteral("DTSTART:")) || line.startsWith(QStringLiteral("RDATE:"))) {
            for (const QString &value : line.mid(line.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(',')))
                QVERIFY2(value.endsWith(QStringLiteral("00")) && value.size() == 15, qPrintable(line));
        }
    }
    const IcsZoneRules rules = IcsZoneRules::fromComponent(component);
    QVERIFY(rules.isValid());
    for (qsizetype i = 0; i < at.size(); ++i)
        QVERIFY2(rules.offsetAt(at[i]) == offsets[i] * 60, qPrintable(at[i].toString(Qt::ISODate)));

    // The series read back has every occurrence at 10:00 on the zone's clock.
    const QList<Event> read = parseIcsEvents(text);
    QCOMPARE(read.size(), 1);
    for (qsizetype i = 0; i < at.size(); ++i) {
        const QDateTime from = at[i].addDays(-3);
        const QList<Event> occurrences = expandRecurringEvent(read.first(), from, from.addDays(7));
        QCOMPARE(occurrences.size(), 1);
        const QDateTime wall = occurrences.first().startTime.toUTC().addSecs(offsets[i] * 60);
        QVERIFY2(wall.time() == QTime(10, 0), qPrintable(occurrences.first().startTime.toUTC().toString(Qt::ISODate)));
    }
}

CALENDAR_TEST_MAIN(TestZoneDefinitions)
#include "tst_zonedefinitions.moc"
