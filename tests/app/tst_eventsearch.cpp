#include "app/eventsearch.h"
#include "app/localzonewatch.h"
#include "statefixture.h"
#include "support/machinezone.h"
#include "support/testmain.h"
#include "support/zonefolder.h"

#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>

// Searches on a connection of their own: answers come back on the asking thread, numbered in
// the order asked, and see what the GUI thread's connection wrote.
class TestEventSearch : public QObject
{
    Q_OBJECT

private slots:
    void answersInOrderOnTheAskingThread()
    {
        StateFixture folder;
        AppState *state = folder.open();
        QVERIFY(folder.initialized);
        Event event;
        event.id = QStringLiteral("e1");
        event.uid = event.id;
        event.calendarId = QStringLiteral("velmora-personal-default");
        event.title = QStringLiteral("Budget 50% review");
        event.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        event.endTime = event.startTime.addSecs(3600);
        event.created = QDateTime::currentDateTimeUtc();
        event.lastModified = event.created;
        QVERIFY(state->events->insert(event));

        EventSearch search(state->database->connection().databaseName());
        QList<int> serials;
        QList<int> counts;
        QList<QThread *> threads;
        connect(&search, &EventSearch::found, this,
                [&](int serial, const QString &, const QList<Event> &events) {
                    serials.append(serial);
                    counts.append(static_cast<int>(events.size()));
                    threads.append(QThread::currentThread());
                });
        // Each asked once the one before is answered: a newer request replaces a queued one.
        const int first = search.request(QStringLiteral("budget"), 15);
        QTRY_COMPARE(serials.size(), 1);
        const int second = search.request(QStringLiteral("50%"), 15);
        QTRY_COMPARE(serials.size(), 2);
        const int third = search.request(QStringLiteral("5_%"), 15);
        QVERIFY(first < second && second < third);
        QTRY_COMPARE(serials.size(), 3);
        QCOMPARE(serials, (QList<int>{first, second, third}));
        QCOMPARE(counts, (QList<int>{1, 1, 0}));
        QCOMPARE(threads, (QList<QThread *>(3, QThread::currentThread())));
    }

    // Texts of megabytes: a search that misses reads every byte of them.
    void newerRequestReplacesQueuedOnesAndClosingStopsAtOnce()
    {
        StateFixture folder;
        AppState *state = folder.open();
        QVERIFY(folder.initialized);
        QString notes;
        while (notes.size() < 1024 * 1024)
            notes += QStringLiteral("Meeting notes, the meeting moved. ");
        QVERIFY(state->events->writeBatch([&] {
            for (int i = 0; i < 24; ++i) {
                Event event;
                event.id = QStringLiteral("long-%1").arg(i);
                event.uid = event.id;
                event.calendarId = QStringLiteral("velmora-personal-default");
                event.title = QStringLiteral("Notes %1").arg(i);
                event.description = notes;
                event.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).addDays(i);
                event.endTime = event.startTime.addSecs(3600);
                if (!state->events->insert(event))
                    return false;
            }
            return true;
        }));
        const QString missing = QStringLiteral("meeting notes, the meeting moved #");

        auto search = std::make_unique<EventSearch>(state->database->connection().databaseName());
        QList<int> answered;
        connect(search.get(), &EventSearch::found, this,
                [&](int serial, const QString &, const QList<Event> &) { answered.append(serial); });
        // One whole search, for the measure of the rest.
        QElapsedTimer clock;
        clock.start();
        const int alone = search->request(missing, 15);
        QTRY_COMPARE_WITH_TIMEOUT(answered, QList<int>{alone}, 60000);
        const qint64 oneSearch = std::max<qint64>(clock.elapsed(), 1);

        answered.clear();
        int last = 0;
        for (int i = 0; i < 8; ++i)
            last = search->request(missing + QString::number(i), 15);
        const QString found = QStringLiteral("Notes 3");
        last = search->request(found, 15);
        QTRY_VERIFY_WITH_TIMEOUT(answered.contains(last), 60000);
        QTest::qWait(50);
        // At most the one that was running when the others came may have been answered.
        QVERIFY2(answered.size() <= 2, qPrintable(QString::number(answered.size())));

        // Closing with a queue of searches waits for none of them.
        for (int i = 0; i < 8; ++i)
            search->request(missing + QString::number(i), 15);
        clock.restart();
        search.reset();
        const qint64 closing = clock.elapsed();
        QVERIFY2(closing < 3 * oneSearch, qPrintable(QStringLiteral("closing took %1 ms, one search %2 ms")
                                                          .arg(closing).arg(oneSearch)));
    }

    void goesAwayWithASearchUnanswered()
    {
        StateFixture folder;
        AppState *state = folder.open();
        QVERIFY(folder.initialized);
        auto search = std::make_unique<EventSearch>(state->database->connection().databaseName());
        int answers = 0;
        connect(search.get(), &EventSearch::found, this, [&answers] { ++answers; });
        search->request(QStringLiteral("anything"), 15);
        search.reset();
        QTest::qWait(50);
        QCOMPARE(answers, 0);
    }

    // The program's zone watch takes up the machine's zone file replaced under the same name
    // (Almaty going from +06 to +05) at 14:00: the clock reads 13:00, and a search asked again
    // lists today's 13:30 lunch first, as a search that never asked before does.
    void followsTheZoneFileReplacedUnderTheSameName()
    {
        StateFixture folder;
        AppState *state = folder.open();
        QVERIFY(folder.initialized);
        MachineZone machine("UTC");
        ZoneFolder zones;
        QVERIFY(zones.isValid());
        const QString zoneFile = zones.filePath(QStringLiteral("localtime"));
        QVERIFY(zones.install(QStringLiteral("localtime"), QStringLiteral("Asia/Dhaka")));
        qunsetenv("TZ");
        LocalZoneWatch watch(zoneFile);
        QVERIFY(watch.isActive());

        const QDate day(2025, 3, 10);
        const QDateTime now = QDateTime(day, QTime(14, 0)).toUTC();
        Event lunch;
        lunch.id = QStringLiteral("lunch");
        lunch.uid = lunch.id;
        lunch.calendarId = QStringLiteral("velmora-personal-default");
        lunch.title = QStringLiteral("Lunch gym");
        // Floating: at 13:30 on whatever clock the machine has.
        lunch.startTime = QDateTime(day.addDays(-30), QTime(13, 30));
        lunch.endTime = lunch.startTime.addSecs(3600);
        lunch.recurrenceRule = QStringLiteral("FREQ=DAILY");
        lunch.created = QDateTime::currentDateTimeUtc();
        lunch.lastModified = lunch.created;
        QVERIFY(state->events->insert(lunch));

        EventSearchScope palette;
        palette.shownFrom = now;
        palette.comingFirst = true;
        const QString path = state->database->connection().databaseName();
        const auto listed = [this, &palette](EventSearch &search) {
            std::optional<QStringList> starts;
            const QMetaObject::Connection connection =
                connect(&search, &EventSearch::found, this, [&starts](int, const QString &, const QList<Event> &events) {
                    starts.emplace();
                    for (const Event &event : events)
                        starts->append(event.startTime.toUTC().toString(Qt::ISODate));
                });
            search.request(QStringLiteral("gym"), 3, palette);
            const bool answered = QTest::qWaitFor([&starts] { return starts.has_value(); }, 10000);
            disconnect(connection);
            return answered ? *starts : QStringList{QStringLiteral("no answer")};
        };
        EventSearch searched(path);
        QCOMPARE(listed(searched).value(0), now.addSecs(-1800).addDays(1).toString(Qt::ISODate));

        QVERIFY(zones.install(QStringLiteral("localtime"), QStringLiteral("Asia/Almaty")));
        watch.check();
        QCOMPARE(now.toLocalTime().time(), QTime(13, 0));
        EventSearch fresh(path);
        const QStringList expected = listed(fresh);
        QCOMPARE(expected.value(0), now.addSecs(1800).toString(Qt::ISODate));
        QCOMPARE(listed(searched), expected);
    }
};

CALENDAR_TEST_MAIN(TestEventSearch)
#include "tst_eventsearch.moc"
