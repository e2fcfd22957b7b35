/*
 * Drives the month grid and the month view built on it as real widgets, and checks what they lay
 * out, paint, emit and load. A grid is fed a day and its events through setData() and then read
 * back through cells(), hitRects() and grabbed pictures, often next to a second, fresh grid that
 * must show the same. The view tests use the fixture's State, whose loads() tells how often the
 * events were fetched, so they compare counts taken before and after a step. Slots ending in _data
 * supply the rows for the slot of the same name, which runs once per row. Some tests change state
 * shared by the whole process, such as the application font, translators, the machine's zone and
 * the forms port.
 */
#include "overviewfixture.h"
#include "app/fonts.h"
#include "app/viewsettings.h"
#include "support/catalogue.h"
#include "support/machinezone.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "views/formsport.h"
#include "views/monthgridwidget.h"
#include "views/monthview.h"
#include "views/weekgridwidget.h"

#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>
#include <QUrl>

namespace {

using namespace Overview;

// The day's events of a grid cell as painted: titles of the lines, and the "+N more" count.
const MonthCell *cellOf(const MonthGridWidget &grid, const QDate &date)
{
    // The pointer handed back leads into the grid's own list of cells, so it holds only until the
    // grid is laid out again. Callers that change the grid look the cell up anew, as lineTexts()
    // does after setTimeFormat(). A date outside the 42 days gives null.
    for (const MonthCell &cell : grid.cells()) {
        if (cell.date == date)
            return &cell;
    }
    return nullptr;
}

// Follows each painted line through its eventIndex to the occurrence it stands for. A date outside
// the grid and a day without lines both give an empty list, so a test that expects no ids can't
// tell the two apart.
QStringList lineIds(const MonthGridWidget &grid, const QDate &date)
{
    QStringList ids;
    if (const MonthCell *cell = cellOf(grid, date)) {
        for (const MonthCellLine &line : cell->lines)
            ids.append(grid.occurrences().at(line.eventIndex).id);
    }
    return ids;
}

// The events start an hour apart from 09:00: e0 at 9:00, e1 at 10:00, e2 at 11:00. The first line
// of a day filled this way is therefore e0, which clicks() relies on.
QList<Event> eventsOn(const QDate &date, int count)
{
    QList<Event> events;
    for (int i = 0; i < count; ++i)
        events.append(timedEvent(QStringLiteral("e%1").arg(i), date, QTime(9 + i, 0)));
    return events;
}

// The application delivers drops only during a platform drag; the handler is called directly.
class DropGrid : public MonthGridWidget
{
public:
    // dropEvent() is protected in QWidget, so it takes a subclass to call it from outside. The
    // event doesn't take over the mime data; the caller keeps it, which lets the tests pass
    // objects from their own stack.
    void drop(const QPoint &point, QMimeData *mime)
    {
        QDropEvent event(QPointF(point), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }
};

void sendDrop(DropGrid *target, const QPoint &point, QMimeData *mime)
{
    target->drop(point, mime);
}

} // namespace

// The month grid's geometry, capacity, clicks and drops, and the month view's loading.
class TestMonthView : public QObject
{
    Q_OBJECT

private slots:
    void gridStart_data()
    {
        QTest::addColumn<QDate>("anchor");
        // The numbers are those of Qt::DayOfWeek, from 1 for Monday to 7 for Sunday, because the
        // test casts them straight to that type.
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QDate>("start");

        // February 2021 begins on a Monday, August 2021 on a Sunday.
        QTest::newRow("month opens the week") << QDate(2021, 2, 14) << 1 << QDate(2021, 2, 1);
        // The 1st of February 2021 is a Monday, so with weeks from Sunday the first row has to
        // begin one day earlier, on 31 January.
        QTest::newRow("Sunday first") << QDate(2021, 2, 14) << 7 << QDate(2021, 1, 31);
        // The longest way back: the 1st of August 2021 is a Sunday, the last day of a week from
        // Monday, so six days of July come before it and the grid starts on the 26th. The anchor
        // is the last day of the month, to show that its place within the month doesn't matter.
        QTest::newRow("first on the last weekday") << QDate(2021, 8, 31) << 1 << QDate(2021, 7, 26);
        QTest::newRow("Saturday first") << QDate(2021, 8, 1) << 6 << QDate(2021, 7, 31);
        QTest::newRow("Sunday first, Sunday 1st") << QDate(2021, 8, 9) << 7 << QDate(2021, 8, 1);
    }

    void gridStart()
    {
        QFETCH(QDate, anchor);
        QFETCH(int, firstDay);
        QFETCH(QDate, start);

        MonthGridWidget grid;
        grid.resize(1000, 720);
        grid.setFirstDayOfWeek(Qt::DayOfWeek(firstDay));
        grid.setData(anchor, {}, {}, {}, {});
        QCOMPARE(grid.gridStart(), start);
        // Six weeks of seven days, whatever the month needs. February 2021 with weeks from Monday
        // would fit into four rows, yet its grid still runs from 1 February to 14 March, which is
        // the start plus 41 days.
        QCOMPARE(grid.cells().size(), 42);
        QCOMPARE(grid.cells().first().date, start);
        QCOMPARE(grid.cells().last().date, start.addDays(41));
    }

    void capacity_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("more");

        // 480 px: rows of 75 px, 46 px for lines.
        QTest::newRow("two fit") << 480 << false << 2 << 2 << 0;
        // A line takes 18 px, or 14 px when compact, and the count takes the place of a line. In
        // 46 px two normal lines fit, so with three events one line stays and the other place goes
        // to "+2". Compact, 46 px hold three lines, so four events give two lines and "+2".
        QTest::newRow("three: one and +2") << 480 << false << 3 << 1 << 2;
        QTest::newRow("compact, three fit") << 480 << true << 3 << 3 << 0;
        QTest::newRow("compact, four: two and +2") << 480 << true << 4 << 2 << 2;
        // At 720 px a row is (720 - 28) / 6 = 115 px high, which leaves 86 px for lines after the
        // same 29 px as above. That makes four places of 18 px: three lines and a count of 1000 -
        // 3 = 997.
        QTest::newRow("a thousand") << 720 << false << 1000 << 3 << 997;
        // With rows of about 15 px there is room neither for a line nor for the count, so the
        // count is expected to be 0 although three events are left out.
        QTest::newRow("row too low for a line") << 120 << false << 3 << 0 << 0;
    }

    void capacity()
    {
        QFETCH(int, height);
        QFETCH(bool, compact);
        QFETCH(int, events);
        QFETCH(int, lines);
        QFETCH(int, more);

        const QDate day(2026, 3, 11);
        MonthGridWidget grid;
        // resize() keeps within a widget's minimum size, so the minimum is lifted first; otherwise
        // the 120 px row might never be reached.
        grid.setMinimumSize(0, 0);
        grid.resize(700, height);
        grid.setCompact(compact);
        grid.setData(day, eventsOn(day, events), {}, {}, {});
        const MonthCell *cell = cellOf(grid, day);
        // QVERIFY leaves the function when it fails, which keeps a missing cell from being
        // dereferenced below.
        QVERIFY(cell);
        QCOMPARE(cell->lines.size(), lines);
        QCOMPARE(cell->moreCount, more);
        // Only event lines can be hit as events. The "+N more" text has its own moreRect and adds
        // nothing to hitRects().
        QCOMPARE(grid.hitRects().size(), lines);
        // The first line starts 24 px below the top of its cell, and each further one follows at
        // 18 px, or 14 px when compact. A third compact line thus starts at 24 + 2 * 14 = 52 px.
        for (int i = 0; i < lines; ++i)
            QCOMPARE(cell->lines.at(i).box.top(), cell->rect.top() + 24 + i * (compact ? 14 : 18));
        QVERIFY(!grid.grab().isNull());  // paints without a crash
    }

    // At every font size of the preferences, the day number's band holds the whole number (bold
    // for today) inside its cell, and the event lines start below it, each as tall as its text.
    void numbersWholeAtEveryFontSize_data()
    {
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<bool>("compact");
        for (int scale : {85, 100, 115, 130, 150}) {
            QTest::addRow("%d%%", scale) << scale << false;
            QTest::addRow("%d%%, compact", scale) << scale << true;
        }
    }

    void numbersWholeAtEveryFontSize()
    {
        QFETCH(int, fontScale);
        QFETCH(bool, compact);
        const QFont applicationFont = QApplication::font();
        const int previousScale = Theme::fontScale();
        // The scale and the application font belong to the whole process. The guard puts both back
        // on each way out, including the early return of a failed check, so later tests don't run
        // at 150%.
        const auto restore = qScopeGuard([&] {
            Theme::setFontScale(previousScale);
            QApplication::setFont(applicationFont);
        });
        // The order matters: the scale is set before fontBody() is read, and the application font
        // is in place before the grid is made, so the grid takes up the scaled font from the
        // start.
        registerEmbeddedFonts();
        Theme::setFontScale(fontScale);
        QApplication::setFont(applicationUiFont(Theme::fontBody()));

        const QDate day(2026, 3, 28);
        MonthGridWidget grid;
        // Fixing the clock makes the 28th today whatever the date of the run, so the bold number
        // is among the cells checked, and it has two digits.
        grid.setClock([day] { return day; });
        grid.resize(640, 700);
        grid.setCompact(compact);
        grid.setData(day, eventsOn(day, 2), {}, {}, {});
        // Both fonts are derived from the grid's own, so the expected sizes grow with the scale.
        // The bold one is the widest form a day number takes, and each cell is held to it, not
        // just today's. The lines are measured one point smaller. This needs a font set in points,
        // as pointSize() gives -1 for one set in pixels.
        QFont bold = grid.font();
        bold.setWeight(QFont::Bold);
        const QFontMetrics boldMetrics(bold);
        QFont small = grid.font();
        small.setPointSize(small.pointSize() - 1);
        const QFontMetrics smallMetrics(small);
        for (const MonthCell &cell : grid.cells()) {
            const QString date = cell.date.toString(Qt::ISODate);
            QVERIFY2(cell.rect.contains(cell.numberRect), qPrintable(date));
            QVERIFY2(cell.numberRect.top() >= cell.rect.top(), qPrintable(date));
            QVERIFY2(cell.numberRect.height() >= boldMetrics.height(), qPrintable(date));
            QVERIFY2(cell.numberRect.width() >= boldMetrics.horizontalAdvance(QString::number(cell.date.day())),
                     qPrintable(date));
            for (const MonthCellLine &line : cell.lines) {
                QVERIFY2(line.box.top() > cell.numberRect.bottom(), qPrintable(date));
                QVERIFY2(line.box.height() >= smallMetrics.height(), qPrintable(date));
            }
        }
        // Without this the checks on lines could pass by looping over nothing: both events must
        // still get a line at the largest scale.
        QCOMPARE(cellOf(grid, day)->lines.size(), 2);
        QVERIFY(!grid.grab().isNull());
    }

    void lineTexts()
    {
        const QDate day(2026, 3, 11);
        Event timed = timedEvent(QStringLiteral("timed"), day, QTime(15, 5));
        // The tags must come out as typed, which the expected texts below show: a title is plain
        // text and not rich text.
        timed.title = QStringLiteral("<b>Review</b>");
        Event allDay = allDayEvent(QStringLiteral("allday"), day, day);
        allDay.title = QStringLiteral("Holiday");
        MonthGridWidget grid;
        grid.resize(1400, 720);
        grid.setTimeFormat(QStringLiteral("HH:mm"));
        grid.setData(day, {timed, allDay}, {}, {}, {});
        const MonthCell *cell = cellOf(grid, day);
        QVERIFY(cell);
        QCOMPARE(cell->lines.size(), 2);
        // The all-day event was handed over second but takes the first line; timed events come
        // after it, and it carries no time.
        QCOMPARE(cell->lines.at(0).text, QStringLiteral("Holiday"));
        QCOMPARE(cell->lines.at(1).text, QStringLiteral("15:05 <b>Review</b>"));
        // The new format takes effect without another setData(), so the grid makes its texts again
        // by itself. The cell is looked up afresh because the old pointer may no longer hold.
        grid.setTimeFormat(QStringLiteral("h:mm AP"));
        QCOMPARE(cellOf(grid, day)->lines.at(1).text, QStringLiteral("3:05 PM <b>Review</b>"));
    }

    // A grid that changes width, font or clock shows the lines a grid made that way shows, and
    // each line's prepared text is the line as painted: nothing kept from an earlier layout.
    void keptLineTextsFollowTheGrid()
    {
        const QDate day(2026, 3, 11);
        QList<Event> events;
        // One event on each of three days gives one line per cell. The long titles make the text
        // depend on the width and the font, since they have to be cut in narrow columns.
        for (int i = 0; i < 3; ++i) {
            Event event = timedEvent(QStringLiteral("e%1").arg(i), day.addDays(i), QTime(9 + i, 30));
            event.title = QStringLiteral("Quarterly planning with the whole team %1").arg(i);
            events.append(event);
        }
        struct Look
        {
            int width;
            int pointSize;
            QString clock;
        };
        // Lists the text of each line, and adds an extra entry where a prepared text differs from
        // it. Three events should give three entries, so the size check in the loop also catches a
        // prepared text left over from an earlier layout. An empty prepared text is let pass.
        const auto lines = [](MonthGridWidget &grid) {
            QStringList shown;
            for (const MonthCell &cell : grid.cells()) {
                for (const MonthCellLine &line : cell.lines) {
                    shown.append(line.text);
                    if (!line.prepared.text().isEmpty() && line.prepared.text() != line.text)
                        shown.append(QStringLiteral("prepared: ") + line.prepared.text());
                }
            }
            return shown;
        };
        const auto apply = [&events, &day](MonthGridWidget &grid, const Look &look) {
            grid.setMinimumSize(0, 0);
            grid.resize(look.width, 720);
            QFont font = grid.font();
            font.setPointSize(look.pointSize);
            grid.setFont(font);
            grid.setTimeFormat(look.clock);
            grid.setData(day, events, {}, {}, {});
        };
        MonthGridWidget grid;
        // One grid goes through these in turn: narrower columns (200 px to 97 px), then a larger
        // font, then wide again with another clock, and at last back to the first look. The last
        // step shows that returning to an earlier state works as well as leaving it.
        const QList<Look> looks = {{1400, 10, QStringLiteral("h:mm AP")}, {7 * 97, 10, QStringLiteral("h:mm AP")},
                                   {7 * 97, 14, QStringLiteral("h:mm AP")}, {1400, 14, QStringLiteral("HH:mm")},
                                   {1400, 10, QStringLiteral("h:mm AP")}};
        QStringList previous;
        for (const Look &look : looks) {
            apply(grid, look);
            MonthGridWidget fresh;
            apply(fresh, look);
            const QStringList shown = lines(grid);
            QCOMPARE(shown.size(), 3);
            QCOMPARE(shown, lines(fresh));
            // Makes sure the step really changed the texts. If two looks gave the same lines, a
            // grid that kept old texts would pass the comparison with the fresh one.
            QVERIFY2(shown != previous, qPrintable(shown.join(u" | ")));
            previous = shown;
        }
    }

    // A month prepared ahead leaves the shown grid as it is, and that month, once shown, looks as a
    // grid that never prepared anything shows it, to the pixel, also when the size, font, clock,
    // first day of the week, palette, today or the events changed in between. The picture painted
    // ahead is drawn only when nothing the paint reads has changed.
    void preparedMonthShowsWhatAFreshGridShows_data()
    {
        QTest::addColumn<QString>("change");
        // True where the picture painted ahead must be used by the final grab. The lines and
        // pixels must match a fresh grid in either case; this only tells which way the grid got
        // there.
        QTest::addColumn<bool>("drawsAhead");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("firstStart");  // of the prepared month's events, an hour apart
        const QDateTime april(QDate(2026, 4, 15), QTime(8, 15));
        const QByteArray berlin = "Europe/Berlin";
        QTest::newRow("nothing") << QString() << true << berlin << april;
        QTest::newRow("prepared before the first paint") << QStringLiteral("first paint") << true << berlin << april;
        QTest::newRow("size") << QStringLiteral("size") << false << berlin << april;
        QTest::newRow("font") << QStringLiteral("font") << false << berlin << april;
        QTest::newRow("clock") << QStringLiteral("clock") << false << berlin << april;
        QTest::newRow("first day") << QStringLiteral("first day") << false << berlin << april;
        QTest::newRow("another load") << QStringLiteral("load") << false << berlin << april;
        QTest::newRow("next day") << QStringLiteral("day") << false << berlin << april;
        // Unlike the other changes this one still expects the picture to be used, because the test
        // lets events run after setting the palette, which gives the grid time to paint ahead
        // again in the new colours.
        QTest::newRow("dark palette, painted again") << QStringLiteral("palette") << true << berlin << april;
        QTest::newRow("machine zone") << QStringLiteral("zone") << false << berlin << april;
        // The passes of the repeated hour keep their offsets and change their names.
        QTest::newRow("zone of the same offsets, London to Lisbon")
            << QStringLiteral("same offsets") << false << QByteArray("Europe/London")
            << QDateTime(QDate(2027, 10, 31), QTime(1, 30));
        // The first event starts in the hour a clock change skips or repeats, or at a midnight skipped.
        QTest::newRow("spring change, Berlin")
            << QString() << true << berlin << QDateTime(QDate(2026, 3, 29), QTime(2, 30));
        // On 25 October 2026 clocks in Berlin go from 3:00 back to 2:00, so 2:30 comes twice, with
        // two offsets. In the spring row above, 2:30 doesn't exist at all.
        QTest::newRow("autumn change, Berlin")
            << QString() << true << berlin << QDateTime(QDate(2026, 10, 25), QTime(2, 30));
        QTest::newRow("autumn change, New York")
            << QString() << true << QByteArray("America/New_York") << QDateTime(QDate(2026, 11, 1), QTime(1, 30));
        // Where clocks go forward at midnight, the day begins at 1:00 and 0:30 is missing. Code
        // that takes 0:00 as the start of each day would trip over this, so three such zones are
        // tried.
        QTest::newRow("midnight skipped, Santiago")
            << QString() << true << QByteArray("America/Santiago") << QDateTime(QDate(2026, 9, 6), QTime(0, 30));
        QTest::newRow("midnight skipped, Havana")
            << QString() << true << QByteArray("America/Havana") << QDateTime(QDate(2026, 3, 8), QTime(0, 30));
        QTest::newRow("midnight skipped, Cairo")
            << QString() << true << QByteArray("Africa/Cairo") << QDateTime(QDate(2026, 4, 24), QTime(0, 30));
        // At 1:30 on that day Auckland is at UTC+13 and New York at UTC-4. Moving the zone shifts
        // the clock by 17 hours, enough to put events on another day, so neither kept texts nor
        // kept days would do.
        QTest::newRow("east of UTC, Auckland, zone moved")
            << QStringLiteral("zone") << false << QByteArray("Pacific/Auckland") << QDateTime(QDate(2026, 4, 5), QTime(1, 30));
    }

    void preparedMonthShowsWhatAFreshGridShows()
    {
        QFETCH(QString, change);
        QFETCH(bool, drawsAhead);
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, firstStart);
        // The zone must be set before any of the local date-times below are made. The row's own
        // value was built in the _data slot, before this, so only its date and wall-clock time go
        // into the events.
        MachineZone machine(zone.constData());
        const QDate april = firstStart.date();  // in the month prepared
        // The names fit only some rows: april is a day in the month prepared and march one in the
        // month before it. For 25 October they stand for October and September, and addMonths()
        // falls back to the last day where needed, from 31 October to 30 September.
        const QDate march = april.addMonths(-1);
        // The clock captures this variable by reference, so adding a day to it later moves today
        // for both grids at once, without calling setClock() again.
        QDate today = april.addDays(1);
        const auto clock = [&today] { return today; };
        QList<Event> nextMonth;
        for (int i = 0; i < 8; ++i) {
            // Local date-times, made in the test's zone, an hour apart in wall-clock time.
            const QDateTime wall = firstStart.addDays(i % 3);
            // The remainder spreads the events over three days while the hour keeps rising. From
            // 8:15 on the 15th, n0 is at 8:15 that day, n1 at 9:15 on the 16th, n2 at 10:15 on the
            // 17th and n3 at 11:15 on the 15th again. Each lasts 3600 seconds of real time, even
            // across a clock change.
            const QDateTime start(wall.date(), wall.time().addSecs(3600 * i), Qt::LocalTime);
            Event event = timedEvent(QStringLiteral("n%1").arg(i), start, start.addSecs(3600));
            event.title = QStringLiteral("Quarterly planning with the whole team %1").arg(i);
            nextMonth.append(event);
        }
        nextMonth.append(allDayEvent(QStringLiteral("holiday"), april.addDays(-1), april.addDays(1)));
        const QSet<QString> dimmed = {QStringLiteral("n1")};
        const QHash<QString, QString> colors = {{QString(), QStringLiteral("#2a9d8f")}};
        // Besides the text this records the prepared text, where it is drawn, and the count. Two
        // grids with equal lists thus agree on the layout too, which makes a failure easier to
        // read than differing pixels.
        const auto lines = [](const MonthGridWidget &grid) {
            QStringList shown;
            for (const MonthCell &cell : grid.cells()) {
                for (const MonthCellLine &line : cell.lines) {
                    shown.append(QStringLiteral("%1 %2 [%3] at %4,%5")
                                     .arg(cell.date.toString(Qt::ISODate), line.text, line.prepared.text())
                                     .arg(line.preparedAt.x())
                                     .arg(line.preparedAt.y()));
                }
                if (cell.moreCount > 0)
                    shown.append(cell.date.toString(Qt::ISODate) + u' ' + cell.moreText);
            }
            return shown;
        };
        MonthGridWidget grid;
        grid.setClock(clock);
        grid.resize(7 * 120, 600);
        // Painted only by the grabs: the window's own paints go to a device of their own.
        grid.setAttribute(Qt::WA_DontShowOnScreen);
        grid.show();
        grid.setData(march, {timedEvent(QStringLiteral("here"), march, QTime(9, 0))}, {}, {}, {});
        const QStringList shown = lines(grid);
        QCOMPARE(shown.size(), 1);
        // A picture can be painted ahead only when the device to paint for is known, and this
        // first grab tells the grid. The row "first paint" skips it to have prepare() called
        // earlier.
        if (change != u"first paint")
            grid.grab();

        grid.prepare(april, nextMonth, colors, dimmed, {});
        // Preparing must leave the shown month alone: the anchor and all its lines are the same as
        // before.
        QCOMPARE(grid.anchorDate(), march);
        QCOMPARE(lines(grid), shown);
        if (change == u"first paint") {
            // Painted ahead at idle once the device is known.
            grid.grab();
            QCoreApplication::processEvents();
        }

        if (change == u"size")
            grid.resize(7 * 97, 500);
        if (change == u"font") {
            QFont font = grid.font();
            font.setPointSize(font.pointSize() + 3);
            grid.setFont(font);
        }
        if (change == u"clock")
            grid.setTimeFormat(QStringLiteral("HH:mm"));
        if (change == u"first day")
            grid.setFirstDayOfWeek(Qt::Sunday);
        // Renames n2 after prepare() has been given the list, so setData() receives events that
        // differ from those prepared and the earlier work must not be used.
        if (change == u"load")
            nextMonth[2].title = QStringLiteral("Renamed");
        if (change == u"day")
            today = today.addDays(1);
        if (change == u"zone")
            machine.set("America/New_York");
        if (change == u"same offsets")
            machine.set("Europe/Lisbon");
        if (change == u"palette") {
            QPalette dark = grid.palette();
            const QList<std::pair<QPalette::ColorRole, QColor>> colours = {{QPalette::Base, QColor(30, 30, 34)},
                                                                          {QPalette::WindowText, Qt::lightGray},
                                                                          {QPalette::Mid, Qt::darkGray}};
            for (const auto &[role, colour] : colours)
                dark.setColor(role, colour);
            grid.setPalette(dark);
            // Lets the grid do its idle work with the dark palette before the month is shown.
            // Without this the row couldn't expect the picture to be used.
            QCoreApplication::processEvents();
        }
        // The same events, colours and dimmed ids as given to prepare(), except where a row has
        // changed them. Only then may the prepared month stand in for a new layout.
        grid.setData(april, nextMonth, colors, dimmed, {});
        const QStringList prepared = lines(grid);
        // The counter keeps running over the grid's life, so it is read right before and after the
        // one grab that matters.
        const int drawnBefore = grid.picturesDrawn();
        const QImage painted = grid.grab().toImage();
        const int drawn = grid.picturesDrawn() - drawnBefore;

        // The yardstick: a grid that has had no prepare() call. Each setting a row may have
        // changed has to be carried over, or the two would differ for reasons that have nothing to
        // do with preparing. A new kind of change needs its setting copied here too.
        MonthGridWidget fresh;
        fresh.setClock(clock);
        fresh.resize(grid.size());
        fresh.setFont(grid.font());
        fresh.setPalette(grid.palette());
        // The format is worked out from the row and not read from the grid. The other rows leave
        // the grid at its initial format, so this also relies on that being "h:mm AP".
        fresh.setTimeFormat(change == u"clock" ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
        fresh.setFirstDayOfWeek(grid.firstDayOfWeek());
        fresh.setData(april, nextMonth, colors, dimmed, {});
        // Guards against comparing two nearly empty grids, which would agree without proving
        // anything.
        QVERIFY2(prepared.size() >= 6, qPrintable(prepared.join(u" | ")));
        QCOMPARE(prepared, lines(fresh));
        // In the repeated hour the texts name the zone. Lisbon's abbreviations, WEST and WET, both
        // begin with "WE", so this shows that London's names were not kept although the offsets
        // are the same.
        if (change == u"same offsets")
            QVERIFY2(prepared.join(u' ').contains(u"AM WE"), qPrintable(prepared.join(u" | ")));
        const QImage expected = fresh.grab().toImage();
        QCOMPARE(painted.size(), expected.size());
        QVERIFY(painted == expected);
        // Equal pixels alone don't tell whether the picture was used or the month painted anew.
        // The count does: one picture drawn by the grab, or none when something the paint reads
        // had changed.
        QCOMPARE(drawn, drawsAhead ? 1 : 0);
    }

    // The month view lays out the texts of a likely month once its range is loaded ahead, without
    // a load of its own; the step to that month then shows what a fresh grid shows.
    void likelyMonthsAreLaidOutAhead()
    {
        const QDate march(2026, 3, 11);
        const QDate april(2026, 4, 15);
        QList<Event> events = {timedEvent(QStringLiteral("here"), march, QTime(9, 0))};
        for (int i = 0; i < 4; ++i)
            events.append(timedEvent(QStringLiteral("next%1").arg(i), april.addDays(i), QTime(10 + i, 0)));
        State data(events);
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        view.resize(1000, 720);
        view.setDate(march);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Taken once the view is exposed, so the load for the first month is already counted and
        // only later ones show.
        const int before = data.loads();
        // The spy has to exist before expectDates() is called, or a signal sent early would be
        // missed.
        QSignalSpy ahead(data.state->occurrences, &OccurrenceSource::loadedAhead);
        view.expectDates({april});
        QTRY_VERIFY(!data.state->occurrences->isLoadingAhead());
        // isLoadingAhead() is false both after the work and before it starts. The signal proves
        // that something was in fact loaded ahead.
        QVERIFY(!ahead.isEmpty());
        QCOMPARE(data.loads(), before);
        QCOMPARE(lineIds(*view.grid(), march), QStringList{QStringLiteral("here")});

        view.setDate(april);
        // Loading ahead doesn't replace the load of the step itself: going to the month still
        // counts as exactly one.
        QCOMPARE(data.loads(), before + 1);
        MonthGridWidget fresh;
        fresh.resize(view.grid()->size());
        fresh.setFont(view.grid()->font());
        fresh.setFirstDayOfWeek(view.grid()->firstDayOfWeek());
        fresh.setTimeFormat(data.state->viewSettings->timeFormat());
        // The fresh grid gets the very occurrences the view's grid holds, along with its size,
        // font, first weekday and time format, so any difference in the texts comes from the
        // laying out ahead.
        fresh.setData(april, view.grid()->occurrences(), {}, {}, {});
        for (int i = 0; i < 4; ++i) {
            const MonthCell *cell = cellOf(*view.grid(), april.addDays(i));
            const MonthCell *expected = cellOf(fresh, april.addDays(i));
            QVERIFY(cell && expected);
            QCOMPARE(cell->lines.size(), 1);
            QCOMPARE(cell->lines.at(0).text, expected->lines.at(0).text);
            QCOMPARE(cell->lines.at(0).prepared.text(), expected->lines.at(0).prepared.text());
        }
        // The step's paint draws the picture painted ahead.
        const int drawn = view.grid()->picturesDrawn();
        // repaint() paints before it returns, unlike update(), so the counter can be read on the
        // next line.
        view.grid()->repaint();
        QCOMPARE(view.grid()->picturesDrawn(), drawn + 1);
    }

    // In cells as narrow as a laptop window's, a line keeps its time whole, AM/PM included, and
    // "+N more" becomes "+N" rather than a cut word.
    void narrowCellsKeepWholeTimesAndCounts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("en wide") << "en" << 1400;
        QTest::newRow("en laptop") << "en" << 7 * 73;
        QTest::newRow("de laptop") << "de" << 7 * 73;
        QTest::newRow("en 1366 x 768") << "en" << 7 * 97;
        QTest::newRow("de very narrow") << "de" << 7 * 40;
    }

    void narrowCellsKeepWholeTimesAndCounts()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        const QDate day(2026, 3, 11);
        QList<Event> events;
        // Far more events than a cell holds, all at the same time, so a count is left over at each
        // width. At 720 px three lines fit beside it, as in capacity(), which leaves 21: "+21
        // more" in English where it fits, otherwise "+21".
        for (int i = 0; i < 24; ++i) {
            Event event = timedEvent(QStringLiteral("e%1").arg(i), day, QTime(16, 0));
            event.title = QStringLiteral("Daily standup");
            events.append(event);
        }
        MonthGridWidget grid;
        grid.setMinimumSize(0, 0);
        grid.resize(width, 720);
        grid.setTimeFormat(QStringLiteral("h:mm AP"));
        grid.setData(day, events, {}, {}, {});
        const MonthCell *cell = cellOf(grid, day);
        QVERIFY(cell);
        QVERIFY(!cell->lines.isEmpty());
        for (const MonthCellLine &line : cell->lines) {
            // Accepts the whole time alone, the whole time followed by a title, or a line with no
            // time at all. What it rejects is a time cut short, such as "4:00" or "4:0" without
            // its PM.
            const bool timeWhole = line.text == u"4:00 PM" || line.text.startsWith(u"4:00 PM ");
            QVERIFY2(timeWhole || !line.text.startsWith(u"4:"), qPrintable(line.text));
            if (width == 1400)
                QCOMPARE(line.text, QStringLiteral("4:00 PM Daily standup"));
        }
        // The expected words come from the same function the grid offers, so the check holds in
        // German as well. In a narrow cell the bare number is the only other form allowed.
        const QString words = MonthGridWidget::moreText(cell->moreCount);
        const QString count = QStringLiteral("+%1").arg(cell->moreCount);
        QVERIFY2(cell->moreText == words || cell->moreText == count, qPrintable(cell->moreText));
        QVERIFY(!grid.grab().isNull());
    }

    // One rule for the whole grid: every timed line carries its start time before a readable part
    // of its title, or none does; a title is never cut to a letter or lost behind its time. The
    // widths are those of the month grid in 1024 x 700 and 1366 x 768 windows and a wide one.
    void linesKeepTheirTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("times");  // 1 all lines carry times, 0 none, -1 either
        // Each width has two expectations, for the 12-hour and the 24-hour clock, because "10:45
        // PM" needs more room than "22:45". Where -1 stands, the row leaves the choice open and
        // tests only that all lines agree. The loops below make 5 * 2 * 2 = 20 rows of it.
        const struct
        {
            const char *name;
            int width;
            int times12;
            int times24;
        } widths[] = {
            {"narrow", 7 * 60, 0, -1},
            {"1024 en", 7 * 70, 0, -1},
            {"1024 de", 7 * 73, 0, -1},
            {"1366", 7 * 97, -1, -1},
            {"wide", 1400, 1, 1},
        };
        for (const auto &row : widths) {
            for (const char *language : {"en", "de"}) {
                for (const int clock : {12, 24}) {
                    QTest::addRow("%s, %s, %d-hour", row.name, language, clock)
                        << QString::fromLatin1(language) << clock << row.width
                        << (clock == 12 ? row.times12 : row.times24);
                }
            }
        }
    }

    void linesKeepTheirTitles()
    {
        QFETCH(QString, language);
        QFETCH(int, clock);
        QFETCH(int, width);
        QFETCH(int, times);
        // The locale is asked for along with the catalogue because the test writes its expected
        // times with the default QLocale, whose AM and PM texts can differ by language.
        const CatalogueScope catalogue(language, CatalogueScope::Locale::Too);
        QVERIFY(catalogue.ready());

        const QDate day(2026, 12, 7);
        const auto titled = [](Event event, const QString &title) {
            event.title = title;
            return event;
        };
        // The titles and times are mixed on purpose for the rule under test: short and long
        // titles, one- and two-digit hours. One long line must be able to decide for the whole
        // grid, even for a day whose own lines would have room.
        QList<Event> events{
            titled(allDayEvent(QStringLiteral("conference"), day, day.addDays(2)), QStringLiteral("Conference")),
            titled(timedEvent(QStringLiteral("standup"), day, QTime(16, 0)), QStringLiteral("Daily standup")),
            titled(timedEvent(QStringLiteral("oncall"), day, QTime(23, 0)), QStringLiteral("On-call week")),
            titled(timedEvent(QStringLiteral("pills"), day.addDays(1), QTime(8, 0)), QStringLiteral("Pills")),
            titled(timedEvent(QStringLiteral("review"), day.addDays(1), QTime(10, 45)),
                   QStringLiteral("Project Phoenix review")),
            titled(timedEvent(QStringLiteral("late"), day.addDays(1), QTime(23, 59)), QStringLiteral("Wrap-up")),
        };
        for (int i = 0; i < 6; ++i) {
            events.append(titled(timedEvent(QStringLiteral("busy%1").arg(i), day.addDays(2), QTime(12 + i, 30)),
                                 QStringLiteral("Meeting %1").arg(i)));
        }
        const QString pattern = clock == 24 ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
        MonthGridWidget grid;
        grid.setMinimumSize(0, 0);
        grid.resize(width, 720);
        grid.setTimeFormat(pattern);
        grid.setData(day, events, {}, {}, {});

        int timedLines = 0;
        int linesWithTimes = 0;
        int moreLines = 0;
        for (const MonthCell &cell : grid.cells()) {
            for (const MonthCellLine &line : cell.lines) {
                const Event &event = grid.occurrences().at(line.eventIndex);
                QString title = line.text;
                if (!event.isAllDay) {
                    ++timedLines;
                    const QString time = QLocale().toString(event.startTime.toLocalTime().time(), pattern);
                    // Takes the time and the space after it off the line, so that the rest can be
                    // compared with the title. A line showing nothing but a time isn't matched
                    // here and then fails the title check below.
                    if (line.text.startsWith(time + QLatin1Char(' '))) {
                        ++linesWithTimes;
                        title = line.text.mid(time.size() + 1);
                    }
                }
                // At least three letters of the title must be there, such as "Pro" of "Project
                // Phoenix review". This applies to all-day lines too, which have no time to take
                // off.
                QVERIFY2(title.startsWith(event.title.left(3)), qPrintable(line.text));
            }
            if (cell.moreCount > 0) {
                ++moreLines;
                QVERIFY2(cell.moreText == MonthGridWidget::moreText(cell.moreCount)
                             || cell.moreText == QStringLiteral("+%1").arg(cell.moreCount),
                         qPrintable(cell.moreText));
            }
        }
        // Two timed lines on the 7th, three on the 8th and three of the six on the 9th make 8. The
        // three that don't fit give the single count of the grid.
        QCOMPARE(timedLines, 8);
        QCOMPARE(moreLines, 1);
        // Neither total is wrong by itself; what fails is a mixture, such as 5 of 8 lines with
        // times.
        QVERIFY2(linesWithTimes == 0 || linesWithTimes == timedLines,
                 qPrintable(QStringLiteral("%1 of %2 lines with times").arg(linesWithTimes).arg(timedLines)));
        if (times >= 0)
            QCOMPARE(linesWithTimes > 0, times == 1);
        QVERIFY(!grid.grab().isNull());
    }

    // The month and week grids count what they leave out in the language's plural forms.
    void moreTextsInAPluralLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("de one") << "de" << 1 << "+1 weiterer";
        QTest::newRow("de three") << "de" << 3 << "+3 weitere";
        QTest::newRow("fr one") << "fr" << 1 << "+1 autre";
        QTest::newRow("fr three") << "fr" << 3 << "+3 autres";
    }

    void moreTextsInAPluralLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/calendar_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        // Declared after the translator, so it runs before the translator is destroyed, also when
        // the first comparison fails and returns early. Left installed, the language would carry
        // over into later tests.
        const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        QCOMPARE(MonthGridWidget::moreText(count), text);
        QCOMPARE(WeekGridWidget::moreText(count), text);
    }

    void oddRecords()
    {
        const QDate day(2026, 3, 11);
        Event untitled = timedEvent(QStringLiteral("untitled"), day, QTime(8, 0));
        untitled.title.clear();
        Event huge = timedEvent(QStringLiteral("huge"), day, QTime(9, 0));
        // A title of 200,000 characters must be cut on its way into the line; the check below
        // wants fewer than 200 left.
        huge.title = QString(200000, QLatin1Char('x'));
        huge.color = QStringLiteral("not a colour");
        Event backwards = timedEvent(QStringLiteral("backwards"), day, QTime(10, 0));
        // Ends two hours before it starts. Such an event still gets its line on the day of its
        // start, which is why four lines are expected.
        backwards.endTime = backwards.startTime.addSecs(-7200);
        Event dimmed = timedEvent(QStringLiteral("dimmed"), day, QTime(11, 0));
        dimmed.color = QStringLiteral("#FFEB3B");

        MonthGridWidget grid;
        grid.resize(1000, 1200);
        grid.setData(day, {untitled, huge, backwards, dimmed}, {{personal, QStringLiteral("#0B8043")}},
                     {QStringLiteral("dimmed")}, {});
        const MonthCell *cell = cellOf(grid, day);
        QVERIFY(cell);
        QCOMPARE(cell->lines.size(), 4);
        QCOMPARE(cell->lines.at(0).color, QColor(QStringLiteral("#0B8043")));
        // Two different fallbacks: an event without a colour of its own takes its calendar's, as
        // the line before shows, while one whose colour can't be read gets #4285F4 and not the
        // calendar's #0B8043.
        QCOMPARE(cell->lines.at(1).color, QColor(QStringLiteral("#4285F4")));
        QVERIFY(cell->lines.at(1).text.size() < 200);
        // Dimming works through the alpha value, 110 of 255, and applies to an event that has its
        // own colour.
        QCOMPARE(cell->lines.at(3).color.alpha(), 110);
        QVERIFY(!grid.grab().isNull());
    }

    void clicks()
    {
        const QDate day(2026, 3, 11);
        MonthGridWidget grid;
        grid.resize(700, 480);
        grid.setData(day, eventsOn(day, 3), {}, {}, {});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const MonthCell *cell = cellOf(grid, day);
        QVERIFY(cell);
        // Three events at 480 px give one line and "+2", as in capacity(), so the cell has both
        // things to click on.
        QCOMPARE(cell->moreCount, 2);

        QSignalSpy selected(&grid, &MonthGridWidget::eventSelected);
        QSignalSpy activated(&grid, &MonthGridWidget::eventActivated);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell->lines.at(0).box.center());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("e0"));
        // The signal carries the id, the start of the occurrence and a rectangle, in that order.
        // The start matters beside the id because occurrences of a repeating event may share one.
        QCOMPARE(selected.at(0).at(1).toDateTime(), grid.occurrences().at(0).startTime);

        // A click on the count also emits eventSelected, but with an empty id and an invalid
        // rectangle. Receivers must be ready for that form and not look up an event for it.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell->moreRect.center());
        QCOMPARE(selected.size(), 2);
        QVERIFY(selected.at(1).at(0).toString().isEmpty());
        QVERIFY(!selected.at(1).at(2).toRect().isValid());

        // Only a line can be activated; a double click on the count must not open anything.
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, cell->moreRect.center());
        QCOMPARE(activated.size(), 0);
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, cell->lines.at(0).box.center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("e0"));
    }

    void drops()
    {
        DropGrid grid;
        grid.resize(700, 480);
        grid.setFirstDayOfWeek(Qt::Monday);
        grid.setData(QDate(2026, 3, 15), {}, {}, {}, {});  // grid from Monday 23 February
        QSignalSpy tasks(&grid, &MonthGridWidget::taskDropped);
        QSignalSpy files(&grid, &MonthGridWidget::icsFilesDropped);

        // The 3rd of March is a Tuesday in the second row: column 1, rows from y 28, 75 px high.
        const QDate third(2026, 3, 3);
        // Near two corners and in the middle of one cell. Column 1 covers x 100 to 199, and the
        // second row y 28 + 75 = 103 to 177, so an error of one pixel at either edge would give
        // another day. The six rows end at y 477, two short of the widget's last line, which is
        // why the far corner tested below has to clamp.
        for (const QPoint &point : {QPoint(101, 103), QPoint(150, 140), QPoint(199, 177)}) {
            QCOMPARE(grid.dropDateAt(point), third);
            QMimeData mime;
            mime.setData(QStringLiteral("application/x-velmora-task-id"), "task-1");
            sendDrop(&grid, point, &mime);
        }
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(tasks.at(0).at(0).toString(), QStringLiteral("task-1"));
        // A dropped task is given noon of the day, with true as the third argument, as a month
        // cell has no time of day to offer.
        QCOMPARE(tasks.at(0).at(1).toDateTime(), QDateTime(third, QTime(12, 0)));
        QCOMPARE(tasks.at(0).at(2).toBool(), true);

        // The rows begin at y 28, so 27 is still in the header. No date belongs there, and a drop
        // on it must emit nothing.
        QVERIFY(!grid.dropDateAt(QPoint(150, 27)).isValid());
        QMimeData header;
        header.setData(QStringLiteral("application/x-velmora-task-id"), "task-1");
        sendDrop(&grid, QPoint(150, 20), &header);
        QMimeData empty;
        // A drop on a valid day, but with an empty id. The count of three below covers both this
        // and the drop on the header.
        empty.setData(QStringLiteral("application/x-velmora-task-id"), "");
        sendDrop(&grid, QPoint(150, 140), &empty);
        QCOMPARE(tasks.size(), 3);

        // Far corner clamps into the last cell.
        QCOMPARE(grid.dropDateAt(QPoint(699, 479)), grid.gridStart().addDays(41));

        // With a task id and files in one drop the files win, and no task signal comes. Of the
        // three addresses only the first passes: it is a local file and its ending counts although
        // written in capitals. The text file and the web address are left out.
        QMimeData both;
        both.setData(QStringLiteral("application/x-velmora-task-id"), "task-1");
        both.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.ICS")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")),
                      QUrl(QStringLiteral("https://example.org/c.ics"))});
        sendDrop(&grid, QPoint(150, 140), &both);
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.ICS")});
    }

    void weatherOnDaysOfTheMonthOnly()
    {
        State data;
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        QStringList asked;
        view.setWeatherLabels([&asked](const QDate &date, const QString &unit) {
            asked.append(unit);
            return QStringLiteral("%1°").arg(date.day());
        });
        view.setDate(QDate(2026, 3, 15));
        view.resize(1000, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // As many calls as the grid has cells, yet only the 31 days of March end up with a label.
        // The whole way from setDate() to the first display takes one round of questions.
        QCOMPARE(asked.size(), 42);
        QCOMPARE(asked.first(), QStringLiteral("F"));
        int labelled = 0;
        for (const MonthCell &cell : view.grid()->cells()) {
            // Checks both directions at once: days of the month must have a label and the days
            // around it must not.
            QCOMPARE(cell.weatherLabel.isEmpty(), !cell.inMonth);
            labelled += cell.weatherLabel.isEmpty() ? 0 : 1;
            if (cell.inMonth)
                QCOMPARE(cell.weatherLabel, QStringLiteral("%1°").arg(cell.date.day()));
        }
        QCOMPARE(labelled, 31);
    }

    void reloadsOnlyWhenSeen()
    {
        State data({timedEvent(QStringLiteral("a"), QDate(2026, 3, 11), QTime(9, 0))});
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        view.resize(1000, 720);
        const int before = data.loads();
        view.setDate(QDate(2026, 3, 11));
        view.setDate(QDate(2026, 4, 11));
        view.setDate(QDate(2026, 3, 11));
        // While the view is hidden, neither a new date nor a change of the data loads anything.
        // Three dates and five changes add up to work put off until the view is shown.
        for (int i = 0; i < 5; ++i)
            emit data.state->occurrences->changed();
        QCOMPARE(data.loads(), before);

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // All that was put off comes to a single load, for the date set last.
        QCOMPARE(data.loads(), before + 1);
        QCOMPARE(lineIds(*view.grid(), QDate(2026, 3, 11)), QStringList{QStringLiteral("a")});

        view.setDate(QDate(2026, 3, 11));
        // Setting the date already shown costs nothing. A change of the data, next, loads at once
        // because the view is now visible; the count is read without waiting for events.
        QCOMPARE(data.loads(), before + 1);
        emit data.state->occurrences->changed();
        QCOMPARE(data.loads(), before + 2);
    }

    void firstDayOfWeekMovesTheGrid()
    {
        State data;
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        view.setDate(QDate(2021, 2, 14));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Set explicitly, so that the start expected next doesn't depend on the default. The
        // checks retry because the new value may reach the grid only after events have run.
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        QTRY_COMPARE(view.grid()->gridStart(), QDate(2021, 2, 1));
        const int before = data.loads();
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("7"));
        QTRY_COMPARE(view.grid()->gridStart(), QDate(2021, 1, 31));
        // Moving the first weekday shifts the range shown by a day, so a load is needed, but the
        // change must cause only one.
        QCOMPARE(data.loads(), before + 1);
    }

    void formsThroughThePort()
    {
        const QDate day(2026, 3, 11);
        State data({timedEvent(QStringLiteral("a"), day, QTime(9, 0))});
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        view.setDate(day);
        view.resize(1000, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Kept by value, so the rectangle can be used for both double clicks.
        const QList<TimelineHitRect> hits = view.grid()->hitRects();
        QCOMPARE(hits.size(), 1);

        // Without a form behind the port a double click does nothing.
        QTest::mouseDClick(view.grid(), Qt::LeftButton, {}, hits.first().rect.center());
        QStringList edited;
        QList<QStringList> imported;
        // The port is shared by the process, and these functions hold references to local lists.
        // They must be removed before this slot ends.
        formsPort().editEvent = [&edited](const QString &eventId) { edited.append(eventId); };
        formsPort().importIcs = [&imported](const QStringList &paths) { imported.append(paths); };
        QTest::mouseDClick(view.grid(), Qt::LeftButton, {}, hits.first().rect.center());
        emit view.grid()->icsFilesDropped({QStringLiteral("/tmp/a.ics")});
        // Cleared before the comparisons and not after them: a failed QCOMPARE returns at once and
        // would leave the port calling into lists that no longer exist.
        formsPort().editEvent = nullptr;
        formsPort().importIcs = nullptr;
        QCOMPARE(edited, QStringList{QStringLiteral("a")});
        QCOMPARE(imported, QList<QStringList>{QStringList{QStringLiteral("/tmp/a.ics")}});
    }

    void densityFollowsTheMonthMode()
    {
        State data;
        MonthView view(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
        QVERIFY(!view.grid()->isCompact());
        // Density is stored per view mode. Changing it for another mode must leave the month grid
        // as it is, and only the entry for Month may turn it compact. This works on a view that
        // hasn't been shown.
        data.state->viewSettings->setDensity(ViewMode::Grid, QStringLiteral("compact"));
        QVERIFY(!view.grid()->isCompact());
        data.state->viewSettings->setDensity(ViewMode::Month, QStringLiteral("compact"));
        QVERIFY(view.grid()->isCompact());
    }
};

// The test class has Q_OBJECT and is defined in a source file, not a header, so moc's output must
// be included below it. Without that the class would lack its meta-object, through which the test
// slots are found.
CALENDAR_TEST_MAIN(TestMonthView)
#include "tst_monthview.moc"
