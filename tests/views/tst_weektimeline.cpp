/*
 * Drives a TimelineWidget without its surrounding view: events go in, and the tests read the
 * laid-out boxes, send pointer, wheel, key and drop events and catch the signals that come out. At
 * one pixel per minute a y coordinate is the minute of the day, and columns begin after a 64 px
 * gutter. A range is set before its data. Tests of kept or prepared layouts compare a widget that
 * has been through some changes with a fresh one given the same inputs, by box texts or pixel by
 * pixel. The last tests cover the fill helpers, against QPainter's own drawing, and dropped files.
 */
#include "support/machinezone.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "views/timelineboxes.h"
#include "views/timelinedrag.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Column 0 of most tests; at() counts its days from here, so day 1 is a Tuesday.
const QDate monday(2026, 3, 9);

// The title repeats the id, so a text check can name an event by its id. An end of std::nullopt
// means the event has none, which is not the same input as an end holding an invalid QDateTime;
// both are tried below.
Event timed(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end)
{
    Event event;
    event.id = id;
    event.calendarId = QStringLiteral("cal");
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    return event;
}

// Days outside 0 to 6 are allowed and reach the weeks around: at(-1, 9) is the Sunday before and
// at(7, 0) the midnight that ends the week.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(monday.addDays(day), QTime(hour, minute), Qt::LocalTime);
}

// A timeline of `days` columns `columnWidth` wide at one pixel per minute.
struct Timeline
{
    // The widget is sized so that the columns come out exactly: 64 + 7 * 120 = 904 px wide and 24
    // * 60 = 1440 px high by default. Column d then starts at 64 + d * columnWidth.
    explicit Timeline(int days = 7, int columnWidth = 120)
    {
        widget.setHourHeight(60);
        widget.resize(timelineGutterWidthForTest + days * columnWidth, 24 * 60);
        dayCount = days;
    }

    // The range goes first, so that the data is laid out for the week it belongs to. The three
    // empty arguments leave out the extras that these tests do not need.
    void setEvents(const QList<Event> &events)
    {
        widget.setRange(monday, dayCount);
        widget.setData(events, {}, {}, {});
    }

    // Must equal the width of the widget's own hour gutter, since the expected x coordinates are
    // worked out from it: x 63 is the gutter's last pixel and x 64 the first of column 0.
    static constexpr int timelineGutterWidthForTest = 64;
    TimelineWidget widget{ViewActionContext()};  // drops are not acted on here
    int dayCount = 7;
};

// A narrower widget for the change "size", a larger font for "font".
void resizeOrRefont(TimelineWidget &widget, const QString &change)
{
    // Another change name does nothing here, so callers can pass theirs without checking it. With
    // seven columns, 140 px less takes 20 px from each: 120 becomes 100.
    if (change == u"size")
        widget.resize(widget.width() - 140, widget.height());
    if (change == u"font") {
        QFont font = widget.font();
        font.setPointSize(font.pointSize() + 3);
        widget.setFont(font);
    }
}

// Delivers the event straight to the widget, within the call. `button` is the one that caused the
// event and `buttons` those held after it: a move has NoButton with the left one held, a release
// has the left one with none held.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Presses at `from`, moves to `to` in two steps and releases there.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The halfway point gives the widget a move to begin the drag with before the pointer reaches
    // its end. The signals are checked against the whole way, not the single steps.
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// `deltaY` is in the usual wheel units, 120 to a notch. The result tells whether the widget took
// the event or left it for a parent.
bool sendWheel(QWidget *widget, int deltaY, Qt::KeyboardModifiers modifiers)
{
    const QPointF pos(300, 300);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // Events are created accepted; without this the function would return true for a widget that
    // does nothing.
    event.setAccepted(false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Several boxes can share an id: the pieces of an event over midnight, or occurrences of a series.
// `occurrence` counts them from 0 in the order of boxes(). With no such box the result is a null
// rectangle.
QRect boxOf(const TimelineWidget &widget, const QString &id, int occurrence = 0)
{
    int seen = 0;
    for (const TimelineBox &box : widget.boxes()) {
        // The count goes up only on a matching id, because the right side of && is skipped for the
        // others.
        if (box.eventId == id && seen++ == occurrence)
            return box.rect;
    }
    return QRect();
}

// What the boxes show, for comparing two layouts.
QStringList shownBoxes(const TimelineWidget &widget)
{
    // One line per box with its id, place, size and both texts, so a difference in one of them, or
    // in the order of the boxes, makes two lists unequal.
    QStringList shown;
    for (const TimelineBox &box : widget.boxes()) {
        // The title and the time text go in together through the last arg(), so a percent sign and
        // digit in a title is not taken for a placeholder.
        shown.append(QStringLiteral("%1 %2,%3 %4x%5 %6 | %7")
                         .arg(box.eventId)
                         .arg(box.rect.x())
                         .arg(box.rect.y())
                         .arg(box.rect.width())
                         .arg(box.rect.height())
                         .arg(box.title, box.timeText));
    }
    return shown;
}

} // namespace

// A timeline of several columns on its own: geometry, boxes, and what pointer, wheel, keys and drops emit.
class TestWeekTimeline : public QObject
{
    Q_OBJECT

private slots:
    // Offsets snap to the nearest quarter of an hour: 7 px is under half a step and gives 0, 8
    // gives 15, and 68 px is 4.5 steps and a little, so 75. Day widths are what the gutter leaves,
    // divided: (1044 - 64) / 14 = 70.
    void geometry_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("snapped");
        QTest::newRow("7 days, just under half a step") << 7 << 904 << 7 << 120 << 0;
        QTest::newRow("7 days, half a step rounds up") << 7 << 904 << 8 << 120 << 15;
        QTest::newRow("upwards rounds away from zero") << 7 << 904 << -8 << 120 << -15;
        QTest::newRow("an hour and a bit") << 7 << 904 << 68 << 120 << 75;
        QTest::newRow("14 days") << 14 << 1044 << 22 << 70 << 15;
        // (800 - 64) / 3 is 245.33, rounded down to whole pixels.
        QTest::newRow("no room for columns") << 3 << 800 << 23 << 245 << 30;
    }

    void geometry()
    {
        QFETCH(int, days);
        QFETCH(int, width);
        QFETCH(int, dy);
        QFETCH(int, dayWidth);
        QFETCH(int, snapped);
        TimelineWidget widget{ViewActionContext()};
        widget.setHourHeight(60);
        widget.resize(width, 24 * 60);
        widget.setRange(monday, days);
        QCOMPARE(widget.dayWidth(), dayWidth);
        QCOMPARE(widget.snapMinuteOffset(dy), snapped);
        // Seconds are dropped: 9 * 60 + 30 = 570.
        QCOMPARE(widget.minutesToY(QTime(9, 30, 59)), 570);
        // A time is placed relative to the given day. After that day it is held at the bottom,
        // 1440; before it, at the top, 0; on the day itself it is its minute, 570.
        QCOMPARE(widget.dateTimeToY(at(1, 9, 30), monday), 24 * 60);
        QCOMPARE(widget.dateTimeToY(at(1, 9, 30), monday.addDays(2)), 0);
        QCOMPARE(widget.dateTimeToY(at(1, 9, 30), monday.addDays(1)), 570);
        QCOMPARE(widget.columnAt(63), -1);
        // The two sides differ: the gutter belongs to no column and gives -1, while a point beyond
        // the right edge counts as the last column.
        QCOMPARE(widget.columnAt(width + 500), days - 1);
    }

    // Four events make five boxes, since the one over midnight is cut in two. The boxes come
    // column by column, which is what the indexes below rely on.
    void boxesPerColumn()
    {
        Timeline t(14, 70);
        t.widget.setTimeFormat(QStringLiteral("HH:mm"));
        t.setEvents({timed(QStringLiteral("overnight"), at(0, 22), at(1, 2)),
                     timed(QStringLiteral("toMidnight"), at(2, 23), at(3, 0)),
                     timed(QStringLiteral("open"), at(4, 10), std::nullopt),
                     timed(QStringLiteral("short"), at(10, 9), at(10, 10))});
        const QList<TimelineBox> &boxes = t.widget.boxes();
        QCOMPARE(boxes.size(), 5);

        // 22:00–02:00 runs to the bottom of Monday and starts at the top of Tuesday.
        QCOMPARE(boxes.at(0).rect, QRect(64 + 4, 22 * 60, 62, 2 * 60));
        // A box begins 4 px into its column and is 8 px narrower: 70 - 8 = 62. Tuesday's column
        // starts at 64 + 70.
        QCOMPARE(boxes.at(1).rect, QRect(64 + 70 + 4, 0, 62, 2 * 60));
        // `start` stays the event's own start on both pieces, while `occurrenceStart` is where
        // this piece begins, here Tuesday's midnight.
        QCOMPARE(boxes.at(1).start, at(0, 22));
        QCOMPARE(boxes.at(1).occurrenceStart, at(1, 0));
        // Ending at midnight: one box, yet multi-day.
        QCOMPARE(boxes.at(2).eventId, QStringLiteral("toMidnight"));
        // bottom() is the last row inside the rectangle, one less than the end, hence the + 1.
        QCOMPARE(boxes.at(2).rect.bottom() + 1, 24 * 60);
        QCOMPARE(t.widget.multiDayEventIds(),
                 (QSet<QString>{QStringLiteral("overnight"), QStringLiteral("toMidnight")}));
        // No end: the smallest box at its start.
        QCOMPARE(boxes.at(3).rect.top(), 10 * 60);
        QVERIFY(boxes.at(3).rect.height() > 0 && boxes.at(3).rect.height() < 60);
        // Boxes 62 px wide have no time line.
        for (const TimelineBox &box : boxes)
            QVERIFY(box.timeText.isEmpty());

        // Wider columns show each box's own times, with days when it runs past midnight.
        Timeline wide(7, 200);
        wide.widget.setTimeFormat(QStringLiteral("HH:mm"));
        wide.setEvents({timed(QStringLiteral("overnight"), at(0, 22), at(1, 2))});
        // Both pieces carry the span of the whole event, so Tuesday's box, too, begins its text
        // with Monday 22:00.
        QCOMPARE(wide.widget.boxes().size(), 2);
        for (const TimelineBox &box : wide.widget.boxes())
            QCOMPARE(box.timeText, QStringLiteral("Mon 22:00 – Tue 02:00"));
    }

    // A box's time line shows whole times, with their AM/PM: a shorter form where the whole
    // one does not fit, never one cut short.
    void timeLineKeepsWholeTimes_data()
    {
        QTest::addColumn<int>("columnWidth");
        // 0 leaves the widget's own font in place.
        QTest::addColumn<int>("pointSize");
        QTest::newRow("wide") << 320 << 0;
        QTest::newRow("medium") << 200 << 0;
        QTest::newRow("narrow") << 120 << 0;
        QTest::newRow("wide, largest font") << 320 << 18;
        QTest::newRow("medium, largest font") << 200 << 18;
        QTest::newRow("narrow, largest font") << 120 << 18;
    }

    void timeLineKeepsWholeTimes()
    {
        QFETCH(int, columnWidth);
        QFETCH(int, pointSize);
        // Two columns, because the event runs over midnight; the box checked is the one on the
        // first day.
        Timeline t(2, columnWidth);
        if (pointSize > 0) {
            QFont font = t.widget.font();
            font.setPointSize(pointSize);
            t.widget.setFont(font);
        }
        t.widget.setTimeFormat(QStringLiteral("h:mm AP"));
        t.setEvents({timed(QStringLiteral("late"), at(0, 21, 30), at(1, 0, 30))});
        // From the longest form to the shortest: with days, without them, and the start alone.
        const QStringList forms{QStringLiteral("Mon 9:30 PM – Tue 12:30 AM"), QStringLiteral("9:30 PM – 12:30 AM"),
                                QStringLiteral("9:30 PM")};
        const TimelineBox &box = t.widget.boxes().at(0);
        QVERIFY(!box.timeText.isEmpty());
        // Apart from the three forms, the start alone may be elided at its end: "9:30…" passes
        // because "9:30 PM" begins with "9:30". A longer form cut short, such as "9:30 PM –…", is
        // no beginning of it and fails.
        QVERIFY2(forms.contains(box.timeText)
                     || (box.timeText.endsWith(QChar(0x2026)) && forms.last().startsWith(box.timeText.chopped(1))),
                 qPrintable(box.timeText));
    }

    // A box short of room shows its title first: the glyphs and the roomy insets give way
    // before the title is cut, the title is cut only at its end, and no box shows a lone "…".
    void narrowBoxesShowTheirTitleFirst_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("sideBySide");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("glyphs");
        QTest::newRow("week at 1024 px, 15 min, reminder") << 7 << 63 << 1 << 15 << "Pills" << true;
        QTest::newRow("week at 1024 px, 30 min") << 7 << 63 << 1 << 30 << "Team standup" << true;
        QTest::newRow("week at 1024 px, two side by side") << 7 << 63 << 2 << 30 << "Early breakfast" << false;
        QTest::newRow("week at 1024 px, two side by side, glyphs") << 7 << 63 << 2 << 15 << "Pills" << true;
        QTest::newRow("week at 1366 px, three side by side") << 7 << 100 << 3 << 30 << "Early breakfast" << true;
        QTest::newRow("week, roomy") << 7 << 200 << 1 << 60 << "Team standup" << true;
        QTest::newRow("14 days, very narrow") << 14 << 30 << 1 << 30 << "Dentist" << true;
        // Two boxes share a 20 px column here, so there may be no room for even one letter. An
        // empty title is then accepted, a lone ellipsis is not.
        QTest::newRow("14 days, too narrow for a letter") << 14 << 20 << 2 << 30 << "Dentist" << true;
        QTest::newRow("day, six side by side") << 1 << 400 << 6 << 90 << "Design review" << true;
        QTest::newRow("day, nine side by side") << 1 << 300 << 9 << 90 << "Lunch" << true;
        QTest::newRow("day, roomy") << 1 << 600 << 1 << 90 << "Design review" << true;
    }

    void narrowBoxesShowTheirTitleFirst()
    {
        QFETCH(int, days);
        QFETCH(int, columnWidth);
        QFETCH(int, sideBySide);
        QFETCH(int, minutes);
        QFETCH(QString, title);
        QFETCH(bool, glyphs);
        Timeline t(days, columnWidth);
        QList<Event> events;
        // Events with the same start and length all overlap, which forces them side by side: three
        // of them split a column into three boxes.
        for (int i = 0; i < sideBySide; ++i) {
            Event event = timed(QStringLiteral("e%1").arg(i), at(0, 8), at(0, 8).addSecs(60 * minutes));
            event.title = title;
            if (glyphs) {
                // A reminder and a pending sync state are what bring up the two glyphs that
                // compete with the title for room.
                event.reminders.append(Reminder{});
                event.syncStatus = SyncStatus::Pending;
            }
            events.append(event);
        }
        t.widget.setRange(monday, days);
        t.widget.setData(events, {}, {}, {QStringLiteral("cal")});
        const QList<TimelineBox> &boxes = t.widget.boxes();
        QCOMPARE(boxes.size(), sideBySide);

        // The style must be the one the widget uses for this number of days, as the insets below
        // are read from it: one column has the day style, more have the week style.
        const TimelineBoxStyle style = days == 1 ? TimelineBoxStyle::day(false) : TimelineBoxStyle::week(false);
        // The fonts are derived from the widget's font, so the widths measured here are those of
        // the text in the boxes.
        const TimelineBoxFonts fonts = TimelineBoxFonts::fromWidgetFont(t.widget.font());
        const QFontMetrics metrics(fonts.title);
        const QFontMetrics icons(fonts.icon);
        const QString ellipsis(QChar(0x2026));
        // The room that has to be enough for a useful title: the whole of it, or its first three
        // letters with an ellipsis and 1 px to spare, whichever is narrower. A short title can
        // thus ask for less than its cut form would.
        const int wanted = std::min(metrics.horizontalAdvance(title),
                                    metrics.horizontalAdvance(title.left(3)) + metrics.horizontalAdvance(ellipsis) + 1);
        const int glyphRoom = glyphs ? icons.horizontalAdvance(QChar(reminderGlyph))
                                           + icons.horizontalAdvance(QChar(pendingGlyph)) + 8
                                     : 0;
        for (const TimelineBox &box : boxes) {
            const QString shown = box.title;
            const QString letters = shown.endsWith(ellipsis) ? shown.chopped(1) : shown;
            // Three outcomes pass: no title, the whole title, or a beginning of it followed by an
            // ellipsis. A title cut at its start or in its middle fails.
            QVERIFY2(shown.isEmpty() || shown == title || (shown.endsWith(ellipsis) && title.startsWith(letters)),
                     qPrintable(shown));
            // For a lone ellipsis the letters are empty, so it fails here, as does an ellipsis
            // after nothing but spaces.
            QVERIFY2(shown.isEmpty() || !letters.trimmed().isEmpty(), qPrintable(shown));
            QVERIFY2(!box.timeText.startsWith(ellipsis), qPrintable(box.timeText));
            const bool wantedLettersShown = shown == title || letters.size() >= 3;
            // The room a title has once everything else gave way: 2 px from the bar and the edge.
            const int room = box.rect.width() - style.barWidth - 4;
            // Two thresholds: from `wanted` on, three letters or the whole title are required;
            // with room for the first letter and an ellipsis, something must show; below that an
            // empty title is fine.
            if (room >= wanted)
                QVERIFY2(wantedLettersShown,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(box.rect.width())));
            else if (room > metrics.horizontalAdvance(title.left(1)) + metrics.horizontalAdvance(ellipsis))
                QVERIFY2(!shown.isEmpty(), qPrintable(QString::number(box.rect.width())));
            // A glyph may take room only after the title has its letters.
            if (box.reminderGlyphAt || box.pendingGlyphAt)
                QVERIFY2(wantedLettersShown, qPrintable(shown));
            if (!shown.isEmpty())
                QVERIFY(box.rect.contains(box.titleRect));
            // Where everything fits, the box is as it always was: roomy insets and both glyphs.
            if (box.rect.width() - style.textWidthInset - glyphRoom >= metrics.horizontalAdvance(title)) {
                QCOMPARE(shown, title);
                QCOMPARE(box.titleRect.left(), box.rect.left() + style.textLeft);
                QCOMPARE(box.reminderGlyphAt.has_value(), glyphs);
                QCOMPARE(box.pendingGlyphAt.has_value(), glyphs);
            }
        }
    }

    void drags_data()
    {
        QTest::addColumn<QPoint>("offset");  // pointer movement from the middle of the box
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("dayDelta");
        QTest::addColumn<int>("minuteOffset");
        // A column is 120 px wide and the day offset is rounded: 312 / 120 = 2.6 gives 3, 288 /
        // 120 = 2.4 gives 2.
        QTest::newRow("2.6 columns right") << QPoint(312, 0) << true << 3 << 0;
        QTest::newRow("2.4 columns right, 30 min down") << QPoint(288, 30) << true << 2 << 30;
        // The event starts in column 1 and the last column is 6, so 5 is the most it can move to
        // the right. To the left it stops at column 0, a delta of -1.
        QTest::newRow("past the last column") << QPoint(2000, 0) << true << 5 << 0;
        QTest::newRow("before the first column") << QPoint(-2000, -61) << true << -1 << -60;
        // Four pixels round to no column and no minutes, so the drag leaves the event where it was
        // and counts as a click.
        QTest::newRow("only sideways past the threshold") << QPoint(4, 0) << false << 0 << 0;
        QTest::newRow("within the threshold") << QPoint(3, 3) << false << 0 << 0;
    }

    void drags()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, moves);
        QFETCH(int, dayDelta);
        QFETCH(int, minuteOffset);
        Timeline t;
        t.setEvents({timed(QStringLiteral("talk"), at(1, 9), at(1, 11))});
        QSignalSpy moved(&t.widget, &TimelineWidget::eventMoveRequested);
        QSignalSpy selected(&t.widget, &TimelineWidget::eventSelected);
        // The middle of a two-hour box is 60 px from its lower edge, so the press takes hold of
        // the body and not of the resize edge.
        const QPoint from = boxOf(t.widget, QStringLiteral("talk")).center();
        drag(&t.widget, from, from + offset);
        // The release must end the drag in each case, whether it became a move or a click.
        QCOMPARE(t.widget.dragState().mode, DragMode::None);
        if (!moves) {
            // A drag that ends where it began (or nearly) is a click.
            QCOMPARE(moved.count(), 0);
            QCOMPARE(selected.count(), 1);
            QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("talk"));
            return;
        }
        QCOMPARE(selected.count(), 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("talk"));
        // The signal carries the id, the start of the box that was pressed, the offset in days and
        // the offset in minutes. It reports the change wanted rather than a new start.
        QCOMPARE(moved.at(0).at(1).toDateTime(), at(1, 9));
        QCOMPARE(moved.at(0).at(2).toInt(), dayDelta);
        QCOMPARE(moved.at(0).at(3).toInt(), minuteOffset);
    }

    void resizeFromTheBottomEdge()
    {
        Timeline t;
        t.setEvents({timed(QStringLiteral("talk"), at(1, 9), at(1, 10)), timed(QStringLiteral("open"), at(2, 9), {})});
        QSignalSpy resized(&t.widget, &TimelineWidget::eventResizeRequested);
        QSignalSpy moved(&t.widget, &TimelineWidget::eventMoveRequested);
        const QRect box = boxOf(t.widget, QStringLiteral("talk"));
        // Two pixels above the last row is within the strip that resizes instead of moving.
        const QPoint edge(box.center().x(), box.bottom() - 2);
        // A resize stays in its column whatever the pointer does sideways.
        drag(&t.widget, edge, edge + QPoint(300, 37));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(resized.count(), 1);
        QCOMPARE(resized.at(0).at(1).toDateTime(), at(1, 9));
        // 37 px are 2.47 steps of a quarter of an hour, so two steps, 30 minutes. The 300 px
        // sideways, 2.5 columns, add nothing.
        QCOMPARE(resized.at(0).at(2).toInt(), 30);
        // Back to nothing: no signal.
        drag(&t.widget, edge, edge + QPoint(0, 5));
        QCOMPARE(resized.count(), 1);
    }

    // A box of an event over midnight moves the whole event, from either day's piece and from its
    // edge too: a piece's edge is not the event's end, so nothing resizes.
    void multiDayBoxesMoveWhole()
    {
        Timeline t;
        t.setEvents({timed(QStringLiteral("overnight"), at(0, 22), at(1, 2)),
                     timed(QStringLiteral("toMidnight"), at(2, 23), at(3, 0))});
        QSignalSpy moved(&t.widget, &TimelineWidget::eventMoveRequested);
        QSignalSpy resized(&t.widget, &TimelineWidget::eventResizeRequested);
        QSignalSpy selected(&t.widget, &TimelineWidget::eventSelected);
        // A copy, so the drags in the loop cannot change the list being walked.
        const QList<TimelineBox> boxes = t.widget.boxes();
        for (const TimelineBox &box : boxes) {
            // 130 px to the right round to one column of 120, and 60 px down are an hour.
            drag(&t.widget, box.rect.center(), box.rect.center() + QPoint(130, 60));
            // The second drag starts one pixel above the bottom, where a box of a single day would
            // resize. It goes straight down by 61 px, which snaps to 60 minutes. For a box that
            // ends at midnight it leaves the widget and still counts.
            drag(&t.widget, QPoint(box.rect.center().x(), box.rect.bottom() - 1),
                 QPoint(box.rect.center().x(), box.rect.bottom() + 60));
        }
        QCOMPARE(resized.count(), 0);
        QCOMPARE(moved.count(), 2 * boxes.size());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            for (int k = 0; k < 2; ++k) {
                // Each box was dragged twice, so drag k of box i is signal 2 * i + k; k = 0 is the
                // one with the sideways step.
                const QList<QVariant> &move = moved.at(2 * i + k);
                QCOMPARE(move.at(0).toString(), boxes.at(i).eventId);
                // The start reported is that of the whole event, so dragging Tuesday's piece still
                // names Monday 22:00.
                QCOMPARE(move.at(1).toDateTime(), boxes.at(i).start);
                QCOMPARE(move.at(2).toInt(), k == 0 ? 1 : 0);
                QCOMPARE(move.at(3).toInt(), 60);
            }
        }
        QCOMPARE(t.widget.dragState().mode, DragMode::None);
        // Clicking still selects.
        const QRect tuesday = boxOf(t.widget, QStringLiteral("overnight"), 1);
        selected.clear();
        sendMouse(&t.widget, QEvent::MouseButtonPress, tuesday.center(), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&t.widget, QEvent::MouseButtonRelease, tuesday.center(), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("overnight"));
        QCOMPARE(selected.at(0).at(1).toDateTime(), at(0, 22));
        // The selection comes with the pressed piece's rectangle in screen coordinates, although
        // the start beside it is Monday's.
        QCOMPARE(selected.at(0).at(2).toRect(), QRect(t.widget.mapToGlobal(tuesday.topLeft()), tuesday.size()));
    }

    // Occurrences of one series share their id: a drag reports the pressed box's own start.
    void dragActsOnThePressedOccurrence_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("hour");
        QTest::newRow("twice a day, second box") << 7 << 120 << 2 << 15;
        QTest::newRow("twice a day, first box") << 7 << 120 << 2 << 9;
        QTest::newRow("14 days, column 10") << 14 << 70 << 10 << 15;
    }

    void dragActsOnThePressedOccurrence()
    {
        QFETCH(int, days);
        QFETCH(int, columnWidth);
        QFETCH(int, column);
        QFETCH(int, hour);
        Timeline t(days, columnWidth);
        QList<Event> series;
        for (int d = 0; d < days; ++d) {
            // Both daily occurrences have the same id, so the start in the signal is the one thing
            // that tells which box was dragged.
            series.append(timed(QStringLiteral("pills"), at(d, 9), at(d, 9, 30)));
            series.append(timed(QStringLiteral("pills"), at(d, 15), at(d, 15, 30)));
        }
        t.setEvents(series);
        QSignalSpy moved(&t.widget, &TimelineWidget::eventMoveRequested);
        const int R = t.widget.columnWidth();
        // The middle of the column, ten minutes into a box that is 30 px high, which keeps the
        // press clear of the lower edge.
        const QPoint from(64 + R * column + R / 2, hour * 60 + 10);
        drag(&t.widget, from, from + QPoint(R, 45));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(1).toDateTime(), at(column, hour));
        // One column to the right, or none from the last column, where the move would be held
        // back.
        QCOMPARE(moved.at(0).at(2).toInt(), column + 1 < days ? 1 : 0);
        // 45 px are exactly three steps, so no rounding is involved.
        QCOMPARE(moved.at(0).at(3).toInt(), 45);
    }

    // Each column is handed only the occurrences that touch its date: exactly those `clipToDay`
    // keeps for that date, at the edges too.
    void columnsGetTheOccurrencesTheirDayClips()
    {
        // The same span as a timed event would have, but marked all-day, so it must not appear in
        // a column.
        Event allDay = timed(QStringLiteral("all-day"), at(1, 0), at(2, 0));
        allDay.isAllDay = true;
        // The times sit on and around the day borders: ends and starts at midnight, no length, an
        // end before the start, missing and invalid times, and events that begin or end outside
        // the week.
        const QList<Event> events = {
            timed(QStringLiteral("inside"), at(0, 9), at(0, 10)),
            timed(QStringLiteral("overnight"), at(1, 22), at(2, 2)),
            timed(QStringLiteral("three days"), at(2, 12), at(4, 12)),
            timed(QStringLiteral("ends at midnight"), at(3, 23), at(4, 0)),
            timed(QStringLiteral("starts at midnight"), at(5, 0), at(5, 1)),
            timed(QStringLiteral("no end"), at(5, 8), std::nullopt),
            timed(QStringLiteral("zero length at midnight"), at(6, 0), at(6, 0)),
            timed(QStringLiteral("end before start"), at(6, 10), at(6, 9)),
            timed(QStringLiteral("invalid end"), at(6, 11), QDateTime()),
            timed(QStringLiteral("invalid start"), QDateTime(), at(6, 12)),
            timed(QStringLiteral("before the week"), at(-1, 9), at(-1, 10)),
            timed(QStringLiteral("into the week"), at(-1, 20), at(0, 1)),
            timed(QStringLiteral("out of the week"), at(6, 23), at(7, 3)),
            timed(QStringLiteral("after the week"), at(7, 0), at(7, 1)),
            timed(QStringLiteral("over the whole week"), at(-2, 0), at(9, 0)),
            allDay,
        };
        // One list per day, holding indexes into `events`, so the occurrences themselves are not
        // repeated for a day.
        const QList<QList<qsizetype>> perDay = timedOccurrencesPerDay(events, monday, 7);
        QCOMPARE(perDay.size(), 7);
        for (int d = 0; d < 7; ++d) {
            QList<qsizetype> expected;
            for (qsizetype i = 0; i < events.size(); ++i) {
                // The expected list is built the slow way, by trying every event on each day.
                // clipToDay() is asked about timed events only, so the all-day one is sorted out
                // first.
                if (!events.at(i).isAllDay && clipToDay(events.at(i), monday.addDays(d)))
                    expected.append(i);
            }
            // The order counts as well: within a day the indexes must rise as they do in `events`.
            QCOMPARE(perDay.at(d), expected);
        }

        // And the widget's boxes are those columns' layouts.
        Timeline timeline;
        timeline.setEvents(events);
        QStringList shown;
        // A later piece of an event has an `occurrenceStart` at its own day's midnight, so the
        // date names the box's column.
        for (const TimelineBox &box : timeline.widget.boxes())
            shown.append(box.occurrenceStart.date().toString(Qt::ISODate) + QLatin1Char(' ') + box.eventId);
        QStringList expected;
        for (int d = 0; d < 7; ++d) {
            for (const qsizetype i : perDay.at(d))
                expected.append(monday.addDays(d).toString(Qt::ISODate) + QLatin1Char(' ') + events.at(i).id);
        }
        // Boxes may be ordered by time within a column while `perDay` follows the input; sorting
        // both compares what is there and how often, not the order.
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }

    // Going back to a week shown a moment ago shows what a fresh layout of that load shows: the
    // same boxes for the same load, the new texts for a load that changed, and the boxes where
    // the machine's clock now puts the same instants after a move to another zone.
    void goingBackShowsWhatTheLoadHolds()
    {
        MachineZone machine("Europe/Berlin");
        // Fixed in UTC, so the instants stay the same when the zone changes and only their place
        // in the day moves: 08:00 UTC is 09:00 in Berlin and 04:00 in New York on this date.
        const QDateTime nine(monday.addDays(2), QTime(8, 0), Qt::UTC);
        QList<Event> week = {timed(QStringLiteral("standup"), nine, nine.addSecs(3600)),
                             timed(QStringLiteral("review"), nine.addSecs(1800), nine.addSecs(7200))};
        const QList<Event> nextWeek = {timed(QStringLiteral("later"), nine.addDays(7), nine.addDays(7).addSecs(600))};
        Timeline timeline;
        TimelineWidget &widget = timeline.widget;
        // Goes to a week as a user's step would, range and then data, on the one widget whose
        // earlier weeks are being tested.
        const auto show = [&widget](const QDate &start, const QList<Event> &events) {
            widget.setRange(start, 7);
            widget.setData(events, {}, {}, {});
            return shownBoxes(widget);
        };
        // The reference: a new widget of the same size, with nothing kept from before, laid out in
        // the zone that is set at the time of the call.
        const auto fresh = [](const QList<Event> &events) {
            Timeline other;
            other.setEvents(events);
            return shownBoxes(other.widget);
        };
        const QStringList first = show(monday, week);
        QCOMPARE(first.size(), 2);
        show(monday.addDays(7), nextWeek);
        // The week in between makes this a return to the first one and not a second setData() on
        // the week shown.
        QCOMPARE(show(monday, week), first);

        week[0].title = QStringLiteral("renamed");
        show(monday.addDays(7), nextWeek);
        const QStringList renamed = show(monday, week);
        QCOMPARE(renamed, fresh(week));
        // Equality with the fresh layout is not enough on its own; the list must also differ from
        // the first, or the change would not have reached the boxes.
        QVERIFY(renamed != first);

        // The other week is shown before the zone changes, so the return is the first time this
        // week is laid out under the new zone.
        show(monday.addDays(7), nextWeek);
        machine.set("America/New_York");
        const QStringList moved = show(monday, week);
        QCOMPARE(moved, fresh(week));
        // The standup moves from y 540 to y 240.
        QVERIFY(moved != renamed);
    }

    // A week laid out ahead shows nothing until it is set, and then what a fresh layout of the
    // data set shows, whatever changed in between: nothing, the size, the font, the data (another
    // load of the week) or the machine's zone.
    void preparedWeekShowsWhatAFreshLayoutShows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("next");  // the prepared week's Monday
        QTest::addColumn<QDate>("busy");  // its day that holds the events
        const QByteArray berlin("Europe/Berlin");
        const QDate nextWeek = monday.addDays(7);
        QTest::newRow("nothing") << QString() << berlin << nextWeek << nextWeek.addDays(2);
        QTest::newRow("size") << QStringLiteral("size") << berlin << nextWeek << nextWeek.addDays(2);
        QTest::newRow("font") << QStringLiteral("font") << berlin << nextWeek << nextWeek.addDays(2);
        QTest::newRow("another load") << QStringLiteral("load") << berlin << nextWeek << nextWeek.addDays(2);
        QTest::newRow("zone") << QStringLiteral("zone") << berlin << nextWeek << nextWeek.addDays(2);
        // Weeks that hold a clock change, the events on the change day itself.
        QTest::newRow("spring day, Berlin") << QString() << berlin << QDate(2026, 3, 23) << QDate(2026, 3, 29);
        // The clocks go back on this Sunday, so the day holding the events has 25 hours.
        QTest::newRow("autumn day, New York")
            << QString() << QByteArray("America/New_York") << QDate(2026, 10, 26) << QDate(2026, 11, 1);
        QTest::newRow("autumn day, Auckland")
            << QString() << QByteArray("Pacific/Auckland") << QDate(2026, 3, 30) << QDate(2026, 4, 5);
        // On this Sunday the clocks go from midnight straight to 01:00, so the day has no 00:00 to
        // measure from.
        QTest::newRow("midnight skipped, Santiago")
            << QString() << QByteArray("America/Santiago") << QDate(2026, 8, 31) << QDate(2026, 9, 6);
    }

    void preparedWeekShowsWhatAFreshLayoutShows()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, next);
        QFETCH(QDate, busy);
        MachineZone machine(zone);
        const QDateTime nine(monday.addDays(9), QTime(8, 0), Qt::UTC);
        // Wednesday of the week shown, one week before `nine`, so the shown week has a box of its
        // own that the preparation could disturb.
        const QList<Event> week = {timed(QStringLiteral("here"), nine.addDays(-7), nine.addDays(-7).addSecs(3600))};
        // From local noon, which every day has: about 01:30, 02:30 and 13:30 on clocks that do not change.
        const QDateTime early = QDateTime(busy, QTime(12, 0)).addSecs(-(10 * 3600 + 1800));
        // The offsets are elapsed seconds, so a clock change shifts the local times. In the Berlin
        // spring row the first event starts at 00:30, and "review" runs from 01:00 to 03:30,
        // across the skipped hour.
        QList<Event> nextWeek = {timed(QStringLiteral("standup"), early, early.addSecs(3600)),
                                 timed(QStringLiteral("review"), early.addSecs(1800), early.addSecs(7200)),
                                 timed(QStringLiteral("late"), early.addSecs(12 * 3600), early.addSecs(14 * 3600))};
        Timeline timeline;
        TimelineWidget &widget = timeline.widget;
        widget.show();
        timeline.setEvents(week);
        const QStringList shown = shownBoxes(widget);
        QCOMPARE(shown.size(), 1);

        // Preparing must leave no trace on the screen: the start date and the boxes read
        // afterwards are still those of the current week.
        widget.prepareLayout(next, nextWeek, {}, {}, {});
        QCOMPARE(widget.startDate(), monday);
        QCOMPARE(shownBoxes(widget), shown);

        resizeOrRefont(widget, change);
        // The rename comes after the preparation, so the data set below is no longer the data that
        // was laid out ahead.
        if (change == u"load")
            nextWeek[1].title = QStringLiteral("renamed");
        if (change == u"zone")
            machine.set("America/New_York");
        // The same range and data as prepared, unless the row changed something. This is the step
        // at which the prepared layout may be used.
        widget.setRange(next, 7);
        widget.setData(nextWeek, {}, {}, {});
        const QStringList prepared = shownBoxes(widget);

        TimelineWidget fresh{ViewActionContext()};
        fresh.setHourHeight(60);
        // Size and font are taken from the widget after the change, so both layouts start from the
        // same inputs.
        fresh.resize(widget.size());
        fresh.setFont(widget.font());
        fresh.setRange(next, 7);
        fresh.setData(nextWeek, {}, {}, {});
        // Without the count, two empty lists would pass as equal.
        QCOMPARE(prepared.size(), 3);
        QCOMPARE(prepared, shownBoxes(fresh));
    }

    // A week prepared ahead is painted as a fresh widget set to it paints itself, whatever
    // changed between the preparation and the step; the picture painted ahead is drawn only
    // when nothing the paint reads has changed.
    void preparedWeekPaintsWhatAFreshWidgetPaints_data()
    {
        QTest::addColumn<QString>("change");
        // Whether the last paint is expected to use the picture made ahead. The pixels must match
        // either way.
        QTest::addColumn<bool>("drawsAhead");
        QTest::addColumn<int>("days");
        QTest::newRow("nothing") << QString() << true << 7;
        QTest::newRow("nothing, one day") << QString() << true << 1;
        QTest::newRow("nothing, three days") << QString() << true << 3;
        QTest::newRow("now line moved, one day") << QStringLiteral("now") << false << 1;
        QTest::newRow("prepared before the first paint") << QStringLiteral("first paint") << true << 7;
        QTest::newRow("selection") << QStringLiteral("selection") << false << 7;
        QTest::newRow("now line moved") << QStringLiteral("now") << false << 7;
        QTest::newRow("next day") << QStringLiteral("day") << false << 7;
        QTest::newRow("dark palette") << QStringLiteral("palette") << false << 7;
        QTest::newRow("size") << QStringLiteral("size") << false << 7;
        QTest::newRow("font") << QStringLiteral("font") << false << 7;
        QTest::newRow("working hours") << QStringLiteral("hours") << false << 7;
        QTest::newRow("clock format") << QStringLiteral("clock") << false << 7;
        QTest::newRow("zone") << QStringLiteral("zone") << false << 7;
    }

    void preparedWeekPaintsWhatAFreshWidgetPaints()
    {
        QFETCH(QString, change);
        QFETCH(bool, drawsAhead);
        QFETCH(int, days);
        MachineZone machine("Europe/Berlin");
        const QDate next = monday.addDays(days);
        // The third day of a range, or its only day when there is one: min(2, 0) = 0.
        const int busy = std::min(2, days - 1);  // the day of the events and of the clock
        // 10:17 on the busy day of the range to come, so the now line crosses the prepared picture
        // and a later clock makes that picture out of date.
        QDateTime clock(next.addDays(busy), QTime(10, 17), Qt::LocalTime);
        // Holds `clock` by reference: changing the variable moves the time for the widget and the
        // fresh one alike.
        const auto now = [&clock] { return clock; };
        const QList<Event> week = {timed(QStringLiteral("here"), at(1, 9), at(1, 10))};
        const auto nextAt = [next, busy](int hour, int minute = 0) {
            return QDateTime(next.addDays(busy), QTime(hour, minute), Qt::LocalTime);
        };
        // The first two events overlap between 9:30 and 10:00 and share the column's width; "late"
        // runs to 01:00 and is cut at midnight; the last has no end.
        const QList<Event> nextWeek = {timed(QStringLiteral("standup"), nextAt(9), nextAt(10)),
                                       timed(QStringLiteral("review"), nextAt(9, 30), nextAt(11)),
                                       timed(QStringLiteral("late"), nextAt(21), nextAt(21).addSecs(4 * 3600)),
                                       timed(QStringLiteral("no end"), nextAt(14), std::nullopt)};
        Timeline timeline(days);
        TimelineWidget &widget = timeline.widget;
        // Clock and selection are set before the preparation, because the picture painted ahead
        // depends on both.
        widget.setClock(now);
        widget.setSelectedEventId(QStringLiteral("standup"));
        // Painted only by the grabs: the window's own paints go to a device of their own.
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.show();
        timeline.setEvents(week);
        // A first paint before the preparation. The "first paint" row leaves it out and paints
        // only after prepareLayout().
        if (change != u"first paint")
            widget.grab();
        widget.prepareLayout(next, nextWeek, {}, {}, {});
        if (change == u"first paint") {
            // Painted ahead at idle once the device is known.
            widget.grab();
            // Lets the work that waits for the event loop run, so the picture exists before the
            // step.
            QCoreApplication::processEvents();
        }

        if (change == u"selection")
            widget.setSelectedEventId(QStringLiteral("review"));
        if (change == u"now")
            clock = clock.addSecs(20 * 60);
        if (change == u"day")
            clock = clock.addDays(1);
        if (change == u"palette") {
            QPalette dark = widget.palette();
            dark.setColor(QPalette::Base, QColor(30, 30, 34));
            dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
            dark.setColor(QPalette::Highlight, QColor(90, 140, 250));
            widget.setPalette(dark);
        }
        resizeOrRefont(widget, change);
        if (change == u"hours")
            widget.setWorkingHours(7, 19);
        if (change == u"clock")
            widget.setTimeFormat(QStringLiteral("HH:mm"));
        if (change == u"zone")
            machine.set("America/New_York");
        widget.setRange(next, days);
        widget.setData(nextWeek, {}, {}, {});
        // Earlier grabs may have drawn pictures too, so only the difference made by the last one
        // is looked at.
        const int drawnBefore = widget.picturesDrawn();
        const QImage shown = widget.grab().toImage();
        const int drawn = widget.picturesDrawn() - drawnBefore;

        // The fresh widget gets each setting that a row may have changed. One left out would make
        // the pictures differ for a reason that has nothing to do with the preparation.
        TimelineWidget fresh{ViewActionContext()};
        fresh.setHourHeight(60);
        fresh.resize(widget.size());
        fresh.setFont(widget.font());
        fresh.setPalette(widget.palette());
        fresh.setWorkingHours(widget.workdayStart(), widget.workdayEnd());
        // The widget is given a format only in the clock row, so the other one here has to be the
        // format it starts with.
        fresh.setTimeFormat(change == u"clock" ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
        fresh.setClock(now);
        fresh.setSelectedEventId(widget.selectedEventId());
        fresh.setRange(next, days);
        fresh.setData(nextWeek, {}, {}, {});
        const QImage expected = fresh.grab().toImage();
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown == expected);
        // The pictures are equal whether the widget drew the one made ahead or painted anew, so
        // this counter is what tells the two apart.
        QCOMPARE(drawn, drawsAhead ? 1 : 0);
    }

    void clicksAndDoubleClicks()
    {
        Timeline t;
        t.setEvents({timed(QStringLiteral("talk"), at(1, 9), at(1, 10))});
        QSignalSpy selected(&t.widget, &TimelineWidget::eventSelected);
        QSignalSpy activated(&t.widget, &TimelineWidget::eventActivated);
        QSignalSpy slot(&t.widget, &TimelineWidget::emptySlotActivated);

        // Empty space clears the selection.
        sendMouse(&t.widget, QEvent::MouseButtonPress, QPoint(500, 700), Qt::LeftButton, Qt::LeftButton);
        // The point is in column 3, since (500 - 64) / 120 is 3.6, at 11:40, where no event lies.
        sendMouse(&t.widget, QEvent::MouseButtonRelease, QPoint(500, 700), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(selected.count(), 1);
        // A cleared selection is told by the same signal, with an empty id and an invalid
        // rectangle.
        QVERIFY(selected.at(0).at(0).toString().isEmpty());
        QVERIFY(!selected.at(0).at(2).toRect().isValid());

        const QPoint onBox = boxOf(t.widget, QStringLiteral("talk")).center();
        sendMouse(&t.widget, QEvent::MouseButtonDblClick, onBox, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(activated.count(), 1);
        // Column 3 (Thursday) at 14:52 gives 14:45; the gutter gives nothing.
        sendMouse(&t.widget, QEvent::MouseButtonDblClick, QPoint(64 + 3 * 120 + 5, 14 * 60 + 52), Qt::LeftButton,
                  Qt::LeftButton);
        // x 40 lies inside the 64 px gutter, so the signal count stays at one.
        sendMouse(&t.widget, QEvent::MouseButtonDblClick, QPoint(40, 600), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(slot.count(), 1);
        QCOMPARE(slot.at(0).at(0).toDate(), monday.addDays(3));
        QCOMPARE(slot.at(0).at(1).toTime(), QTime(14, 45));
        // Points outside the day are held inside it: above the top gives 00:00, and below the
        // bottom the last quarter of an hour, 23:45, not the next midnight.
        QCOMPARE(timelinePointerTime(-5, 60), QTime(0, 0));
        QCOMPARE(timelinePointerTime(24 * 60 + 100, 60), QTime(23, 45));
    }

    void controlWheelZooms()
    {
        Timeline t;
        QSignalSpy zoom(&t.widget, &TimelineWidget::zoomRequested);
        QVERIFY(sendWheel(&t.widget, 100, Qt::ControlModifier));   // below a notch: consumed, nothing
        QVERIFY(sendWheel(&t.widget, -240, Qt::ControlModifier));
        QVERIFY(!sendWheel(&t.widget, 240, Qt::NoModifier));       // left to the scroll area
        QCOMPARE(zoom.count(), 1);
        // Two notches of 120 in the negative direction. The 100 from before is not carried over,
        // as 100 - 240 = -140 would make a single notch.
        QCOMPARE(zoom.at(0).at(0).toInt(), -2);
    }

    // Tab steps by occurrence: the series' second occurrence is a stop of its own.
    void tabPassesARepeatingSeries()
    {
        Timeline t;
        t.setEvents({timed(QStringLiteral("series"), at(0, 9), at(0, 10)),
                     timed(QStringLiteral("a"), at(0, 10), at(0, 11)),
                     timed(QStringLiteral("series"), at(0, 11), at(0, 12)),
                     timed(QStringLiteral("b"), at(0, 12), at(0, 13))});
        t.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.widget));
        t.widget.activateWindow();
        t.widget.setFocus();
        QSignalSpy focused(&t.widget, &TimelineWidget::eventFocused);
        QSignalSpy selected(&t.widget, &TimelineWidget::eventSelected);
        // The view answers eventFocused by setting the selection, which must keep the occurrence.
        connect(&t.widget, &TimelineWidget::eventFocused, &t.widget, &TimelineWidget::setSelectedEventId);
        QStringList ids;
        // Five presses for four occurrences: the fifth wraps from the last back to the first.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(&t.widget, Qt::Key_Tab);
            // Taking the entry out leaves the spy empty for the next press, so each id belongs to
            // the key just sent.
            ids.append(focused.takeLast().at(0).toString());
        }
        QCOMPARE(ids, (QStringList{QStringLiteral("series"), QStringLiteral("a"), QStringLiteral("series"),
                                   QStringLiteral("b"), QStringLiteral("series")}));
        // The id alone cannot tell the two series boxes apart; the start shows that the wrap
        // reached the one at 9:00.
        QCOMPARE(t.widget.focusedOccurrenceStart(), at(0, 9));
        QTest::keyClick(&t.widget, Qt::Key_Up);        // wraps back to b
        QTest::keyClick(&t.widget, Qt::Key_Backtab);   // the series at 11:00
        QCOMPARE(focused.takeLast().at(0).toString(), QStringLiteral("series"));
        QCOMPARE(t.widget.focusedOccurrenceStart(), at(0, 11));

        QTest::keyClick(&t.widget, Qt::Key_Return);
        // A single selection up to here: Return made it, and the steps with Tab and the arrow key
        // only moved the focus.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(1).toDateTime(), at(0, 11));
        const QRect second = boxOf(t.widget, QStringLiteral("series"), 1);
        QCOMPARE(selected.at(0).at(2).toRect(), QRect(t.widget.mapToGlobal(second.topLeft()), second.size()));

        // Another selection from outside starts over at that event.
        t.widget.setSelectedEventId(QStringLiteral("a"));
        // Counted from "a" at 10:00, Down leads to the series at 11:00. Had the focus stayed on
        // the 11:00 box, it would have gone on to b at 12:00.
        QTest::keyClick(&t.widget, Qt::Key_Down);
        QCOMPARE(t.widget.focusedOccurrenceStart(), at(0, 11));
    }

    // A box filled from its corner rows matches the rounded outline pixel for pixel: narrow and
    // wide, short and tall, opaque and translucent, at odd offsets, translated and clipped.
    // A week laid out and painted ahead in one zone and shown after a move to another of the
    // same offsets (London's and Lisbon's clocks go back together) names the passes of the
    // repeated hour as the zone shown names them, in its boxes and its paint.
    void preparedWeekNamesTheRepeatedHourInTheZoneShown()
    {
        MachineZone machine("Europe/London");
        const QDate shownMonday(2027, 10, 18);
        const QDate next(2027, 10, 25);  // its Sunday repeats the hour from 01:00
        // 00:30 UTC is 1:30 on summer time, half an hour before the clocks go back at 01:00 UTC.
        const QDateTime firstPass(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC);
        // A fixed day outside both weeks, so no now line appears and the real time has no say in
        // the pictures.
        const auto now = [] { return QDateTime(QDate(2027, 10, 1), QTime(10, 0), Qt::UTC); };
        const QList<Event> shownWeek = {timed(QStringLiteral("here"), QDateTime(shownMonday, QTime(9, 0), Qt::LocalTime),
                                              QDateTime(shownMonday, QTime(10, 0), Qt::LocalTime))};
        // From the first pass's 1:30 to 3:00, after the second.
        const QList<Event> nextWeek = {timed(QStringLiteral("repeated"), firstPass, firstPass.addSecs(9000))};
        Timeline timeline;
        TimelineWidget &widget = timeline.widget;
        widget.setClock(now);
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.show();
        widget.setRange(shownMonday, 7);
        widget.setData(shownWeek, {}, {}, {});
        // Paints once before the preparation, as in the test above, so that the next week can be
        // painted ahead.
        widget.grab();
        widget.prepareLayout(next, nextWeek, {}, {}, {});

        // The offsets are equal in both zones, so the boxes keep their places and only the zone's
        // name in the texts differs. Comparing offsets would not notice this move.
        machine.set("Europe/Lisbon");
        widget.setRange(next, 7);
        widget.setData(nextWeek, {}, {}, {});
        const QStringList boxes = shownBoxes(widget);
        const QImage shown = widget.grab().toImage();

        TimelineWidget fresh{ViewActionContext()};
        fresh.setHourHeight(60);
        fresh.resize(widget.size());
        fresh.setClock(now);
        fresh.setRange(next, 7);
        fresh.setData(nextWeek, {}, {}, {});
        QCOMPARE(boxes, shownBoxes(fresh));
        // Makes sure that a zone name is shown at all; two layouts without one would also be
        // equal.
        QVERIFY2(boxes.join(u' ').contains(u"WEST"), qPrintable(boxes.join(u' ')));
        QVERIFY(shown == fresh.grab().toImage());
    }

    // The corners have a radius of 4, so the sizes go around 8: narrower or lower than two
    // corners, exactly two, and one pixel more. An empty clip means no clipping.
    void roundedBoxesMatchTheOutline_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("clip");
        const QColor opaque(QStringLiteral("#0B8043"));
        const QColor translucent(66, 133, 244, 96);
        const QColor faint(213, 0, 0, 28);
        QTest::newRow("bar 3 x 8") << QRect(5, 7, 3, 8) << opaque << QPoint() << QRect();
        QTest::newRow("bar 3 x 90") << QRect(5, 7, 3, 90) << opaque << QPoint() << QRect();
        QTest::newRow("1 wide") << QRect(2, 3, 1, 30) << translucent << QPoint() << QRect();
        QTest::newRow("7 wide") << QRect(11, 3, 7, 30) << translucent << QPoint() << QRect();
        QTest::newRow("8 x 8") << QRect(11, 3, 8, 8) << translucent << QPoint() << QRect();
        QTest::newRow("9 x 9") << QRect(11, 3, 9, 9) << faint << QPoint() << QRect();
        QTest::newRow("short, outline") << QRect(11, 3, 60, 7) << translucent << QPoint() << QRect();
        QTest::newRow("wide and tall") << QRect(13, 17, 117, 203) << translucent << QPoint() << QRect();
        QTest::newRow("wider than a template") << QRect(3, 17, 203, 40) << opaque << QPoint() << QRect();
        QTest::newRow("translated") << QRect(13, 17, 57, 43) << faint << QPoint(7, 31) << QRect();
        // The clip covers y 10 to 21 while the box starts at 17, so it cuts through the box just
        // below its top rows.
        QTest::newRow("clipped") << QRect(13, 17, 57, 43) << translucent << QPoint() << QRect(20, 10, 30, 12);
    }

    void roundedBoxesMatchTheOutline()
    {
        QFETCH(QRect, rect);
        QFETCH(QColor, color);
        QFETCH(QPoint, offset);
        QFETCH(QRect, clip);
        // A striped background, so a wrong blend shows.
        QImage background(240, 260, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < background.height(); ++y) {
            for (int x = 0; x < background.width(); ++x)
                background.setPixel(x, y, (x + y) % 3 ? qRgb(250, 250, 250) : qRgb(40, 90, 200));
        }
        // Paints the same box on the same background in two ways: with drawRoundedRect() as the
        // reference, or with fillRoundedBox().
        const auto paint = [&](bool outline) {
            QImage image = background;
            QPainter painter(&image);
            // Pixels on the corner curve are partly covered, so smoothing has to be on for both
            // ways to blend them.
            painter.setRenderHint(QPainter::Antialiasing);
            // Comes before the clip, which is given in the painter's coordinates and so moves
            // along with the box.
            painter.translate(offset);
            if (!clip.isNull())
                painter.setClipRect(clip);
            // A pen would add a stroke around the reference that the plain fill does not have.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            if (outline)
                painter.drawRoundedRect(rect, 4, 4);
            else
                fillRoundedBox(painter, rect, color);
            return image;
        };
        QCOMPARE(paint(false), paint(true));
    }

    // The grid's tall translucent bands, filled in bands of rows, match one fill pixel for pixel,
    // also translated, clipped through a band's edge, and under a scale (which takes the one fill).
    void translucentBandsMatchOneFill()
    {
        struct Case
        {
            QRect rect;
            QColor color;
            QTransform transform;
            QRect clip;
        };
        const QColor shade(30, 30, 30, 18);
        // Includes heights of 64 and 65 rows, a shift upwards by 9 px, a clip that starts and ends
        // inside the rectangle, an opaque colour and a scale. Under a vertical scale of 1.25 the
        // edge of a band can fall inside a pixel, where two smoothed fills would leave a seam.
        const QList<Case> cases = {
            {QRect(10, 0, 90, 250), shade, {}, {}},
            {QRect(3, 5, 31, 64), QColor(66, 133, 244, 96), {}, {}},
            {QRect(3, 5, 31, 65), QColor(66, 133, 244, 96), {}, {}},
            {QRect(0, 11, 120, 229), QColor(66, 133, 244, 20), QTransform::fromTranslate(7, -9), {}},
            {QRect(0, 11, 120, 229), shade, {}, QRect(5, 60, 40, 90)},
            {QRect(0, 11, 120, 229), QColor(11, 128, 67), {}, {}},
            {QRect(4, 4, 60, 200), shade, QTransform::fromScale(1.5, 1.25), {}},
        };
        QImage background(240, 260, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < background.height(); ++y) {
            for (int x = 0; x < background.width(); ++x)
                background.setPixel(x, y, (x + 2 * y) % 5 ? qRgb(250, 250, 250) : qRgb(40, 90, 200));
        }
        // With a translucent colour, a row filled twice comes out darker and a row left out stays
        // bare, so bands that overlap or leave a gap show up in the comparison.
        for (const Case &c : cases) {
            const auto paint = [&](bool banded) {
                QImage image = background;
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(c.transform);
                // Set after the transform, so the clip is in the same coordinates as the
                // rectangle.
                if (!c.clip.isNull())
                    painter.setClipRect(c.clip);
                if (banded)
                    fillTranslucentRect(painter, c.rect, c.color);
                else
                    painter.fillRect(c.rect, c.color);
                return image;
            };
            QVERIFY2(paint(true) == paint(false), qPrintable(QStringLiteral("rect %1,%2 %3x%4")
                                                                 .arg(c.rect.x())
                                                                 .arg(c.rect.y())
                                                                 .arg(c.rect.width())
                                                                 .arg(c.rect.height())));
        }
    }

    void icsDropsGoThroughThePort()
    {
        // Drop events reach a widget only during a real drag; the handler is called directly.
        struct DropTarget : TimelineWidget
        {
            DropTarget() : TimelineWidget(ViewActionContext()) {}
            // dropEvent() is protected; the derived class opens it to the test and changes nothing
            // else.
            void drop(QDropEvent *event) { dropEvent(event); }
        } target;
        QTemporaryDir folder;
        // The ending is in capitals to show that its case does not matter. No file is created, the
        // path is all that is passed on.
        const QString path = folder.filePath(QStringLiteral("invite.ICS"));
        QMimeData mime;
        // Of the two files only the calendar one may reach the port.
        mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(folder.filePath(QStringLiteral("notes.txt")))});
        QStringList imported;
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so an accepted event afterwards means that the handler took it.
        drop.setAccepted(false);

        // formsPort() gives access to a port shared beyond this test, so its content is kept here
        // and put back below.
        const FormsPort saved = formsPort();
        // With no import function to call, the drop has to be left unaccepted.
        formsPort().importIcs = nullptr;
        target.drop(&drop);
        QVERIFY(!drop.isAccepted());
        formsPort().importIcs = [&imported](const QStringList &paths) { imported += paths; };
        QDropEvent again(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        again.setAccepted(false);
        target.drop(&again);
        // Put back before the last checks: a failing one returns at once, and the function set
        // above refers to the local `imported`.
        formsPort() = saved;
        QCOMPARE(imported, QStringList{path});
        QVERIFY(again.isAccepted());
    }
};

CALENDAR_TEST_MAIN(TestWeekTimeline)
#include "tst_weektimeline.moc"
