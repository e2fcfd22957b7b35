/*
 * Drives the filter rule form through its widgets, found by object name, and checks the row that
 * OK writes, the warnings it raises and the preview line it shows. Each test fills a fresh
 * RulesFixture with calendars, events or a stored rule, builds a dialog from the fixture's parts,
 * edits fields, presses OK and reads the rule back from the repository. Warnings are caught by a
 * message handler, so a refused save shows up as a recorded title. The data has to be in place
 * before the dialog is built, except where a test is about changes made while the form is open.
 */
#include "dialogs/dialogmessages.h"
#include "dialogs/filterformdialog.h"
#include "model/filterrules.h"
#include "support/portquestions.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "rulesfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Both the type and the object name have to match. Callers use the result unchecked, so the
// warning is what names a missing or renamed widget.
template <typename T>
T *child(QDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

// click() runs the connected slots before it returns, so the dialog's result and the stored rule
// can be checked on the next line.
void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Looks an item up by the calendar id in its user role, since the visible text can carry more than
// the name. Returns null when the calendar is not listed.
QListWidgetItem *calendarItem(QDialog &dialog, const QString &id)
{
    auto *list = child<QListWidget>(dialog, "filterCalendars");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == id)
            return list->item(row);
    }
    return nullptr;
}

} // namespace

class TestFilterFormDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<RulesFixture> fx;
    // Holds titles only; the tests tell one warning from another by its title.
    QStringList warnings;

    // The one rule stored after a save (the only live one).
    FilterRule onlyRule()
    {
        // Rows marked as deleted are not in getAll(), so a rule saved anew beside its deleted
        // original still counts as one. With no rule at all, value(0) gives a default FilterRule,
        // and the caller's comparisons fail instead of an index going out of range.
        const QList<FilterRule> rules = fx->filterRules->getAll();
        if (rules.size() != 1)
            qWarning("expected one rule, found %d", int(rules.size()));
        return rules.value(0);
    }

private slots:
    void init()
    {
        fx = std::make_unique<RulesFixture>();
        warnings.clear();
        // Stands in for the message box, which would otherwise wait for someone to close it.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &) {
            warnings.append(title);
        };
    }
    void cleanup()
    {
        // The handler captured this object and must not stay behind after the test.
        DialogMessages::handler() = {};
        fx.reset();
    }

    // What a new rule stores for each page.
    void savesConditions_data()
    {
        // exact is what gets typed into the time field, and an invalid QTime leaves its box
        // unticked. exactText is how the field must then show it, and expected is the stored JSON,
        // character for character.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<QTime>("exact");
        QTest::addColumn<QString>("exactText");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("expected");

        // Splitting at the commas gives " ", "", " standup ", "Lunch", " standup" and "  ".
        // Trimming and dropping the blanks leaves standup, Lunch, standup: the order, the capitals
        // and the duplicate are kept.
        QTest::newRow("phrases split") << "pattern" << QStringLiteral(" ,, standup ,Lunch, standup,  ") << QTime()
                                       << QString() << QStringList()
                                       << R"({"caseSensitive":false,"descriptionContains":[],"locationContains":[],)"
                                          R"("runtimeType":"pattern","titleContains":["standup","Lunch","standup"],"titleExact":[]})";
        // Characters with a meaning in regular expressions, wildcards or SQL LIKE are stored as
        // typed; only the commas separate.
        QTest::newRow("phrases kept literal") << "pattern" << QStringLiteral("(a+)+$, *, %") << QTime() << QString()
                                              << QStringList()
                                              << R"({"caseSensitive":false,"descriptionContains":[],"locationContains":[],)"
                                                 R"("runtimeType":"pattern","titleContains":["(a+)+$","*","%"],"titleExact":[]})";
        // Midnight is a valid QTime, unlike QTime(), so it must be stored as "00:00" and not be
        // taken for "no time".
        QTest::newRow("12:00 AM") << "time" << QString() << QTime(0, 0) << "12:00 AM" << QStringList()
                                  << R"({"daysOfWeek":[],"recurringOnly":false,"runtimeType":"time","timeExact":"00:00"})";
        // Sunday is clicked first but stored last: the days are written in the order of the week,
        // not of the clicks.
        QTest::newRow("7:05 PM") << "time" << QString() << QTime(19, 5) << "7:05 PM" << QStringList{"sun", "tue"}
                                 << R"({"daysOfWeek":["tue","sun"],"recurringOnly":false,"runtimeType":"time","timeExact":"19:05"})";
        // With the box unticked the timeExact key is left out altogether, while the empty day list
        // is still written. Such a rule passes validation.
        QTest::newRow("empty time rule") << "time" << QString() << QTime() << QString() << QStringList()
                                         << R"({"daysOfWeek":[],"recurringOnly":false,"runtimeType":"time"})";
        // The rule's type is spelt "all_day" while runtimeType inside the conditions is "allDay";
        // both spellings are stored.
        QTest::newRow("all day") << "all_day" << QString() << QTime() << QString() << QStringList()
                                 << R"({"recurringOnly":false,"runtimeType":"allDay"})";
    }
    void savesConditions()
    {
        QFETCH(QString, type);
        QFETCH(QString, phrases);
        QFETCH(QTime, exact);
        QFETCH(QString, exactText);
        QFETCH(QStringList, days);
        QFETCH(QString, expected);

        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        // The spaces around the name are trimmed on save; "Rule" is expected below.
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("  Rule  "));
        child<QToolButton>(dialog, ("filterType_" + type.toLatin1()).constData())->click();
        child<QLineEdit>(dialog, "filterPhrases")->setText(phrases);
        if (exact.isValid()) {
            child<QCheckBox>(dialog, "filterExactTimeBox")->setChecked(true);
            auto *edit = child<QTimeEdit>(dialog, "filterExactTime");
            edit->setTime(exact);
            // Checks the display before saving, so a wrong clock format is not mistaken for a
            // wrong stored time.
            QCOMPARE(edit->text(), exactText);
        }
        for (const QString &day : days)
            child<QToolButton>(dialog, ("filterDay_" + day.toLatin1()).constData())->click();
        clickOk(dialog);

        QVERIFY(warnings.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const FilterRule rule = onlyRule();
        QCOMPARE(rule.name, QStringLiteral("Rule"));
        QCOMPARE(rule.type, type);
        // A comparison of text, not of parsed JSON, so the sorted keys and the missing spaces are
        // part of what is checked.
        QCOMPARE(rule.conditions, expected);
        // A rule made in the form starts at priority 100.
        QCOMPARE(rule.priority, 100);
        QCOMPARE(rule.syncStatus, SyncStatus::Pending);
    }

    // The time fields show the user's clock; the rule keeps its "HH:mm" whichever it is.
    void timeFieldsFollowTheClock_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12-hour") << QStringLiteral("h:mm AP") << QStringLiteral("11:30 PM");
        QTest::newRow("24-hour") << QStringLiteral("HH:mm") << QStringLiteral("23:30");
    }
    void timeFieldsFollowTheClock()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        FilterDialogParts parts = fx->filterParts();
        // Set on a copy of the parts before the dialog is built from it; the pattern reaches the
        // form through these parts.
        parts.timeFormat = pattern;
        FilterFormDialog dialog(parts, std::nullopt);
        child<QToolButton>(dialog, "filterType_time")->click();
        // The range fields are set too although their box stays unticked, because all three have
        // to show the same clock.
        for (const char *name : {"filterExactTime", "filterRangeStart", "filterRangeEnd"}) {
            auto *edit = child<QTimeEdit>(dialog, name);
            edit->setTime(QTime(23, 30));
            QCOMPARE(edit->text(), shown);
        }
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Late"));
        // Only the exact time is switched on, so the "23:30" found in the conditions comes from
        // that field and not from the range.
        child<QCheckBox>(dialog, "filterExactTimeBox")->setChecked(true);
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY2(onlyRule().conditions.contains(QStringLiteral("\"23:30\"")), qPrintable(onlyRule().conditions));
    }

    // The row fields around the conditions: priority, suppression, scope of a specific rule.
    void newRuleRow()
    {
        fx->addCalendar(QStringLiteral("c1"), QStringLiteral("Team"));
        // An older, reordered rule is present to show that the new one still gets priority 100
        // whatever the others hold.
        fx->addRule(QStringLiteral("r0"), QStringLiteral("Old"), QStringLiteral("all_day"), QStringLiteral("{}"));
        QVERIFY(fx->filterRules->reorder({QStringLiteral("r0")}));

        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Series"));
        // This tick has to be gone from the saved row: once the rule is about a specific event its
        // scope is that event, and calendarIds is stored as "[]".
        calendarItem(dialog, QStringLiteral("c1"))->setCheckState(Qt::Checked);
        auto *action = child<QComboBox>(dialog, "filterAction");
        auto *suppress = child<QCheckBox>(dialog, "filterSuppress");
        // Index 1 is the dim action and index 0 the hide action. The suppress box belongs to dim,
        // so a tick made there must not be saved after switching back to hide.
        action->setCurrentIndex(1);
        // isHidden() is used because the dialog is not shown: isVisible() would be false for every
        // widget here, whatever the form had decided.
        QVERIFY(!suppress->isHidden());
        suppress->setChecked(true);
        action->setCurrentIndex(0);
        QVERIFY(suppress->isHidden());
        Event series;
        series.uid = QStringLiteral("series-uid");
        series.calendarId = QStringLiteral("c1");
        series.title = QStringLiteral("Standup");
        // Choosing an event also switches the rule's type to "specific", without a click on the
        // type button, and leaves a name the user has already typed alone.
        dialog.setSpecificEvent(series);
        QCOMPARE(child<QLineEdit>(dialog, "filterName")->text(), QStringLiteral("Series"));
        clickOk(dialog);

        // Two rules are stored now, so onlyRule() does not fit; the new one is the one whose id is
        // not "r0".
        FilterRule rule;
        for (const FilterRule &candidate : fx->filterRules->getAll()) {
            if (candidate.id != u"r0")
                rule = candidate;
        }
        QCOMPARE(rule.name, QStringLiteral("Series"));
        QCOMPARE(rule.type, QStringLiteral("specific"));
        QCOMPARE(rule.priority, 100);
        QCOMPARE(rule.suppressReminders, false);
        QCOMPARE(rule.calendarIds, QStringLiteral("[]"));
        // The target is stored as the event's uid with its calendar, not in the conditions, which
        // hold just the runtimeType.
        QCOMPARE(rule.eventUid, QStringLiteral("series-uid"));
        QCOMPARE(rule.eventCalendarId, QStringLiteral("c1"));
        QCOMPARE(rule.conditions, QStringLiteral(R"({"runtimeType":"specific"})"));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("warning");
        // The name is spaces only, so it is blank once trimmed. The all-day type needs no further
        // input, which leaves the name as the one thing to warn about.
        QTest::newRow("blank name") << "   " << "all_day" << "Name required";
        QTest::newRow("no phrase") << "Rule" << "pattern" << "No patterns";
        QTest::newRow("no event") << "Rule" << "specific" << "No event selected";
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, warning);
        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        child<QLineEdit>(dialog, "filterName")->setText(name);
        // Separators and spaces alone yield no phrase. The text is set in every row, but it
        // matters only where the type is "pattern".
        child<QLineEdit>(dialog, "filterPhrases")->setText(QStringLiteral(" , ,"));
        child<QToolButton>(dialog, ("filterType_" + type.toLatin1()).constData())->click();
        clickOk(dialog);
        // Compares the whole list, so a second warning for the same OK would fail as well.
        QCOMPARE(warnings, QStringList{warning});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Deleted rows are counted too: a refused save must not write a row and then remove it.
        QVERIFY(fx->filterRules->getAllIncludingDeleted().isEmpty());
    }

    // Stored rules as the form shows them, and what an unchanged save writes back.
    void loadsRule_data()
    {
        // checkedType names the type button that is down after loading, and is empty when none is.
        // noteShown is the note for a type the form does not know.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QString>("checkedType");
        QTest::addColumn<bool>("rangeChecked");
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<QString>("saved");

        // Unreadable conditions load as an empty pattern rule. The phrase typed later in the test
        // is then all there is to save, beside the default keys.
        QTest::newRow("not JSON") << "pattern" << "{not json" << "pattern" << false << false
                                  << R"({"caseSensitive":false,"descriptionContains":[],"locationContains":[],)"
                                     R"("runtimeType":"pattern","titleContains":["x"],"titleExact":[]})";
        // The end time is not a valid time, so the whole range is dropped, its good start
        // included, and the box is unticked. The unknown day "xyz" goes too, while "fri" stays.
        QTest::newRow("range with a bad end")
            << "time" << R"({"runtimeType":"time","timeRange":{"start":"09:00","end":"25:99"},"daysOfWeek":["fri","xyz"]})"
            << "time" << false << false << R"({"daysOfWeek":["fri"],"recurringOnly":false,"runtimeType":"time"})";
        // The same range with a valid end survives; "end" comes before "start" in the result
        // because the keys are sorted.
        QTest::newRow("good range") << "time" << R"({"runtimeType":"time","timeRange":{"start":"09:00","end":"17:30"}})"
                                    << "time" << true << false
                                    << R"({"daysOfWeek":[],"recurringOnly":false,"runtimeType":"time","timeRange":{"end":"17:30","start":"09:00"}})";
        // The form edits titleContains only. titleExact, the description and location lists and
        // the unknown futureKey have no field, so they must be carried over from the stored
        // conditions.
        QTest::newRow("renamed keeps unshown keys")
            << "pattern"
            << R"({"runtimeType":"pattern","titleContains":["a"],"titleExact":["Exact"],"descriptionContains":["agenda"],"locationContains":["Room 4"],"futureKey":{"n":1}})"
            << "pattern" << false << false
            << R"({"caseSensitive":false,"descriptionContains":["agenda"],"futureKey":{"n":1},"locationContains":["Room 4"],)"
               R"("runtimeType":"pattern","titleContains":["x"],"titleExact":["Exact"]})";
        // The extra spaces are the point: they would be lost if the conditions were parsed and
        // written again, so for an unknown type the stored text has to be passed through.
        QTest::newRow("unknown type kept byte for byte")
            << "location" << R"({ "runtimeType": "location", "near": [1.5, 2] })" << QString() << false << true
            << R"({ "runtimeType": "location", "near": [1.5, 2] })";
    }
    void loadsRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, conditions);
        QFETCH(QString, checkedType);
        QFETCH(bool, rangeChecked);
        QFETCH(bool, noteShown);
        QFETCH(QString, saved);

        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Old name"), type, conditions);
        FilterFormDialog dialog(fx->filterParts(), stored);
        QString checked;
        // checked stays empty when no button is down, which is what the unknown type expects.
        for (const char *key : {"pattern", "time", "specific", "all_day"}) {
            if (child<QToolButton>(dialog, (QByteArray("filterType_") + key).constData())->isChecked())
                checked = QString::fromLatin1(key);
        }
        QCOMPARE(checked, checkedType);
        QCOMPARE(child<QCheckBox>(dialog, "filterRangeBox")->isChecked(), rangeChecked);
        QCOMPARE(!child<QLabel>(dialog, "filterForeignNote")->isHidden(), noteShown);
        // Every type in these rows offers the calendar scope, the unknown one included; a rule for
        // a specific event hides it.
        QVERIFY(!child<QListWidget>(dialog, "filterCalendars")->parentWidget()->isHidden());

        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("New name"));
        // A pattern rule needs a phrase to be saved, and the unreadable one loads without any. The
        // other types are saved with nothing but the name changed.
        if (type == u"pattern")
            child<QLineEdit>(dialog, "filterPhrases")->setText(QStringLiteral("x"));
        clickOk(dialog);
        QVERIFY(warnings.isEmpty());
        const FilterRule rule = onlyRule();
        // The same id shows that the row was updated in place and not replaced.
        QCOMPARE(rule.id, stored.id);
        QCOMPARE(rule.name, QStringLiteral("New name"));
        QCOMPARE(rule.type, type);
        QCOMPARE(rule.conditions, saved);
    }

    // A renamed rule of a type this form does not know keeps matching what it matched: it does
    // not turn into "hide every all-day event".
    // A megabyte of conditions and 10,000 characters of phrases open, preview and survive a rename.
    void largeConditionsAreKept()
    {
        fx->addCalendar(QStringLiteral("c"), QStringLiteral("Home"));
        fx->addEvent(QStringLiteral("e"), QStringLiteral("c"), QStringLiteral("Standup"), fx->now.addDays(1));
        // A line edit takes 32767 characters unless told otherwise, so these 10,000 fit; a lower
        // limit on the field would cut the phrase and the rename would store the shortened one.
        const QString phrase = QString(10000, u'p');
        const QString notes = QString(1024 * 1024, u'n');
        // arg() with both strings fills the two places in one pass, so nothing in the first text
        // can be taken for a placeholder.
        const FilterRule stored = fx->addRule(
            QStringLiteral("big"), QStringLiteral("Big"), QStringLiteral("pattern"),
            QStringLiteral(R"({"runtimeType":"pattern","titleContains":["%1"],"descriptionContains":["%2"]})")
                .arg(phrase, notes));
        FilterFormDialog dialog(fx->filterParts(), stored);
        QCOMPARE(child<QLineEdit>(dialog, "filterPhrases")->text(), phrase);
        // The title "Standup" does not contain the long phrase, so the one event is counted but
        // not hidden.
        QVERIFY(dialog.previewText().startsWith(QStringLiteral("Would hide 0 of 1 ")));
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Bigger"));
        clickOk(dialog);
        const QJsonObject saved = jsonObject(onlyRule().conditions);
        QCOMPARE(onlyRule().name, QStringLiteral("Bigger"));
        QCOMPARE(saved.value(QStringLiteral("titleContains")).toArray(), QJsonArray{phrase});
        // The description list is not shown in the form, yet it must come back from the save at
        // its full length.
        QCOMPARE(saved.value(QStringLiteral("descriptionContains")).toArray(), QJsonArray{notes});
    }

    void foreignRuleHidesNoAllDayEvent()
    {
        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Near office"),
                                              QStringLiteral("location"), QStringLiteral(R"({"runtimeType":"location"})"));
        FilterFormDialog dialog(fx->filterParts(), stored);
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Renamed"));
        clickOk(dialog);

        Event holiday;
        holiday.id = QStringLiteral("h");
        holiday.calendarId = QStringLiteral("c1");
        holiday.title = QStringLiteral("Holiday");
        holiday.isAllDay = true;
        // An all-day event is the telling case: if the rename had saved the rule as "all_day",
        // this event would be hidden.
        holiday.startTime = QDateTime(QDate(2026, 3, 3), QTime(0, 0), Qt::UTC);
        // The filter runs on the rules as stored after the save, so this checks their effect and
        // not just their text.
        const FilteredEvents result = applyFilterRules({holiday}, fx->filterRules->getAll());
        QCOMPARE(result.hiddenCount, 0);
        QCOMPARE(onlyRule().type, QStringLiteral("location"));
    }

    // The page shown for a type this form does not know takes no input, as none of it would be
    // saved; picking a type of its own makes the fields editable again.
    void foreignRulePageIsReadOnly()
    {
        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Near office"),
                                              QStringLiteral("location"), QStringLiteral(R"({"runtimeType":"location"})"));
        FilterFormDialog dialog(fx->filterParts(), stored);
        // Shown for real here, because isVisible() is true only inside a shown window.
        dialog.show();
        auto *phrasesEdit = child<QLineEdit>(dialog, "filterPhrases");
        auto *caseSensitive = child<QCheckBox>(dialog, "filterCaseSensitive");
        QVERIFY(phrasesEdit->isVisible());
        QVERIFY(child<QLabel>(dialog, "filterForeignNote")->isVisible());
        // Key events are sent instead of calling setText(), which would write into a read-only
        // field as well.
        QTest::keyClicks(phrasesEdit, QStringLiteral("standup"));
        QCOMPARE(phrasesEdit->text(), QString());
        QVERIFY(!caseSensitive->isEnabled());

        // Choosing a known type is an explicit decision to replace the rule's conditions, so the
        // fields accept input from here on.
        child<QToolButton>(dialog, "filterType_pattern")->click();
        QTest::keyClicks(phrasesEdit, QStringLiteral("standup"));
        QCOMPARE(phrasesEdit->text(), QStringLiteral("standup"));
        QVERIFY(caseSensitive->isEnabled());
    }

    // Picking another type writes that type's own conditions.
    void switchedTypeStartsAfresh()
    {
        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Near office"),
                                              QStringLiteral("location"), QStringLiteral(R"({"runtimeType":"location"})"));
        FilterFormDialog dialog(fx->filterParts(), stored);
        // Nothing of the old conditions is carried over, unlike a save that keeps the type: the
        // result is the same text a new all-day rule gets.
        child<QToolButton>(dialog, "filterType_all_day")->click();
        QVERIFY(child<QLabel>(dialog, "filterForeignNote")->isHidden());
        clickOk(dialog);
        QCOMPARE(onlyRule().type, QStringLiteral("all_day"));
        QCOMPARE(onlyRule().conditions, QStringLiteral(R"({"recurringOnly":false,"runtimeType":"allDay"})"));
    }

    // Under the application's style sheet every page shows its fields at their full height, a
    // page opened for the first time included.
    void pagesShowTheirFieldsWhole()
    {
        // Created before the dialog, so the form is built and laid out under the style sheet from
        // the start.
        const ApplicationStyle style;
        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // "time" comes first and last, so it is measured both when it opens for the first time and
        // when it is returned to.
        for (const char *type : {"time", "pattern", "all_day", "specific", "time"}) {
            child<QToolButton>(dialog, QByteArray("filterType_").append(type).constData())->click();
            // Lets pending layout work finish before the heights are read; straight after the
            // click they may still be those of the previous page.
            QCoreApplication::processEvents();
            QList<QWidget *> fields;
            for (QAbstractSpinBox *field : dialog.findChildren<QAbstractSpinBox *>())
                fields.append(field);
            for (QLineEdit *field : dialog.findChildren<QLineEdit *>())
                fields.append(field);
            for (const QWidget *field : std::as_const(fields)) {
                // A spin box or time edit has a line edit of its own inside, which is sized by its
                // parent and not by its own hint, so it is left out. Fields on the other pages are
                // not visible and are skipped too.
                if (field->isVisible() && !qobject_cast<QAbstractSpinBox *>(field->parentWidget())) {
                    QVERIFY2(field->height() >= field->sizeHint().height(),
                             qPrintable(QStringLiteral("%1 on %2: %3 < %4")
                                            .arg(field->objectName(), QLatin1String(type))
                                            .arg(field->height())
                                            .arg(field->sizeHint().height())));
                }
            }
        }
    }

    // The edit lands on the row as stored at OK; a row deleted meanwhile comes back as a new one.
    void editLandsOnCurrentRow_data()
    {
        QTest::addColumn<bool>("tombstoned");
        QTest::newRow("reordered meanwhile") << false;
        QTest::newRow("deleted meanwhile") << true;
    }
    void editLandsOnCurrentRow()
    {
        QFETCH(bool, tombstoned);
        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Standups"), QStringLiteral("pattern"),
                                              QStringLiteral(R"({"runtimeType":"pattern","titleContains":["standup"]})"));
        FilterFormDialog dialog(fx->filterParts(), stored);
        // Either change happens after the dialog took its copy of the rule, so that copy is out of
        // date when OK is pressed.
        if (tombstoned)
            QVERIFY(fx->filterRules->softDelete(stored.id));
        else
            QVERIFY(fx->filterRules->reorder({stored.id}));
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Morning standups"));
        clickOk(dialog);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const FilterRule rule = onlyRule();
        QCOMPARE(rule.name, QStringLiteral("Morning standups"));
        QCOMPARE(jsonObject(rule.conditions).value(QStringLiteral("titleContains")).toArray().size(), 1);
        // A rule deleted meanwhile returns under a new id with the priority of a new rule, 100.
        // One that was reordered keeps its id and the 10 that reorder() gave it, which shows that
        // the save did not write back the priority from the form's older copy.
        QCOMPARE(rule.id != stored.id, tombstoned);
        QCOMPARE(rule.priority, tombstoned ? 100 : 10);
        QCOMPARE(rule.syncStatus, SyncStatus::Pending);
        // Saving does not revive the deleted row: its deletion mark stays, and the edit lives in
        // the new one.
        QCOMPARE(fx->filterRules->getById(stored.id)->deletedAt.has_value(), tombstoned);
    }

    void changedElsewhereToo_data()
    {
        QTest::addColumn<QString>("theirName");  // what the list or a sync stored meanwhile
        QTest::addColumn<int>("answer");  // to the question; NoButton: no question is expected
        QTest::addColumn<QString>("storedName");  // empty: nothing written, the form stays open
        // The form changes the name from "Standups" to "Morning standups" in each row. A question
        // is due only when the other side changed the name too, and to something else: not if it
        // still reads "Standups", nor if both chose the same name.
        QTest::newRow("switched off only") << "Standups" << int(QMessageBox::NoButton) << "Morning standups";
        QTest::newRow("the same name") << "Morning standups" << int(QMessageBox::NoButton) << "Morning standups";
        QTest::newRow("kept mine") << "Daily standups" << int(QMessageBox::Yes) << "Morning standups";
        QTest::newRow("kept theirs") << "Daily standups" << int(QMessageBox::No) << "Daily standups";
        QTest::newRow("back to the form") << "Daily standups" << int(QMessageBox::Cancel) << "";
    }
    // The rule is switched off in the list (and perhaps renamed by a sync) while its form is open:
    // the save writes only what the user changed, so the switch stays, and a name both changed
    // is the user's choice.
    void changedElsewhereToo()
    {
        QFETCH(QString, theirName);
        QFETCH(int, answer);
        QFETCH(QString, storedName);
        const FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("Standups"), QStringLiteral("pattern"),
                                              QStringLiteral(R"({"runtimeType":"pattern","titleContains":["standup"]})"));
        // Gives the row's answer to whatever is asked and keeps the questions for the checks
        // below.
        PortQuestions questions{QMessageBox::StandardButton(answer)};
        FilterFormDialog dialog(fx->filterParts(), stored);
        child<QLineEdit>(dialog, "filterName")->setText(QStringLiteral("Morning standups"));
        QVERIFY(fx->filterRules->setEnabled(stored.id, false));
        // Read again after setEnabled(), because update() is given the whole rule: starting from
        // stored would switch the rule back on.
        FilterRule elsewhere = *fx->filterRules->getById(stored.id);
        elsewhere.name = theirName;
        QVERIFY(fx->filterRules->update(elsewhere));
        clickOk(dialog);

        QCOMPARE(questions.asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
        // The question has to name the field in conflict and no other; the switch was changed on
        // one side only and needs no answer.
        for (const QString &asked : std::as_const(questions.asked))
            QVERIFY2(asked.contains(QStringLiteral(": Name.")), qPrintable(asked));
        const FilterRule rule = onlyRule();
        // Holds for each answer, keeping one's own name included: that choice is about the name
        // and must not bring back the old switch.
        QVERIFY(!rule.enabled);
        QCOMPARE(jsonObject(rule.conditions).value(QStringLiteral("titleContains")).toArray().size(), 1);
        // After Cancel the form stays unaccepted and the row keeps the name stored from elsewhere.
        if (storedName.isEmpty()) {
            QVERIFY(dialog.result() != int(QDialog::Accepted));
            QCOMPARE(rule.name, theirName);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rule.name, storedName);
    }

    // Stored calendars the list cannot show, and hidden ones, stay in the scope; only an
    // unticked calendar leaves.
    void scopeIsNeverWidened_data()
    {
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<QStringList>("saved");
        // saved lists the ids left in the scope. "elsewhere" is in every row, since the user
        // cannot untick what the list does not show.
        QTest::newRow("renamed") << QStringList() << QStringList{"visible", "hidden", "elsewhere"};
        QTest::newRow("visible unticked") << QStringList{"visible"} << QStringList{"hidden", "elsewhere"};
        QTest::newRow("hidden unticked") << QStringList{"hidden"} << QStringList{"visible", "elsewhere"};
        QTest::newRow("both unticked") << QStringList{"visible", "hidden"} << QStringList{"elsewhere"};
    }
    void scopeIsNeverWidened()
    {
        QFETCH(QStringList, untick);
        QFETCH(QStringList, saved);
        fx->addCalendar(QStringLiteral("visible"), QStringLiteral("Team"));
        fx->addCalendar(QStringLiteral("hidden"), QStringLiteral("Private"), false);
        // Hidden and not part of the rule's scope, so it must not be listed; the count of 2 below
        // depends on it.
        fx->addCalendar(QStringLiteral("unrelated-hidden"), QStringLiteral("Other"), false);
        // The scope holds a visible calendar, a hidden one and an id with no calendar stored here.
        const FilterRule stored =
            fx->addRule(QStringLiteral("r1"), QStringLiteral("Scoped"), QStringLiteral("all_day"), QStringLiteral("{}"),
                        QStringLiteral(R"(["elsewhere","hidden","visible"])"));
        FilterFormDialog dialog(fx->filterParts(), stored);
        // The visible calendar and the hidden one that the rule already uses are listed;
        // "elsewhere" has no calendar to show.
        QCOMPARE(child<QListWidget>(dialog, "filterCalendars")->count(), 2);
        QCOMPARE(calendarItem(dialog, QStringLiteral("hidden"))->text(), QStringLiteral("Work / Private (hidden)"));
        QCOMPARE(calendarItem(dialog, QStringLiteral("hidden"))->checkState(), Qt::Checked);
        QCOMPARE(calendarItem(dialog, QStringLiteral("visible"))->checkState(), Qt::Checked);
        for (const QString &id : untick)
            calendarItem(dialog, id)->setCheckState(Qt::Unchecked);
        clickOk(dialog);
        // Compared as sets, because the order of the ids in the stored JSON array is of no
        // interest here.
        QCOMPARE(QSet<QString>(saved.cbegin(), saved.cend()),
                 [&] {
                     const QJsonArray ids = QJsonDocument::fromJson(onlyRule().calendarIds.toUtf8()).array();
                     QSet<QString> set;
                     for (const QJsonValue &id : ids)
                         set.insert(id.toString());
                     return set;
                 }());
    }

    // The specific-event label shows titles as plain text, and a deleted target as gone.
    void specificEventLabel_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("shown");
        // Expected exactly as stored: the label must show the tag as text and not load an image.
        QTest::newRow("markup") << R"(<img src="/etc/passwd">Standup)" << false << R"(<img src="/etc/passwd">Standup)";
        QTest::newRow("tombstoned") << "Standup" << true << "(Event no longer exists)";
        // An event without a title gives the same text as a deleted one, although its row still
        // exists.
        QTest::newRow("untitled") << "" << false << "(Event no longer exists)";
    }
    void specificEventLabel()
    {
        QFETCH(QString, title);
        QFETCH(bool, deleted);
        QFETCH(QString, shown);
        fx->addCalendar(QStringLiteral("c1"), QStringLiteral("Team"));
        const Event event = fx->addEvent(QStringLiteral("e1"), QStringLiteral("c1"), title, fx->now);
        // Marks the event as deleted directly in the table, before the dialog looks it up.
        if (deleted)
            QVERIFY(fx->db.exec(QStringLiteral("UPDATE events SET deleted_at = '2026-03-01T00:00:00Z' WHERE id = 'e1'")));
        // addRule() is not given the target, so the two event fields are filled in and stored by a
        // second write before the form opens.
        FilterRule stored = fx->addRule(QStringLiteral("r1"), QStringLiteral("One"), QStringLiteral("specific"),
                                        QStringLiteral(R"({"runtimeType":"specific"})"));
        stored.eventUid = event.uid;
        stored.eventCalendarId = event.calendarId;
        QVERIFY(fx->filterRules->update(stored));

        FilterFormDialog dialog(fx->filterParts(), stored);
        auto *label = child<QLabel>(dialog, "filterSpecificEvent");
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The scope list is hidden here because the event already names its calendar.
        QVERIFY(child<QListWidget>(dialog, "filterCalendars")->parentWidget()->isHidden());
        clickOk(dialog);
        // Saving keeps the link even when the label says the event is gone; the "No event
        // selected" warning is for a rule that has no target at all.
        QCOMPARE(onlyRule().eventUid, event.uid);
    }

    void previewLine_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("withEvents");
        QTest::addColumn<QString>("expected");

        // With nothing to preview against the line says so, rather than "0 of 0".
        QTest::newRow("no events") << "pattern" << "standup" << 0 << false
                                   << "No events in the next 30 days to preview against.";
        // The 37 events are 30 occurrences of the daily series, 5 reviews and 2 all-day events. A
        // pattern rule without a phrase matches none of them.
        QTest::newRow("no phrase") << "pattern" << "" << 0 << true << "Would hide 0 of 37 events in the next 30 days.";
        // Dimming counts the series as 1, yet the total stays at 37 occurrences and the examples
        // still name three of them.
        QTest::newRow("dim series counted once")
            << "pattern" << "daily" << 1 << true << "Would dim 1 of 37 events in the next 30 days.  e.g. Daily, Daily, Daily";
        // The same phrase with the hide action counts each occurrence in the 30 days.
        QTest::newRow("hide series per occurrence")
            << "pattern" << "daily" << 0 << true
            << "Would hide 30 of 37 events in the next 30 days.  e.g. Daily, Daily, Daily";
        // All five matches are counted, but the examples stop at three.
        QTest::newRow("five matches, three examples")
            << "pattern" << "review" << 0 << true
            << "Would hide 5 of 37 events in the next 30 days.  e.g. Review 1, Review 2, Review 3";
        // An empty title is shown as "(Untitled)". It comes first because that event is on day 3
        // and the holiday on day 4.
        QTest::newRow("untitled") << "all_day" << "" << 0 << true
                                  << "Would hide 2 of 37 events in the next 30 days.  e.g. (Untitled), Holiday";
    }
    void previewLine()
    {
        QFETCH(QString, type);
        QFETCH(QString, phrases);
        QFETCH(int, action);
        QFETCH(bool, withEvents);
        QFETCH(QString, expected);
        fx->addCalendar(QStringLiteral("c1"), QStringLiteral("Team"));
        if (withEvents) {
            // Counted from local midnight, so the offsets in days and hours below do not depend on
            // the time of day in fx->now.
            const QDateTime today(fx->now.date(), QTime(0, 0));
            fx->addEvent(QStringLiteral("daily"), QStringLiteral("c1"), QStringLiteral("Daily"),
                         today.addSecs(8 * 3600), QStringLiteral("FREQ=DAILY"));
            for (int i = 1; i <= 5; ++i)
                fx->addEvent(QStringLiteral("review%1").arg(i), QStringLiteral("c1"), QStringLiteral("Review %1").arg(i),
                             today.addDays(i).addSecs(14 * 3600));
            fx->addEvent(QStringLiteral("allday1"), QStringLiteral("c1"), QString(), today.addDays(3), QString(), true);
            fx->addEvent(QStringLiteral("allday2"), QStringLiteral("c1"), QStringLiteral("Holiday"), today.addDays(4),
                         QString(), true);
            // Outside the 30 days.
            fx->addEvent(QStringLiteral("later"), QStringLiteral("c1"), QStringLiteral("Review later"), today.addDays(31));
        }
        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        child<QToolButton>(dialog, ("filterType_" + type.toLatin1()).constData())->click();
        child<QLineEdit>(dialog, "filterPhrases")->setText(phrases);
        child<QComboBox>(dialog, "filterAction")->setCurrentIndex(action);
        // A rule that is switched off is still previewed as if it were on, so the expected counts
        // do not change.
        child<QCheckBox>(dialog, "filterEnabled")->setChecked(false);
        // previewText() is read straight after the edits, with no wait; the label in the next test
        // is refreshed with a delay and has to be waited for.
        QCOMPARE(dialog.previewText(), expected);
        QCOMPARE(child<QLabel>(dialog, "filterPreview")->textFormat(), Qt::PlainText);
    }

    // Typing reruns only the filter, once per burst; the events are read again only after an
    // event notice.
    void previewReadsOnlyOnNotices()
    {
        fx->addCalendar(QStringLiteral("c1"), QStringLiteral("Team"));
        // Notices arrive through the event loop, after addEvent() has returned. This one is waited
        // for before the dialog exists, or it would reach the form later and cause a second read.
        QSignalSpy notices(fx->events.get(), &EventRepository::eventsChanged);
        fx->addEvent(QStringLiteral("e1"), QStringLiteral("c1"), QStringLiteral("Standup"), fx->now.addSecs(3600));
        QVERIFY(notices.wait());
        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        // The events are read once when the form is built.
        QCOMPARE(fx->previewReads, 1);
        auto *label = child<QLabel>(dialog, "filterPreview");
        auto *phrases = child<QLineEdit>(dialog, "filterPhrases");
        phrases->setFocus();
        // "standupxyz" matches nothing; three backspaces turn it into "standup", which matches the
        // one event.
        QTest::keyClicks(phrases, QStringLiteral("standupxyz"));
        QCOMPARE(label->text(), QStringLiteral("Would hide 0 of 1 events in the next 30 days."));
        QTest::keyClick(phrases, Qt::Key_Backspace);
        QTest::keyClick(phrases, Qt::Key_Backspace);
        QTest::keyClick(phrases, Qt::Key_Backspace);
        QTRY_COMPARE(label->text(), QStringLiteral("Would hide 1 of 1 events in the next 30 days.  e.g. Standup"));
        // Thirteen key presses later the count is still 1: the filter ran again on the events
        // already in memory.
        QCOMPARE(fx->previewReads, 1);

        // This time the form is open when the notice comes, so the events are read a second time
        // and the new one joins the preview without any typing.
        fx->addEvent(QStringLiteral("e2"), QStringLiteral("c1"), QStringLiteral("Standup 2"), fx->now.addSecs(7200));
        QTRY_COMPARE(label->text(),
                     QStringLiteral("Would hide 2 of 2 events in the next 30 days.  e.g. Standup, Standup 2"));
        QCOMPARE(fx->previewReads, 2);
    }

    // Time rules compare the local start time, wherever the machine is.
    void timeRulePreviewInZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }
    void timeRulePreviewInZones()
    {
        QFETCH(QByteArray, zone);
        // Has to come before the local times below are made, as they are worked out in the zone in
        // force at that moment.
        SystemZone system(zone);
        // Set again under the new zone, because the fixture was built before the zone was
        // switched.
        fx->now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        fx->addCalendar(QStringLiteral("c1"), QStringLiteral("Team"));
        // 09:00 local on Monday 2 March and Friday 6 March, and 09:00 UTC on Tuesday.
        fx->addEvent(QStringLiteral("mon"), QStringLiteral("c1"), QStringLiteral("Monday nine"),
                     QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        fx->addEvent(QStringLiteral("fri"), QStringLiteral("c1"), QStringLiteral("Friday nine"),
                     QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
        // 09:00 UTC is 01:00 in Los Angeles and 22:00 in Auckland at this time of year, so it is
        // not nine o'clock local in either. A comparison in UTC would pick this event and miss the
        // other two.
        fx->addEvent(QStringLiteral("utc"), QStringLiteral("c1"), QStringLiteral("UTC nine"),
                     QDateTime(QDate(2026, 3, 3), QTime(9, 0), Qt::UTC));

        FilterFormDialog dialog(fx->filterParts(), std::nullopt);
        child<QToolButton>(dialog, "filterType_time")->click();
        child<QCheckBox>(dialog, "filterExactTimeBox")->setChecked(true);
        child<QTimeEdit>(dialog, "filterExactTime")->setTime(QTime(9, 0));
        QCOMPARE(dialog.previewText(),
                 QStringLiteral("Would hide 2 of 3 events in the next 30 days.  e.g. Monday nine, Friday nine"));
        // The time and the day must both match: adding Friday drops the Monday event and leaves
        // one of three.
        child<QToolButton>(dialog, "filterDay_fri")->click();
        QCOMPARE(dialog.previewText(), QStringLiteral("Would hide 1 of 3 events in the next 30 days.  e.g. Friday nine"));
    }
};

CALENDAR_TEST_MAIN(TestFilterFormDialog)
#include "tst_filterformdialog.moc"
