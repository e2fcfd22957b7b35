// test-env: TZ=Pacific/Honolulu
#include "storage/eventrepository.h"
#include "support/machinezone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "support/zonefolder.h"

#include <QTest>
#include <QTimeZone>

#include <functional>

namespace {

// Saturday 7 September 2024, 15:00 in Honolulu: already Sunday 01:00 in UTC.
const QDateTime saturdayAfternoon(QDate(2024, 9, 7), QTime(15, 0));

Event stored(const QString &id, const QDateTime &start, bool allDay, const QString &rule = QString())
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = QStringLiteral("cal");
    event.title = QStringLiteral("Holiday ") + id;
    event.startTime = start;
    event.endTime = allDay ? start.addDays(1) : start.addSecs(3600);
    event.isAllDay = allDay;
    event.recurrenceRule = rule;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

QDateTime utcMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

QDateTime localMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

} // namespace

// The range of an event search west of UTC: an all-day value is its date, not the instant that
// stored it, in the single events, the series and the palette's split into coming and past.
class TestEventSearchScope : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<EventRepository> m_events;

private slots:
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        QVERIFY(m_database->exec(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Local', 'velmora')")));
        QVERIFY(m_database->exec(
            QStringLiteral("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'local://cal', 'C')")));
        m_events = std::make_unique<EventRepository>(m_database->database());
    }

    void cleanup()
    {
        m_events.reset();
        m_database.reset();
    }

    void allDayValuesAreDates_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("fromDays");  // the range from now plus these days ...
        QTest::addColumn<int>("toDays");    // ... to now plus these
        QTest::addColumn<QDateTime>("listedAt");  // invalid: not found

        const QDate sunday(2024, 9, 8);
        QTest::newRow("tomorrow, stored at 00:00 UTC, next 30 days")
            << utcMidnight(sunday) << true << QString() << 0 << 30 << utcMidnight(sunday);
        QTest::newRow("tomorrow, stored at local midnight, next 30 days")
            << localMidnight(sunday) << true << QString() << 0 << 30 << localMidnight(sunday);
        QTest::newRow("today, stored at 00:00 UTC, next 30 days")
            << utcMidnight(sunday.addDays(-1)) << true << QString() << 0 << 30
            << utcMidnight(sunday.addDays(-1));
        QTest::newRow("yesterday, next 30 days")
            << utcMidnight(sunday.addDays(-2)) << true << QString() << 0 << 30 << QDateTime();
        QTest::newRow("on the last date of the range")
            << utcMidnight(QDate(2024, 10, 7)) << true << QString() << 0 << 30
            << utcMidnight(QDate(2024, 10, 7));
        QTest::newRow("the day after the range")
            << utcMidnight(QDate(2024, 10, 8)) << true << QString() << 0 << 30 << QDateTime();
        QTest::newRow("tomorrow, past 30 days")
            << utcMidnight(sunday) << true << QString() << -30 << 7 << utcMidnight(sunday);
        QTest::newRow("timed event that began an hour ago, next 30 days")
            << saturdayAfternoon.addSecs(-3600) << false << QString() << 0 << 30 << QDateTime();
        QTest::newRow("yearly holiday series begun long ago, next 30 days: tomorrow's")
            << utcMidnight(QDate(2019, 9, 8)) << true << QStringLiteral("FREQ=YEARLY") << 0 << 30 << utcMidnight(sunday);
        QTest::newRow("weekly series stored at local midnight: today's")
            << localMidnight(QDate(2024, 1, 6)) << true << QStringLiteral("FREQ=WEEKLY") << 0 << 30 << localMidnight(sunday.addDays(-1));
    }

    void allDayValuesAreDates()
    {
        QFETCH(QDateTime, start);
        QFETCH(bool, allDay);
        QFETCH(QString, rule);
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QDateTime, listedAt);
        const Event event = stored(QStringLiteral("e"), start, allDay, rule);
        QVERIFY(m_events->insert(event));
        EventSearchScope scope;
        scope.from = saturdayAfternoon.addDays(fromDays);
        scope.to = saturdayAfternoon.addDays(toDays);
        scope.calendarIds = QStringList{QStringLiteral("cal")};
        scope.shownFrom = saturdayAfternoon;
        const QList<Event> found = m_events->search(QStringLiteral("holiday"), 300, scope);
        if (!listedAt.isValid()) {
            QCOMPARE(found.size(), 0);
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, event.id);
        QCOMPARE(found.first().startTime, listedAt);
    }

    // Single events crowded about the bound a search walks from: hours before the anchor ("b",
    // and "c" over a day before), a few hours after it ("n") and days after it ("a"), stored on
    // the local clock and in UTC by turns, so that their stored texts and their instants differ
    // in order. A range from just after the anchor, the palette's coming ones with the past after them, and
    // a range whose first bound falls among the "b".
    void singleEventsAboutTheFirstBound_data()
    {
        QTest::addColumn<int>("fromHours");  // the range from the anchor plus these hours; 0: none
        QTest::addColumn<int>("shownHours"); // the palette's coming ones from the anchor plus these; 0: none
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");

        const auto names = [](const QString &prefix, int first, int last) {
            QStringList ids;
            for (int i = first; first <= last ? i <= last : i >= last; i += first <= last ? 1 : -1)
                ids.append(prefix + QString::number(i));
            return ids;
        };
        QTest::newRow("range from just after the anchor") << 1 << 0 << 5 << names(QStringLiteral("n"), 1, 3) + names(QStringLiteral("a"), 1, 2);
        QTest::newRow("range from among the hours before")
            << -5 << 0 << 60 << names(QStringLiteral("b"), 5, 1) + names(QStringLiteral("n"), 1, 3) + names(QStringLiteral("a"), 1, 30);
        QTest::newRow("coming ones, then the latest past ones")
            << 0 << 2 << 50
            << names(QStringLiteral("n"), 2, 3) + names(QStringLiteral("a"), 1, 30) + names(QStringLiteral("n"), 1, 1)
                   + names(QStringLiteral("b"), 1, 10) + names(QStringLiteral("c"), 1, 7);
    }

    void singleEventsAboutTheFirstBound()
    {
        QFETCH(int, fromHours);
        QFETCH(int, shownHours);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        const QDateTime anchor = saturdayAfternoon;
        const auto insert = [this](const QString &id, const QDateTime &start, int turn) {
            QVERIFY(m_events->insert(stored(id, turn % 2 ? start.toUTC() : start, false)));
        };
        for (int i = 1; i <= 10; ++i)
            insert(QStringLiteral("b%1").arg(i), anchor.addSecs(-3600 * i + 1800), i);
        for (int i = 1; i <= 20; ++i)
            insert(QStringLiteral("c%1").arg(i), anchor.addSecs(-3600 * (30 + i)), i);
        for (int i = 1; i <= 3; ++i)
            insert(QStringLiteral("n%1").arg(i), anchor.addSecs(3600 * i), i);
        for (int i = 1; i <= 30; ++i)
            insert(QStringLiteral("a%1").arg(i), anchor.addSecs(3600 * (48 + i)), i);
        EventSearchScope scope;
        if (fromHours != 0) {
            scope.from = anchor.addSecs(3600 * fromHours - 900);
            scope.to = anchor.addDays(30);
        }
        if (shownHours != 0) {
            scope.shownFrom = anchor.addSecs(3600 * shownHours - 1800);
            scope.comingFirst = true;
        }
        QStringList ids;
        for (const Event &event : m_events->search(QStringLiteral("holiday"), limit, scope))
            ids.append(event.id);
        QCOMPARE(ids, expected);
    }

    // The palette's order: what starts from now on first, tomorrow's and today's all-day events
    // among them, then the past, the latest first.
    void allDayEventsOfTodayAndTomorrowComeFirst()
    {
        const QDate sunday(2024, 9, 8);
        QVERIFY(m_events->insert(stored(QStringLiteral("lunch"), saturdayAfternoon.addSecs(-3 * 3600), false)));
        QVERIFY(m_events->insert(stored(QStringLiteral("fri"), utcMidnight(sunday.addDays(-2)), true)));
        QVERIFY(m_events->insert(stored(QStringLiteral("sun"), utcMidnight(sunday), true)));
        QVERIFY(m_events->insert(stored(QStringLiteral("sat"), utcMidnight(sunday.addDays(-1)), true)));
        QVERIFY(m_events->insert(stored(QStringLiteral("evening"), saturdayAfternoon.addSecs(3 * 3600), false)));
        EventSearchScope scope;
        scope.shownFrom = saturdayAfternoon;
        scope.comingFirst = true;
        QStringList ids;
        for (const Event &event : m_events->search(QStringLiteral("holiday"), 4, scope))
            ids.append(event.id);
        QCOMPARE(ids, (QStringList{QStringLiteral("sat"), QStringLiteral("evening"), QStringLiteral("sun"),
                                   QStringLiteral("lunch")}));
    }

    // A search asked again as the user types, with the range moving on, the series edited and
    // the range widened or moved back, lists what a store that never searched before lists.
    void seriesAskedAgainAsBefore()
    {
        Event weekly = stored(QStringLiteral("weekly"), saturdayAfternoon.addDays(-400).addSecs(1800), false,
                              QStringLiteral("FREQ=WEEKLY;BYDAY=MO,SA"));
        Event berlin = stored(QStringLiteral("berlin"),
                              QDateTime(QDate(2023, 3, 20), QTime(9, 0), QTimeZone("Europe/Berlin")), false,
                              QStringLiteral("FREQ=MONTHLY;BYDAY=-1SU;COUNT=30"));
        berlin.timezone = QStringLiteral("Europe/Berlin");
        const Event yearly = stored(QStringLiteral("yearly"), utcMidnight(QDate(2020, 9, 20)), true,
                                    QStringLiteral("FREQ=YEARLY"));
        QVERIFY(m_events->insert(weekly));
        QVERIFY(m_events->insert(berlin));
        QVERIFY(m_events->insert(yearly));

        // With a limit of one, a series is listed only when its occurrence comes first.
        const auto listed = [](EventRepository &events, const EventSearchScope &scope) {
            QStringList found;
            for (const int limit : {1, 10}) {
                for (const Event &event : events.search(QStringLiteral("holiday"), limit, scope))
                    found.append(event.id + u' ' + event.startTime.toUTC().toString(Qt::ISODateWithMs));
            }
            return found;
        };
        const auto range = [](const QDateTime &from, int days) {
            EventSearchScope scope;
            scope.from = from;
            scope.to = from.isValid() ? from.addDays(days) : QDateTime();
            scope.shownFrom = from.isValid() ? from : saturdayAfternoon;
            return scope;
        };
        const QDateTime monday = saturdayAfternoon.addDays(2).addSecs(1800);  // the weekly one's next start
        const QList<std::function<void()>> edits = {
            [] {},
            [] {},
            [&] {
                weekly.exceptionDates = QStringLiteral("[\"%1\"]").arg(
                    monday.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
                QVERIFY(m_events->update(weekly));
            },
            [&] {
                weekly.recurrenceRule = QStringLiteral("FREQ=DAILY;INTERVAL=3");
                QVERIFY(m_events->update(weekly));
            },
            [&] {
                weekly.recurrenceRule = QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=28");
                QVERIFY(m_events->update(weekly));
            },
            [&] {
                berlin.recurrenceRule = QStringLiteral("FREQ=MONTHLY;BYDAY=-1SU");
                QVERIFY(m_events->update(berlin));
            },
        };
        const QList<EventSearchScope> scopes = {
            range(saturdayAfternoon, 30),
            range(saturdayAfternoon.addSecs(90), 30),
            range(monday.addMSecs(-1), 30),
            range(monday, 30),
            range(monday.addMSecs(1), 2),
            range(monday.addMSecs(1), 30),
            range(monday.addMSecs(1), 40),
            range(saturdayAfternoon.addDays(-200), 365),
            range(QDateTime(), 0),
            range(saturdayAfternoon.addDays(2000), 30),
        };
        for (const std::function<void()> &edit : edits) {
            edit();
            for (const EventSearchScope &scope : scopes) {
                EventRepository fresh(m_database->database());
                QCOMPARE(listed(*m_events, scope), listed(fresh, scope));
            }
        }
    }

    void seriesAskedAgainAfterTheZoneRulesChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byPath");
        QTest::addColumn<QString>("oldRules");
        QTest::addColumn<QString>("newRules");
        QTest::addColumn<QDate>("day");
        // Almaty went from +06 to +05 on 1 March 2024.
        QTest::newRow("the offset moves") << QStringLiteral("Asia/Almaty") << false << QStringLiteral("Asia/Dhaka")
                                          << QStringLiteral("Asia/Almaty") << QDate(2025, 3, 10);
        // As the program's zone watch names the machine's zone file.
        QTest::newRow("the file named by its path")
            << QStringLiteral("localtime") << true << QStringLiteral("Asia/Dhaka") << QStringLiteral("Asia/Almaty")
            << QDate(2025, 3, 10);
        // Summer time given up: the offsets of the winter stay, those of the summer move.
        QTest::newRow("summer time given up") << QStringLiteral("Europe/Berlin") << false
                                              << QStringLiteral("Europe/Berlin") << QStringLiteral("Africa/Lagos")
                                              << QDate(2025, 7, 1);
    }

    // The machine's zone file is replaced under the same name at 14:00, and the clock reads 13:00:
    // a search asked again lists today's 13:30 lunch as a store that never searched does, in the
    // palette's order and in a range of a month.
    void seriesAskedAgainAfterTheZoneRulesChange()
    {
        QFETCH(QString, name);
        QFETCH(bool, byPath);
        QFETCH(QString, oldRules);
        QFETCH(QString, newRules);
        QFETCH(QDate, day);
        ZoneFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(folder.install(name, oldRules));
        const QByteArray tz = byPath ? ':' + QFile::encodeName(folder.filePath(name)) : name.toUtf8();
        MachineZone machine(tz);
        const QDateTime now = QDateTime(day, QTime(14, 0)).toUTC();

        // Floating: at 13:30 on whatever clock the machine has.
        Event lunch = stored(QStringLiteral("lunch"), QDateTime(day.addDays(-30), QTime(13, 30)), false,
                             QStringLiteral("FREQ=DAILY"));
        lunch.title = QStringLiteral("Lunch gym");
        QVERIFY(m_events->insert(lunch));

        EventSearchScope palette;
        palette.shownFrom = now;
        palette.comingFirst = true;
        EventSearchScope month;
        month.from = now;
        month.to = now.addDays(30);
        month.shownFrom = now;
        const auto listed = [&](EventRepository &events) {
            QStringList found;
            for (const EventSearchScope &scope : {palette, month}) {
                for (const int limit : {1, 3}) {
                    for (const Event &event : events.search(QStringLiteral("gym"), limit, scope))
                        found.append(event.id + u' ' + event.startTime.toUTC().toString(Qt::ISODate));
                }
            }
            return found;
        };
        const QString tomorrow = QStringLiteral("lunch ") + now.addSecs(-1800).addDays(1).toString(Qt::ISODate);
        QCOMPARE(listed(*m_events).value(0), tomorrow);

        QVERIFY(folder.install(name, newRules));
        // The C library reads the file again when TZ changes, as the zone watch has it.
        machine.set("UTC");
        machine.set(tz);
        QCOMPARE(now.toLocalTime().time(), QTime(13, 0));
        const QString today = QStringLiteral("lunch ") + now.addSecs(1800).toString(Qt::ISODate);
        EventRepository fresh(m_database->database());
        const QStringList expected = listed(fresh);
        QCOMPARE(expected.value(0), today);
        QCOMPARE(listed(*m_events), expected);
    }
};

CALENDAR_TEST_MAIN(TestEventSearchScope)
#include "tst_eventsearchscope.moc"
