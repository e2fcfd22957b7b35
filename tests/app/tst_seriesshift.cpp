// "All events" moves of a series with a moved and a cancelled occurrence, made from zones east and
// west of UTC and across daylight-saving changes: every occurrence keeps its day on the series'
// own clock, the last one stays, and undo brings the rows back as they were.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "model/eventdays.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "model/ruleuntil.h"
#include "model/walltime.h"
#include "seriesstores.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/systemzone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QTimeZone>

#include <memory>

namespace {

const QString calendarId = QStringLiteral("cal");

// "MMdd hh:mm" of each occurrence on `clock` ("MMdd" for an all-day one), in order.
QStringList shownOn(const QList<Event> &rows, const QTimeZone &clock,
                    const QDateTime &from = QDateTime(QDate(2026, 2, 20), QTime(0, 0), Qt::UTC),
                    const QDateTime &to = QDateTime(QDate(2026, 4, 30), QTime(0, 0), Qt::UTC))
{
    QStringList shown;
    for (const Event &occurrence : expandRecurrences(rows, from, to)) {
        if (occurrence.isAllDay) {
            shown.append(eventDays(occurrence).first.toString(QStringLiteral("MMdd")));
            continue;
        }
        shown.append(occurrence.startTime.toTimeZone(clock).toString(QStringLiteral("MMdd hh:mm")));
    }
    shown.sort();
    return shown;
}

// The stored rows' fields a change and its undo touch.
QStringList rowsDescribed(const QList<Event> &rows)
{
    QStringList texts;
    for (const Event &row : rows) {
        texts.append(QStringList{row.uid, row.recurrenceId, row.startTime.toUTC().toString(Qt::ISODate),
                                 row.endTime.value_or(QDateTime()).toUTC().toString(Qt::ISODate),
                                 row.recurrenceRule, row.exceptionDates}
                         .join(u'|'));
    }
    texts.sort();
    return texts;
}

// Each day from `first` to `last` at `time` ("MMdd hh:mm"; "MMdd" without a time), but `cancelled`;
// the day `moved` at `movedTime` instead.
QStringList everyDay(const QDate &first, const QDate &last, const QString &time, const QDate &cancelled,
                     const QDate &moved = QDate(), const QString &movedTime = QString())
{
    QStringList shown;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (day == cancelled)
            continue;
        const QString at = day == moved ? movedTime : time;
        shown.append(day.toString(QStringLiteral("MMdd")) + (at.isEmpty() ? QString() : u' ' + at));
    }
    shown.sort();
    return shown;
}

} // namespace

class TestSeriesShift : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestSeriesShift() : SeriesStoresTest(QString(), QString(), calendarId) {}

private slots:
    void init()
    {
        openStores(AccountKind::Velmora);
        if (QTest::currentTestFailed())
            return;
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = QStringLiteral("acc");
        calendar.name = calendarId;
        calendar.url = QStringLiteral("local://calendar/") + calendarId;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_calendars->insert(calendar));
    }

    void cleanup() { closeStores(); }

    // A daily series of forty in another zone, shown where the occurrence dragged an hour later
    // is at 23:30, so that it crosses midnight here but not on the series' clock.
    void dragAnHourFromAnotherZone_data()
    {
        QTest::addColumn<QByteArray>("viewer");
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QTime>("start");  // on the series' clock
        QTest::newRow("Tokyo, a New York series") << QByteArray("Asia/Tokyo") << QByteArray("America/New_York")
                                                  << QTime(9, 30);
        QTest::newRow("Auckland, a Berlin series") << QByteArray("Pacific/Auckland") << QByteArray("Europe/Berlin")
                                                   << QTime(11, 30);
        QTest::newRow("New York, a Tokyo series") << QByteArray("America/New_York") << QByteArray("Asia/Tokyo")
                                                  << QTime(13, 30);
        QTest::newRow("Berlin, an Auckland series") << QByteArray("Europe/Berlin") << QByteArray("Pacific/Auckland")
                                                    << QTime(11, 30);
        QTest::newRow("UTC, a New York series") << QByteArray("UTC") << QByteArray("America/New_York")
                                                << QTime(18, 30);
    }

    // The moved occurrence stays on its day at its own time, the cancelled one stays cancelled,
    // every other day shows one occurrence an hour later; undo brings the rows back.
    void dragAnHourFromAnotherZone()
    {
        QFETCH(QByteArray, viewer);
        QFETCH(QByteArray, series);
        QFETCH(QTime, start);
        const SystemZone systemZone(viewer);
        const QTimeZone zone(series);
        QVERIFY(zone.isValid());

        Event draft;
        draft.calendarId = calendarId;
        draft.title = QStringLiteral("Call");
        draft.timezone = QString::fromLatin1(series);
        draft.startTime = QDateTime(QDate(2026, 3, 2), start, zone);
        draft.endTime = draft.startTime.addSecs(1800);
        draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=40");
        const QString id = m_changes->addEvent(draft);
        QVERIFY(!id.isEmpty());
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), QDateTime(QDate(2026, 3, 4), start, zone),
                                                QDateTime(QDate(2026, 3, 4), QTime(15, 0), zone),
                                                QDateTime(QDate(2026, 3, 4), QTime(15, 30), zone),
                                                RecurringEditScope::ThisEvent));
        QVERIFY(m_changes->deleteOccurrences(*m_events->getById(id), QDateTime(QDate(2026, 3, 6), start, zone),
                                             RecurringEditScope::ThisEvent));
        const QList<Event> rowsBefore = m_events->getForCalendar(calendarId);
        const QString time = start.toString(QStringLiteral("hh:mm"));
        QCOMPARE(shownOn(rowsBefore, zone),
                 everyDay(QDate(2026, 3, 2), QDate(2026, 4, 10), time, QDate(2026, 3, 6), QDate(2026, 3, 4),
                          QStringLiteral("15:00")));

        // The drag of 3 March, as the views write it: on the local clock, an hour later.
        const QDateTime third = QDateTime(QDate(2026, 3, 3), start, zone).toLocalTime();
        QCOMPARE(third.time(), QTime(23, 30));
        const QDateTime later = third.addSecs(3600);
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), third, later, later.addSecs(1800),
                                                RecurringEditScope::AllEvents));
        QCOMPARE(shownOn(m_events->getForCalendar(calendarId), zone),
                 everyDay(QDate(2026, 3, 2), QDate(2026, 4, 10), start.addSecs(3600).toString(QStringLiteral("hh:mm")),
                          QDate(2026, 3, 6), QDate(2026, 3, 4), QStringLiteral("15:00")));

        m_undo->undo();
        QCOMPARE(rowsDescribed(m_events->getForCalendar(calendarId)), rowsDescribed(rowsBefore));
        QCOMPARE(shownOn(m_events->getForCalendar(calendarId), zone), shownOn(rowsBefore, zone));
    }

    void moveAllByADay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("fromForm");  // else a drag
        for (const char *zone : {"Asia/Tokyo", "America/New_York", "Europe/Berlin", "Pacific/Auckland", "UTC"}) {
            for (const bool allDay : {false, true}) {
                for (const bool fromForm : {false, true}) {
                    QTest::addRow("%s, %s, %s", zone, allDay ? "all-day" : "10:00", fromForm ? "form" : "drag")
                        << QByteArray(zone) << allDay << fromForm;
                }
            }
        }
    }

    // A daily series until 10 April (as the form writes the end day) with a moved and a cancelled
    // occurrence, all moved a day later: it ends a day later too, so no occurrence falls off.
    void moveAllByADay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, allDay);
        QFETCH(bool, fromForm);
        const SystemZone systemZone(zone);
        const QTimeZone here = QTimeZone::systemTimeZone();

        Event draft;
        draft.calendarId = calendarId;
        draft.title = QStringLiteral("Walk");
        draft.isAllDay = allDay;
        if (allDay) {
            draft.startTime = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::LocalTime);
            draft.endTime = draft.startTime.addDays(1);
        } else {
            draft.timezone = QString::fromLatin1(zone);
            draft.startTime = QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone(zone));
            draft.endTime = draft.startTime.addSecs(3600);
        }
        draft.recurrenceRule = ruleWithUntilMatchingStart(QStringLiteral("FREQ=DAILY;UNTIL=20260410"), allDay, here);
        const QString id = m_changes->addEvent(draft);
        QVERIFY(!id.isEmpty());
        const auto occurrence = [&](int month, int day) {
            const QDate date(2026, month, day);
            return allDay ? QDateTime(date, QTime(0, 0), Qt::LocalTime) : QDateTime(date, QTime(10, 0), QTimeZone(zone));
        };
        const QDateTime fourth = occurrence(3, 4);
        const QDateTime movedStart = allDay ? fourth.addDays(1) : fourth.addSecs(5 * 3600);
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), fourth, movedStart,
                                                movedStart.addSecs(allDay ? 86400 : 3600),
                                                RecurringEditScope::ThisEvent));
        QVERIFY(m_changes->deleteOccurrences(*m_events->getById(id), occurrence(3, 20), RecurringEditScope::ThisEvent));
        const QList<Event> rowsBefore = m_events->getForCalendar(calendarId);
        const QString time = allDay ? QString() : QStringLiteral("10:00");
        const QString movedTime = allDay ? QString() : QStringLiteral("15:00");
        const QDate movedDay(2026, 3, allDay ? 5 : 4);
        // On an all-day series 4 March moved to 5 March: that day shows twice.
        QStringList before = everyDay(QDate(2026, 3, 2), QDate(2026, 4, 10), time, QDate(2026, 3, 20));
        before.removeOne(QDate(2026, 3, 4).toString(QStringLiteral("MMdd")) + (time.isEmpty() ? QString() : u' ' + time));
        before.append(movedDay.toString(QStringLiteral("MMdd")) + (movedTime.isEmpty() ? QString() : u' ' + movedTime));
        before.sort();
        QCOMPARE(shownOn(rowsBefore, here), before);

        if (fromForm) {
            const QString edited = m_changes->saveEvent(id, [](Event &event) {
                event.startTime = event.startTime.addDays(1);
                event.endTime = event.endTime->addDays(1);
            }, QStringLiteral("Edited"));
            QCOMPARE(edited, id);
        } else {
            // The drag of 9 March (after New York's clock change), as the views write it.
            const QDateTime ninth = occurrence(3, 9).toLocalTime();
            const QDateTime next(ninth.date().addDays(1), ninth.time(), Qt::LocalTime);
            QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), ninth, next,
                                                    next.addSecs(allDay ? 86400 : 3600),
                                                    RecurringEditScope::AllEvents));
        }
        QStringList after;
        for (const QString &shown : std::as_const(before)) {
            const QDate day = QDate::fromString(QStringLiteral("2026") + shown.left(4), QStringLiteral("yyyyMMdd"));
            after.append(day.addDays(1).toString(QStringLiteral("MMdd")) + shown.mid(4));
        }
        after.sort();
        QCOMPARE(shownOn(m_events->getForCalendar(calendarId), here), after);

        m_undo->undo();
        QCOMPARE(rowsDescribed(m_events->getForCalendar(calendarId)), rowsDescribed(rowsBefore));
        QCOMPARE(shownOn(m_events->getForCalendar(calendarId), here), before);
    }

    void moveAllAroundASkippedHour_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("dragged");
        QTest::addColumn<QStringList>("after");
        // New York skips 02:00..03:00 on Sunday 14 March 2027.
        QTest::newRow("first at the skipped 02:30, moved from a later week")
            << QDate(2027, 3, 14) << QDate(2027, 3, 21)
            << QStringList{"0315 02:30", "0322 02:30", "0329 02:30", "0405 02:30"};
        QTest::newRow("moved onto the skipped day")
            << QDate(2027, 3, 13) << QDate(2027, 3, 20)
            << QStringList{"0314 03:30", "0321 02:30", "0328 02:30", "0404 02:30"};
        QTest::newRow("ordinary first day (control)")
            << QDate(2027, 3, 7) << QDate(2027, 3, 21)
            << QStringList{"0308 02:30", "0315 02:30", "0322 02:30", "0329 02:30"};
    }

    // A weekly series at 02:30 in New York, one occurrence dragged a day later with "All events":
    // every occurrence moves a day on the series' wall clock, from the wall time it repeats at
    // (not from the instant a skipped first start is read as), and keeps it after the move.
    void moveAllAroundASkippedHour()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, dragged);
        QFETCH(QStringList, after);
        const SystemZone systemZone("America/New_York");
        const QTimeZone zone("America/New_York");

        Event draft;
        draft.calendarId = calendarId;
        draft.title = QStringLiteral("Night shift");
        draft.timezone = QStringLiteral("America/New_York");
        draft.startTime = zonedWallTime(first, QTime(2, 30), zone);
        if (zonedWallTimeKind(first, QTime(2, 30), zone) == WallTimeKind::Skipped)
            draft.skippedStartTime = QTime(2, 30);
        draft.endTime = draft.startTime.addSecs(1800);
        draft.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=4");
        const QString id = m_changes->addEvent(draft);
        QVERIFY(!id.isEmpty());
        const QDateTime from(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2027, 4, 30), QTime(0, 0), Qt::UTC);
        QVERIFY(shownOn(m_events->getForCalendar(calendarId), zone, from, to).contains(
            dragged.toString(QStringLiteral("MMdd")) + QStringLiteral(" 02:30")));

        const QDateTime occurrence = zonedWallTime(dragged, QTime(2, 30), zone).toLocalTime();
        const QDateTime next = localWallTime(dragged.addDays(1), QTime(2, 30));
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), occurrence, next, next.addSecs(1800),
                                                RecurringEditScope::AllEvents));
        QCOMPARE(shownOn(m_events->getForCalendar(calendarId), zone, from, to), after);
    }

    // A daily 01:30 New York series whose 7 November occurrence is dragged an hour later, onto
    // the second 01:30, for "this and following": the new series, written out and read back, has
    // its first day on that pass and every later one at 01:30, after the spring change too.
    void followingFromTheSecondPass()
    {
        const SystemZone systemZone("America/New_York");
        const QTimeZone zone("America/New_York");
        Event draft;
        draft.calendarId = calendarId;
        draft.title = QStringLiteral("Night round");
        draft.timezone = QStringLiteral("America/New_York");
        draft.startTime = zonedWallTime(QDate(2027, 11, 1), QTime(1, 30), zone);
        draft.endTime = draft.startTime.addSecs(1800);
        draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=200");
        const QString id = m_changes->addEvent(draft);
        QVERIFY(!id.isEmpty());
        const QDateTime firstPass = zonedWallTime(QDate(2027, 11, 7), QTime(1, 30), zone);
        const QDateTime secondPass = firstPass.addSecs(3600);
        QCOMPARE(secondPass.toUTC(), QDateTime(QDate(2027, 11, 7), QTime(6, 30), Qt::UTC));
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(id), firstPass.toLocalTime(), secondPass.toLocalTime(),
                                                secondPass.addSecs(1800).toLocalTime(),
                                                RecurringEditScope::ThisAndFollowing));

        const QString uid = m_events->getById(id)->uid;
        QString text;
        for (const Event &row : m_events->getForCalendar(calendarId)) {
            if (row.uid != uid)
                text = text.isEmpty() ? eventToIcs(row) : updateIcsEvent(text, row);
        }
        const QList<Event> days
            = expandRecurrences(parseIcsEvents(text), secondPass.addDays(-1), secondPass.addDays(200));
        QCOMPARE(days.size(), 194);
        QCOMPARE(days.first().startTime.toUTC(), secondPass.toUTC());
        for (qsizetype day = 1; day < days.size(); ++day) {
            const QDateTime shown = days.at(day).startTime.toTimeZone(zone);
            QVERIFY2(shown.date() == QDate(2027, 11, 7).addDays(day) && shown.time() == QTime(1, 30),
                     qPrintable(QStringLiteral("day %1 at %2\n%3").arg(day).arg(shown.toString(Qt::ISODate), text)));
        }
    }
};

CALENDAR_TEST_MAIN(TestSeriesShift)
#include "tst_seriesshift.moc"
