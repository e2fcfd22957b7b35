/*
 * Tests the form that creates and edits a calendar group and the dialog that lists, reorders and
 * deletes groups, by driving their widgets and then reading the stored rows back. Each test gets a
 * new fixture from init(), which also installs hooks that record messages and answer questions, so
 * no test waits for a user. A test seeds calendars and groups, opens a dialog on parts(), sets
 * widgets, clicks a button and compares the repository and the recorded messages. The hooks refer
 * to the test object, so cleanup() removes them before it drops the fixture.
 */
#include "app/activegroup.h"
#include "app/occurrencesource.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/manageviewsdialog.h"
#include "dialogs/viewformdialog.h"
#include "storage/preferencesrepository.h"
#include "storage/storedtext.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "rulesfixture.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Looks a widget up by object name and type, through nested children too. Gives null when either
// does not match, and callers use the result unchecked, so renaming a widget in a dialog crashes
// its tests instead of failing them.
template <typename T>
T *child(QDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}

// Goes through the button's click(), so the dialog runs its own validation and saving. click()
// does nothing on a disabled button.
void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Matches the whole label, so the "…" in "Edit…" has to be the single ellipsis character. Null
// when no button has that text.
QPushButton *buttonOf(QDialog &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Both dialogs keep the id of a row's calendar or group under Qt::UserRole, which lets tests find
// rows without relying on order or label.
QListWidgetItem *itemFor(QListWidget *list, const QString &id)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == id)
            return list->item(row);
    }
    return nullptr;
}

// Id of the group that a new fixture already holds. It counts in every total: one extra row in the
// list, one more live group for sort orders.
const QString builtIn = QStringLiteral("all-calendars");

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for the tests with a _data()
// function, around each data row, so rows do not see each other's groups.
class TestCalendarGroupDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<RulesFixture> fx;
    // What the user would have seen, in order: messages and questions as "title|text", the colour
    // picker as its title alone. Comparing the whole list also proves that nothing else was shown.
    QStringList messages;
    // Reply to every question. init() leaves it alone, so a test that reaches the delete question
    // sets it first.
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Result of the colour picker; an invalid colour, the default, stands for a cancelled one.
    QColor pickedColor;
    int colorDialogs = 0;

    // The picker hook reads pickedColor when it is called, not when the dialog is built, so a test
    // may set the colour at any time before the click.
    GroupDialogParts parts()
    {
        return fx->groupParts([this](QWidget *, const QColor &, const QString &title) {
            ++colorDialogs;
            messages.append(title);
            return pickedColor;
        });
    }

    // Writes a group straight to the repository, past the form. Sort order 5, the Synced status
    // and the 2025 creation time differ from what a save through the form gives a new group, so
    // tests can tell a kept value from a rewritten one.
    CalendarView addGroup(const QString &id, const QString &name, const QString &calendarIds = QStringLiteral("[]"),
                          const QString &color = QString())
    {
        CalendarView group;
        group.id = id;
        group.name = name;
        group.color = color;
        group.calendarIds = calendarIds;
        group.sortOrder = 5;
        group.syncStatus = SyncStatus::Synced;
        group.createdAt = group.updatedAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
        // QVERIFY returns without a value on failure, so it cannot be used in a function that
        // returns a group; the warning leaves a trace instead.
        if (!fx->views->insert(group))
            qWarning("group insert failed");
        return group;
    }

    // Lets work that is queued on the event loop finish before a test looks at its outcome.
    static void settle() { QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        fx = std::make_unique<RulesFixture>();
        messages.clear();
        colorDialogs = 0;
        pickedColor = QColor();
        // The hooks are global and capture this, so they must not outlive the test object.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages.append(title + u'|' + text);
        };
        formsPort().question = [this](QWidget *, const QString &title, const QString &text,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
            messages.append(title + u'|' + text);
            // A wrong default button adds an extra entry, which makes the exact comparison of
            // messages in deletes() fail.
            if (defaultButton != QMessageBox::No)
                messages.append(QStringLiteral("default is not No"));
            return answer;
        };
    }
    void cleanup()
    {
        // Runs after a failed test as well, so the next one never starts with old hooks.
        DialogMessages::handler() = {};
        formsPort().question = nullptr;
        fx.reset();
    }

    // A new group: no calendar means every visible one, its sort order counts the live groups,
    // no colour picked is none; hidden calendars can be members.
    void newGroup()
    {
        fx->addCalendar(QStringLiteral("visible"), QStringLiteral("Team"));
        fx->addCalendar(QStringLiteral("hidden"), QStringLiteral("Private"), false);
        addGroup(QStringLiteral("g1"), QStringLiteral("One"));
        addGroup(QStringLiteral("gone"), QStringLiteral("Gone"));
        // A soft-deleted group keeps its row but must not count towards the next sort order.
        QVERIFY(fx->views->softDelete(QStringLiteral("gone")));
        addGroup(QStringLiteral("g2"), QStringLiteral("Two"));

        ViewFormDialog empty(parts(), std::nullopt);
        child<QLineEdit>(empty, "groupName")->setText(QStringLiteral("  Everything "));
        QCOMPARE(child<QPushButton>(empty, "groupAccent")->text(), QStringLiteral("(no accent)"));
        clickOk(empty);
        const std::optional<CalendarView> stored = fx->views->getById(empty.savedViewId());
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("Everything"));
        QCOMPARE(stored->calendarIds, QStringLiteral("[]"));
        // Live groups are the built-in one, g1 and g2, hence 3. A value taken from the highest
        // stored order, 5, would not match.
        QCOMPARE(stored->sortOrder, 3);
        QCOMPARE(stored->color, QString());
        QCOMPARE(stored->isDefault, false);
        QCOMPARE(stored->syncStatus, SyncStatus::Pending);

        ViewFormDialog hidden(parts(), std::nullopt);
        QListWidget *list = child<QListWidget>(hidden, "groupCalendars");
        QCOMPARE(list->count(), 2);
        QCOMPARE(itemFor(list, QStringLiteral("hidden"))->text(), QStringLiteral("Work / Private"));
        child<QLineEdit>(hidden, "groupName")->setText(QStringLiteral("Private"));
        itemFor(list, QStringLiteral("hidden"))->setCheckState(Qt::Checked);
        clickOk(hidden);
        QCOMPARE(fx->views->getById(hidden.savedViewId())->calendarIds, QStringLiteral(R"(["hidden"])"));
        // The group saved just before is now live too, so the count has gone from 3 to 4.
        QCOMPARE(fx->views->getById(hidden.savedViewId())->sortOrder, 4);
    }

    // A name of blanks counts as empty after trimming: the form shows one message, writes nothing
    // and leaves savedViewId() empty. The single remaining group is the built-in one.
    void nameRequired()
    {
        ViewFormDialog dialog(parts(), std::nullopt);
        child<QLineEdit>(dialog, "groupName")->setText(QStringLiteral("   "));
        clickOk(dialog);
        QCOMPARE(messages, QStringList{"Name required|Please enter a name for the group."});
        QVERIFY(dialog.savedViewId().isEmpty());
        QCOMPARE(fx->views->getAll().size(), 1);
    }

    // An empty "stored" means a group without a colour, and an empty "textColour" means that the
    // button must have no style sheet at all.
    void accentColour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QString>("textColour");
        QTest::addColumn<QString>("saved");
        // The label is upper case while the saved value is lower case. The text on the button
        // turns black on a light colour and white on a dark one.
        QTest::newRow("light") << QString() << QColor(0xff, 0xff, 0x99) << "#FFFF99" << "color: #000;" << "#ffff99";
        QTest::newRow("dark") << QString() << QColor(0, 0, 0x80) << "#000080" << "color: #fff;" << "#000080";
        // Cancelling the picker must keep the stored colour, not clear it.
        QTest::newRow("cancelled") << "#0b8043" << QColor() << "#0B8043" << "color: #fff;" << "#0b8043";
        // Text that is no colour must not reach the button's style sheet, yet it is saved back
        // unchanged because the user picked nothing.
        QTest::newRow("not a colour kept") << "red; background: url(x)" << QColor() << "(no accent)" << QString()
                                           << "red; background: url(x)";
    }
    void accentColour()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, picked);
        QFETCH(QString, buttonText);
        QFETCH(QString, textColour);
        QFETCH(QString, saved);
        const CalendarView group = addGroup(QStringLiteral("g1"), QStringLiteral("Work"), QStringLiteral("[]"), stored);
        pickedColor = picked;
        ViewFormDialog dialog(parts(), group);
        auto *button = child<QPushButton>(dialog, "groupAccent");
        button->click();
        QCOMPARE(colorDialogs, 1);
        QCOMPARE(messages, QStringList{"Pick a group accent color"});
        QCOMPARE(button->text(), buttonText);
        // contains() is enough here, since the style sheet may set more than the text colour.
        if (textColour.isEmpty())
            QCOMPARE(button->styleSheet(), QString());
        else
            QVERIFY2(button->styleSheet().contains(textColour), qPrintable(button->styleSheet()));
        clickOk(dialog);
        QCOMPARE(fx->views->getById(group.id)->color, saved);
    }

    // An edit keeps what the form does not show, and calendars it cannot list.
    void editKeepsTheRest_data()
    {
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<QString>("saved");
        // Ticked calendars are written first and the ones the form cannot list after them, so
        // "elsewhere" moves from first to last even when only the name changes.
        QTest::newRow("renamed") << QStringList() << R"(["hidden","team","elsewhere"])";
        QTest::newRow("team unticked") << QStringList{"team"} << R"(["hidden","elsewhere"])";
        // The unlisted id has to survive here: an empty list would turn the group into one that
        // shows every visible calendar.
        QTest::newRow("all listed unticked") << QStringList{"team", "hidden"} << R"(["elsewhere"])";
    }
    void editKeepsTheRest()
    {
        QFETCH(QStringList, untick);
        QFETCH(QString, saved);
        fx->addCalendar(QStringLiteral("team"), QStringLiteral("Team"));
        fx->addCalendar(QStringLiteral("hidden"), QStringLiteral("Private"), false);
        // No calendar with the id "elsewhere" exists in the fixture, so the form has two rows for
        // three members.
        CalendarView group = addGroup(QStringLiteral("g1"), QStringLiteral("Work"),
                                      QStringLiteral(R"(["elsewhere","hidden","team"])"), QStringLiteral("#0b8043"));
        // addGroup() does not set this flag, so it goes in through an update before the form
        // opens.
        group.isDefault = true;
        QVERIFY(fx->views->update(group));
        ViewFormDialog dialog(parts(), group);
        QListWidget *list = child<QListWidget>(dialog, "groupCalendars");
        QCOMPARE(list->count(), 2);
        for (const QString &id : untick)
            itemFor(list, id)->setCheckState(Qt::Unchecked);
        child<QLineEdit>(dialog, "groupName")->setText(QStringLiteral("Office"));
        clickOk(dialog);
        const CalendarView stored = *fx->views->getById(group.id);
        QCOMPARE(dialog.savedViewId(), group.id);
        QCOMPARE(stored.name, QStringLiteral("Office"));
        QCOMPARE(stored.calendarIds, saved);
        QCOMPARE(stored.isDefault, true);
        QCOMPARE(stored.sortOrder, 5);
        QCOMPARE(stored.createdAt, group.createdAt);
        QCOMPARE(stored.color, QStringLiteral("#0b8043"));
        QCOMPARE(stored.syncStatus, SyncStatus::Pending);
    }

    // The edit lands on the row as stored at OK; one deleted meanwhile comes back as a new group.
    void editLandsOnCurrentRow_data()
    {
        QTest::addColumn<bool>("tombstoned");
        QTest::newRow("reordered meanwhile") << false;
        QTest::newRow("deleted meanwhile") << true;
    }
    void editLandsOnCurrentRow()
    {
        QFETCH(bool, tombstoned);
        const CalendarView group = addGroup(QStringLiteral("g1"), QStringLiteral("Work"));
        ViewFormDialog dialog(parts(), group);
        // The form already holds its copy of the group, with sort order 5, when the stored row
        // changes beneath it.
        if (tombstoned)
            QVERIFY(fx->views->softDelete(group.id));
        else
            QVERIFY(fx->views->reorder({builtIn, group.id}));
        child<QLineEdit>(dialog, "groupName")->setText(QStringLiteral("Office"));
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The id changes exactly when the row was deleted; otherwise the edit keeps it.
        QCOMPARE(dialog.savedViewId() != group.id, tombstoned);
        const CalendarView stored = *fx->views->getById(dialog.savedViewId());
        QCOMPARE(stored.name, QStringLiteral("Office"));
        QVERIFY(!stored.deletedAt);
        // reorder() numbers in tens, so g1 in second place has 20, and saving the stale 5 would
        // undo that. The re-created group gets the count of live groups, which is 1 with only the
        // built-in one left.
        QCOMPARE(stored.sortOrder, tombstoned ? 1 : 20);
        // Two in both cases, because getAll() leaves out the deleted row that the new group
        // replaces.
        QCOMPARE(fx->views->getAll().size(), 2);
    }

    // The built-in group is renamed; its membership goes back as stored.
    void builtInGroupIsRenamedOnly()
    {
        fx->addCalendar(QStringLiteral("team"), QStringLiteral("Team"));
        CalendarView group = *fx->views->getById(builtIn);
        // The blanks inside the brackets are deliberate: a list rebuilt from the ticks would lose
        // them, so the exact comparison below shows that the stored text was written back.
        group.calendarIds = QStringLiteral(R"([ "team" ])");
        QVERIFY(fx->views->update(group));
        ViewFormDialog dialog(parts(), group);
        QListWidget *list = child<QListWidget>(dialog, "groupCalendars");
        QVERIFY(!list->isEnabled());
        QVERIFY(!list->toolTip().isEmpty());
        QCOMPARE(itemFor(list, QStringLiteral("team"))->checkState(), Qt::Checked);
        // A disabled list still accepts changes from code. This makes the ticks differ from the
        // stored membership, so a save that read them would be noticed.
        itemFor(list, QStringLiteral("team"))->setCheckState(Qt::Unchecked);
        QVERIFY(!child<QLineEdit>(dialog, "groupName")->isReadOnly());
        child<QLineEdit>(dialog, "groupName")->setText(QStringLiteral("Everything"));
        clickOk(dialog);
        const CalendarView stored = *fx->views->getById(builtIn);
        QCOMPARE(stored.name, QStringLiteral("Everything"));
        QCOMPARE(stored.calendarIds, QStringLiteral(R"([ "team" ])"));
        QCOMPARE(stored.isDefault, true);
    }

    void listRows()
    {
        // Markup in a name has to appear literally in the row, not as formatting.
        addGroup(QStringLiteral("g1"), QStringLiteral("<b>Work</b> & Play"), QStringLiteral("[]"), QStringLiteral("#0b8043"));
        addGroup(QStringLiteral("g2"), QStringLiteral("Plain"));
        ManageViewsDialog dialog(parts());
        QListWidget *list = child<QListWidget>(dialog, "groupList");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), builtIn);
        // The built-in group can be selected, for renaming, but not dragged.
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsDragEnabled));
        QVERIFY(list->item(0)->flags() & Qt::ItemIsSelectable);
        QCOMPARE(itemFor(list, "g1")->text(), QStringLiteral("<b>Work</b> & Play"));
        QVERIFY(!itemFor(list, "g1")->icon().isNull());
        QVERIFY(itemFor(list, "g2")->icon().isNull());
        QVERIFY(itemFor(list, "g2")->flags() & Qt::ItemIsDragEnabled);

        // Delete stays clickable on the built-in row and answers with a message instead of the
        // question; the row must remain undeleted.
        list->setCurrentRow(0);
        buttonOf(dialog, "Delete")->click();
        QCOMPARE(messages, QStringList{"Built-in group|\"All Calendars\" is the fallback group. It can be renamed but "
                                       "not deleted."});
        QVERIFY(!fx->views->getById(builtIn)->deletedAt);
    }

    // Opened under the application's style sheet with a large font, the list ends above its
    // buttons.
    void listLeavesRoomForItsButtons()
    {
        // Declared before the dialog, so it is still in place while the dialog is shown and
        // destroyed.
        const ApplicationStyle style(1.5);
        ManageViewsDialog dialog(parts());
        dialog.show();
        // The layout gives widgets their final geometry only once the window is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // geometry() is relative to the parent widget, so this comparison holds only while the
        // list and the button share a parent.
        QVERIFY(child<QListWidget>(dialog, "groupList")->geometry().bottom()
                < buttonOf(dialog, "Add group…")->geometry().top());
    }

    void emptyList()
    {
        // Goes through the repository because the dialog refuses to delete this group.
        QVERIFY(fx->views->softDelete(builtIn));
        ManageViewsDialog dialog(parts());
        QListWidget *list = child<QListWidget>(dialog, "groupList");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("(no groups yet)"));
        // Without flags the placeholder row can be neither selected nor dragged, so it is never
        // taken for a group.
        QCOMPARE(list->item(0)->flags(), Qt::ItemFlags(Qt::NoItemFlags));
        QVERIFY(!buttonOf(dialog, "Edit…")->isEnabled());
        QVERIFY(!buttonOf(dialog, "Delete")->isEnabled());
    }

    // 1,000 groups over 500 calendars: the list holds them all, the form lists every calendar.
    void manyGroupsAndCalendars()
    {
        // One transaction for all 1,500 inserts avoids a commit per row. It ends before the
        // dialogs open.
        QVERIFY(fx->db.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < 500; ++i)
            fx->addCalendar(QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Calendar %1").arg(i));
        // Group i holds calendar i modulo 500, with both ids padded by zeros: g0042 has c042, and
        // g0542 has it as well.
        for (int i = 0; i < 1000; ++i)
            addGroup(QStringLiteral("g%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Group & <%1>").arg(i),
                     QStringLiteral(R"(["c%1"])").arg(i % 500, 3, 10, QLatin1Char('0')), QStringLiteral("#1A73E8"));
        QVERIFY(fx->db.exec(QStringLiteral("COMMIT")));
        ManageViewsDialog dialog(parts());
        // The 1,000 groups and the built-in one.
        QCOMPARE(child<QListWidget>(dialog, "groupList")->count(), 1001);
        ViewFormDialog form(parts(), *fx->views->getById(QStringLiteral("g0042")));
        QListWidget *calendars = form.findChild<QListWidget *>();
        QVERIFY(calendars);
        QCOMPARE(calendars->count(), 500);
        int checked = 0;
        for (int row = 0; row < calendars->count(); ++row)
            checked += calendars->item(row)->checkState() == Qt::Checked ? 1 : 0;
        // Only c042 is ticked, the single member of g0042.
        QCOMPARE(checked, 1);
    }

    // Dragging the last of four rows to the second place writes 10 … 40 in the new order.
    void reorders()
    {
        addGroup(QStringLiteral("a"), QStringLiteral("A"));
        addGroup(QStringLiteral("b"), QStringLiteral("B"));
        addGroup(QStringLiteral("c"), QStringLiteral("C"));
        ManageViewsDialog dialog(parts());
        QListWidget *list = child<QListWidget>(dialog, "groupList");
        // The target is the row before which the moved one lands: all-calendars, a, b, c becomes
        // all-calendars, c, a, b. The model move takes the place of a mouse drag.
        QVERIFY(list->model()->moveRow(QModelIndex(), 3, QModelIndex(), 1));
        settle();
        QStringList order;
        for (const CalendarView &group : fx->views->getAll())
            order.append(
                QStringLiteral("%1:%2:%3").arg(group.id).arg(group.sortOrder).arg(syncStatusText(group.syncStatus)));
        // Every row is renumbered and marked pending, the built-in one included although it did
        // not move.
        QCOMPARE(order, (QStringList{"all-calendars:10:pending", "c:20:pending", "a:30:pending", "b:40:pending"}));
        QCOMPARE(list->item(1)->text(), QStringLiteral("C"));
    }

    void deletes_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }
    void deletes()
    {
        QFETCH(int, reply);
        QFETCH(bool, deleted);
        answer = QMessageBox::StandardButton(reply);
        addGroup(QStringLiteral("g1"), QStringLiteral("Work"));
        ManageViewsDialog dialog(parts());
        QListWidget *list = child<QListWidget>(dialog, "groupList");
        // Delete acts on the current row, so one has to be chosen first.
        list->setCurrentItem(itemFor(list, "g1"));
        buttonOf(dialog, "Delete")->click();
        QCOMPARE(messages, QStringList{"Delete group?|Delete \"Work\"? You can recreate it later."});
        // Read by id, since getById() still returns a soft-deleted row while getAll() does not.
        QCOMPARE(fx->views->getById("g1")->deletedAt.has_value(), deleted);
        settle();
        // The built-in group always remains, so a confirmed deletion leaves 1 row and a refused
        // one 2.
        QCOMPARE(list->count(), deleted ? 1 : 2);
    }

    // Deleting the active group, from the list or by a sync, shows every visible calendar.
    void deletingTheActiveGroupShowsEveryCalendar_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("from the list") << true;
        QTest::newRow("by a sync") << false;
    }
    void deletingTheActiveGroupShowsEveryCalendar()
    {
        QFETCH(bool, fromList);
        fx->addCalendar(QStringLiteral("team"), QStringLiteral("Team"));
        fx->addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
        fx->addCalendar(QStringLiteral("hidden"), QStringLiteral("Hidden"), false);
        addGroup(QStringLiteral("g1"), QStringLiteral("Work"), QStringLiteral(R"(["team"])"));
        PreferencesRepository preferences(fx->db.database());
        OccurrenceSource source(fx->events.get(), fx->calendars.get(), fx->accounts.get(), fx->filterRules.get(),
                                fx->views.get());
        // Declared after the preferences and the source it points to, so it is destroyed before
        // them.
        ActiveGroup active;
        active.setPreferences(&preferences);
        active.setOccurrenceSource(&source);
        active.setGroups(fx->views.get());
        // Set once everything is connected; the source then narrows to the group's only calendar,
        // as checked next.
        active.setActiveViewId(QStringLiteral("g1"));
        QCOMPARE(source.activeCalendarIds(), QStringList{"team"});

        if (fromList) {
            answer = QMessageBox::Yes;
            ManageViewsDialog dialog(parts());
            QListWidget *list = child<QListWidget>(dialog, "groupList");
            list->setCurrentItem(itemFor(list, "g1"));
            buttonOf(dialog, "Delete")->click();
        } else {
            // Stands for a sync: the row is deleted in the repository with no dialog involved, so
            // the active group has to notice the change by itself.
            QVERIFY(fx->views->softDelete(QStringLiteral("g1")));
        }
        // No settle() comes before this, so the fallback must already be done when the deletion
        // returns.
        QCOMPARE(active.activeViewId(), builtIn);
        QCOMPARE(active.savedViewId(), builtIn);
        QStringList shown = source.activeCalendarIds();
        // Sorted because the order of the ids does not matter here. "hidden" must stay out, as
        // falling back shows visible calendars only.
        shown.sort();
        QCOMPARE(shown, (QStringList{"home", "team"}));
    }
};

// The class declares Q_OBJECT in a .cpp file, so its moc output has to be included after the
// definition; without it the program does not link.
CALENDAR_TEST_MAIN(TestCalendarGroupDialogs)
#include "tst_calendargroupdialogs.moc"
