#include "editors/managetemplatesdialog.h"
#include "editors/templateeditordialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/templaterepository.h"
#include "support/dialogchildren.h"
#include "support/modalscript.h"
#include "support/portquestions.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QToolButton>

namespace {

struct Shown
{
    QString title;
    QString text;
};

const QDateTime kNow(QDate(2027, 3, 1), QTime(9, 30), QTimeZone::utc());

// A real database with a writable and a read-only calendar, the template store over it, and the
// dialogs' seams answered and recorded here.
struct Fixture
{
    TempDatabase db;
    AccountRepository accounts{db.database()};
    CalendarRepository calendars{db.database()};
    TemplateRepository templates{db.database()};
    QList<Shown> shown;
    QList<Shown> asked;
    bool answer = false;
    QColor chosenColor;

    Fixture()
    {
        Account account;
        account.id = QStringLiteral("acct");
        account.name = QStringLiteral("Home");
        account.type = AccountKind::Velmora;
        accounts.insert(account);
        addCalendar(QStringLiteral("cal-a"), QStringLiteral("Alpha"), false);
        addCalendar(QStringLiteral("cal-ro"), QStringLiteral("Holidays"), true);
    }

    void addCalendar(const QString &id, const QString &name, bool readOnly)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.name = name;
        calendar.accountId = QStringLiteral("acct");
        calendar.url = QStringLiteral("local://calendar/") + id;
        calendar.isReadOnly = readOnly;
        calendar.color = QStringLiteral("#33aa55");
        QVERIFY(calendars.insert(calendar));
    }

    TemplateDialogParts parts()
    {
        TemplateDialogParts parts;
        parts.templates = &templates;
        parts.calendars = &calendars;
        parts.now = [] { return kNow.toLocalTime(); };
        parts.showMessage = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            shown.append({title, text});
        };
        parts.ask = [this](QWidget *, const QString &title, const QString &text) {
            asked.append({title, text});
            return answer;
        };
        parts.chooseColor = [this](const QColor &, QWidget *, const QString &) { return chosenColor; };
        return parts;
    }

    EventTemplate stored(const QString &name, const QString &title = QStringLiteral("Title"))
    {
        EventTemplate eventTemplate;
        eventTemplate.name = name;
        eventTemplate.title = title;
        eventTemplate.reminders = {15};
        return eventTemplate;
    }
};

bool accepted(const QDialog &dialog)
{
    return dialog.QDialog::result() == QDialog::Accepted;
}

// The reminder rows' combos in order.
QList<QComboBox *> reminderCombos(TemplateEditorDialog &editor)
{
    QList<QComboBox *> combos;
    for (QWidget *row : editor.findChildren<QWidget *>(QStringLiteral("reminderRow"))) {
        if (row->isVisibleTo(&editor))
            combos.append(row->findChild<QComboBox *>());
    }
    return combos;
}

QToolButton *removeButton(QComboBox *combo)
{
    return combo->parentWidget()->findChild<QToolButton *>();
}

// Fills the editor that runs modally and presses OK; true once done.
ModalScript::Step fillAndOk(const QString &name, const QString &title)
{
    return [name, title] {
        auto *editor = ModalScript::modal<TemplateEditorDialog>();
        if (!editor)
            return false;
        child<QLineEdit>(*editor, "nameEdit")->setText(name);
        child<QLineEdit>(*editor, "titleEdit")->setText(title);
        pressOk(*editor);
        return true;
    };
}

} // namespace

class TestTemplateDialogs : public QObject
{
    Q_OBJECT

private slots:
    void offsetLabels_data();
    void offsetLabels();
    void durations_data();
    void durations();
    void validation();
    void reminderRows();
    void calendarList();
    void colorButton();
    void listItems();
    void addStoresNewTemplate();
    void deleteAsksFirst();
    void editOfTemplateDeletedMeanwhileIsKept();
    void editOfTemplateChangedMeanwhile_data();
    void editOfTemplateChangedMeanwhile();
    void failedWriteReopensEditor_data();
    void failedWriteReopensEditor();
};

void TestTemplateDialogs::offsetLabels_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("label");
    QTest::newRow("zero") << 0 << "At time of event";
    QTest::newRow("negative") << -5 << "At time of event";
    QTest::newRow("minutes") << 45 << "45 minute(s) before";
    QTest::newRow("one hour") << 60 << "1 hour before";
    QTest::newRow("ninety") << 90 << "90 minute(s) before";
    QTest::newRow("two hours") << 120 << "2 hour(s) before";
    QTest::newRow("150") << 150 << "150 minute(s) before";
    QTest::newRow("one day") << 1440 << "1 day(s) before";
    QTest::newRow("2000") << 2000 << "2000 minute(s) before";
    QTest::newRow("three days") << 4320 << "3 day(s) before";
}

void TestTemplateDialogs::offsetLabels()
{
    QFETCH(int, minutes);
    QFETCH(QString, label);
    QCOMPARE(TemplateEditorDialog::reminderOffsetLabel(minutes), label);
}

void TestTemplateDialogs::durations_data()
{
    QTest::addColumn<int>("storedMinutes");
    QTest::addColumn<int>("shownHours");
    QTest::addColumn<int>("shownMinutes");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("savedMinutes");
    QTest::newRow("0 h 0 m") << 60 << 1 << 0 << 0 << 0 << 15;
    QTest::newRow("0 h 10 m") << 60 << 1 << 0 << 0 << 10 << 15;
    QTest::newRow("1 h 30 m") << 60 << 1 << 0 << 1 << 30 << 90;
    QTest::newRow("stored 1500 kept as shown") << 1500 << 24 << 0 << -1 << -1 << 1440;
    QTest::newRow("stored 0 shows 0 h 0 m") << 0 << 0 << 0 << -1 << -1 << 15;
    QTest::newRow("stored negative") << -30 << 0 << 0 << -1 << -1 << 15;
}

void TestTemplateDialogs::durations()
{
    QFETCH(int, storedMinutes);
    QFETCH(int, shownHours);
    QFETCH(int, shownMinutes);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, savedMinutes);
    Fixture fixture;
    EventTemplate eventTemplate = fixture.stored(QStringLiteral("Standup"));
    eventTemplate.durationMinutes = storedMinutes;
    eventTemplate.isAllDay = true;
    TemplateEditorDialog editor(fixture.parts(), eventTemplate);
    auto *hoursSpin = child<QSpinBox>(editor, "durationHoursSpin");
    auto *minutesSpin = child<QSpinBox>(editor, "durationMinutesSpin");
    QCOMPARE(hoursSpin->value(), shownHours);
    QCOMPARE(minutesSpin->value(), shownMinutes);
    // The all-day flag leaves the duration fields alone.
    QVERIFY(hoursSpin->isEnabled() && minutesSpin->isEnabled());
    if (hours >= 0) {
        hoursSpin->setValue(hours);
        minutesSpin->setValue(minutes);
    }
    pressOk(editor);
    QVERIFY(accepted(editor));
    QCOMPARE(editor.result().durationMinutes, savedMinutes);
    QVERIFY(editor.result().isAllDay);
}

void TestTemplateDialogs::validation()
{
    Fixture fixture;
    EventTemplate eventTemplate;
    TemplateEditorDialog editor(fixture.parts(), eventTemplate);
    QCOMPARE(editor.windowTitle(), QStringLiteral("New Template"));
    child<QLineEdit>(editor, "titleEdit")->setText(QStringLiteral("Standup"));
    child<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("   "));
    pressOk(editor);
    QVERIFY(!accepted(editor));
    QCOMPARE(fixture.shown.size(), 1);
    QCOMPARE(fixture.shown.last().title, QStringLiteral("Missing name"));

    child<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral(" Daily "));
    child<QLineEdit>(editor, "titleEdit")->setText(QStringLiteral(" \t"));
    pressOk(editor);
    QVERIFY(!accepted(editor));
    QCOMPARE(fixture.shown.size(), 2);
    QCOMPARE(fixture.shown.last().title, QStringLiteral("Missing event title"));
    QVERIFY(editor.result().id.isEmpty());

    child<QLineEdit>(editor, "titleEdit")->setText(QStringLiteral(" Standup "));
    child<QPlainTextEdit>(editor, "descriptionEdit")->setPlainText(QStringLiteral("\n  Agenda \n"));
    pressOk(editor);
    QVERIFY(accepted(editor));
    const EventTemplate result = editor.result();
    QCOMPARE(result.name, QStringLiteral("Daily"));
    QCOMPARE(result.title, QStringLiteral("Standup"));
    QCOMPARE(result.description, QStringLiteral("Agenda"));
    QVERIFY(!result.id.isEmpty());
    QCOMPARE(result.createdAt, kNow);
    QCOMPARE(result.updatedAt, kNow);

    // An edited template keeps its id and creation time.
    EventTemplate existing = fixture.stored(QStringLiteral("Old"));
    existing.id = QStringLiteral("t-1");
    existing.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    TemplateEditorDialog edit(fixture.parts(), existing);
    QCOMPARE(edit.windowTitle(), QStringLiteral("Edit Template"));
    pressOk(edit);
    QCOMPARE(edit.result().id, QStringLiteral("t-1"));
    QCOMPARE(edit.result().createdAt, existing.createdAt);
    QCOMPARE(edit.result().updatedAt, kNow);
}

void TestTemplateDialogs::reminderRows()
{
    Fixture fixture;
    EventTemplate eventTemplate = fixture.stored(QStringLiteral("Call"));
    eventTemplate.reminders = {45, 10};
    TemplateEditorDialog editor(fixture.parts(), eventTemplate);
    QList<QComboBox *> combos = reminderCombos(editor);
    QCOMPARE(combos.size(), 2);
    // An offset that is not a preset comes first in its own row and is selected.
    QCOMPARE(combos[0]->count(), 9);
    QCOMPARE(combos[0]->currentIndex(), 0);
    QCOMPARE(combos[0]->currentText(), QStringLiteral("45 minute(s) before"));
    QCOMPARE(combos[1]->count(), 8);
    QCOMPARE(combos[1]->currentData().toInt(), 10);
    combos[0]->setCurrentIndex(combos[0]->findData(120));
    QCOMPARE(editor.result().reminders, QList<int>({120, 10}));

    // Remove the first, add twice: the remaining offset and two of 15.
    removeButton(combos[0])->click();
    QCOMPARE(editor.result().reminders, QList<int>({10}));
    child<QPushButton>(editor, "addReminderButton")->click();
    child<QPushButton>(editor, "addReminderButton")->click();
    QCOMPARE(editor.result().reminders, QList<int>({10, 15, 15}));
    QCOMPARE(reminderCombos(editor).size(), 3);

    // Removing every row shows "No reminders"; OK stores an empty list.
    while (!reminderCombos(editor).isEmpty())
        removeButton(reminderCombos(editor).first())->click();
    QVERIFY(child<QLabel>(editor, "noRemindersLabel")->isVisibleTo(&editor));
    pressOk(editor);
    QVERIFY(accepted(editor));
    QVERIFY(editor.result().reminders.isEmpty());

    // Fifty reminders build fifty rows.
    eventTemplate.reminders = QList<int>(50, 30);
    TemplateEditorDialog many(fixture.parts(), eventTemplate);
    QCOMPARE(reminderCombos(many).size(), 50);
}

void TestTemplateDialogs::calendarList()
{
    Fixture fixture;
    EventTemplate eventTemplate = fixture.stored(QStringLiteral("Team"));
    eventTemplate.calendarId = QStringLiteral("cal-a");
    TemplateEditorDialog editor(fixture.parts(), eventTemplate);
    auto *combo = child<QComboBox>(editor, "calendarCombo");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("(use default)"));
    QCOMPARE(combo->currentData().toString(), QStringLiteral("cal-a"));

    // A calendar that is gone or read-only opens as "(use default)" and is saved empty.
    for (const QString &calendarId : {QStringLiteral("gone"), QStringLiteral("cal-ro")}) {
        eventTemplate.calendarId = calendarId;
        TemplateEditorDialog other(fixture.parts(), eventTemplate);
        QCOMPARE(child<QComboBox>(other, "calendarCombo")->currentIndex(), 0);
        pressOk(other);
        QVERIFY(accepted(other));
        QCOMPARE(other.result().calendarId, QString());
    }
}

void TestTemplateDialogs::colorButton()
{
    Fixture fixture;
    EventTemplate eventTemplate = fixture.stored(QStringLiteral("Odd"));
    // A colour text that is not a colour never reaches the style sheet.
    eventTemplate.color = QStringLiteral("red; background-image: url(/etc/passwd)");
    TemplateEditorDialog editor(fixture.parts(), eventTemplate);
    auto *swatch = child<QToolButton>(editor, "colorButton");
    auto *useCalendar = child<QPushButton>(editor, "useCalendarColorButton");
    QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #cccccc;")));
    QVERIFY(!swatch->styleSheet().contains(QStringLiteral("passwd")));
    QVERIFY(useCalendar->isVisibleTo(&editor));

    fixture.chosenColor = QColor(QStringLiteral("#FF8800"));
    swatch->click();
    QCOMPARE(editor.result().color, QStringLiteral("#ff8800"));
    QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #ff8800;")));
    QCOMPARE(swatch->toolTip(), QStringLiteral("#ff8800, click to change."));

    fixture.chosenColor = QColor();
    swatch->click();
    QCOMPARE(editor.result().color, QStringLiteral("#ff8800"));

    useCalendar->click();
    QCOMPARE(editor.result().color, QString());
    QVERIFY(!useCalendar->isVisibleTo(&editor));
    QCOMPARE(swatch->toolTip(), QStringLiteral("Inherits the calendar's color. Click to override."));
}

void TestTemplateDialogs::listItems()
{
    Fixture fixture;
    EventTemplate untitled = fixture.stored(QStringLiteral("Blank"), QStringLiteral(""));
    untitled.color = QStringLiteral("#aa0000");
    QVERIFY(fixture.templates.insert(untitled));
    QVERIFY(fixture.templates.insert(fixture.stored(QStringLiteral("A <b>name</b>"), QStringLiteral("Fish & <i>chips</i>"))));
    ManageTemplatesDialog dialog(fixture.parts());
    auto *list = child<QListWidget>(dialog, "templateList");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("A <b>name</b>: Fish & <i>chips</i>"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Blank: (no title)"));
    QCOMPARE(list->item(1)->icon().pixmap(14, 14).toImage().pixelColor(7, 7), QColor(QStringLiteral("#aa0000")));
    QCOMPARE(list->item(0)->icon().pixmap(14, 14).toImage().pixelColor(7, 7).alpha(), 0);

    QVERIFY(!child<QLabel>(dialog, "emptyTemplatesLabel")->isVisibleTo(&dialog));
    list->setCurrentRow(0);
    QVERIFY(child<QPushButton>(dialog, "editButton")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "deleteButton")->isEnabled());

    // Edit and Delete without a current item are greyed out and do nothing.
    list->setCurrentItem(nullptr);
    QVERIFY(!child<QPushButton>(dialog, "editButton")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "deleteButton")->isEnabled());
    child<QPushButton>(dialog, "editButton")->click();
    child<QPushButton>(dialog, "deleteButton")->click();
    QVERIFY(fixture.asked.isEmpty());

    // Five hundred templates list in one reload.
    for (int i = 0; i < 500; ++i)
        QVERIFY(fixture.templates.insert(fixture.stored(QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')))));
    ManageTemplatesDialog many(fixture.parts());
    QCOMPARE(child<QListWidget>(many, "templateList")->count(), 502);
}

void TestTemplateDialogs::addStoresNewTemplate()
{
    Fixture fixture;
    ManageTemplatesDialog dialog(fixture.parts());
    // The empty list says so, and there is nothing to edit or delete.
    QVERIFY(child<QLabel>(dialog, "emptyTemplatesLabel")->isVisibleTo(&dialog));
    QVERIFY(!child<QPushButton>(dialog, "editButton")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "deleteButton")->isEnabled());
    ModalScript script;
    script.then(fillAndOk(QStringLiteral("Standup"), QStringLiteral("Daily standup")));
    script.start();
    child<QPushButton>(dialog, "addButton")->click();
    QVERIFY(script.finished());
    const QList<EventTemplate> all = fixture.templates.getAll();
    QCOMPARE(all.size(), 1);
    const EventTemplate &added = all.first();
    QCOMPARE(added.name, QStringLiteral("Standup"));
    QCOMPARE(added.title, QStringLiteral("Daily standup"));
    QCOMPARE(added.durationMinutes, 60);
    QCOMPARE(added.reminders, QList<int>({15}));
    QVERIFY(added.color.isEmpty());
    QVERIFY(added.calendarId.isEmpty());
    QVERIFY(added.recurrenceRule.isEmpty());
    QCOMPARE(added.sortOrder, 0);
    QCOMPARE(added.createdAt, kNow);
    QCOMPARE(child<QListWidget>(dialog, "templateList")->count(), 1);
    QVERIFY(!child<QLabel>(dialog, "emptyTemplatesLabel")->isVisibleTo(&dialog));

    // Edit through a double click on the item.
    auto *list = child<QListWidget>(dialog, "templateList");
    list->setCurrentRow(0);
    ModalScript edit;
    edit.then(fillAndOk(QStringLiteral("Standup"), QStringLiteral("Weekly sync")));
    edit.start();
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(edit.finished());
    QCOMPARE(fixture.templates.getById(added.id)->title, QStringLiteral("Weekly sync"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Standup: Weekly sync"));
}

void TestTemplateDialogs::deleteAsksFirst()
{
    Fixture fixture;
    EventTemplate eventTemplate = fixture.stored(QStringLiteral("Dentist"));
    eventTemplate.id = QStringLiteral("t-dentist");
    QVERIFY(fixture.templates.insert(eventTemplate));
    QVERIFY(fixture.db.exec(QStringLiteral("UPDATE event_templates SET sync_status = 'synced'")));
    ManageTemplatesDialog dialog(fixture.parts());
    auto *list = child<QListWidget>(dialog, "templateList");
    list->setCurrentRow(0);

    fixture.answer = false;
    child<QPushButton>(dialog, "deleteButton")->click();
    QCOMPARE(fixture.asked.size(), 1);
    QCOMPARE(fixture.asked.first().title, QStringLiteral("Delete template?"));
    QCOMPARE(fixture.asked.first().text,
             QStringLiteral("Delete the template \"Dentist\"? Events already created from it are unaffected."));
    QCOMPARE(list->count(), 1);
    QVERIFY(fixture.templates.getById(eventTemplate.id));

    fixture.answer = true;
    child<QPushButton>(dialog, "deleteButton")->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!fixture.templates.getById(eventTemplate.id));
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT sync_status FROM event_templates WHERE id = ? AND deleted_at IS NOT NULL"),
                               {eventTemplate.id}).toString(),
             QStringLiteral("pending"));
}

void TestTemplateDialogs::editOfTemplateDeletedMeanwhileIsKept()
{
    Fixture fixture;
    EventTemplate existing = fixture.stored(QStringLiteral("Review"), QStringLiteral("Code review"));
    existing.id = QStringLiteral("t-review");
    QVERIFY(fixture.templates.insert(existing));
    ManageTemplatesDialog dialog(fixture.parts());
    child<QListWidget>(dialog, "templateList")->setCurrentRow(0);
    ModalScript script;
    script.then([&] {
        auto *editor = ModalScript::modal<TemplateEditorDialog>();
        if (!editor)
            return false;
        // A sync deletes the template while the editor is open.
        fixture.templates.softDelete(existing.id);
        child<QLineEdit>(*editor, "titleEdit")->setText(QStringLiteral("Design review"));
        pressOk(*editor);
        return true;
    });
    script.start();
    child<QPushButton>(dialog, "editButton")->click();
    QVERIFY(script.finished());
    const QList<EventTemplate> all = fixture.templates.getAll();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().title, QStringLiteral("Design review"));
    QVERIFY(all.first().id != existing.id);
    QCOMPARE(child<QListWidget>(dialog, "templateList")->count(), 1);
}

void TestTemplateDialogs::failedWriteReopensEditor_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("insert") << true;
    QTest::newRow("update") << false;
}

void TestTemplateDialogs::failedWriteReopensEditor()
{
    QFETCH(bool, isNew);
    Fixture fixture;
    EventTemplate existing = fixture.stored(QStringLiteral("Review"), QStringLiteral("Code review"));
    existing.id = QStringLiteral("t-review");
    QVERIFY(fixture.templates.insert(existing));
    QVERIFY(fixture.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON event_templates "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(isNew ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"))));
    ManageTemplatesDialog dialog(fixture.parts());
    child<QListWidget>(dialog, "templateList")->setCurrentRow(0);

    QString reopenedName;
    QString reopenedTitle;
    QString reopenedWindowTitle;
    ModalScript script;
    script.then(fillAndOk(QStringLiteral("Typed name"), QStringLiteral("Typed title")))
        .then([&] {
            // The editor is back with what was typed; the store now takes the write.
            auto *editor = ModalScript::modal<TemplateEditorDialog>();
            if (!editor || !fixture.shown.size())
                return false;
            reopenedName = child<QLineEdit>(*editor, "nameEdit")->text();
            reopenedTitle = child<QLineEdit>(*editor, "titleEdit")->text();
            reopenedWindowTitle = editor->windowTitle();
            fixture.db.exec(QStringLiteral("DROP TRIGGER refuse"));
            pressOk(*editor);
            return true;
        });
    script.start();
    child<QPushButton>(dialog, isNew ? "addButton" : "editButton")->click();
    QVERIFY(script.finished());
    QCOMPARE(fixture.shown.size(), 1);
    QCOMPARE(fixture.shown.first().text, QStringLiteral("Could not save the template."));
    QCOMPARE(reopenedName, QStringLiteral("Typed name"));
    QCOMPARE(reopenedTitle, QStringLiteral("Typed title"));
    QCOMPARE(reopenedWindowTitle, isNew ? QStringLiteral("New Template") : QStringLiteral("Edit Template"));
    const QList<EventTemplate> all = fixture.templates.getAll();
    QCOMPARE(all.size(), isNew ? 2 : 1);
    QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                           [](const EventTemplate &t) { return t.title == QLatin1String("Typed title"); }),
             1);
}

void TestTemplateDialogs::editOfTemplateChangedMeanwhile_data()
{
    QTest::addColumn<QString>("theirTitle");  // what a sync stored while the editor was open
    QTest::addColumn<int>("answer");  // to the question; NoButton: no question is expected
    QTest::addColumn<QString>("storedTitle");
    QTest::newRow("not changed there") << "Code review" << int(QMessageBox::NoButton) << "Design review";
    QTest::newRow("kept mine") << "Peer review" << int(QMessageBox::Yes) << "Design review";
    QTest::newRow("kept theirs") << "Peer review" << int(QMessageBox::No) << "Peer review";
    QTest::newRow("back to the editor") << "Peer review" << int(QMessageBox::Cancel) << "Peer review";
}

// The editor's save writes only what the user changed, over the template as stored then: what a
// sync wrote meanwhile stays, and a field both changed is the user's choice. Going back reopens
// the editor with what was typed.
void TestTemplateDialogs::editOfTemplateChangedMeanwhile()
{
    QFETCH(QString, theirTitle);
    QFETCH(int, answer);
    QFETCH(QString, storedTitle);
    Fixture fixture;
    EventTemplate existing = fixture.stored(QStringLiteral("Review"), QStringLiteral("Code review"));
    existing.id = QStringLiteral("t-review");
    existing.location = QStringLiteral("Room 1");
    QVERIFY(fixture.templates.insert(existing));
    PortQuestions questions{QMessageBox::StandardButton(answer)};
    ManageTemplatesDialog dialog(fixture.parts());
    child<QListWidget>(dialog, "templateList")->setCurrentRow(0);

    QString reopenedTitle;
    ModalScript script;
    script.then([&] {
        auto *editor = ModalScript::modal<TemplateEditorDialog>();
        if (!editor)
            return false;
        EventTemplate synced = *fixture.templates.getById(existing.id);
        synced.title = theirTitle;
        synced.location = QStringLiteral("Room 2");
        fixture.templates.update(synced);
        child<QLineEdit>(*editor, "titleEdit")->setText(QStringLiteral("Design review"));
        pressOk(*editor);
        return true;
    });
    if (answer == int(QMessageBox::Cancel)) {
        script.then([&] {
            auto *editor = ModalScript::modal<TemplateEditorDialog>();
            if (!editor)
                return false;
            reopenedTitle = child<QLineEdit>(*editor, "titleEdit")->text();
            editor->reject();
            return true;
        });
    }
    script.start();
    child<QPushButton>(dialog, "editButton")->click();
    QVERIFY(script.finished());
    QCOMPARE(questions.asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
    for (const QString &asked : std::as_const(questions.asked))
        QVERIFY2(asked.contains(QStringLiteral(": Title.")), qPrintable(asked));
    if (answer == int(QMessageBox::Cancel))
        QCOMPARE(reopenedTitle, QStringLiteral("Design review"));
    const EventTemplate stored = *fixture.templates.getById(existing.id);
    QCOMPARE(stored.title, storedTitle);
    QCOMPARE(stored.location, QStringLiteral("Room 2"));
    QCOMPARE(fixture.templates.getAll().size(), 1);
}

CALENDAR_TEST_MAIN(TestTemplateDialogs)
#include "tst_templatedialogs.moc"
