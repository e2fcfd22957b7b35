// Undo of a change made here after a sync brought another client's change of the same event, with
// the event on a real CalDAV server, east and west of UTC: the undo takes back only what the change
// set and keeps what arrived, or says it cannot; afterwards both copies agree and nothing stays
// pending. The deletions are of a single event and of a whole series.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/eventdays.h"
#include "model/icalreader.h"
#include "seriesstores.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/radicaleserver.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");
const QString title = QStringLiteral("Harbour festival");
const QString place = QStringLiteral("Pier 4");

enum class Case { AllDayMovedLocationArrived, DeletedRenamedElsewhere, SeriesDeletedRenamedElsewhere };

} // namespace

class TestUndoAfterSync : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestUndoAfterSync() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init() { openStores(); }
    void cleanup() { closeStores(); }

    void undoAfterSync_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("which");
        for (const char *zone : {"America/New_York", "Asia/Tokyo", "Pacific/Auckland", "UTC"}) {
            QTest::addRow("%s, all-day day moved here, place set elsewhere", zone)
                << QByteArray(zone) << int(Case::AllDayMovedLocationArrived);
            QTest::addRow("%s, deleted here, renamed elsewhere", zone)
                << QByteArray(zone) << int(Case::DeletedRenamedElsewhere);
            QTest::addRow("%s, series deleted here, renamed elsewhere", zone)
                << QByteArray(zone) << int(Case::SeriesDeletedRenamedElsewhere);
        }
    }

    // An all-day event on 10 March moved here to 12 March, synced, its place set by another
    // client and pulled: the undo puts the day back and keeps the place. An event (or a series)
    // deleted here and renamed elsewhere before the deletion reached the server comes back as
    // the server has it; its undo leaves that version (or refuses), never a copy that differs.
    void undoAfterSync()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, which);
        const SystemZone systemZone(zone);
        if (!startRadicale())
            return;
        addCalendar();

        Event draft;
        draft.calendarId = calendarId;
        draft.title = title;
        draft.isAllDay = true;
        draft.startTime = QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::LocalTime);
        draft.endTime = QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::LocalTime);
        if (Case(which) == Case::SeriesDeletedRenamedElsewhere)
            draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=3");
        const QString id = m_changes->addEvent(draft);
        QVERIFY(!id.isEmpty());
        QVERIFY(sync());
        const QString href = m_events->getById(id)->href;
        QVERIFY(!href.isEmpty());

        QSignalSpy undone(m_undo.get(), &UndoStack::undone);
        QSignalSpy refused(m_undo.get(), &UndoStack::refused);
        if (Case(which) == Case::AllDayMovedLocationArrived) {
            const Event stored = *m_events->getById(id);
            QVERIFY(m_changes->changeEventTimes(stored, stored.startTime.addDays(2), stored.endTime->addDays(2),
                                                QStringLiteral("Moved")));
            QVERIFY(sync());
            QCOMPARE(eventDays(*m_events->getById(id)).first, QDate(2026, 3, 12));
            QVERIFY(editOnServer(href, [](QString text) {
                return text.replace(QStringLiteral("END:VEVENT"), QStringLiteral("LOCATION:") + place
                                                                      + QStringLiteral("\r\nEND:VEVENT"));
            }));
            QVERIFY(sync());
            QCOMPARE(m_events->getById(id)->location, place);

            m_undo->undo();
            QCOMPARE(refused.size(), 0);
            QCOMPARE(undone.size(), 1);
            QVERIFY(sync());
            QVERIFY(m_events->getPending(calendarId).isEmpty());
            const Event local = *m_events->getById(id);
            QCOMPARE(eventDays(local).first, QDate(2026, 3, 10));
            QCOMPARE(eventDays(local).last, QDate(2026, 3, 10));
            QCOMPARE(local.location, place);
            const QList<Event> remote = serverRows();
            QCOMPARE(remote.size(), 1);
            QCOMPARE(eventDays(remote.first()).first, QDate(2026, 3, 10));
            QCOMPARE(eventDays(remote.first()).last, QDate(2026, 3, 10));
            QCOMPARE(remote.first().location, place);
        } else {
            if (Case(which) == Case::SeriesDeletedRenamedElsewhere) {
                const Event master = *m_events->getById(id);
                QVERIFY(m_changes->deleteOccurrences(master, master.startTime, RecurringEditScope::AllEvents));
            } else {
                QVERIFY(m_changes->deleteEvent(id));
            }
            const QString renamed = QStringLiteral("Harbour festival (moved indoors)");
            QVERIFY(editOnServer(href, [&](QString text) {
                return text.replace(QStringLiteral("SUMMARY:") + title, QStringLiteral("SUMMARY:") + renamed);
            }));
            QVERIFY(sync());
            const std::optional<Event> back = m_changes->liveEvent(id);
            QVERIFY(back);
            QCOMPARE(back->title, renamed);

            m_undo->undo();
            QCOMPARE(undone.size() + refused.size(), 1);
            if (!refused.isEmpty()) {
                QCOMPARE(refused.first().first().toString(),
                         QStringLiteral("Couldn't undo: \"%1\" was changed elsewhere since, so it stays as it is.")
                             .arg(title));
            }
            for (int round = 0; round < 2; ++round) {
                QVERIFY(sync());
                QVERIFY(m_events->getPending(calendarId).isEmpty());
                const QList<Event> local = m_events->getForCalendar(calendarId);
                const QList<Event> remote = serverRows();
                QCOMPARE(local.size(), 1);
                QCOMPARE(remote.size(), 1);
                QCOMPARE(local.first().title, renamed);
                QCOMPARE(remote.first().title, renamed);
                QCOMPARE(eventDays(local.first()).first, eventDays(remote.first()).first);
            }
        }
    }

private:
    QNetworkRequest request(const QUrl &url) const
    {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        return request;
    }

    // Every event the server's collection holds, read back in one GET.
    QList<Event> serverRows()
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(request(m_radicale->collectionUrl(user, QStringLiteral("home"))));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return {};
        QList<Event> events = parseIcsEvents(QString::fromUtf8(reply->readAll()));
        reply->deleteLater();
        for (Event &event : events)
            event.calendarId = calendarId;
        return events;
    }

    // Another client's change of the resource at `href`: read, changed, written back over its ETag.
    bool editOnServer(const QString &href, const std::function<QString(QString)> &edit)
    {
        QNetworkAccessManager manager;
        const QUrl url = m_radicale->baseUrl().resolved(QUrl(href));
        QNetworkReply *get = manager.get(request(url));
        if (!QTest::qWaitFor([get] { return get->isFinished(); }, 10000) || get->error() != QNetworkReply::NoError)
            return false;
        const QByteArray etag = get->rawHeader("ETag");
        const QString text = QString::fromUtf8(get->readAll());
        get->deleteLater();
        const QString changed = edit(text);
        if (changed == text)
            return false;
        QNetworkRequest put = request(url);
        put.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar; charset=utf-8"));
        put.setRawHeader("If-Match", etag);
        QNetworkReply *reply = manager.put(put, changed.toUtf8());
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status >= 200 && status < 300;
    }
};

CALENDAR_TEST_MAIN(TestUndoAfterSync)
#include "tst_undoaftersync.moc"
