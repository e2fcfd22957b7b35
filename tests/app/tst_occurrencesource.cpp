/*
 * Exercises the occurrence source of an opened AppState: which events a date range yields, with
 * which colours and filter results, and how its kept answers follow later writes. The tests that
 * need stores open a StateFixture, write through the repositories or with plain SQL, and read back
 * through load() or keptAnswer(). Expected values are literals, except in the randomised test,
 * where freshRun() recomputes the answer from the stores after each edit. Event notices come
 * through the event loop, so tests wait on a signal spy before relying on one. Two tests also
 * write from a worker thread, whose Database and EventRepository are created, used and destroyed
 * on that thread while their notices are relayed to the GUI thread's repository.
 */
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "support/machinezone.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Events are inserted under this id without any test inserting the calendar, so it must exist once
// the fixture is open. selection() also counts on it being visible.
const QString personal = QStringLiteral("velmora-personal-default");
const QString localAccount = QStringLiteral("personal-local-account");

// The id doubles as the name and as the tail of the url, so distinct ids give distinct urls.
// Nothing is stored until the caller inserts the result.
Calendar makeCalendar(const QString &id, bool visible, const QString &color = QStringLiteral("#0B8043"))
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = localAccount;
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.color = color;
    calendar.isVisible = visible;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// Builds a one-hour timed event in memory. The uid equals the id, so an override can be tied to
// this event through its uid. The start keeps the time zone it is given: local in most tests, UTC
// for the all-day holidays.
Event makeEvent(const QString &id, const QString &calendarId, const QDateTime &start)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = start;
    event.endTime = start.addSecs(3600);
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// Calendars of CalDAV-family, Google and Microsoft accounts, read afresh.
QSet<QString> freshSyncableCalendarIds(AppState *state)
{
    static const QList<AccountKind> syncableTypes = {AccountKind::CalDav, AccountKind::ICloud, AccountKind::Zoho,
                                                     AccountKind::Google, AccountKind::Microsoft};
    // A calendar carries only its account's id, so the accounts of the wanted kinds are gathered
    // first and the calendars then matched against them.
    QSet<QString> accountIds;
    for (const Account &account : state->accounts->getAll()) {
        if (syncableTypes.contains(account.type))
            accountIds.insert(account.id);
    }
    QSet<QString> result;
    for (const Calendar &calendar : state->calendars->getAll()) {
        if (accountIds.contains(calendar.accountId))
            result.insert(calendar.id);
    }
    return result;
}

// The pipeline run afresh from whole records: the group's calendars, every live event of them
// clipped to the range by instant, expanded, ordered by start (ties by id), then the rules.
Occurrences freshRun(AppState *state, const QDateTime &from, const QDateTime &to,
                     const std::optional<QStringList> &calendarIds = std::nullopt)
{
    const QList<Calendar> calendars = state->calendars->getAll();
    // A given list replaces the group altogether, even when it is empty, and its calendars are
    // read whether visible or not. Only nullopt falls back to the active group.
    const QStringList ids =
        calendarIds ? *calendarIds : groupCalendarIds(state->views->getById(state->activeGroup->activeViewId()), calendars);
    QList<Event> rows;
    QStringList read;
    for (const QString &id : ids) {
        // An empty id, which a number in a group's list turns into, selects nothing. A repeated id
        // is read once, since otherwise its events would appear twice.
        if (id.isEmpty() || read.contains(id))
            continue;
        read.append(id);
        for (const Event &event : state->events->getForCalendar(id)) {
            // The range is half open. For 10 March 00:00 to 11 March 00:00, an event starting on
            // 11 March at 00:00 is out, and so is one from 23:00 to 00:00 on the night before, as
            // its end is not later than from.
            if (!event.startTime.isValid() || event.startTime >= to)
                continue;
            // The end of a recurring row says nothing about its later occurrences, and a row
            // without a valid end has none to test. Both go on to the expansion however early they
            // start.
            const bool open = !event.recurrenceRule.isEmpty() || !event.endTime || !event.endTime->isValid();
            if (open || *event.endTime > from)
                rows.append(event);
        }
    }
    // The rows of all chosen calendars go into one call, so a series and an override stored in
    // another calendar are seen together.
    QList<Event> occurrences = expandRecurrences(rows, from, to);
    // Starts are compared as instants, so events held in different time zones still sort
    // correctly. The tie on id makes the order independent of the order in which the calendars
    // were read.
    std::stable_sort(occurrences.begin(), occurrences.end(), [](const Event &a, const Event &b) {
        const qint64 left = a.startTime.toMSecsSinceEpoch();
        const qint64 right = b.startTime.toMSecsSinceEpoch();
        return left != right ? left < right : a.id < b.id;
    });
    // Rules run on the expanded occurrences, so a condition on the day or title is judged for each
    // occurrence and not once for the series. Only enabled rules are passed.
    const FilteredEvents filtered = applyFilterRules(occurrences, state->filterRules->getEnabled());
    Occurrences result;
    result.events = filtered.events;
    result.dimmedIds = filtered.dimmedIds;
    result.hiddenCount = filtered.hiddenCount;
    result.reminderSuppressedIds = filtered.reminderSuppressedIds;
    // Colours of all calendars are returned, not just of those read, so recolouring a calendar
    // outside the selection changes the expected answer too.
    for (const Calendar &calendar : calendars)
        result.calendarColors.insert(calendar.id, calendar.color);
    result.syncableCalendarIds = freshSyncableCalendarIds(state);
    return result;
}

// What a view paints of an occurrence.
QStringList paintedFields(const QList<Event> &events)
{
    QStringList lines;
    for (const Event &e : events) {
        // Times enter as epoch milliseconds, so the same instant in two zones compares equal, and
        // a missing end shows as "-". Reminders and attendees enter only as counts. Comparing the
        // resulting lists also checks the order of the events.
        lines.append(QStringList{e.id, e.calendarId, e.title, e.location, e.color, e.recurrenceId,
                                 QString::number(e.startTime.toMSecsSinceEpoch()),
                                 e.endTime ? QString::number(e.endTime->toMSecsSinceEpoch()) : QStringLiteral("-"),
                                 QString::number(e.isAllDay), QString::number(e.reminders.size()),
                                 QString::number(e.attendees.size())}
                         .join(u'|'));
    }
    return lines;
}

// Sorted, so that a comparison ignores the order of the events. Duplicates are kept, so an event
// returned twice still fails the test.
QStringList idsOf(const QList<Event> &events)
{
    QStringList ids;
    for (const Event &event : events)
        ids.append(event.id);
    ids.sort();
    return ids;
}

} // namespace

// The calendar selection of the active group and the pipeline the views read through.
class TestOccurrenceSource : public QObject
{
    Q_OBJECT

private slots:
    void selection_data()
    {
        QTest::addColumn<QString>("groupIds");  // null: the active id names no row
        QTest::addColumn<QStringList>("expectedEvents");

        // An empty list is not an empty selection: it stands for all visible calendars, which
        // leaves out "hidden".
        QTest::newRow("all calendars: the visible ones") << QStringLiteral("[]")
                                                         << QStringList{QStringLiteral("in-personal"),
                                                                        QStringLiteral("in-visible")};
        // Being named in the group outweighs the calendar's own visibility flag.
        QTest::newRow("a listed hidden calendar shows")
            << QStringLiteral("[\"hidden\"]") << QStringList{QStringLiteral("in-hidden")};
        // The bad entry matches no calendar but does not spoil the list: "visible" beside it still
        // counts, and there is no fallback to all visible calendars.
        QTest::newRow("a number selects an empty id")
            << QStringLiteral("[3, \"visible\"]") << QStringList{QStringLiteral("in-visible")};
        QTest::newRow("not JSON: the visible ones")
            << QStringLiteral("{oops") << QStringList{QStringLiteral("in-personal"), QStringLiteral("in-visible")};
        // Unlike an unreadable list, a missing group row does not fall back to the visible
        // calendars.
        QTest::newRow("no group row: nothing") << QString() << QStringList{};
    }

    void selection()
    {
        QFETCH(QString, groupIds);
        QFETCH(QStringList, expectedEvents);

        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("visible"), true)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("hidden"), false)));
        const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-personal"), personal, start)));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-visible"), QStringLiteral("visible"), start)));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-hidden"), QStringLiteral("hidden"), start)));

        // The test is for null, not for empty: a null string means that no row is inserted, so the
        // id made active below names nothing.
        if (!groupIds.isNull()) {
            CalendarView group;
            group.id = QStringLiteral("group");
            group.name = QStringLiteral("Group");
            group.calendarIds = groupIds;
            group.createdAt = QDateTime::currentDateTimeUtc();
            group.updatedAt = group.createdAt;
            QVERIFY(state->views->insert(group));
        }
        state->activeGroup->setActiveViewId(QStringLiteral("group"));

        const Occurrences loaded =
            state->occurrences->load(QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
        QCOMPARE(idsOf(loaded.events), expectedEvents);
    }

    // "Hide weekends" over a feed's all-day holidays (dates stored at 00:00 UTC) reads their
    // dates, on whichever side of UTC the machine is; timed events keep their local day.
    void weekdayRuleReadsAllDayDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
    }

    void weekdayRuleReadsAllDayDates()
    {
        QFETCH(QByteArray, zone);
        // Set before any local QDateTime is made, since the friday-evening event and the bounds of
        // the loaded range depend on the machine's zone. Being declared first, it is also
        // destroyed after the fixture.
        MachineZone machine(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // The end is the next midnight in UTC, so a holiday covers exactly one date. In New York,
        // 4 July 00:00 UTC is Friday 3 July 20:00, so taking the weekday from local time would let
        // this Saturday through.
        const auto holiday = [](const QString &id, const QDate &date) {
            Event event = makeEvent(id, personal, QDateTime(date, QTime(0, 0), QTimeZone::utc()));
            event.endTime = event.startTime.addDays(1);
            event.isAllDay = true;
            return event;
        };
        QVERIFY(state->events->insert(holiday(QStringLiteral("independence-day-sat"), QDate(2026, 7, 4))));
        // The opposite case: Monday 00:00 UTC is still Sunday evening in New York and Los Angeles,
        // so a local reading would wrongly hide it.
        QVERIFY(state->events->insert(holiday(QStringLiteral("memorial-day-mon"), QDate(2026, 5, 25))));
        QVERIFY(state->events->insert(holiday(QStringLiteral("new-year-sun"), QDate(2026, 1, 4))));
        // Friday evening on the machine's clock, Saturday in UTC west of it.
        QVERIFY(state->events->insert(
            makeEvent(QStringLiteral("friday-evening"), personal, QDateTime(QDate(2026, 7, 3), QTime(22, 0)))));
        FilterRule rule;
        rule.id = QStringLiteral("weekends");
        rule.name = QStringLiteral("Hide weekends");
        rule.type = QStringLiteral("time");
        rule.action = QStringLiteral("hide");
        rule.conditions = QStringLiteral(R"({"runtimeType":"time","daysOfWeek":["sat","sun"]})");
        rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->filterRules->insert(rule));

        // The range reaches from before 4 January to after 4 July, so all four events are
        // candidates and a missing one is the rule's doing.
        const Occurrences loaded = state->occurrences->load(QDateTime(QDate(2025, 12, 28), QTime(0, 0)),
                                                            QDateTime(QDate(2026, 7, 10), QTime(0, 0)));
        // The ids matter as well as the count. A local reading in New York would hide Memorial Day
        // (as Sunday) and 4 January (as Saturday) but show 4 July, which also makes two hidden
        // events.
        QCOMPARE(idsOf(loaded.events),
                 (QStringList{QStringLiteral("friday-evening"), QStringLiteral("memorial-day-mon")}));
        QCOMPARE(loaded.hiddenCount, 2);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("expected");

        QTest::newRow("own colour") << QStringLiteral("#D50000") << QStringLiteral("#0B8043") << QStringLiteral("#D50000");
        QTest::newRow("calendar colour") << QString() << QStringLiteral("#0B8043") << QStringLiteral("#0B8043");
        // An own colour that is set but does not parse gives the default and not the calendar's
        // colour, and the raw text never comes out as a colour.
        QTest::newRow("own not a colour") << QStringLiteral("red;background:url(x)") << QStringLiteral("#0B8043")
                                          << QStringLiteral("#4285F4");
        // An entry with an empty colour and no entry at all, as in the next row, both end at the
        // default.
        QTest::newRow("calendar empty") << QString() << QString() << QStringLiteral("#4285F4");
        QTest::newRow("calendar missing") << QString() << QStringLiteral("<none>") << QStringLiteral("#4285F4");
    }

    // Needs no fixture, as eventColor() works from the event and the map alone.
    void colours()
    {
        QFETCH(QString, own);
        QFETCH(QString, calendar);
        QFETCH(QString, expected);

        Event event;
        event.calendarId = QStringLiteral("c");
        event.color = own;
        QHash<QString, QString> colors;
        // The marker keeps "no entry for the calendar" apart from "an entry with an empty colour",
        // which an empty string alone could not do.
        if (calendar != u"<none>")
            colors.insert(QStringLiteral("c"), calendar);
        QCOMPARE(eventColor(event, colors), expected);
    }

    void announcesChanges()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QSignalSpy spy(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("other"), true)));
        // A calendar insert may be announced more than once, so at least one signal is asked for.
        // The event insert below is held to exactly one.
        QTRY_VERIFY(spy.count() >= 1);
        QVERIFY(state->occurrences->calendarColors().contains(QStringLiteral("other")));
        // Drops what the calendar insert sent, so that the count below belongs to the event alone.
        spy.clear();
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("e"), personal, QDateTime::currentDateTime())));
        QTRY_COMPARE(spy.count(), 1);
    }

    // Random edits (some through a worker thread's connection, some in batches over two
    // calendars), overrides of series in their own or another calendar, renames, recolours, rule
    // changes and group switches; after each, every range the source answers, for the group or
    // for single calendars, fresh or kept from before, equals a fresh run over the stores.
    void answersEqualAFreshRun()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // The worker opens the same database through a connection of its own, since a Qt SQL
        // connection may be used only on the thread that created it.
        const QString path = state->database->connection().databaseName();
        QThread worker;
        worker.start();
        // A handle for running code on the worker: a functor invoked on this object runs in the
        // thread the object lives in.
        QObject context;
        context.moveToThread(&worker);
        std::unique_ptr<Database> workerDatabase;
        std::unique_ptr<EventRepository> workerEvents;
        bool opened = false;
        // The blocking call returns only when the functor has finished, so it may capture locals
        // by reference and opened can be read straight afterwards.
        QMetaObject::invokeMethod(&context, [&] {
            workerDatabase = std::make_unique<Database>(QStringLiteral("equivalence-worker"));
            opened = workerDatabase->open(path);
            workerEvents = std::make_unique<EventRepository>(workerDatabase.get());
        }, Qt::BlockingQueuedConnection);
        // A failing QVERIFY returns from the test at once, so the cleanup hangs on a guard. The
        // repository goes before the database it points to, both on their own thread, and before
        // quit(): without a running event loop the blocking call would not return. wait() keeps
        // the QThread from being destroyed while it runs.
        const auto stopWorker = qScopeGuard([&] {
            QMetaObject::invokeMethod(&context, [&] {
                workerEvents.reset();
                workerDatabase.reset();
            }, Qt::BlockingQueuedConnection);
            worker.quit();
            worker.wait();
        });
        QVERIFY(opened);
        // Lets the GUI thread's repository pass on the worker repository's notices. The rounds
        // that edit through the worker wait for one.
        state->events->relayChangesOf(workerEvents.get());
        // The fixed seed gives the same edits on each run, so a failing round can be repeated.
        // Adding or removing a single draw anywhere changes all that follow it.
        QRandomGenerator random(20260314);
        const QStringList calendarIds = {personal, QStringLiteral("work"), QStringLiteral("home"), QStringLiteral("gone")};
        // Skips the personal calendar, which already exists. "home" starts hidden, so the visible
        // calendars and the stored ones differ from the first round.
        for (const QString &id : calendarIds.mid(1))
            QVERIFY(state->calendars->insert(makeCalendar(id, id != u"home", QStringLiteral("#3366CC"))));
        const QList<CalendarView> groups = {
            [] {
                CalendarView g;
                g.id = QStringLiteral("work-home");
                g.name = g.id;
                // The 7 turns into an empty id, which must select nothing and leave the other two
                // in place.
                g.calendarIds = QStringLiteral("[\"work\", \"home\", 7]");
                return g;
            }(),
            [] {
                CalendarView g;
                g.id = QStringLiteral("gone-only");
                g.name = g.id;
                // This calendar exists at first, but a round can delete it for a while, which
                // leaves the group naming a calendar that is not there.
                g.calendarIds = QStringLiteral("[\"gone\"]");
                return g;
            }(),
        };
        for (CalendarView group : groups) {
            group.createdAt = group.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(state->views->insert(group));
        }
        // Only the middle two are inserted above. The last names no row, so while it is active the
        // group's answer holds no events.
        const QStringList groupIds = {QStringLiteral("all-calendars"), QStringLiteral("work-home"),
                                      QStringLiteral("gone-only"), QStringLiteral("no-such-group")};

        const QDate base(2026, 3, 1);
        const QTimeZone berlin("Europe/Berlin");
        // A mix of endless, counted and dated series. The latest start is 89 days after 1 March,
        // that is 29 May, so the UNTIL of 10 June lies after the start of any series that gets it.
        const QStringList rules = {QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH"), QStringLiteral("FREQ=DAILY;COUNT=5"),
                                   QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=3;UNTIL=20260610T000000Z"),
                                   QStringLiteral("FREQ=WEEKLY;INTERVAL=2")};
        // The serial is only counted up, so the id of a removed event is not used again. The list
        // below holds the ids still in the store, and each branch that adds or removes rows must
        // keep it in step.
        int serial = 0;
        QStringList stored;
        // Builds a complete event under the given id, so the same helper serves for inserts and
        // for edits that replace everything but the id.
        const auto randomEvent = [&](const QString &id) {
            Event event = makeEvent(id, calendarIds.at(random.bounded(int(calendarIds.size()))),
                                    QDateTime(base.addDays(random.bounded(90)), QTime(random.bounded(24), 0)));
            // Six titles only, the same six the pattern rules look for, so rules and events meet
            // often.
            event.title = QStringLiteral("Title %1").arg(random.bounded(6));
            // Of ten draws, 0 has no end, 1 is long, 2 is all-day, 3 is in Berlin time, 4 and 5
            // recur, and 6 to 9 stay plain one-hour events.
            const int kind = random.bounded(10);
            if (kind == 0) {
                event.endTime.reset();
            } else if (kind == 1) {
                // Longer than the 1 and 7 day ranges, so it can overlap one without starting or
                // ending inside it.
                event.endTime = event.startTime.addDays(12);  // a long one
            } else if (kind == 2) {
                event.isAllDay = true;
                // Moves the drawn date to 00:00 UTC, the form in which all-day dates are stored.
                // The end is worked out again from the new start, so it falls on a midnight 1 to 3
                // days later.
                event.startTime = QDateTime(event.startTime.date(), QTime(0, 0), Qt::UTC);
                event.endTime = event.startTime.addDays(1 + random.bounded(3));
            } else if (kind == 3) {
                // The conversion keeps the instant and changes only the zone it is expressed in.
                event.startTime = event.startTime.toTimeZone(berlin);
                event.timezone = QStringLiteral("Europe/Berlin");
                event.endTime = event.startTime.addSecs(5400);
            } else if (kind <= 5) {
                event.recurrenceRule = rules.at(random.bounded(int(rules.size())));
                // Half of the series leave out the date a week after their start: one starting on
                // 2 March at 09:00 UTC gets "20260309T090000Z". That drops an occurrence of the
                // Monday and Thursday rule, but matches none of the fortnightly rule, nor of the
                // daily one, which ends on its fifth day.
                if (random.bounded(2))
                    event.exceptionDates = QStringLiteral("[\"%1\"]").arg(
                        event.startTime.addDays(7).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
            }
            // Reminders make the difference between loads with and without child rows visible, as
            // paintedFields() counts them.
            if (random.bounded(3) == 0) {
                Reminder reminder;
                reminder.minutesBefore = 10;
                event.reminders.append(reminder);
            }
            if (random.bounded(4) == 0)
                event.color = random.bounded(2) ? QStringLiteral("#D50000") : QStringLiteral("nonsense");
            return event;
        };
        // Fills the store first, so that the early rounds have rows to edit, move and remove.
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("e%1").arg(serial++);
            QVERIFY(state->events->insert(randomEvent(id)));
            stored.append(id);
        }

        // A failing QVERIFY2 in here leaves only this lambda, not the test. The main loop
        // therefore asks QTest::currentTestFailed() after the call.
        const auto compareRanges = [&](int round) {
            // The last ranges are the same every round: their answers are kept between rounds,
            // for the group and for one or two calendars alone.
            for (int r = 0; r < 8; ++r) {
                // The first four ranges start anywhere from 5 days before 1 March to 94 days after
                // it. The other four start on 21 March.
                const QDateTime from = r < 4 ? QDateTime(base.addDays(random.bounded(100) - 5), QTime(0, 0))
                                             : QDateTime(base.addDays(20), QTime(0, 0));
                // For r = 4, 5 and 6 the same 31 days are asked for the group, for one calendar
                // and for two, so answers for equal dates must be kept apart by their calendars.
                const int days = QList<int>{1, 7, 31, 60, 31, 31, 31, 120}.at(r);
                const QDateTime to = from.addDays(days);
                std::optional<QStringList> ids;
                if (r == 5 || r == 7)
                    ids = QStringList{calendarIds.at((round + r) % calendarIds.size())};
                else if (r == 6)
                    ids = QStringList{QStringLiteral("work"), QStringLiteral("home")};
                const Occurrences cached = ids ? state->occurrences->load(from, to, *ids) : state->occurrences->load(from, to);
                const Occurrences fresh = freshRun(state, from, to, ids);
                // Held in a variable because QVERIFY2 is handed a bare pointer into it.
                const QByteArray where = QStringLiteral("round %1, %2 days from %3, calendars %4")
                                             .arg(round)
                                             .arg(days)
                                             .arg(from.toString(Qt::ISODate), ids ? ids->join(u',') : QStringLiteral("group"))
                                             .toUtf8();
                // QVERIFY2 reports only the place, so the differing lists are printed first.
                if (paintedFields(cached.events) != paintedFields(fresh.events))
                    qWarning() << where << paintedFields(cached.events) << "!=" << paintedFields(fresh.events);
                QVERIFY2(paintedFields(cached.events) == paintedFields(fresh.events), where.constData());
                QVERIFY2(cached.dimmedIds == fresh.dimmedIds, where.constData());
                QVERIFY2(cached.hiddenCount == fresh.hiddenCount, where.constData());
                QVERIFY2(cached.reminderSuppressedIds == fresh.reminderSuppressedIds, where.constData());
                QVERIFY2(cached.calendarColors == fresh.calendarColors, where.constData());
                QVERIFY2(cached.syncableCalendarIds == fresh.syncableCalendarIds, where.constData());

                // As the year view loads: the same answer, kept apart, without child rows.
                if (r % 2 == 0)
                    continue;
                // Passes the group's ids explicitly, as this call takes a list before the
                // ChildRows argument. It comes right after a full load of the same range, so an
                // answer with child rows must not be handed out here.
                const Occurrences marks = state->occurrences->load(
                    from, to, ids ? *ids : state->occurrences->activeCalendarIds(), ChildRows::Omitted);
                // The expected events are those of the full run with their lists emptied. The
                // filter results below are still compared with the full run: leaving out reminders
                // must not change which ones are suppressed.
                QList<Event> bare = fresh.events;
                for (Event &event : bare) {
                    event.reminders.clear();
                    event.attendees.clear();
                }
                QVERIFY2(paintedFields(marks.events) == paintedFields(bare), where.constData());
                QVERIFY2(marks.dimmedIds == fresh.dimmedIds, where.constData());
                QVERIFY2(marks.hiddenCount == fresh.hiddenCount, where.constData());
                QVERIFY2(marks.reminderSuppressedIds == fresh.reminderSuppressedIds, where.constData());
            }
        };

        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        QSignalSpy noticed(state->events, &EventRepository::eventsChanged);
        for (int round = 0; round < 60; ++round) {
            // 0 to 2 edit an event, 3 inserts, 4 removes, 5 writes a batch, 6 changes a calendar,
            // 7 a rule, 8 switches the group, 9 edits through the worker and 10 to 12 add an
            // override. 13 to 15 are tested before the branch for 10 and above, which would
            // otherwise take them. With no stored events, the actions that need one end in the
            // group switch.
            const int action = random.bounded(16);
            // Cleared before the write, so that the wait at the end of the round is ended by this
            // round's notice and not by an earlier one.
            noticed.clear();
            // Says whether the round must wait for an event notice. A branch that writes no event,
            // or has already waited, clears it, since the wait would otherwise run for ten seconds
            // and fail.
            bool wroteEvents = true;
            if (action == 15) {
                // A calendar removed with its events and made again under its id, empty: the
                // other calendars' rows are not touched and are kept.
                const QString id = calendarIds.at(1 + random.bounded(int(calendarIds.size()) - 1));
                // Copied before the delete, so that the calendar returns with the same colour,
                // name and visibility. Each round leaves all four calendars in place, so the
                // lookup finds a row.
                const Calendar calendar = *state->calendars->getById(id);
                QVERIFY(state->calendars->hardDelete(id));
                // Half of the time the ranges are also read while the calendar is gone, which
                // leaves answers kept from that state for the insert to overtake.
                if (random.bounded(2))
                    compareRanges(round);
                QVERIFY(state->calendars->insert(calendar));
                // The store itself is asked which events went with the calendar, as the list does
                // not record the calendar of each id.
                stored.removeIf([&](const QString &event) { return !state->events->getById(event); });
                wroteEvents = false;
            } else if (action == 13 && !stored.isEmpty()) {
                // A change made with plain SQL and announced for calendars not known: a row moves
                // to another calendar (a series takes its overrides' pairing with it or leaves it).
                QSqlQuery query(state->database->connection());
                // The uid, recurrence id and times stay as they are. Only the calendar and title
                // change, so the pairing of a series and its override is tested across the move.
                QVERIFY(query.prepare(QStringLiteral("UPDATE events SET calendar_id = ?, title = ? WHERE id = ?")));
                query.addBindValue(calendarIds.at(random.bounded(int(calendarIds.size()))));
                query.addBindValue(QStringLiteral("Title %1").arg(random.bounded(6)));
                query.addBindValue(stored.at(random.bounded(int(stored.size()))));
                QVERIFY(query.exec());
                state->events->notifyChanged(QString());
            } else if (action == 14) {
                // Notices of calendars not known that change nothing: one a write of a row that
                // is not there sends, and one relayed from elsewhere that wrote nothing here.
                QVERIFY(state->events->remove(QStringLiteral("no-such-event")));
                // The remove succeeds although no row matches, and its notice arrives later
                // through the event loop. It is let in here so that the comparison runs after it.
                QVERIFY(noticed.wait(10000));
                compareRanges(round);
                emit state->events->eventsChanged({QString()}, ChangeOrigin::Sync);
                wroteEvents = false;
            } else if (action == 9 && !stored.isEmpty()) {
                // An edit through the worker thread's connection, announced by relay.
                const Event event = randomEvent(stored.at(random.bounded(int(stored.size()))));
                bool written = false;
                QMetaObject::invokeMethod(&context, [&] { written = workerEvents->update(event); },
                                          Qt::BlockingQueuedConnection);
                QVERIFY(written);
            } else if (action >= 10 && !stored.isEmpty()) {
                // An override of the first occurrence of a stored series (or, when there is none,
                // of an event), in the series' calendar or in another one that shares the uid.
                QStringList series;
                // The rows are read again each time, because earlier edits may have turned a
                // series into a single event or the reverse.
                for (const QString &id : std::as_const(stored)) {
                    const std::optional<Event> event = state->events->getById(id);
                    if (event && !event->recurrenceRule.isEmpty())
                        series.append(id);
                }
                const QStringList &pool = series.isEmpty() ? stored : series;
                const std::optional<Event> master = state->events->getById(pool.at(random.bounded(int(pool.size()))));
                QVERIFY(master);
                const QString id = QStringLiteral("e%1").arg(serial++);
                Event override = randomEvent(id);
                // The override stands for one occurrence, so a rule drawn by randomEvent() must
                // not make it a series of its own.
                override.recurrenceRule.clear();
                override.uid = master->uid;
                override.masterEventUid = master->uid;
                // Names the replaced occurrence by the series' start in UTC: a start on 5 March at
                // 09:00 UTC gives "20260305T090000Z".
                override.recurrenceId = master->startTime.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
                // Replaces whatever end was drawn, including none at all or one 12 days on.
                override.endTime = override.startTime.addSecs(1800);
                // In a third of the cases the series' calendar is forced. Otherwise the drawn one
                // stays, which may happen to be the same.
                if (random.bounded(3) == 0)
                    override.calendarId = master->calendarId;
                if (random.bounded(4) == 0)
                    override.status = QStringLiteral("cancelled");
                // An override of this occurrence may already be in that calendar, for instance
                // when the same series was drawn before. It is then left alone, and as nothing is
                // written there is no notice to wait for.
                if (state->events->getByUidAndRecurrenceId(override.uid, override.calendarId, override.recurrenceId)) {
                    wroteEvents = false;
                } else {
                    QVERIFY(state->events->insert(override));
                    stored.append(id);
                }
            } else if (action <= 2 && !stored.isEmpty()) {
                // An edit: new times, kind or calendar under the same id.
                const QString id = stored.at(random.bounded(int(stored.size())));
                // The row is built anew with its uid equal to its id, so an edited override loses
                // its tie to the series, and an edited series may stop recurring while its
                // overrides remain.
                Event event = randomEvent(id);
                QVERIFY(state->events->update(event));
            } else if (action == 3) {
                const QString id = QStringLiteral("e%1").arg(serial++);
                QVERIFY(state->events->insert(randomEvent(id)));
                stored.append(id);
            } else if (action == 4 && !stored.isEmpty()) {
                QVERIFY(state->events->remove(stored.takeAt(random.bounded(int(stored.size())))));
            } else if (action == 5) {
                // A batch over two calendars.
                const QString first = QStringLiteral("e%1").arg(serial++);
                const QString second = QStringLiteral("e%1").arg(serial++);
                Event a = randomEvent(first);
                Event b = randomEvent(second);
                // Set after the draw, so that the batch touches two calendars whatever
                // randomEvent() picked.
                a.calendarId = QStringLiteral("work");
                b.calendarId = QStringLiteral("home");
                QVERIFY(state->events->writeBatch([&] { return state->events->insert(a) && state->events->insert(b); }));
                stored << first << second;
            } else if (action == 6) {
                // Rename, recolour, show or hide a calendar.
                Calendar calendar = *state->calendars->getById(calendarIds.at(1 + random.bounded(2)));
                calendar.name += QStringLiteral("+");
                // The number is padded to six hex digits, so 255 gives "#0000ff". The other half
                // of the time the colour is emptied.
                calendar.color = random.bounded(2) ? QStringLiteral("#%1").arg(random.bounded(0xFFFFFF), 6, 16, QLatin1Char('0'))
                                                   : QStringLiteral("");
                calendar.isVisible = !calendar.isVisible;
                QVERIFY(state->calendars->update(calendar));
                wroteEvents = false;
            } else if (action == 7) {
                FilterRule rule;
                // Only three ids, so that rules are soon changed in place as well as added; the
                // lookup below chooses between update and insert.
                rule.id = QStringLiteral("rule-%1").arg(random.bounded(3));
                rule.name = rule.id;
                rule.type = QStringLiteral("pattern");
                rule.action = random.bounded(2) ? QStringLiteral("hide") : QStringLiteral("dim");
                rule.suppressReminders = random.bounded(2);
                // About one rule in four is stored switched off and must then have no effect on
                // either side of the comparison.
                rule.enabled = random.bounded(4) != 0;
                rule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["Title %1"]})")
                                      .arg(random.bounded(6));
                rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
                QVERIFY(state->filterRules->getById(rule.id) ? state->filterRules->update(rule)
                                                             : state->filterRules->insert(rule));
                wroteEvents = false;
            } else {
                state->activeGroup->setActiveViewId(groupIds.at(random.bounded(int(groupIds.size()))));
                wroteEvents = false;
            }
            // Event notices are coalesced: let them arrive, as they do between two user actions.
            if (wroteEvents)
                QVERIFY(!noticed.isEmpty() || noticed.wait(10000));
            compareRanges(round);
            // Ends the test at the first failing round, so that later rounds do not bury its
            // report.
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(changed.count() > 0);
    }

    // A worker thread writes through its own connection and stores; the GUI thread's next read
    // sees the rows (a long event among them), and the notice, naming both calendars and the
    // sync as their author, arrives on the GUI thread without restarting the sync fallback.
    void workerThreadWritesReachTheGuiThread()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("other"), true)));
        const QString path = state->database->connection().databaseName();
        const QDateTime from(QDate(2026, 5, 10), QTime(0, 0));
        const QDateTime to = from.addDays(1);
        // The empty answer is read before the write on purpose: if it were handed out again
        // afterwards, both of the worker's events would be missing.
        QVERIFY(state->occurrences->load(from, to).events.isEmpty());  // warm caches

        QThread worker;
        worker.start();
        QObject context;
        context.moveToThread(&worker);
        std::unique_ptr<Database> workerDatabase;
        std::unique_ptr<EventRepository> workerEvents;
        bool opened = false;
        QMetaObject::invokeMethod(&context, [&] {
            workerDatabase = std::make_unique<Database>(QStringLiteral("worker"));
            opened = workerDatabase->open(path);
            workerEvents = std::make_unique<EventRepository>(workerDatabase.get());
        }, Qt::BlockingQueuedConnection);
        QVERIFY(opened);
        state->events->relayChangesOf(workerEvents.get());

        // The starting values differ from the expected ones, so the comparisons below cannot pass
        // without a notice.
        QThread *noticeThread = nullptr;
        QSet<QString> noticeCalendars;
        ChangeOrigin noticeOrigin = ChangeOrigin::User;
        connect(state->occurrences, &OccurrenceSource::eventsChanged, this,
                [&](const QSet<QString> &calendarIds, ChangeOrigin origin) {
                    noticeThread = QThread::currentThread();
                    noticeCalendars = calendarIds;
                    noticeOrigin = origin;
                });

        bool written = false;
        QMetaObject::invokeMethod(&context, [&] {
            Event meeting = makeEvent(QStringLiteral("from-worker"), personal, from.addSecs(9 * 3600));
            // Runs from 20 April to 15 May, so it covers the whole of 10 May while starting well
            // before the range that is read.
            Event trip = makeEvent(QStringLiteral("long-trip"), QStringLiteral("other"), from.addDays(-20));
            trip.endTime = from.addDays(5);
            written = workerEvents->writeBatch([&] { return workerEvents->insert(meeting) && workerEvents->insert(trip); },
                                               ChangeOrigin::Sync);
        }, Qt::BlockingQueuedConnection);
        QVERIFY(written);

        // Waiting runs the event loop, which the notice needs in order to cross from the worker to
        // this thread.
        QTRY_VERIFY(noticeThread != nullptr);
        QCOMPARE(noticeThread, QThread::currentThread());
        // The set holds the calendars of the last notice only, so the batch must name both
        // calendars in a single notice.
        QCOMPARE(noticeCalendars, (QSet<QString>{personal, QStringLiteral("other")}));
        QCOMPARE(noticeOrigin, ChangeOrigin::Sync);
        QVERIFY(!state->sync->fallbackTimer()->isActive());
        QCOMPARE(idsOf(state->occurrences->load(from, to).events),
                 (QStringList{QStringLiteral("from-worker"), QStringLiteral("long-trip")}));

        // Both objects are destroyed on the thread that made them, while its event loop still runs
        // to carry out the call.
        QMetaObject::invokeMethod(&context, [&] {
            workerEvents.reset();
            workerDatabase.reset();
        }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
    }

    // The ranges readers expect next are loaded from the event loop, in no load count, once no
    // reader waits to load; a reader that withdraws them or goes has nothing loaded. A title
    // changed with plain SQL and no notice tells a range answered ahead (the old title) from one
    // read at its load (the new one).
    void loadsAheadWhatReadersExpect()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        OccurrenceSource *source = state->occurrences;
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("other"), true)));
        const QDate monday(2026, 6, 1);
        // Week 0 starts on Monday 1 June and week 1 on 8 June. Each week ends where the next one
        // starts.
        const auto weekFrom = [&monday](int week) { return QDateTime(monday.addDays(7 * week), QTime(0, 0)); };
        // One batch, one notice; it is let arrive first, so that no late notice drops what is
        // loaded ahead below (which would read the changed titles again).
        QSignalSpy noticed(source, &OccurrenceSource::eventsChanged);
        QVERIFY(state->events->writeBatch([&] {
            // Each week gets w on Tuesday at 10:00 in the personal calendar and o half an hour
            // later in the other. Only the w events are retitled and looked at below.
            for (int week = 0; week < 4; ++week) {
                const QDateTime start = weekFrom(week).addDays(1).addSecs(10 * 3600);
                if (!state->events->insert(makeEvent(QStringLiteral("w%1").arg(week), personal, start))
                    || !state->events->insert(
                        makeEvent(QStringLiteral("o%1").arg(week), QStringLiteral("other"), start.addSecs(1800)))) {
                    return false;
                }
            }
            return true;
        }));
        QVERIFY(!noticed.isEmpty() || noticed.wait(10000));
        // Lets any loading ahead that is already under way finish, so that the load count and the
        // answers below belong to this test's own requests.
        QTRY_VERIFY(!source->isLoadingAhead());
        const auto retitle = [&state](int week, const QString &title) {
            QSqlQuery query(state->database->connection());
            QVERIFY(query.prepare(QStringLiteral("UPDATE events SET title = ? WHERE id = ?")));
            query.addBindValue(title);
            query.addBindValue(QStringLiteral("w%1").arg(week));
            QVERIFY(query.exec());
        };
        // A load leaves its answer kept, so each week is asked only once, after its last
        // retitling. A missing event gives a null string, which matches none of the expected
        // titles.
        const auto shownTitle = [&](int week) {
            const Occurrences loaded = source->load(weekFrom(week), weekFrom(week + 1));
            for (const Event &event : loaded.events) {
                if (event.id == QStringLiteral("w%1").arg(week))
                    return event.title;
            }
            return QString();
        };
        // The empty third member asks for the same answer as load() without ids, which is how
        // shownTitle() reads it.
        const auto expect = [&](const QObject *reader, int week) {
            source->expectLoads(reader, {LoadRange{weekFrom(week), weekFrom(week + 1), {}, ChildRows::Included}});
        };

        // Loaded ahead, outside the load count.
        QObject view;
        const int loads = source->loadCount();
        expect(&view, 0);
        // Only scheduled so far: the load itself runs from the event loop, which the next line
        // lets turn.
        QVERIFY(source->isLoadingAhead());
        QTRY_VERIFY(!source->isLoadingAhead());
        QCOMPARE(source->loadCount(), loads);
        retitle(0, QStringLiteral("changed"));
        QCOMPARE(shownTitle(0), QStringLiteral("w0"));

        // A reader about to load holds loads ahead until it has.
        QObject agenda;
        // Set before the range is expected, so that there is no moment in which loading ahead
        // could start.
        source->setLoadPending(&agenda, true);
        expect(&view, 1);
        // Turns the event loop long enough for a load that ignored the waiting reader to run. It
        // would have read the title "w1".
        QTest::qWait(50);
        retitle(1, QStringLiteral("while waiting"));
        source->setLoadPending(&agenda, false);
        QTRY_VERIFY(!source->isLoadingAhead());
        retitle(1, QStringLiteral("after"));
        // The three titles tell the cases apart: "w1" means loaded while the agenda waited, "while
        // waiting" loaded ahead after it was done, and "after" not loaded ahead at all.
        QCOMPARE(shownTitle(1), QStringLiteral("while waiting"));

        // Withdrawn, or the reader gone: nothing loaded.
        expect(&view, 2);
        // An empty list takes back what this reader expected before.
        source->expectLoads(&view, {});
        {
            // Destroyed at the end of the block, before the event loop turns again, so its range
            // is still only scheduled at that point.
            QObject gone;
            expect(&gone, 3);
        }
        // Gives a load that should not happen the time to happen. It would have kept the old
        // titles, which the changes below would then expose.
        QTest::qWait(50);
        retitle(2, QStringLiteral("fresh 2"));
        retitle(3, QStringLiteral("fresh 3"));
        QCOMPARE(shownTitle(2), QStringLiteral("fresh 2"));
        QCOMPARE(shownTitle(3), QStringLiteral("fresh 3"));
    }

    // A range loaded ahead is handed out as a load would hand it out (the same lists), with no
    // load counted; nothing is handed out for a range not kept, nor once a write is made that a
    // load would read, announced or not.
    void keptAnswerIsWhatALoadGives()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        OccurrenceSource *source = state->occurrences;
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("other"), true)));
        const QDateTime from(QDate(2026, 6, 1), QTime(0, 0));
        // The second range starts where this one ends and is expected by no reader, so it serves
        // as the one that is not kept.
        const LoadRange week{from, from.addDays(7), {}, ChildRows::Included};
        const LoadRange later{from.addDays(7), from.addDays(14), {}, ChildRows::Included};
        QSignalSpy noticed(source, &OccurrenceSource::eventsChanged);
        QVERIFY(state->events->writeBatch([&] {
            return state->events->insert(makeEvent(QStringLiteral("a"), personal, from.addSecs(9 * 3600)))
                   && state->events->insert(
                       makeEvent(QStringLiteral("b"), QStringLiteral("other"), from.addSecs(10 * 3600)));
        }));
        // The notice is let in before the range is expected. Arriving later, it could drop the
        // answer loaded ahead.
        QVERIFY(!noticed.isEmpty() || noticed.wait(10000));

        QObject view;
        QSignalSpy ahead(source, &OccurrenceSource::loadedAhead);
        source->expectLoads(&view, {week});
        QTRY_VERIFY(!source->isLoadingAhead());
        QCOMPARE(ahead.count(), 1);
        // The signal names the reader for which the range was loaded.
        QCOMPARE(ahead.first().at(0).value<const QObject *>(), &view);
        const int loads = source->loadCount();
        const std::optional<Occurrences> kept = source->keptAnswer(week);
        QVERIFY(kept);
        QVERIFY(!source->keptAnswer(later));
        QCOMPARE(source->loadCount(), loads);
        const Occurrences loaded = source->load(week.from, week.to);
        QCOMPARE(idsOf(kept->events), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Equal data pointers mean that both lists share one implicitly shared buffer, so the kept
        // answer and the load give the same list and not merely equal ones. constData() is needed
        // here, as data() on a non-const list could detach it.
        QCOMPARE(kept->events.constData(), loaded.events.constData());
        QCOMPARE(kept->calendarColors, loaded.calendarColors);

        // A write the notice of which has not arrived yet.
        QVERIFY(state->events->remove(QStringLiteral("a")));
        // The event loop has not run since the remove, so the source cannot have learnt of it
        // through the notice and must detect the write itself.
        QVERIFY(!source->keptAnswer(week));
        QCOMPARE(idsOf(source->load(week.from, week.to).events), QStringList{QStringLiteral("b")});
        // The load just made has kept its new answer, which can be handed out again without
        // loading ahead.
        QVERIFY(source->keptAnswer(week));
    }
};

CALENDAR_TEST_MAIN(TestOccurrenceSource)
#include "tst_occurrencesource.moc"
