/*
 * Hands made-up events to a WeekGridWidget and checks what it reports back: the eight day cards,
 * the pills and the hidden count on a card, their texts and colours, and the signals that mouse
 * clicks cause. Cards are numbered from 0, the start date, to 7, the same weekday a week later.
 * The tests size the grid, pass the data with setData() and then read dayCells() and pills(),
 * which also supply the points to click. The last test puts a WeekGridView over a navigation state
 * and counts how often a changed date makes it load.
 */
#include "overviewfixture.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/weekgridview.h"
#include "views/weekgridwidget.h"

#include <QSignalSpy>

namespace {

using namespace Overview;

// A pill holds an index into events() rather than the event, so the id is looked up there. The ids
// keep the order of the pills, and events hidden behind the "more" count are missing from the
// list.
QStringList pillIds(const WeekGridWidget &grid, int card)
{
    QStringList ids;
    for (const WeekGridPill &pill : grid.pills(card))
        ids.append(grid.events().at(pill.eventIndex).id);
    return ids;
}

// Ids count up from e0 and each index adds an hour to 09:00, so e2 starts at 11:00.
QList<Event> eventsOn(const QDate &date, int count)
{
    QList<Event> events;
    for (int i = 0; i < count; ++i)
        events.append(timedEvent(QStringLiteral("e%1").arg(i), date, QTime(9 + i, 0)));
    return events;
}

} // namespace

// The week grid's columns, cards, pills and clicks, and the view's loading.
class TestWeekGridView : public QObject
{
    Q_OBJECT

private slots:
    // Each pair of rows sits on the two sides of a switch. A grid of several columns needs 220 px
    // for each: 1760 / 8, 880 / 4 and 440 / 2 are all 220. The counts 8, 4, 2 and 1 divide the
    // eight cards into full rows.
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1760") << 1760 << 8;
        QTest::newRow("1759") << 1759 << 4;
        QTest::newRow("880") << 880 << 4;
        QTest::newRow("879") << 879 << 2;
        QTest::newRow("440") << 440 << 2;
        QTest::newRow("439") << 439 << 1;
    }

    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);

        WeekGridWidget grid;
        grid.resize(width, 480);
        grid.setData(QDate(2026, 3, 9), {}, {}, {}, {});
        QCOMPARE(grid.columnCount(), columns);
        const QList<WeekGridDayCell> cells = grid.dayCells();
        QCOMPARE(cells.size(), 8);
        // Whole pixels only: 1759 / 4 gives 439, and the 3 px left over at the right belong to no
        // column.
        const int columnWidth = width / columns;
        const int rows = 8 / columns;
        // Rows share the height but keep at least 120 px. Two rows get 240 px each, while eight
        // rows would get 60 and are raised to 120, 960 px in all.
        const int rowHeight = std::max(120, 480 / rows);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(cells.at(i).date, QDate(2026, 3, 9).addDays(i));
            // A card is inset by 3 px on each side of its cell, which leaves 6 px between
            // neighbours. At 880 px, card 5 is in column 1 of row 1: x 223, y 243, 214 wide and
            // 234 high.
            QCOMPARE(cells.at(i).rect, QRect((i % columns) * columnWidth + 3, (i / columns) * rowHeight + 3,
                                             columnWidth - 6, rowHeight - 6));
        }
        // Grabbing runs the paint code at this column count without showing the window. The
        // picture's content is not compared.
        QVERIFY(!grid.grab().isNull());
    }

    // A 12-hour clock with a one-letter suffix: hour 0 and hour 12 both read 12, 13:05 becomes
    // 1:05p, and the minutes keep two digits. An all-day event has a bullet in place of the time.
    void itemText_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("text");
        QTest::newRow("00:30") << QTime(0, 30) << false << QStringLiteral("12:30a  Stand-up");
        QTest::newRow("12:00") << QTime(12, 0) << false << QStringLiteral("12:00p  Stand-up");
        QTest::newRow("13:05") << QTime(13, 5) << false << QStringLiteral("1:05p  Stand-up");
        QTest::newRow("09:05") << QTime(9, 5) << false << QStringLiteral("9:05a  Stand-up");
        QTest::newRow("all day") << QTime(0, 0) << true << QStringLiteral("\u2022 Stand-up");
    }

    void itemText()
    {
        QFETCH(QTime, start);
        QFETCH(bool, allDay);
        QFETCH(QString, text);
        const QDate day(2026, 3, 9);
        // An all-day event takes the day as both its first and its last date; the row's start time
        // is not used for it.
        Event event = allDay ? allDayEvent(QStringLiteral("e"), day, day) : timedEvent(QStringLiteral("e"), day, start);
        event.title = QStringLiteral("Stand-up");
        QCOMPARE(WeekGridWidget::itemText(event), text);
    }

    // The light fill gets dark text, the dark one light text. Dimming keeps the fill's red, green
    // and blue and lowers both alphas: the fill's from 255 to 115, the text's by half, 220 to 110
    // or 240 to 120.
    void pillColours_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("yellow") << QStringLiteral("#FFEB3B") << false << QColor(0xFF, 0xEB, 0x3B) << QColor(0, 0, 0, 220);
        QTest::newRow("dark blue") << QStringLiteral("#0D47A1") << false << QColor(0x0D, 0x47, 0xA1)
                                   << QColor(255, 255, 255, 240);
        QTest::newRow("dimmed yellow") << QStringLiteral("#FFEB3B") << true << QColor(0xFF, 0xEB, 0x3B, 115)
                                       << QColor(0, 0, 0, 110);
        QTest::newRow("dimmed blue") << QStringLiteral("#0D47A1") << true << QColor(0x0D, 0x47, 0xA1, 115)
                                     << QColor(255, 255, 255, 120);
        // Not a colour: the fallback blue, and text for the blue.
        QTest::newRow("invalid") << QStringLiteral("#FFFFFFZ") << false << QColor(0x42, 0x85, 0xF4)
                                 << QColor(255, 255, 255, 240);
    }

    void pillColours()
    {
        QFETCH(QString, colour);
        QFETCH(bool, dimmed);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);

        const QDate day(2026, 3, 9);
        Event event = timedEvent(QStringLiteral("e"), day, QTime(9, 0));
        event.color = colour;
        WeekGridWidget grid;
        grid.resize(880, 480);
        // The fourth argument holds the ids of the events to dim, so the same event is tried with
        // and without its id in the set.
        grid.setData(day, {event}, {}, dimmed ? QSet<QString>{QStringLiteral("e")} : QSet<QString>(), {});
        const QList<WeekGridPill> pills = grid.pills(0);
        QCOMPARE(pills.size(), 1);
        // rgb() leaves the alpha out, so the colour must match exactly while the next check gives
        // the alpha one step of rounding: 114 to 116 pass for 115.
        QCOMPARE(pills.at(0).color.rgb(), fill.rgb());
        QVERIFY(qAbs(pills.at(0).color.alpha() - fill.alpha()) <= 1);
        QCOMPARE(pills.at(0).textColor, text);
    }

    // Capacity is the number of lines a card has for pills. When the events exceed it, one line
    // goes to the "more" count: five events on three lines give 2 pills and 3 more.
    void capacity_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("pills");
        QTest::addColumn<int>("more");

        // 440 px: two columns, four rows; 480 px high gives the minimum rows of 120 px.
        QTest::newRow("120 px: two fit") << 480 << false << 2 << 2 << 2 << 0;
        QTest::newRow("120 px: three, one and +2") << 480 << false << 3 << 2 << 1 << 2;
        QTest::newRow("120 px compact: three fit") << 480 << true << 3 << 3 << 3 << 0;
        // Four rows in 560 px are 140 px each, which makes room for one more line than 120 px
        // does.
        QTest::newRow("three fit, five events") << 560 << false << 5 << 3 << 2 << 3;
        QTest::newRow("three fit, three events") << 560 << false << 3 << 3 << 3 << 0;
        QTest::newRow("a thousand") << 480 << false << 1000 << 2 << 1 << 999;
        // 240 px over four rows would be 60 px each; the 120 px minimum holds, so the capacity is
        // the same as at 480 px.
        QTest::newRow("minimum size") << 240 << false << 5 << 2 << 1 << 4;
    }

    void capacity()
    {
        QFETCH(int, height);
        QFETCH(bool, compact);
        QFETCH(int, events);
        QFETCH(int, capacity);
        QFETCH(int, pills);
        QFETCH(int, more);

        const QDate day(2026, 3, 9);
        WeekGridWidget grid;
        grid.resize(440, height);
        grid.setCompact(compact);
        grid.setData(day, eventsOn(day, events), {}, {}, {});
        QCOMPARE(grid.capacity(0), capacity);
        // Pills and hidden events add up to the row's event count, for instance 1 + 999 for a
        // thousand.
        QCOMPARE(grid.pills(0).size(), pills);
        QCOMPARE(grid.moreCount(0), more);
        QVERIFY(!grid.grab().isNull());
    }

    // An event is listed on the card of its start date alone. "before" runs into the first card's
    // morning and "three days" into the cards after its own, yet neither has a pill there.
    void daysOfTheCards()
    {
        const QDate start(2026, 3, 9);
        const QList<Event> events = {
            timedEvent(QStringLiteral("before"), QDateTime(start.addDays(-1), QTime(20, 0)),
                       QDateTime(start, QTime(10, 0))),
            timedEvent(QStringLiteral("three days"), QDateTime(start.addDays(1), QTime(9, 0)),
                       QDateTime(start.addDays(3), QTime(17, 0))),
            timedEvent(QStringLiteral("15:00"), start.addDays(1), QTime(15, 0)),
            allDayEvent(QStringLiteral("all day"), start.addDays(1), start.addDays(1)),
            timedEvent(QStringLiteral("after"), start.addDays(8), QTime(9, 0)),
        };
        WeekGridWidget grid;
        grid.resize(1760, 900);
        grid.setData(start, events, {}, {}, {});
        QCOMPARE(pillIds(grid, 0), QStringList());
        // All-day events come first, then the timed ones by start, whatever their order in the
        // input.
        QCOMPARE(pillIds(grid, 1), (QStringList{QStringLiteral("all day"), QStringLiteral("three days"),
                                                QStringLiteral("15:00")}));
        QCOMPARE(pillIds(grid, 2), QStringList());
        QCOMPARE(pillIds(grid, 7), QStringList());
    }

    void clicks()
    {
        const QDate start(2026, 3, 9);
        WeekGridWidget grid;
        grid.resize(880, 480);
        grid.setData(start, eventsOn(start.addDays(5), 1), {}, {}, {});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy selected(&grid, &WeekGridWidget::eventSelected);
        QSignalSpy days(&grid, &WeekGridWidget::dayActivated);
        QSignalSpy activated(&grid, &WeekGridWidget::eventActivated);

        const WeekGridPill pill = grid.pills(5).at(0);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, pill.rect.center());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("e0"));
        QCOMPARE(days.size(), 0);

        const QRect card = grid.dayCells().at(2).rect;
        // Five pixels inside the corner of a card without events, so the click lands on the card
        // itself.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, card.bottomRight() - QPoint(5, 5));
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.at(0).at(0).toDate(), start.addDays(2));
        QCOMPARE(selected.size(), 1);

        // Between the first two cards.
        const QPoint gap(grid.dayCells().at(0).rect.right() + 3, grid.dayCells().at(0).rect.center().y());
        // The point is inside the 6 px between the cards. Such a click clears the selection:
        // eventSelected comes with an empty id and an invalid start.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, gap);
        QCOMPARE(days.size(), 1);
        QCOMPARE(selected.size(), 2);
        QVERIFY(selected.at(1).at(0).toString().isEmpty());
        QVERIFY(!selected.at(1).at(1).toDateTime().isValid());

        // mouseDClick() sends an ordinary click first, so only the activation is counted here.
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, pill.rect.center());
        QCOMPARE(activated.size(), 1);
    }

    void viewFollowsTheCurrentDate()
    {
        State data({timedEvent(QStringLiteral("a"), QDate(2026, 3, 11), QTime(9, 0))});
        data.state->navigation->setCurrentDate(QDate(2026, 3, 9));
        WeekGridView view(data.state->navigation, data.state->occurrences, data.state->viewSettings,
                          SessionParts::actions(data.state));
        QSignalSpy days(&view, &WeekGridView::dayActivated);
        QStringList asked;
        view.setWeatherLabels([&asked](const QDate &date, const QString &) {
            asked.append(date.toString(Qt::ISODate));
            return date.day() == 10 ? QStringLiteral("12°") : QString();
        });
        view.resize(1000, 600);
        // Loads are compared with this count, so those made while setting up do not matter.
        const int before = data.loads();
        data.state->navigation->setCurrentDate(QDate(2026, 3, 10));
        QCOMPARE(data.loads(), before);  // hidden: only stored

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Showing the view makes one load for the latest date, however often the date changed
        // while it was hidden.
        QCOMPARE(data.loads(), before + 1);
        // One question per card. The list has been filling since before the view was shown, so
        // this also proves that the hidden view asked nothing.
        QCOMPARE(asked.size(), 8);
        QCOMPARE(view.grid()->startDate(), QDate(2026, 3, 10));
        QCOMPARE(pillIds(*view.grid(), 1), QStringList{QStringLiteral("a")});

        data.state->navigation->setCurrentDate(QDate(2026, 3, 11));
        // A visible view loads within the setCurrentDate() call; no event loop runs in between.
        // The event on the 11th moves from card 1 to card 0.
        QCOMPARE(data.loads(), before + 2);
        QCOMPARE(pillIds(*view.grid(), 0), QStringList{QStringLiteral("a")});

        // The grid's signal is raised by hand to see that the view passes it on.
        emit view.grid()->dayActivated(QDate(2026, 3, 12));
        QCOMPARE(days.size(), 1);
    }
};

CALENDAR_TEST_MAIN(TestWeekGridView)
#include "tst_weekgridview.moc"
