/*
 * Checks how the view repository stores, sorts, deletes and renumbers calendar views, each test
 * starting on a database of its own. The tests write through the repository and read the result
 * back through it or with raw SQL. Raw SQL also sets up states beforehand, such as a synced row,
 * so that a later pending status can only come from the call under test. Signal spies are created
 * after that setup and count just the changes that follow.
 */
#include "storage/database.h"
#include "storage/viewrepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

// Leaves the sync status and colour at their defaults, which the ordering test relies on when it
// reads them back. Both times lie in the past, so a later update stamp compares as newer.
CalendarView makeView(const QString &id, const QString &name, int sortOrder = 0)
{
    CalendarView view;
    view.id = id;
    view.name = name;
    view.sortOrder = sortOrder;
    view.createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    view.updatedAt = view.createdAt;
    return view;
}

QStringList idsOf(const QList<CalendarView> &views)
{
    QStringList ids;
    for (const CalendarView &view : views)
        ids << view.id;
    return ids;
}

} // namespace

class ViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newDatabaseHoldsTheBuiltInGroup();
    void defaultFirstThenOrderThenName();
    void softDeleteKeepsATombstone();
    void updateWritesTheRecordsStatus();
    void reorderNumbersAndMarksPending();

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ViewRepository> m_views;
};

void ViewsTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    m_views = std::make_unique<ViewRepository>(m_db->database());
}

void ViewsTest::cleanup()
{
    // The repository works on the database, so it goes first.
    m_views.reset();
    m_db.reset();
}

void ViewsTest::newDatabaseHoldsTheBuiltInGroup()
{
    const QList<CalendarView> views = m_views->getAll();
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.first().id, QStringLiteral("all-calendars"));
    QCOMPARE(views.first().name, QStringLiteral("All Calendars"));
    QCOMPARE(views.first().calendarIds, QStringLiteral("[]"));
    QVERIFY(views.first().isDefault);
    QCOMPARE(views.first().syncStatus, SyncStatus::Synced);
    QVERIFY(views.first().createdAt.isValid());
    QCOMPARE(views.first().createdAt.timeSpec(), Qt::UTC);
    QVERIFY(!views.first().deletedAt);
}

void ViewsTest::defaultFirstThenOrderThenName()
{
    // With 99 the built-in group would come last if the order number alone decided; it must still
    // lead because it is the default.
    QVERIFY(m_db->exec("UPDATE calendar_views SET sort_order = 99"));
    QVERIFY(m_views->insert(makeView("v-late", "Alpha", 20)));
    QVERIFY(m_views->insert(makeView("v-lower", "beta", 10)));
    // Shares order 10 with "beta", so the name decides. "Zeta" comes first because the comparison
    // is case-sensitive: capital Z sorts before small b.
    QVERIFY(m_views->insert(makeView("v-upper", "Zeta", 10)));
    QCOMPARE(idsOf(m_views->getAll()), QStringList({"all-calendars", "v-upper", "v-lower", "v-late"}));
    const CalendarView read = *m_views->getById("v-late");
    QCOMPARE(read.color, QString());
    // QCOMPARE treats a null and an empty string as equal, so null needs its own check.
    QVERIFY(read.color.isNull());
    QCOMPARE(read.syncStatus, SyncStatus::Pending);
}

void ViewsTest::softDeleteKeepsATombstone()
{
    QVERIFY(m_views->insert(makeView("v1", "Work")));
    QVERIFY(m_db->exec("UPDATE calendar_views SET sync_status = 'synced' WHERE id = 'v1'"));
    QSignalSpy changed(m_views.get(), &ViewRepository::viewsChanged);
    QVERIFY(m_views->softDelete("v1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(idsOf(m_views->getAll()), QStringList({"all-calendars"}));
    const std::optional<CalendarView> tombstone = m_views->getById("v1");
    QVERIFY(tombstone && tombstone->deletedAt);
    QCOMPARE(tombstone->syncStatus, SyncStatus::Pending);
    QCOMPARE(idsOf(m_views->getAllIncludingDeleted()), QStringList({"all-calendars", "v1"}));

    // The edited copy still carries its deletion time, and saving it must not bring the view back.
    CalendarView edited = *tombstone;
    edited.name = QStringLiteral("Edited");
    QVERIFY(m_views->update(edited));
    QVERIFY(m_views->getById("v1")->deletedAt);

    QVERIFY(m_views->remove("v1"));
    QVERIFY(!m_views->getById("v1"));
    // One signal each for the soft delete, the update and the removal.
    QCOMPARE(changed.count(), 3);
}

void ViewsTest::updateWritesTheRecordsStatus()
{
    QVERIFY(m_views->insert(makeView("v1", "Work")));
    CalendarView view = *m_views->getById("v1");
    view.syncStatus = SyncStatus::Synced;
    view.calendarIds = QStringLiteral("[\"a\",\"b\"]");
    QVERIFY(m_views->update(view));
    const CalendarView read = *m_views->getById("v1");
    QCOMPARE(read.syncStatus, SyncStatus::Synced);
    QCOMPARE(read.calendarIds, view.calendarIds);
    QVERIFY(read.updatedAt > view.createdAt);

    CalendarView nameless = view;
    nameless.name = QString();
    // Must stand before the call that warns; the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ViewRepository::update failed:"));
    QVERIFY(!m_views->update(nameless));
}

void ViewsTest::reorderNumbersAndMarksPending()
{
    QVERIFY(m_views->insert(makeView("A", "A")));
    QVERIFY(m_views->insert(makeView("B", "B")));
    QVERIFY(m_db->exec("UPDATE calendar_views SET sync_status = 'synced'"));
    QSignalSpy changed(m_views.get(), &ViewRepository::viewsChanged);
    QVERIFY(m_views->reorder({}));
    QCOMPARE(changed.count(), 0);
    // Numbers follow the position in the list in steps of 10, and an unknown id uses up its place:
    // A gets 10, "missing" would get 20 and B gets 30.
    QVERIFY(m_views->reorder({"A", "missing", "B"}));
    QCOMPARE(changed.count(), 1);
    // The inner query sorts the rows so that the joined text has A before B.
    QCOMPARE(m_db->scalar("SELECT group_concat(id || '=' || sort_order || ':' || sync_status) FROM "
                          "(SELECT * FROM calendar_views WHERE id IN ('A', 'B') ORDER BY id)").toString(),
             QStringLiteral("A=10:pending,B=30:pending"));

    // Refuses any update of B, which makes the next reorder fail; a failed reorder must not emit
    // the signal, so the count stays at 1.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON calendar_views WHEN NEW.id = 'B' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY(!m_views->reorder({"A", "B"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_db->scalar("SELECT sort_order FROM calendar_views WHERE id = 'A'").toInt(), 10);
}

CALENDAR_TEST_MAIN(ViewsTest)
#include "tst_views.moc"
