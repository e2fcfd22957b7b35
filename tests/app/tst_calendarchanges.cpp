#include "app/calendarchanges.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "model/icalreader.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QSqlQuery>

namespace {

const QString personal = QStringLiteral("velmora-personal-default");
const QString other = QStringLiteral("other-calendar");

const QString serverText = QStringLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\nBEGIN:VEVENT\r\nUID:meeting-uid\r\n"
    "DTSTAMP:20260301T000000Z\r\nDTSTART:20260302T090000Z\r\nDTEND:20260302T100000Z\r\nSUMMARY:Meeting\r\n"
    "X-SERVER-COLOR:teal\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");

// A synced event of the personal calendar as a server sent it.
Event syncedMeeting()
{
    Event event;
    event.id = QStringLiteral("meeting");
    event.uid = QStringLiteral("meeting-uid");
    event.calendarId = personal;
    event.title = QStringLiteral("Meeting");
    event.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    event.endTime = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    event.sequence = 3;
    event.etag = QStringLiteral("\"e1\"");
    event.href = QStringLiteral("/cal/meeting.ics");
    event.syncStatus = SyncStatus::Synced;
    event.rawIcalendar = serverText;
    event.created = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    event.lastModified = event.created;
    return event;
}

Task storedTask(const QString &id, const QString &parentUid)
{
    Task task;
    task.id = id;
    task.uid = id + QStringLiteral("-uid");
    task.calendarId = personal;
    task.title = id;
    task.parentTaskUid = parentUid;
    task.etag = QStringLiteral("\"t\"");
    task.href = QStringLiteral("/cal/%1.ics").arg(id);
    task.syncStatus = SyncStatus::Synced;
    task.created = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    task.lastModified = task.created;
    return task;
}

// Makes every insert into `table` for the other calendar fail, as a full disk or a constraint would.
bool refuseInsertsInto(const QString &table)
{
    QSqlQuery query;
    return query.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.calendar_id = '%2' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(table, other));
}

} // namespace

// The one writer of user changes over a real database: edits start from the stored row, moves
// are all or nothing, and the undo entry puts the earlier row back.
class TestCalendarChanges : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        Calendar calendar;
        calendar.id = other;
        calendar.accountId = state->calendars->getById(personal)->accountId;
        calendar.name = QStringLiteral("Other");
        calendar.url = QStringLiteral("local://calendar/") + other;
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        QVERIFY(state->calendars->insert(calendar));
        undo = std::make_unique<UndoStack>();
        changes = std::make_unique<CalendarChanges>(state->changes->stores(), undo.get());
    }

    void cleanup()
    {
        changes.reset();
        undo.reset();
        fixture.reset();
    }

    // What a sync wrote after the form read the row (a new ETag, an exception date) stays; the
    // server's text stays that of the last sync; the undo puts the old title back as a
    // pending change that keeps the newest ETag.
    void editStartsFromTheRowAsStoredNow()
    {
        QVERIFY(state->events->insert(syncedMeeting()));
        Event synced = *state->events->getById(QStringLiteral("meeting"));
        synced.etag = QStringLiteral("\"e2\"");
        synced.exceptionDates = QStringLiteral("[\"20260309T090000Z\"]");
        QVERIFY(state->events->update(synced));

        const QString id = changes->saveEvent(QStringLiteral("meeting"),
                                              [](Event &event) { event.title = QStringLiteral("Planning"); },
                                              QStringLiteral("Edited"));
        QCOMPARE(id, QStringLiteral("meeting"));
        const Event saved = *state->events->getById(id);
        QCOMPARE(saved.title, QStringLiteral("Planning"));
        QCOMPARE(saved.etag, QStringLiteral("\"e2\""));
        QCOMPARE(saved.href, QStringLiteral("/cal/meeting.ics"));
        QCOMPARE(saved.exceptionDates, synced.exceptionDates);
        QCOMPARE(saved.sequence, 4);
        QCOMPARE(saved.syncStatus, SyncStatus::Pending);
        QVERIFY(saved.lastModified > synced.lastModified);
        // The server's row keeps the text of the last sync: its push merges the record into it.
        QCOMPARE(saved.rawIcalendar, serverText);

        QVERIFY(undo->canUndo());
        undo->undo();
        const Event undone = *state->events->getById(id);
        QCOMPARE(undone.title, QStringLiteral("Meeting"));
        QCOMPARE(undone.etag, QStringLiteral("\"e2\""));
        QCOMPARE(undone.syncStatus, SyncStatus::Pending);
    }

    // A row no server holds carries its own text: an edit merges the record into it (keeping
    // what the record does not model) and a drag moves only its times; a server's row keeps the
    // text of the last sync either way.
    void textFollowsLocalRowsOnly_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("drag");
        QTest::newRow("local edit") << false << false;
        QTest::newRow("local drag") << false << true;
        QTest::newRow("server edit") << true << false;
        QTest::newRow("server drag") << true << true;
    }

    void textFollowsLocalRowsOnly()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, drag);
        Event meeting = syncedMeeting();
        if (!onServer) {
            meeting.href.clear();
            meeting.etag.clear();
            meeting.syncStatus = SyncStatus::Pending;
        }
        QVERIFY(state->events->insert(meeting));
        const QDateTime later = meeting.startTime.addSecs(3600);
        if (drag) {
            QVERIFY(changes->changeEventTimes(meeting, later, later.addSecs(3600), QStringLiteral("Moved")));
        } else {
            QVERIFY(!changes->saveEvent(meeting.id, [](Event &event) { event.title = QStringLiteral("Planning"); },
                                        QStringLiteral("Edited"))
                         .isEmpty());
        }
        const QString text = state->events->getById(meeting.id)->rawIcalendar;
        if (onServer) {
            QCOMPARE(text, serverText);
            return;
        }
        QVERIFY(text.contains(QLatin1String("X-SERVER-COLOR:teal")));
        if (drag)
            QVERIFY(text.contains(QLatin1String("DTSTART:20260302T100000Z")));
        else
            QVERIFY(text.contains(QLatin1String("SUMMARY:Planning")));
    }

    // A row deleted while the form was open: the user's edit is kept as a new event.
    void editOfADeletedRowIsStoredAsNew()
    {
        QVERIFY(state->events->insert(syncedMeeting()));
        QVERIFY(state->events->remove(QStringLiteral("meeting")));
        const QString id = changes->saveEvent(QStringLiteral("meeting"), [](Event &event) {
            event.calendarId = personal;
            event.title = QStringLiteral("Planning");
            event.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        }, QString());
        QVERIFY(!id.isEmpty());
        QVERIFY(id != QStringLiteral("meeting"));
        const Event saved = *changes->liveEvent(id);
        QCOMPARE(saved.title, QStringLiteral("Planning"));
        QVERIFY(saved.href.isEmpty());
        QCOMPARE(saved.sequence, 0);
        QVERIFY(saved.rawIcalendar.contains(QLatin1String("SUMMARY:Planning")));
    }

    void moveIsOneBatch_data()
    {
        QTest::addColumn<bool>("insertFails");
        QTest::newRow("written") << false;
        QTest::newRow("insert refused") << true;
    }

    // A master with an override moves to another calendar: tombstones of both old rows and new
    // rows of a new series uid, announced once as the user's change naming both calendars. When
    // the new calendar refuses the insert nothing changes: no tombstone without its new row.
    void moveIsOneBatch()
    {
        QFETCH(bool, insertFails);
        Event master = syncedMeeting();
        master.recurrenceRule = QStringLiteral("FREQ=DAILY");
        QVERIFY(state->events->insert(master));
        Event override = syncedMeeting();
        override.id = QStringLiteral("override");
        override.masterEventUid = master.uid;
        override.recurrenceId = QStringLiteral("20260303T090000Z");
        override.startTime = QDateTime(QDate(2026, 3, 3), QTime(11, 0), Qt::UTC);
        override.endTime = QDateTime(QDate(2026, 3, 3), QTime(12, 0), Qt::UTC);
        QVERIFY(state->events->insert(override));
        if (insertFails)
            QVERIFY(refuseInsertsInto(QStringLiteral("events")));
        QTest::qWait(200);  // the inserts' coalesced notice
        QSignalSpy notices(state->events, &EventRepository::eventsChanged);

        const QString id = changes->saveEvent(master.id, [](Event &event) { event.calendarId = other; },
                                              QStringLiteral("Moved"));
        if (insertFails) {
            QVERIFY(id.isEmpty());
            QVERIFY(changes->liveEvent(master.id));
            QCOMPARE(state->events->getById(master.id)->syncStatus, SyncStatus::Synced);
            QVERIFY(changes->liveEvent(override.id));
            QVERIFY(state->events->getForCalendarIncludingDeleted(other).isEmpty());
            QVERIFY(!undo->canUndo());
            return;
        }
        QVERIFY(!id.isEmpty());
        QVERIFY(!changes->liveEvent(master.id));
        QVERIFY(!changes->liveEvent(override.id));
        QCOMPARE(state->events->getById(master.id)->syncStatus, SyncStatus::Pending);
        const QList<Event> moved = state->events->getForCalendar(other);
        QCOMPARE(moved.size(), 2);
        const Event newMaster = *changes->liveEvent(id);
        QVERIFY(newMaster.uid != master.uid);
        QVERIFY(newMaster.href.isEmpty() && newMaster.etag.isEmpty());
        QCOMPARE(newMaster.recurrenceRule, QStringLiteral("FREQ=DAILY"));
        const Event newOverride = moved.at(0).id == id ? moved.at(1) : moved.at(0);
        QCOMPARE(newOverride.uid, newMaster.uid);
        QCOMPARE(newOverride.masterEventUid, newMaster.uid);
        QCOMPARE(newOverride.recurrenceId, override.recurrenceId);
        QVERIFY(notices.wait(1000));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).value<QSet<QString>>(), (QSet<QString>{personal, other}));
        QCOMPARE(notices.at(0).at(1).value<ChangeOrigin>(), ChangeOrigin::User);

        // Undone, the old rows are live again and the new ones tombstones.
        undo->undo();
        QVERIFY(changes->liveEvent(master.id));
        QVERIFY(changes->liveEvent(override.id));
        QVERIFY(state->events->getForCalendar(other).isEmpty());
    }

    // A task moved to another calendar takes its subtree: pending tombstones of the old rows,
    // new rows with the same uids (so parents still match) and no server identity. A refused
    // insert changes nothing.
    void taskMoveTakesItsSubtree_data() { moveIsOneBatch_data(); }
    void taskMoveTakesItsSubtree()
    {
        QFETCH(bool, insertFails);
        Task parent = storedTask(QStringLiteral("parent"), QString());
        Task child = storedTask(QStringLiteral("child"), parent.uid);
        const Task grandchild = storedTask(QStringLiteral("grandchild"), child.uid);
        // As a server stored them: with what the record does not hold.
        for (Task *task : {&parent, &child}) {
            task->rawIcalendar = QStringLiteral(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20260301T000000Z\r\n"
                "SUMMARY:%2\r\nDUE;TZID=Europe/Berlin:20261201T170000\r\nATTACH:https://files.example.org/%2.pdf\r\n"
                "GEO:52.52;13.40\r\nX-SERVER-FLAG:%2\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%2\r\n"
                "TRIGGER;RELATED=END:-PT30M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                                  .arg(task->uid, task->title);
            const Task read = parseIcsTasks(task->rawIcalendar).value(0);
            task->dueDate = read.dueDate;
            task->dueIsDateOnly = false;
            task->reminders = read.reminders;
        }
        const Task unrelated = storedTask(QStringLiteral("unrelated"), QString());
        for (const Task &task : {grandchild, child, parent, unrelated})
            QVERIFY(state->tasks->insert(task));
        if (insertFails)
            QVERIFY(refuseInsertsInto(QStringLiteral("tasks")));

        const QString id = changes->saveTask(parent.id, [](Task &task) {
            task.calendarId = other;
            task.title = QStringLiteral("Moved parent");
        });
        const QList<Task> moved = state->tasks->getForCalendar(other);
        if (insertFails) {
            QVERIFY(id.isEmpty());
            QVERIFY(moved.isEmpty());
            QCOMPARE(state->tasks->getForCalendar(personal).size(), 4);
            return;
        }
        QCOMPARE(moved.size(), 3);
        QCOMPARE(state->tasks->getForCalendar(personal).size(), 1);
        QHash<QString, Task> byUid;
        for (const Task &task : moved) {
            QVERIFY(task.href.isEmpty() && task.etag.isEmpty());
            QCOMPARE(task.syncStatus, SyncStatus::Pending);
            byUid.insert(task.uid, task);
        }
        QCOMPARE(byUid.value(parent.uid).id, id);
        QCOMPARE(byUid.value(parent.uid).title, QStringLiteral("Moved parent"));
        QCOMPARE(byUid.value(child.uid).parentTaskUid, parent.uid);
        QCOMPARE(byUid.value(grandchild.uid).parentTaskUid, child.uid);
        // Each takes its text along, with the record merged in.
        for (const Task *task : {&parent, &child}) {
            const QStringList lines = unfoldIcsLines(byUid.value(task->uid).rawIcalendar);
            for (const QString &line :
                 {QStringLiteral("DUE;TZID=Europe/Berlin:20261201T170000"), QStringLiteral("GEO:52.52;13.40"),
                  QStringLiteral("ATTACH:https://files.example.org/%1.pdf").arg(task->title),
                  QStringLiteral("X-SERVER-FLAG:%1").arg(task->title), QStringLiteral("TRIGGER;RELATED=END:-PT30M"),
                  QStringLiteral("TZID:Europe/Berlin")})
                QVERIFY2(lines.contains(line), qPrintable(line));
        }
        QVERIFY(unfoldIcsLines(byUid.value(parent.uid).rawIcalendar).contains(QStringLiteral("SUMMARY:Moved parent")));
        const Task tombstone = *state->tasks->getById(child.id);
        QVERIFY(tombstone.deletedAt);
        QCOMPARE(tombstone.syncStatus, SyncStatus::Pending);
    }

    void calendarRemovalIsOneBatch_data() { moveIsOneBatch_data(); }
    // The removal of a service calendar: its live events (with child rows) and tasks go and the
    // calendar stays as a tombstone, or, when the last step fails, nothing changed at all.
    void calendarRemovalIsOneBatch()
    {
        QFETCH(bool, insertFails);
        const bool removalFails = insertFails;
        Event event = syncedMeeting();
        event.calendarId = other;
        Reminder reminder;
        reminder.id = QStringLiteral("r1");
        reminder.eventId = event.id;
        reminder.minutesBefore = 10;
        event.reminders.append(reminder);
        QVERIFY(state->events->insert(event));
        Task task = storedTask(QStringLiteral("task"), QString());
        task.calendarId = other;
        QVERIFY(state->tasks->insert(task));
        if (removalFails) {
            QSqlQuery query;
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse_removal BEFORE UPDATE OF deleted_at ON calendars "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }

        QCOMPARE(changes->removeCalendarKeepingTombstone(other), !removalFails);
        QCOMPARE(state->events->getForCalendar(other).size(), removalFails ? 1 : 0);
        QCOMPARE(state->tasks->getForCalendar(other).size(), removalFails ? 1 : 0);
        QCOMPARE(!state->calendars->getById(other), !removalFails);
        if (!removalFails)
            QVERIFY(!state->events->getById(event.id));
    }

private:
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    std::unique_ptr<UndoStack> undo;
    std::unique_ptr<CalendarChanges> changes;
};

CALENDAR_TEST_MAIN(TestCalendarChanges)
#include "tst_calendarchanges.moc"
