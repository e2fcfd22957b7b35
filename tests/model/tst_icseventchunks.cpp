#include "model/icalreader.h"
#include "model/icseventchunks.h"
#include "support/testmain.h"
#include "support/wholeevents.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace {

// Everything the reader fills, as one comparable text per event.
QString describe(const Event &e)
{
    QStringList reminders;
    for (const Reminder &reminder : e.reminders)
        reminders << QString::number(reminder.minutesBefore) + reminder.action;
    QStringList attendees;
    for (const Attendee &attendee : e.attendees)
        attendees << attendee.email + attendee.name + attendee.status + attendee.role;
    return QStringList{e.uid, e.title, e.description, e.location, e.geoLocation,
                       e.startTime.toString(Qt::ISODateWithMs) + e.startTime.timeZone().id(),
                       e.endTime ? e.endTime->toString(Qt::ISODateWithMs) : QStringLiteral("-"),
                       e.isAllDay ? QStringLiteral("all-day") : QStringLiteral("timed"), e.timezone,
                       e.recurrenceRule, e.recurrenceDates, e.exceptionDates, e.recurrenceId, e.masterEventUid,
                       e.status, e.eventUrl, e.conferenceUrl, e.organizerEmail, e.organizerName,
                       QString::number(e.sequence), e.color, e.created.toString(Qt::ISODate),
                       e.lastModified.toString(Qt::ISODate), e.relatedToUid, reminders.join(u','),
                       attendees.join(u','), e.rawIcalendar}
        .join(u'|');
}

// Each UID's records in the order they come; the UIDs in order.
QStringList describeByUid(QList<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.uid < b.uid; });
    QStringList out;
    for (const Event &event : std::as_const(events))
        out << describe(event);
    return out;
}

QStringList describeAll(const QList<Event> &events)
{
    QStringList out;
    for (const Event &event : events)
        out << describe(event);
    return out;
}

// The chunks' records for a text handed over in pieces of `pieceSize` characters.
QList<Event> parseInChunks(const QString &text, int pieceSize, int eventsPerChunk, QString *zones = nullptr,
                           const IcsScatteredSeries &scattered = IcsScatteredSeries())
{
    IcsEventChunker chunker(eventsPerChunk, zones ? *zones : QString(), scattered);
    QStringList chunks;
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        chunks += chunker.append(QStringView(text).sliced(at, qMin<qsizetype>(pieceSize, text.size() - at)));
    chunks += chunker.finish();
    QList<Event> events;
    for (const QString &chunk : std::as_const(chunks)) {
        const QList<Event> parsed = parseIcsEvents(chunk);
        // Only a series' events that come together may go past the size asked for.
        int series = 0;
        for (qsizetype i = 0; i < parsed.size(); ++i)
            series += i == 0 || parsed.at(i).uid != parsed.at(i - 1).uid ? 1 : 0;
        if (series > eventsPerChunk)
            qWarning("a chunk held more events than asked for");
        events += parsed;
    }
    if (zones)
        *zones = chunker.timeZones();
    return events;
}

QStringList fixtureFiles()
{
    const QString source = QString::fromLocal8Bit(qgetenv("CALENDAR_SOURCE_DIR"));
    QStringList files;
    for (const QString &folder : {QStringLiteral("/fuzz/corpus"), QStringLiteral("/tests/model/data/fuzz")}) {
        const QDir dir(source + folder);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

class TestIcsEventChunks : public QObject
{
    Q_OBJECT

private slots:
    void chunksGiveTheRecordsOfTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        const QString two = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A\r\nDTSTART:20250101T090000Z\r\n"
                                           "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nSUMMARY:B\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        QTest::newRow("two events") << two;
        QTest::newRow("bare line feeds") << QString(two).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTest::newRow("no final line end") << two.chopped(2);
        QTest::newRow("folded END line is not an end")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20250101T090000Z\r\nEND:VEV\r\n ENT\r\nSUMMARY:still a\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");
        QTest::newRow("folded summary across pieces")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:one\r\n  two\r\n\tthree\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");
        QTest::newRow("event restarted before its end")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:lost\r\nDTSTART:20250101T090000Z\r\nBEGIN:VEVENT\r\nUID:kept\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");
        QTest::newRow("alarm inside, lower-case names")
            << QStringLiteral("begin:vevent\r\nuid:a\r\ndtstart:20250101T090000Z\r\nbegin:valarm\r\ntrigger:-PT5M\r\nend:valarm\r\n"
                              "end:vevent\r\n");
        QTest::newRow("unterminated last event")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART:20250101T090000Z\r\n");
        QTest::newRow("stray ends and junk between")
            << QStringLiteral("END:VEVENT\r\n\x01\x02junk\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n \r\n\r\nEND:VEVENT\r\n");
        QTest::newRow("empty lines inside an event")
            << QStringLiteral("BEGIN:VEVENT\r\n\r\nUID:a\r\n\r\nDTSTART:20250101T090000Z\r\n\r\nEND:VEVENT\r\n");
        QTest::newRow("lone carriage returns")
            << QStringLiteral("BEGIN:VEVENT\rUID:x\r\nBEGIN:VEVENT\r\nUID:a\r\rSUMMARY:s\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\r\n");
        QTest::newRow("zone after the events")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Europe/Berlin:20250301T090000\r\nEND:VEVENT\r\n"
                              "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nEND:VTIMEZONE\r\n");
        QTest::newRow("no events") << QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        QTest::newRow("unreadable start between whole events")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                              "UID:b\r\nDTSTART:2025-01-01\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:c\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");
        QTest::newRow("long line") << QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nDESCRIPTION:") + QString(200000, u'x')
                                          + QStringLiteral("\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");
        for (const QString &file : fixtureFiles()) {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << QString::fromUtf8(in.readAll());
        }
    }

    // Whatever the size of the pieces and chunks, the chunks' records are the whole text's; with
    // what a first pass found, in another order but each UID's in the text's order.
    void chunksGiveTheRecordsOfTheWholeText()
    {
        QFETCH(QString, text);
        const QList<Event> records = recordsOfWholeEvents(text);
        const QStringList whole = describeAll(records);
        const QStringList wholeByUid = describeByUid(records);
        IcsScatteredSeries scattered;
        countIcsEvents(text, &scattered);
        scattered.finish();
        for (int pieceSize : {1, 2, 7, 64, 4096, 1 << 20}) {
            for (int eventsPerChunk : {1, 2, 250}) {
                const QStringList chunked = describeAll(parseInChunks(text, pieceSize, eventsPerChunk));
                const QStringList gathered =
                    describeByUid(parseInChunks(text, pieceSize, eventsPerChunk, nullptr, scattered));
                if (chunked != whole || gathered != wholeByUid) {
                    qWarning() << "pieces of" << pieceSize << "chunks of" << eventsPerChunk;
                    QCOMPARE(chunked, whole);
                    QCOMPARE(gathered, wholeByUid);
                }
            }
        }
    }

    // All the events of a UID go into one chunk, whatever the size of the pieces: a series'
    // master and overrides that follow each other are never cut apart, and with what a first
    // pass found, neither are those with other events between them or an override before its
    // master. The next series starts a new chunk once the chunk is full.
    void seriesStaysInOneChunk_data()
    {
        QTest::addColumn<QStringList>("layout");  // uid/recurrence id of each event, "-" for a master
        QTest::addColumn<QList<QStringList>>("chunks");

        const QStringList series{"series/-",        "series/20250102", "series/20250103", "series/20250104",
                                 "series/20250105", "series/20250106", "series/20250107", "series/20250108",
                                 "series/20250109"};
        const QStringList seriesUids(9, QStringLiteral("series"));
        QTest::newRow("overrides following their master")
            << QStringList{"single/-"} + series + QStringList{"after/-"}
            << QList<QStringList>{QStringList{"single"} + seriesUids, {"after"}};
        QTest::newRow("overrides among other events")
            << QStringList{"series/-", "a/-", "series/20250102", "b/-", "c/-", "series/20250103", "d/-"}
            << QList<QStringList>{{"a", "b"}, {"c", "series", "series", "series"}, {"d"}};
        QTest::newRow("override before its master")
            << QStringList{"series/20250103", "a/-", "b/-", "c/-", "series/-", "d/-"}
            << QList<QStringList>{{"a", "b"}, {"c", "series", "series"}, {"d"}};
        // Two single events whose UIDs share the low 20 bits of their hash, as UIDs of a large
        // file do: the later one is held back and let go at once, where it stands.
        QHash<size_t, QString> byBits;
        QString first, second;
        for (int i = 0; second.isEmpty(); ++i) {
            const QString uid = QStringLiteral("u%1").arg(i);
            const size_t bits = qHash(QStringView(uid), 0) & ((size_t(1) << 20) - 1);
            if (byBits.contains(bits)) {
                first = byBits.value(bits);
                second = uid;
            }
            byBits.insert(bits, uid);
        }
        QTest::newRow("UIDs sharing the bits of an earlier one")
            << QStringList{first + "/-", "a/-", second + "/-", "b/-"}
            << QList<QStringList>{{first, "a"}, {second, "b"}};
        QTest::newRow("two series interleaved, an event given twice")
            << QStringList{"x/-", "y/-", "a/-", "x/20250102", "twice/-", "y/20250102", "b/-", "twice/-", "c/-"}
            << QList<QStringList>{{"a", "x", "x"}, {"y", "y"}, {"b", "twice", "twice"}, {"c"}};
    }

    void seriesStaysInOneChunk()
    {
        QFETCH(QStringList, layout);
        QFETCH(QList<QStringList>, chunks);
        QString text = QStringLiteral("BEGIN:VCALENDAR\r\n");
        for (const QString &event : std::as_const(layout)) {
            const QString recurrenceId = event.section(u'/', 1);
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:") + event.section(u'/', 0, 0) + QStringLiteral("\r\n");
            if (recurrenceId != u"-")
                text += QStringLiteral("RECURRENCE-ID:") + recurrenceId + QStringLiteral("T090000Z\r\n");
            else
                text += QStringLiteral("RRULE:FREQ=DAILY\r\n");
            // A nested component's UID is not the event's.
            text += QStringLiteral("DTSTART:20250101T090000Z\r\nBEGIN:VALARM\r\nUID:alarm\r\nEND:VALARM\r\n"
                                   "END:VEVENT\r\n");
        }
        text += QStringLiteral("END:VCALENDAR\r\n");
        IcsScatteredSeries scattered;
        countIcsEvents(text, &scattered);
        scattered.finish();

        for (int pieceSize : {1, 13, 4096}) {
            IcsEventChunker chunker(2, QString(), scattered);
            QStringList texts;
            for (qsizetype at = 0; at < text.size(); at += pieceSize)
                texts += chunker.append(QStringView(text).sliced(at, qMin<qsizetype>(pieceSize, text.size() - at)));
            texts += chunker.finish();
            QList<QStringList> uids;
            for (const QString &chunk : std::as_const(texts)) {
                QStringList inChunk;
                for (const Event &parsed : parseIcsEvents(chunk))
                    inChunk << parsed.uid;
                uids << inChunk;
            }
            QCOMPARE(uids, chunks);
        }
    }

    // The count without records is the reader's count, on the texts above and on the ways a UID
    // can be there and still not count.
    void countingGivesTheReadersCount_data()
    {
        chunksGiveTheRecordsOfTheWholeText_data();
        const auto event = [](const QString &lines) {
            return QStringLiteral("BEGIN:VEVENT\r\n") + lines + QStringLiteral("END:VEVENT\r\n");
        };
        QTest::newRow("empty uid") << event(QStringLiteral("UID:\r\n"));
        QTest::newRow("a later empty uid wins") << event(QStringLiteral("UID:a\r\nUID:\r\n"));
        QTest::newRow("a later uid wins") << event(QStringLiteral("UID:\r\nUID:a\r\n"));
        QTest::newRow("uid only inside an alarm")
            << event(QStringLiteral("BEGIN:VALARM\r\nUID:a\r\nEND:VALARM\r\n"));
        QTest::newRow("uid after an unclosed nested component")
            << event(QStringLiteral("BEGIN:X-THING\r\nBEGIN:VALARM\r\nEND:VALARM\r\nUID:a\r\n"));
        QTest::newRow("more ends than begins") << event(QStringLiteral("END:X-THING\r\nEND:VALARM\r\nUID:a\r\n"));
        QTest::newRow("uid with parameters and folded") << event(QStringLiteral("uId;X-A=\"b:c\":a\r\n b\r\n"));
        QTest::newRow("uid of a backslash") << event(QStringLiteral("UID:\\\r\n")) + event(QStringLiteral("UID:\\n\r\n"));
        QTest::newRow("name with a non-ASCII letter") << event(QStringLiteral("U\u0130D:a\r\n")) + event(QStringLiteral("U\u0131D:a\r\n"));
        QTest::newRow("begin with parameters nests") << event(QStringLiteral("BEGIN;X=1:VEVENT\r\nUID:a\r\nEND;X=1:VEVENT\r\n"));
    }

    void countingGivesTheReadersCount()
    {
        QFETCH(QString, text);
        QCOMPARE(countIcsEvents(text), int(parseIcsEvents(text).size()));
    }

    // A damaged VEVENT is left out and counted, and the first damage is named by its line as an
    // editor counts them (folded and empty lines too), whatever the size of the pieces. Given
    // the damaged series of that pass, a second one leaves out the rest of those series too.
    void damageIsCountedWithItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("uids");  // of the records the chunks give
        QTest::addColumn<QStringList>("whole");  // of those the chunks give without the damaged series
        const QString good = QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:one\r\n  two\r\n"
                                            "DTSTART:20250101T090000Z\r\nEND:VEVENT\r\n");  // 6 lines
        const auto moved = [](const QString &uid, const QString &end) {
            return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nRECURRENCE-ID:20250102T090000Z\r\n"
                                  "DTSTART:20250102T150000Z\r\n%2")
                .arg(uid, end);
        };
        const QString daily = QStringLiteral("BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20250101T090000Z\r\n"
                                             "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n");  // 5 lines
        QTest::newRow("whole") << good << 0 << 0 << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("a start that names no day, after a folded line")
            << good + QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20251301T090000Z\r\nEND:VEVENT\r\n") << 1 << 9
            << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("a later readable start wins")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nDTSTART:x\r\nDTSTART;VALUE=DATE:20250101\r\nEND:VEVENT\r\n")
            << 0 << 0 << QStringList{"b"} << QStringList{"b"};
        QTest::newRow("an alarm's start is not the event's")
            << QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20250101T090000Z\r\nBEGIN:VALARM\r\nDTSTART:x\r\n"
                              "END:VALARM\r\nEND:VEVENT\r\n")
            << 0 << 0 << QStringList{"b"} << QStringList{"b"};
        QTest::newRow("no start at the event's own level")
            << good + QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nBEGIN:VALARM\r\nDTSTART:20250101T090000Z\r\n"
                                     "END:VALARM\r\nEND:VEVENT\r\n")
            << 1 << 7 << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("no end before the next event, line feeds only")
            << QStringLiteral("BEGIN:VCALENDAR\n\nBEGIN:VEVENT\nUID:x\nBEGIN:VEVENT\nUID:b\nDTSTART:20250101\nEND:VEVENT\n")
            << 1 << 3 << QStringList{"b"} << QStringList{"b"};
        QTest::newRow("no end at the end") << good + good + QStringLiteral("BEGIN:VEVENT\r\nUID:c\r\n") << 1 << 13
                                           << QStringList{"a", "a"} << QStringList{"a", "a"};
        QTest::newRow("no UID") << QStringLiteral("\r\nBEGIN:VEVENT\r\nSUMMARY:s\r\nEND:VEVENT\r\n") + good << 1 << 2
                                << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("several: the first is named")
            << good + QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nDTSTART:2025\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n") + good
            << 2 << 9 << QStringList{"a", "a"} << QStringList{"a", "a"};
        QTest::newRow("a moved occurrence without its end")
            << good + daily + moved(QStringLiteral("s"), QString()) + good << 1 << 12 << QStringList{"a", "s", "a"}
            << QStringList{"a", "a"};
        QTest::newRow("a master whose start names no day, its moved occurrence first")
            << moved(QStringLiteral("s"), QStringLiteral("END:VEVENT\r\n")) + good
                   + QString(daily).replace(QStringLiteral("DTSTART:20250101T090000Z"), QStringLiteral("DTSTART:2025"))
            << 1 << 14 << QStringList{"s", "a"} << QStringList{"a"};
        QTest::newRow("a series beside a damaged one")
            << daily + moved(QStringLiteral("s"), QStringLiteral("END:VEVENT\r\n"))
                   + moved(QStringLiteral("t"), QString())
            << 1 << 11 << QStringList{"s", "s"} << QStringList{"s", "s"};
    }

    void damageIsCountedWithItsLine()
    {
        QFETCH(QString, text);
        QFETCH(int, damaged);
        QFETCH(int, line);
        QFETCH(QStringList, uids);
        QFETCH(QStringList, whole);
        for (int pieceSize : {1, 5, 4096}) {
            const auto pass = [&](IcsEventChunker &chunker) {
                QStringList chunks;
                for (qsizetype at = 0; at < text.size(); at += pieceSize)
                    chunks += chunker.append(QStringView(text).sliced(at, qMin<qsizetype>(pieceSize, text.size() - at)));
                chunks += chunker.finish();
                QStringList found;
                for (const QString &chunk : std::as_const(chunks)) {
                    for (const Event &event : parseIcsEvents(chunk))
                        found << event.uid;
                }
                return found;
            };
            IcsEventChunker first(1);
            QCOMPARE(pass(first), uids);
            QCOMPARE(first.damagedEvents(), damaged);
            QCOMPARE(first.firstDamagedLine(), line);
            IcsEventChunker second(1, QString(), IcsScatteredSeries(), first.damagedSeries());
            QCOMPARE(pass(second), whole);
            QCOMPARE(second.damagedEvents(), damaged);
            QCOMPARE(second.firstDamagedLine(), line);
            QCOMPARE(second.eventsLeftWithSeries(), int(uids.size() - whole.size()));
        }
    }

    // The zone definitions found by a first pass travel with every chunk whose events name them, and
    // only with those.
    void zonesTravelWithTheChunksThatNameThem()
    {
        const QString zone = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\n"
                                            "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
        const QString unused = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Unused\r\nBEGIN:STANDARD\r\n"
                                              "TZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
        QString text = QStringLiteral("BEGIN:VCALENDAR\r\n");
        for (int i = 0; i < 5; ++i)
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:e%1\r\nDTSTART;TZID=\"Office Time\":20250101T090000\r\nEND:VEVENT\r\n").arg(i);
        text += zone + unused + QStringLiteral("END:VCALENDAR\r\n");

        QString zones;
        QCOMPARE(parseInChunks(text, 16, 2, &zones).size(), 5);
        QCOMPARE(zones, zone + unused);

        IcsEventChunker second(2, zones);
        QStringList chunks = second.append(text);
        chunks += second.finish();
        QCOMPARE(chunks.size(), 3);
        for (const QString &chunk : std::as_const(chunks)) {
            QVERIFY(chunk.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
            QVERIFY(chunk.contains(zone));
            QVERIFY(!chunk.contains(unused));
            QVERIFY(chunk.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
        }
    }
};

CALENDAR_TEST_MAIN(TestIcsEventChunks)
#include "tst_icseventchunks.moc"
