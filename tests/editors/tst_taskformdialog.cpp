// test-env: TZ=America/Los_Angeles
#include "app/calendarchanges.h"
#include "editors/taskformdialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/dialogchildren.h"
#include "support/portquestions.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

#include <memory>

namespace {

// One message the form asked to show. parts() records it in Fixture::shown instead of opening a
// box, so a refused save does not block the test and its title can be checked.
struct Shown
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// A real database with two task calendars ("cal-a", "cal-b") and the writer over it.
struct Fixture
{
    // Must stay the first member: the repositories below are initialised from its connection, and
    // they are destroyed before it.
    TempDatabase db;
    AccountRepository accounts{db.database()};
    CalendarRepository calendars{db.database()};
    TaskRepository tasks{db.database()};
    EventRepository events{db.database()};
    FilterRuleRepository filterRules{db.database()};
    PreferencesRepository preferences{db.database()};
    CalendarChanges changes{CalendarStores{&events, &tasks, &calendars, &accounts, &filterRules}, nullptr};
    QList<Shown> shown;

    // Alpha takes events and tasks, Beta only tasks, so both count as task calendars. Tests rely
    // on this order too: index 0 of the calendar combo is cal-a and index 1 is cal-b.
    Fixture()
    {
        Account account;
        account.id = QStringLiteral("acct");
        account.name = QStringLiteral("Home");
        account.type = AccountKind::Velmora;
        accounts.insert(account);
        addCalendar(QStringLiteral("cal-a"), QStringLiteral("Alpha"), QStringLiteral("[\"VEVENT\",\"VTODO\"]"));
        addCalendar(QStringLiteral("cal-b"), QStringLiteral("Beta"), QStringLiteral("[\"VTODO\"]"));
    }

    // The account id is fixed, so the constructor inserts that account before it calls this. The
    // result is that of the insert, which tests adding their own calendars verify before they go
    // on.
    bool addCalendar(const QString &id, const QString &name, const QString &components, bool visible = true)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.name = name;
        calendar.accountId = QStringLiteral("acct");
        calendar.url = QStringLiteral("local://calendar/") + id;
        calendar.supportedComponents = components;
        calendar.isVisible = visible;
        return calendars.insert(calendar);
    }

    // The form works on the fixture's own repositories and writer through pointers and captures of
    // this, so a dialog has to be destroyed before its fixture. Declaring the fixture first in a
    // scope is enough.
    TaskFormParts parts()
    {
        TaskFormParts parts;
        parts.calendars = &calendars;
        parts.accounts = &accounts;
        parts.preferences = &preferences;
        parts.addTask = [this](const Task &draft) { return changes.addTask(draft); };
        parts.saveTask = [this](const QString &id, const std::function<void(Task &)> &edit) {
            return changes.saveTask(id, edit);
        };
        // Looks the task up at the time of the call, so the form can see what was written to the
        // row after it opened, not just the copy it was given.
        parts.storedTask = [this](const QString &id) { return changes.liveTask(id); };
        // A fixed clock makes the form's default due predictable: with 1 March 09:00 as now, a
        // newly ticked due is 2 March 09:00, as newTaskStoresWhatWasEntered checks.
        parts.now = [] { return QDateTime(QDate(2027, 3, 1), QTime(9, 0)); };
        parts.showMessage = [this](QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) {
            shown.append({icon, title, text});
        };
        return parts;
    }

    // The live tasks of every calendar.
    QList<Task> live()
    {
        // Reads the two calendars made by the constructor, those of cal-a first. Rows marked as
        // deleted are not returned, so a moved or removed task does not count here.
        return tasks.getForCalendar(QStringLiteral("cal-a")) + tasks.getForCalendar(QStringLiteral("cal-b"));
    }
};

// Builds a task without inserting it, so a test can fill in more fields first. The uid differs
// from the id (t1 has t1-uid) because subtasks refer to their parent by uid; mixing the two up
// would show. The times are in UTC and do not depend on the zone of the run.
Task storedTask(const QString &id, const QString &title)
{
    Task task;
    task.id = id;
    task.uid = id + QStringLiteral("-uid");
    task.calendarId = QStringLiteral("cal-a");
    task.title = title;
    task.created = QDateTime(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc());
    task.lastModified = task.created;
    return task;
}

// Sorted so that a comparison does not depend on the order in which reminders come back from the
// database. Duplicates stay: offsets 30, 10, 30 give 10, 30, 30.
QList<int> storedMinutes(const Task &task)
{
    QList<int> minutes;
    for (const Reminder &reminder : task.reminders)
        minutes.append(reminder.minutesBefore);
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

} // namespace

// The tests that save build a Fixture, open the dialog on its parts, work the widgets by object
// name and then read the row back, so they check what was stored and not what the form believes.
// Qt Test takes a slot ending in _data as the source of rows for the slot of the same name and
// does not run it as a test.
class TestTaskFormDialog : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void listsTaskCalendars();
    void offsetLabels_data();
    void offsetLabels();
    void newTaskStoresWhatWasEntered();
    void refusesBlankTitleAndMissingCalendar();
    void priorityBuckets_data();
    void priorityBuckets();
    void reminderOffsetsAddAndRemove();
    void editKeepsIdentityAndRaisesSequence();
    void keptRemindersKeepTheirState();
    void fiftyReminders();
    void rowDeletedMeanwhileIsSavedAsNew();
    void completion_data();
    void completion();
    void weeklyTaskCompletedContinuesTheSeries();
    void moveToAnotherCalendarTakesTheSubtree();
    void failedMoveChangesNothing();
    void dateOnlyDueHoldsInEveryZone_data();
    void dateOnlyDueHoldsInEveryZone();
    void newReminderAndSubtask();
    void reminderListShowsWhatTheTaskHolds_data();
    void reminderListShowsWhatTheTaskHolds();
    void changedElsewhereToo_data();
    void changedElsewhereToo();
    void untouchedPartsYieldToElsewhere_data();
    void untouchedPartsYieldToElsewhere();
};

void TestTaskFormDialog::modes_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("itemType"); // of the edited task, or the new-item preset
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<bool>("priorityShown");

    QTest::newRow("new task") << false << "task" << "New Task" << "New task" << "Create task" << true;
    QTest::newRow("edit task") << true << "task" << "Edit Task" << "Edit task" << "Save changes" << true;
    QTest::newRow("new reminder") << false << "reminder" << "New Reminder" << "New reminder" << "Create reminder"
                                  << false;
    QTest::newRow("edit reminder") << true << "reminder" << "Edit Reminder" << "Edit reminder" << "Save changes"
                                   << false;
}

void TestTaskFormDialog::modes()
{
    QFETCH(bool, edit);
    QFETCH(QString, itemType);
    Fixture fixture;
    std::optional<Task> task;
    // Only the edit rows put a task in the database. For the others the optional stays empty,
    // which is what makes the form open for a new item.
    if (edit) {
        task = storedTask(QStringLiteral("t1"), QStringLiteral("Pay rent"));
        task->itemType = itemType;
        QVERIFY(fixture.tasks.insert(*task));
    }
    // In the edit rows the preset below is always Reminder, even for a plain task. A form that
    // wrongly obeyed it would show the reminder title and hide the priority in the "edit task"
    // row.
    TaskFormDialog dialog(fixture.parts(), task);
    // A preset on an edit form changes nothing.
    dialog.setItemType(itemType == QLatin1String("reminder") || edit ? TaskItemType::Reminder : TaskItemType::Task);
    QTEST(dialog.windowTitle(), "windowTitle");
    QFETCH(QString, heading);
    bool headingFound = false;
    // The heading is looked for by its text among all labels, so the test does not depend on where
    // it sits in the layout.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        headingFound = headingFound || label->text() == heading;
    QVERIFY(headingFound);
    QTEST(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->text(), "okText");
    // isHidden, not !isVisible: the dialog is never shown here, so isVisible would be false for
    // every child, while isHidden tells whether the form hid this one on purpose.
    QTEST(!child<QComboBox>(dialog, "priorityCombo")->isHidden(), "priorityShown");
    QCOMPARE(child<QCheckBox>(dialog, "dueCheck")->isHidden(), itemType == QLatin1String("reminder"));
}

void TestTaskFormDialog::listsTaskCalendars()
{
    Fixture fixture;
    // The component name is matched without regard to case, so "vtodo" makes a task calendar too.
    // The next two calendars must be left out, one for holding only events and one for being
    // hidden.
    QVERIFY(fixture.addCalendar(QStringLiteral("cal-lower"), QStringLiteral("Lower"), QStringLiteral("[\"vtodo\"]")));
    QVERIFY(fixture.addCalendar(QStringLiteral("cal-events"), QStringLiteral("Events"), QStringLiteral("[\"VEVENT\"]")));
    QVERIFY(fixture.addCalendar(QStringLiteral("cal-hidden"), QStringLiteral("Hidden"), QStringLiteral("[\"VTODO\"]"),
                                false));
    // The default is set to a marker instead of an id, which sends the form to the last used
    // calendar. That is cal-b, so a form that simply took the first entry, cal-a, would fail.
    QVERIFY(fixture.preferences.set(QStringLiteral("ui/lastUsedTaskCalendarId"), QStringLiteral("cal-b")));
    QVERIFY(fixture.preferences.set(QStringLiteral("ui/defaultTaskCalendarId"), QStringLiteral("__last_used__")));
    TaskFormDialog dialog(fixture.parts(), std::nullopt);
    auto *combo = child<QComboBox>(dialog, "calendarCombo");
    QStringList ids;
    for (int i = 0; i < combo->count(); ++i)
        ids.append(combo->itemData(i).toString());
    QCOMPARE(ids, (QStringList{QStringLiteral("cal-a"), QStringLiteral("cal-b"), QStringLiteral("cal-lower")}));
    QCOMPARE(combo->currentData().toString(), QStringLiteral("cal-b"));
    // An id that is not in the list leaves the selection as it was. Without that rule the combo
    // could end up with no calendar and the save with nowhere to go.
    dialog.setCalendarId(QStringLiteral("cal-events"));
    QCOMPARE(combo->currentData().toString(), QStringLiteral("cal-b"));
}

// A label names the largest unit that fits and drops the remainder: 90 minutes is 1 hour with 30
// left over, and 2000 is 1 day because 2000 / 1440 rounds down to 1. Such labels are not exact, so
// two different offsets can read the same.
void TestTaskFormDialog::offsetLabels_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "At due time";
    QTest::newRow("45") << 45 << "45 minutes before";
    QTest::newRow("90") << 90 << "1 hour before";
    QTest::newRow("150") << 150 << "2 hours before";
    QTest::newRow("2000") << 2000 << "1 day before";
    QTest::newRow("4320") << 4320 << "3 days before";
}

void TestTaskFormDialog::offsetLabels()
{
    QFETCH(int, minutes);
    QTEST(TaskFormDialog::reminderOffsetLabel(minutes), "label");
}

void TestTaskFormDialog::newTaskStoresWhatWasEntered()
{
    Fixture fixture;
    TaskFormDialog dialog(fixture.parts(), std::nullopt);
    // The surrounding spaces must be gone in the stored title and in the SUMMARY line alike.
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("  Call the bank  "));
    child<QComboBox>(dialog, "calendarCombo")->setCurrentIndex(1);
    // Split at the commas, trimmed, and stripped of empty parts: the blank between the two commas
    // and the one after the last comma give no category, which leaves Home and Work.
    child<QLineEdit>(dialog, "categoriesEdit")->setText(QStringLiteral(" Home , , Work,"));
    // Only the box is ticked and the picker is left alone, so the stored due shows the default,
    // one day after the fixed clock.
    child<QCheckBox>(dialog, "dueCheck")->setChecked(true);
    // Picks by position; the entry at index 2 is the one stored as priority 5.
    child<QComboBox>(dialog, "priorityCombo")->setCurrentIndex(2);
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QList<Task> stored = fixture.live();
    QCOMPARE(stored.size(), 1);
    const Task &task = stored.first();
    QCOMPARE(task.title, QStringLiteral("Call the bank"));
    QCOMPARE(task.calendarId, QStringLiteral("cal-b"));
    QCOMPARE(task.categories, (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    QCOMPARE(task.priority, 5);
    QCOMPARE(task.sequence, 0);
    QCOMPARE(task.syncStatus, SyncStatus::Pending);
    QVERIFY(!task.dueIsDateOnly);
    QCOMPARE(task.dueDate->toLocalTime(), QDateTime(QDate(2027, 3, 2), QTime(9, 0)));
    QVERIFY(!task.startDate);
    QVERIFY(task.rawIcalendar.contains(QLatin1String("SUMMARY:Call the bank")));
    // A successful save records the calendar it used, which is what a later form reads when the
    // default calendar is set to the last used one.
    QCOMPARE(fixture.preferences.get(QStringLiteral("ui/lastUsedTaskCalendarId"), QString()), QStringLiteral("cal-b"));
}

void TestTaskFormDialog::refusesBlankTitleAndMissingCalendar()
{
    {
        Fixture fixture;
        TaskFormDialog dialog(fixture.parts(), std::nullopt);
        // Spaces alone count as blank, because the title is trimmed before it is checked.
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("   "));
        pressOk(dialog);
        QCOMPARE(fixture.shown.size(), 1);
        QCOMPARE(fixture.shown.first().title, QStringLiteral("Title required"));
        // Rejected is also the value a QDialog starts with, so this says that the form was not
        // accepted, not that it was closed.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(fixture.live().isEmpty());
    }
    {
        Fixture fixture;
        // Both calendars go before the form is built, since the combo is filled from them. The
        // title is filled in below so that the missing calendar is the reason for the refusal and
        // not the title.
        QVERIFY(fixture.calendars.remove(QStringLiteral("cal-a")));
        QVERIFY(fixture.calendars.remove(QStringLiteral("cal-b")));
        TaskFormDialog dialog(fixture.parts(), std::nullopt);
        QCOMPARE(child<QComboBox>(dialog, "calendarCombo")->count(), 0);
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Orphan"));
        pressOk(dialog);
        QCOMPARE(fixture.shown.size(), 1);
        QCOMPARE(fixture.shown.first().title, QStringLiteral("No calendars"));
    }
}

// The form offers fewer priorities than the stored range has, so a save turns a value into that of
// its group: 2 and 3 become 1, 6 becomes 5 and 7 becomes 9. Zero is kept as it is.
void TestTaskFormDialog::priorityBuckets_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("saved");
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("6") << 6 << 5;
    QTest::newRow("7") << 7 << 9;
    QTest::newRow("0") << 0 << 0;
}

void TestTaskFormDialog::priorityBuckets()
{
    QFETCH(int, stored);
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Prioritised"));
    task.priority = stored;
    QVERIFY(fixture.tasks.insert(task));
    TaskFormDialog dialog(fixture.parts(), task);
    // Nothing is touched before OK: the change of value comes from the save itself, not from a
    // choice in the combo.
    pressOk(dialog);
    QTEST(fixture.tasks.getById(task.id)->priority, "saved");
}

void TestTaskFormDialog::reminderOffsetsAddAndRemove()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("With reminders"));
    task.dueDate = QDateTime(QDate(2027, 3, 5), QTime(10, 0));
    task.dueIsDateOnly = false;
    // The offset 30 is there twice on purpose. Stored duplicates survive a save that does not
    // concern them, although the form refuses to add an offset that is already listed.
    for (const int minutes : {30, 10, 30}) {
        Reminder reminder;
        reminder.minutesBefore = minutes;
        task.reminders.append(reminder);
    }
    QVERIFY(fixture.tasks.insert(task));
    {
        TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
        auto *presets = child<QComboBox>(dialog, "reminderPresetCombo");
        presets->setCurrentIndex(presets->findData(30));
        child<QPushButton>(dialog, "addReminderButton")->click(); // already listed: nothing
        // 1440 minutes, one day, is not listed yet and so is added. The three old reminders and
        // this one give 10, 30, 30, 1440.
        presets->setCurrentIndex(presets->findData(1440));
        child<QPushButton>(dialog, "addReminderButton")->click();
        pressOk(dialog);
        QCOMPARE(storedMinutes(*fixture.tasks.getById(task.id)), (QList<int>{10, 30, 30, 1440}));
    }
    {
        TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
        // The rows are in ascending order; the second is one of the 30-minute ones.
        QList<QAbstractButton *> removeButtons = dialog.findChildren<QAbstractButton *>(QStringLiteral("removeReminderButton"));
        // One row per reminder, with the two equal offsets each having their own.
        QCOMPARE(removeButtons.size(), 4);
        // Removing goes by offset and not by row: one click on either 30-minute row takes both
        // away, which leaves 10 and 1440.
        removeButtons.at(1)->click();
        pressOk(dialog);
        QCOMPARE(storedMinutes(*fixture.tasks.getById(task.id)), (QList<int>{10, 1440}));
    }
}

void TestTaskFormDialog::editKeepsIdentityAndRaisesSequence()
{
    Fixture fixture;
    Task parent = storedTask(QStringLiteral("p"), QStringLiteral("Parent"));
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Child"));
    task.parentTaskUid = parent.uid;
    task.sortOrder = 7;
    task.sequence = 4;
    task.href = QStringLiteral("/dav/t1.ics");
    task.etag = QStringLiteral("\"e1\"");
    task.syncStatus = SyncStatus::Synced;
    QVERIFY(fixture.tasks.insert(parent));
    QVERIFY(fixture.tasks.insert(task));
    // The form is given the task with etag e1 and sort order 7. The sync below stores e2 and 9, so
    // a save that wrote this whole copy back would undo the sync and fail the checks.
    TaskFormDialog dialog(fixture.parts(), task);
    dialog.setParentTaskUid(QString(), QString()); // presets never change an edited task
    // A sync writes the row after the form opened: what the form does not show stays.
    Task synced = *fixture.tasks.getById(task.id);
    synced.etag = QStringLiteral("\"e2\"");
    synced.sortOrder = 9;
    QVERIFY(fixture.tasks.update(synced));
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Child renamed"));
    pressOk(dialog);

    const Task saved = *fixture.tasks.getById(task.id);
    QCOMPARE(saved.title, QStringLiteral("Child renamed"));
    QCOMPARE(saved.uid, task.uid);
    QCOMPARE(saved.parentTaskUid, parent.uid);
    QCOMPARE(saved.itemType, QStringLiteral("task"));
    QCOMPARE(saved.created, task.created);
    // One save raises the sequence by exactly one, from 4 to 5, and the uid stays, so that other
    // copies can tell this is a newer version of the same task.
    QCOMPARE(saved.sequence, 5);
    QCOMPARE(saved.etag, QStringLiteral("\"e2\""));
    QCOMPARE(saved.sortOrder, 9);
    QCOMPARE(saved.href, task.href);
    // The row was Synced before; an edit has to mark it as Pending again so that the change is
    // still to be sent.
    QCOMPARE(saved.syncStatus, SyncStatus::Pending);
}

void TestTaskFormDialog::keptRemindersKeepTheirState()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Fired"));
    // Uses the real clock, unlike the form's fixed one, because the last check compares the new
    // trigger time with the real current time.
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-2);
    task.dueDate = past;
    task.dueIsDateOnly = false;
    Reminder fired;
    fired.id = QStringLiteral("r-fired");
    fired.minutesBefore = 10;
    fired.acknowledged = true;
    // Ten minutes before the due is 600 seconds, so the trigger time agrees with minutesBefore and
    // lies in the past like the due.
    fired.triggerTime = past.addSecs(-600);
    task.reminders = {fired};
    QVERIFY(fixture.tasks.insert(task));

    {
        // Saved with the due unchanged: the fired reminder is not announced again.
        TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Fired, renamed"));
        pressOk(dialog);
        const Task saved = *fixture.tasks.getById(task.id);
        QCOMPARE(saved.reminders.size(), 1);
        // The same id shows that the reminder was kept and not replaced by a fresh one, which
        // would have lost its acknowledged state.
        QCOMPARE(saved.reminders.first().id, fired.id);
        QVERIFY(saved.reminders.first().acknowledged);
    }
    {
        // The due moved into the future: the same reminder row fires again at its new time.
        TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
        auto *picker = child<DateTimePicker>(dialog, "duePicker");
        // With the due three days ahead the reminder falls ten minutes before that, still in the
        // future. Only such a move clears acknowledged; the rename above left it set.
        picker->setDateTime(QDateTime::currentDateTime().addDays(3));
        pressOk(dialog);
        const Task saved = *fixture.tasks.getById(task.id);
        QCOMPARE(saved.reminders.size(), 1);
        QCOMPARE(saved.reminders.first().id, fired.id);
        QVERIFY(!saved.reminders.first().acknowledged);
        QVERIFY(*saved.reminders.first().triggerTime > QDateTime::currentDateTimeUtc());
    }
}

// Guards against reminders being lost, merged or given each other's ids when a task has many of
// them. The offsets run from 7 to 350 in steps of 7, so each id can be worked out from its offset:
// 350 / 7 gives r50.
void TestTaskFormDialog::fiftyReminders()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t50"), QStringLiteral("Many nudges"));
    task.dueDate = QDateTime(QDate(2027, 4, 1), QTime(12, 0), QTimeZone::utc());
    task.dueIsDateOnly = false;
    QList<int> offsets;
    for (int i = 1; i <= 50; ++i) {
        Reminder reminder;
        reminder.id = QStringLiteral("r%1").arg(i);
        reminder.minutesBefore = i * 7;
        task.reminders.append(reminder);
        // Appended in ascending order, so the list can be compared directly with the sorted result
        // of storedMinutes.
        offsets.append(i * 7);
    }
    QVERIFY(fixture.tasks.insert(task));
    TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const Task saved = *fixture.tasks.getById(task.id);
    QCOMPARE(storedMinutes(saved), offsets);
    QCOMPARE(saved.reminders.size(), 50);
    for (const Reminder &reminder : saved.reminders)
        QCOMPARE(reminder.id, QStringLiteral("r%1").arg(reminder.minutesBefore / 7));
}

void TestTaskFormDialog::rowDeletedMeanwhileIsSavedAsNew()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Going"));
    task.itemType = QStringLiteral("reminder");
    task.dueDate = QDateTime(QDate(2027, 3, 5), QTime(10, 0));
    task.dueIsDateOnly = false;
    QVERIFY(fixture.tasks.insert(task));
    TaskFormDialog dialog(fixture.parts(), task);
    // Removed after the form has opened, so at save time there is no row left to edit. The form
    // then adds the task instead of failing, and what the user typed is not lost.
    QVERIFY(fixture.tasks.remove(task.id));
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Kept"));
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<Task> live = fixture.live();
    QCOMPARE(live.size(), 1);
    QVERIFY(live.first().id != task.id);
    QCOMPARE(live.first().title, QStringLiteral("Kept"));
    // The type comes from the task the form was opened with, as no preset was given here. The
    // sequence, by contrast, starts again at 0 because this is a new task with a new id.
    QCOMPARE(live.first().itemType, QStringLiteral("reminder"));
    QCOMPARE(live.first().sequence, 0);
}

// The form has only a tick box for completion, so the finer states do not survive a save without a
// tick: in-process and cancelled both end as needs-action. A tick on a task that was already
// completed must not move its completion time.
void TestTaskFormDialog::completion_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("hadCompletedDate");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("savedStatus");
    QTest::newRow("in-process unticked") << "in-process" << false << false << "needs-action";
    QTest::newRow("cancelled unticked") << "cancelled" << false << false << "needs-action";
    QTest::newRow("completed keeps its time") << "completed" << true << true << "completed";
    QTest::newRow("completed unticked") << "completed" << true << false << "needs-action";
    QTest::newRow("ticked now") << "needs-action" << false << true << "completed";
}

void TestTaskFormDialog::completion()
{
    QFETCH(QString, status);
    QFETCH(bool, hadCompletedDate);
    QFETCH(bool, tick);
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Done?"));
    task.status = status;
    const QDateTime completedAt(QDate(2027, 2, 1), QTime(12, 0), QTimeZone::utc());
    if (hadCompletedDate)
        task.completedDate = completedAt;
    QVERIFY(fixture.tasks.insert(task));
    TaskFormDialog dialog(fixture.parts(), task);
    // Only "completed" shows as ticked. For the rows where tick equals this state the next line
    // changes nothing, and the save alone decides the status.
    QCOMPARE(child<QCheckBox>(dialog, "completedCheck")->isChecked(), status == QLatin1String("completed"));
    child<QCheckBox>(dialog, "completedCheck")->setChecked(tick);
    pressOk(dialog);
    const Task saved = *fixture.tasks.getById(task.id);
    QTEST(saved.status, "savedStatus");
    QCOMPARE(saved.percentComplete, tick ? 100 : 0);
    // The completion date goes together with the tick: it is there when ticked and removed when
    // not, even if the task had one before.
    QCOMPARE(saved.completedDate.has_value(), tick);
    // The row "ticked now" has no earlier time to compare with, so for it only the presence of a
    // date is checked.
    if (tick && hadCompletedDate)
        QCOMPARE(*saved.completedDate, completedAt);
}

// Completing a recurring task moves it on instead of closing it: the weekly rule takes the due
// from 3 March 18:00 to 10 March 18:00 and the task is open again. The new title typed in the same
// form must be kept by that step.
void TestTaskFormDialog::weeklyTaskCompletedContinuesTheSeries()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Water plants"));
    task.dueDate = QDateTime(QDate(2027, 3, 3), QTime(18, 0));
    task.dueIsDateOnly = false;
    task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
    task.sequence = 2;
    QVERIFY(fixture.tasks.insert(task));
    TaskFormDialog dialog(fixture.parts(), task);
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Water the plants"));
    child<QCheckBox>(dialog, "completedCheck")->setChecked(true);
    pressOk(dialog);
    const Task saved = *fixture.tasks.getById(task.id);
    QCOMPARE(saved.title, QStringLiteral("Water the plants"));
    QCOMPARE(saved.status, QStringLiteral("needs-action"));
    QVERIFY(!saved.completedDate);
    QCOMPARE(saved.dueDate->toLocalTime(), QDateTime(QDate(2027, 3, 10), QTime(18, 0)));
    QCOMPARE(saved.recurrenceRule, task.recurrenceRule);
    // The edit and the step to the next date count as one change: the sequence goes from 2 to 3,
    // not to 4.
    QCOMPARE(saved.sequence, 3);
}

void TestTaskFormDialog::moveToAnotherCalendarTakesTheSubtree()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Project"));
    task.href = QStringLiteral("/dav/a/t1.ics");
    task.etag = QStringLiteral("\"e1\"");
    task.syncStatus = SyncStatus::Synced;
    Task subtask = storedTask(QStringLiteral("s1"), QStringLiteral("Step"));
    // The link is the parent's uid, not its id. The move gives the parent a new row in the other
    // calendar, so the link holds only because the uid stays the same.
    subtask.parentTaskUid = task.uid;
    subtask.href = QStringLiteral("/dav/a/s1.ics");
    subtask.syncStatus = SyncStatus::Synced;
    QVERIFY(fixture.tasks.insert(task));
    QVERIFY(fixture.tasks.insert(subtask));

    TaskFormDialog dialog(fixture.parts(), task);
    // Unlike the type and the parent, the calendar may be set on a form that edits a task. It has
    // the effect of the user choosing another entry in the combo.
    dialog.setCalendarId(QStringLiteral("cal-b"));
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // getById also returns a row marked as deleted, while getForCalendar below leaves it out. The
    // old row has to remain, Pending, so that the deletion can still reach the server.
    const Task old = *fixture.tasks.getById(task.id);
    QVERIFY(old.deletedAt);
    QCOMPARE(old.syncStatus, SyncStatus::Pending);
    QVERIFY(fixture.tasks.getForCalendar(QStringLiteral("cal-a")).isEmpty());
    const QList<Task> moved = fixture.tasks.getForCalendar(QStringLiteral("cal-b"));
    QCOMPARE(moved.size(), 2);
    for (const Task &row : moved) {
        // The href and etag describe the copy in the old calendar. In the new one the task has not
        // been uploaded yet, so both must be empty.
        QVERIFY(row.href.isEmpty());
        QVERIFY(row.etag.isEmpty());
        QCOMPARE(row.syncStatus, SyncStatus::Pending);
        if (row.title == QLatin1String("Step"))
            QCOMPARE(row.parentTaskUid, task.uid);
        else
            QCOMPARE(row.uid, task.uid);
    }
}

void TestTaskFormDialog::failedMoveChangesNothing()
{
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Project"));
    Task subtask = storedTask(QStringLiteral("s1"), QStringLiteral("Step"));
    subtask.parentTaskUid = task.uid;
    QVERIFY(fixture.tasks.insert(task));
    // Both rows must go in before the trigger is created, since it refuses any insert of a task
    // titled Step, this one included.
    QVERIFY(fixture.tasks.insert(subtask));
    // The second insert into the new calendar (the subtask) is refused.
    QVERIFY(fixture.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tasks WHEN NEW.title = 'Step' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    TaskFormDialog dialog(fixture.parts(), task);
    dialog.setCalendarId(QStringLiteral("cal-b"));
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Project moved"));
    pressOk(dialog);
    // The form stays open with the typed title, so the user can try again. The single message also
    // shows that the failure is reported once and not for each task of the subtree.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fixture.shown.size(), 1);
    QCOMPARE(fixture.shown.first().title, QStringLiteral("Database Error"));
    QCOMPARE(child<QLineEdit>(dialog, "titleEdit")->text(), QStringLiteral("Project moved"));
    QCOMPARE(fixture.tasks.getForCalendar(QStringLiteral("cal-a")).size(), 2);
    // The parent's insert into cal-b had already succeeded when the subtask was refused. An empty
    // calendar shows that it was rolled back, and the unchanged count in cal-a that the old rows
    // were not marked as deleted.
    QVERIFY(fixture.tasks.getForCalendar(QStringLiteral("cal-b")).isEmpty());
    QCOMPARE(fixture.tasks.getById(task.id)->title, QStringLiteral("Project"));
}

// One zone on either side of UTC, because mistakes show in opposite directions. Midnight UTC on 10
// March is still 9 March in Los Angeles when read as local time, and local midnight on 10 March in
// Auckland is 9 March when converted to UTC.
void TestTaskFormDialog::dateOnlyDueHoldsInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
    QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
}

void TestTaskFormDialog::dateOnlyDueHoldsInEveryZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray earlier = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    // TZ belongs to the whole process, and a failing QCOMPARE returns from the function early. The
    // guard restores the zone on every way out, so the tests that follow run in the zone they
    // expect.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", earlier);
        tzset();
    });
    // Makes sure that Qt has picked up the new zone; otherwise both rows would quietly test the
    // same one.
    QCOMPARE(QTimeZone::systemTimeZoneId(), zone);

    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Dentist"));
    // As a server sends it: the date at 00:00 UTC.
    task.dueDate = QDateTime(QDate(2027, 3, 10), QTime(0, 0), QTimeZone::utc());
    // The flag says that only the date counts. Without it the same value would be an instant, and
    // its date would depend on the zone.
    task.dueIsDateOnly = true;
    task.startDate = QDateTime(QDate(2027, 3, 8), QTime(0, 0), QTimeZone::utc());
    task.startIsDateOnly = true;
    // The UNTIL carries a time although the due is a plain date. iCalendar wants both of the same
    // kind, so the save cuts 20270331T090000Z down to 20270331.
    task.recurrenceRule = QStringLiteral("FREQ=WEEKLY;UNTIL=20270331T090000Z");
    QVERIFY(fixture.tasks.insert(task));

    TaskFormDialog dialog(fixture.parts(), task);
    QCOMPARE(child<DateTimePicker>(dialog, "duePicker")->date(), QDate(2027, 3, 10));
    QCOMPARE(child<DateTimePicker>(dialog, "startPicker")->date(), QDate(2027, 3, 8));
    pressOk(dialog);
    const Task saved = *fixture.tasks.getById(task.id);
    QVERIFY(saved.dueIsDateOnly);
    QCOMPARE(saved.dueDate->toUTC(), QDateTime(QDate(2027, 3, 10), QTime(0, 0), QTimeZone::utc()));
    QCOMPARE(saved.startDate->toUTC(), QDateTime(QDate(2027, 3, 8), QTime(0, 0), QTimeZone::utc()));
    // UNTIL follows the date-only due.
    QCOMPARE(saved.recurrenceRule, QStringLiteral("FREQ=WEEKLY;UNTIL=20270331"));
}

void TestTaskFormDialog::newReminderAndSubtask()
{
    Fixture fixture;
    {
        TaskFormDialog dialog(fixture.parts(), std::nullopt);
        dialog.setItemType(TaskItemType::Reminder);
        // The second call is deliberate: the preset brings a reminder at the due time with it, and
        // repeating it must not add another. The check for a single offset 0 below covers this.
        dialog.setItemType(TaskItemType::Reminder);
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Stretch"));
        pressOk(dialog);
        const QList<Task> live = fixture.live();
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().itemType, QStringLiteral("reminder"));
        // A reminder has no box for the due, so the form must supply one itself, with a time of
        // day.
        QVERIFY(live.first().dueDate);
        QVERIFY(!live.first().dueIsDateOnly);
        QCOMPARE(storedMinutes(live.first()), QList<int>{0});
    }
    {
        TaskFormDialog dialog(fixture.parts(), std::nullopt);
        // The line break and the run of spaces become single spaces, and the title is cut after 39
        // characters, so that it has 40 with the ellipsis.
        dialog.setParentTaskUid(QStringLiteral("parent-uid"),
                                QStringLiteral("Plan the   move\nto Berlin: boxes, van, keys and the new lease papers"));
        dialog.setCalendarId(QStringLiteral("cal-b"));
        // The user cannot choose a calendar for a subtask, which belongs with its parent. The call
        // above still works, so the caller has to pass the parent's calendar.
        QVERIFY(!child<QComboBox>(dialog, "calendarCombo")->isEnabled());
        // The form names its parent, on one line and shortened.
        const QString parent = QStringLiteral("Plan the move to Berlin: boxes, van, ke\u2026");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Subtask of \"%1\"").arg(parent));
        bool headed = false;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            headed = headed || label->text() == QStringLiteral("New subtask of \"%1\"").arg(parent);
        QVERIFY(headed);
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Sub"));
        pressOk(dialog);
        const QList<Task> inB = fixture.tasks.getForCalendar(QStringLiteral("cal-b"));
        QCOMPARE(inB.size(), 1);
        QCOMPARE(inB.first().parentTaskUid, QStringLiteral("parent-uid"));
        QCOMPARE(inB.first().itemType, QStringLiteral("task"));
    }
}


void TestTaskFormDialog::reminderListShowsWhatTheTaskHolds_data()
{
    QTest::addColumn<QList<int>>("minutes");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none") << QList<int>() << QStringList{QStringLiteral("No reminders")};
    QTest::newRow("ten minutes") << QList<int>{10} << QStringList{QStringLiteral("10 minutes before")};
    // Stored with the longer offset first to show that the list sorts by offset and does not
    // follow the stored order.
    QTest::newRow("two") << QList<int>{1440, 10}
                         << QStringList{QStringLiteral("10 minutes before"), QStringLiteral("1 day before")};
}

// The reminder list of a shown Edit Task form names what the task holds, each line once. The
// form is built and run as the main window does, from within the running event loop, where rows
// handed to deleteLater outlive the form's own loop.
void TestTaskFormDialog::reminderListShowsWhatTheTaskHolds()
{
    QFETCH(QList<int>, minutes);
    QFETCH(QStringList, shown);
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Call the garage"));
    task.dueDate = QDateTime(QDate(2027, 3, 2), QTime(17, 0), QTimeZone::utc());
    for (const int offset : std::as_const(minutes)) {
        Reminder reminder;
        reminder.minutesBefore = offset;
        task.reminders.append(reminder);
    }
    QVERIFY(fixture.tasks.insert(task));

    // Labels with other texts are ignored, so the rest of the form does not matter. A text missing
    // from this list would go unnoticed, so a new data row needs its labels here as well.
    const QStringList reminderTexts = {QStringLiteral("No reminders"), QStringLiteral("10 minutes before"),
                                       QStringLiteral("1 day before")};
    QStringList visible;
    // Tells a window that was never exposed from a form that shows no matching label; both would
    // leave the list of texts empty.
    bool ran = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
        // A timer of zero fires only once an event loop runs again, here the one inside exec(), so
        // this code meets the dialog already open.
        QTimer::singleShot(0, &dialog, [&] {
            if (QTest::qWaitForWindowExposed(&dialog)) {
                for (const QLabel *label : dialog.findChildren<QLabel *>()) {
                    // isVisible is right here because the dialog is really on screen. An old row
                    // that waits for deletion but still shows would be counted, and its text would
                    // then appear twice.
                    if (label->isVisible() && reminderTexts.contains(label->text()))
                        visible.append(label->text());
                }
                ran = true;
            }
            // Outside the if on purpose: exec() would never return if the window was not exposed
            // and nothing closed it.
            dialog.reject();
        });
        dialog.exec();
        outer.quit();
    });
    outer.exec();
    QVERIFY(ran);
    QCOMPARE(visible, shown);
}

void TestTaskFormDialog::changedElsewhereToo_data()
{
    QTest::addColumn<QString>("theirTitle");  // what a sync stored meanwhile
    QTest::addColumn<int>("answer");  // to the question; NoButton: no question is expected
    QTest::addColumn<QString>("storedTitle");  // empty: nothing written, the form stays open
    QTest::newRow("kept mine") << "Renew passport (theirs)" << int(QMessageBox::Yes) << "Renew passport (mine)";
    QTest::newRow("kept theirs") << "Renew passport (theirs)" << int(QMessageBox::No) << "Renew passport (theirs)";
    QTest::newRow("back to the form") << "Renew passport (theirs)" << int(QMessageBox::Cancel) << "";
    // The title is the same as when the form opened, so there is no conflict and no question,
    // although the sync changed the description and the priority.
    QTest::newRow("not changed there") << "Renew passport" << int(QMessageBox::NoButton) << "Renew passport (mine)";
}

// A save writes only what the user changed, over the task as stored at save time: what a sync
// wrote meanwhile stays, and where it changed a field the user changed too, the user chooses.
void TestTaskFormDialog::changedElsewhereToo()
{
    QFETCH(QString, theirTitle);
    QFETCH(int, answer);
    QFETCH(QString, storedTitle);
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("Renew passport"));
    task.priority = 5;
    task.description = QStringLiteral("Photos first");
    QVERIFY(fixture.tasks.insert(task));
    PortQuestions questions{QMessageBox::StandardButton(answer)};
    const QStringList &asked = questions.asked;

    // The form is opened on the row as stored before the sync, which gives it the state to tell
    // the user's changes from those made elsewhere.
    TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Renew passport (mine)"));
    child<QLineEdit>(dialog, "categoriesEdit")->setText(QStringLiteral("Errands"));
    Task synced = *fixture.tasks.getById(task.id);
    synced.title = theirTitle;
    // The description and the priority change only here, and the categories only in the form. None
    // of them is a conflict; the title alone is changed on both sides.
    synced.description = QStringLiteral("Photos first, then the form");
    synced.priority = 1;
    QVERIFY(fixture.tasks.update(synced));
    pressOk(dialog);

    const Task saved = *fixture.tasks.getById(task.id);
    QCOMPARE(asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
    if (!asked.isEmpty()) {
        QVERIFY2(asked.first().startsWith(QStringLiteral("Changed elsewhere|")), qPrintable(asked.first()));
        // The question names the fields in conflict. The colon before and the full stop after make
        // sure that Title is the only one listed.
        QVERIFY2(asked.first().contains(QStringLiteral(": Title.")), qPrintable(asked.first()));
    }
    // Checked before the branch because it holds for every answer: even keeping one's own title
    // must not bring back the old description or priority.
    QCOMPARE(saved.description, QStringLiteral("Photos first, then the form"));
    QCOMPARE(saved.priority, 1);
    if (storedTitle.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(saved.title, theirTitle);
        // Going back to the form writes nothing at all, not even the categories, which were in no
        // conflict.
        QVERIFY(saved.categories.isEmpty());
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(saved.title, storedTitle);
    QCOMPARE(saved.categories, QStringList{QStringLiteral("Errands")});
}

void TestTaskFormDialog::untouchedPartsYieldToElsewhere_data()
{
    QTest::addColumn<int>("theirPriority");  // what a sync stored meanwhile
    QTest::addColumn<bool>("theyCompleted");
    QTest::addColumn<int>("pickedPriority");  // -1: the user leaves the priority as shown
    QTest::addColumn<int>("answer");  // NoButton: no question is expected
    QTest::addColumn<int>("savedPriority");
    QTest::addColumn<QString>("savedStatus");
    const int none = int(QMessageBox::NoButton);
    // The 3 stored elsewhere stays 3. It is not rounded to 1, the value of its group in the form,
    // because the user did not touch the priority.
    QTest::newRow("priority set there") << 3 << false << -1 << none << 3 << "needs-action";
    // The priority 2 is what the task already had, so nobody changed it and it is saved as the
    // form shows it, as 1. The completion does come from elsewhere and is kept.
    QTest::newRow("completed there") << 2 << true << -1 << none << 1 << "completed";
    QTest::newRow("priority set here too, mine kept") << 3 << false << 5 << int(QMessageBox::Yes) << 5
                                                      << "needs-action";
    QTest::newRow("priority set here too, theirs kept") << 3 << false << 5 << int(QMessageBox::No) << 3
                                                        << "needs-action";
}

// The form shows a priority of 2 as High and an in-process task as not completed. A priority or
// completion the user leaves as shown is no change of the user's: one a sync stored meanwhile
// stays without a question; one stored nowhere else is saved as the form shows it.
void TestTaskFormDialog::untouchedPartsYieldToElsewhere()
{
    QFETCH(int, theirPriority);
    QFETCH(bool, theyCompleted);
    QFETCH(int, pickedPriority);
    QFETCH(int, answer);
    Fixture fixture;
    Task task = storedTask(QStringLiteral("t1"), QStringLiteral("File taxes"));
    task.priority = 2;
    task.status = QStringLiteral("in-process");
    // Ends as 0 when the task is saved as not completed, and as 100 when it was completed
    // elsewhere, so the 40 survives in neither case.
    task.percentComplete = 40;
    QVERIFY(fixture.tasks.insert(task));
    PortQuestions questions{QMessageBox::StandardButton(answer)};

    TaskFormDialog dialog(fixture.parts(), *fixture.tasks.getById(task.id));
    // The stored 2 is shown as the entry with the value 1. This difference must not be taken for a
    // choice of the user's.
    QCOMPARE(child<QComboBox>(dialog, "priorityCombo")->currentData().toInt(), 1);
    child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("File the taxes"));
    if (pickedPriority >= 0) {
        QComboBox *priority = child<QComboBox>(dialog, "priorityCombo");
        // Found by its value and not by position. With 5 picked here and 3 stored elsewhere, both
        // differ from the original 2, which is what leads to the question.
        priority->setCurrentIndex(priority->findData(pickedPriority));
    }
    const QDateTime completedAt(QDate(2027, 2, 27), QTime(16, 0), QTimeZone::utc());
    Task synced = *fixture.tasks.getById(task.id);
    synced.priority = theirPriority;
    if (theyCompleted) {
        synced.status = QStringLiteral("completed");
        synced.percentComplete = 100;
        synced.completedDate = completedAt;
    }
    QVERIFY(fixture.tasks.update(synced));
    pressOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(questions.asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
    if (!questions.asked.isEmpty())
        QVERIFY2(questions.asked.first().contains(QStringLiteral(": Priority.")), qPrintable(questions.asked.first()));
    const Task saved = *fixture.tasks.getById(task.id);
    QCOMPARE(saved.title, QStringLiteral("File the taxes"));
    QTEST(saved.priority, "savedPriority");
    QTEST(saved.status, "savedStatus");
    QCOMPARE(saved.percentComplete, theyCompleted ? 100 : 0);
    // An absent date becomes an invalid QDateTime, which equals the default one, so one comparison
    // covers both the completed row and the open ones.
    QCOMPARE(saved.completedDate.value_or(QDateTime()), theyCompleted ? completedAt : QDateTime());
}

// The class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included below, after the class definition.
CALENDAR_TEST_MAIN(TestTaskFormDialog)
#include "tst_taskformdialog.moc"
