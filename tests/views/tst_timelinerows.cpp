// The rows of the day and week timelines are wall-clock times, also on the days the clocks change:
// a drag or a resize lands at the wall time of the row it was dropped on, and events that share
// rows stand side by side, through the mouse on the views as the window builds them.
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "storage/eventrepository.h"
#include "support/machinezone.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/dayview.h"
#include "views/formsport.h"
#include "views/timelinewidget.h"
#include "views/weekview.h"
#include "dayviewtestdata.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimeZone>

#include <memory>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Presses at `from`, moves there in two steps with the button held and releases at `to`.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

QList<QRect> boxesOf(const TimelineWidget *timeline, const QString &id)
{
    QList<QRect> rects;
    for (const TimelineBox &box : timeline->boxes()) {
        if (box.eventId == id)
            rects.append(box.rect);
    }
    return rects;
}

} // namespace

class TestTimelineRows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        window.reset();
        fixture.reset();
        machineZone.reset();
    }

    void dropLandsOnItsRow_data();
    void dropLandsOnItsRow();
    void sharedRowsStandSideBySide_data();
    void sharedRowsStandSideBySide();
    void newEventAtItsRow_data();
    void newEventAtItsRow();
    void boxesSharingAnInstantStandApart_data();
    void boxesSharingAnInstantStandApart();

private:
    // The machine in `zoneId`, a state over a fresh database and the day view (or the week view)
    // of `date` in a shown window.
    TimelineWidget *showView(const QByteArray &zoneId, const QDate &date, bool week)
    {
        machineZone = std::make_unique<MachineZone>(zoneId);
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        if (!fixture->initialized)
            return nullptr;
        window = std::make_unique<QMainWindow>();
        TimelineWidget *timeline = nullptr;
        if (week) {
            auto *view = new WeekView(state->navigation, state->occurrences, state->viewSettings, state->selection,
                                      state->weather, SessionParts::actions(state), true);
            window->setCentralWidget(view);
            view->setDate(date);
            timeline = view->timeline();
        } else {
            auto *view = new DayView(state->occurrences, state->viewSettings, state->selection,
                                     SessionParts::actions(state));
            window->setCentralWidget(view);
            view->setDate(date);
            timeline = view->timeline();
        }
        window->resize(1100, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return timeline;
    }

    std::unique_ptr<MachineZone> machineZone;
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    std::unique_ptr<QMainWindow> window;
};

void TestTimelineRows::dropLandsOnItsRow_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("resize");     // the end dragged, else the whole box
    QTest::addColumn<QDateTime>("start"); // the event as stored
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QTime>("from");      // the row of the pressed edge: the start's, or the end's
    QTest::addColumn<QTime>("row");       // the row it is dropped on
    QTest::addColumn<QDateTime>("newStart");
    QTest::addColumn<QDateTime>("newEnd");

    const QByteArray newYork("America/New_York");
    const QByteArray berlin("Europe/Berlin");
    for (const bool week : {false, true}) {
        const auto name = [week](const char *what) {
            return QByteArray(week ? "week view, " : "day view, ") + what;
        };
        // 14 Mar 2027: New York goes from 02:00 EST to 03:00 EDT.
        QTest::newRow(name("New York spring, to 03:30"))
            << newYork << QDate(2027, 3, 14) << false << utc(2027, 3, 14, 5, 30) << utc(2027, 3, 14, 6, 0)
            << QTime(0, 30) << QTime(3, 30) << utc(2027, 3, 14, 7, 30) << utc(2027, 3, 14, 8, 0);
        QTest::newRow(name("New York spring, onto the skipped 02:30"))
            << newYork << QDate(2027, 3, 14) << false << utc(2027, 3, 14, 5, 30) << utc(2027, 3, 14, 6, 0)
            << QTime(0, 30) << QTime(2, 30) << utc(2027, 3, 14, 7, 30) << utc(2027, 3, 14, 8, 0);
        QTest::newRow(name("New York spring, end to 04:00"))
            << newYork << QDate(2027, 3, 14) << true << utc(2027, 3, 14, 5, 0) << utc(2027, 3, 14, 6, 0)
            << QTime(1, 0) << QTime(4, 0) << utc(2027, 3, 14, 5, 0) << utc(2027, 3, 14, 8, 0);
        // 7 Nov 2027: New York goes back from 02:00 EDT to 01:00 EST.
        QTest::newRow(name("New York autumn, to 02:30"))
            << newYork << QDate(2027, 11, 7) << false << utc(2027, 11, 7, 4, 30) << utc(2027, 11, 7, 5, 0)
            << QTime(0, 30) << QTime(2, 30) << utc(2027, 11, 7, 7, 30) << utc(2027, 11, 7, 8, 0);
        QTest::newRow(name("New York autumn, end to 03:00"))
            << newYork << QDate(2027, 11, 7) << true << utc(2027, 11, 7, 4, 0) << utc(2027, 11, 7, 5, 0)
            << QTime(1, 0) << QTime(3, 0) << utc(2027, 11, 7, 4, 0) << utc(2027, 11, 7, 8, 0);
        // The later 01:30 moved down an hour is at 02:30 EST; the end of an event that ends where
        // the clock goes back (01:00 EST after 01:59 EDT) is the 02:00 row.
        QTest::newRow(name("New York autumn, from the later 01:30"))
            << newYork << QDate(2027, 11, 7) << false << utc(2027, 11, 7, 6, 30) << utc(2027, 11, 7, 7, 0)
            << QTime(1, 30) << QTime(2, 30) << utc(2027, 11, 7, 7, 30) << utc(2027, 11, 7, 8, 0);
        QTest::newRow(name("New York autumn, end at the change to 02:30"))
            << newYork << QDate(2027, 11, 7) << true << utc(2027, 11, 7, 5, 0) << utc(2027, 11, 7, 6, 0)
            << QTime(2, 0) << QTime(2, 30) << utc(2027, 11, 7, 5, 0) << utc(2027, 11, 7, 7, 30);
        QTest::newRow(name("New York ordinary, to 03:30"))
            << newYork << QDate(2027, 3, 10) << false << utc(2027, 3, 10, 5, 30) << utc(2027, 3, 10, 6, 0)
            << QTime(0, 30) << QTime(3, 30) << utc(2027, 3, 10, 8, 30) << utc(2027, 3, 10, 9, 0);
        QTest::newRow(name("New York ordinary, end to 03:00"))
            << newYork << QDate(2027, 3, 10) << true << utc(2027, 3, 10, 5, 0) << utc(2027, 3, 10, 6, 0)
            << QTime(1, 0) << QTime(3, 0) << utc(2027, 3, 10, 5, 0) << utc(2027, 3, 10, 8, 0);
        // 28 Mar 2027: Berlin goes from 02:00 CET to 03:00 CEST; 31 Oct back from 03:00 CEST to 02:00 CET.
        QTest::newRow(name("Berlin spring, to 03:30"))
            << berlin << QDate(2027, 3, 28) << false << utc(2027, 3, 27, 23, 30) << utc(2027, 3, 28, 0, 0)
            << QTime(0, 30) << QTime(3, 30) << utc(2027, 3, 28, 1, 30) << utc(2027, 3, 28, 2, 0);
        QTest::newRow(name("Berlin autumn, to 03:30"))
            << berlin << QDate(2027, 10, 31) << false << utc(2027, 10, 30, 22, 30) << utc(2027, 10, 30, 23, 0)
            << QTime(0, 30) << QTime(3, 30) << utc(2027, 10, 31, 2, 30) << utc(2027, 10, 31, 3, 0);
        QTest::newRow(name("Berlin autumn, end to 04:00"))
            << berlin << QDate(2027, 10, 31) << true << utc(2027, 10, 30, 22, 0) << utc(2027, 10, 30, 23, 0)
            << QTime(1, 0) << QTime(4, 0) << utc(2027, 10, 30, 22, 0) << utc(2027, 10, 31, 3, 0);
        QTest::newRow(name("Berlin ordinary, to 03:30"))
            << berlin << QDate(2027, 10, 27) << false << utc(2027, 10, 26, 22, 30) << utc(2027, 10, 26, 23, 0)
            << QTime(0, 30) << QTime(3, 30) << utc(2027, 10, 27, 1, 30) << utc(2027, 10, 27, 2, 0);
    }
}

// An event dragged with the mouse from its row to another one, or its end dragged to another
// row: the stored start (or end) is the wall time of that row, read as every other wall time is.
void TestTimelineRows::dropLandsOnItsRow()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(bool, resize);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QTime, from);
    QFETCH(QTime, row);
    QFETCH(QDateTime, newStart);
    QFETCH(QDateTime, newEnd);
    const bool week = QByteArray(QTest::currentDataTag()).startsWith("week");
    TimelineWidget *timeline = showView(zone, date, week);
    QVERIFY(timeline);
    QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("talk"), start, end)}));
    const QList<QRect> boxes = boxesOf(timeline, QStringLiteral("talk"));
    QCOMPARE(boxes.size(), 1);
    const QRect box = boxes.first();
    // The pressed edge is on the row it names.
    const int edge = resize ? box.bottom() + 1 : box.top();
    QCOMPARE(edge, timeline->minutesToY(from));

    const QPoint press(box.center().x(), resize ? box.bottom() - 1 : box.top() + 3);
    const QPoint release = press + QPoint(0, timeline->minutesToY(row) - edge);
    QSignalSpy written(state->events, &EventRepository::eventsChanged);
    drag(timeline, press, release);
    QVERIFY(!written.isEmpty() || written.wait(2000));
    const Event stored = *state->events->getById(QStringLiteral("talk"));
    QCOMPARE(stored.startTime.toUTC(), newStart);
    QCOMPARE(stored.endTime->toUTC(), newEnd);
}

void TestTimelineRows::sharedRowsStandSideBySide_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");  // each 30 minutes long
    QTest::addColumn<bool>("shareRows");

    const QByteArray newYork("America/New_York");
    const QByteArray berlin("Europe/Berlin");
    for (const bool week : {false, true}) {
        const auto name = [week](const char *what) {
            return QByteArray(week ? "week view, " : "day view, ") + what;
        };
        QTest::newRow(name("New York, 01:30 EDT and 01:30 EST"))
            << newYork << QDate(2027, 11, 7) << utc(2027, 11, 7, 5, 30) << utc(2027, 11, 7, 6, 30) << true;
        QTest::newRow(name("New York, 01:00 EDT and 01:15 EST"))
            << newYork << QDate(2027, 11, 7) << utc(2027, 11, 7, 5, 0) << utc(2027, 11, 7, 6, 15) << true;
        QTest::newRow(name("New York, 00:30 EDT and 01:30 EST"))
            << newYork << QDate(2027, 11, 7) << utc(2027, 11, 7, 4, 30) << utc(2027, 11, 7, 6, 30) << false;
        QTest::newRow(name("Berlin, 02:30 CEST and 02:30 CET"))
            << berlin << QDate(2027, 10, 31) << utc(2027, 10, 31, 0, 30) << utc(2027, 10, 31, 1, 30) << true;
        QTest::newRow(name("Berlin ordinary, 02:30 and 03:30"))
            << berlin << QDate(2027, 10, 27) << utc(2027, 10, 27, 0, 30) << utc(2027, 10, 27, 1, 30) << false;
    }
}

// Two events in the rows of an hour the clock repeats are drawn side by side, each on the rows of
// its wall times; events on rows of their own keep the column's width.
void TestTimelineRows::sharedRowsStandSideBySide()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(bool, shareRows);
    const bool week = QByteArray(QTest::currentDataTag()).startsWith("week");
    TimelineWidget *timeline = showView(zone, date, week);
    QVERIFY(timeline);
    QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("first"), first, first.addSecs(1800)),
                    storedEvent(QStringLiteral("second"), second, second.addSecs(1800))}));
    const QList<QRect> a = boxesOf(timeline, QStringLiteral("first"));
    const QList<QRect> b = boxesOf(timeline, QStringLiteral("second"));
    QCOMPARE(a.size(), 1);
    QCOMPARE(b.size(), 1);
    // Each box begins on the row of its start's wall time.
    QCOMPARE(a.first().top(), timeline->minutesToY(first.toLocalTime().time()));
    QCOMPARE(b.first().top(), timeline->minutesToY(second.toLocalTime().time()));
    QVERIFY2(!a.first().intersects(b.first()),
             qPrintable(QStringLiteral("%1 over %2").arg(QDebug::toString(a.first()), QDebug::toString(b.first()))));
    if (shareRows)
        QVERIFY(a.first().right() < b.first().left() || b.first().right() < a.first().left());
    else
        QCOMPARE(a.first().width(), b.first().width());
    QCOMPARE(a.first().width() < timeline->columnWidth() / 2 + 1, shareRows);
}

void TestTimelineRows::newEventAtItsRow_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("row");
    QTest::addColumn<QDateTime>("start");
    for (const bool week : {false, true}) {
        const auto name = [week](const char *what) {
            return QByteArray(week ? "week view, " : "day view, ") + what;
        };
        QTest::newRow(name("Berlin autumn, the repeated 02:30"))
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << QTime(2, 30) << utc(2027, 10, 31, 0, 30);
        QTest::newRow(name("New York autumn, the repeated 01:30"))
            << QByteArray("America/New_York") << QDate(2027, 11, 7) << QTime(1, 30) << utc(2027, 11, 7, 5, 30);
        QTest::newRow(name("New York spring, the skipped 02:30"))
            << QByteArray("America/New_York") << QDate(2027, 3, 14) << QTime(2, 30) << utc(2027, 3, 14, 7, 30);
        QTest::newRow(name("Berlin ordinary, 02:30"))
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 27) << QTime(2, 30) << utc(2027, 10, 27, 0, 30);
    }
}

// A double click on an empty row asks for a new event at that row's wall time, an hour long.
void TestTimelineRows::newEventAtItsRow()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, row);
    QFETCH(QDateTime, start);
    const bool week = QByteArray(QTest::currentDataTag()).startsWith("week");
    TimelineWidget *timeline = showView(zone, date, week);
    QVERIFY(timeline);
    const FormsPort saved = formsPort();
    QList<QDateTime> asked;
    formsPort().newEvent = [&asked](const QDateTime &from, const QDateTime &to, bool) { asked = {from, to}; };
    const int column = int(timeline->startDate().daysTo(date));
    const QPoint at(64 + timeline->columnWidth() * column + timeline->columnWidth() / 2, timeline->minutesToY(row) + 2);
    QTest::mouseDClick(timeline, Qt::LeftButton, Qt::NoModifier, at);
    formsPort() = saved;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).toUTC(), start);
    QCOMPARE(asked.at(1).toUTC(), start.addSecs(3600));
}

void TestTimelineRows::boxesSharingAnInstantStandApart_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("first");  // "first" and the series' occurrence, an hour each
    QTest::addColumn<QDateTime>("second"); // an hour long
    QTest::addColumn<QString>("pressed");

    for (const bool week : {false, true}) {
        for (const char *pressed : {"first", "second"}) {
            const auto name = [&](const char *what) {
                return QByteArray(week ? "week view, " : "day view, ") + what + ", " + pressed + " dragged";
            };
            // 7 Nov 2027: 01:30 EDT to 01:30 EST crosses the change; the second starts at 01:30 EST.
            QTest::newRow(name("New York autumn"))
                << QDate(2027, 11, 7) << utc(2027, 11, 7, 5, 30) << utc(2027, 11, 7, 6, 30) << QString::fromLatin1(pressed);
            QTest::newRow(name("New York ordinary"))
                << QDate(2027, 11, 10) << utc(2027, 11, 10, 6, 30) << utc(2027, 11, 10, 6, 30)
                << QString::fromLatin1(pressed);
        }
    }
}

// Occurrences that share an instant are drawn side by side, each from the row of its start and at
// least down to the last row it reaches, also where the clock goes back within one of them; a
// drag from where a box shows its title moves that box's event.
void TestTimelineRows::boxesSharingAnInstantStandApart()
{
    QFETCH(QDate, date);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(QString, pressed);
    const bool week = QByteArray(QTest::currentDataTag()).startsWith("week");
    TimelineWidget *timeline = showView("America/New_York", date, week);
    QVERIFY(timeline);
    // Daily at 01:30 New York time from six days before: on the day, at the first 01:30.
    const QDateTime seriesStart =
        QDateTime(date.addDays(-6), QTime(1, 30), QTimeZone(QByteArrayLiteral("America/New_York"))).toUTC();
    Event series = storedEvent(QStringLiteral("series"), seriesStart, seriesStart.addSecs(3600));
    series.recurrenceRule = QStringLiteral("FREQ=DAILY");
    series.timezone = QStringLiteral("America/New_York");
    QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("first"), first, first.addSecs(3600)), series,
                                 storedEvent(QStringLiteral("second"), second, second.addSecs(3600))}));

    const QStringList ids{QStringLiteral("first"), QStringLiteral("series"), QStringLiteral("second")};
    QHash<QString, QRect> boxes;
    for (const TimelineBox &box : timeline->boxes()) {
        if (box.occurrenceStart.toLocalTime().date() == date) {
            QVERIFY2(!boxes.contains(box.eventId), qPrintable(box.eventId));
            boxes.insert(box.eventId, box.rect);
        }
    }
    QCOMPARE(boxes.size(), ids.size());
    const int row130 = timeline->minutesToY(QTime(1, 30));
    const int row200 = timeline->minutesToY(QTime(2, 0));
    for (const QString &id : ids) {
        for (const QString &other : ids) {
            QVERIFY2(other == id || !boxes.value(id).intersects(boxes.value(other)),
                     qPrintable(QStringLiteral("%1 %2 over %3 %4")
                                    .arg(id, QDebug::toString(boxes.value(id)), other,
                                         QDebug::toString(boxes.value(other)))));
        }
        QCOMPARE(boxes.value(id).top(), row130);
        QVERIFY2(boxes.value(id).bottom() + 1 >= row200, qPrintable(id));
    }

    // Pressed where its title shows and dropped an hour lower: that event is at 02:30, the others
    // stay.
    const QRect box = boxes.value(pressed);
    const QPoint press(box.center().x(), box.top() + 3);
    QSignalSpy written(state->events, &EventRepository::eventsChanged);
    drag(timeline, press, press + QPoint(0, timeline->minutesToY(QTime(2, 30)) - row130));
    QVERIFY(!written.isEmpty() || written.wait(2000));
    const QDateTime moved = QDateTime(date, QTime(2, 30), Qt::LocalTime).toUTC();
    QCOMPARE(state->events->getById(pressed)->startTime.toUTC(), moved);
    const QString other = pressed == u"first" ? QStringLiteral("second") : QStringLiteral("first");
    QCOMPARE(state->events->getById(other)->startTime.toUTC(), pressed == u"first" ? second : first);
    QCOMPARE(state->events->getById(QStringLiteral("series"))->startTime.toUTC(), seriesStart);
}

CALENDAR_TEST_MAIN(TestTimelineRows)
#include "tst_timelinerows.moc"
