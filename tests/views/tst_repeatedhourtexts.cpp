// test-env: TZ=America/New_York
#include "app/appstate.h"
#include "app/statefixture.h"
#include "storage/preferencesrepository.h"
#include "support/testmain.h"
#include "views/agendarows.h"
#include "views/eventdetailspopover.h"
#include "views/monthgridwidget.h"
#include "views/weekgridwidget.h"

#include <QTimeZone>

// On 1 Nov 2026 New York goes back from 02:00 EDT to 01:00 EST, so 1:30 AM comes twice. Every
// place that shows a time in that hour names its pass by the zone's abbreviation; a time the
// clock shows once is shown as it always was.
class TestRepeatedHourTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both tests dereference this pointer, so a null must stop the run here: when
        // initTestCase() fails, Qt Test skips the remaining test functions.
        state = fixture.open();
        QVERIFY(state);
    }

    void texts_data()
    {
        QTest::addColumn<QDateTime>("start");  // UTC; the event lasts an hour
        QTest::addColumn<QString>("popover");
        QTest::addColumn<QStringList>("agenda");
        QTest::addColumn<QString>("grid");     // the week grid's short form
        QTest::addColumn<QString>("month");    // the month grid's time
        // The starts are given in UTC because a local 1:30 AM would be ambiguous on this day. New
        // York is four hours behind UTC until 06:00 UTC and five hours behind after it, so 05:30
        // UTC is 1:30 AM EDT and 06:30 UTC is 1:30 AM EST.
        const auto utc = [](int hour, int minute) { return QDateTime(QDate(2026, 11, 1), QTime(hour, minute), Qt::UTC); };
        QTest::newRow("from the first 1:30") << utc(5, 30) << QStringLiteral("Sunday, November 1, 2026\n1:30 AM EDT – 1:30 AM EST")
                                             << QStringList{"1:30 AM EDT", "1:30 AM EST"} << QStringLiteral("1:30a EDT  Shift")
                                             << QStringLiteral("1:30 AM EDT");
        // The end, 07:30 UTC, is 2:30 AM. The clock shows that once, so only the start carries an
        // abbreviation.
        QTest::newRow("from the second 1:30") << utc(6, 30) << QStringLiteral("Sunday, November 1, 2026\n1:30 AM EST – 2:30 AM")
                                              << QStringList{"1:30 AM EST", "2:30 AM"} << QStringLiteral("1:30a EST  Shift")
                                              << QStringLiteral("1:30 AM EST");
        // The end falls on 05:00 UTC, the first minute of the repeated hour, and so is marked EDT.
        // The grid and month texts hold only the start, which stays plain.
        QTest::newRow("before the repeated hour") << utc(4, 0) << QStringLiteral("Sunday, November 1, 2026\n12:00 AM – 1:00 AM EDT")
                                                  << QStringList{"12:00 AM", "1:00 AM EDT"} << QStringLiteral("12:00a  Shift")
                                                  << QStringLiteral("12:00 AM");
        QTest::newRow("an ordinary day") << QDateTime(QDate(2026, 11, 3), QTime(14, 30), Qt::UTC)
                                         << QStringLiteral("Tuesday, November 3, 2026\n9:30 AM – 10:30 AM")
                                         << QStringList{"9:30 AM", "10:30 AM"} << QStringLiteral("9:30a  Shift")
                                         << QStringLiteral("9:30 AM");
    }

    void texts()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, popover);
        QFETCH(QStringList, agenda);
        QFETCH(QString, grid);
        QFETCH(QString, month);
        Event event;
        event.id = QStringLiteral("shift");
        event.title = QStringLiteral("Shift");
        event.startTime = start;
        // This adds elapsed time, not clock time: from 05:30 UTC the end is 06:30 UTC, which the
        // local clock shows as 1:30 AM again.
        event.endTime = start.addSecs(3600);

        // Set for each row, so that no row depends on the format another test left behind.
        state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("12"));
        QCOMPARE(eventTimeText(*state->viewSettings, event), popover);

        const AgendaRowContext context;
        const AgendaEventRow row(event, context);
        // Only the first two texts, the start and the end, matter here.
        QCOMPARE(row.shownTexts().mid(0, 2), agenda);
        // Once more from the texts the load shares.
        const AgendaEventRow again(event, context);
        QCOMPARE(again.shownTexts().mid(0, 2), agenda);

        QCOMPARE(WeekGridWidget::itemText(event), grid);

        MonthGridWidget monthGrid;
        monthGrid.resize(1400, 900);
        monthGrid.setTimeFormat(QStringLiteral("h:mm AP"));
        // The cell is looked up by local date. The 04:00 UTC row is exactly midnight in New York,
        // so a zone further west would put it on 31 October.
        const QDate day = start.toLocalTime().date();
        monthGrid.setData(day, {event}, {}, {}, {});
        QStringList lines;
        for (const MonthCell &cell : monthGrid.cells()) {
            if (cell.date == day) {
                for (const MonthCellLine &line : cell.lines)
                    lines.append(line.text);
            }
        }
        // Exactly one line must carry the event. A failed QCOMPARE leaves the function, so first()
        // is not reached with an empty list.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), month + QStringLiteral(" Shift"));
    }

    // The 24-hour clock names the pass the same way.
    void twentyFourHourClock()
    {
        Event event;
        event.title = QStringLiteral("Shift");
        event.startTime = QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC);
        event.endTime = event.startTime.addSecs(3600);
        // The format is passed in here, while eventTimeText() below takes it from the stored
        // preference.
        QCOMPARE(WeekGridWidget::itemText(event, QStringLiteral("HH:mm")), QStringLiteral("01:30 EDT  Shift"));
        state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("24"));
        QCOMPARE(eventTimeText(*state->viewSettings, event), QStringLiteral("Sunday, November 1, 2026\n01:30 EDT – 01:30 EST"));
        // The state is shared by the whole class, so the 12-hour setting is put back.
        state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("12"));
    }

private:
    StateFixture fixture;
    AppState *state = nullptr;
};

CALENDAR_TEST_MAIN(TestRepeatedHourTexts)
#include "tst_repeatedhourtexts.moc"
