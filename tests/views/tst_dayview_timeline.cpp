/*
 * Checks the layout, text and painting of the timeline widget by feeding it hand-made events and
 * comparing the boxes, rectangles and signals it reports with exact pixel values. The helpers at
 * the top build events, a widget sized so that one hour is 56 pixels, and a synthetic mouse drag.
 * A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
 * for each row, with QFETCH reading the columns. Most tests read the last layout directly, and
 * some also render into an image or drive a real scroll area.
 */
#include "support/testmain.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Expected texts below spell out the weekdays around this date (Mon, Tue, Wed), so another date
// needs another set of strings.
const QDate day(2026, 3, 10);  // a Tuesday

// The id also serves as uid and title, so a test can find a box by either, and two events made
// with the same id act as occurrences of one series. An end of std::nullopt gives an event without
// an end.
Event timed(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = QStringLiteral("cal");
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    return event;
}

// Both times fall on the same date, so an end earlier than the start gives a backwards event and
// not an overnight one.
Event at(const QString &id, const QTime &start, const QTime &end, const QDate &date = day)
{
    return timed(id, QDateTime(date, start, Qt::LocalTime), QDateTime(date, end, Qt::LocalTime));
}

// A timeline laid out like the day view lays it out: full 24 hours at the set hour height.
struct Timeline
{
    TimelineWidget widget{ViewActionContext()};  // drawn only: no stores to act on

    explicit Timeline(int width = 676)
    {
        widget.setRange(day, 1);
        // The height must equal the size hint: a taller widget stretches its hours, and the
        // multiples of 56 expected below would no longer hold. With 56 pixels an hour the full day
        // is 1344 pixels high.
        widget.resize(width, widget.sizeHint().height());
    }

    void show(const QList<Event> &events, const QSet<QString> &syncable = {}, const QSet<QString> &dimmed = {})
    {
        widget.setData(events, {{QStringLiteral("cal"), QStringLiteral("#0B8043")}}, dimmed, syncable);
    }
};

// Measures with the widget's own font in bold, so the expected minimum heights follow whatever
// font the test machine has.
int titleHeight(const QWidget &widget)
{
    QFont bold = widget.font();
    bold.setWeight(QFont::Bold);
    return QFontMetrics(bold).height();
}

// Presses at `from`, moves to `to` with the button held and releases there.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    // QTest::mouseMove takes no button argument, so the move is built by hand. The changed button
    // is NoButton, as in real move events, while the held buttons contain LeftButton, which is
    // what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// The image is thrown away: callers only need the whole paint path to run on their data.
void render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

} // namespace

// Geometry, clipping, texts and glyphs of a one-column timeline's boxes, as the day view shows
// them, read from its last layout.
class TestDayTimeline : public QObject
{
    Q_OBJECT

private slots:
    void overlappingEventsShareTheWidth()
    {
        Timeline timeline(676);
        timeline.show({at(QStringLiteral("a"), QTime(9, 0), QTime(11, 0)),
                       at(QStringLiteral("b"), QTime(9, 30), QTime(10, 30)),
                       at(QStringLiteral("c"), QTime(10, 0), QTime(12, 0))});
        const QList<TimelineHitRect> &hits = timeline.widget.hitRects();
        QCOMPARE(hits.size(), 3);
        // The day column starts at x = 64 and boxes begin 4 pixels inside it. The usable 600
        // pixels are split into three lanes of 200, each giving up 2 pixels as a gap, so the boxes
        // are 198 wide at 68, 268 and 468.
        QCOMPARE(hits.at(0).rect, QRect(68, 9 * 56, 198, 2 * 56));
        QCOMPARE(hits.at(1).rect, QRect(268, 9 * 56 + 28, 198, 56));
        QCOMPARE(hits.at(2).rect, QRect(468, 10 * 56, 198, 2 * 56));
        // The hit rectangle carries the start of its own occurrence, which tells apart occurrences
        // that share an id.
        QCOMPARE(hits.at(1).occurrenceStart, QDateTime(day, QTime(9, 30), Qt::LocalTime));
        // A lone event takes the whole width: 676 − 76.
        timeline.show({at(QStringLiteral("a"), QTime(9, 0), QTime(11, 0))});
        QCOMPARE(timeline.widget.hitRects().at(0).rect, QRect(68, 9 * 56, 600, 112));
    }

    void shortEventGetsTheMinimumHeight_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("padV");
        QTest::newRow("comfortable") << false << 8;
        QTest::newRow("compact") << true << 2;
    }

    void shortEventGetsTheMinimumHeight()
    {
        QFETCH(bool, compact);
        QFETCH(int, padV);
        Timeline timeline;
        timeline.widget.setCompact(compact);
        // Ten minutes would be about 9 pixels at this scale, too low for a title, so the box grows
        // to one title line plus the vertical padding of the current density.
        timeline.show({at(QStringLiteral("short"), QTime(9, 0), QTime(9, 10))});
        const TimelineBox &box = timeline.widget.boxes().at(0);
        QCOMPARE(box.rect.top(), 9 * 56);
        QCOMPARE(box.rect.height(), titleHeight(timeline.widget) + padV);
        // With room for one line only, the title is kept and the time text is dropped.
        QVERIFY(box.timeText.isEmpty());
        QCOMPARE(box.title, QStringLiteral("short"));
    }

    // Markup in a title is text: "<b>Tea</b>" paints its ten characters, not one bold word.
    void titleMarkupIsPaintedAsText()
    {
        // Renders one event and returns the horizontal extent, in pixels, of everything in the
        // title area that differs from the box's fill.
        const auto inkWidth = [](const QString &title) {
            Timeline timeline;
            timeline.show({at(title, QTime(9, 0), QTime(11, 0))});
            QImage image(timeline.widget.size(), QImage::Format_ARGB32_Premultiplied);
            timeline.widget.render(&image);
            const TimelineBox &box = timeline.widget.boxes().at(0);
            // The fill is sampled near the bottom right corner. The two-hour box is 112 pixels
            // high, so this point lies well below the title and inside the border.
            const QRgb fill = image.pixel(box.rect.right() - 8, box.rect.bottom() - 8);
            // These start values are inverted so that the first differing pixel sets both. If
            // nothing was painted the result is negative, which the check for plain > 0 catches.
            int left = image.width();
            int right = -1;
            for (int y = box.titleRect.top(); y <= box.titleRect.bottom(); ++y) {
                for (int x = box.titleRect.left(); x <= box.titleRect.right(); ++x) {
                    if (image.pixel(x, y) != fill) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return right - left;
        };
        const int plain = inkWidth(QStringLiteral("Tea"));
        QVERIFY(plain > 0);
        QVERIFY2(inkWidth(QStringLiteral("<b>Tea</b>")) > 2 * plain, "the markup was read as formatting");
    }

    void overnightEventIsClippedAndNamesItsDays()
    {
        Timeline timeline;
        // Runs from Monday 22:00 to Tuesday 02:00, so only the last two hours fall on the shown
        // day: the box starts at y = 0 and is 112 pixels high.
        timeline.show({timed(QStringLiteral("night"), QDateTime(day.addDays(-1), QTime(22, 0), Qt::LocalTime),
                             QDateTime(day, QTime(2, 0), Qt::LocalTime))});
        const TimelineBox &box = timeline.widget.boxes().at(0);
        QCOMPARE(box.rect.top(), 0);
        QCOMPARE(box.rect.height(), 2 * 56);
        // The start held by the box is the clipped one, midnight, while the time text still names
        // the real start and end with their weekdays.
        QCOMPARE(box.occurrenceStart, QDateTime(day, QTime(0, 0), Qt::LocalTime));
        QCOMPARE(box.timeText, QStringLiteral("Mon 10:00 PM – Tue 2:00 AM"));
        QVERIFY(timeline.widget.multiDayEventIds().contains(QStringLiteral("night")));

        // Changing the format alone must refresh the texts, without handing over the events again.
        timeline.widget.setTimeFormat(QStringLiteral("HH:mm"));
        QCOMPARE(timeline.widget.boxes().at(0).timeText, QStringLiteral("Mon 22:00 – Tue 02:00"));
    }

    void multiDayIds_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("multiDay");
        // Crossing midnight makes an event multi-day, however short it is: two hours are enough
        // here, while almost fifteen hours within one date are not.
        QTest::newRow("23:00 to 01:00") << QDateTime(day, QTime(23, 0), Qt::LocalTime)
                                        << QDateTime(day.addDays(1), QTime(1, 0), Qt::LocalTime) << true;
        QTest::newRow("09:00 to 23:59") << QDateTime(day, QTime(9, 0), Qt::LocalTime)
                                        << QDateTime(day, QTime(23, 59), Qt::LocalTime) << false;
    }

    void multiDayIds()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, multiDay);
        Timeline timeline;
        timeline.show({timed(QStringLiteral("e"), start, end)});
        QCOMPARE(timeline.widget.multiDayEventIds().contains(QStringLiteral("e")), multiDay);
    }

    // Each box moves its own occurrence, also the one that runs past midnight.
    void overnightOccurrencesMoveByTheirOwnStart()
    {
        Timeline timeline;
        // The second occurrence shares the id but ends at 01:00 the next day. Its visible part is
        // the last hour, from 23:00 to midnight.
        const QDateTime evening(day, QTime(23, 0), Qt::LocalTime);
        timeline.show({at(QStringLiteral("series"), QTime(9, 0), QTime(10, 0)),
                       timed(QStringLiteral("series"), evening, evening.addSecs(2 * 3600))});
        QCOMPARE(timeline.widget.boxes().size(), 2);
        // The arguments read from this signal are the occurrence's start at index 1 and the shift
        // in minutes at index 3. One hour is 56 pixels, so dragging up by 56 gives -60.
        QSignalSpy moved(&timeline.widget, &TimelineWidget::eventMoveRequested);
        for (const TimelineBox &box : timeline.widget.boxes())
            drag(&timeline.widget, box.rect.center(), box.rect.center() - QPoint(0, 56));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.at(0).at(1).toDateTime(), QDateTime(day, QTime(9, 0), Qt::LocalTime));
        QCOMPARE(moved.at(0).at(3).toInt(), -60);
        QCOMPARE(moved.at(1).at(1).toDateTime(), evening);
        QCOMPARE(moved.at(1).at(3).toInt(), -60);
    }

    void clipToDayEdges_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<bool>("shown");
        const QDateTime midnight(day, QTime(0, 0), Qt::LocalTime);
        // The day is half open: it includes its own midnight but not the next one. An event that
        // merely touches the start of the day with its end is left out, and so is one that begins
        // at the following midnight.
        QTest::newRow("ends exactly at the day's start")
            << midnight.addSecs(-3600) << std::optional<QDateTime>(midnight) << false;
        QTest::newRow("no end, starts on the day") << midnight.addSecs(3600) << std::optional<QDateTime>() << true;
        // Without an end there is nothing to reach into the next day, so the event belongs to its
        // start date only.
        QTest::newRow("no end, starts the day before")
            << midnight.addSecs(-3600) << std::optional<QDateTime>() << false;
        QTest::newRow("starts at the next midnight")
            << midnight.addDays(1) << std::optional<QDateTime>(midnight.addDays(1).addSecs(600)) << false;
        // Starts at 02:00 and ends at 01:00. The start alone decides here, so the event stays
        // visible.
        QTest::newRow("end before start, on the day")
            << midnight.addSecs(7200) << std::optional<QDateTime>(midnight.addSecs(3600)) << true;
    }

    void clipToDayEdges()
    {
        QFETCH(QDateTime, start);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(bool, shown);
        const std::optional<Event> clipped = clipToDay(timed(QStringLiteral("e"), start, end), day);
        QCOMPARE(clipped.has_value(), shown);
    }

    void eventsOwnTimesPerBox()
    {
        // Two occurrences of one series share the id; each box reads its own times.
        Timeline timeline;
        Event morning = at(QStringLiteral("series"), QTime(9, 0), QTime(10, 0));
        Event evening = at(QStringLiteral("series"), QTime(17, 0), QTime(18, 0));
        Event lateYesterday = timed(QStringLiteral("late"), QDateTime(day.addDays(-1), QTime(23, 0), Qt::LocalTime),
                                    QDateTime(day, QTime(1, 0), Qt::LocalTime));
        Event lateToday = timed(QStringLiteral("late"), QDateTime(day, QTime(23, 0), Qt::LocalTime),
                                QDateTime(day.addDays(1), QTime(1, 0), Qt::LocalTime));
        // Passed out of order on purpose: boxes come back sorted by their start within the day.
        // The overnight event from yesterday counts from 00:00 and so comes first.
        timeline.show({evening, lateToday, morning, lateYesterday});
        QStringList texts;
        for (const TimelineBox &box : timeline.widget.boxes())
            texts.append(box.eventId + QLatin1Char(' ') + box.timeText);
        QCOMPARE(texts, QStringList({QStringLiteral("late Mon 11:00 PM – Tue 1:00 AM"),
                                     QStringLiteral("series 9:00 AM – 10:00 AM"),
                                     QStringLiteral("series 5:00 PM – 6:00 PM"),
                                     QStringLiteral("late Tue 11:00 PM – Wed 1:00 AM")}));
    }

    void workingHoursShading_data()
    {
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("endHour");
        QTest::addColumn<QList<QRect>>("rects");
        const int height = 24 * 56;
        QTest::newRow("9 to 17") << 9 << 17
                                 << QList<QRect>{QRect(64, 0, 612, 9 * 56), QRect(64, 17 * 56, 612, height - 17 * 56)};
        QTest::newRow("0 to 24") << 0 << 24 << QList<QRect>{};
        // -5 and 30 become 0 and 24, which leaves nothing to shade.
        QTest::newRow("out of range is clamped") << -5 << 30 << QList<QRect>{};
        QTest::newRow("0 to 18") << 0 << 18 << QList<QRect>{QRect(64, 18 * 56, 612, height - 18 * 56)};
    }

    void workingHoursShading()
    {
        QFETCH(int, startHour);
        QFETCH(int, endHour);
        QFETCH(QList<QRect>, rects);
        Timeline timeline;
        timeline.widget.setWorkingHours(startHour, endHour);
        QCOMPARE(timeline.widget.workingHoursRects(), rects);
    }

    void glyphs_data()
    {
        QTest::addColumn<bool>("syncable");
        QTest::addColumn<bool>("pendingShown");
        QTest::newRow("CalDAV calendar: both glyphs") << true << true;
        QTest::newRow("local calendar: reminder only") << false << false;
    }

    void glyphs()
    {
        QFETCH(bool, syncable);
        QFETCH(bool, pendingShown);
        Timeline timeline;
        Event event = at(QStringLiteral("e"), QTime(9, 0), QTime(10, 0));
        event.reminders.append(Reminder{});
        // The event is pending in both rows, so the second glyph depends purely on whether its
        // calendar is in the syncable set.
        event.syncStatus = SyncStatus::Pending;
        timeline.show({event}, syncable ? QSet<QString>{QStringLiteral("cal")} : QSet<QString>{});
        const TimelineBox &box = timeline.widget.boxes().at(0);
        QVERIFY(box.reminderGlyphAt.has_value());
        QCOMPARE(box.pendingGlyphAt.has_value(), pendingShown);

        QFont icon = TimelineBoxFonts::fromWidgetFont(timeline.widget.font()).icon;
        const QFontMetrics metrics(icon);
        const int reminderAdvance = metrics.horizontalAdvance(QChar(reminderGlyph));
        const int pendingAdvance = metrics.horizontalAdvance(QChar(pendingGlyph));
        // Left plus width is used because QRect::right() is one pixel less, for historical reasons
        // in Qt.
        const int right = box.rect.left() + box.rect.width();
        QCOMPARE(box.reminderGlyphAt->x(), right - 4 - reminderAdvance);
        // Glyphs are drawn as text, so y is the baseline: the font's ascent below a 4 pixel
        // margin.
        QCOMPARE(box.reminderGlyphAt->y(), box.rect.top() + 4 + metrics.ascent());
        // Each glyph takes its advance plus 4 pixels away from the title, so the title of a
        // pending event is narrower by both.
        int reserved = reminderAdvance + 4;
        if (pendingShown) {
            QCOMPARE(box.pendingGlyphAt->x(), box.reminderGlyphAt->x() - 8 - pendingAdvance);
            reserved += pendingAdvance + 4;
        }
        // The title keeps clear of the glyphs.
        QCOMPARE(box.titleRect.width(), box.rect.width() - 20 - reserved);
    }

    // The hour label at the top of what the scroll area shows is whole: moved just below the
    // edge while its line is in view, left out once the line is above it; the lines stay put.
    void topHourLabelIsWhole_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("scroll");
        QTest::newRow("day, at midnight") << 1 << 0;
        // Labels are 16 pixels high and centred on their line. The 8 AM line is at 448 and its
        // label starts at 440, so scrolling to 440 just keeps it whole, 447 would cut it, and from
        // 449 on the line itself is out of view.
        QTest::newRow("day, 8 AM label just whole") << 1 << 8 * 56 - 8;
        QTest::newRow("day, 8 AM label cut in half") << 1 << 8 * 56 - 1;
        QTest::newRow("day, 8 AM line at the edge") << 1 << 8 * 56;
        QTest::newRow("day, 8 AM line just above") << 1 << 8 * 56 + 3;
        QTest::newRow("week, 2 AM label cut") << 7 << 2 * 56 - 4;
        QTest::newRow("week, noon line just above") << 7 << 12 * 56 + 1;
    }

    void topHourLabelIsWhole()
    {
        QFETCH(int, days);
        QFETCH(int, scroll);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        auto *timeline = new TimelineWidget(ViewActionContext());
        timeline->setRange(day, days);
        // The scroll area takes ownership of the timeline, so the test doesn't delete it.
        area.setWidget(timeline);
        area.resize(900, 500);
        area.show();
        // The geometry and the scroll range are reliable only once the window has been shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.verticalScrollBar()->setValue(scroll);
        QCoreApplication::processEvents();
        const int H = timeline->effectiveHourHeight();
        QCOMPARE(H, 56);
        const QRect visible = timeline->visibleArea();
        // Also proves that the scroll bar accepted the value: a clamped position would make the
        // row test something else.
        QCOMPARE(visible.top(), scroll);

        const QList<QRect> labels = timeline->hourLabelRects();
        // Midnight has no label, so hour 1 sits at index 0. A hidden label keeps its place as a
        // null rectangle, which keeps index and hour in step.
        QCOMPARE(labels.size(), 23);
        bool firstSeen = false;
        for (int hour = 1; hour <= 23; ++hour) {
            const QRect &label = labels.at(hour - 1);
            const int line = hour * H;
            if (label.isNull()) {
                QVERIFY2(line < visible.top(), qPrintable(QString::number(hour)));
                continue;
            }
            QCOMPARE(label.size(), QSize(56, 16));
            // A label may move down by at most 8 pixels, from centred on its line to starting at
            // it.
            QVERIFY(label.top() >= line - 8 && label.top() <= line);
            // Only the first visible label has to be whole; one at the bottom edge may still be
            // cut.
            if (!firstSeen && label.intersects(visible)) {
                firstSeen = true;
                QVERIFY2(visible.contains(label), qPrintable(QStringLiteral("hour %1 at %2").arg(hour).arg(label.top())));
            }
        }
        QVERIFY(firstSeen);

        // Scrolling back repaints the moved label: the labels follow the new top.
        area.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QCOMPARE(timeline->hourLabelRects().at(0), QRect(0, H - 8, 56, 16));
    }

    void nowLineFollowsTheInjectedClock()
    {
        Timeline timeline;
        QDateTime now(day, QTime(10, 30), Qt::LocalTime);
        // The clock captures now by reference, so assigning to the variable moves the time without
        // setting the clock again.
        timeline.widget.setClock([&now] { return now; });
        // 10:30 is 630 minutes into the day, which gives y = 588. On the next day the current time
        // is outside the shown range and there is no line.
        QCOMPARE(timeline.widget.nowLineY(), std::optional<int>(56 * 630 / 60));
        now = QDateTime(day.addDays(1), QTime(10, 30), Qt::LocalTime);
        QCOMPARE(timeline.widget.nowLineY(), std::optional<int>());
    }

    void hourHeightStretchesAndFollowsTheSetting()
    {
        Timeline timeline;
        timeline.widget.setHourHeight(100);
        QCOMPARE(timeline.widget.sizeHint(), QSize(800, 2400));
        timeline.widget.resize(676, 2400);
        timeline.show({at(QStringLiteral("a"), QTime(1, 15), QTime(2, 0))});
        QCOMPARE(timeline.widget.boxes().at(0).rect.top(), 125);
        // Seconds are ignored: 01:15:59 maps to the same 125 as 01:15, where counting them would
        // give about 126.6.
        QCOMPARE(timeline.widget.minutesToY(QTime(1, 15, 59)), 125);
        // A widget taller than 24 hours stretches the hours.
        timeline.widget.resize(676, 4800);
        // 4800 pixels over 24 hours make 200 an hour, overriding the set 100, and the box at 01:15
        // moves from 125 to 250.
        QCOMPARE(timeline.widget.effectiveHourHeight(), 200);
        QCOMPARE(timeline.widget.boxes().at(0).rect.top(), 250);
    }

    void outsideTextAndColoursStayInert()
    {
        Timeline timeline(1200);
        Event rich = at(QStringLiteral("rich"), QTime(9, 0), QTime(10, 0));
        rich.title = QStringLiteral("<b>Lunch</b>");
        rich.color = QStringLiteral("not-a-colour");
        timeline.show({rich});
        const TimelineBox &box = timeline.widget.boxes().at(0);
        QCOMPARE(box.title, QStringLiteral("<b>Lunch</b>"));
        // An unreadable event colour falls back to this fixed default, not to the calendar's
        // colour given in show().
        QCOMPARE(box.color, QColor(QStringLiteral("#4285F4")));
    }

    void oddRecordsPaint()
    {
        Timeline timeline;
        QList<Event> events;
        events.append(at(QStringLiteral("backwards"), QTime(15, 0), QTime(14, 0)));
        Event untitled = at(QStringLiteral("untitled"), QTime(6, 0), QTime(7, 0));
        untitled.title.clear();
        events.append(untitled);
        Event longTitle = at(QStringLiteral("long"), QTime(6, 0), QTime(7, 0));
        longTitle.title = QString(10000, QLatin1Char('x'));
        events.append(longTitle);
        Event noEnd = timed(QStringLiteral("noend"), QDateTime(day, QTime(20, 0), Qt::LocalTime), std::nullopt);
        events.append(noEnd);
        // 500 events at the same time share 600 pixels, 1.2 for each. That is less than the 2
        // pixel gap, so a width computed without a lower bound would be negative.
        for (int i = 0; i < 500; ++i)
            events.append(at(QStringLiteral("crowd%1").arg(i), QTime(12, 0), QTime(13, 0)));
        timeline.show(events);
        render(timeline.widget);

        const QList<TimelineBox> &boxes = timeline.widget.boxes();
        // No record may be dropped, however odd: each one gets a box.
        QCOMPARE(boxes.size(), events.size());
        for (const TimelineBox &box : boxes) {
            QVERIFY(box.rect.width() >= 0);
            QVERIFY(box.rect.height() > 0);
            if (box.eventId == u"backwards") {  // drawn as an event without an end
                QVERIFY(!box.end.has_value());
                QCOMPARE(box.rect.top(), 15 * 56);
                QCOMPARE(box.rect.height(), titleHeight(timeline.widget) + 8);
            }
            if (box.eventId == u"long")
                QVERIFY(box.title.size() < 200);
        }
    }

    void layoutIsReusedUntilAnInputChanges()
    {
        Timeline timeline;
        timeline.show({at(QStringLiteral("a"), QTime(9, 0), QTime(10, 0))});
        // The address of the list's data stands for the layout: as long as it is unchanged, the
        // boxes weren't rebuilt. Selection only affects painting, so it must keep the layout,
        // while a new width must replace it.
        const TimelineBox *first = timeline.widget.boxes().constData();
        render(timeline.widget);
        render(timeline.widget);
        QCOMPARE(timeline.widget.boxes().constData(), first);  // no new layout for a repaint
        timeline.widget.setSelectedEventId(QStringLiteral("a"));
        QCOMPARE(timeline.widget.boxes().constData(), first);
        timeline.widget.resize(800, timeline.widget.height());
        QCOMPARE(timeline.widget.boxes().at(0).rect.width(), 800 - 76);
    }

    void dragPreviewPaints()
    {
        Timeline timeline;
        TimelineDragState drag;
        drag.mode = DragMode::Resizing;
        drag.eventId = QStringLiteral("a");
        drag.pressRect = QRect(68, 56 * 9, 600, 28);
        // The pressed box is 28 pixels high, or 30 minutes, and 45 minutes less would be 42 pixels
        // less, giving -14. The preview stops at 8 pixels instead.
        drag.minuteOffset = -45;
        QCOMPARE(timelineDragPreviewRect(drag, 56).height(), 8);
        // The state is set directly, without mouse events, and the widget has no event with this
        // id, so painting can't rely on finding one.
        timeline.widget.setDragState(drag);
        render(timeline.widget);
    }
};

// The test class is declared in a source file, so the output of moc has to be included after it,
// as the next line does.
CALENDAR_TEST_MAIN(TestDayTimeline)
#include "tst_dayview_timeline.moc"
