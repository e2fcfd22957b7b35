/*
 * Checks how layoutEventColumns places overlapping events side by side. A data row writes its
 * events as short strings; layout() builds Event values from them with timed(), lays them out in
 * one call and compares the outcome, flattened by describe(), with the expected strings. Because
 * whole lists are compared, a row fixes the output order as well as the column, the column count
 * and the span.
 */
#include "model/overlaplayout.h"
#include "support/testmain.h"

#include <QTest>

namespace {

// An event on a fixed day given as "HH:mm-HH:mm"; "HH:mm" alone has no end.
Event timed(const QString &id, const QString &span)
{
    const QDate day(2024, 3, 5);
    const QStringList bounds = span.split(QLatin1Char('-'));
    Event event;
    event.id = id;
    event.startTime = QDateTime(day, QTime::fromString(bounds.at(0), "HH:mm"), Qt::UTC);
    // Without a second bound endTime stays unset, which is a different input from an end equal to
    // the start.
    if (bounds.size() > 1)
        event.endTime = QDateTime(day, QTime::fromString(bounds.at(1), "HH:mm"), Qt::UTC);
    return event;
}

// "id:column/count" for each placed event, in output order, with "+span" when it reaches over
// more than its own sub-column.
QStringList describe(const QList<LaidOutEvent> &placed)
{
    QStringList list;
    for (const LaidOutEvent &item : placed) {
        QString entry = QStringLiteral("%1:%2/%3").arg(item.event.id).arg(item.column).arg(item.columnCount);
        if (item.columnSpan != 1)
            entry += QStringLiteral("+%1").arg(item.columnSpan);
        list.append(entry);
    }
    return list;
}

} // namespace

class TestOverlapLayout : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
};

void TestOverlapLayout::layout_data()
{
    QTest::addColumn<QStringList>("spans"); // "id=HH:mm-HH:mm", in input order
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("single") << QStringList({"a=09:00-10:00"}) << QStringList({"a:0/1"});
    // Touching ends do not overlap: b starts at the minute a ends, so both get the full width.
    QTest::newRow("back to back") << QStringList({"a=10:00-11:00", "b=11:00-12:00"})
                                  << QStringList({"a:0/1", "b:0/1"});
    QTest::newRow("freed column reused inside")
        << QStringList({"a=09:00-12:00", "b=09:30-10:00", "c=10:30-11:00"})
        << QStringList({"a:0/2", "b:1/2", "c:1/2"});
    QTest::newRow("three deep") << QStringList({"a=09:00-11:00", "b=09:30-10:30", "c=10:00-12:00"})
                                << QStringList({"a:0/3", "b:1/3", "c:2/3"});
    // a ends at 10:00, so c can take column 0 at 10:30, but b runs until 11:00 and keeps the
    // cluster, and its count of 2, going.
    QTest::newRow("column 0 taken again, cluster open")
        << QStringList({"a=09:00-10:00", "b=09:30-11:00", "c=10:30-12:00"})
        << QStringList({"a:0/2", "b:1/2", "c:0/2"});
    QTest::newRow("same start, shorter first") << QStringList({"long=10:00-12:00", "short=10:00-11:00"})
                                               << QStringList({"short:0/2", "long:1/2"});
    // Two instants at the same minute do not collide; both stay in column 0 of 1.
    QTest::newRow("no end and zero length") << QStringList({"a=10:00", "b=10:00-10:00"})
                                            << QStringList({"a:0/1", "b:0/1"});
    QTest::newRow("latest first input") << QStringList({"c=14:00-15:00", "b=12:00-13:00", "a=09:00-10:00"})
                                        << QStringList({"a:0/1", "b:0/1", "c:0/1"});
    // The first cluster ends at 09:30, so the count starts afresh at 13:00: 2 columns in the
    // morning, 3 in the afternoon.
    QTest::newRow("two clusters")
        << QStringList({"a=08:00-09:00", "b=08:30-09:30", "c=13:00-14:00", "d=13:00-14:00", "e=13:30-14:30"})
        << QStringList({"a:0/2", "b:1/2", "c:0/3", "d:1/3", "e:2/3"});
    // A long event keeps the day one cluster: what overlaps only it takes the free columns.
    QTest::newRow("busy hour in a long day")
        << QStringList({"day=00:00-23:59", "b=09:00-10:00", "c=09:00-10:00", "d=09:00-10:00", "e=12:00-13:00"})
        << QStringList({"day:0/4", "b:1/4", "c:2/4", "d:3/4", "e:1/4+3"});
    // s overlaps only r in column 2, so it widens over columns 0 and 1 and stops there.
    QTest::newRow("span stops at a used column")
        << QStringList({"p=08:00-09:00", "q=08:00-09:00", "r=08:00-12:00", "s=10:00-11:00"})
        << QStringList({"p:0/3", "q:1/3", "r:2/3", "s:0/3+2"});
    // At 11:00 x stands in column 2 while y runs, so y keeps one column; b ends at 10:30 and may
    // span two.
    QTest::newRow("an instant blocks the column it stands in")
        << QStringList({"a=09:00-12:00", "b=10:00-10:30", "y=10:45-11:30", "x=11:00"})
        << QStringList({"a:0/3", "b:1/3+2", "y:1/3", "x:2/3"});
}

void TestOverlapLayout::layout()
{
    QFETCH(QStringList, spans);
    QFETCH(QStringList, expected);

    QList<Event> events;
    for (const QString &entry : std::as_const(spans)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        events.append(timed(parts.at(0), parts.at(1)));
    }
    QCOMPARE(describe(layoutEventColumns(events)), expected);
}

// Q_OBJECT in a .cpp file needs the moc output included after the class, as done below.
CALENDAR_TEST_MAIN(TestOverlapLayout)
#include "tst_overlaplayout.moc"
