/*
 * Puts events into a real database and checks what a DayView built on it loads, draws and scrolls
 * to. insertEvents() writes the rows, the occurrences object announces a change, and the view
 * either reloads at once or, while hidden, marks itself stale and loads when shown. Results are
 * read from the timeline's boxes, the all-day bars, the scroll bar and loadCount(). Each test's
 * view is a local object, so it is gone before cleanup() drops the fixture that its parts come
 * from.
 */
#include "app/selection.h"
#include "app/statefixture.h"
#include "app/viewsettings.h"
#include "storage/preferencesrepository.h"
#include "dayviewtestdata.h"
#include "support/sessionparts.h"
#include "support/testmain.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// A Tuesday, which the weekday names in the expected texts depend on.
const QDate day(2026, 3, 10);

} // namespace

// The day view over real data: what it loads, when it loads, where it scrolls.
class TestDayView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and each of its data rows, so no row sees the
    // events or settings of another.
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    // Also runs after a failed test. Tests must not keep anything from state beyond this point.
    void cleanup() { fixture.reset(); }

    void hiddenViewReloadsOnceWhenShown()
    {
        QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("standup"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                                 QDateTime(day, QTime(9, 30), Qt::UTC))}));
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        view.resize(900, 700);
        // Taken after the view is built, so whatever its construction loads is not counted.
        const int before = state->occurrences->loadCount();
        for (int i = 0; i < 5; ++i)
            emit state->occurrences->changed();
        // A hidden view takes on the new date at once but leaves the loading until it is shown.
        view.setDate(day);
        QCOMPARE(view.date(), day);
        QCOMPARE(state->occurrences->loadCount(), before);
        QVERIFY(view.isStale());

        view.show();
        // Five notices and a change of date add up to a single load, done within show() itself.
        QCOMPARE(state->occurrences->loadCount(), before + 1);
        QVERIFY(!view.isStale());
        QCOMPARE(boxIds(view), QStringList{QStringLiteral("standup")});
        QCOMPARE(view.timeline()->startDate(), day);

        // Shown, every notice reloads at once; hidden again, none until shown.
        emit state->occurrences->changed();
        QCOMPARE(state->occurrences->loadCount(), before + 2);
        view.hide();
        emit state->occurrences->changed();
        emit state->occurrences->changed();
        view.setDate(day.addDays(1));
        QCOMPARE(state->occurrences->loadCount(), before + 2);
        view.show();
        // Two notices and another date while hidden again cost one load, not three.
        QCOMPARE(state->occurrences->loadCount(), before + 3);
        QVERIFY(boxIds(view).isEmpty());
        view.setDate(day.addDays(1));  // the same date: nothing
        QCOMPARE(state->occurrences->loadCount(), before + 3);
    }

    void changeNoticeReloadsAShownView()
    {
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        view.resize(900, 700);
        view.setDate(day);
        view.show();
        QVERIFY(boxIds(view).isEmpty());
        Event lunch = storedEvent(QStringLiteral("lunch"), QDateTime(day, QTime(12, 0), Qt::UTC),
                                  QDateTime(day, QTime(13, 0), Qt::UTC));
        // A colour that cannot be parsed must not leave the box without one: the view falls back
        // to the blue checked below.
        lunch.color = QStringLiteral("not a colour");
        QVERIFY(insertEvents(state, {lunch, storedAllDay(QStringLiteral("fair"), day, 1)}));
        // Neither setDate() nor show() is called after the insert, so it is the change notice that
        // brings both events in. The timed one goes to the timeline, the all-day one to the strip.
        QCOMPARE(boxIds(view), QStringList{QStringLiteral("lunch")});
        QCOMPARE(barIds(view), QStringList{QStringLiteral("fair")});
        const TimelineBox &box = view.timeline()->boxes().at(0);
        QCOMPARE(box.color, QColor(QStringLiteral("#4285F4")));
        QCOMPARE(box.timeText, QStringLiteral("12:00 PM – 1:00 PM"));
        QCOMPARE(box.rect.left(), 68);
        // Measured from the timeline's top, whatever the scroll position: 12 hours at 56 px are
        // 672 px.
        QCOMPARE(box.rect.top(), 12 * 56);
    }

    void twiceADaySeriesShowsEachOccurrencesTimes()
    {
        // An overnight daily series: the date holds the end of yesterday's occurrence and the start
        // of today's, both under the series' id.
        Event series = storedEvent(QStringLiteral("shift"), QDateTime(day.addDays(-5), QTime(23, 0), Qt::UTC),
                                   QDateTime(day.addDays(-4), QTime(1, 0), Qt::UTC));
        // Thirty days from 5 March reach to 3 April, so occurrences start on both 9 and 10 March.
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=30");
        QVERIFY(insertEvents(state, {series}));
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        view.resize(900, 700);
        view.setDate(day);
        view.show();
        QStringList texts;
        for (const TimelineBox &box : view.timeline()->boxes())
            texts.append(box.timeText);
        QCOMPARE(texts, QStringList({QStringLiteral("Mon 11:00 PM – Tue 1:00 AM"),
                                     QStringLiteral("Tue 11:00 PM – Wed 1:00 AM")}));
        // The hit area starts at midnight, where the date cuts the occurrence, while its text
        // still names Monday 11:00 PM. The rows are stored in UTC and these starts are local, so
        // the comparison holds only with UTC as the local zone.
        QCOMPARE(view.timeline()->hitRects().at(0).occurrenceStart, QDateTime(day, QTime(0, 0), Qt::LocalTime));
        QCOMPARE(view.timeline()->hitRects().at(1).occurrenceStart, QDateTime(day, QTime(23, 0), Qt::LocalTime));
    }

    void stripStaysExpandedOnTheNextDay()
    {
        QList<Event> events;
        // Each event lasts two days, so the next day holds the same five bars and the strip still
        // has something to expand.
        for (int i = 0; i < 5; ++i)
            events.append(storedAllDay(QStringLiteral("a%1").arg(i), day, 2));
        QVERIFY(insertEvents(state, events));
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        view.resize(900, 700);
        view.setDate(day);
        view.show();
        AllDayStrip *strip = view.allDayStrip();
        QTRY_COMPARE(strip->height(), 72);
        // Collapsed, the strip shows two of the five bars and counts the other three.
        QCOMPARE(strip->moreTexts(), QStringList{QStringLiteral("+3 more")});
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->moreRects().at(0).center());
        view.setDate(day.addDays(1));
        QVERIFY(strip->expanded());
        // Expanded, it is five rows of 22 px and 20 px more, 130 px. The height is waited for,
        // since it need not be reached at once.
        QTRY_COMPARE(strip->height(), 5 * 22 + 20);
        QCOMPARE(barIds(view).size(), 5);
    }

    void scrollsToTheWorkingDay_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("today");
        QTest::addColumn<int>("hourOnTop");       // -1: the current time a third down
        // With a working day from 8:00, 11:00 lies inside it and 20:00 and 7:00 outside. The time
        // of day counts only when the date shown is today.
        QTest::newRow("today at 11:00: the working day") << QTime(11, 0) << true << 8;
        QTest::newRow("today at 20:00: the current time") << QTime(20, 0) << true << -1;
        QTest::newRow("today at 07:00: the current time") << QTime(7, 0) << true << -1;
        QTest::newRow("another day at 20:00: the working day") << QTime(20, 0) << false << 8;
    }

    void scrollsToTheWorkingDay()
    {
        QFETCH(QTime, now);
        QFETCH(bool, today);
        QFETCH(int, hourOnTop);
        // At 100 px an hour a scroll value can be read as a time: 800 is 8:00.
        state->viewSettings->setHourHeight(100);
        const QDateTime clock(day, now, Qt::LocalTime);
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        // Set before show(), because the first scroll takes place there and asks the clock for the
        // current time.
        view.setClock([clock] { return clock; });
        view.setDate(today ? day : day.addDays(2));
        view.resize(900, 500);
        view.show();
        QScrollBar *bar = view.scrollArea()->verticalScrollBar();
        // Read after show(), when the layout has given the viewport its final height.
        const int viewportHeight = view.scrollArea()->viewport()->height();
        QCOMPARE(view.timeline()->height(), 2400);
        // The current time is to stand a third of the way down: at 20:00 with a viewport 450 px
        // high, 2000 - 150 = 1850. The rows use full hours, so the minutes can be left out.
        const int expected = hourOnTop >= 0 ? hourOnTop * 100 : (now.hour() * 100 - viewportHeight / 3);
        // A scroll bar cuts values above its maximum, so an expected value out of its reach would
        // say nothing about the view.
        QVERIFY(expected <= bar->maximum());
        QCOMPARE(bar->value(), std::max(0, expected));  // on first show

        // Moved away first, so that the second comparison shows a new scroll and not what is left
        // of the first.
        bar->setValue(0);
        view.requestInitialScroll();
        QCOMPARE(bar->value(), std::max(0, expected));
    }

    void workdayStartChangeScrollsAgain()
    {
        state->viewSettings->setHourHeight(100);
        DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
        view.setDate(day);
        view.resize(900, 500);
        view.show();
        QScrollBar *bar = view.scrollArea()->verticalScrollBar();
        QCOMPARE(bar->value(), 800);
        // Written straight to the preferences and not through viewSettings, so the change has to
        // find its own way to the view.
        state->preferences->setInt(QStringLiteral("ui/workdayStart"), 10);
        QTRY_COMPARE(view.timeline()->workdayStart(), 10);
        // Not waited for: the scroll has to be done by the time the timeline reports the new
        // start. 10 * 100 = 1000.
        QCOMPARE(bar->value(), 1000);
    }

    // Built from parts, the view draws and sets the selection it was given, not the hub's; without
    // one it draws nothing selected. A wheel zoom writes the hour height into the given settings.
    void viewFollowsTheGivenParts()
    {
        // The two selections hold different ids, so each check tells which of them the view reads
        // or writes. This one is declared before the view and outlives it.
        Selection selection;
        selection.setSelectedEventId(QStringLiteral("kept"));
        state->selection->setSelectedEventId(QStringLiteral("hub"));
        DayView view(state->occurrences, state->viewSettings, &selection, SessionParts::actions(state));
        QCOMPARE(view.timeline()->selectedEventId(), QStringLiteral("kept"));
        emit view.timeline()->eventFocused(QStringLiteral("focused"));
        QCOMPARE(selection.selectedEventId(), QStringLiteral("focused"));
        QCOMPARE(state->selection->selectedEventId(), QStringLiteral("hub"));
        state->selection->setSelectedEventId(QString());
        QCOMPARE(view.timeline()->selectedEventId(), QStringLiteral("focused"));

        const int height = state->viewSettings->hourHeight();
        // One step of zoom is 8 px an hour, written to the settings and taken back from there by
        // the timeline.
        emit view.timeline()->zoomRequested(1);
        QCOMPARE(state->viewSettings->hourHeight(), height + 8);
        QCOMPARE(view.timeline()->hourHeight(), height + 8);

        // The hub has a selection again, so a view that fell back on it would show "hub" here
        // instead of nothing.
        state->selection->setSelectedEventId(QStringLiteral("hub"));
        DayView unselected(state->occurrences, state->viewSettings, nullptr, SessionParts::actions(state));
        emit unselected.timeline()->eventFocused(QStringLiteral("focused"));
        QVERIFY(unselected.timeline()->selectedEventId().isEmpty());
    }

private:
    std::unique_ptr<StateFixture> fixture;  // a fresh database for every test
    // Set anew by init() and not deleted here.
    AppState *state = nullptr;
};

CALENDAR_TEST_MAIN(TestDayView)
#include "tst_dayview.moc"
