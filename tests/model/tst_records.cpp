/*
 * Pins the values that default-constructed records start with, and shows that copies of a record
 * do not share state. defaults_data() reads fields from untouched Event, Task, Reminder and
 * Attendee objects into rows of QVariant pairs, and defaults() compares one pair per run.
 * copiesAreIndependent() changes a copy and then checks the source, including the elements inside
 * its lists.
 */
#include "model/event.h"
#include "model/task.h"
#include "support/testmain.h"

#include <QTest>

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void copiesAreIndependent();
};

void TestRecords::defaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");

    // Nothing is assigned to this object, so the rows show what the type itself sets up. A changed
    // default in the model has to be changed here too.
    const Event event;
    QTest::newRow("event.timezone") << "timezone" << QVariant(event.timezone) << QVariant("UTC");
    QTest::newRow("event.status") << "status" << QVariant(event.status) << QVariant("confirmed");
    // An enum has no QVariant constructor of its own, hence fromValue on both sides; the two then
    // hold the same type and can be compared.
    QTest::newRow("event.syncStatus") << "syncStatus" << QVariant::fromValue(event.syncStatus)
                                          << QVariant::fromValue(SyncStatus::Synced);
    // startTime is a plain QDateTime, where unset means invalid. endTime and deletedAt are
    // optionals, so those rows test has_value() instead.
    QTest::newRow("event.startTime valid") << "startTime" << QVariant(event.startTime.isValid()) << QVariant(false);
    QTest::newRow("event.endTime set") << "endTime" << QVariant(event.endTime.has_value()) << QVariant(false);
    QTest::newRow("event.deletedAt set") << "deletedAt" << QVariant(event.deletedAt.has_value()) << QVariant(false);
    QTest::newRow("event.isAllDay") << "isAllDay" << QVariant(event.isAllDay) << QVariant(false);
    QTest::newRow("event.sequence") << "sequence" << QVariant(event.sequence) << QVariant(0);
    // size() is wider than the int 0 beside it; QVariant compares numbers by value, so the types
    // may differ.
    QTest::newRow("event.reminders") << "reminders" << QVariant(event.reminders.size()) << QVariant(0);
    QTest::newRow("event.attendees") << "attendees" << QVariant(event.attendees.size()) << QVariant(0);
    QTest::newRow("event.id") << "id" << QVariant(event.id.isEmpty()) << QVariant(true);

    const Task task;
    QTest::newRow("task.status") << "status" << QVariant(task.status) << QVariant("needs-action");
    QTest::newRow("task.dueIsDateOnly") << "dueIsDateOnly" << QVariant(task.dueIsDateOnly) << QVariant(true);
    QTest::newRow("task.startIsDateOnly") << "startIsDateOnly" << QVariant(task.startIsDateOnly) << QVariant(true);
    QTest::newRow("task.repeatMode") << "repeatMode" << QVariant(task.repeatMode) << QVariant("fromDueDate");
    QTest::newRow("task.itemType") << "itemType" << QVariant(task.itemType) << QVariant("task");
    QTest::newRow("task.syncStatus") << "syncStatus" << QVariant::fromValue(task.syncStatus)
                                          << QVariant::fromValue(SyncStatus::Synced);
    QTest::newRow("task.priority") << "priority" << QVariant(task.priority) << QVariant(0);
    QTest::newRow("task.percentComplete") << "percentComplete" << QVariant(task.percentComplete) << QVariant(0);
    QTest::newRow("task.sortOrder") << "sortOrder" << QVariant(task.sortOrder) << QVariant(0);
    QTest::newRow("task.sequence") << "sequence" << QVariant(task.sequence) << QVariant(0);
    QTest::newRow("task.dueDate set") << "dueDate" << QVariant(task.dueDate.has_value()) << QVariant(false);

    const Reminder reminder;
    QTest::newRow("reminder.action") << "action" << QVariant(reminder.action) << QVariant("display");
    QTest::newRow("reminder.acknowledged") << "acknowledged" << QVariant(reminder.acknowledged) << QVariant(false);
    QTest::newRow("reminder.triggerTime set") << "triggerTime" << QVariant(reminder.triggerTime.has_value()) << QVariant(false);
    QTest::newRow("reminder.minutesBefore") << "minutesBefore" << QVariant(reminder.minutesBefore) << QVariant(0);

    const Attendee attendee;
    QTest::newRow("attendee.role") << "role" << QVariant(attendee.role) << QVariant("required");
    QTest::newRow("attendee.status") << "status" << QVariant(attendee.status) << QVariant("needs-action");
    QTest::newRow("attendee.rsvp") << "rsvp" << QVariant(attendee.rsvp) << QVariant(false);
    QTest::newRow("attendee.type") << "type" << QVariant(attendee.type.isEmpty()) << QVariant(true);
}

void TestRecords::defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    // One comparison serves strings, numbers, flags and enums because both columns are QVariant.
    // The row's tag names the field in a failure.
    QCOMPARE(actual, expected);
}

void TestRecords::copiesAreIndependent()
{
    Event master;
    master.id = "e1";
    master.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    Reminder reminder;
    reminder.minutesBefore = 15;
    master.reminders.append(reminder);
    Attendee attendee;
    attendee.email = "a@example.com";
    master.attendees.append(attendee);

    // A copied Qt list shares its storage until one side writes. The writes through reminders[0]
    // and attendees[0] below must therefore detach the copy's lists, or the master's elements
    // would change with them.
    Event copy = master;
    copy.startTime = copy.startTime.addDays(7);
    // An override is made this way: same id, its own start, and a recurrenceId that the master
    // must not pick up.
    copy.recurrenceId = "20260309T090000Z";
    copy.reminders[0].acknowledged = true;
    copy.attendees[0].status = "accepted";

    QCOMPARE(copy.id, master.id);
    QVERIFY(master.recurrenceId.isEmpty());
    QCOMPARE(master.startTime, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    QCOMPARE(master.reminders[0].acknowledged, false);
    QCOMPARE(master.attendees[0].status, QString("needs-action"));

    Task task;
    task.categories = {"home"};
    // After the move only the target is read, since the content of the moved-from task is not
    // something to rely on.
    Task moved = std::move(task);
    QCOMPARE(moved.categories, QStringList{"home"});
    Task assigned;
    assigned = moved;
    // Appending to the assigned task must leave the one it came from with its single category.
    assigned.categories.append("work");
    QCOMPARE(moved.categories.size(), 1);
}

CALENDAR_TEST_MAIN(TestRecords)
#include "tst_records.moc"
