// Filters made in the window's forms, as the views and the status bar show them: a rule from the
// Tools menu and one from an event's series hide their events at once and the filter pill counts
// them.
#include "mainwindowfixture.h"
#include "support/modalscript.h"
#include "support/testmain.h"
#include "app/occurrencesource.h"
#include "views/viewarea.h"
#include "mainwindow/windowactions.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The week the window shows: Monday 9 to Sunday 15 March 2026.
const QDate shownDay(2026, 3, 11);

// The start is local time and the length half an hour. An empty rule gives a single event.
Event makeEvent(const QString &id, const QString &calendarId, const QString &title, const QDateTime &start,
                const QString &rule = QString())
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = title;
    event.startTime = start;
    event.endTime = start.addSecs(1800);
    event.recurrenceRule = rule;
    event.created = event.lastModified = QDateTime::currentDateTimeUtc();
    return event;
}

// Answers the filter form: the name, the phrases when given, then its OK button.
void answerFilterForm(ModalScript &script, const QString &name, const QString &phrases)
{
    // The step runs later, while the form is open, when the callers' temporary strings are gone,
    // so it captures copies. It reports false unless the dialog has a filterName field, which
    // keeps it from filling in some other one.
    script.then([name, phrases] {
        auto *form = ModalScript::modal<QDialog>();
        if (!form || !form->findChild<QLineEdit *>(QStringLiteral("filterName")))
            return false;
        form->findChild<QLineEdit *>(QStringLiteral("filterName"))->setText(name);
        // Empty phrases skip the lookup too, so the form of a series rule need not have that
        // field.
        if (!phrases.isEmpty())
            form->findChild<QLineEdit *>(QStringLiteral("filterPhrases"))->setText(phrases);
        return ModalScript::click(form, QStringLiteral("Create filter"));
    });
    // Started before the caller opens the form, because that call returns after the dialog has
    // closed.
    script.start();
}

// The titles the source gives the shown week, hidden ones left out.
QStringList shownTitles(AppState *state)
{
    // Monday 00:00 local time plus seven days. A daily series gives its title once per day, and
    // sorting makes the result independent of load order.
    const QDateTime from(QDate(2026, 3, 9), QTime(0, 0));
    QStringList titles;
    for (const Event &event : state->occurrences->load(from, from.addDays(7)).events)
        titles.append(event.title);
    titles.sort();
    return titles;
}

} // namespace

// Both tests keep one order: insert events, show the week, wait until the source lists them, start
// the form script, then open the form. Afterwards they compare the stored rule, the titles still
// shown and the hidden count.
class TestMainWindowFilters : public QObject
{
    Q_OBJECT

private slots:
    void patternRuleHidesAtOnce()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString calendarId = state->calendars->getAll().constFirst().id;
        const QDateTime nine(shownDay, QTime(9, 0));
        // Wednesday 09:00, Thursday 09:00 and Wednesday 12:00 (10800 seconds after nine), all
        // inside the shown week.
        for (const Event &event : {makeEvent(QStringLiteral("s1"), calendarId, QStringLiteral("Team standup"), nine),
                                   makeEvent(QStringLiteral("s2"), calendarId, QStringLiteral("Standup notes"),
                                             nine.addDays(1)),
                                   makeEvent(QStringLiteral("l1"), calendarId, QStringLiteral("Lunch"), nine.addSecs(10800))})
            QVERIFY(state->events->insert(event));
        state->navigation->setCurrentDate(shownDay);
        state->navigation->setViewMode(ViewMode::Week);
        QTRY_COMPARE(shownTitles(state), (QStringList{"Lunch", "Standup notes", "Team standup"}));

        ModalScript script;
        // The lower-case phrase has to hide "Standup notes" as well, so matching must ignore case.
        answerFilterForm(script, QStringLiteral("Standups"), QStringLiteral("standup"));
        window->actions()->addFilter->trigger();
        QVERIFY(script.finished());
        QCOMPARE(state->filterRules->getAll().size(), 1);
        // Compared without waiting, as the source must leave the titles out as soon as the form
        // has closed. The view's count may follow through the event loop, hence the QTRY below.
        QCOMPARE(shownTitles(state), QStringList{"Lunch"});
        QTRY_COMPARE(window->viewAreaWidget()->hiddenCount(), 2);
        QVERIFY2(window->filterPillButton()->text().endsWith(QStringLiteral("2 hidden")),
                 qPrintable(window->filterPillButton()->text()));
    }

    void seriesRuleHidesEveryOccurrence()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString calendarId = state->calendars->getAll().constFirst().id;
        // The rule has no end and starts a week before the shown one, so each of the seven shown
        // days has an occurrence; with the review that makes the 8 titles awaited below.
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("daily"), calendarId, QStringLiteral("Standup"),
                                                QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QStringLiteral("FREQ=DAILY"))));
        QVERIFY(state->events->insert(
            makeEvent(QStringLiteral("other"), calendarId, QStringLiteral("Review"), QDateTime(shownDay, QTime(14, 0)))));
        state->navigation->setCurrentDate(shownDay);
        state->navigation->setViewMode(ViewMode::Week);
        QTRY_COMPARE(shownTitles(state).size(), 8);

        ModalScript script;
        answerFilterForm(script, QStringLiteral("No standups"), QString());
        window->openFilterFormForEvent(QStringLiteral("daily"));
        QVERIFY(script.finished());
        QCOMPARE(state->filterRules->getAll().constFirst().type, QStringLiteral("specific"));
        QCOMPARE(shownTitles(state), QStringList{"Review"});
        // Hidden events are counted per occurrence: the one series gives 7, and the review is what
        // remains of the 8.
        QTRY_COMPARE(window->viewAreaWidget()->hiddenCount(), 7);
    }
};

CALENDAR_TEST_MAIN(TestMainWindowFilters)
#include "tst_mainwindowfilters.moc"
