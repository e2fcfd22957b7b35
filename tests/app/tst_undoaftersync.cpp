// Undo of a change made here after a sync brought another client's change of the same event, with
// the event on a real CalDAV server, east and west of UTC: the undo takes back only what the change
// set and keeps what arrived, or says it cannot; afterwards both copies agree and nothing stays
// pending. The deletions are of a single event and of a whole series. Also undo after the event's
// calendar was removed, and of a move to another calendar after a pull changed the moved copy.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/eventdays.h"
#include "model/icalreader.h"
#include "seriesstores.h"
#include "storage/accountrepository.h"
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

    // Undo after the event's calendar was removed as the Calendar Accounts dialog removes it: a
    // local calendar (its removal goes to the service as a tombstone) or the CalDAV calendar
    // removed from this computer only. The undo says why it cannot undo and writes nothing: no
    // live event in the removed calendar, a moved event stays where it was moved to.
    void undoAfterTheCalendarWasRemoved_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("moved"); // else deleted
        QTest::newRow("local, moved to Personal") << false << true;
        QTest::newRow("local, deleted") << false << false;
        QTest::newRow("CalDAV removed here only, moved to Personal") << true << true;
        QTest::newRow("CalDAV removed here only, deleted") << true << false;
    }

    void undoAfterTheCalendarWasRemoved()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, moved);
        Account local;
        local.id = QStringLiteral("local");
        local.name = QStringLiteral("Velmora");
        local.type = AccountKind::Velmora;
        local.createdAt = local.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(local));
        const auto addLocalCalendar = [this](const QString &id, const QString &name) {
            Calendar calendar;
            calendar.id = id;
            calendar.accountId = QStringLiteral("local");
            calendar.url = QStringLiteral("local://calendar/") + id;
            calendar.name = name;
            calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
            return m_calendars->insert(calendar);
        };
        QVERIFY(addLocalCalendar(QStringLiteral("personal"), QStringLiteral("Personal")));
        QString workId = QStringLiteral("work");
        if (onServer) {
            if (!startRadicale())
                return;
            addCalendar();
            workId = calendarId;
        } else {
            QVERIFY(addLocalCalendar(workId, QStringLiteral("Work")));
        }

        const QString id = addDentist(workId);
        QVERIFY(!id.isEmpty());
        if (onServer) {
            QVERIFY(sync());
            QVERIFY(!m_events->getById(id)->href.isEmpty());
        }
        if (moved) {
            QVERIFY(!m_changes->saveEvent(id, [](Event &event) { event.calendarId = QStringLiteral("personal"); },
                                          QStringLiteral("Edited \"Dentist\""))
                         .isEmpty());
        } else {
            QVERIFY(m_changes->deleteEvent(id));
        }
        // As the Calendar Accounts dialog removes it.
        if (onServer)
            QVERIFY(m_calendars->hardDelete(workId));
        else
            QVERIFY(m_changes->removeCalendarKeepingTombstone(workId));

        QSignalSpy undone(m_undo.get(), &UndoStack::undone);
        QSignalSpy refused(m_undo.get(), &UndoStack::refused);
        m_undo->undo();
        QCOMPARE(undone.size(), 0);
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().first().toString(),
                 QStringLiteral("Couldn't undo: the calendar of \"Dentist\" was removed, so it stays as it is."));
        QVERIFY(m_events->getForCalendar(workId).isEmpty());
        const QList<Event> personal = m_events->getForCalendar(QStringLiteral("personal"));
        QCOMPARE(personal.size(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(personal.first().location, QStringLiteral("Clinic"));
    }

    // "Dentist" moved here from a local calendar to the CalDAV one, pushed, its place changed on
    // a phone and pulled: the undo takes back only the move. The event is back in its calendar
    // under its earlier identity with the phone's place, and the moved copy leaves the server.
    void undoOfMoveKeepsAnEditThatArrived()
    {
        if (!startRadicale())
            return;
        addCalendar();
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = QStringLiteral("acc");
        work.url = QStringLiteral("local://calendar/work");
        work.name = QStringLiteral("Work");
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_calendars->insert(work));

        const QString id = addDentist(work.id);
        QVERIFY(!id.isEmpty());
        const QString movedId = m_changes->saveEvent(
            id, [](Event &event) { event.calendarId = calendarId; }, QStringLiteral("Edited \"Dentist\""));
        QVERIFY(!movedId.isEmpty());
        QVERIFY(sync());
        const QString href = m_events->getById(movedId)->href;
        QVERIFY(!href.isEmpty());
        QVERIFY(editOnServer(href, [](QString text) {
            return text.replace(QStringLiteral("LOCATION:Clinic"), QStringLiteral("LOCATION:Room 5"));
        }));
        QVERIFY(sync());
        QCOMPARE(m_events->getById(movedId)->location, QStringLiteral("Room 5"));

        QSignalSpy undone(m_undo.get(), &UndoStack::undone);
        QSignalSpy refused(m_undo.get(), &UndoStack::refused);
        m_undo->undo();
        QCOMPARE(refused.size(), 0);
        QCOMPARE(undone.size(), 1);
        const QList<Event> back = m_events->getForCalendar(work.id);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().id, id);
        QCOMPARE(back.first().location, QStringLiteral("Room 5"));
        QVERIFY(m_events->getForCalendar(calendarId).isEmpty());
        QVERIFY(sync());
        QVERIFY(serverRows().isEmpty());
    }

private:
    // "Dentist" at "Clinic" on 1 June 2027, added as the user adds it; its id.
    QString addDentist(const QString &calendar)
    {
        Event draft;
        draft.calendarId = calendar;
        draft.title = QStringLiteral("Dentist");
        draft.location = QStringLiteral("Clinic");
        draft.startTime = QDateTime(QDate(2027, 6, 1), QTime(10, 0), Qt::UTC);
        draft.endTime = draft.startTime.addSecs(3600);
        return m_changes->addEvent(draft);
    }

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
