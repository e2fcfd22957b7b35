// A daily New York series first at the second 01:30 of the day the clocks go back, made here or
// read from a CalDAV server, then moved, split or cut short here, sent, renamed by another client
// and read back: every day shows its occurrence once, here and in what the server holds, and the
// server holds no override of an occurrence the series does not have.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "seriesstores.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QTimeZone>

namespace {

const QString user = QStringLiteral("carol");
const QString password = QStringLiteral("night shift");
const QString calendarId = QStringLiteral("cal");
const QString uid = QStringLiteral("rounds");

const QTimeZone &newYork()
{
    static const QTimeZone zone(QByteArrayLiteral("America/New_York"));
    return zone;
}

// 1 November 2026: New York goes back from 02:00 EDT to 01:00 EST.
QDateTime firstDay() { return QDateTime(QDate(2026, 11, 1), QTime(6, 30), Qt::UTC); } // 01:30 EST

QDateTime at(int day, const QTime &time)
{
    return zonedWallTime(QDate(2026, 11, day), time, newYork()).toUTC();
}

// The occurrences of the rows from 31 October to 12 November 2026 as UTC times, by start.
QStringList shown(const QList<Event> &rows)
{
    QList<QDateTime> starts;
    const QDateTime from(QDate(2026, 10, 31), QTime(0, 0), Qt::UTC);
    for (const Event &occurrence : expandRecurrences(rows, from, from.addDays(12)))
        starts.append(occurrence.startTime.toUTC());
    std::sort(starts.begin(), starts.end());
    QStringList texts;
    for (const QDateTime &start : std::as_const(starts))
        texts.append(start.toString(Qt::ISODate));
    return texts;
}

// The server's copy as rows of the calendar.
QList<Event> parsedRows(const QString &text)
{
    QList<Event> events = parseIcsEvents(text);
    for (Event &event : events)
        event.calendarId = calendarId;
    return events;
}

QStringList days(int first, int last, const QTime &time, const QStringList &before = {})
{
    QStringList texts = before;
    for (int day = first; day <= last; ++day)
        texts.append(at(day, time).toString(Qt::ISODate));
    return texts;
}

} // namespace

class TestSecondPassSeries : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestSecondPassSeries() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init() { openStores(); }
    void cleanup() { closeStores(); }

    void changedAndReadBack_data()
    {
        QTest::addColumn<bool>("madeHere"); // else read from the server, with its first day kept in an override
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");

        const QString firstDayShown = firstDay().toString(Qt::ISODate);
        for (const bool madeHere : {true, false}) {
            const QByteArray from(madeHere ? "made here, " : "from the server, ");
            // "All events" from the second day to 09:00: the first day goes to 09:00 too.
            QTest::newRow(from + "all moved") << madeHere << "all" << days(1, 10, QTime(9, 0));
            // "This and following" from the second day: the first day stays at its 01:30 EST.
            QTest::newRow(from + "split") << madeHere << "following" << days(2, 10, QTime(9, 0), {firstDayShown});
            // The first day deleted: the rest stay at 01:30.
            QTest::newRow(from + "first day deleted") << madeHere << "delete first" << days(2, 10, QTime(1, 30));
            // The series ends after its first day, which stays.
            QTest::newRow(from + "ended") << madeHere << "end" << QStringList{firstDayShown};
        }
    }

    void changedAndReadBack()
    {
        QFETCH(bool, madeHere);
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        const SystemZone machine("America/New_York");
        if (!startRadicale())
            return;
        addCalendar();
        if (madeHere) {
            Event draft;
            draft.calendarId = calendarId;
            draft.uid = uid;
            draft.title = QStringLiteral("Rounds");
            draft.timezone = QStringLiteral("America/New_York");
            draft.startTime = firstDay();
            draft.endTime = firstDay().addSecs(1800);
            draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
            QVERIFY(!m_changes->addEvent(draft).isEmpty());
        } else {
            QVERIFY(put(QStringLiteral("rounds.ics"), QStringLiteral(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                "BEGIN:VEVENT\r\nUID:rounds\r\nDTSTAMP:20261001T000000Z\r\n"
                "DTSTART;TZID=America/New_York:20261101T013000\r\nDURATION:PT30M\r\n"
                "RRULE:FREQ=DAILY;COUNT=10\r\nSUMMARY:Rounds\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:rounds\r\nDTSTAMP:20261001T000000Z\r\nRECURRENCE-ID:20261101T053000Z\r\n"
                "DTSTART:20261101T063000Z\r\nDURATION:PT30M\r\nSUMMARY:Rounds\r\nEND:VEVENT\r\n"
                "END:VCALENDAR\r\n")));
        }
        QVERIFY(sync());
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), days(2, 10, QTime(1, 30), {firstDay().toString(Qt::ISODate)}));

        const Event master = *m_events->getByUidAndRecurrenceId(uid, calendarId, {});
        const QDateTime second = at(2, QTime(1, 30)).toLocalTime();
        const QDateTime nine = at(2, QTime(9, 0)).toLocalTime();
        if (change == u"all" || change == u"following") {
            QVERIFY(m_changes->changeRecurringTimes(master, second, nine, nine.addSecs(1800),
                                                    change == u"all" ? RecurringEditScope::AllEvents
                                                                     : RecurringEditScope::ThisAndFollowing));
        } else if (change == u"delete first") {
            QVERIFY(m_changes->deleteOccurrences(master, firstDay().toLocalTime(), RecurringEditScope::ThisEvent));
        } else {
            QVERIFY(m_changes->deleteOccurrences(master, second, RecurringEditScope::ThisAndFollowing));
        }
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        QCOMPARE(shown(parsedRows(serverText())), expected);

        // Another client renames every VEVENT of the series; read back, nothing else changes.
        const QString href = m_events->getByUidAndRecurrenceId(uid, calendarId, {})->href;
        QVERIFY(!href.isEmpty());
        const QString text = resourceText(href);
        QVERIFY(text.contains(QLatin1String("SUMMARY:Rounds")));
        QVERIFY(put(href, QString(text).replace(QLatin1String("SUMMARY:Rounds"), QLatin1String("SUMMARY:Night rounds"))));
        QVERIFY(sync());
        QCOMPARE(m_events->getByUidAndRecurrenceId(uid, calendarId, {})->title, QStringLiteral("Night rounds"));
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        const QList<Event> held = parsedRows(serverText());
        QCOMPARE(shown(held), expected);
        // Every override the server holds replaces an occurrence of its series.
        const QDateTime from(QDate(2026, 10, 31), QTime(0, 0), Qt::UTC);
        QStringList places;
        for (const Event &master : held) {
            if (!master.recurrenceId.isEmpty())
                continue;
            for (const Event &occurrence : expandRecurringEvent(master, from, from.addDays(12)))
                places.append(occurrence.startTime.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
        }
        for (const Event &event : held) {
            QVERIFY2(event.recurrenceId.isEmpty() || places.contains(event.recurrenceId),
                     qPrintable(event.recurrenceId + QStringLiteral(" names no occurrence\n") + text));
        }
    }

private:
    QUrl homeUrl() const { return m_radicale->collectionUrl(user, QStringLiteral("home")); }

    // Every calendar object of the collection, in one text.
    QString serverText() { return radicaleGet(homeUrl(), user, password); }
    QString resourceText(const QString &href) { return radicaleGet(homeUrl().resolved(QUrl(href)), user, password); }
    // `href` a path, or a name in the collection.
    bool put(const QString &href, const QString &text)
    {
        return radicalePut(homeUrl().resolved(QUrl(href)), text, user, password);
    }
};

CALENDAR_TEST_MAIN(TestSecondPassSeries)
#include "tst_secondpassseries.moc"
