// Deleting occurrences of a series and undoing it, as a CalDAV server sees it: after each step the
// resource is fetched from Radicale and every VEVENT, EXDATE and property is checked.
#include "app/recurringedit.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalreader.h"
#include "radicalehome.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/radicaleserver.h"
#include "support/storestest.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");

QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

// What the server holds of a series: each VEVENT by recurrence id ("" for the master).
struct ServerCopy
{
    int status = 0;
    QHash<QString, Event> byRecurrenceId;
};

} // namespace

class TestRecurringDelete : public StoresTest
{
    Q_OBJECT

private slots:
    void init() { openStores(); }

    void cleanup()
    {
        m_client.reset();
        closeStores();
        m_radicale.reset();
    }

    // A daily series of ten (from Monday 2 March, 09:00 UTC) with two moved occurrences, on the
    // server; one scope of deletion at an occurrence, then its undo, each synced.
    void deleteAndUndoOnTheServer_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QDateTime>("occurrence");
        QTest::addColumn<QStringList>("remaining");  // recurrence ids left on the server
        QTest::addColumn<QString>("exdate");
        QTest::addColumn<QString>("rule");

        // The moved occurrence of 4 March: its override goes with it.
        QTest::newRow("this event, moved") << int(RecurringEditScope::ThisEvent) << utc(4, 9)
                                           << QStringList{QString(), "20260307T090000Z"}
                                           << "[\"20260304T090000Z\"]" << "FREQ=DAILY;COUNT=10";
        QTest::newRow("this event, plain") << int(RecurringEditScope::ThisEvent) << utc(5, 9)
                                           << QStringList{QString(), "20260304T090000Z", "20260307T090000Z"}
                                           << "[\"20260305T090000Z\"]" << "FREQ=DAILY;COUNT=10";
        QTest::newRow("this and following") << int(RecurringEditScope::ThisAndFollowing) << utc(5, 9)
                                            << QStringList{QString(), "20260304T090000Z"} << QString()
                                            << "FREQ=DAILY;UNTIL=20260305T085959Z";
        QTest::newRow("following from the first") << int(RecurringEditScope::ThisAndFollowing) << utc(2, 9)
                                                  << QStringList() << QString() << QString();
        QTest::newRow("all events") << int(RecurringEditScope::AllEvents) << utc(5, 9) << QStringList()
                                    << QString() << QString();
    }

    void deleteAndUndoOnTheServer()
    {
        QFETCH(int, scope);
        QFETCH(QDateTime, occurrence);
        QFETCH(QStringList, remaining);
        QFETCH(QString, exdate);
        QFETCH(QString, rule);
        if (!startRadicale())
            return;
        addCalendar();

        Event master;
        master.id = QStringLiteral("standup");
        master.uid = master.id;
        master.calendarId = calendarId;
        master.title = QStringLiteral("Team standup");
        master.location = QStringLiteral("Room 1");
        master.startTime = utc(2, 9);
        master.endTime = utc(2, 10);
        master.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        master.syncStatus = SyncStatus::Pending;
        master.created = master.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_events->insert(master));
        for (const int day : {4, 7}) {
            Event moved = master;
            moved.id = QStringLiteral("moved-%1").arg(day);
            moved.masterEventUid = master.uid;
            moved.recurrenceRule.clear();
            moved.recurrenceId = utc(day, 9).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            moved.title = QStringLiteral("Standup moved to %1").arg(day + 12);
            moved.startTime = utc(day, day + 12);
            moved.endTime = utc(day, day + 13);
            QVERIFY(m_events->insert(moved));
        }
        QVERIFY(sync());
        const QString href = m_events->getById(master.id)->href;
        const ServerCopy before = fetch(href);
        QCOMPARE(before.status, 200);
        QCOMPARE(before.byRecurrenceId.size(), 3);

        // The deletion: what the server holds afterwards.
        const std::optional<Event> stored = m_events->getById(master.id);
        const std::optional<QList<Event>> saved =
            applyRecurringDelete(m_events.get(), *stored, occurrence, RecurringEditScope(scope));
        QVERIFY(saved);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        const ServerCopy after = fetch(href);
        if (remaining.isEmpty()) {
            QCOMPARE(after.status, 404);
        } else {
            QCOMPARE(after.status, 200);
            QStringList held = after.byRecurrenceId.keys();
            held.sort();
            QCOMPARE(held, remaining);
            const Event serverMaster = after.byRecurrenceId.value(QString());
            QCOMPARE(serverMaster.exceptionDates, exdate);
            QCOMPARE(serverMaster.recurrenceRule, rule);
            QCOMPARE(serverMaster.title, master.title);
            QCOMPARE(serverMaster.location, master.location);
            QCOMPARE(serverMaster.startTime, master.startTime);
            for (const QString &id : remaining)
                QCOMPARE(after.byRecurrenceId.value(id).title, before.byRecurrenceId.value(id).title);
        }

        // The undo: one notice, and the server holds the series as it was.
        QTest::qWait(300);  // the sync's own coalesced notice
        QSignalSpy notices(m_events.get(), &EventRepository::eventsChanged);
        QVERIFY(m_events->undoRestore(*saved));
        QTRY_COMPARE(notices.size(), 1);
        QTest::qWait(300);
        QCOMPARE(notices.size(), 1);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        const QString restoredHref = m_events->getById(master.id)->href;
        const ServerCopy back = fetch(restoredHref);
        QCOMPARE(back.status, 200);
        QCOMPARE(back.byRecurrenceId.size(), 3);
        for (auto it = before.byRecurrenceId.cbegin(); it != before.byRecurrenceId.cend(); ++it) {
            const Event &was = it.value();
            const Event is = back.byRecurrenceId.value(it.key());
            QCOMPARE(is.title, was.title);
            QCOMPARE(is.location, was.location);
            QCOMPARE(is.startTime, was.startTime);
            QCOMPARE(is.endTime, was.endTime);
            QCOMPARE(is.recurrenceRule, was.recurrenceRule);
            QCOMPARE(is.exceptionDates, was.exceptionDates);
        }
        QCOMPARE(m_events->getForCalendar(calendarId).size(), 3);
    }

private:
    bool startRadicale()
    {
        m_radicale = startRadicaleWithHome(user, password);
        return m_radicale != nullptr;
    }

    void addCalendar() { QVERIFY(m_calendars->insert(homeCalendar(*m_radicale, user, calendarId))); }

    bool sync()
    {
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(CalDavSyncStores{
                m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get()});
        }
        return syncWithRadicale(*m_client, *m_calendars->getById(calendarId), user, password);
    }

    // GET of the resource at `href` (a path on the server).
    ServerCopy fetch(const QString &href)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(m_radicale->baseUrl().resolved(QUrl(href)));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        QNetworkReply *reply = manager.get(request);
        ServerCopy copy;
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return copy;
        copy.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const Event &event : parseIcsEvents(QString::fromUtf8(reply->readAll())))
            copy.byRecurrenceId.insert(event.recurrenceId, event);
        reply->deleteLater();
        return copy;
    }

    std::unique_ptr<CalDavSyncClient> m_client;
    std::unique_ptr<RadicaleServer> m_radicale;
};

CALENDAR_TEST_MAIN(TestRecurringDelete)
#include "tst_recurringdelete.moc"
