#include "app/eventsearch.h"
#include "statefixture.h"
#include "support/testmain.h"

#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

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
        const int first = search.request(QStringLiteral("budget"), 15);
        const int second = search.request(QStringLiteral("50%"), 15);
        const int third = search.request(QStringLiteral("5_%"), 15);
        QVERIFY(first < second && second < third);
        QTRY_COMPARE(serials.size(), 3);
        QCOMPARE(serials, (QList<int>{first, second, third}));
        QCOMPARE(counts, (QList<int>{1, 1, 0}));
        QCOMPARE(threads, (QList<QThread *>(3, QThread::currentThread())));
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
};

CALENDAR_TEST_MAIN(TestEventSearch)
#include "tst_eventsearch.moc"
