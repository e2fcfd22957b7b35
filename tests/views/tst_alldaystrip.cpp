/*
 * Drives an all-day strip widget off screen and checks the geometry, texts and signals it reports,
 * rather than comparing pixels. Event helpers build the input, and a small wrapper feeds it to the
 * widget, sizes the widget to its own size hint and sends clicks or paints. Data has to go in
 * before sizing, because the hint's height follows from the events, and a click that folds or
 * unfolds the strip calls for another sizing before positions are read. Two of the tests skip the
 * widget and call the static lane layout directly, over a seven-day week.
 */
#include "support/catalogue.h"
#include "support/testmain.h"
#include "views/alldaystrip.h"

#include <QSignalSpy>
#include <QImage>

namespace {

// With seven columns starting here, column 0 is Monday and column 6 is Sunday; the expected
// columns further down count from this day.
const QDate monday(2026, 3, 9);

// The end is exclusive: three days from Monday end on Thursday at 00:00 and cover Monday to
// Wednesday. Times are in UTC, so the machine's time zone cannot move an event to another date.
// The calendar id matches the key of the colour map passed in Strip::show().
Event allDay(const QString &id, const QDate &first, int days)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = QStringLiteral("cal");
    event.title = id;
    event.isAllDay = true;
    event.startTime = QDateTime(first, QTime(0, 0), Qt::UTC);
    event.endTime = QDateTime(first.addDays(days), QTime(0, 0), Qt::UTC);
    return event;
}

// A strip as the day view (one column) or the week view (several) lays it out.
struct Strip
{
    AllDayStrip widget;

    void show(const QList<Event> &events, int dayCount = 1, const QDate &first = monday)
    {
        widget.setData(64, first, dayCount, events, {{QStringLiteral("cal"), QStringLiteral("#0B8043")}}, {});
        layOut();
    }
    // 64 pixels of gutter plus 700 for the columns, which gives one column of 700 or seven of
    // exactly 100. The height is read from the current hint, so call this again after anything
    // that changes the hint, such as expanding.
    void layOut() { widget.resize(64 + 700, widget.sizeHint().height()); }
    // Renders into an image of the widget's size, so the paint code runs without a window on
    // screen. The image is dropped; callers look at the reported layout instead.
    void paint()
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        widget.render(&image);
    }
    void click(const QPoint &pos) { QTest::mouseClick(&widget, Qt::LeftButton, {}, pos); }

    QList<int> lanes() const
    {
        QList<int> lanes;
        for (const AllDayStripBar &bar : widget.bars())
            lanes.append(bar.lane);
        return lanes;
    }
};

// All events share one day and so overlap, which makes the number of lanes needed equal to count.
// The ids e0, e1 and so on keep them apart.
QList<Event> sameDay(int count)
{
    QList<Event> events;
    for (int i = 0; i < count; ++i)
        events.append(allDay(QStringLiteral("e%1").arg(i), monday, 1));
    return events;
}

} // namespace

// Lanes, heights, chips and clicks of the all-day strip, read from its last layout.
class TestAllDayStrip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row, so rename both together. The column names and types must match the QFETCH calls.
    void heightFollowsTheLanes_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<int>("chips");
        QTest::newRow("none") << 0 << 28 << QList<int>{} << 0;
        QTest::newRow("one") << 1 << 28 << QList<int>{0} << 0;
        // A lane takes 22 pixels and the folded strip adds 6, so 3 * 22 + 6 = 72 and one lane
        // gives 28. An empty strip keeps the height of one lane.
        QTest::newRow("three") << 3 << 72 << QList<int>{0, 1, 2} << 0;
        // The fourth event does not make the strip taller: the chip takes the place of the third
        // lane, leaving lanes 0 and 1 as bars.
        QTest::newRow("four: two bars and a chip") << 4 << 72 << QList<int>{0, 1} << 1;
    }

    void heightFollowsTheLanes()
    {
        QFETCH(int, events);
        QFETCH(int, height);
        QFETCH(QList<int>, lanes);
        QFETCH(int, chips);
        Strip strip;
        strip.show(sameDay(events));
        QCOMPARE(strip.widget.sizeHint().height(), height);
        QCOMPARE(strip.lanes(), lanes);
        QCOMPARE(strip.widget.moreRects().size(), chips);
        QVERIFY(strip.widget.collapseRect().isNull());
    }

    void chipExpandsAndCollapseBarFolds()
    {
        Strip strip;
        strip.show(sameDay(4));
        // Four events less the two visible bars leave two for the chip to count.
        QCOMPARE(strip.widget.moreTexts(), QStringList{QStringLiteral("+2 more")});
        const QRect chip = strip.widget.moreRects().at(0);
        // The chip sits where lane 2 would be: 4 + 2 * 22 = 48 from the top, inset by 2 pixels on
        // both sides of the 700 pixel column.
        QCOMPARE(chip, QRect(64 + 2, 48, 700 - 4, 20));

        strip.click(chip.center());
        QVERIFY(strip.widget.expanded());
        // Expanded, four lanes need 4 * 22 + 6 = 94 pixels, and the collapse bar adds 14 to make
        // 108.
        QCOMPARE(strip.widget.sizeHint().height(), 108);
        // The click changed the size hint but the widget still has its folded size, so it is
        // resized before the bars and the collapse bar are read.
        strip.layOut();
        QCOMPARE(strip.lanes(), QList<int>({0, 1, 2, 3}));
        QCOMPARE(strip.widget.collapseRect(), QRect(0, 108 - 14, 764, 14));
        QVERIFY(strip.widget.moreRects().isEmpty());

        // The next day shown keeps the strip expanded.
        QList<Event> tuesday;
        // Same ids as before, moved to Tuesday, with one more event so that the height has to
        // change as well.
        for (const Event &event : sameDay(5))
            tuesday.append(allDay(event.id, monday.addDays(1), 1));
        strip.show(tuesday, 1, monday.addDays(1));
        QVERIFY(strip.widget.expanded());
        QCOMPARE(strip.widget.sizeHint().height(), 5 * 22 + 20);

        strip.click(strip.widget.collapseRect().center());
        QVERIFY(!strip.widget.expanded());
        strip.layOut();
        QCOMPARE(strip.lanes(), QList<int>({0, 1}));
        QCOMPARE(strip.widget.moreTexts(), QStringList{QStringLiteral("+3 more")});
    }

    // A "+N more" chip too narrow for its words shows the count alone, never a cut word.
    void narrowChipShowsTheWholeCount_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("columnWidth");
        // All five events fall on Monday, so of the seven columns just one gets a chip, and it
        // counts three hidden events. The narrow widths are set per language, as the translated
        // words differ in length.
        QTest::newRow("en wide") << "en" << 100;
        QTest::newRow("de wide") << "de" << 100;
        QTest::newRow("en narrow") << "en" << 50;
        QTest::newRow("de narrow") << "de" << 62;
    }

    void narrowChipShowsTheWholeCount()
    {
        QFETCH(QString, language);
        QFETCH(int, columnWidth);
        // Created before the strip and kept in a named variable, so it outlives the strip and is
        // still in place when the expected words are translated below.
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        Strip strip;
        strip.show(sameDay(5), 7);
        strip.widget.resize(64 + 7 * columnWidth, strip.widget.sizeHint().height());
        const QString words = AllDayStrip::tr("+%n more", nullptr, 3);
        QCOMPARE(strip.widget.moreTexts().size(), 1);
        const QString text = strip.widget.moreTexts().at(0);
        QVERIFY2(text == words || text == QStringLiteral("+3"), qPrintable(text));
        // The check above accepts either form; this one ties the full words to the 100 pixel
        // columns and the bare count to the narrow ones.
        QCOMPARE(text == words, columnWidth == 100);
    }

    // The gutter's label stays whole with the largest font: on two lines where the strip has
    // room, in a smaller font where it has not.
    void gutterLabelStaysWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("label");
        QTest::newRow("en") << "en" << 0 << 1 << "all-day";
        // Three lanes make the strip 72 pixels high, against 28 for one lane, and that height is
        // what allows the second line.
        QTest::newRow("en largest, three lanes") << "en" << 18 << 3 << "all-\nday";
        QTest::newRow("en largest, one lane") << "en" << 18 << 1 << "all-day";
        QTest::newRow("de largest, one lane") << "de" << 18 << 1 << "ganztägig";
    }

    void gutterLabelStaysWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, pointSize);
        QFETCH(int, events);
        QFETCH(QString, label);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        Strip strip;
        // Zero keeps the default font. A larger one is set before the data goes in, so the layout
        // measures the label with it.
        if (pointSize > 0) {
            QFont font = strip.widget.font();
            font.setPointSize(pointSize);
            strip.widget.setFont(font);
        }
        strip.show(sameDay(events));
        QCOMPARE(strip.widget.gutterLabel(), label);
        strip.paint();
    }

    void lanes_data()
    {
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<int>>("lanes");
        // B overlaps A and takes lane 1. C starts in column 2, where A still holds lane 0, but B
        // ended in column 1, so lane 1 is free again.
        QTest::newRow("A 0-2, B 1-1, C 2-4")
            << QList<Event>{allDay(QStringLiteral("A"), monday, 3), allDay(QStringLiteral("B"), monday.addDays(1), 1),
                            allDay(QStringLiteral("C"), monday.addDays(2), 3)}
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")} << QList<int>{0, 1, 1};
        QTest::newRow("the longer of two starting together goes first")
            << QList<Event>{allDay(QStringLiteral("short"), monday, 1), allDay(QStringLiteral("long"), monday, 3)}
            << QStringList{QStringLiteral("long"), QStringLiteral("short")} << QList<int>{0, 1};
        QTest::newRow("equal spans keep the list order")
            << QList<Event>{allDay(QStringLiteral("z"), monday, 2), allDay(QStringLiteral("y"), monday, 2),
                            allDay(QStringLiteral("x"), monday, 2)}
            << QStringList{QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("x")} << QList<int>{0, 1, 2};
    }

    void lanes()
    {
        QFETCH(QList<Event>, events);
        QFETCH(QStringList, order);
        QFETCH(QList<int>, lanes);
        // Segments come back in placement order, not input order, so the ids are compared along
        // with the lanes.
        const QList<AllDayStripSegment> segments = AllDayStrip::layoutLanes(events, monday, 7);
        QStringList ids;
        QList<int> gotLanes;
        for (const AllDayStripSegment &segment : segments) {
            ids.append(segment.eventId);
            gotLanes.append(segment.lane);
        }
        QCOMPARE(ids, order);
        QCOMPARE(gotLanes, lanes);
    }

    void columns_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<int>("startColumn");  // -1: not shown
        QTest::addColumn<int>("endColumn");
        const QDateTime wednesday(monday.addDays(2), QTime(0, 0), Qt::UTC);
        QTest::newRow("to the next date: one column") << wednesday << std::optional(wednesday.addDays(1)) << 2 << 2;
        QTest::newRow("no end: one column") << wednesday << std::optional<QDateTime>() << 2 << 2;
        // An end equal to the start would cover no day under the exclusive rule, yet the event
        // still gets its one column.
        QTest::newRow("end on the same date") << wednesday << std::optional(wednesday) << 2 << 2;
        QTest::newRow("before and after the week: every column")
            << wednesday.addDays(-10) << std::optional(wednesday.addDays(10)) << 0 << 6;
        // Starts on the Saturday before and ends on Monday at 00:00. The end is exclusive, so its
        // last day is Sunday, just left of column 0.
        QTest::newRow("ends on the first column's date: not shown")
            << wednesday.addDays(-4) << std::optional(wednesday.addDays(-2)) << -1 << -1;
    }

    void columns()
    {
        QFETCH(QDateTime, start);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(int, startColumn);
        QFETCH(int, endColumn);
        Event event = allDay(QStringLiteral("e"), monday, 1);
        event.startTime = start;
        event.endTime = end;
        const QList<AllDayStripSegment> segments = AllDayStrip::layoutLanes({event}, monday, 7);
        if (startColumn < 0) {
            QVERIFY(segments.isEmpty());
            return;
        }
        QCOMPARE(segments.size(), 1);
        QCOMPARE(segments.at(0).startColumn, startColumn);
        QCOMPARE(segments.at(0).endColumn, endColumn);
    }

    void clickAnchorsAtTheClickedBar()
    {
        // A repeating all-day series: one bar per day, all with the series' id.
        Strip strip;
        strip.show({allDay(QStringLiteral("gym"), monday, 1), allDay(QStringLiteral("gym"), monday.addDays(1), 1),
                    allDay(QStringLiteral("gym"), monday.addDays(2), 1)},
                   7);
        QSignalSpy selected(&strip.widget, &AllDayStrip::eventSelected);
        const QRect third = strip.widget.bars().at(2).rect;
        // The three bars do not overlap, so all are in lane 0 at y = 4. The third column starts at
        // 64 + 2 * 100, and the 2 pixel inset on both sides leaves 96 of its 100 pixels.
        QCOMPARE(third, QRect(64 + 2 * 100 + 2, 4, 96, 20));
        strip.click(third.center());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("gym"));
        // The id is the same for all three bars, so the rectangle is what tells a receiver which
        // one was clicked. It is in global coordinates.
        QCOMPARE(selected.at(0).at(1).toRect(), QRect(strip.widget.mapToGlobal(third.topLeft()), third.size()));

        // x = 700 lies in the last column, (700 - 64) / 100 = 6, while the bars fill columns 0 to
        // 2. Clearing is reported through the same signal, with an empty id and a null rectangle.
        strip.click(QPoint(700, 15));  // empty space clears the selection
        QCOMPARE(selected.size(), 2);
        QVERIFY(selected.at(1).at(0).toString().isEmpty());
        QVERIFY(selected.at(1).at(1).toRect().isNull());

        QSignalSpy activated(&strip.widget, &AllDayStrip::eventActivated);
        QTest::mouseDClick(&strip.widget, Qt::LeftButton, {}, third.center());
        QCOMPARE(activated.size(), 1);
    }

    void lanesStayOverRepeatedPaints()
    {
        Strip strip;
        QList<Event> events;
        // Starts cycle over Monday to Wednesday and each event lasts two days, so four of them
        // meet on Tuesday: e0 and e3 from Monday, e1 and e4 from Tuesday. That is more than the
        // folded strip shows as bars.
        for (int i = 0; i < 6; ++i)
            events.append(allDay(QStringLiteral("e%1").arg(i), monday.addDays(i % 3), 2));
        strip.show(events, 7);
        // A copy, so it keeps the first layout while the widget is given its data again.
        QList<AllDayStripBar> before = strip.widget.bars();
        for (int i = 0; i < 3; ++i) {
            strip.paint();
            // The colour map is left empty this time, which does not matter here because ids and
            // rectangles are compared, not colours.
            strip.widget.setData(64, monday, 7, events, {}, {});
            strip.paint();
            QCOMPARE(strip.widget.bars().size(), before.size());
            for (qsizetype j = 0; j < before.size(); ++j) {
                QCOMPARE(strip.widget.bars().at(j).eventId, before.at(j).eventId);
                QCOMPARE(strip.widget.bars().at(j).rect, before.at(j).rect);
            }
        }
    }

    void outsideTextAndColoursStayInert()
    {
        Strip strip;
        Event event = allDay(QStringLiteral("e"), monday, 1);
        event.title = QStringLiteral("<b>Lunch</b>");
        event.color = QStringLiteral("javascript:red");
        Event dimmed = allDay(QStringLiteral("d"), monday, 1);
        // No calendar colours are given, so the event's unusable colour string has nothing to fall
        // back on but the default blue checked below. The last argument holds the ids to dim.
        strip.widget.setData(64, monday, 1, {event, dimmed}, {}, {QStringLiteral("d")});
        strip.layOut();
        strip.paint();
        // Bar 0 is the event listed first, as equal spans keep the list order. Its title comes
        // through with the tags as plain characters.
        QCOMPARE(strip.widget.bars().at(0).title, QStringLiteral("<b>Lunch</b>"));
        QCOMPARE(strip.widget.bars().at(0).color, QColor(QStringLiteral("#4285F4")));
        QVERIFY(!strip.widget.bars().at(0).dimmed);
        QVERIFY(strip.widget.bars().at(1).dimmed);
        QCOMPARE(strip.widget.bars().at(1).textColor.alpha(), 140);
    }
};

CALENDAR_TEST_MAIN(TestAllDayStrip)
#include "tst_alldaystrip.moc"
