/*
 * Checks how filter rules are stored, read back, sorted, soft-deleted, renumbered and refused. Qt
 * Test calls init before and cleanup after each test function and each data row, so a test starts
 * on its own temporary database with a repository built on top of it. Rules are made by makeRule,
 * adjusted and written through the repository, then read back through it, or by raw SQL where the
 * stored form itself matters. Signal spies count the announcements from the moment they are
 * created, so their counts depend on the order of the calls.
 */
#include "storage/database.h"
#include "storage/filterrulerepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

// Gives a rule that insert accepts; fields not set here, such as enabled and action, keep the
// struct's defaults. The fixed creation time lies in the past, so that a time stamped by a later
// write compares as greater.
FilterRule makeRule(const QString &id, const QString &name, int priority = 100)
{
    FilterRule rule;
    rule.id = id;
    rule.name = name;
    rule.type = QStringLiteral("pattern");
    rule.conditions = QStringLiteral("{}");
    rule.priority = priority;
    rule.createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    rule.updatedAt = rule.createdAt;
    return rule;
}

// Keeps the order of the list, so comparing the ids also checks the sorting.
QStringList idsOf(const QList<FilterRule> &rules)
{
    QStringList ids;
    for (const FilterRule &rule : rules)
        ids << rule.id;
    return ids;
}

} // namespace

class FilterRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTripsEveryField();
    void ordersByPriorityThenName();
    void tombstonesAndEnabled();
    void setEnabledAlwaysMarksPending();
    void reorderNumbersAndIsAtomic();
    void nullTextsAreRefused_data();
    void nullTextsAreRefused();

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FilterRuleRepository> m_rules;
};

void FilterRulesTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    m_rules = std::make_unique<FilterRuleRepository>(m_db->database());
}

void FilterRulesTest::cleanup()
{
    // The repository goes first, since it works on the database released after it.
    m_rules.reset();
    m_db.reset();
}

void FilterRulesTest::roundTripsEveryField()
{
    FilterRule rule = makeRule("r1", "Hide lunch");
    rule.type = QStringLiteral("specific");
    rule.enabled = false;
    rule.calendarIds = QStringLiteral("[\"c1\"]");
    rule.conditions = QStringLiteral("{\"runtimeType\":\"specific\"}");
    rule.action = QStringLiteral("dim");
    rule.eventUid = QStringLiteral("uid-1");
    rule.eventCalendarId = QStringLiteral("c1");
    rule.suppressReminders = true;
    rule.syncStatus = SyncStatus::Synced;
    QSignalSpy changed(m_rules.get(), &FilterRuleRepository::filterRulesChanged);
    QVERIFY(m_rules->insert(rule));
    QCOMPARE(changed.count(), 1);

    const FilterRule read = *m_rules->getById("r1");
    QCOMPARE(read.name, rule.name);
    QCOMPARE(read.type, rule.type);
    QCOMPARE(read.enabled, false);
    QCOMPARE(read.calendarIds, rule.calendarIds);
    QCOMPARE(read.conditions, rule.conditions);
    QCOMPARE(read.action, rule.action);
    QCOMPARE(read.priority, 100);
    QCOMPARE(read.eventUid, rule.eventUid);
    QCOMPARE(read.eventCalendarId, rule.eventCalendarId);
    QCOMPARE(read.suppressReminders, true);
    QCOMPARE(read.syncStatus, SyncStatus::Synced);
    QCOMPARE(read.createdAt, rule.createdAt);
    QCOMPARE(read.updatedAt, rule.updatedAt);

    // Rules of other types keep NULL targets.
    QVERIFY(m_rules->insert(makeRule("r2", "Plain")));
    // Raw SQL tells NULL from empty text; the AND yields 1 only when both columns are NULL.
    QCOMPARE(m_db->scalar("SELECT event_uid IS NULL AND event_calendar_id IS NULL FROM filter_rules WHERE id = 'r2'").toInt(), 1);

    // The copy still carries the old updatedAt, so the later time found below has to come from
    // update itself. The Synced status is kept as given, whereas setEnabled turns it into Pending.
    FilterRule edited = read;
    edited.syncStatus = SyncStatus::Synced;
    edited.name = QStringLiteral("Renamed");
    QVERIFY(m_rules->update(edited));
    const FilterRule updated = *m_rules->getById("r1");
    QCOMPARE(updated.name, QStringLiteral("Renamed"));
    QCOMPARE(updated.syncStatus, SyncStatus::Synced);
    QVERIFY(updated.updatedAt > rule.updatedAt);
    QCOMPARE(updated.createdAt, rule.createdAt);
}

// Lower numbers come first, and equal ones are sorted by name with case counting: at priority 10,
// "Zebra" precedes "apple" because capital Z (90) sorts below small a (97). Then come 20 and
// makeRule's default of 100, although that rule was inserted first.
void FilterRulesTest::ordersByPriorityThenName()
{
    QVERIFY(m_rules->insert(makeRule("fresh", "Fresh")));
    QVERIFY(m_rules->insert(makeRule("lower", "apple", 10)));
    QVERIFY(m_rules->insert(makeRule("upper", "Zebra", 10)));
    QVERIFY(m_rules->insert(makeRule("second", "Second", 20)));
    QCOMPARE(idsOf(m_rules->getAll()), QStringList({"upper", "lower", "second", "fresh"}));
}

// The three rules share priority 100, so their names decide the order: Gone, Off, On. A
// soft-deleted rule keeps its row: getAll and getEnabled leave it out, while
// getAllIncludingDeleted and getById still return it.
void FilterRulesTest::tombstonesAndEnabled()
{
    QVERIFY(m_rules->insert(makeRule("on", "On")));
    FilterRule off = makeRule("off", "Off");
    off.enabled = false;
    QVERIFY(m_rules->insert(off));
    QVERIFY(m_rules->insert(makeRule("gone", "Gone")));
    QVERIFY(m_rules->softDelete("gone"));

    QCOMPARE(idsOf(m_rules->getAll()), QStringList({"off", "on"}));
    QCOMPARE(idsOf(m_rules->getEnabled()), QStringList({"on"}));
    QCOMPARE(idsOf(m_rules->getAllIncludingDeleted()), QStringList({"gone", "off", "on"}));
    const std::optional<FilterRule> tombstone = m_rules->getById("gone");
    QVERIFY(tombstone && tombstone->deletedAt);
    QCOMPARE(tombstone->syncStatus, SyncStatus::Pending);

    // Copied together with its deletedAt, to show that update can rename a tombstone without
    // bringing the rule back.
    FilterRule edited = *tombstone;
    edited.name = QStringLiteral("Still gone");
    QVERIFY(m_rules->update(edited));
    QVERIFY(m_rules->getById("gone")->deletedAt);
    QCOMPARE(m_rules->getById("gone")->name, QStringLiteral("Still gone"));

    // Unlike softDelete, remove takes the row away, so even getById finds nothing afterwards.
    QVERIFY(m_rules->remove("gone"));
    QVERIFY(!m_rules->getById("gone"));
}

// The rule goes in Synced and already enabled, so the first call changes no flag; it must still
// mark the rule Pending, move updatedAt forward and signal.
void FilterRulesTest::setEnabledAlwaysMarksPending()
{
    FilterRule rule = makeRule("r1", "R");
    rule.syncStatus = SyncStatus::Synced;
    QVERIFY(m_rules->insert(rule));
    QSignalSpy changed(m_rules.get(), &FilterRuleRepository::filterRulesChanged);
    QVERIFY(m_rules->setEnabled("r1", true));
    QCOMPARE(changed.count(), 1);
    const FilterRule read = *m_rules->getById("r1");
    QVERIFY(read.enabled);
    QCOMPARE(read.syncStatus, SyncStatus::Pending);
    QVERIFY(read.updatedAt > rule.updatedAt);
    QVERIFY(m_rules->setEnabled("r1", false));
    QVERIFY(m_rules->getEnabled().isEmpty());
    // An id without a row counts as success and signals too: the 3 is one each for true, false and
    // the missing id.
    QVERIFY(m_rules->setEnabled("missing", true));
    QCOMPARE(changed.count(), 3);
}

void FilterRulesTest::reorderNumbersAndIsAtomic()
{
    QVERIFY(m_rules->insert(makeRule("A", "A")));
    QVERIFY(m_rules->insert(makeRule("B", "B")));
    QSignalSpy changed(m_rules.get(), &FilterRuleRepository::filterRulesChanged);
    // An empty list succeeds without a signal.
    QVERIFY(m_rules->reorder({}));
    QCOMPARE(changed.count(), 0);
    // The priority is the position counted from 1, times ten: A gets 10, the missing id uses up 20
    // without failing the call, and B gets 30.
    QVERIFY(m_rules->reorder({"A", "missing", "B"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_db->scalar("SELECT group_concat(id || '=' || priority) FROM (SELECT * FROM filter_rules ORDER BY id)").toString(),
             QStringLiteral("A=10,B=30"));

    // Makes the update of A fail inside SQLite. In the next call B stands first and would become
    // 10; that it still reads 30 shows the whole reorder is undone when one step fails, and the
    // unchanged count shows that no signal is sent.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON filter_rules WHEN NEW.id = 'A' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY(!m_rules->reorder({"B", "A"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_db->scalar("SELECT priority FROM filter_rules WHERE id = 'B'").toInt(), 30);
}

void FilterRulesTest::nullTextsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    for (const char *field : {"name", "type", "calendarIds", "conditions", "action", "createdAt", "empty"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

void FilterRulesTest::nullTextsAreRefused()
{
    QFETCH(QString, field);
    FilterRule rule = makeRule("r1", "R");
    if (field == QLatin1String("name"))
        rule.name = QString();
    else if (field == QLatin1String("type"))
        rule.type = QString();
    else if (field == QLatin1String("calendarIds"))
        rule.calendarIds = QString();
    else if (field == QLatin1String("conditions"))
        rule.conditions = QString();
    else if (field == QLatin1String("action"))
        rule.action = QString();
    else if (field == QLatin1String("createdAt"))
        rule.createdAt = QDateTime();
    else
        rule.name = QStringLiteral("");

    // Only the row "empty" is expected to be stored; the other rows each null one field, and
    // insert must return false for them.
    const bool stored = field == QLatin1String("empty");
    // Has to be set up before the insert that logs the warning. It is skipped for the stored row,
    // because Qt Test fails a test whose expected message never arrives.
    if (!stored)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^FilterRuleRepository::insert failed:"));
    QCOMPARE(m_rules->insert(rule), stored);
}

// The class with Q_OBJECT is declared in a .cpp, so moc's output is included after it, at the end.
CALENDAR_TEST_MAIN(FilterRulesTest)
#include "tst_filterrules.moc"
