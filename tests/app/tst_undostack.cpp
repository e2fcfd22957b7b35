/*
 * Drives an UndoStack through push, undo and refuse, and checks which callables run, in what
 * order, and which signals follow. An entry is a summary and a callable: push adds it and undo
 * runs the newest one. The changed signal then comes with either undone, carrying the summary, or
 * refused, carrying a reason. Each test makes its own stack and attaches its spies where counting
 * should begin, so earlier signals are left out.
 */
#include "app/undostack.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTest>

class TestUndoStack : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheLastTwentyEntriesAndUndoesNewestFirst();
    void undoOnEmptyStackEmitsNothing();
    void undoRunsTheNewestEntryThenSignals();
    void callableMayPushWhileItRuns();
    void entryWithoutCallableIsDropped();
    void refusedUndoSaysWhyInsteadOfUndone();
};

void TestUndoStack::keepsTheLastTwentyEntriesAndUndoesNewestFirst()
{
    UndoStack stack;
    QSignalSpy changed(&stack, &UndoStack::changed);
    QList<int> ran;
    for (int i = 1; i <= 21; ++i)
        stack.push({QStringLiteral("entry %1").arg(i), [&ran, i] { ran.append(i); }});
    // The push that drops the oldest entry still signals once: 21 pushes give 21 signals, with no
    // extra one for the lost entry.
    QCOMPARE(changed.count(), 21);

    QSignalSpy undone(&stack, &UndoStack::undone);
    while (stack.canUndo())
        stack.undo();
    QList<int> expected;
    for (int i = 21; i >= 2; --i)
        expected.append(i);
    QCOMPARE(ran, expected); // entry 1 was pushed out
    QCOMPARE(undone.count(), 20);
    QCOMPARE(undone.first().at(0).toString(), QStringLiteral("entry 21"));
}

void TestUndoStack::undoOnEmptyStackEmitsNothing()
{
    UndoStack stack;
    QSignalSpy changed(&stack, &UndoStack::changed);
    QSignalSpy undone(&stack, &UndoStack::undone);
    QVERIFY(!stack.canUndo());
    stack.undo();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(undone.count(), 0);
}

void TestUndoStack::undoRunsTheNewestEntryThenSignals()
{
    UndoStack stack;
    QStringList events;
    stack.push({QStringLiteral("Deleted \"A\""), [&events] { events << QStringLiteral("undo A"); }});
    stack.push({QStringLiteral("Moved \"B\""), [&events] { events << QStringLiteral("undo B"); }});
    // Connected after the two pushes, so the list holds what the undo causes. The callables write
    // to the same list, which shows the order across callable and signals where spies would give
    // counts.
    connect(&stack, &UndoStack::changed, this, [&events] { events << QStringLiteral("changed"); });
    connect(&stack, &UndoStack::undone, this,
            [&events](const QString &summary) { events << QStringLiteral("undone ") + summary; });

    stack.undo();
    QCOMPARE(events, QStringList({"undo B", "changed", "undone Moved \"B\""}));
    QVERIFY(stack.canUndo());

    events.clear();
    stack.undo();
    QCOMPARE(events, QStringList({"undo A", "changed", "undone Deleted \"A\""}));
    QVERIFY(!stack.canUndo());
}

void TestUndoStack::callableMayPushWhileItRuns()
{
    UndoStack stack;
    QString ranLast;
    stack.push({QStringLiteral("outer"), [&stack, &ranLast] {
                    stack.push({QStringLiteral("inner"), [&ranLast] { ranLast = QStringLiteral("inner"); }});
                }});
    // The outer entry has to leave the stack without taking along the one its callable pushes:
    // inner is still there afterwards, and the next undo runs it.
    stack.undo();
    QVERIFY(stack.canUndo());
    QSignalSpy undone(&stack, &UndoStack::undone);
    stack.undo();
    QCOMPARE(ranLast, QStringLiteral("inner"));
    QCOMPARE(undone.at(0).at(0).toString(), QStringLiteral("inner"));
    QVERIFY(!stack.canUndo());
}

void TestUndoStack::entryWithoutCallableIsDropped()
{
    UndoStack stack;
    QSignalSpy changed(&stack, &UndoStack::changed);
    stack.push({QStringLiteral("nothing"), {}});
    QCOMPARE(changed.count(), 0);
    QVERIFY(!stack.canUndo());
}

// An entry that cannot take its change back says why, once; the next undo (and a refusal
// outside an undo) is as usual.
void TestUndoStack::refusedUndoSaysWhyInsteadOfUndone()
{
    UndoStack stack;
    stack.push({QStringLiteral("Moved \"A\""), [] {}});
    stack.push({QStringLiteral("Moved \"B\""), [&stack] { stack.refuse(QStringLiteral("changed elsewhere")); }});
    QSignalSpy changed(&stack, &UndoStack::changed);
    QSignalSpy undone(&stack, &UndoStack::undone);
    QSignalSpy refused(&stack, &UndoStack::refused);

    stack.undo();
    // A refused entry leaves the stack all the same, so changed fires and the entry for A is next.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(undone.count(), 0);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("changed elsewhere"));

    // No undo is running here, so this emits nothing and leaves no mark: undoing A still ends in
    // undone, and refused stays at 1.
    stack.refuse(QStringLiteral("not undoing"));
    stack.undo();
    QCOMPARE(undone.count(), 1);
    QCOMPARE(refused.count(), 1);
    QVERIFY(!stack.canUndo());
}

CALENDAR_TEST_MAIN(TestUndoStack)
#include "tst_undostack.moc"
