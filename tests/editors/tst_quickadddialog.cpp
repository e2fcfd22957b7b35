// test-env: TZ=America/Los_Angeles
#include "app/calendarchanges.h"
#include "app/quickadd.h"
#include "app/viewsettings.h"
#include "editors/quickadddialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "theme/theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>

namespace {

// Monday 1 March 2027, 09:00 in Los Angeles.
const QDateTime kNow(QDate(2027, 3, 1), QTime(9, 0));

// A real database with one calendar for events and tasks (unless `withCalendar` is false), the
// writer over it and a 24-hour clock.
struct Fixture
{
    // Members are built top to bottom and destroyed bottom to top, so the database must stay
    // first: each repository below takes its handle while being built, and the dialog goes before
    // everything it points to.
    TempDatabase db;
    AccountRepository accounts{db.database()};
    CalendarRepository calendars{db.database()};
    TaskRepository tasks{db.database()};
    EventRepository events{db.database()};
    FilterRuleRepository filterRules{db.database()};
    PreferencesRepository preferences{db.database()};
    // Takes the addresses of repositories, so it must be declared after all of them. The null
    // second argument means there is no undo stack.
    CalendarChanges changes{CalendarStores{&events, &tasks, &calendars, &accounts, &filterRules}, nullptr};
    // Held by pointer because both are built in the constructor's body, once the preference and
    // the calendar rows they work with are stored.
    std::unique_ptr<ViewSettings> settings;
    std::unique_ptr<QuickAddDialog> dialog;

    explicit Fixture(bool withCalendar = true)
    {
        // Written before ViewSettings is built over the same repository, so the format is there
        // whenever it is read. The expected previews depend on it: 1pm must show as 13:00.
        preferences.set(QStringLiteral("ui/timeFormat"), QStringLiteral("24"));
        settings = std::make_unique<ViewSettings>(&preferences);
        // The account goes in before the calendar that names it in accountId.
        if (withCalendar) {
            Account account;
            account.id = QStringLiteral("acct");
            account.name = QStringLiteral("Home");
            account.type = AccountKind::Velmora;
            accounts.insert(account);
            Calendar calendar;
            calendar.id = QStringLiteral("cal");
            calendar.name = QStringLiteral("Home");
            calendar.accountId = account.id;
            calendar.url = QStringLiteral("local://calendar/cal");
            // Both component kinds are listed because the same calendar has to take the events and
            // the to-dos of these tests.
            calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
            calendar.isDefault = true;
            calendars.insert(calendar);
        }
        QuickAddParts parts;
        parts.changes = &changes;
        parts.settings = settings.get();
        // A fixed clock makes relative dates testable: from Monday 1 March 2027, "tomorrow" is
        // Tue, Mar 2 and "Thursday" is Thu, Mar 4.
        parts.now = [] { return kNow; };
        dialog = std::make_unique<QuickAddDialog>(parts);
        // Shown at once, since the tests tell a stored text from a refused one by whether Return
        // hid the window.
        dialog->show();
    }

    // Looked up by object name, so renaming the widget in the dialog makes this return null and
    // breaks every test that types.
    QPlainTextEdit *edit() { return dialog->findChild<QPlainTextEdit *>(QStringLiteral("quickAddEdit")); }
    QLabel *preview() { return dialog->findChild<QLabel *>(QStringLiteral("quickAddPreview")); }

    // Replaces the whole text in one step, as a paste would. Tests read the preview right after it
    // without waiting, so the dialog has to update the preview synchronously.
    void type(const QString &text) { edit()->setPlainText(text); }
    void pressReturn(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the text field, not to the window, so the dialog must catch Return there
        // before the field turns it into a new line.
        QTest::keyClick(edit(), Qt::Key_Return, modifiers);
    }

    QList<Event> storedEvents() { return events.getForCalendar(QStringLiteral("cal")); }
    QList<Task> storedTasks() { return tasks.getForCalendar(QStringLiteral("cal")); }
};

// The preview's text without its markup, entities decoded.
QString previewText(QLabel *preview)
{
    QString text = preview->text();
    // Tags go before entities are decoded; the other way round, a title typed as "<b>" would be
    // decoded first and then removed as markup.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Ampersands come last so that nothing is decoded twice: a typed "&lt;" is escaped as
    // "&amp;lt;" and must come back as "&lt;", not "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

// Each test builds its own Fixture, so no rows, text or window state pass from one test or data
// row to the next.
class TestQuickAddDialog : public QObject
{
    Q_OBJECT

private slots:
    void previews_data();
    void previews();
    void previewIsWhatReturnStores_data();
    void previewIsWhatReturnStores();
    void refusedText();
    void noCalendar();
    void failedSave();
    void keysAndShowing();
    void heights_data();
    void heights();
    void longTextIsCut();
};

void TestQuickAddDialog::previews_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Only a start is typed; the expected 14:00 is the hour-long default.
    QTest::newRow("timed event with end") << "lunch Thursday 1pm"
                                          << "Event  ·  Thu, Mar 4  13:00 – 14:00  ·  lunch";
    QTest::newRow("reminder without time") << "remind me to call mom tomorrow"
                                           << "Reminder  ·  Tue, Mar 2  09:00  ·  call mom";
    QTest::newRow("to-do without date") << "todo buy milk" << "To-do  ·  No due date  ·  buy milk";
    QTest::newRow("to-do with date") << "todo buy milk friday" << "To-do  ·  Fri, Mar 5  ·  buy milk";
    QTest::newRow("all-day event") << "holiday party dec 24" << "Event  ·  Fri, Dec 24  ‒  All-day  ·  holiday party";
    QTest::newRow("markup shown literally") << "<b>R&D</b> sync friday 3pm"
                                            << "Event  ·  Fri, Mar 5  15:00 – 16:00  ·  <b>R&D</b> sync";
    // An hour that cannot exist must give the message, not an event with "25:00" left in its
    // title.
    QTest::newRow("impossible time") << "dentist fri 25:00" << "Couldn't read the date or time.";
    QTest::newRow("blank") << "  \n  " << "";
}

void TestQuickAddDialog::previews()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Fixture fixture;
    fixture.type(text);
    QCOMPARE(previewText(fixture.preview()), shown);
    // Picks out the rows that show an entry: the error message starts with "C", the kinds with
    // "E", "R" or "T". The empty check must come first, as front() needs a character.
    if (!shown.isEmpty() && shown.front() != u'C') {
        // The kind word is in the accent colour, and user text is never markup.
        QVERIFY(fixture.preview()->text().startsWith(
            QStringLiteral("<span style=\"color:%1; font-weight:600\">").arg(Theme::accent().name())));
        QVERIFY(!fixture.preview()->text().contains(QStringLiteral("<b>")));
    }
}

void TestQuickAddDialog::previewIsWhatReturnStores_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("event") << "lunch Thursday 1pm";
    QTest::newRow("reminder") << "remind me to call mom tomorrow";
    QTest::newRow("to-do") << "todo buy milk friday";
    QTest::newRow("5000 characters without a date") << QString(5000, QLatin1Char('w'));
    // QStringLiteral takes its length from the literal, so the text after the NUL survives; a
    // plain char string, as in the rows above, would end at "call".
    QTest::newRow("NUL bytes") << QStringLiteral("call\u0000bob tomorrow 3pm");
    QTest::newRow("only tags") << "#a #b #c";
}

void TestQuickAddDialog::previewIsWhatReturnStores()
{
    QFETCH(QString, text);
    Fixture fixture;
    fixture.type(text);
    // Preview and height are read before Return, while the dialog still shows this text.
    const QString shown = previewText(fixture.preview());
    QVERIFY(!shown.isEmpty());
    const int height = fixture.dialog->height();
    fixture.pressReturn();
    QVERIFY(!fixture.dialog->isVisible());
    const QList<Event> events = fixture.storedEvents();
    const QList<Task> tasks = fixture.storedTasks();
    // Exactly one row in total, of either kind, which also makes first() valid in both branches
    // below.
    QCOMPARE(events.size() + tasks.size(), 1);
    // The two spaces match the gap the preview leaves between date and time, as in "Thu, Mar 4
    // 13:00".
    const QString pattern = QStringLiteral("ddd, MMM d  HH:mm");
    QString title;
    QString when;
    if (!events.isEmpty()) {
        const Event &event = events.first();
        QCOMPARE(event.syncStatus, SyncStatus::Pending);
        title = event.title;
        when = QLocale().toString(event.startTime.toLocalTime(), pattern);
    } else {
        const Task &task = tasks.first();
        QCOMPARE(task.syncStatus, SyncStatus::Pending);
        title = task.title;
        if (task.dueDate && !task.dueIsDateOnly)
            when = QLocale().toString(task.dueDate->toLocalTime(), pattern);
        else if (task.dueDate)
            when = QLocale().toString(task.dueDate->date(), QStringLiteral("ddd, MMM d"));
    }
    // A long title is shown cut with an ellipsis; the window stays a few lines high.
    const QString shownTitle = title.size() > 160 ? title.left(159) + QStringLiteral("…") : title;
    // The title is the preview's last part. For the 5000-character row the expected ending is 159
    // characters plus the ellipsis, 160 in all.
    QVERIFY2(shown.endsWith(QStringLiteral("  ·  ") + shownTitle), qPrintable(shown.left(200)));
    QVERIFY2(height < 300, qPrintable(QString::number(height)));
    // A task without a due date leaves `when` empty, which contains() accepts, so such a row is
    // checked by its title alone.
    QVERIFY2(shown.contains(when), qPrintable(shown.left(200) + QStringLiteral(" / ") + when));
}

void TestQuickAddDialog::refusedText()
{
    Fixture fixture;
    fixture.type(QStringLiteral("dentist fri 25:00"));
    fixture.pressReturn();
    QVERIFY(fixture.dialog->isVisible());
    QCOMPARE(fixture.edit()->toPlainText(), QStringLiteral("dentist fri 25:00"));
    QCOMPARE(previewText(fixture.preview()), QStringLiteral("Couldn't read the date or time."));
    QVERIFY(fixture.storedEvents().isEmpty());
    QVERIFY(fixture.storedTasks().isEmpty());

    // Blank text: Return does nothing.
    fixture.type(QStringLiteral("   "));
    fixture.pressReturn();
    QVERIFY(fixture.dialog->isVisible());
    QVERIFY(fixture.preview()->text().isEmpty());
    QVERIFY(fixture.storedEvents().isEmpty());
}

void TestQuickAddDialog::noCalendar()
{
    Fixture fixture(false);
    // The spy records only what is emitted after it is made, so it has to exist before Return is
    // pressed.
    QSignalSpy opened(fixture.dialog.get(), &QuickAddDialog::openMainWindow);
    fixture.type(QStringLiteral("lunch Thursday 1pm"));
    fixture.pressReturn();
    QCOMPARE(opened.count(), 1);
    QVERIFY(!fixture.dialog->isVisible());
    // Accepted does not mean stored here: the dialog closes to hand over to the main window, and
    // the count below stays at zero.
    QCOMPARE(fixture.dialog->QDialog::result(), int(QDialog::Accepted));
    // Counts the whole table, because storedEvents() looks only in "cal", which this fixture does
    // not have.
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM events")).toInt(), 0);
}

void TestQuickAddDialog::failedSave()
{
    Fixture fixture;
    // The trigger makes SQLite abort every insert into events, so the text parses normally and
    // only the write fails. The fixture's own rows go into other tables and are already in.
    QVERIFY(fixture.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON events "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    fixture.type(QStringLiteral("lunch Thursday 1pm"));
    fixture.pressReturn();
    QVERIFY(fixture.dialog->isVisible());
    QCOMPARE(previewText(fixture.preview()), QStringLiteral("Couldn't save event"));
    QCOMPARE(fixture.edit()->toPlainText(), QStringLiteral("lunch Thursday 1pm"));
    // The next keystroke brings the preview back.
    QTest::keyClick(fixture.edit(), Qt::Key_Space);
    QVERIFY(previewText(fixture.preview()).startsWith(QStringLiteral("Event")));
}

void TestQuickAddDialog::keysAndShowing()
{
    Fixture fixture;
    QTest::keyClicks(fixture.edit(), QStringLiteral("lunch"));
    fixture.pressReturn(Qt::ShiftModifier);
    QTest::keyClicks(fixture.edit(), QStringLiteral("Thursday 1pm"));
    // Shift+Return adds a line instead of storing, and the two lines are then read as one entry
    // with the title "lunch".
    QCOMPARE(fixture.edit()->toPlainText(), QStringLiteral("lunch\nThursday 1pm"));
    QCOMPARE(previewText(fixture.preview()), QStringLiteral("Event  ·  Thu, Mar 4  13:00 – 14:00  ·  lunch"));
    fixture.pressReturn();
    QVERIFY(!fixture.dialog->isVisible());
    QCOMPARE(fixture.storedEvents().size(), 1);
    QCOMPARE(fixture.storedEvents().first().title, QStringLiteral("lunch"));

    // Shown again: empty, the field focused.
    fixture.dialog->show();
    QVERIFY(fixture.edit()->toPlainText().isEmpty());
    QVERIFY(fixture.preview()->text().isEmpty());
    // focusWidget() gives the window's focus child even when the window is not active, so the
    // check does not depend on the platform activating it.
    QCOMPARE(fixture.dialog->focusWidget(), fixture.edit());

    // Escape hides it without storing.
    QTest::keyClicks(fixture.edit(), QStringLiteral("todo taxes"));
    QTest::keyClick(fixture.edit(), Qt::Key_Escape);
    QVERIFY(!fixture.dialog->isVisible());
    QVERIFY(fixture.storedTasks().isEmpty());
}

void TestQuickAddDialog::heights_data()
{
    // The field grows with its text between two and five rows: one line still gets two, and six
    // lines stay at five.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("six") << 6 << 5;
}

void TestQuickAddDialog::heights()
{
    QFETCH(int, lines);
    QFETCH(int, rows);
    Fixture fixture;
    QPlainTextEdit *edit = fixture.edit();
    const int lineSpacing = edit->fontMetrics().lineSpacing();
    const int empty = edit->height();
    fixture.type(QStringList(lines, QStringLiteral("x")).join(QLatin1Char('\n')));
    // Comparing with the empty field's two-row height cancels out frame and margins. Five lines
    // and six lines both add three line spacings.
    QCOMPARE(edit->height(), empty + (rows - 2) * lineSpacing);
    // Back to one line: two lines' height again.
    fixture.type(QStringLiteral("x"));
    QCOMPARE(edit->height(), empty);
}

// Typed or pasted text past the limit is dropped, so that every keystroke's preview parses a
// line of at most that many characters; the preview still describes what is kept.
void TestQuickAddDialog::longTextIsCut()
{
    Fixture fixture;
    QString tags;
    // Numbered tags are all different, and the loop runs until they fill three times the limit.
    for (int i = 0; tags.size() < 3 * QuickAddMaxLength; ++i)
        tags += QStringLiteral("#t%1 ").arg(i);
    fixture.type(QStringLiteral("call ") + tags);
    // The text is cut to exactly the limit rather than refused, and the next check shows that its
    // beginning is what stays.
    QCOMPARE(fixture.edit()->toPlainText().size(), QuickAddMaxLength);
    QVERIFY(fixture.edit()->toPlainText().startsWith(QStringLiteral("call #t0 #t1 ")));
    QVERIFY(previewText(fixture.preview()).contains(QStringLiteral("call")));
}

CALENDAR_TEST_MAIN(TestQuickAddDialog)
#include "tst_quickadddialog.moc"
