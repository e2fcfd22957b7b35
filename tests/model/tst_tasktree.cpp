#include "model/tasktree.h"
#include "support/testmain.h"

#include <QTest>

namespace {

Task makeTask(const QString &uid, const QString &parent = QString(),
              const QString &status = QStringLiteral("needs-action"), int sortOrder = 0)
{
    Task task;
    task.id = uid;
    task.uid = uid;
    task.title = uid;
    task.parentTaskUid = parent;
    task.status = status;
    task.sortOrder = sortOrder;
    return task;
}

// "title(depth)" for each row.
QStringList rows(const QList<TreeTask> &tree)
{
    QStringList list;
    for (const TreeTask &row : tree)
        list.append(QStringLiteral("%1(%2)").arg(row.task.title).arg(row.depth));
    return list;
}

const TaskTree::Comparator byTitle = [](const Task &a, const Task &b) { return a.title < b.title; };

} // namespace

class TestTaskTree : public QObject
{
    Q_OBJECT

private slots:
    void flattenOrder();
    void orphansAndEmptyUids();
    void loopsAreBrokenOnce_data();
    void loopsAreBrokenOnce();
    void cyclesAndDuplicateUidsEndTheWalk();
    void deepChainDoesNotRecurse();
    void manualSortOrder_data();
    void manualSortOrder();
    void completedKept();
    void completedStatusIsExact();
};

void TestTaskTree::flattenOrder()
{
    const QList<Task> tasks = {makeTask("C", "A"), makeTask("D", "B"), makeTask("A"), makeTask("B", "A")};
    QCOMPARE(rows(TaskTree::flatten(tasks, byTitle)), QStringList({"A(0)", "B(1)", "D(2)", "C(1)"}));
    QCOMPARE(rows(TaskTree::flatten(tasks)), QStringList({"A(0)", "C(1)", "B(1)", "D(2)"}));
    QVERIFY(TaskTree::flatten({}).isEmpty());
}

void TestTaskTree::orphansAndEmptyUids()
{
    Task unnamed = makeTask("");
    unnamed.title = QStringLiteral("unnamed");
    const QList<Task> tasks = {makeTask("orphan", "gone"), unnamed, makeTask("root", "")};
    QCOMPARE(rows(TaskTree::flatten(tasks)), QStringList({"orphan(0)", "unnamed(0)", "root(0)"}));
}

// Every task of a parent loop is listed: the loop's first task in list order becomes a root.
void TestTaskTree::loopsAreBrokenOnce_data()
{
    QTest::addColumn<QList<Task>>("tasks");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two tasks, a child below")
        << QList<Task>{makeTask("A", "B"), makeTask("B", "A"), makeTask("C", "A")}
        << QStringList{"A(0)", "B(1)", "C(1)"};
    QTest::newRow("child listed before the loop")
        << QList<Task>{makeTask("C", "A"), makeTask("A", "B"), makeTask("B", "A")}
        << QStringList{"A(0)", "C(1)", "B(1)"};
    QTest::newRow("beside a root") << QList<Task>{makeTask("X", "Y"), makeTask("Y", "X"), makeTask("R")}
                                   << QStringList{"R(0)", "X(0)", "Y(1)"};
    QTest::newRow("own parent") << QList<Task>{makeTask("S", "S"), makeTask("R"), makeTask("c", "S")}
                                << QStringList{"R(0)", "S(0)", "c(1)"};
    QTest::newRow("three in a ring and a second loop")
        << QList<Task>{makeTask("P", "Q"), makeTask("M", "N"), makeTask("Q", "O"), makeTask("N", "M"),
                       makeTask("O", "P")}
        << QStringList{"P(0)", "O(1)", "Q(2)", "M(0)", "N(1)"};
}

void TestTaskTree::loopsAreBrokenOnce()
{
    QFETCH(QList<Task>, tasks);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(TaskTree::flatten(tasks)), expected);
    // Sorted, the broken loop's root takes its place among the roots.
    QStringList sorted = rows(TaskTree::flatten(tasks, byTitle));
    QCOMPARE(sorted.size(), tasks.size());

    // A completed task on a loop with an open one stays with its tree.
    QList<Task> withDone = tasks;
    withDone.first().status = QStringLiteral("completed");
    const QSet<QString> kept = TaskTree::completedKeptByActiveTree(withDone);
    if (withDone.size() > 1 && withDone.at(1).parentTaskUid == withDone.first().uid)
        QVERIFY(kept.contains(withDone.first().uid));
}

void TestTaskTree::cyclesAndDuplicateUidsEndTheWalk()
{
    // A task whose parent is its own uid beside a root of that uid, and a child of two roots
    // sharing a uid: each appears once.
    Task self = makeTask("A", "A");
    self.title = QStringLiteral("self");
    Task twin = makeTask("A");
    twin.title = QStringLiteral("twin");
    const QList<Task> tasks = {makeTask("A"), self, twin, makeTask("B", "A")};
    QCOMPARE(rows(TaskTree::flatten(tasks)), QStringList({"A(0)", "self(1)", "B(2)", "twin(0)"}));

    Task doneSelf = self;
    doneSelf.status = QStringLiteral("completed");
    const QSet<QString> kept = TaskTree::completedKeptByActiveTree({makeTask("A"), doneSelf});
    QCOMPARE(kept, QSet<QString>({"A"}));
}

void TestTaskTree::deepChainDoesNotRecurse()
{
    QList<Task> chain;
    for (int i = 0; i < 20000; ++i)
        chain.append(makeTask(QString::number(i), i == 0 ? QString() : QString::number(i - 1)));
    const QList<TreeTask> tree = TaskTree::flatten(chain);
    QCOMPARE(tree.size(), 20000);
    QCOMPARE(tree.last().depth, 19999);
}

void TestTaskTree::manualSortOrder_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");

    QTest::newRow("1 before 3") << 1 << 3 << true << false;
    QTest::newRow("5 before 0") << 5 << 0 << true << false;
    QTest::newRow("both 0: wrapped decides") << 0 << 0 << true << false;
    QTest::newRow("negative before positive") << -2 << 4 << true << false;
}

void TestTaskTree::manualSortOrder()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);

    const Task first = makeTask("a", {}, QStringLiteral("needs-action"), a);
    const Task second = makeTask("b", {}, QStringLiteral("needs-action"), b);
    const TaskTree::Comparator comparator = TaskTree::withManualSortOrder(byTitle);
    QCOMPARE(comparator(first, second), aFirst);
    QCOMPARE(comparator(second, first), bFirst);

    const TaskTree::Comparator bare = TaskTree::withManualSortOrder({});
    QVERIFY(!bare(makeTask("a"), makeTask("b")));
}

void TestTaskTree::completedKept()
{
    const QString done = QStringLiteral("completed");
    // Completed parent with an open child.
    QCOMPARE(TaskTree::completedKeptByActiveTree({makeTask("P", {}, done), makeTask("c", "P")}),
             QSet<QString>({"P"}));
    // Everything completed: nothing kept.
    QVERIFY(TaskTree::completedKeptByActiveTree({makeTask("P", {}, done), makeTask("c", "P", done)}).isEmpty());
    // Open root, completed child and grandchild.
    QCOMPARE(TaskTree::completedKeptByActiveTree(
                 {makeTask("R"), makeTask("c", "R", done), makeTask("g", "c", done), makeTask("x", {}, done)}),
             QSet<QString>({"c", "g"}));
    QVERIFY(TaskTree::completedKeptByActiveTree({}).isEmpty());
}

void TestTaskTree::completedStatusIsExact()
{
    QVERIFY(isTaskCompleted(makeTask("a", {}, QStringLiteral("completed"))));
    QVERIFY(!isTaskCompleted(makeTask("a", {}, QStringLiteral("COMPLETED"))));
    QVERIFY(!isTaskCompleted(makeTask("a", {}, QStringLiteral("cancelled"))));
}

CALENDAR_TEST_MAIN(TestTaskTree)
#include "tst_tasktree.moc"
