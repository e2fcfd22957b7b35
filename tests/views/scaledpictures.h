#pragma once

#include "support/machinezone.h"
#include "views/monthgridwidget.h"
#include "views/timelinewidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <type_traits>

// Pictures painted ahead at a fractional scale factor (set by the test's environment): where a
// view sits at a fraction of a device pixel, a paint shades the pixels at its edges otherwise than
// a picture of its own, so a step draws no picture there and paints what a fresh view paints.
// Where the view falls on whole device pixels, the picture is drawn and is the paint's to the
// pixel.
namespace ScaledPictures {

inline Event timed(const QString &id, const QDateTime &start, int minutes)
{
    Event event;
    event.id = id;
    event.calendarId = QStringLiteral("cal");
    event.title = QStringLiteral("Planning with the team %1").arg(id);
    event.startTime = start;
    event.endTime = start.addSecs(60 * minutes);
    return event;
}

// The week's events: overlapping boxes, a tall one and a short one, on every day.
inline QList<Event> weekEvents(const QDate &monday)
{
    QList<Event> events;
    for (int day = 0; day < 7; ++day) {
        const QDateTime morning(monday.addDays(day), QTime(9, 15), Qt::LocalTime);
        events.append(timed(QStringLiteral("a%1").arg(day), morning, 75));
        events.append(timed(QStringLiteral("b%1").arg(day), morning.addSecs(1800), 40));
        events.append(timed(QStringLiteral("c%1").arg(day), morning.addSecs(5 * 3600 + 600), 25));
    }
    return events;
}

// A parent that holds one view at `offset`, so that its paint lands where the view lies on the
// window's device.
template<typename View>
struct Placed
{
    explicit Placed(const QPoint &offset, const QSize &size)
    {
        view.move(offset);
        view.resize(size);
        parent.resize(size + QSize(2 * offset.x(), 2 * offset.y()));
        // Painted only by the grabs: the window's own paints go to a device of their own.
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.show();
    }

    static View *made(QWidget *parent)
    {
        if constexpr (std::is_same_v<View, TimelineWidget>)
            return new TimelineWidget(ViewActionContext(), parent);
        else
            return new View(parent);
    }

    QWidget parent;
    View &view = *made(&parent);  // owned by the parent
};

inline void preparedWeekPaintsAsAFreshOne(const QPoint &offset, bool drawsAhead)
{
    MachineZone machine("Europe/Berlin");
    const QDate monday(2026, 3, 9);
    const QDate next = monday.addDays(7);
    const auto now = [next] { return QDateTime(next.addDays(2), QTime(11, 17), Qt::LocalTime); };
    const QSize size(64 + 7 * 120, 24 * 60);
    const auto setUp = [&now](TimelineWidget &timeline) {
        timeline.setHourHeight(60);
        timeline.setClock(now);
        timeline.setSelectedEventId(QStringLiteral("a2"));
    };
    const QList<Event> nextWeek = weekEvents(next);

    Placed<TimelineWidget> stepped(offset, size);
    setUp(stepped.view);
    stepped.view.setRange(monday, 7);
    stepped.view.setData(weekEvents(monday), {}, {}, {});
    stepped.parent.grab();
    stepped.view.prepareLayout(next, nextWeek, {}, {}, {});
    QCoreApplication::processEvents();
    stepped.view.setRange(next, 7);
    stepped.view.setData(nextWeek, {}, {}, {});
    const int drawnBefore = stepped.view.picturesDrawn();
    const QImage shown = stepped.parent.grab().toImage();
    const int drawn = stepped.view.picturesDrawn() - drawnBefore;

    Placed<TimelineWidget> fresh(offset, size);
    setUp(fresh.view);
    fresh.view.setRange(next, 7);
    fresh.view.setData(nextWeek, {}, {}, {});
    const QImage expected = fresh.parent.grab().toImage();
    QVERIFY(qApp->devicePixelRatio() != qRound(qApp->devicePixelRatio()));
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
    QCOMPARE(drawn, drawsAhead ? 1 : 0);
}

inline void preparedMonthPaintsAsAFreshOne(const QPoint &offset, bool drawsAhead)
{
    MachineZone machine("Europe/Berlin");
    const QDate march(2026, 3, 11);
    const QDate april(2026, 4, 15);
    const auto today = [april] { return april.addDays(1); };
    const QSize size(7 * 120, 600);
    QList<Event> nextMonth;
    for (int day = 0; day < 30; day += 2)
        nextMonth += weekEvents(QDate(2026, 4, 1).addDays(day)).mid(0, 3);

    Placed<MonthGridWidget> stepped(offset, size);
    stepped.view.setClock(today);
    stepped.view.setData(march, weekEvents(QDate(2026, 3, 9)), {}, {}, {});
    stepped.parent.grab();
    stepped.view.prepare(april, nextMonth, {}, {}, {});
    QCoreApplication::processEvents();
    stepped.view.setData(april, nextMonth, {}, {}, {});
    const int drawnBefore = stepped.view.picturesDrawn();
    const QImage shown = stepped.parent.grab().toImage();
    const int drawn = stepped.view.picturesDrawn() - drawnBefore;

    Placed<MonthGridWidget> fresh(offset, size);
    fresh.view.setClock(today);
    fresh.view.setData(april, nextMonth, {}, {}, {});
    const QImage expected = fresh.parent.grab().toImage();
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
    QCOMPARE(drawn, drawsAhead ? 1 : 0);
}

} // namespace ScaledPictures

// The week timeline and the month grid stepped to what they prepared ahead, at the scale factor
// the test program's environment sets.
class TestScaledPictures : public QObject
{
    Q_OBJECT

private slots:
    void preparedWeekPaintsAsAFreshOne_data() { rows(); }
    void preparedWeekPaintsAsAFreshOne()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, drawsAhead);
        ScaledPictures::preparedWeekPaintsAsAFreshOne(offset, drawsAhead);
    }
    void preparedMonthPaintsAsAFreshOne_data() { rows(); }
    void preparedMonthPaintsAsAFreshOne()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, drawsAhead);
        ScaledPictures::preparedMonthPaintsAsAFreshOne(offset, drawsAhead);
    }

private:
    static void rows()
    {
        QTest::addColumn<QPoint>("offset");  // of the view in its window
        QTest::addColumn<bool>("drawsAhead");
        QTest::newRow("at a fraction of a device pixel") << QPoint(3, 5) << false;
        QTest::newRow("on whole device pixels") << QPoint(4, 8) << true;
    }
};
