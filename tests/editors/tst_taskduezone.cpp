/*
 * Checks that a timed due keeps its instant while the machine's zone changes between entry,
 * display and save. A data row enters a due at home through the form, a drop or addTask, and the
 * stored row and its DUE line are compared with one UTC instant. The same task is then opened and
 * saved away, and again back home. A second test plants local text without an offset in the table.
 * The zone is set before any local time is built, because Qt::LocalTime follows it.
 */
#include "app/calendarchanges.h"
#include "app/viewsettings.h"
#include "editors/taskformdialog.h"
#include "model/task.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/dialogchildren.h"
#include "support/machinezone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"
#include "views/taskdrop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimeZone>

// A timed due or start names an instant: the zone the machine is in when it is entered, shown or
// saved again never moves it, and the stored column and the task's DUE agree on it.

namespace {

// The repositories take their connection from db and changes points at the repositories, so the
// member order matters: members are built in declaration order and destroyed in reverse, which
// keeps db alive longest.
struct Fixture
{
    TempDatabase db;
    AccountRepository accounts{db.database()};
    CalendarRepository calendars{db.database()};
    TaskRepository tasks{db.database()};
    EventRepository events{db.database()};
    FilterRuleRepository filterRules{db.database()};
    PreferencesRepository preferences{db.database()};
    CalendarChanges changes{CalendarStores{&events, &tasks, &calendars, &accounts, &filterRules}, nullptr};

    Fixture()
    {
        Account account;
        account.id = QStringLiteral("acct");
        account.name = QStringLiteral("Home");
        account.type = AccountKind::Velmora;
        accounts.insert(account);
        Calendar calendar;
        calendar.id = QStringLiteral("cal");
        calendar.name = QStringLiteral("Tasks");
        calendar.accountId = account.id;
        calendar.url = QStringLiteral("local://calendar/cal");
        calendar.supportedComponents = QStringLiteral("[\"VTODO\"]");
        calendars.insert(calendar);
    }

    // The callbacks capture this and the pointers lead to members, so a dialog must not outlive
    // its fixture. The fixed clock is built as local time on each call and so follows the zone set
    // at that moment.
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
        parts.now = [] { return QDateTime(QDate(2027, 9, 1), QTime(9, 0)); };
        parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &, const QString &) {};
        return parts;
    }

    // Returns an empty Task both for no row and for several, so a save that made a second copy
    // fails the callers' checks instead of passing on one of the copies.
    Task only()
    {
        const QList<Task> live = tasks.getForCalendar(QStringLiteral("cal"));
        return live.size() == 1 ? live.first() : Task();
    }

    // The name goes into the SQL as text because a column name cannot be a bound value. Without a
    // WHERE clause the result is clear only while the table holds one row.
    QString column(const char *name)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM tasks").arg(QLatin1String(name))).toString();
    }
};

// Opens the stored task in the form and saves it without changing anything.
void saveUnchanged(Fixture &fixture)
{
    TaskFormDialog dialog(fixture.parts(), fixture.only());
    pressOk(dialog);
}

// Skips the leading CRLF and stops before the next carriage return, giving for example
// DUE:20270905T120900Z. Parameters stay in the result, so a DUE with a TZID does not match the
// expected UTC form. A task without a DUE gives a null string.
QString dueLine(const Task &task)
{
    const qsizetype at = task.rawIcalendar.indexOf(QLatin1String("\r\nDUE"));
    return at < 0 ? QString() : task.rawIcalendar.mid(at + 2, task.rawIcalendar.indexOf(u'\r', at + 2) - at - 2);
}

} // namespace

class TestTaskDueZone : public QObject
{
    Q_OBJECT

private slots:
    void timedDueStaysPutAcrossZones_data();
    void timedDueStaysPutAcrossZones();
    void localTextOfEarlierVersionsReadsAsBefore();
};

void TestTaskDueZone::timedDueStaysPutAcrossZones_data()
{
    QTest::addColumn<QString>("entry"); // how the due is set: "form", "drop" or "quick add" (UTC)
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("away");
    QTest::addColumn<QDateTime>("due"); // the wall time entered at home
    QTest::addColumn<QDateTime>("shownAway");

    // Santiago is at UTC-3 on this date, so 09:09 is 12:09 UTC and 21:09 in Tokyo.
    const QDateTime santiago(QDate(2027, 9, 5), QTime(9, 9));
    QTest::newRow("form, Santiago to Tokyo") << "form" << QByteArray("America/Santiago") << QByteArray("Asia/Tokyo")
                                             << santiago << QDateTime(QDate(2027, 9, 5), QTime(21, 9));
    // New York is already on summer time on this date and Berlin is not: 08:00 at UTC-4 is 12:00
    // UTC and 13:00 at UTC+1. The gap is five hours, not the usual six.
    QTest::newRow("form, New York to Berlin")
        << "form" << QByteArray("America/New_York") << QByteArray("Europe/Berlin")
        << QDateTime(QDate(2027, 3, 20), QTime(8, 0)) << QDateTime(QDate(2027, 3, 20), QTime(13, 0));
    // Crosses midnight: 07:30 on 1 June in Tokyo is 22:30 UTC on 31 May, which is 12:30 that day
    // in Honolulu.
    QTest::newRow("form, Tokyo to Honolulu") << "form" << QByteArray("Asia/Tokyo") << QByteArray("Pacific/Honolulu")
                                             << QDateTime(QDate(2027, 6, 1), QTime(7, 30))
                                             << QDateTime(QDate(2027, 5, 31), QTime(12, 30));
    QTest::newRow("drop, Santiago to Tokyo") << "drop" << QByteArray("America/Santiago") << QByteArray("Asia/Tokyo")
                                             << santiago << QDateTime(QDate(2027, 9, 5), QTime(21, 9));
    QTest::newRow("quick add, Santiago to Tokyo") << "quick add" << QByteArray("America/Santiago")
                                                  << QByteArray("Asia/Tokyo") << santiago
                                                  << QDateTime(QDate(2027, 9, 5), QTime(21, 9));
}

void TestTaskDueZone::timedDueStaysPutAcrossZones()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, away);
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, shownAway);

    MachineZone machine(home);
    // The home zone is named explicitly, so the expected value does not depend on the machine's
    // clock, which the test switches.
    const QDateTime instant = QDateTime(due.date(), due.time(), QTimeZone(home)).toUTC();
    const QString expectedDue = QStringLiteral("DUE:") + instant.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    Fixture fixture;

    if (entry == u"form") {
        TaskFormDialog dialog(fixture.parts(), std::nullopt);
        child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Flight"));
        child<QCheckBox>(dialog, "dueCheck")->setChecked(true);
        auto *picker = child<DateTimePicker>(dialog, "duePicker");
        picker->setAllDay(false);
        picker->setDateTime(QDateTime(due.date(), due.time(), Qt::LocalTime));
        pressOk(dialog);
    } else {
        Task task;
        task.calendarId = QStringLiteral("cal");
        task.title = QStringLiteral("Flight");
        // Quick add hands over a UTC instant. A drop starts from a task without a due, so the due
        // checked below can only come from the drop.
        if (entry == u"quick add") {
            task.dueDate = instant;
            task.dueIsDateOnly = false;
        }
        QVERIFY(!fixture.changes.addTask(task).isEmpty());
        if (entry == u"drop") {
            QVERIFY(fixture.preferences.set(QStringLiteral("ui/taskDropAction"), QStringLiteral("due")));
            ViewSettings settings(&fixture.preferences);
            ViewActionContext context;
            context.changes = &fixture.changes;
            context.settings = &settings;
            // A drop on a time slot: the slot's local wall time.
            handleTaskDrop(context, fixture.only().id, QDateTime(due.date(), due.time(), Qt::LocalTime), false,
                           QPoint(), nullptr);
        }
    }
    Task stored = fixture.only();
    QVERIFY(stored.dueDate);
    QVERIFY(!stored.dueIsDateOnly);
    QCOMPARE(stored.dueDate->toUTC(), instant);
    QCOMPARE(dueLine(stored), expectedDue);

    // Away, the form shows the due on the local clock there, and an unchanged save keeps it.
    machine.set(away);
    // Read from the database again, since the stored text must give the same instant when it is
    // parsed under the new zone.
    QCOMPARE(fixture.only().dueDate->toUTC(), instant);
    {
        TaskFormDialog dialog(fixture.parts(), fixture.only());
        const auto *picker = child<DateTimePicker>(dialog, "duePicker");
        QCOMPARE(picker->date(), shownAway.date());
        QCOMPARE(picker->time(), shownAway.time());
        pressOk(dialog);
    }
    stored = fixture.only();
    QCOMPARE(stored.dueDate->toUTC(), instant);
    QCOMPARE(dueLine(stored), expectedDue);

    // Back home it is where it was entered, after one more unchanged save too.
    machine.set(home);
    QCOMPARE(fixture.only().dueDate->toLocalTime(), QDateTime(due.date(), due.time(), Qt::LocalTime));
    saveUnchanged(fixture);
    stored = fixture.only();
    QCOMPARE(stored.dueDate->toUTC(), instant);
    QCOMPARE(dueLine(stored), expectedDue);
}

void TestTaskDueZone::localTextOfEarlierVersionsReadsAsBefore()
{
    // Earlier versions stored a due entered in the form as a local wall time without an offset;
    // such a row is still read as that wall time on the machine's clock, and a save that keeps it
    // keeps its text.
    MachineZone machine("Asia/Tokyo");
    Fixture fixture;
    Task task;
    task.calendarId = QStringLiteral("cal");
    task.title = QStringLiteral("Old");
    QVERIFY(!fixture.changes.addTask(task).isEmpty());
    QVERIFY(fixture.db.exec(QStringLiteral("UPDATE tasks SET due_date = '2027-09-05T09:09:00', due_is_date_only = 0")));
    QCOMPARE(fixture.only().dueDate->toLocalTime(), QDateTime(QDate(2027, 9, 5), QTime(9, 9), Qt::LocalTime));
    saveUnchanged(fixture);
    // Compares the text and not the instant: 09:09 in Tokyo rewritten as 00:09 UTC would name the
    // same moment and still fail.
    QCOMPARE(fixture.column("due_date"), QStringLiteral("2027-09-05T09:09:00"));
}

CALENDAR_TEST_MAIN(TestTaskDueZone)
#include "tst_taskduezone.moc"
