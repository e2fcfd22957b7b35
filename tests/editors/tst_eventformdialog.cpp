// test-env: TZ=America/Los_Angeles
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
#include "model/eventdays.h"
#include "model/icalreader.h"
#include "model/localday.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventtemplate.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "support/clockchangedays.h"
#include "support/localdaycases.h"
#include "support/modalscript.h"
#include "support/portquestions.h"
#include "support/systemzone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"
#include "views/formsport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

namespace {

// One message box the form wanted to show. parts() records it here instead of opening a modal box,
// which would block the test until somebody closed it.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Finds a named widget at any depth below `parent`. A missing one ends the whole run through
// qFatal(), so callers may use the result without a null check. Where several widgets share the
// name, as the reminder and attendee rows do, it gives just one of them; those tests use
// findChildren() instead.
template <typename T> T *child(QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// Builds the record without storing it. The visible, read-only and default flags keep the values a
// new Calendar has, and tests that need others set them before the insert.
Calendar makeCalendar(const QString &id, const QString &accountId, const QString &name)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = accountId;
    calendar.name = name;
    calendar.url = QStringLiteral("local://") + id;
    calendar.color = QStringLiteral("#33B679");
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// The entries in the order the list shows them, so a comparison checks the sorting as well as the
// texts.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// A resource as a server keeps it: the fields the form shows and what it does not.
const QString kStoredText = QStringLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:server-1\r\nDTSTAMP:20260101T000000Z\r\nSEQUENCE:3\r\n"
    "DTSTART;TZID=Europe/Berlin:20260302T090000\r\nDTEND;TZID=Europe/Berlin:20260302T100000\r\n"
    "SUMMARY:Standup\r\nDESCRIPTION:Daily\r\nRRULE:FREQ=DAILY\r\nEXDATE;TZID=Europe/Berlin:20260304T090000\r\n"
    "X-SERVER-COLOUR:teal\r\nATTENDEE;CN=Ana;PARTSTAT=ACCEPTED:mailto:ana@example.com\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n");

// Types `text` into a picker's time field and leaves it with Tab, as a user enters a time (Enter
// would press the form's OK button).
void typeTime(QWidget &form, const char *picker, const QString &text)
{
    // Works on real focus and key events, so the form must be shown and its window active. The
    // QTRY macros return from this helper alone: a failure marks the test as failed, but the
    // caller runs on.
    QLineEdit *edit = child<DateTimePicker>(form, QString::fromLatin1(picker))->timeCombo()->lineEdit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Without the selection the keys would be added to the time already in the field.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    // The form takes over a typed time when the field is left, so callers may look at the result
    // only after the focus has gone.
    QTRY_VERIFY(!edit->hasFocus());
}

// Reads the field's text rather than the picker's value, because the text also carries the zone
// abbreviation that tells the two passes of a repeated hour apart.
QString shownTime(QWidget &form, const char *picker)
{
    return child<DateTimePicker>(form, QString::fromLatin1(picker))->timeCombo()->currentText();
}

// Shows `dialog` with a start at 9:00 on 10 Mar 2026 and the title "Dentist", and focuses the
// start's date or time field (`field`: "date" or "time"): the widget keys go to and the line edit
// they type into; none when the form could not be shown.
std::pair<QWidget *, QLineEdit *> showWithStartField(EventFormDialog &dialog, const QString &field)
{
    // The start is set before the form is shown, so what a test types is completed from a known
    // date: "Apr" typed over 10 Mar 2026 can become 10 April 2026.
    dialog.setStart(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 60);
    child<QLineEdit>(dialog, QStringLiteral("titleEdit"))->setText(QStringLiteral("Dentist"));
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {};
    // Keyboard focus needs an active window. Without the wait below, setFocus() could be called
    // too early and the typed keys would not be handled as a user's are.
    QApplication::setActiveWindow(&dialog);
    if (!QTest::qWaitForWindowActive(&dialog))
        return {};
    DateTimePicker *start = child<DateTimePicker>(dialog, QStringLiteral("startPicker"));
    // For the date, the keys go to the QDateEdit while the text is read from the line edit inside
    // it. For the time, both are the combo box's line edit.
    QWidget *target = field == u"date" ? static_cast<QWidget *>(start->dateEdit()) : start->timeCombo()->lineEdit();
    target->setFocus();
    QLineEdit *line = field == u"date" ? start->dateEdit()->findChild<QLineEdit *>() : start->timeCombo()->lineEdit();
    return {target, line};
}

// Sends the button a mouse press and release, as a user's click does.
void clickOk(QDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Calls the button's click() directly, so it also serves forms that were never shown. It takes any
// dialog with a button box, which is how the recurrence editor is closed too.
void pressOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Makes every insert into the events of `calendarId` fail, as a full disk or a constraint would.
bool refuseInsertsInto(TempDatabase &database, const QString &calendarId)
{
    // The trigger fires for inserts into one calendar; updates and inserts elsewhere still work,
    // so a save can fail halfway through. The id is placed in the SQL text as it is and must not
    // contain a quote.
    return database.exec(QStringLiteral("CREATE TRIGGER refuse_inserts BEFORE INSERT ON events WHEN NEW.calendar_id = '%1' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(calendarId));
}

} // namespace

class TestEventFormDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultTimes_data();
    void defaultTimes();
    void setStartKeepsDefaultsForInvalid();
    void timeFieldsFollowTheClock();
    void reminderLabels_data();
    void reminderLabels();
    void calendarList();
    void loadsAllDayDates_data();
    void loadsAllDayDates();
    // The shared rows supply the `zone` and `date` columns that allDayOnEveryDate() fetches.
    void allDayOnEveryDate_data() { addLocalDayRows(); }
    void allDayOnEveryDate();
    void colorsAreChecked();
    void attendeeRows();
    void templates();
    void occurrenceStaysInItsSeries();
    void validation();
    void typedDateOrTimeAndReturn_data();
    void typedDateOrTimeAndReturn();
    void newEventIsStoredWhole();
    void editKeepsWhatTheFormDoesNotShow();
    void editStartsFromTheStoredRow();
    void keptRemindersKeepTheirState();
    void storesTimesAndRules_data();
    void storesTimesAndRules();
    void resavedRuleKeepsItsOccurrences_data();
    void resavedRuleKeepsItsOccurrences();
    void endKeepsTheLength_data();
    void endKeepsTheLength();
    // The shared rows supply `zone`, `date`, `wall`, `instant` and `repeatSeconds`. `instant` is
    // the UTC time at which `wall` is read on that date, and `repeatSeconds` is above zero where
    // the wall time comes twice.
    void clockChangeDayTimes_data() { addClockChangeRows(); }
    void clockChangeDayTimes();
    void endIsTheWallTimeShown_data();
    void endIsTheWallTimeShown();
    void durationFromTheRepeatedHour_data();
    void durationFromTheRepeatedHour();
    void timeListKeepsTheTimeShown_data();
    void timeListKeepsTheTimeShown();
    void moveIsAllOrNothing();
    void largeInputsAreKept();
    void longNotesAreKeptWhole_data();
    void longNotesAreKeptWhole();
    void typedDateAndLeave_data();
    void typedDateAndLeave();
    void skippedStartIsNamed();
    void changedElsewhereToo_data();
    void changedElsewhereToo();

private:
    EventFormParts parts();
    std::unique_ptr<EventFormDialog> form(const std::optional<Event> &event = std::nullopt);

    // The repositories work on this database, so it is created first and released last.
    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<TemplateRepository> templateStore;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<UndoStack> undo;
    std::unique_ptr<CalendarChanges> changes;
    // What the form takes for the current time. It is read through a callback, so a test that
    // needs another clock changes it before calling form().
    QDateTime now;
    // The message boxes shown so far, oldest first. init() empties the list; a test that expects
    // more boxes later counts on or clears it.
    QList<Message> messages;
    // The answer of the colour dialog. An invalid colour stands for a dialog that was cancelled.
    QColor colorAnswer;
    // The id of the template that the menu hook picks, compared with the data of the menu's
    // actions.
    QString chosenTemplate;
};

// Gives each test its own database and stores. The order follows the dependencies: the
// repositories need the database, and CalendarChanges needs the repositories and the undo stack.
void TestEventFormDialog::init()
{
    database = std::make_unique<TempDatabase>();
    QVERIFY(database->isValid());
    calendars = std::make_unique<CalendarRepository>(database->database());
    accounts = std::make_unique<AccountRepository>(database->database());
    templateStore = std::make_unique<TemplateRepository>(database->database());
    preferences = std::make_unique<PreferencesRepository>(database->database());
    events = std::make_unique<EventRepository>(database->database());
    tasks = std::make_unique<TaskRepository>(database->database());
    filterRules = std::make_unique<FilterRuleRepository>(database->database());
    undo = std::make_unique<UndoStack>();
    changes = std::make_unique<CalendarChanges>(
        CalendarStores{events.get(), tasks.get(), calendars.get(), accounts.get(), filterRules.get()}, undo.get());
    // Start from an empty calendar list and an account without a name.
    QVERIFY(database->exec(QStringLiteral("DELETE FROM calendars")));
    // The calendars of the tests belong to this account. Its empty name matters in calendarList(),
    // where such calendars are listed without an account prefix.
    Account local;
    local.id = QStringLiteral("local");
    local.name = QStringLiteral("");
    local.type = AccountKind::Velmora;
    QVERIFY(accounts->insert(local));
    // At 10:07:42 a new event starts at 10:30 and ends at 11:30, the times that several tests
    // expect without setting a clock.
    now = QDateTime(QDate(2026, 3, 10), QTime(10, 7, 42));
    messages.clear();
    colorAnswer = QColor();
    chosenTemplate.clear();
    // Stands in for running the template menu, which would wait for a user. The chosen id is read
    // when the menu is asked for, so a test can set it after opening the form. Returning null is
    // the same as closing the menu without a choice.
    formsPort().execMenu = [this](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == chosenTemplate)
                return action;
        }
        return nullptr;
    };
}

// formsPort() is shared beyond this object and the hook captures `this`, so the hook is removed
// first. Then the stores go in the reverse order of init(), users before what they use, with the
// database at the end.
void TestEventFormDialog::cleanup()
{
    formsPort().execMenu = nullptr;
    changes.reset();
    undo.reset();
    filterRules.reset();
    tasks.reset();
    events.reset();
    preferences.reset();
    templateStore.reset();
    accounts.reset();
    calendars.reset();
    database.reset();
}

// Collects what a form needs. The repositories stay owned by the test, so a form must be gone
// before cleanup() runs. `timeFormat` is left at its default, a 12-hour clock; tests that need
// another format change the returned copy.
EventFormParts TestEventFormDialog::parts()
{
    EventFormParts parts;
    parts.calendars = calendars.get();
    parts.accounts = accounts.get();
    parts.templates = templateStore.get();
    parts.preferences = preferences.get();
    parts.firstDayOfWeek = 1;
    parts.now = [this] { return now; };
    // Records the box and returns at once, so a refused save carries on and the test can look at
    // the form behind the message.
    parts.showMessage = [this](QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) {
        messages.append({icon, title, text});
    };
    parts.chooseColor = [this](const QColor &, QWidget *, const QString &) { return colorAnswer; };
    parts.changes = changes.get();
    return parts;
}

// Without an event the form creates a new one; with one it edits it. Callers often pass the result
// of getById() directly, so a row that was not found would open a form for a new event.
std::unique_ptr<EventFormDialog> TestEventFormDialog::form(const std::optional<Event> &event)
{
    return std::make_unique<EventFormDialog>(parts(), event);
}

void TestEventFormDialog::defaultTimes_data()
{
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("start");
    const QDate day(2026, 3, 10);
    // The start is the next half hour with seconds ignored: 10:07:42 gives 10:30 and 10:31 gives
    // 11:00, while 10:30:59 still counts as 10:30.
    QTest::newRow("10:07") << QTime(10, 7, 42) << QDateTime(day, QTime(10, 30));
    QTest::newRow("10:31") << QTime(10, 31) << QDateTime(day, QTime(11, 0));
    QTest::newRow("10:30") << QTime(10, 30, 59) << QDateTime(day, QTime(10, 30));
    // Rounding 23:45 up passes midnight, so the date has to move on too.
    QTest::newRow("23:45") << QTime(23, 45) << QDateTime(day.addDays(1), QTime(0, 0));
}

// The clock is changed before form(), since the default times are worked out while the form is
// built. The end is expected one hour after the start in each row.
void TestEventFormDialog::defaultTimes()
{
    QFETCH(QTime, clock);
    QFETCH(QDateTime, start);
    now = QDateTime(QDate(2026, 3, 10), clock);
    auto dialog = form();
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), start);
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), start.addSecs(3600));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("New Event"));
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("templateButton")));
}

void TestEventFormDialog::setStartKeepsDefaultsForInvalid()
{
    auto dialog = form();
    // An invalid start is ignored together with its length, and the default of 10:30 stays.
    dialog->setStart(QDateTime(), 60);
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    // A double click on a slot of another week: the end follows the start there.
    dialog->setStart(QDateTime(QDate(2025, 7, 1), QTime(14, 0)), 60);
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(14, 0)));
    // The end is taken from the given start and the 60 minutes, not from the default end in March
    // 2026.
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(15, 0)));
}

// The form's time fields show the user's clock, the start and the end alike.
void TestEventFormDialog::timeFieldsFollowTheClock()
{
    // At 22:40 the start is 23:00 and the end falls on midnight, which shows the 24-hour format at
    // its edge: "00:00".
    now = QDateTime(QDate(2026, 3, 10), QTime(22, 40));
    EventFormParts twentyFour = parts();
    twentyFour.timeFormat = QStringLiteral("HH:mm");
    EventFormDialog dialog(twentyFour, std::nullopt);
    QCOMPARE(child<DateTimePicker>(dialog, "startPicker")->timeCombo()->currentText(), QStringLiteral("23:00"));
    QCOMPARE(child<DateTimePicker>(dialog, "endPicker")->timeCombo()->currentText(), QStringLiteral("00:00"));
    // With no format given, the same start reads "11:00 PM".
    auto twelve = form();
    QCOMPARE(child<DateTimePicker>(*twelve, "startPicker")->timeCombo()->currentText(), QStringLiteral("11:00 PM"));
}

void TestEventFormDialog::reminderLabels_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("items");
    // `items` is the length of the reminder's list. The ten presets are enough for 60 minutes; a
    // value that is not among them gets an entry of its own, which makes eleven.
    QTest::newRow("preset") << 60 << "1 hour before" << 10;
    // Labels use whole units, rounded down: 90 minutes are "1 hour before", 200 are 3 hours, and
    // 4000, about 2.8 days, are 2 days. Below an hour the minutes are shown.
    QTest::newRow("90") << 90 << "1 hour before" << 11;
    QTest::newRow("200") << 200 << "3 hours before" << 11;
    QTest::newRow("4000") << 4000 << "2 days before" << 11;
    QTest::newRow("45") << 45 << "45 minutes before" << 11;
}

void TestEventFormDialog::reminderLabels()
{
    QFETCH(int, minutes);
    QFETCH(QString, label);
    QFETCH(int, items);
    if (items == 11)
        QCOMPARE(reminderPresetLabel(minutes), label);
    Event event;
    event.id = QStringLiteral("e");
    event.title = QStringLiteral("Standup");
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(1800);
    Reminder reminder;
    reminder.minutesBefore = minutes;
    event.reminders = {reminder};
    auto dialog = form(event);
    const QList<QComboBox *> combos = dialog->findChildren<QComboBox *>(QStringLiteral("reminderCombo"));
    QCOMPARE(combos.size(), 1);
    QCOMPARE(combos.first()->count(), items);
    QCOMPARE(combos.first()->currentText(), label);
    // The label alone would not do: for 90 minutes it reads the same as the preset for 60. The
    // exact minutes travel in the entry's data, so opening an event does not round its reminder.
    QCOMPARE(combos.first()->currentData().toInt(), minutes);
}

// Sets up five calendars, of which three may be offered: the hidden one and the read-only one are
// left out. The rest of the test walks through the rules for which one is selected at first.
void TestEventFormDialog::calendarList()
{
    Account account;
    account.id = QStringLiteral("acc");
    account.name = QStringLiteral("Work");
    account.type = AccountKind::CalDav;
    QVERIFY(accounts->insert(account));
    Calendar zeta = makeCalendar(QStringLiteral("zeta"), QStringLiteral("local"), QStringLiteral("Zeta"));
    Calendar alpha = makeCalendar(QStringLiteral("alpha"), account.id, QStringLiteral("Alpha"));
    Calendar flagged = makeCalendar(QStringLiteral("flagged"), QStringLiteral("local"), QStringLiteral("Home"));
    flagged.isDefault = true;
    Calendar hidden = makeCalendar(QStringLiteral("hidden"), QStringLiteral("local"), QStringLiteral("Hidden"));
    hidden.isVisible = false;
    Calendar feed = makeCalendar(QStringLiteral("feed"), QStringLiteral("local"), QStringLiteral("Feed"));
    feed.isReadOnly = true;
    for (const Calendar &calendar : {zeta, alpha, flagged, hidden, feed})
        QVERIFY(calendars->insert(calendar));

    {
        auto dialog = form();
        auto *combo = child<QComboBox>(*dialog, "calendarCombo");
        // The order is that of the whole label. "Work / Alpha" stands behind "Home", where sorting
        // by the calendar's name alone would put Alpha first.
        QCOMPARE(comboTexts(combo), (QStringList{"Home", "Work / Alpha", "Zeta"}));
        QCOMPARE(combo->currentData().toString(), QStringLiteral("flagged"));
    }
    // A default naming a calendar that is not offered falls back to the flagged one.
    QVERIFY(preferences->set(QStringLiteral("ui/defaultCalendarId"), QStringLiteral("hidden")));
    // The temporary form lives until the whole comparison is done, so the combo box is still there
    // when its data is read.
    QCOMPARE(child<QComboBox>(*form(), "calendarCombo")->currentData().toString(), QStringLiteral("flagged"));
    // This value is not a calendar id but tells the form to look up the calendar used last, which
    // the next preference names.
    QVERIFY(preferences->set(QStringLiteral("ui/defaultCalendarId"), QStringLiteral("__last_used__")));
    QVERIFY(preferences->set(QStringLiteral("ui/lastUsedEventCalendarId"), QStringLiteral("zeta")));
    QCOMPARE(child<QComboBox>(*form(), "calendarCombo")->currentData().toString(), QStringLiteral("zeta"));

    // An event of a hidden calendar opens on the preselected one.
    Event event;
    event.id = QStringLiteral("e");
    event.calendarId = hidden.id;
    event.title = QStringLiteral("Hidden thing");
    // 17:00 UTC is 10:00 in Los Angeles, where summer time began on 8 March. The event is left
    // without an end for the check further down.
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
    auto dialog = form(event);
    QCOMPARE(child<QComboBox>(*dialog, "calendarCombo")->currentData().toString(), QStringLiteral("zeta"));
    QVERIFY(child<QComboBox>(*dialog, "calendarCombo")->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Event"));
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("templateButton")));
    // Without an end the form keeps its default end, but never one before the start.
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    // The default end, 11:30 on 10 March, lies before this event's start on the 11th, so the end
    // is raised to the start itself.
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    event.startTime = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
    // 15:00 UTC is 8:00 here, earlier than the default end on the same day, so 11:30 stays.
    QCOMPARE(child<DateTimePicker>(*form(event), "endPicker")->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(11, 30)));
}

void TestEventFormDialog::loadsAllDayDates_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("lastDay");
    // The two zones lie on either side of UTC. Midnight UTC on 12 March is 17:00 on the 11th in
    // Los Angeles and 13:00 on the 12th in Auckland, so simply converting to local time would show
    // the wrong day in the first.
    for (const char *zone : {"America/Los_Angeles", "Pacific/Auckland"}) {
        const QByteArray id(zone);
        QTest::addRow("%s, imported UTC midnight", zone)
            << id << QDateTime(QDate(2026, 3, 12), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(2026, 3, 13), QTime(0, 0), Qt::UTC) << QDate(2026, 3, 12);
        // The stored end is exclusive: midnight on the 14th makes the 13th the last day shown.
        QTest::addRow("%s, local midnight, two days", zone)
            << id << QDateTime(QDate(2026, 3, 12), QTime(0, 0)) << QDateTime(QDate(2026, 3, 14), QTime(0, 0))
            << QDate(2026, 3, 13);
        // Taking a day off this end would give a last day before the first, so the event counts as
        // one day.
        QTest::addRow("%s, end on the start day", zone)
            << id << QDateTime(QDate(2026, 3, 12), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(2026, 3, 12), QTime(0, 0), Qt::UTC) << QDate(2026, 3, 12);
    }
}

void TestEventFormDialog::loadsAllDayDates()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QDate, lastDay);
    // Set before the event is opened, because the form reads the machine's zone when it turns
    // stored times into dates.
    const SystemZone inZone(zone);
    Event event;
    event.id = QStringLiteral("e");
    event.title = QStringLiteral("Holiday");
    event.isAllDay = true;
    event.startTime = start;
    event.endTime = end;
    auto dialog = form(event);
    QVERIFY(child<QCheckBox>(*dialog, "allDayCheck")->isChecked());
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->date(), QDate(2026, 3, 12));
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->date(), lastDay);
}

// An all-day event entered on a day whose midnight the clock skips, and on the day before (which
// ends at that midnight), is stored on its date and opens on it again, here and in another zone.
void TestEventFormDialog::allDayOnEveryDate()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    // The loop covers the day that may have no midnight and the one that would end at it. Both
    // events go into the same calendar, so the title carries the date to tell them apart.
    for (const QDate &day : {date, date.addDays(-1)}) {
        const QString title = QStringLiteral("Holiday ") + day.toString(Qt::ISODate);
        auto dialog = form();
        child<QLineEdit>(*dialog, "titleEdit")->setText(title);
        child<QCheckBox>(*dialog, "allDayCheck")->setChecked(true);
        // localDayStart() gives the first moment the day really has, where a plain 00:00 might not
        // exist. The length of 0 is enough, since an all-day event covers its whole day.
        dialog->setStart(localDayStart(day), 0);
        pressOk(*dialog);
        const QList<Event> all = events->getForCalendar(QStringLiteral("c"));
        // Looked up by title because the second pass finds the event of the first in the calendar
        // as well.
        const auto stored = std::find_if(all.cbegin(), all.cend(), [&](const Event &e) { return e.title == title; });
        QVERIFY2(stored != all.cend(), qPrintable(title));
        QVERIFY(stored->isAllDay);
        QVERIFY(stored->startTime.isValid());
        QVERIFY(stored->endTime && stored->endTime->isValid());
        QCOMPARE(eventDays(*stored).first, day);
        QCOMPARE(eventDays(*stored).last, day);

        // Opening the stored row checks the way back: both pickers must show the day entered, with
        // the exclusive end turned into the last day again.
        auto again = form(*stored);
        QCOMPARE(child<DateTimePicker>(*again, "startPicker")->date(), day);
        QCOMPARE(child<DateTimePicker>(*again, "endPicker")->date(), day);

        // Lasts until the end of the loop body, so the next day is entered in the row's own zone
        // again.
        const SystemZone elsewhere("Asia/Tokyo");
        // Read from the database again, so the row is interpreted under the new zone and not taken
        // over from the earlier copy.
        const std::optional<Event> there = events->getById(stored->id);
        QVERIFY(there);
        QCOMPARE(eventDays(*there).first, day);
        QCOMPARE(eventDays(*there).last, day);
    }
}

void TestEventFormDialog::colorsAreChecked()
{
    Calendar calendar = makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"));
    calendar.color = QStringLiteral("#E67C73");
    QVERIFY(calendars->insert(calendar));

    Event event;
    event.id = QStringLiteral("e");
    event.calendarId = calendar.id;
    event.title = QStringLiteral("Dinner");
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
    // An event's colour can be any text, and the form puts the colour into a style sheet, where
    // this closing brace would begin rules of its own. Text that is not a colour must therefore
    // not get there; the button shows #4285F4 instead.
    event.color = QStringLiteral("red; } QWidget { background: url(x)");
    auto dialog = form(event);
    auto *button = child<QToolButton>(*dialog, "colorButton");
    QVERIFY(button->styleSheet().startsWith(QStringLiteral("QToolButton { background: #4285F4; border:")));
    QVERIFY(!button->toolTip().contains(QStringLiteral("url")));
    // The event still has a colour of its own, even if an unreadable one, so the way back to the
    // calendar's colour is offered.
    QVERIFY(!child<QPushButton>(*dialog, "useCalendarColorButton")->isHidden());

    // Back to the calendar's colour, then a cancelled colour dialog changes nothing.
    child<QPushButton>(*dialog, "useCalendarColorButton")->click();
    // The calendar's "#E67C73" comes back in lower case, the form in which a QColor writes its
    // name.
    QVERIFY(button->styleSheet().contains(QStringLiteral("background: #e67c73;")));
    QCOMPARE(button->toolTip(), QStringLiteral("Inheriting calendar color (#e67c73). Click to override."));
    QVERIFY(child<QPushButton>(*dialog, "useCalendarColorButton")->isHidden());
    // `colorAnswer` is still the invalid colour from init(), so this click stands for a cancelled
    // dialog.
    button->click();
    QVERIFY(button->styleSheet().contains(QStringLiteral("background: #e67c73;")));
    colorAnswer = QColor(0x12, 0x34, 0x56);
    button->click();
    // A valid answer turns the inherited colour into the event's own, and the tooltip changes its
    // wording with it.
    QCOMPARE(button->toolTip(), QStringLiteral("Custom color (#123456). Click to change."));
}

void TestEventFormDialog::attendeeRows()
{
    QCOMPARE(rsvpStatusLabel(QStringLiteral("accepted")), QStringLiteral("Going"));
    QCOMPARE(rsvpStatusLabel(QStringLiteral("tentative")), QStringLiteral("Maybe"));
    // The status is compared with its case. "Accepted" is not one of the known words and reads
    // like an unknown answer.
    QCOMPARE(rsvpStatusLabel(QStringLiteral("Accepted")), QStringLiteral("No response"));

    Event event;
    event.id = QStringLiteral("e");
    event.title = QStringLiteral("Review");
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
    // Enough rows to outgrow a screen, with markup in the names. The first attendee alone has
    // another answer, so the labels must follow the order of the list.
    for (int i = 0; i < 200; ++i) {
        Attendee attendee;
        attendee.email = QStringLiteral("p%1@example.com").arg(i);
        attendee.name = QStringLiteral("<b>P%1</b>").arg(i);
        attendee.status = i == 0 ? QStringLiteral("declined") : QStringLiteral("needs-action");
        event.attendees.append(attendee);
    }
    auto dialog = form(event);
    QCOMPARE(dialog->findChildren<QLineEdit *>(QStringLiteral("attendeeEmail")).size(), 200);
    const QList<QLabel *> answers = dialog->findChildren<QLabel *>(QStringLiteral("attendeeStatus"));
    QCOMPARE(answers.first()->text(), QStringLiteral("Declined"));
    // Plain text is set explicitly, because a QLabel left to itself detects markup and would
    // render it.
    QCOMPARE(answers.first()->textFormat(), Qt::PlainText);
    // The form fits the screen: the fields scroll.
    QVERIFY(dialog->height() < 2000);

    auto newForm = form();
    child<QPushButton>(*newForm, "addAttendeeButton")->click();
    QCOMPARE(child<QLineEdit>(*newForm, "attendeeEmail")->text(), QString());
    // A row just added has no address yet and already shows the answer of someone who has not
    // replied.
    QCOMPARE(child<QLabel>(*newForm, "attendeeStatus")->text(), QStringLiteral("No response"));
}

void TestEventFormDialog::templates()
{
    auto dialog = form();
    // With nothing stored, the button gives a notice instead of opening an empty menu.
    child<QPushButton>(*dialog, "templateButton")->click();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Information);
    QCOMPARE(messages.first().title, QStringLiteral("No templates"));

    Calendar calendar = makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"));
    QVERIFY(calendars->insert(calendar));
    EventTemplate allDay;
    allDay.id = QStringLiteral("t1");
    allDay.name = QStringLiteral("Off & away");
    allDay.title = QStringLiteral("");
    allDay.isAllDay = true;
    allDay.location = QStringLiteral("Beach");
    // No calendar has this id. Applying the template must leave the form's calendar as it is.
    allDay.calendarId = QStringLiteral("gone");
    allDay.color = QStringLiteral("#F6BF26");
    QVERIFY(templateStore->insert(allDay));
    EventTemplate meeting;
    meeting.id = QStringLiteral("t2");
    meeting.name = QStringLiteral("Meeting");
    meeting.title = QStringLiteral("Weekly");
    meeting.durationMinutes = 45;
    // One reminder that differs from the other, so that two rows are expected after applying the
    // template.
    meeting.reminders = {10, 90};
    meeting.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=TU");
    QVERIFY(templateStore->insert(meeting));

    QStringList names;
    // Replaces the hook of init() with one that also notes the menu's texts. It refers to a local
    // variable, which is fine as long as the menu is opened within this test; cleanup() takes the
    // hook away.
    formsPort().execMenu = [&](QMenu *menu, const QPoint &) -> QAction * {
        names.clear();
        for (QAction *action : menu->actions())
            names.append(action->text());
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == chosenTemplate)
                return action;
        }
        return nullptr;
    };
    dialog = form();
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Typed"));
    chosenTemplate = meeting.id;
    child<QPushButton>(*dialog, "templateButton")->click();
    // The entries are sorted by name and not by insertion. The ampersand is doubled because a
    // single one in a menu text marks the shortcut letter and would not be shown.
    QCOMPARE(names, (QStringList{"Meeting", "Off && away"}));
    QCOMPARE(child<QLineEdit>(*dialog, "titleEdit")->text(), QStringLiteral("Weekly"));
    // The default start of 10:30 stays and the template's 45 minutes set the end: 11:15.
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(11, 15)));
    QCOMPARE(child<QPushButton>(*dialog, "repeatButton")->text(), QStringLiteral("Repeats weekly \u00B7 Tue"));
    QList<QComboBox *> reminders = dialog->findChildren<QComboBox *>(QStringLiteral("reminderCombo"));
    QCOMPARE(reminders.size(), 2);

    // The all-day template keeps the typed title and the end date and drops every reminder.
    chosenTemplate = allDay.id;
    child<QPushButton>(*dialog, "templateButton")->click();
    QCOMPARE(child<QLineEdit>(*dialog, "titleEdit")->text(), QStringLiteral("Weekly"));
    QVERIFY(child<QCheckBox>(*dialog, "allDayCheck")->isChecked());
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->date(), QDate(2026, 3, 10));
    // The template's calendar is not offered, so the selection does not change.
    QCOMPARE(child<QComboBox>(*dialog, "calendarCombo")->currentData().toString(), calendar.id);
    QCOMPARE(child<QLineEdit>(*dialog, "locationEdit")->text(), QStringLiteral("Beach"));
    // Removed rows are deleted through the event loop and remain children of the form until then.
    // Handling those deletions here keeps findChildren() from still finding them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog->findChildren<QComboBox *>(QStringLiteral("reminderCombo")).isEmpty());

    // A template deleted while the menu was open is not applied.
    formsPort().execMenu = [&](QMenu *menu, const QPoint &) -> QAction * {
        // The menu has already been built when this runs, so the entry can be chosen although its
        // template is gone. The form has to look the template up again before it applies it.
        templateStore->softDelete(meeting.id);
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == meeting.id)
                return action;
        }
        return nullptr;
    };
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Mine"));
    child<QPushButton>(*dialog, "templateButton")->click();
    QCOMPARE(child<QLineEdit>(*dialog, "titleEdit")->text(), QStringLiteral("Mine"));
}

void TestEventFormDialog::occurrenceStaysInItsSeries()
{
    Calendar feed = makeCalendar(QStringLiteral("series-cal"), QStringLiteral("local"), QStringLiteral("Team"));
    // In calendarList() an event of a hidden calendar opens on another one. That must not happen
    // here: an occurrence belongs to its series, so the hidden calendar is shown after all.
    feed.isVisible = false;
    QVERIFY(calendars->insert(feed));
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("other"), QStringLiteral("local"), QStringLiteral("Other"))));
    Event occurrence;
    occurrence.id = QStringLiteral("o");
    occurrence.calendarId = feed.id;
    occurrence.uid = QStringLiteral("series");
    // This uid together with the recurrence id is what makes the row a changed occurrence of a
    // series and not an event of its own.
    occurrence.masterEventUid = QStringLiteral("series");
    occurrence.recurrenceId = QStringLiteral("20260311T170000Z");
    occurrence.title = QStringLiteral("Standup (moved)");
    occurrence.startTime = QDateTime(QDate(2026, 3, 11), QTime(18, 0), Qt::UTC);
    auto dialog = form(occurrence);
    auto *combo = child<QComboBox>(*dialog, "calendarCombo");
    QCOMPARE(combo->currentData().toString(), feed.id);
    // The combo box is locked, as a single occurrence cannot move to another calendar without its
    // series.
    QVERIFY(!combo->isEnabled());
}

void TestEventFormDialog::validation()
{
    {
        // No calendar exists yet, so there is nowhere to store the event even though the title is
        // fine.
        auto dialog = form();
        child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Lunch"));
        pressOk(*dialog);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("No calendars"));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    messages.clear();
    auto dialog = form();
    // A title is judged without its surrounding spaces, so this one counts as missing.
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("   "));
    pressOk(*dialog);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Warning);
    QCOMPARE(messages.first().title, QStringLiteral("Title required"));
    QCOMPARE(messages.first().text, QStringLiteral("Please enter a title for the event."));
    // focusWidget() names the widget that has the focus within the dialog, which works without an
    // active window.
    QCOMPARE(dialog->focusWidget(), child<QLineEdit>(*dialog, "titleEdit"));
    QVERIFY(events->getForCalendar(QStringLiteral("c")).isEmpty());
    // A refused save must leave neither a row nor an undo step behind.
    QVERIFY(!undo->canUndo());
}

void TestEventFormDialog::typedDateOrTimeAndReturn_data()
{
    QTest::addColumn<QString>("field");  // "date" or "time" of the start
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("stored");  // invalid: the form stays open and says why
    const QTime nine(9, 0);
    // What the text leaves out is taken from the date in the field, 10 Mar 2026: "Apr" alone
    // changes the month and keeps the day and the year.
    QTest::newRow("month name alone") << "date" << "Apr" << QDateTime(QDate(2026, 4, 10), nine);
    QTest::newRow("month name and day") << "date" << "Mar 14" << QDateTime(QDate(2026, 3, 14), nine);
    QTest::newRow("day, month name, year") << "date" << "14 Apr 2027" << QDateTime(QDate(2027, 4, 14), nine);
    // Numbers are read with the month first: 5/2 is 2 May.
    QTest::newRow("numbers") << "date" << "5/2/2026" << QDateTime(QDate(2026, 5, 2), nine);
    QTest::newRow("as the field shows it") << "date" << "Fri, Mar 20, 2026" << QDateTime(QDate(2026, 3, 20), nine);
    QTest::newRow("no date") << "date" << "Marchember 5" << QDateTime();
    QTest::newRow("a typed time") << "time" << "2:30 PM" << QDateTime(QDate(2026, 3, 10), QTime(14, 30));
    QTest::newRow("no time") << "time" << "half past" << QDateTime();
}

// Return in a date or time field saves what was typed there, never the last value the field
// could read; a text it cannot read keeps the form open and is named.
void TestEventFormDialog::typedDateOrTimeAndReturn()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QDateTime, stored);
    // A calendar has to exist, or the save would be refused for that reason and not for the typed
    // text.
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    auto dialog = form();
    const auto [target, line] = showWithStartField(*dialog, field);
    QVERIFY(target);
    line->selectAll();
    QTest::keyClicks(target, typed);
    // Return is pressed without leaving the field first, so the form must read the pending text
    // itself before it saves.
    QTest::keyClick(target, Qt::Key_Return);

    const QList<Event> saved = events->getForCalendar(QStringLiteral("c"));
    if (!stored.isValid()) {
        QVERIFY(saved.isEmpty());
        QVERIFY(dialog->isVisible());
        // Rejected is also the result a dialog starts with; together with the visible window it
        // shows that the form was not closed.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("Date or time not understood"));
        QVERIFY2(messages.first().text.contains(typed), qPrintable(messages.first().text));
        // The text stays as typed, so the user can correct it.
        QCOMPARE(line->text(), typed);
        return;
    }
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(saved.size(), 1);
    // Rows keep their times in UTC, so the expected local time is converted before it is compared.
    QCOMPARE(saved.first().startTime, stored.toUTC());
    QVERIFY(messages.isEmpty());
}

void TestEventFormDialog::newEventIsStoredWhole()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    auto dialog = form();
    dialog->setStart(QDateTime(QDate(2026, 3, 12), QTime(14, 0)), 45);
    // Spaces around the title are cut, while the notes below keep theirs, since an indented first
    // line may be meant.
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("  Planning  "));
    child<QLineEdit>(*dialog, "locationEdit")->setText(QStringLiteral("Room 7"));
    child<QPlainTextEdit>(*dialog, "notesEdit")->setPlainText(QStringLiteral("  Agenda\nBudget"));
    child<QPushButton>(*dialog, "addReminderButton")->click();
    child<QPushButton>(*dialog, "addReminderButton")->click();
    child<QPushButton>(*dialog, "addAttendeeButton")->click();
    child<QPushButton>(*dialog, "addAttendeeButton")->click();
    // Widgets given up with deleteLater() remain children until their deletion is handled and
    // would be counted along with the live rows below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QLineEdit *> emails = dialog->findChildren<QLineEdit *>(QStringLiteral("attendeeEmail"));
    const QList<QLineEdit *> names = dialog->findChildren<QLineEdit *>(QStringLiteral("attendeeName"));
    QCOMPARE(emails.size(), 2);
    // The address loses its spaces on saving; the name is stored just as typed.
    QTest::keyClicks(emails.at(0), QStringLiteral("  bo@example.com "));
    QTest::keyClicks(names.at(0), QStringLiteral(" Bo "));
    // A row with a name but no address is dropped, so one attendee is stored out of two rows.
    QTest::keyClicks(names.at(1), QStringLiteral("No address"));
    colorAnswer = QColor(QStringLiteral("#8E24AA"));
    child<QToolButton>(*dialog, "colorButton")->click();
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const QList<Event> stored = events->getForCalendar(QStringLiteral("c"));
    QCOMPARE(stored.size(), 1);
    const Event &event = stored.first();
    QCOMPARE(event.title, QStringLiteral("Planning"));
    QCOMPARE(event.description, QStringLiteral("  Agenda\nBudget"));
    // A new event uses one identifier for both: the row's id serves as the uid too.
    QCOMPARE(event.uid, event.id);
    QCOMPARE(event.syncStatus, SyncStatus::Pending);
    QCOMPARE(event.color, QStringLiteral("#8e24aa"));
    QCOMPARE(event.startTime, QDateTime(QDate(2026, 3, 12), QTime(14, 0)).toUTC());
    QCOMPARE(*event.endTime, QDateTime(QDate(2026, 3, 12), QTime(14, 45)).toUTC());
    QCOMPARE(event.reminders.size(), 2);
    // The second reminder added defaults to 15 minutes.
    QCOMPARE(event.reminders.at(1).minutesBefore, 15);
    QCOMPARE(event.attendees.size(), 1);
    QCOMPARE(event.attendees.first().email, QStringLiteral("bo@example.com"));
    QCOMPARE(event.attendees.first().name, QStringLiteral(" Bo "));
    QCOMPARE(event.attendees.first().status, QStringLiteral("needs-action"));
    QVERIFY(event.attendees.first().rsvp);
    // The iCalendar text is written along with the row. A line break in the notes appears there as
    // a backslash and an n.
    for (const char *line : {"SUMMARY:Planning", "LOCATION:Room 7", "DESCRIPTION:  Agenda\\nBudget", "BEGIN:VALARM",
                             "mailto:bo@example.com"})
        QVERIFY2(event.rawIcalendar.contains(QLatin1String(line)), line);
    // Saving remembers the calendar, which is what the "last used" default in calendarList()
    // reads.
    QCOMPARE(preferences->get(QStringLiteral("ui/lastUsedEventCalendarId")).value_or(QString()), QStringLiteral("c"));

    // One undo step takes it away again.
    QVERIFY(undo->canUndo());
    // The whole save is a single step: after one undo the calendar is empty and nothing is left to
    // undo.
    undo->undo();
    QVERIFY(events->getForCalendar(QStringLiteral("c")).isEmpty());
    QVERIFY(!undo->canUndo());
}

void TestEventFormDialog::editKeepsWhatTheFormDoesNotShow()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    // The record is parsed from the text and the text is kept beside it, as for a row that came
    // from a server.
    Event server = parseIcsEvents(kStoredText).constFirst();
    server.id = QStringLiteral("server-row");
    server.calendarId = QStringLiteral("c");
    server.rawIcalendar = kStoredText;
    // The form cannot show this colour. As the user does not touch the colour, the save must leave
    // the stored text alone instead of replacing it with the one displayed.
    server.color = QStringLiteral("not a colour");
    server.sequence = 3;
    QVERIFY(events->insert(server));

    auto dialog = form(events->getById(server.id));
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Standup, renamed"));
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const Event stored = *events->getById(server.id);
    QCOMPARE(stored.title, QStringLiteral("Standup, renamed"));
    // An edit raises the sequence by one, from 3 to 4.
    QCOMPARE(stored.sequence, 4);
    QCOMPARE(stored.syncStatus, SyncStatus::Pending);
    QCOMPARE(stored.color, QStringLiteral("not a colour"));
    QCOMPARE(stored.exceptionDates, server.exceptionDates);
    const QString &text = stored.rawIcalendar;
    // The new title goes into the existing text with its comma escaped. The other lines, among
    // them a property and a zone description that the form does not show, must come through the
    // edit.
    for (const char *line : {"SUMMARY:Standup\\, renamed", "BEGIN:VTIMEZONE", "TZID:Europe/Berlin", "X-SERVER-COLOUR:teal",
                             "EXDATE;TZID=Europe/Berlin:20260304T090000", "mailto:ana@example.com", "TRIGGER:-PT10M",
                             "RRULE:FREQ=DAILY", "DESCRIPTION:Daily"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
    // The time stamp is replaced. A second one beside the first would make the event invalid.
    QCOMPARE(text.count(QStringLiteral("DTSTAMP")), 1);

    // The undo entry brings the earlier title back.
    undo->undo();
    QCOMPARE(events->getById(server.id)->title, QStringLiteral("Standup"));

    // A provider's copy stays as it came: its push compares the record with it.
    Event google = server;
    google.id = QStringLiteral("google-row");
    google.uid = QStringLiteral("abc123google");
    // This raw text is JSON and no iCalendar, so there is nothing in it the form could rewrite:
    // the title changes in the record alone.
    google.rawIcalendar = QStringLiteral("{\"id\":\"abc123google\",\"summary\":\"Standup\",\"x\":1}");
    QVERIFY(events->insert(google));
    auto googleForm = form(events->getById(google.id));
    child<QLineEdit>(*googleForm, "titleEdit")->setText(QStringLiteral("Standup, renamed"));
    pressOk(*googleForm);
    QCOMPARE(events->getById(google.id)->title, QStringLiteral("Standup, renamed"));
    QCOMPARE(events->getById(google.id)->rawIcalendar, google.rawIcalendar);
}

void TestEventFormDialog::editStartsFromTheStoredRow()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event event;
    event.id = QStringLiteral("e");
    event.uid = QStringLiteral("e-uid");
    event.calendarId = QStringLiteral("c");
    event.title = QStringLiteral("Standup");
    event.href = QStringLiteral("/cal/e.ics");
    event.etag = QStringLiteral("one");
    event.startTime = QDateTime(QDate(2026, 3, 12), QTime(17, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(1800);
    event.recurrenceRule = QStringLiteral("FREQ=DAILY");
    QVERIFY(events->insert(event));

    // The form holds the row as it was at this point. What happens to the database below is
    // unknown to it until it saves.
    auto dialog = form(events->getById(event.id));
    // A sync runs while the form is open: a new ETag and an exception date.
    Event synced = *events->getById(event.id);
    synced.exceptionDates = QStringLiteral("[\"20260314T170000Z\"]");
    QVERIFY(events->update(synced));
    // Comes after the update because `synced` still carries the old ETag "one".
    QVERIFY(events->markSynced(event.id, event.href, QStringLiteral("two")));
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Standup, renamed"));
    pressOk(*dialog);
    const Event stored = *events->getById(event.id);
    QCOMPARE(stored.title, QStringLiteral("Standup, renamed"));
    // The save starts from the row as it is stored now and puts the new title on it. Writing back
    // the copy from the opening would bring the deleted occurrence back and lose the new ETag.
    QCOMPARE(stored.exceptionDates, synced.exceptionDates);
    QCOMPARE(stored.etag, QStringLiteral("two"));
    QCOMPARE(stored.href, event.href);

    // Deleted while the form was open: the edit is stored as a new event.
    auto again = form(events->getById(event.id));
    // The row is gone when OK is pressed, so there is nothing left to update.
    QVERIFY(events->remove(event.id));
    child<QLineEdit>(*again, "titleEdit")->setText(QStringLiteral("Kept anyway"));
    pressOk(*again);
    QCOMPARE(again->result(), int(QDialog::Accepted));
    const QList<Event> live = events->getForCalendar(QStringLiteral("c"));
    QCOMPARE(live.size(), 1);
    QCOMPARE(live.first().title, QStringLiteral("Kept anyway"));
    // What the user typed is not lost, but it is stored under a new id and not by reviving the
    // removed row.
    QVERIFY(live.first().id != event.id);
}

void TestEventFormDialog::keptRemindersKeepTheirState()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    // An event that began five minutes ago; its ten-minute reminder fired and was seen.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-5 * 60);
    Event event;
    event.id = QStringLiteral("e");
    event.uid = event.id;
    event.calendarId = QStringLiteral("c");
    event.title = QStringLiteral("Standup");
    // Cut to whole minutes, the precision the form shows, so that saving gives back the same
    // start.
    event.startTime = QDateTime(start.date(), QTime(start.time().hour(), start.time().minute()), Qt::UTC);
    event.endTime = event.startTime.addSecs(1800);
    Reminder fired;
    fired.id = QStringLiteral("fired");
    fired.minutesBefore = 10;
    fired.acknowledged = true;
    event.reminders = {fired};
    QVERIFY(events->insert(event));
    // Checks the starting point: if the flag were already lost on insert, the comparison at the
    // end would say nothing about the form.
    QVERIFY(events->getById(event.id)->reminders.first().acknowledged);

    auto dialog = form(events->getById(event.id));
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Standup, renamed"));
    // Adding a second reminder changes the list, so it has to be written again. The reminder
    // already there must keep its id and its acknowledged flag, or it could be shown a second
    // time.
    child<QPushButton>(*dialog, "addReminderButton")->click();
    pressOk(*dialog);
    const QList<Reminder> reminders = events->getById(event.id)->reminders;
    QCOMPARE(reminders.size(), 2);
    const auto kept = std::find_if(reminders.cbegin(), reminders.cend(),
                                   [](const Reminder &reminder) { return reminder.minutesBefore == 10; });
    QVERIFY(kept != reminders.cend());
    QCOMPARE(kept->id, QStringLiteral("fired"));
    QVERIFY(kept->acknowledged);
}

void TestEventFormDialog::storesTimesAndRules_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("stored");
    const QByteArray la("America/Los_Angeles");
    const QByteArray auckland("Pacific/Auckland");
    // A timed series needs its end as an instant. The last second of 31 December in Los Angeles,
    // eight hours behind UTC, is 07:59:59 UTC on 1 January.
    QTest::newRow("timed, LA") << la << false << "FREQ=DAILY;UNTIL=20261231" << "FREQ=DAILY;UNTIL=20270101T075959Z";
    // Auckland is 13 hours ahead in summer, so the same local day ends at 10:59:59 UTC.
    QTest::newRow("timed, Auckland") << auckland << false << "FREQ=DAILY;UNTIL=20261231"
                                     << "FREQ=DAILY;UNTIL=20261231T105959Z";
    // The other way round, an all-day series ends on a date: the instant is read on the local
    // clock, where it is still 31 December.
    QTest::newRow("all-day, LA") << la << true << "FREQ=DAILY;UNTIL=20270101T075959Z" << "FREQ=DAILY;UNTIL=20261231";
    QTest::newRow("all-day, Auckland") << auckland << true << "FREQ=DAILY;UNTIL=20261231T105959Z"
                                       << "FREQ=DAILY;UNTIL=20261231";
    // Rules without an end have nothing to convert and must be stored just as they came, including
    // the order of their parts.
    for (const char *kept : {"FREQ=MONTHLY;BYDAY=MO,WE", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                             "FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=SU,MO"})
        QTest::newRow(kept) << auckland << true << kept << kept;
}

void TestEventFormDialog::storesTimesAndRules()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, allDay);
    QFETCH(QString, rule);
    QFETCH(QString, stored);
    // Stands before the event is built, so that 9:00 below is 9:00 in the row's zone.
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event event;
    event.id = QStringLiteral("e");
    event.uid = event.id;
    event.calendarId = QStringLiteral("c");
    event.title = QStringLiteral("Series");
    event.isAllDay = allDay;
    // An all-day series from an import: 00:00 UTC on 10 March.
    event.startTime = allDay ? QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC)
                             : QDateTime(QDate(2026, 3, 10), QTime(9, 0)).toUTC();
    event.endTime = allDay ? event.startTime.addDays(1) : event.startTime.addSecs(3600);
    event.recurrenceRule = rule;
    QVERIFY(events->insert(event));

    auto dialog = form(events->getById(event.id));
    // In Los Angeles the stored 00:00 UTC is 17:00 on 9 March; the picker still has to show the
    // 10th.
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->date(), QDate(2026, 3, 10));
    // OK without an edit is enough to bring the rule's end into the form that suits the event.
    pressOk(*dialog);
    const Event saved = *events->getById(event.id);
    QCOMPARE(saved.recurrenceRule, stored);
    QCOMPARE(eventDays(saved).first, QDate(2026, 3, 10));
    QCOMPARE(eventDays(saved).last, QDate(2026, 3, 10));

    // A new all-day event entered for 10 March is stored on 10 March.
    auto fresh = form();
    child<QLineEdit>(*fresh, "titleEdit")->setText(QStringLiteral("Holiday"));
    child<QCheckBox>(*fresh, "allDayCheck")->setChecked(true);
    // The switch to all-day comes before the start is set; the length of 0 still has to give one
    // full day.
    fresh->setStart(QDateTime(QDate(2026, 3, 10), QTime(0, 0)), 0);
    pressOk(*fresh);
    const QList<Event> all = events->getForCalendar(QStringLiteral("c"));
    // The calendar also holds the series, so the new event is picked by its title.
    const auto holiday = std::find_if(all.cbegin(), all.cend(), [](const Event &e) { return e.title == QLatin1String("Holiday"); });
    QVERIFY(holiday != all.cend());
    QCOMPARE(eventDays(*holiday).first, QDate(2026, 3, 10));
    QCOMPARE(eventDays(*holiday).last, QDate(2026, 3, 10));
}

void TestEventFormDialog::resavedRuleKeepsItsOccurrences_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("occurrences");
    // The end, 1 January 23:59:59 UTC, is 2 January in Berlin and Auckland and 1 January 15:59:59
    // in Los Angeles.
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QTime(9, 0) << QDate(2027, 1, 1) << 5;
    // Five occurrences, 28 December to 1 January: 18:00 in Auckland is 05:00 UTC, so 1 January is
    // within the end and 2 January is past it. The editor shows the day of the last occurrence,
    // not the later date the end has on the local clock.
    QTest::newRow("Auckland") << QByteArray("Pacific/Auckland") << QTime(18, 0) << QDate(2027, 1, 1) << 5;
    // 17:00 in Los Angeles is 01:00 UTC on the next day. The occurrence of 1 January would fall on
    // 2 January UTC, after the end, so the series stops at 31 December with four.
    QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles") << QTime(17, 0) << QDate(2026, 12, 31) << 4;
}

// A daily series from 28 December: opening its rule, touching it and saving changes no occurrence.
void TestEventFormDialog::resavedRuleKeepsItsOccurrences()
{
    QFETCH(QByteArray, zone);
    QFETCH(QTime, time);
    QFETCH(QDate, shown);
    QFETCH(int, occurrences);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event event;
    event.id = QStringLiteral("e");
    event.uid = event.id;
    event.calendarId = QStringLiteral("c");
    event.title = QStringLiteral("Series");
    event.startTime = QDateTime(QDate(2026, 12, 28), time).toUTC();
    event.endTime = event.startTime.addSecs(1800);
    event.recurrenceRule = QStringLiteral("FREQ=DAILY;UNTIL=20270101T235959Z");
    QVERIFY(events->insert(event));
    // The window is fixed in UTC and reaches well beyond both ends of the series, so that the zone
    // cannot cut an occurrence off the count.
    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2027, 2, 1), QTime(0, 0), Qt::UTC);
    // The count before the edit, so that the same count after it shows that nothing moved.
    QCOMPARE(expandRecurringEvent(*events->getById(event.id), from, to).size(), occurrences);

    auto dialog = form(events->getById(event.id));
    QDate shownInEditor;
    ModalScript script;
    // Runs while the click on the repeat button is still waiting for the editor to close. It
    // answers false as long as no editor is open and true once it has pressed the editor's OK.
    script.then([&shownInEditor] {
        auto *editor = ModalScript::modal<RecurrenceEditDialog>();
        if (!editor)
            return false;
        shownInEditor = child<QDateEdit>(*editor, "untilEdit")->date();
        auto *interval = child<QSpinBox>(*editor, "intervalSpin");
        // Going to 2 and back to 1 makes the editor see a change while the rule ends up meaning
        // the same.
        interval->setValue(2);
        interval->setValue(1);
        pressOk(*editor);
        return true;
    });
    // Must come before the click, which does not return until the modal editor is closed.
    script.start();
    child<QPushButton>(*dialog, "repeatButton")->click();
    QVERIFY(script.finished());
    pressOk(*dialog);
    QCOMPARE(expandRecurringEvent(*events->getById(event.id), from, to).size(), occurrences);
    // The editor is gone by now, so the date was copied out of it; comparing here keeps the
    // macro's return out of the script.
    QCOMPARE(shownInEditor, shown);
}

void TestEventFormDialog::endKeepsTheLength_data()
{
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("typedStart"); // the new start, typed or picked
    QTest::addColumn<QDateTime>("end");

    const QDate today(2026, 3, 10);
    // At 23:10 the default is 23:30 to 00:30 on the next day.
    QTest::newRow("late default, daytime start") << QTime(23, 10) << QDateTime(today, QTime(14, 0))
                                                 << QDateTime(today, QTime(15, 0));
    // A move far into the past must shift the end as well. If the end stayed, the event would last
    // a year.
    QTest::newRow("start a year back") << QTime(10, 7) << QDateTime(today.addYears(-1), QTime(10, 30))
                                       << QDateTime(today.addYears(-1), QTime(11, 30));
    QTest::newRow("start an hour back") << QTime(10, 7) << QDateTime(today, QTime(9, 30))
                                        << QDateTime(today, QTime(10, 30));
    QTest::newRow("start two days on") << QTime(10, 7) << QDateTime(today.addDays(2), QTime(10, 30))
                                       << QDateTime(today.addDays(2), QTime(11, 30));
    // The new start lies after the old end, 11:30, so the end has to move for the event to stay
    // valid.
    QTest::newRow("start past the end") << QTime(10, 7) << QDateTime(today, QTime(16, 15))
                                        << QDateTime(today, QTime(17, 15));
    // 8 March 2026 is the first day of summer time in Los Angeles: the length stays one hour.
    QTest::newRow("across the clock change") << QTime(10, 7) << QDateTime(QDate(2026, 3, 7), QTime(10, 30))
                                             << QDateTime(QDate(2026, 3, 7), QTime(11, 30));
}

// Moving the start, by its date or by its time, earlier or later, moves the end with it.
void TestEventFormDialog::endKeepsTheLength()
{
    QFETCH(QTime, clock);
    QFETCH(QDateTime, typedStart);
    QFETCH(QDateTime, end);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    now = QDateTime(QDate(2026, 3, 10), clock);
    auto dialog = form();
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Moved"));
    auto *startPicker = child<DateTimePicker>(*dialog, "startPicker");
    auto *endPicker = child<DateTimePicker>(*dialog, "endPicker");
    // Each row starts from the default length of one hour, including the one whose end falls on
    // the next day.
    QCOMPARE(startPicker->dateTime().secsTo(endPicker->dateTime()), 3600);

    // The date first, then the time, as a user picks them.
    startPicker->dateEdit()->setDate(typedStart.date());
    // The length is checked between the two steps too, because the date and the time are separate
    // changes and each has to carry the end along.
    QCOMPARE(startPicker->dateTime().secsTo(endPicker->dateTime()), 3600);
    QComboBox *times = startPicker->timeCombo();
    times->setEditText(typedStart.time().toString(QStringLiteral("HH:mm")));
    // The form was not shown, so the field cannot lose the focus. The signal it would send on
    // being left is sent by hand.
    emit times->lineEdit()->editingFinished();
    QCOMPARE(startPicker->dateTime(), typedStart);
    QCOMPARE(endPicker->dateTime(), end);

    // The all-day switch and back keeps both.
    child<QCheckBox>(*dialog, "allDayCheck")->setChecked(true);
    // The day is changed while the times are out of use. Switching back must bring the old times
    // on the new day: both start and end one day later.
    startPicker->dateEdit()->setDate(typedStart.date().addDays(1));
    child<QCheckBox>(*dialog, "allDayCheck")->setChecked(false);
    QCOMPARE(endPicker->dateTime(), end.addDays(1));

    pressOk(*dialog);
    const QList<Event> stored = events->getForCalendar(QStringLiteral("c"));
    QCOMPARE(stored.size(), 1);
    // The stored row is compared as well, since the pickers could agree while the save computes
    // something else.
    QCOMPARE(stored.first().startTime.secsTo(*stored.first().endTime), 3600);
}

void TestEventFormDialog::moveIsAllOrNothing()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("home"), QStringLiteral("local"), QStringLiteral("Home"))));
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("work"), QStringLiteral("local"), QStringLiteral("Work"))));
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("broken"), QStringLiteral("local"), QStringLiteral("Broken"))));
    Event master;
    master.id = QStringLiteral("master");
    master.uid = QStringLiteral("series");
    master.calendarId = QStringLiteral("home");
    master.title = QStringLiteral("Standup");
    master.startTime = QDateTime(QDate(2026, 3, 2), QTime(17, 0), Qt::UTC);
    master.endTime = master.startTime.addSecs(1800);
    master.recurrenceRule = QStringLiteral("FREQ=DAILY");
    master.href = QStringLiteral("/home/series.ics");
    master.etag = QStringLiteral("e1");
    QVERIFY(events->insert(master));
    // Marks the series as known to the server. The check after the failed move relies on the
    // Synced state to see that nothing was written.
    QVERIFY(events->markSynced(master.id, master.href, master.etag));
    // Starts as a copy and so shares the uid with the series. Without a rule, but with the
    // recurrence id of 17:00 on 3 March, it stands for that one occurrence, moved to 18:00.
    Event moved = master;
    moved.id = QStringLiteral("override");
    moved.recurrenceRule.clear();
    moved.masterEventUid = master.uid;
    moved.recurrenceId = QStringLiteral("20260303T170000Z");
    moved.startTime = QDateTime(QDate(2026, 3, 3), QTime(18, 0), Qt::UTC);
    moved.endTime = moved.startTime.addSecs(1800);
    QVERIFY(events->insert(moved));
    // The move can now fail after part of it is done: the old rows could be marked as deleted
    // before the new ones are refused.
    QVERIFY(refuseInsertsInto(*database, QStringLiteral("broken")));

    auto dialog = form(events->getById(master.id));
    auto *calendar = child<QComboBox>(*dialog, "calendarCombo");
    calendar->setCurrentIndex(calendar->findData(QStringLiteral("broken")));
    pressOk(*dialog);
    // The form stays open with its values, which the second attempt below makes use of.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Critical);
    QCOMPARE(messages.first().title, QStringLiteral("Database Error"));
    const Event untouched = *events->getById(master.id);
    QVERIFY(!untouched.deletedAt);
    // Still Synced, so the failed attempt did not leave the series waiting for an upload either.
    QCOMPARE(untouched.syncStatus, SyncStatus::Synced);
    QVERIFY(!events->getById(moved.id)->deletedAt);
    // A calendar counts as last used after a successful save, not after an attempt.
    QVERIFY(!preferences->get(QStringLiteral("ui/lastUsedEventCalendarId")));

    // The same move to a calendar that takes it: the series and its override go along.
    calendar->setCurrentIndex(calendar->findData(QStringLiteral("work")));
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The old rows are kept and marked as deleted, while the new calendar gets rows of its own.
    QVERIFY(events->getById(master.id)->deletedAt);
    QVERIFY(events->getById(moved.id)->deletedAt);
    const QList<Event> work = events->getForCalendar(QStringLiteral("work"));
    QCOMPARE(work.size(), 2);
    for (const Event &row : work) {
        // The server has not seen the copies in this calendar, so they carry no address from the
        // old one and count their changes from 0.
        QVERIFY(row.href.isEmpty());
        QCOMPARE(row.sequence, 0);
    }
    // The link between the two is by uid and has to name the series in its new calendar. The
    // series comes first in the list, the override second.
    QCOMPARE(work.at(1).masterEventUid, work.at(0).uid);

    // An override row of the series cannot leave it.
    auto overrideForm = form(events->getById(work.at(1).id));
    // The same lock as for an occurrence of a hidden calendar, here on a row the move itself
    // created.
    QVERIFY(!child<QComboBox>(*overrideForm, "calendarCombo")->isEnabled());
}

// A 10,000-character title typed over a stored text of more than 1 MB: both are kept whole.
void TestEventFormDialog::largeInputsAreKept()
{
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    // One property of a mebibyte that the form knows nothing about and has to carry along.
    const QString bulky = QStringLiteral("X-ATTACHED-NOTES:") + QString(1024 * 1024, u'n');
    QString text = kStoredText;
    // Placed before the end of the event, so the text remains a valid resource with the property
    // inside the event.
    text.replace(QStringLiteral("END:VEVENT"), bulky + QStringLiteral("\r\nEND:VEVENT"));
    Event server = parseIcsEvents(text).constFirst();
    server.id = QStringLiteral("bulky");
    server.calendarId = QStringLiteral("c");
    server.rawIcalendar = text;
    QVERIFY(events->insert(server));

    auto dialog = form(events->getById(server.id));
    // The marker at the end would be the first to go if the title were cut somewhere on the way.
    const QString title = QString(10000, u'T') + QStringLiteral(" end");
    child<QLineEdit>(*dialog, "titleEdit")->setText(title);
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const Event stored = *events->getById(server.id);
    QCOMPARE(stored.title, title);
    QVERIFY(stored.rawIcalendar.size() > 1024 * 1024);
    const Event reread = parseIcsEvents(stored.rawIcalendar).constFirst();
    // Reading the text back shows that the title survived the line folding, which the long line
    // needs.
    QCOMPARE(reread.title, title);
    QVERIFY(stored.rawIcalendar.contains(QLatin1String("X-SERVER-COLOUR:teal")));
    // Long lines are folded with a line break and a space. They have to be joined again before the
    // property can be found in one piece, and it must be there once.
    QCOMPARE(QString(stored.rawIcalendar).remove(QStringLiteral("\r\n ")).count(bulky), 1);
}

void TestEventFormDialog::longNotesAreKeptWhole_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("shownCut");

    // An embedded image or a pasted blob: one line without a space.
    QString blob;
    // 307,200 letters without a space, so there is no word boundary at which the text could be cut
    // or wrapped.
    for (int i = 0; i < 300 * 1024; ++i)
        blob.append(QChar(u'A' + i % 26));
    // 2,000 lines of 53 characters, 106,000 in all: long through its number of lines and not
    // through a single one.
    const QString paragraph = QStringLiteral("Agenda item, notes and links for this week's review.\n").repeated(2000);
    // `shownCut` says that the form opens with only a beginning of the notes; `edit` says that the
    // test goes on to change them.
    QTest::newRow("blob, untouched") << blob << false << true;
    QTest::newRow("paragraphs, untouched") << paragraph << false << true;
    QTest::newRow("blob, shown whole and edited") << blob << true << true;
    QTest::newRow("short notes, edited") << QStringLiteral("  Agenda\nBudget") << true << false;
}

void TestEventFormDialog::longNotesAreKeptWhole()
{
    QFETCH(QString, notes);
    QFETCH(bool, edit);
    QFETCH(bool, shownCut);

    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event server = parseIcsEvents(kStoredText).constFirst();
    server.id = QStringLiteral("long-notes");
    server.calendarId = QStringLiteral("c");
    // Replaces the short description that came with the parsed text, so the record carries the
    // long one.
    server.description = notes;
    QVERIFY(events->insert(server));

    auto dialog = form(events->getById(server.id));
    auto *notesEdit = child<QPlainTextEdit>(*dialog, "notesEdit");
    // Long notes open as a beginning the user cannot change by mistake.
    QCOMPARE(notesEdit->toPlainText().size() < notes.size(), shownCut);
    // Read-only goes together with the cut: an edit of the beginning alone could not be joined
    // with the part not shown.
    QCOMPARE(notesEdit->isReadOnly(), shownCut);
    QCOMPARE(!child<QWidget>(*dialog, "notesCutBar")->isHidden(), shownCut);
    // Where the notes are not edited, the full text is expected although the field holds a part of
    // it. The save must not take the field's content for the notes.
    QString expected = notes;
    if (edit) {
        if (shownCut)
            child<QPushButton>(*dialog, "showAllNotesButton")->click();
        QVERIFY(!notesEdit->isReadOnly());
        // Editing becomes possible once the whole text is in the field, so that what is saved
        // afterwards is complete.
        QCOMPARE(notesEdit->toPlainText(), notes);
        notesEdit->moveCursor(QTextCursor::End);
        notesEdit->insertPlainText(QStringLiteral(" done"));
        expected += QStringLiteral(" done");
    }
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Review"));
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const Event stored = *events->getById(server.id);
    QCOMPARE(stored.title, QStringLiteral("Review"));
    // The sizes come first: if something was cut, the failure shows two numbers before the long
    // texts are compared.
    QCOMPARE(stored.description.size(), expected.size());
    QCOMPARE(stored.description, expected);
    // The iCalendar text has to agree with the record, with the long notes folded and escaped in
    // between.
    QCOMPARE(parseIcsEvents(stored.rawIcalendar).constFirst().description, expected);
}

// On the days the clocks change, in the zone of the machine: a new half-hour event moved onto
// the day's wall time, and a daily series whose start is set to it, are stored where that wall
// time is read, keeping their lengths; events already at either pass of a repeated hour stay at
// their instants when only renamed.
void TestEventFormDialog::clockChangeDayTimes()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);
    QFETCH(int, repeatSeconds);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));

    auto fresh = form();
    // The event begins on the day before, and just its date is changed next. The form has to apply
    // the wall time anew on the day of the change and not add 24 hours to the earlier instant.
    fresh->setStart(localWallTime(date.addDays(-1), wall), 30);
    child<DateTimePicker>(*fresh, "startPicker")->dateEdit()->setDate(date);
    child<QLineEdit>(*fresh, "titleEdit")->setText(QStringLiteral("Fresh"));
    pressOk(*fresh);
    QCOMPARE(messages.size(), 0);
    const std::optional<Event> made = events->getByUid(events->getForCalendar(QStringLiteral("c")).first().uid, QStringLiteral("c"));
    QCOMPARE(made->startTime.toUTC(), instant);
    // The half hour is real time after the start, also when the clock changes in between.
    QCOMPARE(made->endTime->toUTC(), instant.addSecs(1800));

    Event series;
    series.id = QStringLiteral("series");
    series.uid = series.id;
    series.calendarId = QStringLiteral("c");
    series.title = QStringLiteral("Series");
    series.timezone = QString::fromLatin1(zone);
    // An ordinary time five days earlier; the edit below moves the series onto the day of the
    // change.
    series.startTime = localWallTime(date.addDays(-5), QTime(10, 0)).toUTC();
    series.endTime = series.startTime.addSecs(3600);
    series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=3");
    QVERIFY(events->insert(series));
    auto edit = form(events->getById(series.id));
    DateTimePicker *start = child<DateTimePicker>(*edit, "startPicker");
    start->dateEdit()->setDate(date);
    // Written in the form's default 12-hour format. As the form is not shown, the signal for
    // leaving the field is sent by hand afterwards.
    start->timeCombo()->setEditText(QLocale().toString(wall, QStringLiteral("h:mm AP")));
    emit start->timeCombo()->lineEdit()->editingFinished();
    pressOk(*edit);
    QCOMPARE(messages.size(), 0);
    const Event saved = *events->getById(series.id);
    QCOMPARE(saved.startTime.toUTC(), instant);
    QCOMPARE(saved.endTime->toUTC(), instant.addSecs(3600));
    // The later days keep the wall time entered, also when the first day skips it; so does a
    // rename in the form.
    const auto checkSeries = [&](const Event &master, const char *how) {
        const QList<Event> shown = expandRecurringEvent(master, instant.addDays(-1), instant.addDays(4));
        QVERIFY2(shown.size() == 3, how);
        // The first day is compared by its instant, since its wall time may not exist. The two
        // days after it are compared by wall time, which must be the one entered and not the
        // shifted one.
        QVERIFY2(shown.first().startTime.toUTC() == instant, how);
        for (int day = 1; day < 3; ++day) {
            const QDateTime local = shown.at(day).startTime.toLocalTime();
            QVERIFY2(local.date() == date.addDays(day) && local.time() == wall,
                     qPrintable(QStringLiteral("%1: day %2 at %3")
                                .arg(QLatin1String(how), QString::number(day), local.toString(Qt::ISODate))));
        }
    };
    checkSeries(saved, "entered");
    auto renameSeries = form(events->getById(series.id));
    child<QLineEdit>(*renameSeries, "titleEdit")->setText(QStringLiteral("Series renamed"));
    pressOk(*renameSeries);
    const Event renamedSeries = *events->getById(series.id);
    QCOMPARE(renamedSeries.title, QStringLiteral("Series renamed"));
    // The rename saves the series again. A form that took the first day's shifted time for the
    // wall time would move the later days here.
    checkSeries(renamedSeries, "renamed");

    // Renamed only: each pass stays where it is.
    QList<QDateTime> passes{instant};
    if (repeatSeconds > 0)
        passes.append(instant.addSecs(repeatSeconds));
    for (const QDateTime &pass : std::as_const(passes)) {
        Event single;
        single.id = QStringLiteral("at-") + QString::number(pass.toSecsSinceEpoch());
        single.uid = single.id;
        single.calendarId = QStringLiteral("c");
        single.title = QStringLiteral("Single");
        single.timezone = QString::fromLatin1(zone);
        // Both passes read the same on the clock, so the form has to keep apart which one the
        // event is at; saving by the wall time alone would move the second onto the first.
        single.startTime = pass;
        single.endTime = pass.addSecs(1800);
        QVERIFY(events->insert(single));
        auto renaming = form(events->getById(single.id));
        child<QLineEdit>(*renaming, "titleEdit")->setText(QStringLiteral("Renamed"));
        pressOk(*renaming);
        const Event renamed = *events->getById(single.id);
        QCOMPARE(renamed.title, QStringLiteral("Renamed"));
        QCOMPARE(renamed.startTime.toUTC(), pass);
        QCOMPARE(renamed.endTime->toUTC(), pass.addSecs(1800));
    }
    QCOMPARE(messages.size(), 0);
}

void TestEventFormDialog::endIsTheWallTimeShown_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("start");  // typed
    QTest::addColumn<QString>("end");
    QTest::addColumn<QDateTime>("storedStart");
    QTest::addColumn<QDateTime>("storedEnd");
    QTest::addColumn<QString>("shownStart");  // when opened again
    QTest::addColumn<QString>("shownEnd");
    const auto utc = [](const QDate &date, int hour, int minute) { return QDateTime(date, QTime(hour, minute), Qt::UTC); };
    const QDate newYork(2027, 11, 7);
    const QDate berlin(2027, 10, 31);
    const QDate ordinary(2027, 3, 10);
    // On 7 November 2027 the clock goes from 2:00 EDT back to 1:00 EST. 1:30 is read as the first
    // pass, 05:30 UTC, and 2:30 comes after the change at 07:30 UTC, so the event lasts two hours.
    QTest::newRow("New York autumn, 1:30 to 2:30")
        << QByteArray("America/New_York") << newYork << QStringLiteral("1:30 AM") << QStringLiteral("2:30 AM")
        << utc(newYork, 5, 30) << utc(newYork, 7, 30) << QStringLiteral("1:30 AM EDT") << QStringLiteral("2:30 AM");
    QTest::newRow("New York autumn, 1:00 to 3:00")
        << QByteArray("America/New_York") << newYork << QStringLiteral("1:00 AM") << QStringLiteral("3:00 AM")
        << utc(newYork, 5, 0) << utc(newYork, 8, 0) << QStringLiteral("1:00 AM EDT") << QStringLiteral("3:00 AM");
    // Naming EST picks the second 1:45, at 06:45 UTC. Without it the time would be read as the
    // first pass, 05:45 UTC.
    QTest::newRow("New York autumn, the later 1:45 typed")
        << QByteArray("America/New_York") << newYork << QStringLiteral("1:30 AM") << QStringLiteral("1:45 AM EST")
        << utc(newYork, 5, 30) << utc(newYork, 6, 45) << QStringLiteral("1:30 AM EDT") << QStringLiteral("1:45 AM EST");
    // In Berlin the hour from 2:00 to 3:00 repeats: 2:30 CEST is 00:30 UTC, while 3:30 is an hour
    // that comes once and is 02:30 UTC.
    QTest::newRow("Berlin autumn, 2:30 to 3:30")
        << QByteArray("Europe/Berlin") << berlin << QStringLiteral("2:30 AM") << QStringLiteral("3:30 AM")
        << utc(berlin, 0, 30) << utc(berlin, 2, 30) << QStringLiteral("2:30 AM CEST") << QStringLiteral("3:30 AM");
    // The same times on a day without a change last one hour and are shown without a zone.
    QTest::newRow("New York ordinary, 1:30 to 2:30")
        << QByteArray("America/New_York") << ordinary << QStringLiteral("1:30 AM") << QStringLiteral("2:30 AM")
        << utc(ordinary, 6, 30) << utc(ordinary, 7, 30) << QStringLiteral("1:30 AM") << QStringLiteral("2:30 AM");
}

// A start and an end typed on the day the clock goes back are stored at the wall times the form
// showed, read as every wall time is (a repeated one as its first pass, unless the later pass is
// named), and the form opened again shows them.
void TestEventFormDialog::endIsTheWallTimeShown()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QDateTime, storedStart);
    QFETCH(QDateTime, storedEnd);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    auto dialog = form();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClicks(child<QLineEdit>(*dialog, "titleEdit"), QStringLiteral("Night shift"));
    // The date comes first, because whether a time is repeated, and so how it is read, depends on
    // the day.
    child<DateTimePicker>(*dialog, "startPicker")->dateEdit()->setDate(date);
    typeTime(*dialog, "startPicker", start);
    // The end is typed after the start, since setting the start moves the end along and would
    // overwrite it.
    typeTime(*dialog, "endPicker", end);
    QCOMPARE(shownTime(*dialog, "endPicker"), shownEnd);
    clickOk(*dialog);
    QCOMPARE(messages.size(), 0);
    QCOMPARE(events->getForCalendar(QStringLiteral("c")).size(), 1);
    const Event stored = events->getForCalendar(QStringLiteral("c")).constFirst();
    QCOMPARE(stored.startTime.toUTC(), storedStart);
    QCOMPARE(stored.endTime->toUTC(), storedEnd);

    auto reopened = form(stored);
    QCOMPARE(shownTime(*reopened, "startPicker"), shownStart);
    QCOMPARE(shownTime(*reopened, "endPicker"), shownEnd);
    // Saved again untouched, it stays where it is.
    child<QLineEdit>(*reopened, "titleEdit")->setText(QStringLiteral("Night shift, again"));
    // A second save with just the title changed must not read the times again differently, in
    // particular not move a second pass onto the first.
    clickOk(*reopened);
    const Event again = *events->getById(stored.id);
    QCOMPARE(again.startTime.toUTC(), storedStart);
    QCOMPARE(again.endTime->toUTC(), storedEnd);
}

void TestEventFormDialog::durationFromTheRepeatedHour_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("start");  // the first pass of a repeated hour, or an ordinary time
    QTest::addColumn<QString>("from");     // "template", "new at" (the default hour of a new event there) or "clock"
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownEnd");
    // The first two starts are the first pass of a repeated half hour, so an hour later the clock
    // shows the same time again. The third has no change near it, and its end reads 3:30.
    const QDateTime berlin(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC);  // 02:30 CEST
    const QDateTime newYork(QDate(2027, 11, 7), QTime(5, 30), Qt::UTC);  // 01:30 EDT
    const QDateTime ordinary(QDate(2027, 10, 27), QTime(0, 30), Qt::UTC); // 02:30 CEST, no change
    for (const char *from : {"template", "new at", "clock"}) {
        const QString how = QString::fromLatin1(from);
        QTest::newRow(qPrintable(QStringLiteral("Berlin autumn, ") + how))
            << QByteArray("Europe/Berlin") << berlin << how << QStringLiteral("2:30 AM CEST")
            << QStringLiteral("2:30 AM CET");
        QTest::newRow(qPrintable(QStringLiteral("New York autumn, ") + how))
            << QByteArray("America/New_York") << newYork << how << QStringLiteral("1:30 AM EDT")
            << QStringLiteral("1:30 AM EST");
        QTest::newRow(qPrintable(QStringLiteral("Berlin ordinary, ") + how))
            << QByteArray("Europe/Berlin") << ordinary << how << QStringLiteral("2:30 AM") << QStringLiteral("3:30 AM");
    }
}

// An end worked out as the start plus a length (a 60-minute template, the hour a new event gets)
// is that long after the start in real time: from the first pass of a repeated hour it is the
// same wall time on the later pass, which the form tells apart, and which is stored.
void TestEventFormDialog::durationFromTheRepeatedHour()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, start);
    QFETCH(QString, from);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    EventTemplate hour;
    hour.id = QStringLiteral("hour");
    hour.name = QStringLiteral("Hour");
    hour.title = QStringLiteral("Call");
    hour.durationMinutes = 60;
    QVERIFY(templateStore->insert(hour));
    chosenTemplate = hour.id;
    // 23 minutes before the start the clock shows seven minutes past the hour, so the next half
    // hour is the start itself: 02:07 CEST gives 02:30 CEST. The "clock" rows depend on it.
    now = start.addSecs(-23 * 60).toLocalTime();
    auto dialog = form();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    if (from == QLatin1String("template")) {
        // The length of 30 is there to be replaced, so the end shown afterwards can come only from
        // the template's 60 minutes.
        dialog->setStart(start, 30);
        QTest::mouseClick(child<QPushButton>(*dialog, "templateButton"), Qt::LeftButton);
    } else if (from == QLatin1String("new at")) {
        dialog->setStart(start, 60);
        QTest::keyClicks(child<QLineEdit>(*dialog, "titleEdit"), QStringLiteral("Call"));
    } else {
        // Neither start nor template is set: the times are those the form chose from the clock.
        QTest::keyClicks(child<QLineEdit>(*dialog, "titleEdit"), QStringLiteral("Call"));
    }
    QCOMPARE(shownTime(*dialog, "startPicker"), shownStart);
    QCOMPARE(shownTime(*dialog, "endPicker"), shownEnd);
    clickOk(*dialog);
    QCOMPARE(messages.size(), 0);
    const Event stored = events->getForCalendar(QStringLiteral("c")).constFirst();
    QCOMPARE(stored.startTime.toUTC(), start);
    // Both ends may read 2:30, so the stored instants are what proves that a whole hour lies
    // between them.
    QCOMPARE(stored.endTime->toUTC(), start.addSecs(3600));
}

void TestEventFormDialog::timeListKeepsTheTimeShown_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QDateTime>("start");  // UTC; the event lasts half an hour
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownEnd");
    QTest::addColumn<QStringList>("entries");  // a run of the start's list
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2027, month, day), QTime(hour, minute), Qt::UTC);
    };
    const QByteArray newYork("America/New_York");
    const QString twelve = QStringLiteral("h:mm AP");
    // The hour from 1:00 to 2:00 is listed twice, first as EDT and then as EST. The times around
    // it come once and carry no abbreviation.
    const QStringList repeated{
        QStringLiteral("12:45 AM"),    QStringLiteral("1:00 AM EDT"), QStringLiteral("1:15 AM EDT"),
        QStringLiteral("1:30 AM EDT"), QStringLiteral("1:45 AM EDT"), QStringLiteral("1:00 AM EST"),
        QStringLiteral("1:15 AM EST"), QStringLiteral("1:30 AM EST"), QStringLiteral("1:45 AM EST"),
        QStringLiteral("2:00 AM")};
    // Half an hour after 1:30 EDT, 05:30 UTC, the clock has just gone back: the end is 1:00 EST.
    QTest::newRow("New York, 1:30 AM EDT") << newYork << twelve << utc(11, 7, 5, 30) << QStringLiteral("1:30 AM EDT")
                                           << QStringLiteral("1:00 AM EST") << repeated;
    QTest::newRow("New York, 1:30 AM EST") << newYork << twelve << utc(11, 7, 6, 30) << QStringLiteral("1:30 AM EST")
                                           << QStringLiteral("2:00 AM") << repeated;
    QTest::newRow("New York, 24-hour clock, 01:45 EDT")
        << newYork << QStringLiteral("HH:mm") << utc(11, 7, 5, 45) << QStringLiteral("01:45 EDT")
        << QStringLiteral("01:15 EST")
        << QStringList{QStringLiteral("01:45 EDT"), QStringLiteral("01:00 EST")};
    // 1:10 is not a quarter hour, so it gets an entry of its own between 1:00 and 1:15 of the same
    // pass.
    QTest::newRow("New York, off the list's steps, 1:10 AM EST")
        << newYork << twelve << utc(11, 7, 6, 10) << QStringLiteral("1:10 AM EST") << QStringLiteral("1:40 AM EST")
        << QStringList{QStringLiteral("1:00 AM EST"), QStringLiteral("1:10 AM EST"), QStringLiteral("1:15 AM EST")};
    QTest::newRow("New York, the day after, 1:30 AM")
        << newYork << twelve << utc(11, 8, 6, 30) << QStringLiteral("1:30 AM") << QStringLiteral("2:00 AM")
        << QStringList{QStringLiteral("12:45 AM"), QStringLiteral("1:00 AM"), QStringLiteral("1:15 AM")};
    QTest::newRow("Berlin, 2:30 AM CET")
        << QByteArray("Europe/Berlin") << twelve << utc(10, 31, 1, 30) << QStringLiteral("2:30 AM CET")
        << QStringLiteral("3:00 AM")
        << QStringList{QStringLiteral("2:45 AM CEST"), QStringLiteral("2:00 AM CET"), QStringLiteral("2:15 AM CET")};
    // The list still has 2:45 AM, a time this day skips; choosing such a time is allowed, and
    // skippedStartIsNamed() covers what the form says about it.
    QTest::newRow("New York, the spring day, 3:00 AM")
        << newYork << twelve << utc(3, 14, 7, 0) << QStringLiteral("3:00 AM") << QStringLiteral("3:30 AM")
        << QStringList{QStringLiteral("2:45 AM"), QStringLiteral("3:00 AM"), QStringLiteral("3:15 AM")};
    const QByteArray santiago("America/Santiago");
    QTest::newRow("Santiago, the day midnight is skipped, 1:30 AM")
        << santiago << twelve << utc(9, 5, 4, 30) << QStringLiteral("1:30 AM") << QStringLiteral("2:00 AM")
        << QStringList{QStringLiteral("1:15 AM"), QStringLiteral("1:30 AM"), QStringLiteral("1:45 AM")};
    // 03:30 UTC on 4 April is still 23:30 on the 3rd at four hours behind UTC. The repeated hour
    // is the last of that day, and its passes are told apart by offset, as the zone has no letters
    // for them.
    QTest::newRow("Santiago, the evening the clock goes back, 11:30 PM, second pass")
        << santiago << twelve << utc(4, 4, 3, 30) << QStringLiteral("11:30 PM -04") << QStringLiteral("12:00 AM")
        << QStringList{QStringLiteral("11:45 PM -03"), QStringLiteral("11:00 PM -04"), QStringLiteral("11:15 PM -04")};
}

// Editing an event, the start's and the end's time lists are those of the event's day, with both
// passes of a repeated time, and open on the time shown, listed also where it is off the quarter
// hours: Return in a list opened and left as it opened, then OK, keeps the event where it is.
void TestEventFormDialog::timeListKeepsTheTimeShown()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, clock);
    QFETCH(QDateTime, start);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    QFETCH(QStringList, entries);
    const SystemZone inZone(zone);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event night;
    night.id = QStringLiteral("night");
    night.uid = night.id;
    night.calendarId = QStringLiteral("c");
    night.title = QStringLiteral("Night shift");
    night.timezone = QString::fromLatin1(zone);
    night.startTime = start;
    night.endTime = start.addSecs(1800);
    QVERIFY(events->insert(night));

    EventFormParts formParts = parts();
    formParts.timeFormat = clock;
    EventFormDialog dialog(formParts, events->getById(night.id));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QStringList startList = comboTexts(child<DateTimePicker>(dialog, "startPicker")->timeCombo());
    const qsizetype first = startList.indexOf(entries.first());
    // A missing entry would make the comparison below hard to read, so the whole list is printed
    // instead.
    QVERIFY2(first >= 0, qPrintable(startList.join(u'|')));
    QCOMPARE(startList.mid(first, entries.size()), entries);

    for (const auto &[picker, shown] : {std::pair{"startPicker", shownStart}, std::pair{"endPicker", shownEnd}}) {
        QComboBox *combo = child<DateTimePicker>(dialog, QString::fromLatin1(picker))->timeCombo();
        QCOMPARE(combo->currentText(), shown);
        // An entry can carry an addition in brackets after two spaces, which the field itself does
        // not show; it is cut off before comparing.
        QCOMPARE(combo->itemText(combo->currentIndex()).section(QStringLiteral("  ("), 0, 0), shown);
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // The popup opens on the current entry, and Return picks it again. If the list opened on
        // another entry, for example the other pass of the hour, the event would move here.
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), shown);
    }
    clickOk(dialog);
    QCOMPARE(messages.size(), 0);
    const Event stored = *events->getById(night.id);
    QCOMPARE(stored.startTime.toUTC(), start);
    QCOMPARE(stored.endTime->toUTC(), start.addSecs(1800));
}

void TestEventFormDialog::typedDateAndLeave_data()
{
    QTest::addColumn<QString>("field");  // "date" or "time" of the start
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("stored");  // invalid: told on leaving, and the form refuses to save
    const QTime nine(9, 0);
    // Typed without a comma and not as the field writes it; the time of 9:00 stays.
    QTest::newRow("whole date") << "date" << "Sep 5 2027" << QDateTime(QDate(2027, 9, 5), nine);
    QTest::newRow("date as shown") << "date" << "Fri, Mar 20, 2026" << QDateTime(QDate(2026, 3, 20), nine);
    QTest::newRow("no date") << "date" << "Sepx 5 2027" << QDateTime();
    QTest::newRow("time") << "time" << "2:30 PM" << QDateTime(QDate(2026, 3, 10), QTime(14, 30));
    QTest::newRow("no time") << "time" << "half past" << QDateTime();
}

// Ctrl+A in a date or time field selects all of it and what is typed replaces it; Tab leaves
// with what was typed. A text the field cannot read is told on leaving, as on Return, stays in
// the field, and is never saved as the date or time the field held before.
void TestEventFormDialog::typedDateAndLeave()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QDateTime, stored);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    auto dialog = form();
    const auto [target, line] = showWithStartField(*dialog, field);
    QVERIFY(target);
    // The helper asks for the focus but does not wait for it, and the shortcut below would be lost
    // without it.
    QTRY_VERIFY(target->hasFocus());
    const DateTimePicker *start = child<DateTimePicker>(*dialog, "startPicker");
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(line->selectedText(), line->text());
    QTest::keyClicks(target, typed);
    // The field must not complete or correct the text while it is typed, or what the message
    // quotes would differ from the user's words.
    QCOMPARE(line->text(), typed);
    QTest::keyClick(target, Qt::Key_Tab);
    QTRY_VERIFY(!target->hasFocus());

    if (stored.isValid()) {
        QVERIFY(messages.isEmpty());
        // The picker has taken the value over on leaving, before OK is pressed.
        QCOMPARE(start->dateTime(), stored);
        pressOk(*dialog);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QList<Event> saved = events->getForCalendar(QStringLiteral("c"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().startTime, stored.toUTC());
        QVERIFY(messages.isEmpty());
        return;
    }
    // The first message comes from leaving the field. Pressing OK brings the second, which is why
    // two are expected further down.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Date or time not understood"));
    QVERIFY2(messages.first().text.contains(typed), qPrintable(messages.first().text));
    QCOMPARE(line->text(), typed);
    // The earlier value is still a valid date or time, and saving it silently would be the mistake
    // this guards against.
    pressOk(*dialog);
    QVERIFY(events->getForCalendar(QStringLiteral("c")).isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().title, QStringLiteral("Date or time not understood"));
    QVERIFY2(messages.last().text.contains(typed), qPrintable(messages.last().text));
}

// In Santiago the clock skips from midnight to 1:00 on 5 Sep 2027: a start typed at 12:30 AM is
// stored at 1:30 AM, and the form says so under the times before it is saved.
void TestEventFormDialog::skippedStartIsNamed()
{
    // The zone is set before the form is built, so that the missing hour is one of the form's own
    // clock.
    const SystemZone inZone("America/Santiago");
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    auto dialog = form();
    const QDate day(2027, 9, 5);
    // Starts at a time that exists, so the note is hidden at first and its appearance can be
    // traced to the typed time.
    dialog->setStart(QDateTime(day, QTime(9, 0)), 120);
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Early train"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *note = dialog->findChild<QLabel *>(QStringLiteral("skippedTimeNote"));
    QVERIFY(note);
    QVERIFY(!note->isVisible());

    typeTime(*dialog, "startPicker", QStringLiteral("12:30 AM"));
    // The field keeps what was typed and is not changed to 1:30; the note explains the difference.
    QCOMPARE(shownTime(*dialog, "startPicker"), QStringLiteral("12:30 AM"));
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("12:30 AM does not exist on Sun, Sep 5, 2027: the clock skips it. "
                                          "The event will start at 1:30 AM."));

    // Naming the real time takes the note away, and typing the skipped one again brings it back,
    // so the note follows later changes too.
    typeTime(*dialog, "startPicker", QStringLiteral("1:30 AM"));
    QTRY_VERIFY(!note->isVisible());
    typeTime(*dialog, "startPicker", QStringLiteral("12:30 AM"));
    QTRY_VERIFY(note->isVisible());
    pressOk(*dialog);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const QList<Event> saved = events->getForCalendar(QStringLiteral("c"));
    QCOMPARE(saved.size(), 1);
    // 12:30 AM is moved by the skipped hour to 1:30 AM, which at three hours behind UTC is 04:30
    // UTC.
    QCOMPARE(saved.first().startTime, QDateTime(day, QTime(4, 30), Qt::UTC));
}

void TestEventFormDialog::changedElsewhereToo_data()
{
    QTest::addColumn<QString>("theirTitle");  // what a sync stored meanwhile
    QTest::addColumn<int>("answer");  // to the question; NoButton: no question is expected
    QTest::addColumn<QString>("storedTitle");  // empty: nothing written, the form stays open
    QTest::newRow("kept mine") << "Standup (theirs)" << int(QMessageBox::Yes) << "Standup (mine)";
    QTest::newRow("kept theirs") << "Standup (theirs)" << int(QMessageBox::No) << "Standup (theirs)";
    QTest::newRow("back to the form") << "Standup (theirs)" << int(QMessageBox::Cancel) << "";
    // Both sides made the same change, so there is nothing to decide and no question to ask.
    QTest::newRow("the same change") << "Standup (mine)" << int(QMessageBox::NoButton) << "Standup (mine)";
    // The sync left the title as it was when the form opened, so the user's title goes in without
    // a question.
    QTest::newRow("not changed there") << "Standup" << int(QMessageBox::NoButton) << "Standup (mine)";
}

// A save writes only what the user changed, over the row as stored at save time. Where a sync
// changed a field the user changed too, the form asks which version stays; the rest of the
// user's changes and the rest of the sync's stay in every case.
void TestEventFormDialog::changedElsewhereToo()
{
    QFETCH(QString, theirTitle);
    QFETCH(int, answer);
    QFETCH(QString, storedTitle);
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("c"), QStringLiteral("local"), QStringLiteral("Home"))));
    Event event;
    event.id = QStringLiteral("e");
    event.uid = QStringLiteral("e-uid");
    event.calendarId = QStringLiteral("c");
    event.title = QStringLiteral("Standup");
    event.location = QStringLiteral("Room 1");
    event.description = QStringLiteral("Daily");
    event.startTime = QDateTime(QDate(2026, 3, 12), QTime(17, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(1800);
    QVERIFY(events->insert(event));
    // Answers the form's question with the row's button and notes its text. It has to exist before
    // OK is pressed, or the question would be a real one.
    PortQuestions questions{QMessageBox::StandardButton(answer)};
    const QStringList &asked = questions.asked;

    auto dialog = form(events->getById(event.id));
    // The title is the field both sides may change. The notes are changed here alone and the
    // location below by the sync alone, so those two can be merged without asking.
    child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("Standup (mine)"));
    child<QPlainTextEdit>(*dialog, "notesEdit")->setPlainText(QStringLiteral("Daily, ten minutes"));
    // Written after the form was opened, so the form still compares with "Standup" in "Room 1".
    Event synced = *events->getById(event.id);
    synced.title = theirTitle;
    synced.location = QStringLiteral("Room 2");
    QVERIFY(events->update(synced));
    dialog->show();
    pressOk(*dialog);

    const Event stored = *events->getById(event.id);
    QCOMPARE(asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
    if (!asked.isEmpty()) {
        QVERIFY2(asked.first().startsWith(QStringLiteral("Changed elsewhere|")), qPrintable(asked.first()));
        // The question names the title and nothing else: the notes and the location are not in
        // conflict.
        QVERIFY2(asked.first().contains(QStringLiteral(": Title.")), qPrintable(asked.first()));
    }
    // The sync's location survives each answer, as the user did not touch that field.
    QCOMPARE(stored.location, QStringLiteral("Room 2"));
    if (storedTitle.isEmpty()) {
        QVERIFY(dialog->isVisible());
        // Going back to the form writes nothing at all, not even the notes that were free of
        // conflict.
        QCOMPARE(stored.title, theirTitle);
        QCOMPARE(stored.description, QStringLiteral("Daily"));
        return;
    }
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(stored.title, storedTitle);
    // The notes are the user's even when the answer was to keep the other title, because the
    // answer covers the conflicting field alone.
    QCOMPARE(stored.description, QStringLiteral("Daily, ten minutes"));
}

// The class with its Q_OBJECT macro is declared in this source file and not in a header, so the
// code moc generates for it is included after it.
CALENDAR_TEST_MAIN(TestEventFormDialog)
#include "tst_eventformdialog.moc"
