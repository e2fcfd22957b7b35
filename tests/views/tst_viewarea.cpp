/*
 * Runs a ViewArea over the state a StateFixture opens and checks it from outside: tests change the
 * date, mode, span, active group or stored rows, then read titles, buttons, menus, hidden counts
 * and load counts back from the area and the state. Harness builds the pieces in order and
 * supplies a movable "today" and faked keyboard modifiers. Repository writes reach the view
 * through OccurrenceSource::changed, which arrives from the event loop, so tests that read a count
 * after an insert first wait for that signal. The forms port, default locale and installed
 * translator outlive a single test, so scope guards put them back even when a check returns early.
 */
#include "app/activegroup.h"
#include "app/appstate.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "model/filterrule.h"
#include "storage/calendarview.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/viewrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "theme/thememanager.h"
#include "views/formsport.h"
#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"
#include "views/viewarea.h"
#include "views/weekview.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolButton>
#include <QTranslator>
#include <QUuid>
#include <QWheelEvent>

namespace {

// Events and groups made here share this calendar id, so an event from makeEvent belongs to a
// group from makeGroup. That is why groupMenu still expects one hidden event after it switches to
// the "rnd" group.
const QString personal = QStringLiteral("velmora-personal-default");

// The id doubles as uid and title. A hide rule that looks for "hide" in titles therefore picks out
// events whose id contains it, and a test that inserts several events has to give them distinct
// ids.
Event makeEvent(const QString &id, const QDate &date)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = personal;
    event.title = id;
    // Local time from 10:00 to 11:00, well inside one day, so an event counts for its own date and
    // does not spill into a neighbouring range.
    event.startTime = QDateTime(date, QTime(10, 0));
    event.endTime = event.startTime.addSecs(3600);
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// With "hide" the rule gets the id "rule-hide" and the condition
// {"runtimeType":"pattern","titleContains":["hide"]}. The text goes into the JSON without
// escaping, so it must hold no quotes or backslashes.
FilterRule hideRule(const QString &titlePart)
{
    FilterRule rule;
    rule.id = QStringLiteral("rule-") + titlePart;
    rule.name = titlePart;
    rule.type = QStringLiteral("pattern");
    rule.action = QStringLiteral("hide");
    rule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["%1"]})").arg(titlePart);
    rule.createdAt = QDateTime::currentDateTimeUtc();
    rule.updatedAt = rule.createdAt;
    return rule;
}

// The calendar list is stored as JSON text, here an array with the one shared calendar id. The
// name is kept raw; escaping it for a menu is left to the view area. partsOnly passes an empty
// colour.
CalendarView makeGroup(const QString &id, const QString &name, const QString &color)
{
    CalendarView group;
    group.id = id;
    group.name = name;
    group.color = color;
    group.calendarIds = QStringLiteral("[\"%1\"]").arg(personal);
    group.sortOrder = 5;
    group.createdAt = QDateTime::currentDateTimeUtc();
    group.updatedAt = group.createdAt;
    return group;
}

// Hands the event straight to the widget, so neither the mouse position nor window stacking
// matters, and its effect is complete on return. The pixel delta stays empty and x and y go in as
// the angle delta, where 120 is one notch of an ordinary wheel.
void sendWheel(QWidget *target, int x, int y)
{
    QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(x, y), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// The text must match exactly, including a doubled ampersand in an escaped name. A missing menu
// and a missing entry both give nullptr, which deleteGroup uses to tell that a group has left the
// menu.
QAction *findAction(QMenu *menu, const QString &text)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Keeps the menu's order and drops separators, so a comparison with an expected list checks the
// entries and their order but not the grouping.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

// An initialised state with weeks starting on Monday, a fixed "today" and a view area over it
// whose pages record the initial-scroll requests they get.
struct Harness
{
    // Preferences, mode and date are set before the area exists, so the first title and page
    // already come from them. The mode and date a test passes are therefore starting values, not
    // changes the area has to react to.
    explicit Harness(ViewMode mode = ViewMode::Week, const QDate &date = QDate(2026, 4, 6))
    {
        state = fixture.open();
        state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        state->navigation->setViewMode(mode);
        state->navigation->setCurrentDate(date);
        // The page factory keeps a pointer to this list, and the lambdas below capture this, so a
        // Harness must stay at the address where it was built.
        QList<ViewMode> *scrolls = &scrollRequests;
        ViewAreaParts parts = SessionParts::viewArea(state);
        // The pages are the real ones from makeCalendarPage; just the scroll hook of the three
        // timeline modes is replaced by one that records the mode.
        parts.makePage = [scrolls](ViewMode pageMode, const CalendarPageParts &pageParts, ViewArea *viewArea) {
            CalendarPage page = makeCalendarPage(pageMode, pageParts, viewArea);
            // The timelines scroll to the working hours when their mode is entered.
            if (pageMode == ViewMode::Day || pageMode == ViewMode::Week || pageMode == ViewMode::Days)
                page.requestInitialScroll = [scrolls, pageMode] { scrolls->append(pageMode); };
            return page;
        };
        area = std::make_unique<ViewArea>(parts);
        // Today and the modifiers are read through callbacks when the area needs them. A test can
        // assign harness.today later, but the title changes only once something makes the area
        // look again, such as a new date or checkToday().
        area->setToday([this] { return today; });
        area->setKeyboardModifiers([this] { return modifiers; });
        area->resize(900, 600);
    }

    // Activation is asynchronous, so this waits for it and returns false on timeout; the caller
    // turns that into a failure with QVERIFY.
    bool showActive()
    {
        area->show();
        area->activateWindow();
        QApplication::setActiveWindow(area.get());
        return QTest::qWaitForWindowActive(area.get());
    }

    // Widgets are found by object name on each call and used unchecked here, so renaming an object
    // in the view area breaks these tests with a null pointer rather than a failed comparison.
    QString title() const { return area->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(); }
    QToolButton *button(const QString &name) const { return area->findChild<QToolButton *>(name); }

    // Declared before the area, so it is destroyed after it: the area must go while the state it
    // works on still exists.
    StateFixture fixture;
    AppState *state = nullptr;
    std::unique_ptr<ViewArea> area;
    // Modes in the order their pages were asked to scroll. Tests clear it to leave out the request
    // made while the harness was built.
    QList<ViewMode> scrollRequests;
    // Differs from the default date, April 6, so a day title carries no "Today" prefix unless a
    // test moves one of the two.
    QDate today = QDate(2026, 5, 1);
    // Stands in for held keys: steps() sets Ctrl here instead of sending key events.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

// The calendar frame: titles, navigation by buttons, keys and wheel, the group menu and the
// hidden count it publishes, and how much loading one change costs.
class TestViewArea : public QObject
{
    Q_OBJECT

private slots:
    // Week rows start on the configured first day (1 is Monday, 7 is Sunday), while days and grid
    // rows start on the date itself. The year is written once, after the end of the range.
    void titles_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("horizon");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("expected");

        const QDate april6(2026, 4, 6);
        // April 1, 2026 is a Wednesday, so its week from Monday begins on March 30 and both month
        // names are needed.
        QTest::newRow("week across months")
            << ViewMode::Week << QDate(2026, 4, 1) << 7 << 1 << "Mar 30 – Apr 5, 2026";
        QTest::newRow("week within a month") << ViewMode::Week << april6 << 7 << 1 << "Apr 6 – 12, 2026";
        // From Wednesday, April 8, the week goes back to Sunday, April 5, and ends on Saturday,
        // April 11.
        QTest::newRow("week from Sunday") << ViewMode::Week << QDate(2026, 4, 8) << 7 << 7 << "Apr 5 – 11, 2026";
        // The range begins in 2026 but shows just the year of its last day, January 3, 2027.
        QTest::newRow("week across years")
            << ViewMode::Week << QDate(2026, 12, 30) << 7 << 1 << "Dec 28 – Jan 3, 2027";
        // Ten days count the starting date: April 28 plus 9 is May 7.
        QTest::newRow("ten days") << ViewMode::Days << QDate(2026, 4, 28) << 10 << 1 << "Apr 28 – May 7, 2026";
        QTest::newRow("two days") << ViewMode::Days << april6 << 2 << 1 << "Apr 6 – 7, 2026";
        // The span of 7 is passed on purpose without effect: the grid covers eight days, April 6
        // to 13.
        QTest::newRow("grid: eight days") << ViewMode::Grid << april6 << 7 << 1 << "Apr 6 – 13, 2026";
        QTest::newRow("month") << ViewMode::Month << april6 << 7 << 1 << "April 2026";
        QTest::newRow("year") << ViewMode::Year << april6 << 7 << 1 << "2026";
        QTest::newRow("day") << ViewMode::Day << april6 << 7 << 1 << "Monday, April 6, 2026";
        // The date equals Harness::today, which is what brings in the prefix.
        QTest::newRow("today") << ViewMode::Day << QDate(2026, 5, 1) << 7 << 1 << "Today · Friday, May 1, 2026";
    }

    // The harness starts in its default week and the row's values are applied afterwards, so the
    // title has to follow live changes and not merely be right at construction.
    void titles()
    {
        QFETCH(ViewMode, mode);
        QFETCH(QDate, date);
        QFETCH(int, horizon);
        QFETCH(int, firstDay);
        QFETCH(QString, expected);

        Harness harness;
        // Replaces the Monday start that the Harness constructor has set.
        harness.state->preferences->set(QStringLiteral("ui/weekStartDay"), QString::number(firstDay));
        harness.state->navigation->setWeekHorizon(horizon);
        harness.state->navigation->setViewMode(mode);
        harness.state->navigation->setCurrentDate(date);
        QCOMPARE(harness.title(), expected);
        if (mode == ViewMode::Days)
            QCOMPARE(harness.button(QStringLiteral("horizonChip"))->text(), QStringLiteral("%1d").arg(horizon));
    }

    // Date names follow the default locale; the catalogue orders the range.
    void translatedTitles()
    {
        // Translator and locale have to be in place before the Harness is built, since the widgets
        // take their texts while they are created. dayButton's "Tag" at the end checks this.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/calendar_de.qm")));
        QCoreApplication::installTranslator(&translator);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Runs on an early return from a failed check too. Without it the later tests, which
        // expect English names, would see German ones.
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(QLocale::c());
            QCoreApplication::removeTranslator(&translator);
        });

        Harness harness(ViewMode::Week, QDate(2026, 4, 6));
        harness.today = QDate(2026, 4, 6);
        // A default-constructed QLocale takes the default set above, so it is German here.
        const QLocale german;
        // The short month names are asked of the locale instead of being written out, so the
        // comparison holds whichever abbreviation the Qt locale data uses.
        const QString march = german.monthName(3, QLocale::ShortFormat);
        const QString april = german.monthName(4, QLocale::ShortFormat);
        QCOMPARE(harness.title(), QStringLiteral("6. – 12. %1 2026").arg(april));
        harness.state->navigation->setCurrentDate(QDate(2026, 4, 1));
        // Day before month, with both months named because the week of April 1 begins on March 30;
        // within one month the name appears once, after the second day.
        QCOMPARE(harness.title(), QStringLiteral("30. %1 – 5. %2 2026").arg(march, april));
        harness.state->navigation->setCurrentDate(QDate(2026, 4, 6));
        harness.state->navigation->setViewMode(ViewMode::Day);
        QCOMPARE(harness.title(), QStringLiteral("Heute · Montag, 6. April 2026"));
        QCOMPARE(harness.button(QStringLiteral("dayButton"))->text(), QStringLiteral("Tag"));
    }

    // Short of room in German, the title takes its shortest form (the month's short name, the
    // day's short names) before the calendar group's name is cut.
    void titleGivesWayToTheGroupName_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("shortest");
        // The month title has one shorter step to take: the short month name with the year kept.
        QTest::newRow("month") << ViewMode::Month << QDate(2026, 12, 1) << QStringLiteral("Dezember 2026")
                               << QStringLiteral("Dez. 2026");
        // Weekday and month are both shortened; the day number and the year stay.
        QTest::newRow("day") << ViewMode::Day << QDate(2026, 12, 17) << QStringLiteral("Donnerstag, 17. Dezember 2026")
                             << QStringLiteral("Do., 17. Dez. 2026");
    }

    void titleGivesWayToTheGroupName()
    {
        QFETCH(ViewMode, mode);
        QFETCH(QDate, date);
        QFETCH(QString, whole);
        QFETCH(QString, shortest);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/calendar_de.qm")));
        QCoreApplication::installTranslator(&translator);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(QLocale::c());
            QCoreApplication::removeTranslator(&translator);
        });

        Harness harness(mode, date);
        // The area must be visible, because a hidden widget holds back its resize event and the
        // layout would not react to the narrower row below.
        harness.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.area.get()));
        auto *title = harness.area->findChild<ElidingLabel *>(QStringLiteral("titleLabel"));
        auto *group = harness.area->findChild<ElidingToolButton *>(QStringLiteral("groupButton"));
        QCOMPARE(title->text(), whole);
        QCOMPARE(group->text(), QStringLiteral("Alle Kalender"));
        QWidget *row = title->parentWidget();
        const QFontMetrics metrics(title->font());
        // The row's preferred width counts the whole title. Taking that text's width off and
        // adding the shortest form's leaves room for the short title with the other widgets at
        // their hinted sizes, so a cut group name would mean that the title failed to give way
        // first.
        const int room =
            row->sizeHint().width() - metrics.horizontalAdvance(whole) + metrics.horizontalAdvance(shortest);
        // Resizes the row itself, not the window, so the computed width applies without the
        // frame's margins.
        row->resize(room, row->height());
        QCOMPARE(title->shownText(), shortest);
        // At its hinted width the button shows its whole name, whatever the rounding of the font.
        QCOMPARE(group->width(), group->sizeHint().width());
        QVERIFY2(!group->isElided(), qPrintable(group->shownText()));
    }

    void dayTitleFollowsWeatherAndMidnight()
    {
        // The date and today start out equal, then move apart and meet again one day later, which
        // covers both ways the "Today" prefix can change.
        Harness harness(ViewMode::Day, QDate(2026, 4, 6));
        harness.today = QDate(2026, 4, 6);
        QStringList asked;
        // The callback notes the unit it is asked for and has a forecast for April 6 alone; an
        // empty string stands for no forecast.
        harness.area->setForecastLabel([&asked](const QDate &date, const QString &unit) {
            asked.append(unit);
            return date == QDate(2026, 4, 6) ? QStringLiteral("\u2600 72°/%1").arg(unit) : QString();
        });
        // No unit has been stored yet, so this also fixes the default, F.
        QCOMPARE(harness.title(), QStringLiteral("Today · Monday, April 6, 2026  ·  \u2600 72°/F"));

        // Changing the preference alone must redraw the title; neither date nor mode moves.
        harness.state->preferences->set(QStringLiteral("weather/unit"), QStringLiteral("C"));
        QCOMPARE(harness.title(), QStringLiteral("Today · Monday, April 6, 2026  ·  \u2600 72°/C"));

        // Midnight passes: the 60 s check drops "Today".
        harness.today = QDate(2026, 4, 7);
        // Assigning harness.today tells nobody, so the check that the timer would make is called
        // by hand.
        harness.area->checkToday();
        QCOMPARE(harness.title(), QStringLiteral("Monday, April 6, 2026  ·  \u2600 72°/C"));

        harness.state->navigation->setCurrentDate(QDate(2026, 4, 7));
        // April 7 has no forecast, and the separator dot has to go along with the missing text.
        QCOMPARE(harness.title(), QStringLiteral("Today · Tuesday, April 7, 2026"));

        // Weather appears only in the day title.
        asked.clear();
        harness.state->navigation->setViewMode(ViewMode::Week);
        // The list was emptied just before the mode change, so an empty list proves that the week
        // title did not ask for a forecast at all.
        QVERIFY(asked.isEmpty());
    }

    // Each row gives the dates one step forward and one step back from the same start, with or
    // without Ctrl.
    void steps_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("horizon");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("next");
        QTest::addColumn<QDate>("previous");

        const QDate d(2026, 4, 6);
        QTest::newRow("day") << ViewMode::Day << 7 << false << d << d.addDays(1) << d.addDays(-1);
        QTest::newRow("day, Ctrl") << ViewMode::Day << 7 << true << d << d.addDays(1) << d.addDays(-1);
        QTest::newRow("week") << ViewMode::Week << 7 << false << d << d.addDays(7) << d.addDays(-7);
        QTest::newRow("week, Ctrl") << ViewMode::Week << 7 << true << d << d.addDays(7) << d.addDays(-7);
        QTest::newRow("days 10") << ViewMode::Days << 10 << false << d << d.addDays(10) << d.addDays(-10);
        // Ctrl turns the ten-day step into a single day; in the grid it works the other way round,
        // from one day to seven. Day and week rows are the same with and without it.
        QTest::newRow("days 10, Ctrl") << ViewMode::Days << 10 << true << d << d.addDays(1) << d.addDays(-1);
        QTest::newRow("grid") << ViewMode::Grid << 7 << false << d << d.addDays(1) << d.addDays(-1);
        QTest::newRow("grid, Ctrl") << ViewMode::Grid << 7 << true << d << d.addDays(7) << d.addDays(-7);
        // February has no 31st, so the step is clamped to the 28th, while December keeps the 31st.
        QTest::newRow("month from the 31st")
            << ViewMode::Month << 7 << false << QDate(2026, 1, 31) << QDate(2026, 2, 28) << QDate(2025, 12, 31);
        // Leap day lands on February 28 in both neighbouring years, and the Ctrl in this row must
        // not alter the step.
        QTest::newRow("year from Feb 29") << ViewMode::Year << 7 << true << QDate(2028, 2, 29) << QDate(2029, 2, 28)
                                          << QDate(2027, 2, 28);
    }

    // The date is put back to the start before each step, because steps need not undo each other:
    // January 31 goes forward to February 28, and back from there would be January 28.
    void steps()
    {
        QFETCH(ViewMode, mode);
        QFETCH(int, horizon);
        QFETCH(bool, control);
        QFETCH(QDate, from);
        QFETCH(QDate, next);
        QFETCH(QDate, previous);

        Harness harness(mode, from);
        harness.state->navigation->setWeekHorizon(horizon);
        harness.modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        QVERIFY(harness.showActive());

        harness.button(QStringLiteral("nextButton"))->click();
        QCOMPARE(harness.state->navigation->currentDate(), next);
        harness.state->navigation->setCurrentDate(from);
        harness.button(QStringLiteral("previousButton"))->click();
        QCOMPARE(harness.state->navigation->currentDate(), previous);

        // The window's j and k keys step the same way.
        harness.state->navigation->setCurrentDate(from);
        // navigate() has to give the same dates in the Ctrl rows as well, so it heeds the same
        // modifiers as the buttons.
        harness.area->navigate(1);
        QCOMPARE(harness.state->navigation->currentDate(), next);
        harness.state->navigation->setCurrentDate(from);
        harness.area->navigate(-1);
        QCOMPARE(harness.state->navigation->currentDate(), previous);

        // Today moves the date and must leave the mode alone.
        harness.button(QStringLiteral("todayButton"))->click();
        QCOMPARE(harness.state->navigation->currentDate(), harness.today);
        QCOMPARE(harness.state->navigation->viewMode(), mode);
    }

    // The dates a step either way or Today would show, in the mode's steps, for the readers to
    // load ahead; they follow the date, the mode and the span.
    void likelyDates_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QList<QDate>>("expected");

        // The order checked is next, previous, today. April 15 is apart from the steps around
        // April 6, so those rows list three different dates.
        const QDate d(2026, 4, 6);
        const QDate today(2026, 4, 15);
        QTest::newRow("day") << ViewMode::Day << d << QList<QDate>{d.addDays(1), d.addDays(-1), today};
        QTest::newRow("week") << ViewMode::Week << d << QList<QDate>{d.addDays(7), d.addDays(-7), today};
        QTest::newRow("days 10") << ViewMode::Days << d << QList<QDate>{d.addDays(10), d.addDays(-10), today};
        QTest::newRow("grid") << ViewMode::Grid << d << QList<QDate>{d.addDays(1), d.addDays(-1), today};
        QTest::newRow("month from the 31st") << ViewMode::Month << QDate(2026, 1, 31)
                                             << QList<QDate>{QDate(2026, 2, 28), QDate(2025, 12, 31), today};
        QTest::newRow("year") << ViewMode::Year << d << QList<QDate>{d.addYears(1), d.addYears(-1), today};
        // Starting on April 8, the next week is April 15, today itself. It is listed once, in the
        // place of the next step, followed by April 1.
        QTest::newRow("a week after today: once") << ViewMode::Week << today.addDays(-7)
                                                  << QList<QDate>{today, today.addDays(-14)};
    }

    void likelyDates()
    {
        QFETCH(ViewMode, mode);
        QFETCH(QDate, from);
        QFETCH(QList<QDate>, expected);

        // Starts on a date that no row uses, so setting the row's date below is a real change and
        // the list is worked out again with the new today and span.
        Harness harness(mode, QDate(2026, 3, 2));
        harness.today = QDate(2026, 4, 15);
        // Set for every row, though just the days row depends on it.
        harness.state->navigation->setWeekHorizon(10);
        harness.state->navigation->setCurrentDate(from);
        QCOMPARE(harness.state->navigation->likelyDates(), expected);

        // Another mode steps its own way.
        harness.area->setView(mode == ViewMode::Month ? ViewMode::Week : ViewMode::Month);
        QVERIFY(harness.state->navigation->likelyDates() != expected);
        QVERIFY(harness.state->navigation->likelyDates().contains(harness.today));
    }

    void spanMenu()
    {
        Harness harness(ViewMode::Days);
        QToolButton *chip = harness.button(QStringLiteral("horizonChip"));
        QAction *tenDays = findAction(chip->menu(), QStringLiteral("10 days"));
        QVERIFY(tenDays);
        // Triggering the entry stands for choosing it in the opened menu. Navigation, chip text
        // and title must all follow: April 6 plus 9 days gives April 15.
        tenDays->trigger();
        QCOMPARE(harness.state->navigation->weekHorizon(), 10);
        QCOMPARE(chip->text(), QStringLiteral("10d"));
        // Choosing the span already chosen keeps its mark.
        tenDays->trigger();
        QVERIFY(tenDays->isChecked());
        QCOMPARE(harness.title(), QStringLiteral("Apr 6 – 15, 2026"));
    }

    // The span chip shows its widest text and its arrow whole at every font size.
    void spanChipFitsEveryFontSize()
    {
        Harness harness(ViewMode::Days);
        // Declared after the harness, so it runs first on the way out, while the theme can still
        // be reached.
        const auto restore = qScopeGuard([&harness] { harness.state->theme->setFontScale(100, false); });
        harness.state->navigation->setWeekHorizon(14);
        harness.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.area.get()));
        QToolButton *chip = harness.button(QStringLiteral("horizonChip"));
        QCOMPARE(chip->text(), QStringLiteral("14d"));
        // Grows to the largest size and then shrinks below the first, so a width that was computed
        // once and kept would show up.
        for (const int scale : {100, 200, 70}) {
            harness.state->theme->setFontScale(scale, false);
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(QString::number(scale)));
        }
    }

    // Choosing a mode or a span moves none of the switcher's buttons: a click aimed at one
    // lands on it in every mode.
    void switcherButtonsKeepTheirPlaces()
    {
        // Positions are recorded in week mode and compared after each change, so a shift of a
        // single pixel in any button fails.
        Harness harness(ViewMode::Week);
        harness.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.area.get()));
        const QStringList names = {"dayButton", "daysButton", "weekButton", "gridButton", "monthButton", "yearButton"};
        const auto places = [&] {
            // Layout changes are posted as events; without this the old positions would be read
            // and would match by accident.
            QApplication::processEvents();
            QList<QRect> rects;
            for (const QString &name : names) {
                const QToolButton *button = harness.button(name);
                // Measured from the view area's corner, so a move of the button's container counts
                // as well as a move within it.
                rects.append(QRect(button->mapTo(harness.area.get(), QPoint(0, 0)), button->size()));
            }
            return rects;
        };
        const QList<QRect> first = places();
        // Passes through all six modes and ends in days, so the span changes below happen in the
        // mode that uses the span.
        for (const ViewMode mode : {ViewMode::Days, ViewMode::Day, ViewMode::Grid, ViewMode::Month, ViewMode::Year,
                                    ViewMode::Week, ViewMode::Days}) {
            harness.state->navigation->setViewMode(mode);
            QCOMPARE(places(), first);
        }
        // The chip's text goes from one digit to two and back, which must not push the buttons
        // aside.
        for (const int span : {3, 14, 7}) {
            harness.state->navigation->setWeekHorizon(span);
            QCOMPARE(places(), first);
        }
    }

    void initialScroll()
    {
        {
            Harness harness(ViewMode::Week);
            QCOMPARE(harness.scrollRequests, QList<ViewMode>());
        }
        // A harness that starts in day mode has one request from its construction, unlike the week
        // one above; it is cleared so that what follows counts clicks alone.
        Harness harness(ViewMode::Day);
        QCOMPARE(harness.scrollRequests, QList<ViewMode>{ViewMode::Day});
        harness.scrollRequests.clear();

        harness.button(QStringLiteral("weekButton"))->click();
        harness.button(QStringLiteral("dayButton"))->click();
        // Clicking the mode already shown enters nothing, so Day appears once in the expected
        // list.
        harness.button(QStringLiteral("dayButton"))->click();
        // Harness records timeline modes only, so the month leaves no trace between Day and Days.
        harness.button(QStringLiteral("monthButton"))->click();
        harness.button(QStringLiteral("daysButton"))->click();
        QCOMPARE(harness.scrollRequests,
                 (QList<ViewMode>{ViewMode::Week, ViewMode::Day, ViewMode::Days}));
        QVERIFY(harness.button(QStringLiteral("daysButton"))->isChecked());
    }

    // Two notches, 240 units, make one day, and a negative x goes forward. What has built up is
    // dropped when the direction turns.
    void wheel_data()
    {
        QTest::addColumn<QList<QPoint>>("deltas");
        QTest::addColumn<int>("days");

        QTest::newRow("one notch") << QList<QPoint>{{-120, 0}} << 0;
        QTest::newRow("two notches forward") << QList<QPoint>{{-120, 0}, {-120, 0}} << 1;
        QTest::newRow("two notches back") << QList<QPoint>{{120, 0}, {120, 0}} << -1;
        QTest::newRow("direction change starts afresh") << QList<QPoint>{{-120, 0}, {120, 0}} << 0;
        // With a fresh start the last two notches add up to 240, one day back. Had the first notch
        // still counted, the sum would be 120 and nothing would move.
        QTest::newRow("then the new direction counts") << QList<QPoint>{{-120, 0}, {120, 0}, {120, 0}} << -1;
        // 500 holds two whole steps of 240; the 20 left over are too few for a third.
        QTest::newRow("one large swipe") << QList<QPoint>{{-500, 0}} << 2;
        // Four times 60 reaches 240 with the last event, whose small vertical part does not
        // disqualify it.
        QTest::newRow("fine steps") << QList<QPoint>{{-60, 0}, {-60, 0}, {-60, 0}, {-60, 5}} << 1;
        // The horizontal parts sum to 400, enough for a step, but the vertical part is larger in
        // each event, so they do not count.
        QTest::newRow("mostly vertical") << QList<QPoint>{{-200, 300}, {-200, 300}} << 0;
        QTest::newRow("vertical") << QList<QPoint>{{0, -480}} << 0;
    }

    // Events go to the current page, not to the area, so this also checks that the area gets to
    // see wheel movement over its page.
    void wheel()
    {
        QFETCH(QList<QPoint>, deltas);
        QFETCH(int, days);

        const QDate start(2026, 4, 6);
        Harness harness(ViewMode::Day, start);
        harness.area->show();
        for (const QPoint &delta : deltas)
            sendWheel(harness.area->currentPage(), delta.x(), delta.y());
        QCOMPARE(harness.state->navigation->currentDate(), start.addDays(days));
    }

    void wheelElsewhereKeepsScrolling()
    {
        const QDate start(2026, 4, 6);
        Harness harness(ViewMode::Day, start);
        // The main window's frame: the view area beside a sidebar list.
        QWidget window;
        // The window takes over ownership through setParent. harness.area is null from here on, so
        // the Harness helpers that use it must not be called, and the window, declared after the
        // harness, deletes the area before the state goes.
        ViewArea *area = harness.area.release();
        area->setParent(&window);
        auto *layout = new QHBoxLayout(&window);
        auto *sidebar = new QScrollArea(&window);
        auto *sidebarContent = new QWidget;
        sidebarContent->setFixedSize(2000, 50);
        sidebar->setWidget(sidebarContent);
        layout->addWidget(sidebar);
        layout->addWidget(area);
        window.resize(1200, 600);
        window.show();

        // A dialog over the calendar, with a wide scroll area.
        QDialog dialog(area);
        auto *dialogLayout = new QHBoxLayout(&dialog);
        auto *scrollArea = new QScrollArea(&dialog);
        auto *content = new QWidget;
        content->setFixedSize(3000, 50);
        scrollArea->setWidget(content);
        dialogLayout->addWidget(scrollArea);
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The two cases differ: the dialog is a child of the area but a window of its own, while
        // the sidebar shares the area's window without being its child.
        for (QScrollArea *scrolled : {scrollArea, sidebar}) {
            QScrollBar *bar = scrolled->horizontalScrollBar();
            QVERIFY(bar->maximum() > 0);
            // From the middle the bar can move either way, so the check does not depend on which
            // direction the wheel scrolls.
            bar->setValue(bar->maximum() / 2);
            const int before = bar->value();
            // Two events of 240 would be two days if the area took them, so the unchanged date
            // below is a firm sign that it did not.
            sendWheel(scrolled->viewport(), -240, 0);
            sendWheel(scrolled->viewport(), -240, 0);
            QVERIFY2(bar->value() != before, "the scroll area scrolls");
            QCOMPARE(harness.state->navigation->currentDate(), start);
        }

        // Over the calendar in the same window it still navigates.
        sendWheel(area->currentPage(), -240, 0);
        QCOMPARE(harness.state->navigation->currentDate(), start.addDays(1));
    }

    void groupMenu()
    {
        Harness harness;
        AppState *state = harness.state;
        // An ampersand marks a shortcut letter in Qt button and menu texts, so it must appear
        // doubled there, while the tags must come out as plain characters.
        const QString rnd = QStringLiteral("R&D <b>x</b>");
        QVERIFY(state->views->insert(makeGroup(QStringLiteral("rnd"), rnd, QStringLiteral("#D50000"))));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("hide me"), QDate(2026, 4, 7))));
        QVERIFY(state->filterRules->insert(hideRule(QStringLiteral("hide"))));
        // Created after the inserts and still in time, because the notice is sent later from the
        // event loop. Without the wait, the hidden count could be read before the new rule and
        // event are taken in.
        QSignalSpy changes(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(changes.wait());

        QToolButton *groupButton = harness.button(QStringLiteral("groupButton"));
        const QString allCalendars = QStringLiteral("All Calendars");
        const QString literalRnd = QStringLiteral("R&&D <b>x</b>");
        const QString add = QStringLiteral("Add Calendar Group…");
        const QString edit = QStringLiteral("Edit Current Group…");
        const QString remove = QStringLiteral("Delete Current Group");

        // Without the group form in the forms port there is nothing to add or edit with.
        QCOMPARE(state->activeGroup->activeViewId(), QStringLiteral("all-calendars"));
        QCOMPARE(groupButton->text(), allCalendars);
        QCOMPARE(actionTexts(groupButton->menu()), (QStringList{allCalendars, literalRnd}));
        QVERIFY(findAction(groupButton->menu(), allCalendars)->isChecked());
        QVERIFY(!findAction(groupButton->menu(), literalRnd)->isChecked());
        // The hidden event is on April 7, inside the harness's week of April 6 to 12.
        QCOMPARE(harness.area->hiddenCount(), 1);

        // Entries are looked up afresh after each step, since the menu's contents depend on the
        // active group and an older pointer may no longer belong to it.
        findAction(groupButton->menu(), literalRnd)->trigger();
        QCOMPARE(state->activeGroup->activeViewId(), QStringLiteral("rnd"));
        QCOMPARE(groupButton->text(), literalRnd);
        QVERIFY(findAction(groupButton->menu(), literalRnd)->isChecked());
        findAction(groupButton->menu(), literalRnd)->trigger();  // choosing it again keeps the mark
        QVERIFY(findAction(groupButton->menu(), literalRnd)->isChecked());
        // Deleting needs no form, so its entry is there for a group of the user's own even while
        // add and edit are missing.
        QCOMPARE(actionTexts(groupButton->menu()), (QStringList{allCalendars, literalRnd, remove}));
        QCOMPARE(harness.area->hiddenCount(), 1);

        // formsPort() gives access to one shared object, so its whole content is saved and put
        // back for the tests that follow.
        const FormsPort saved = formsPort();
        const auto restore = qScopeGuard([&] { formsPort() = saved; });
        QStringList edited;
        formsPort().editGroup = [&edited](const QString &id) { edited.append(id); };
        // Assigning the form sends no notice, so the menu has to be rebuilt by hand for the new
        // entries.
        harness.area->rebuildGroupMenu();
        QCOMPARE(actionTexts(groupButton->menu()), (QStringList{allCalendars, literalRnd, add, edit, remove}));
        findAction(groupButton->menu(), add)->trigger();
        findAction(groupButton->menu(), edit)->trigger();
        // An empty id asks the form for a new group; editing passes the active group's id.
        QCOMPARE(edited, (QStringList{QString(), QStringLiteral("rnd")}));

        // The built-in group can be neither edited nor deleted.
        state->activeGroup->setActiveViewId(QStringLiteral("all-calendars"));
        QCOMPARE(actionTexts(groupButton->menu()), (QStringList{allCalendars, literalRnd, add, edit}));
        QVERIFY(!findAction(groupButton->menu(), edit)->isEnabled());
        QVERIFY(findAction(groupButton->menu(), add)->isEnabled());

        // An active id that names no row: nothing is shown, so nothing is hidden either.
        state->activeGroup->setActiveViewId(QStringLiteral("gone"));
        // The button falls back to the name of the built-in group, but no entry is checked,
        // because that group is not the active one.
        QCOMPARE(groupButton->text(), allCalendars);
        QCOMPARE(actionTexts(groupButton->menu()), (QStringList{allCalendars, literalRnd, add}));
        for (QAction *action : groupButton->menu()->actions())
            QVERIFY(!action->isChecked());
        QCOMPARE(harness.area->hiddenCount(), 0);
    }

    // Covers consent, refusal and a database error. In the last two the group stays both stored
    // and active, and just the error brings a warning.
    void deleteGroup_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleteFails");
        QTest::addColumn<QString>("expectedActive");
        QTest::addColumn<bool>("expectedLive");
        QTest::addColumn<bool>("expectedWarning");

        QTest::newRow("yes") << int(QMessageBox::Yes) << false << "all-calendars" << false << false;
        QTest::newRow("no") << int(QMessageBox::No) << false << "rnd" << true << false;
        QTest::newRow("failed delete keeps the group") << int(QMessageBox::Yes) << true << "rnd" << true << true;
    }

    void deleteGroup()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleteFails);
        QFETCH(QString, expectedActive);
        QFETCH(bool, expectedLive);
        QFETCH(bool, expectedWarning);

        Harness harness;
        AppState *state = harness.state;
        QVERIFY(state->views->insert(makeGroup(QStringLiteral("rnd"), QStringLiteral("R&D <b>x</b>"), "#D50000")));
        state->activeGroup->setActiveViewId(QStringLiteral("rnd"));
        if (deleteFails) {
            QSqlQuery trigger(state->database->connection());
            // Makes the delete fail inside the database. It catches UPDATE because deleting a
            // group changes its row instead of removing it. The trigger is temporary, so it ends
            // with this connection, and it is created after the group is set up so that it cannot
            // disturb that.
            QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_delete BEFORE UPDATE ON calendar_views "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }

        const FormsPort saved = formsPort();
        const auto restore = qScopeGuard([&] { formsPort() = saved; });
        QStringList shown;
        // Replaces the modal question, which would otherwise block the test, and answers at once
        // with the row's button.
        formsPort().question = [&](QWidget *parent, const QString &title, const QString &text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
            shown.append(title);
            // QCOMPARE leaves its function with a bare return when it fails, which does not
            // compile where a button must be returned. The inner lambda returns nothing and so can
            // hold the checks.
            [&] {
                QCOMPARE(parent, static_cast<QWidget *>(harness.area.get()));
                // The question shows the name as stored, with a single ampersand, unlike the menu.
                QCOMPARE(text, QStringLiteral("Delete \"R&D <b>x</b>\"? You can recreate it later."));
                QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
                QCOMPARE(defaultButton, QMessageBox::No);
            }();
            return QMessageBox::StandardButton(answer);
        };
        // Receives the prepared box in place of running it. The title goes into the same list as
        // the question's, so the list's size tells whether a warning followed.
        harness.area->setWarningRunner([&](QMessageBox &box) {
            shown.append(box.windowTitle());
            QCOMPARE(box.text(), QStringLiteral("Could not delete the group."));
            QCOMPARE(box.icon(), QMessageBox::Warning);
            QCOMPARE(box.textFormat(), Qt::PlainText);
        });

        QToolButton *groupButton = harness.button(QStringLiteral("groupButton"));
        QAction *deleteAction = findAction(groupButton->menu(), QStringLiteral("Delete Current Group"));
        QVERIFY(deleteAction);
        deleteAction->trigger();
        // A failed check inside the lambdas leaves just the lambda, so the test has to stop itself
        // here before it checks the outcome.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(shown.size(), expectedWarning ? 2 : 1);
        QCOMPARE(shown.first(), QStringLiteral("Delete group?"));
        QCOMPARE(state->activeGroup->activeViewId(), expectedActive);
        bool live = false;
        // getAll() is expected to leave out a deleted group, so this looks at what the repository
        // reports and the next check at what the menu shows.
        for (const CalendarView &group : state->views->getAll())
            live = live || group.id == u"rnd";
        QCOMPARE(live, expectedLive);
        QCOMPARE(findAction(groupButton->menu(), QStringLiteral("R&&D <b>x</b>")) != nullptr, expectedLive);
    }

    // Over its parts alone, the view area follows the navigation and the active group directly,
    // changes them through its own controls and announces every new hidden count.
    void partsOnly()
    {
        // Uses no Harness: the parts come unchanged from SessionParts, with no replaced page
        // factory, today or modifiers. The fixture is declared first, so it outlives the area.
        StateFixture fixture;
        AppState *state = fixture.open();
        state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        state->navigation->setCurrentDate(QDate(2026, 4, 15));
        QVERIFY(state->views->insert(makeGroup(QStringLiteral("rnd"), QStringLiteral("Research"), QString())));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("hide me"), QDate(2026, 4, 15))));
        QVERIFY(state->filterRules->insert(hideRule(QStringLiteral("hide"))));
        QSignalSpy changes(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(changes.wait());

        ViewArea area(SessionParts::viewArea(state));
        // Attached after construction, so the initial count of 1 is not among the recorded
        // signals.
        QSignalSpy published(&area, &ViewArea::hiddenCountChanged);
        const auto title = [&area] { return area.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(); };
        QToolButton *groupButton = area.findChild<QToolButton *>(QStringLiteral("groupButton"));
        QCOMPARE(area.hiddenCount(), 1);

        state->navigation->setCurrentDate(QDate(2026, 4, 22));
        // No mode was set, so this also shows that the week is the default. The event of April 15
        // lies outside the new range, which brings the count to 0.
        QCOMPARE(title(), QStringLiteral("Apr 20 – 26, 2026"));
        QCOMPARE(area.hiddenCount(), 0);
        state->navigation->setViewMode(ViewMode::Month);
        QCOMPARE(area.currentPage(), area.page(ViewMode::Month));
        QCOMPARE(area.hiddenCount(), 1);
        // From 1 to 0 with the new week and back to 1 with the month makes two signals.
        QCOMPARE(published.count(), 2);  // announced on change only
        QCOMPARE(published.last().at(0).toInt(), 1);
        // Steps by the month now shown, from April 22 to May 22.
        area.navigate(1);
        QCOMPARE(state->navigation->currentDate(), QDate(2026, 5, 22));

        state->activeGroup->setActiveViewId(QStringLiteral("rnd"));
        QCOMPARE(groupButton->text(), QStringLiteral("Research"));
        findAction(groupButton->menu(), QStringLiteral("All Calendars"))->trigger();
        QCOMPARE(state->activeGroup->activeViewId(), QStringLiteral("all-calendars"));
        QCOMPARE(groupButton->text(), QStringLiteral("All Calendars"));
    }

    // Which of the shown page and the view area hears a change notice first carries no meaning:
    // either way the hidden count is that of the new rows, taken from the page's one load.
    void hiddenCountFollowsTheShownPageInAnyOrder_data()
    {
        QTest::addColumn<bool>("pageHearsFirst");
        QTest::newRow("page first") << true;
        QTest::newRow("view area first") << false;
    }

    void hiddenCountFollowsTheShownPageInAnyOrder()
    {
        QFETCH(bool, pageHearsFirst);
        Harness harness(ViewMode::Week, QDate(2026, 4, 15));
        AppState *state = harness.state;
        OccurrenceSource *source = state->occurrences;
        QSignalSpy changes(source, &OccurrenceSource::changed);
        QVERIFY(state->filterRules->insert(hideRule(QStringLiteral("hide"))));
        // The rule's own notice is used up before counting starts, so the load measured below
        // belongs to the event alone.
        QTRY_COMPARE(changes.count(), 1);
        harness.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.area.get()));
        auto *week = qobject_cast<WeekView *>(harness.area->page(ViewMode::Week));
        QVERIFY(week);
        if (!pageHearsFirst) {
            // Qt calls slots in the order they were connected. Cutting the week page's connection
            // and making it again puts the page behind the view area, which gives the second row
            // its order.
            QVERIFY(QObject::disconnect(source, &OccurrenceSource::changed, week, nullptr));
            QObject::connect(source, &OccurrenceSource::changed, week, [week] { week->reload(); });
        }
        QCOMPARE(harness.area->hiddenCount(), 0);

        // Taken after the window is shown, so the page's first load is left out of the difference.
        const int before = source->loadCount();
        changes.clear();
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("hide me"), QDate(2026, 4, 16))));
        QVERIFY(changes.wait());
        QCOMPARE(harness.area->hiddenCount(), 1);
        // One load for both users of the data: a second one would mean that the count had fetched
        // the rows for itself.
        QCOMPARE(source->loadCount() - before, 1);
    }

    void hiddenCount_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("horizon");
        QTest::addColumn<int>("expected");

        // Hidden events on Mar 29, Mar 30, Apr 13, Apr 15 (the date), Apr 21, Apr 22, May 10, Jun 20.
        // The month's six weeks run Mar 30 - May 10 from Monday, Mar 29 - May 9 from Sunday.
        QTest::newRow("day") << ViewMode::Day << 1 << 7 << 1;
        // April 13 to 19 holds the 13th and the 15th; from Sunday it is April 12 to 18, with the
        // same two.
        QTest::newRow("week from Monday") << ViewMode::Week << 1 << 7 << 2;
        QTest::newRow("week from Sunday") << ViewMode::Week << 7 << 7 << 2;
        // Seven days from April 15 end on the 21st, so the event of the 22nd is just outside. The
        // 14-day and the eight-day grid rows take it in.
        QTest::newRow("days 7") << ViewMode::Days << 1 << 7 << 2;
        QTest::newRow("days 14") << ViewMode::Days << 1 << 14 << 3;
        QTest::newRow("grid") << ViewMode::Grid << 1 << 7 << 3;
        // Monday's grid gains May 10 and loses March 29, Sunday's the reverse, so both give 6.
        // June 20 is in neither, and the year rows must not count it although it is in the year.
        QTest::newRow("month from Monday") << ViewMode::Month << 1 << 7 << 6;
        QTest::newRow("year as month, from Monday") << ViewMode::Year << 1 << 7 << 6;
        QTest::newRow("month from Sunday") << ViewMode::Month << 7 << 7 << 6;
        QTest::newRow("year as month, from Sunday") << ViewMode::Year << 7 << 7 << 6;
    }

    void hiddenCount()
    {
        QFETCH(ViewMode, mode);
        QFETCH(int, firstDay);
        QFETCH(int, horizon);
        QFETCH(int, expected);

        Harness harness(ViewMode::Week, QDate(2026, 4, 15));
        AppState *state = harness.state;
        for (const QDate &date : {QDate(2026, 3, 29), QDate(2026, 3, 30), QDate(2026, 4, 13), QDate(2026, 4, 15),
                                  QDate(2026, 4, 21), QDate(2026, 4, 22), QDate(2026, 5, 10), QDate(2026, 6, 20)})
            QVERIFY(state->events->insert(makeEvent(QStringLiteral("hide ") + date.toString(Qt::ISODate), date)));
        // Matches no rule, so a count that took in visible events as well would be one too high.
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("shown"), QDate(2026, 4, 15))));
        QVERIFY(state->filterRules->insert(hideRule(QStringLiteral("hide"))));
        QSignalSpy changes(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(changes.wait());

        state->preferences->set(QStringLiteral("ui/weekStartDay"), QString::number(firstDay));
        state->navigation->setWeekHorizon(horizon);
        state->navigation->setViewMode(mode);
        // The area has not been shown yet, so the count must be right without a visible page.
        QCOMPARE(harness.area->hiddenCount(), expected);

        // Shown or not, the count is the same.
        harness.area->show();
        // Goes to day mode and back so that the count is taken again with the page visible. In the
        // day row both calls name the mode already set.
        state->navigation->setViewMode(ViewMode::Day);
        state->navigation->setViewMode(mode);
        QCOMPARE(harness.area->hiddenCount(), expected);
    }

    void oneChangeCostsOneLoadOfWhatIsShown()
    {
        Harness harness(ViewMode::Week, QDate(2026, 4, 15));
        AppState *state = harness.state;
        OccurrenceSource *source = state->occurrences;
        QVERIFY(state->filterRules->insert(hideRule(QStringLiteral("hide"))));
        QSignalSpy changes(source, &OccurrenceSource::changed);
        harness.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.area.get()));

        // Returns how many loads a change caused. The change has to be finished when its function
        // returns, which is why editEvent waits for the notice itself.
        const auto loadsFor = [&](const std::function<void()> &change) {
            const int before = source->loadCount();
            change();
            return source->loadCount() - before;
        };
        const auto editEvent = [&] {
            changes.clear();
            // A fresh id allows repeated use. It holds hexadecimal digits and dashes, so the
            // "hide" rule cannot match it and the hidden count stays as it was while the load
            // still takes place.
            QVERIFY(state->events->insert(makeEvent(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                    QDate(2026, 4, 16))));
            QVERIFY(changes.wait());
        };

        // The week page and the hidden count read the same range: one load serves both.
        QCOMPARE(loadsFor(editEvent), 1);
        QCOMPARE(loadsFor([&] { state->navigation->setCurrentDate(QDate(2026, 4, 22)); }), 1);
        QCOMPARE(loadsFor([&] { harness.area->navigate(1); }), 1);
        // No calendars selected: the page's (empty) load only; the count is 0 without a load.
        QCOMPARE(loadsFor([&] { state->activeGroup->setActiveViewId(QStringLiteral("no-such-group")); }), 1);
        QCOMPARE(harness.area->hiddenCount(), 0);
        QCOMPARE(loadsFor([&] { state->activeGroup->setActiveViewId(QStringLiteral("all-calendars")); }), 1);

        // Showing a page that missed changes while hidden: one load.
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Day); }), 1);
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Days); }), 1);
        // The days page is on show here, so the longer span changes its range and needs new rows.
        QCOMPARE(loadsFor([&] { state->navigation->setWeekHorizon(10); }), 1);
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Grid); }), 1);
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Month); }), 1);

        // The year page shows more than the hidden count covers: its load and one for the count.
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Year); }), 2);
        // An edit refreshes both the year page and the month-sized count, so it costs two loads as
        // well.
        QCOMPARE(loadsFor(editEvent), 2);
        // Another date in the same year leaves the year view as it is: the count's load only.
        QCOMPARE(loadsFor([&] { state->navigation->setCurrentDate(QDate(2026, 4, 23)); }), 1);

        // Back to a page whose date moved while hidden: one load, and the hidden count is right.
        QCOMPARE(loadsFor([&] { harness.area->setView(ViewMode::Week); }), 1);
        // The date is April 23 by now, so the week runs from April 20 to 26 and includes this
        // event.
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("hide this"), QDate(2026, 4, 21))));
        QVERIFY(changes.wait());
        QCOMPARE(harness.area->hiddenCount(), 1);
    }
};

// The test class is defined in a .cpp file, so the meta-object code that Q_OBJECT needs is
// included below, after the class definition.
CALENDAR_TEST_MAIN(TestViewArea)
#include "tst_viewarea.moc"
