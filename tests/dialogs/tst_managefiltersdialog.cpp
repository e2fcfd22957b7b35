/*
 * Works the filter dialog through its list and buttons and checks the outcome both in the rule
 * store and in the rows shown. Every test gets a fresh RulesFixture, and the question box is
 * replaced by a function that records what was asked and returns a prepared answer, so no modal
 * box holds up the run. The dialog writes to the store at once but reloads its list through the
 * event loop. Tests therefore read the store right after an action and call settle() before they
 * read reloaded rows.
 */
#include "dialogs/managefiltersdialog.h"
#include "storage/storedtext.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "rulesfixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Finds the list by its object name, which the dialog has to keep for these tests to work.
QListWidget *listOf(QDialog &dialog)
{
    return dialog.findChild<QListWidget *>(QStringLiteral("filterList"));
}

// Compares the whole text, so the "…" in "Edit…" is part of the match; null when no button has
// that text.
QPushButton *buttonOf(QDialog &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The rows in the order shown, so that one comparison covers their number, texts and order.
QStringList rowTexts(QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

class TestManageFiltersDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<RulesFixture> fx;
    // Each entry is "title|text" for one question asked since init().
    QStringList questions;
    // Keeps its value from one test to the next, as init() clears just the questions, so a test
    // that triggers a question sets it first.
    QMessageBox::StandardButton answer = QMessageBox::No;

    // Adds the rules r1, r2 and so on with priorities 1, 2 and so on. They have to remain Synced
    // after the update, since the tests tell a write by the dialog from the change to Pending. A
    // failed QVERIFY here leaves this helper alone, not the test that called it.
    void addRules(int count)
    {
        for (int i = 1; i <= count; ++i) {
            FilterRule rule = fx->addRule(QStringLiteral("r%1").arg(i), QStringLiteral("Rule %1").arg(i),
                                          QStringLiteral("all_day"), QStringLiteral("{}"));
            rule.priority = i;
            QVERIFY(fx->filterRules->update(rule));
        }
    }

    // Lets the queued reload run.
    static void settle() { QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        fx = std::make_unique<RulesFixture>();
        questions.clear();
        formsPort().question = [this](QWidget *, const QString &title, const QString &text,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
            questions.append(title + u'|' + text);
            // A default other than No adds an extra entry, so the comparison of the questions in
            // deletes() fails.
            if (defaultButton != QMessageBox::No)
                questions.append(QStringLiteral("default is not No"));
            return answer;
        };
    }
    void cleanup()
    {
        // The function captures this object and sits in a port shared beyond it, so it is taken
        // out after each test.
        formsPort().question = nullptr;
        fx.reset();
    }

    // The placeholder is a real list item, so it needs to be without flags: otherwise it could be
    // selected or checked like a rule.
    void emptyList()
    {
        ManageFiltersDialog dialog(fx->filterParts());
        QCOMPARE(rowTexts(listOf(dialog)), QStringList{"(no filters yet)"});
        QCOMPARE(listOf(dialog)->item(0)->flags(), Qt::ItemFlags(Qt::NoItemFlags));
        QVERIFY(!buttonOf(dialog, "Edit…")->isEnabled());
        QVERIFY(!buttonOf(dialog, "Delete")->isEnabled());
        QVERIFY(buttonOf(dialog, "Add filter…")->isEnabled());
    }

    // Opened under the application's style sheet with a large font, the list ends above its
    // buttons.
    void listLeavesRoomForItsButtons()
    {
        const ApplicationStyle style(1.5);
        ManageFiltersDialog dialog(fx->filterParts());
        dialog.show();
        // The layout gives the widgets their places when the dialog is shown, so their geometry is
        // read after that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(listOf(dialog)->geometry().bottom() < buttonOf(dialog, "Add filter…")->geometry().top());
    }

    void rowText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("pattern dim") << "Standups" << "pattern" << "dim" << "Standups   ·   Pattern → Dim";
        QTest::newRow("time hide") << "Early" << "time" << "hide" << "Early   ·   Time → Hide";
        QTest::newRow("specific") << "One" << "specific" << "hide" << "One   ·   Specific → Hide";
        QTest::newRow("all day") << "Holidays" << "all_day" << "dim" << "Holidays   ·   All-day → Dim";
        // A type and an action the dialog has no wording for appear as stored, and markup in a
        // name stays plain text.
        QTest::newRow("foreign texts") << "A & <b>B</b>" << "location" << "mute" << "A & <b>B</b>   ·   location → mute";
    }
    void rowText()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, action);
        QFETCH(QString, text);
        FilterRule rule = fx->addRule(QStringLiteral("r1"), name, type, QStringLiteral("{}"));
        rule.action = action;
        // Switched off in the store before the dialog opens, so the unchecked box below comes from
        // the stored flag.
        rule.enabled = false;
        QVERIFY(fx->filterRules->update(rule));
        ManageFiltersDialog dialog(fx->filterParts());
        QCOMPARE(rowTexts(listOf(dialog)), QStringList{text});
        QCOMPARE(listOf(dialog)->item(0)->checkState(), Qt::Unchecked);
    }

    // A check box writes that rule's flag alone; the reload follows the write.
    void toggles()
    {
        addRules(3);
        ManageFiltersDialog dialog(fx->filterParts());
        QListWidget *list = listOf(dialog);
        list->item(1)->setCheckState(Qt::Unchecked);
        // Read before settle(), so the write has to happen within the click itself and not with
        // the queued reload.
        QCOMPARE(fx->filterRules->getById("r2")->enabled, false);
        QCOMPARE(fx->filterRules->getById("r2")->syncStatus, SyncStatus::Pending);
        QCOMPARE(fx->filterRules->getById("r1")->syncStatus, SyncStatus::Synced);
        settle();
        // The row is fetched from the list again, because a reload may replace the items.
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(fx->filterRules->getById("r2")->enabled, true);
        QCOMPARE(fx->filterRules->getById("r3")->enabled, true);
    }

    // Dragging the third of five rows to the top writes 10 … 50 in the new order.
    void reorders()
    {
        addRules(5);
        ManageFiltersDialog dialog(fx->filterParts());
        QListWidget *list = listOf(dialog);
        // Stands in for the drag: row 2, the third, moves to before row 0.
        QVERIFY(list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        settle();
        QStringList order;
        for (const FilterRule &rule : fx->filterRules->getAll()) {
            order.append(
                QStringLiteral("%1:%2:%3").arg(rule.id).arg(rule.priority).arg(syncStatusText(rule.syncStatus)));
        }
        // All five are pending because every priority changes: r3 goes from 3 to 10 and r5 from 5
        // to 50.
        QCOMPARE(order, (QStringList{"r3:10:pending", "r1:20:pending", "r2:30:pending", "r4:40:pending",
                                     "r5:50:pending"}));
        QCOMPARE(rowTexts(list).first(), QStringLiteral("Rule 3   ·   All-day → Hide"));
    }

    void deletes_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no") << int(QMessageBox::No) << false;
        // Neither Yes nor No, so it shows that a reply other than Yes also keeps the rule.
        QTest::newRow("escape") << int(QMessageBox::Escape) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }
    void deletes()
    {
        QFETCH(int, reply);
        QFETCH(bool, deleted);
        answer = QMessageBox::StandardButton(reply);
        addRules(2);
        ManageFiltersDialog dialog(fx->filterParts());
        QListWidget *list = listOf(dialog);
        // Delete acts on the current row, so one is chosen before the click.
        list->setCurrentRow(0);
        buttonOf(dialog, "Delete")->click();
        QCOMPARE(questions, QStringList{"Delete filter?|Delete \"Rule 1\"? You can recreate it later."});
        // A deleted rule stays in the store with its deletion time and is marked Pending, so it
        // can still be fetched by its id.
        const FilterRule stored = *fx->filterRules->getById("r1");
        QCOMPARE(stored.deletedAt.has_value(), deleted);
        QCOMPARE(stored.syncStatus, deleted ? SyncStatus::Pending : SyncStatus::Synced);
        settle();
        QCOMPARE(list->count(), deleted ? 1 : 2);
    }

    // 10,000 rules: all listed, and switching one writes that one only.
    void manyRules()
    {
        // One transaction around all the inserts spares a commit for each; it is closed before the
        // dialog reads the rules.
        QVERIFY(fx->db.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < 10000; ++i) {
            // The number is padded to five digits, so 42 becomes "r00042" and the ids sort as text
            // in the order of their numbers.
            fx->addRule(QStringLiteral("r%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Rule & <%1>").arg(i),
                        QStringLiteral("pattern"), QStringLiteral("{}"));
        }
        QVERIFY(fx->db.exec(QStringLiteral("COMMIT")));
        ManageFiltersDialog dialog(fx->filterParts());
        QListWidget *list = listOf(dialog);
        QCOMPARE(list->count(), 10000);
        list->item(5000)->setCheckState(Qt::Unchecked);
        settle();
        QCOMPARE(list->count(), 10000);
        // Counts over the whole table, so a write that touched other rules would show here as well
        // as in the pending count.
        QCOMPARE(fx->db.scalar(QStringLiteral("SELECT count(*) FROM filter_rules WHERE enabled = 0")).toInt(), 1);
        QCOMPARE(fx->db.scalar(QStringLiteral("SELECT count(*) FROM filter_rules WHERE sync_status = 'pending'")).toInt(),
                 1);
    }

    // A change made elsewhere while the list is open shows after the queued reload.
    void followsChangesElsewhere()
    {
        addRules(1);
        ManageFiltersDialog dialog(fx->filterParts());
        // Added straight to the store behind the open dialog, which has to notice the change
        // without being told by the test.
        fx->addRule(QStringLiteral("pulled"), QStringLiteral("Pulled"), QStringLiteral("time"), QStringLiteral("{}"));
        settle();
        QCOMPARE(rowTexts(listOf(dialog)), (QStringList{"Rule 1   ·   All-day → Hide", "Pulled   ·   Time → Hide"}));
    }
};

CALENDAR_TEST_MAIN(TestManageFiltersDialog)
#include "tst_managefiltersdialog.moc"
