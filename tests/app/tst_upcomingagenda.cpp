/*
 * Checks which events count as upcoming at a given moment, in what order, and which one is next.
 * Each test opens a StateFixture, writes events, rules, calendars or groups through the
 * repositories of its AppState, and then asks upcomingEvents and nextUpcomingEvent, which read
 * through the state's occurrence source. Results are compared as lists of ids, so a wrong order
 * fails as well as a wrong selection. Most events are placed relative to the current clock; the
 * time zone test uses a fixed date instead.
 */
#include "app/statefixture.h"
#include "app/upcomingagenda.h"
#include "app/occurrencesource.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"

namespace {

// Id of a calendar the opened fixture already holds: the last test reads it back without inserting
// it.
const QString personal = QStringLiteral("velmora-personal-default");

// The id doubles as the title, so a title rule can be aimed at an event and the result still be
// checked by id. Pass std::nullopt for an event without an end.
Event makeEvent(const QString &id, const QDateTime &start, std::optional<QDateTime> end,
                const QString &calendarId = personal)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// The end is exclusive, at midnight after the last day: 3 days from yesterday end at 00:00 of the
// day after tomorrow, so yesterday, today and tomorrow are covered.
Event makeAllDay(const QString &id, const QDate &first, int days)
{
    Event event = makeEvent(id, QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(days), QTime(0, 0)));
    event.isAllDay = true;
    return event;
}

QStringList ids(const QList<Event> &events)
{
    QStringList result;
    for (const Event &event : events)
        result.append(event.id);
    return result;
}

// The title goes into the JSON as it stands, so it must hold no quote or backslash. The action
// decides whether a matching event is hidden or dimmed.
FilterRule titleRule(const QString &title, const QString &action)
{
    FilterRule rule;
    rule.id = "rule-" + title;
    rule.name = title;
    rule.type = "pattern";
    rule.action = action;
    rule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["%1"]})").arg(title);
    rule.createdAt = QDateTime::currentDateTimeUtc();
    rule.updatedAt = rule.createdAt;
    return rule;
}

} // namespace

class UpcomingAgendaTest : public QObject
{
    Q_OBJECT

private slots:
    void listsWhatStillLiesAhead()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QDateTime now = QDateTime::currentDateTime();
        const QDate today = now.date();
        // Keep clear of midnight so "an hour ago" and "in ten minutes" stay today.
        if (now.time() < QTime(1, 5) || now.time() > QTime(22, 50))
            QSKIP("too close to midnight for this fixture");

        // What counts is the end: this one began an hour ago but has ten minutes left, while the
        // next one ended a minute ago and is out.
        QVERIFY(state->events->insert(makeEvent("running", now.addSecs(-3600), now.addSecs(600))));
        QVERIFY(state->events->insert(makeEvent("ended", now.addSecs(-3600), now.addSecs(-60))));
        // Without an end, the start decides: 30 minutes ahead is listed, 30 minutes ago is not.
        QVERIFY(state->events->insert(makeEvent("ahead-no-end", now.addSecs(1800), std::nullopt)));
        QVERIFY(state->events->insert(makeEvent("past-no-end", now.addSecs(-1800), std::nullopt)));
        QVERIFY(state->events->insert(makeEvent("tomorrow", QDateTime(today.addDays(1), QTime(9, 0)),
                                                QDateTime(today.addDays(1), QTime(10, 0)))));
        // The agenda reaches to the end of tomorrow, so this one lies beyond it.
        QVERIFY(state->events->insert(makeEvent("day-after", QDateTime(today.addDays(2), QTime(9, 0)),
                                                QDateTime(today.addDays(2), QTime(10, 0)))));
        // All-day events that began earlier count while they cover today or tomorrow.
        QVERIFY(state->events->insert(makeAllDay("all-day-yesterday", today.addDays(-1), 3)));
        // Two days from the day before yesterday end at today's 00:00, which is exclusive, so
        // nothing of today is covered.
        QVERIFY(state->events->insert(makeAllDay("all-day-ended-yesterday", today.addDays(-2), 2)));
        QVERIFY(state->events->insert(makeAllDay("all-day-tomorrow", today.addDays(1), 1)));

        const QList<Event> upcoming = upcomingEvents(*state->occurrences, QDateTime::currentDateTime());
        // Sorted by start: yesterday's all-day event, the one from an hour ago, the one in half an
        // hour, then tomorrow's all-day event at midnight ahead of the one at 9:00.
        QCOMPARE(ids(upcoming),
                 (QStringList{"all-day-yesterday", "running", "ahead-no-end", "all-day-tomorrow", "tomorrow"}));
        QCOMPARE(nextUpcomingEvent(*state->occurrences, QDateTime::currentDateTime())->id, QString("all-day-yesterday"));
    }

    void allDayEventsOrderByLocalMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }

    // All-day events read from iCalendar are stored at 00:00 UTC of their dates: west of UTC that
    // is the afternoon before, east of it the morning of the day. On the user's clock they begin
    // at local midnight, before every timed event of their day.
    void allDayEventsOrderByLocalMidnight()
    {
        QFETCH(QByteArray, zone);
        // Set before the fixture opens and before a local time is built: the QDateTime values made
        // without a zone below are meant on this zone's clock.
        const SystemZone systemZone(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QDate today(2026, 3, 5);
        const QDate tomorrow = today.addDays(1);
        // The same stored instant falls differently per row: 5 March 00:00 UTC is 16:00 on 4 March
        // in Los Angeles and 09:00 on 5 March in Tokyo. Sorted by that instant, Tokyo's all-day
        // event would land after the 8:00 one.
        const auto utcMidnight = [](const QDate &date) { return QDateTime(date, QTime(0, 0), Qt::UTC); };
        const auto local = [](const QDate &date, int hour) { return QDateTime(date, QTime(hour, 0)); };
        Event allDayToday = makeEvent("all-day-today", utcMidnight(today), utcMidnight(tomorrow));
        allDayToday.isAllDay = true;
        Event allDayTomorrow = makeEvent("all-day-tomorrow", utcMidnight(tomorrow), utcMidnight(tomorrow.addDays(1)));
        allDayTomorrow.isAllDay = true;
        // Tomorrow's event goes in before today's, so the expected order can't come from the order
        // of insertion.
        QVERIFY(state->events->insert(allDayTomorrow));
        QVERIFY(state->events->insert(allDayToday));
        QVERIFY(state->events->insert(makeEvent("morning", local(today, 8), local(today, 9))));
        QVERIFY(state->events->insert(makeEvent("evening", local(today, 20), local(today, 21))));

        const QDateTime now = local(today, 7);
        QCOMPARE(ids(upcomingEvents(*state->occurrences, now)),
                 (QStringList{"all-day-today", "morning", "evening", "all-day-tomorrow"}));
        const QDateTime noon = local(today, 12);
        // At noon the all-day event is still running and began at local midnight, so it stays
        // next, ahead of the evening.
        QCOMPARE(nextUpcomingEvent(*state->occurrences, noon)->id, QString("all-day-today"));
        // Without today's all-day event, this evening comes before tomorrow's.
        QVERIFY(state->events->remove("all-day-today"));
        // Los Angeles shows why the stored instant won't do: tomorrow's all-day event is stored at
        // what is 16:00 today there, which would put it before the evening event at 20:00.
        QCOMPARE(nextUpcomingEvent(*state->occurrences, noon)->id, QString("evening"));
    }

    void filterRulesHideButDimmedStay()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDate tomorrow = QDate::currentDate().addDays(1);
        QVERIFY(state->events->insert(makeEvent("Secret meeting", QDateTime(tomorrow, QTime(9, 0)),
                                                QDateTime(tomorrow, QTime(10, 0)))));
        QVERIFY(state->events->insert(makeEvent("Faded lunch", QDateTime(tomorrow, QTime(12, 0)),
                                                QDateTime(tomorrow, QTime(13, 0)))));
        QVERIFY(state->filterRules->insert(titleRule("Secret", "hide")));
        QVERIFY(state->filterRules->insert(titleRule("Faded", "dim")));
        // Both events lie within the agenda's reach, so the rules alone make the difference: hide
        // takes its event out, dim leaves it in.
        QCOMPARE(ids(upcomingEvents(*state->occurrences, QDateTime::currentDateTime())), QStringList{"Faded lunch"});
    }

    void recurringSeriesIsExpanded()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Yesterday's occurrence is over by now, so the list can hold today's at 23:00 and
        // tomorrow's. After 23:30 today's is over too, which is why the checks below look at the
        // dates and the last entry, not at a count.
        Event daily = makeEvent("daily", QDateTime(yesterday, QTime(23, 0)), QDateTime(yesterday, QTime(23, 30)));
        daily.recurrenceRule = "FREQ=DAILY";
        QVERIFY(state->events->insert(daily));
        const QList<Event> upcoming = upcomingEvents(*state->occurrences, QDateTime::currentDateTime());
        QVERIFY(!upcoming.isEmpty());
        for (const Event &event : upcoming) {
            // Occurrences keep the id of their series; the start time tells them apart.
            QCOMPARE(event.id, QString("daily"));
            QVERIFY(event.startTime.date() >= QDate::currentDate());
        }
        QCOMPARE(upcoming.last().startTime.date(), QDate::currentDate().addDays(1));
    }

    void activeGroupChoosesCalendars()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        Calendar hidden;
        hidden.id = "hidden";
        hidden.accountId = "personal-local-account";
        hidden.name = "Hidden";
        hidden.url = "local://calendar/hidden";
        hidden.isVisible = false;
        hidden.createdAt = hidden.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(hidden));

        // An id that names no group: nothing, there is no fallback.
        state->activeGroup->setActiveViewId("no-such-group");
        QVERIFY(activeViewCalendarIds(state).isEmpty());

        CalendarView group;
        group.id = "only-hidden";
        group.name = "Only hidden";
        // The group's calendars are kept as the text of a JSON array. Being listed here is enough:
        // the calendar counts although it is not visible.
        group.calendarIds = R"(["hidden"])";
        group.createdAt = group.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->views->insert(group));
        state->activeGroup->setActiveViewId("only-hidden");
        QCOMPARE(activeViewCalendarIds(state), QStringList{"hidden"});

        const QDate tomorrow = QDate::currentDate().addDays(1);
        QVERIFY(state->events->insert(makeEvent("in-personal", QDateTime(tomorrow, QTime(9, 0)),
                                                QDateTime(tomorrow, QTime(10, 0)))));
        // Same hours as the event in the personal calendar, so the active group is what decides
        // between them.
        QVERIFY(state->events->insert(makeEvent("in-hidden", QDateTime(tomorrow, QTime(9, 0)),
                                                QDateTime(tomorrow, QTime(10, 0)), "hidden")));
        QCOMPARE(ids(upcomingEvents(*state->occurrences, QDateTime::currentDateTime())), QStringList{"in-hidden"});
    }

    void emptyGroupAndNoVisibleCalendarGivesNothing()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        Calendar personalCalendar = *state->calendars->getById(personal);
        personalCalendar.isVisible = false;
        QVERIFY(state->calendars->update(personalCalendar));
        const QDate tomorrow = QDate::currentDate().addDays(1);
        // Gives the agenda something it could list, so an empty result comes from the choice of
        // calendars.
        QVERIFY(state->events->insert(makeEvent("e", QDateTime(tomorrow, QTime(9, 0)), std::nullopt)));
        state->activeGroup->setActiveViewId("all-calendars"); // its list is "[]"
        // The group lists no calendar and the personal one was made invisible above, so neither
        // source gives an id.
        QVERIFY(activeViewCalendarIds(state).isEmpty());
        QVERIFY(upcomingEvents(*state->occurrences, QDateTime::currentDateTime()).isEmpty());
        QVERIFY(!nextUpcomingEvent(*state->occurrences, QDateTime::currentDateTime()));
    }
};

CALENDAR_TEST_MAIN(UpcomingAgendaTest)
#include "tst_upcomingagenda.moc"
