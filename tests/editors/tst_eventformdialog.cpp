// test-env: TZ=America/Los_Angeles
#include "editors/eventformdialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventtemplate.h"
#include "storage/preferencesrepository.h"
#include "storage/templaterepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"
#include "views/formsport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <time.h>

namespace {

// Sets the process's time zone while in scope.
class SystemZone
{
public:
    explicit SystemZone(const QByteArray &id) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", id);
        tzset();
    }
    ~SystemZone()
    {
        qputenv("TZ", m_saved);
        tzset();
    }
    SystemZone(const SystemZone &) = delete;
    SystemZone &operator=(const SystemZone &) = delete;

private:
    QByteArray m_saved;
};

struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

template <typename T> T *child(QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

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

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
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
    void reminderLabels_data();
    void reminderLabels();
    void calendarList();
    void loadsAllDayDates_data();
    void loadsAllDayDates();
    void colorsAreChecked();
    void attendeeRows();
    void templates();
    void occurrenceStaysInItsSeries();

private:
    EventFormParts parts();
    std::unique_ptr<EventFormDialog> form(const std::optional<Event> &event = std::nullopt);

    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<TemplateRepository> templateStore;
    std::unique_ptr<PreferencesRepository> preferences;
    QDateTime now;
    QList<Message> messages;
    QColor colorAnswer;
    QString chosenTemplate;
};

void TestEventFormDialog::init()
{
    database = std::make_unique<TempDatabase>();
    QVERIFY(database->isValid());
    calendars = std::make_unique<CalendarRepository>(database->database());
    accounts = std::make_unique<AccountRepository>(database->database());
    templateStore = std::make_unique<TemplateRepository>(database->database());
    preferences = std::make_unique<PreferencesRepository>(database->database());
    // Start from an empty calendar list and an account without a name.
    QVERIFY(database->exec(QStringLiteral("DELETE FROM calendars")));
    Account local;
    local.id = QStringLiteral("local");
    local.name = QStringLiteral("");
    local.type = QStringLiteral("velmora");
    QVERIFY(accounts->insert(local));
    now = QDateTime(QDate(2026, 3, 10), QTime(10, 7, 42));
    messages.clear();
    colorAnswer = QColor();
    chosenTemplate.clear();
    formsPort().execMenu = [this](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == chosenTemplate)
                return action;
        }
        return nullptr;
    };
}

void TestEventFormDialog::cleanup()
{
    formsPort().execMenu = nullptr;
    preferences.reset();
    templateStore.reset();
    accounts.reset();
    calendars.reset();
    database.reset();
}

EventFormParts TestEventFormDialog::parts()
{
    EventFormParts parts;
    parts.calendars = calendars.get();
    parts.accounts = accounts.get();
    parts.templates = templateStore.get();
    parts.preferences = preferences.get();
    parts.firstDayOfWeek = 1;
    parts.now = [this] { return now; };
    parts.showMessage = [this](QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) {
        messages.append({icon, title, text});
    };
    parts.chooseColor = [this](const QColor &, QWidget *, const QString &) { return colorAnswer; };
    return parts;
}

std::unique_ptr<EventFormDialog> TestEventFormDialog::form(const std::optional<Event> &event)
{
    return std::make_unique<EventFormDialog>(parts(), event);
}

void TestEventFormDialog::defaultTimes_data()
{
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("start");
    const QDate day(2026, 3, 10);
    QTest::newRow("10:07") << QTime(10, 7, 42) << QDateTime(day, QTime(10, 30));
    QTest::newRow("10:31") << QTime(10, 31) << QDateTime(day, QTime(11, 0));
    QTest::newRow("10:30") << QTime(10, 30, 59) << QDateTime(day, QTime(10, 30));
    QTest::newRow("23:45") << QTime(23, 45) << QDateTime(day.addDays(1), QTime(0, 0));
}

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
    dialog->setStart(QDateTime(), 60);
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    // A double click on a slot of another week: the end follows the start there.
    dialog->setStart(QDateTime(QDate(2025, 7, 1), QTime(14, 0)), 60);
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(14, 0)));
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(15, 0)));
}

void TestEventFormDialog::reminderLabels_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("items");
    QTest::newRow("preset") << 60 << "1 hour before" << 10;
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
    QCOMPARE(combos.first()->currentData().toInt(), minutes);
}

void TestEventFormDialog::calendarList()
{
    Account account;
    account.id = QStringLiteral("acc");
    account.name = QStringLiteral("Work");
    account.type = QStringLiteral("caldav");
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
        QCOMPARE(comboTexts(combo), (QStringList{"Home", "Work / Alpha", "Zeta"}));
        QCOMPARE(combo->currentData().toString(), QStringLiteral("flagged"));
    }
    // A default naming a calendar that is not offered falls back to the flagged one.
    QVERIFY(preferences->set(QStringLiteral("ui/defaultCalendarId"), QStringLiteral("hidden")));
    QCOMPARE(child<QComboBox>(*form(), "calendarCombo")->currentData().toString(), QStringLiteral("flagged"));
    QVERIFY(preferences->set(QStringLiteral("ui/defaultCalendarId"), QStringLiteral("__last_used__")));
    QVERIFY(preferences->set(QStringLiteral("ui/lastUsedEventCalendarId"), QStringLiteral("zeta")));
    QCOMPARE(child<QComboBox>(*form(), "calendarCombo")->currentData().toString(), QStringLiteral("zeta"));

    // An event of a hidden calendar opens on the preselected one.
    Event event;
    event.id = QStringLiteral("e");
    event.calendarId = hidden.id;
    event.title = QStringLiteral("Hidden thing");
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
    auto dialog = form(event);
    QCOMPARE(child<QComboBox>(*dialog, "calendarCombo")->currentData().toString(), QStringLiteral("zeta"));
    QVERIFY(child<QComboBox>(*dialog, "calendarCombo")->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Event"));
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("templateButton")));
    // Without an end the form keeps its default end, but never one before the start.
    QCOMPARE(child<DateTimePicker>(*dialog, "startPicker")->dateTime(), QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    QCOMPARE(child<DateTimePicker>(*dialog, "endPicker")->dateTime(), QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    event.startTime = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
    QCOMPARE(child<DateTimePicker>(*form(event), "endPicker")->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(11, 30)));
}

void TestEventFormDialog::loadsAllDayDates_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("lastDay");
    for (const char *zone : {"America/Los_Angeles", "Pacific/Auckland"}) {
        const QByteArray id(zone);
        QTest::addRow("%s, imported UTC midnight", zone)
            << id << QDateTime(QDate(2026, 3, 12), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(2026, 3, 13), QTime(0, 0), Qt::UTC) << QDate(2026, 3, 12);
        QTest::addRow("%s, local midnight, two days", zone)
            << id << QDateTime(QDate(2026, 3, 12), QTime(0, 0)) << QDateTime(QDate(2026, 3, 14), QTime(0, 0))
            << QDate(2026, 3, 13);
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
    event.color = QStringLiteral("red; } QWidget { background: url(x)");
    auto dialog = form(event);
    auto *button = child<QToolButton>(*dialog, "colorButton");
    QVERIFY(button->styleSheet().startsWith(QStringLiteral("QToolButton { background: #4285F4; border:")));
    QVERIFY(!button->toolTip().contains(QStringLiteral("url")));
    QVERIFY(!child<QPushButton>(*dialog, "useCalendarColorButton")->isHidden());

    // Back to the calendar's colour, then a cancelled colour dialog changes nothing.
    child<QPushButton>(*dialog, "useCalendarColorButton")->click();
    QVERIFY(button->styleSheet().contains(QStringLiteral("background: #e67c73;")));
    QCOMPARE(button->toolTip(), QStringLiteral("Inheriting calendar color (#e67c73). Click to override."));
    QVERIFY(child<QPushButton>(*dialog, "useCalendarColorButton")->isHidden());
    button->click();
    QVERIFY(button->styleSheet().contains(QStringLiteral("background: #e67c73;")));
    colorAnswer = QColor(0x12, 0x34, 0x56);
    button->click();
    QCOMPARE(button->toolTip(), QStringLiteral("Custom color (#123456). Click to change."));
}

void TestEventFormDialog::attendeeRows()
{
    QCOMPARE(rsvpStatusLabel(QStringLiteral("accepted")), QStringLiteral("Going"));
    QCOMPARE(rsvpStatusLabel(QStringLiteral("tentative")), QStringLiteral("Maybe"));
    QCOMPARE(rsvpStatusLabel(QStringLiteral("Accepted")), QStringLiteral("No response"));

    Event event;
    event.id = QStringLiteral("e");
    event.title = QStringLiteral("Review");
    event.startTime = QDateTime(QDate(2026, 3, 11), QTime(17, 0), Qt::UTC);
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
    QCOMPARE(answers.first()->textFormat(), Qt::PlainText);
    // The form fits the screen: the fields scroll.
    QVERIFY(dialog->height() < 2000);

    auto newForm = form();
    child<QPushButton>(*newForm, "addAttendeeButton")->click();
    QCOMPARE(child<QLineEdit>(*newForm, "attendeeEmail")->text(), QString());
    QCOMPARE(child<QLabel>(*newForm, "attendeeStatus")->text(), QStringLiteral("No response"));
}

void TestEventFormDialog::templates()
{
    auto dialog = form();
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
    allDay.calendarId = QStringLiteral("gone");
    allDay.color = QStringLiteral("#F6BF26");
    QVERIFY(templateStore->insert(allDay));
    EventTemplate meeting;
    meeting.id = QStringLiteral("t2");
    meeting.name = QStringLiteral("Meeting");
    meeting.title = QStringLiteral("Weekly");
    meeting.durationMinutes = 45;
    meeting.reminders = {10, 90};
    meeting.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=TU");
    QVERIFY(templateStore->insert(meeting));

    QStringList names;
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
    QCOMPARE(names, (QStringList{"Meeting", "Off && away"}));
    QCOMPARE(child<QLineEdit>(*dialog, "titleEdit")->text(), QStringLiteral("Weekly"));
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
    QCOMPARE(child<QComboBox>(*dialog, "calendarCombo")->currentData().toString(), calendar.id);
    QCOMPARE(child<QLineEdit>(*dialog, "locationEdit")->text(), QStringLiteral("Beach"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog->findChildren<QComboBox *>(QStringLiteral("reminderCombo")).isEmpty());

    // A template deleted while the menu was open is not applied.
    formsPort().execMenu = [&](QMenu *menu, const QPoint &) -> QAction * {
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
    feed.isVisible = false;
    QVERIFY(calendars->insert(feed));
    QVERIFY(calendars->insert(makeCalendar(QStringLiteral("other"), QStringLiteral("local"), QStringLiteral("Other"))));
    Event occurrence;
    occurrence.id = QStringLiteral("o");
    occurrence.calendarId = feed.id;
    occurrence.uid = QStringLiteral("series");
    occurrence.masterEventUid = QStringLiteral("series");
    occurrence.recurrenceId = QStringLiteral("20260311T170000Z");
    occurrence.title = QStringLiteral("Standup (moved)");
    occurrence.startTime = QDateTime(QDate(2026, 3, 11), QTime(18, 0), Qt::UTC);
    auto dialog = form(occurrence);
    auto *combo = child<QComboBox>(*dialog, "calendarCombo");
    QCOMPARE(combo->currentData().toString(), feed.id);
    QVERIFY(!combo->isEnabled());
}

CALENDAR_TEST_MAIN(TestEventFormDialog)
#include "tst_eventformdialog.moc"
