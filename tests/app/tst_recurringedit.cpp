// test-env: TZ=Europe/Berlin
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "model/recurrence.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/testmain.h"

#include <QSqlQuery>
#include <QTimeZone>

namespace {

const QString personal = QStringLiteral("velmora-personal-default");

QDateTime local(const QDate &date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute), Qt::LocalTime);
}

// A daily 09:00–10:00 series from Monday 2 March 2026 (UTC+1), with its iCalendar text.
Event dailySeries(const QString &rule = QStringLiteral("FREQ=DAILY"))
{
    Event master;
    master.id = QStringLiteral("series");
    master.uid = QStringLiteral("series-uid");
    master.calendarId = personal;
    master.title = QStringLiteral("Standup");
    master.startTime = local(QDate(2026, 3, 2), 9).toUTC();
    master.endTime = local(QDate(2026, 3, 2), 10).toUTC();
    master.recurrenceRule = rule;
    master.sequence = 4;
    master.etag = QStringLiteral("\"e1\"");
    master.href = QStringLiteral("/cal/series.ics");
    master.created = QDateTime::currentDateTimeUtc();
    master.lastModified = master.created;
    master.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:series-uid\r\n"
                                         "DTSTART:20260302T080000Z\r\nDTEND:20260302T090000Z\r\nRRULE:%1\r\n"
                                         "SUMMARY:Standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                              .arg(rule);
    return master;
}

QList<Event> rowsOf(EventRepository *events)
{
    return events->getForCalendarIncludingDeleted(personal);
}

QList<QDateTime> occurrenceStarts(const QList<Event> &rows, const QDate &first, int days)
{
    QList<QDateTime> starts;
    for (const Event &occurrence :
         expandRecurrences(rows, local(first, 0), local(first.addDays(days), 0)))
        starts.append(occurrence.startTime.toLocalTime());
    std::sort(starts.begin(), starts.end());
    return starts;
}

} // namespace

// The writes of a recurring edit: the rule rewrite, each scope's rows and texts, all-or-nothing.
class TestRecurringEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        master = dailySeries();
        QVERIFY(state->events->insert(master));
    }

    void cleanup() { fixture.reset(); }

    void setRuleUntil_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("expected");
        const QString until = QStringLiteral("UNTIL=20260302T075959Z");
        QTest::newRow("COUNT dropped, UNTIL appended")
            << "FREQ=WEEKLY;COUNT=10;BYDAY=MO" << "FREQ=WEEKLY;BYDAY=MO;" + until;
        QTest::newRow("UNTIL replaced in place") << "FREQ=DAILY;UNTIL=20261231T000000Z;INTERVAL=2"
                                                 << "FREQ=DAILY;" + until + ";INTERVAL=2";
        QTest::newRow("lower-case keys keep their case") << "freq=daily;count=5" << "freq=daily;" + until;
        QTest::newRow("empty parts go") << "FREQ=DAILY;;INTERVAL=2;" << "FREQ=DAILY;INTERVAL=2;" + until;
        QTest::newRow("part without =") << "FREQ=DAILY;X" << "FREQ=DAILY;X;" + until;
        QTest::newRow("empty rule") << "" << until;
    }

    void setRuleUntil()
    {
        QFETCH(QString, rule);
        QFETCH(QString, expected);
        QCOMPARE(::setRuleUntil(rule, local(QDate(2026, 3, 2), 9).addSecs(-1)), expected);
    }

    void cancelAndUnknownScopesWriteNothing()
    {
        const QDateTime occurrence = local(QDate(2026, 3, 4), 9);
        QVERIFY(applyRecurringEdit(state->events, master, occurrence, occurrence.addSecs(3600), std::nullopt, 0));
        QVERIFY(!applyRecurringEdit(state->events, master, occurrence, occurrence.addSecs(3600), std::nullopt, 4));
        QVERIFY(!applyRecurringEdit(nullptr, master, occurrence, occurrence.addSecs(3600), std::nullopt, 1));
        QCOMPARE(rowsOf(state->events).size(), 1);
        QCOMPARE(state->events->getById(master.id)->sequence, 4);
    }

    // The override carries the series key the sync and the store pair with the master; the
    // master row is not touched. A deleted override of the same occurrence comes back.
    void thisEventWritesAnOverride()
    {
        const QDateTime occurrence = local(QDate(2026, 3, 4), 9);
        const QDateTime newStart = local(QDate(2026, 3, 4), 11);
        QVERIFY(applyRecurringEdit(state->events, master, occurrence, newStart, newStart.addSecs(3600), 1));
        std::optional<Event> row =
            state->events->getByUidAndRecurrenceId(master.uid, personal, QStringLiteral("20260304T080000Z"));
        QVERIFY(row);
        QVERIFY(row->id != master.id);
        QCOMPARE(row->masterEventUid, master.uid);
        QCOMPARE(row->startTime, newStart);
        QCOMPARE(row->endTime, newStart.addSecs(3600));
        QCOMPARE(row->syncStatus, SyncStatus::Pending);
        QCOMPARE(row->sequence, 0);
        QVERIFY(row->recurrenceRule.isEmpty());
        QVERIFY(row->etag.isEmpty());
        const Event stored = *state->events->getById(master.id);
        QCOMPARE(stored.sequence, 4);
        QCOMPARE(stored.syncStatus, master.syncStatus);
        QCOMPARE(occurrenceStarts(rowsOf(state->events), QDate(2026, 3, 3), 3),
                 (QList<QDateTime>{local(QDate(2026, 3, 3), 9), newStart, local(QDate(2026, 3, 5), 9)}));

        QVERIFY(state->events->remove(row->id));
        QVERIFY(applyRecurringEdit(state->events, master, occurrence, newStart.addSecs(1800), std::nullopt, 1));
        int overrides = 0;
        for (const Event &event : rowsOf(state->events))
            overrides += event.recurrenceId.isEmpty() ? 0 : 1;
        QCOMPARE(overrides, 1);
        row = state->events->getById(row->id);
        QVERIFY(!row->deletedAt);
        QCOMPARE(row->startTime, newStart.addSecs(1800));
        QVERIFY(!row->endTime);
    }

    void thisAndFollowing_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("endedRule");
        QTest::addColumn<QString>("followingRule");
        QTest::newRow("open") << "FREQ=DAILY" << "FREQ=DAILY;UNTIL=20260304T075959Z" << "FREQ=DAILY";
        // The new series ends where the old one did: its UNTIL moves as the start moved (half an
        // hour later), its COUNT is what was left (4, 5 and 6 March of five from 2 March).
        QTest::newRow("with UNTIL") << "FREQ=DAILY;UNTIL=20261231T000000Z" << "FREQ=DAILY;UNTIL=20260304T075959Z"
                                    << "FREQ=DAILY;UNTIL=20261231T003000Z";
        QTest::newRow("lower case COUNT") << "freq=daily;count=5" << "freq=daily;UNTIL=20260304T075959Z"
                                          << "freq=daily;count=3";
        QTest::newRow("double separator") << "FREQ=DAILY;;INTERVAL=1" << "FREQ=DAILY;INTERVAL=1;UNTIL=20260304T075959Z"
                                          << "FREQ=DAILY;INTERVAL=1";
    }

    // The master ends before the occurrence, in its record and its text; the new series starts
    // at the new time; deleted occurrences after the split stay deleted.
    void thisAndFollowing()
    {
        QFETCH(QString, rule);
        QFETCH(QString, endedRule);
        QFETCH(QString, followingRule);
        Event series = dailySeries(rule);
        series.exceptionDates = QStringLiteral("[\"20260303T080000Z\",\"20260306T080000Z\"]");
        QVERIFY(state->events->update(series));
        const QDateTime occurrence = local(QDate(2026, 3, 4), 9);
        const QDateTime newStart = local(QDate(2026, 3, 4), 9, 30);
        QVERIFY(applyRecurringEdit(state->events, series, occurrence, newStart, newStart.addSecs(3600), 2));

        const Event ended = *state->events->getById(series.id);
        QCOMPARE(ended.recurrenceRule, endedRule);
        QCOMPARE(ended.sequence, 5);
        QCOMPARE(ended.syncStatus, SyncStatus::Pending);
        QCOMPARE(ended.startTime, series.startTime);
        // The series is on a server: its text stays the one of the last sync, which the push
        // brings up to date from the record.
        QCOMPARE(ended.rawIcalendar, series.rawIcalendar);

        const QList<Event> rows = rowsOf(state->events);
        QCOMPARE(rows.size(), 2);
        const Event following = rows.at(0).id == series.id ? rows.at(1) : rows.at(0);
        QCOMPARE(following.uid, following.id);
        QCOMPARE(following.recurrenceRule, followingRule);
        QCOMPARE(following.startTime, newStart);
        QCOMPARE(following.sequence, 0);
        QCOMPARE(following.syncStatus, SyncStatus::Pending);
        QVERIFY(following.masterEventUid.isEmpty() && following.recurrenceId.isEmpty());
        QVERIFY(following.rawIcalendar.isEmpty());
        if (rule == u"FREQ=DAILY") {
            // 3 March deleted before the split, 6 March deleted after it (now at 09:30).
            QCOMPARE(occurrenceStarts(rows, QDate(2026, 3, 2), 6),
                     (QList<QDateTime>{local(QDate(2026, 3, 2), 9), newStart, local(QDate(2026, 3, 5), 9, 30),
                                       local(QDate(2026, 3, 7), 9, 30)}));
        }
    }

    // Renaming a series in the form renames the occurrences that kept its title (one only moved)
    // and not one the user renamed alone; the undo gives each its own title back.
    void renameReachesOverridesThatKeptTheTitle()
    {
        const auto addOverride = [&](const QString &id, int day, const QString &overrideTitle) {
            Event row = master;
            row.id = id;
            row.masterEventUid = master.uid;
            row.recurrenceRule.clear();
            row.rawIcalendar.clear();
            row.href.clear();
            row.etag.clear();
            row.recurrenceId = local(QDate(2026, 3, day), 9).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            row.startTime = local(QDate(2026, 3, day), 11).toUTC();
            row.endTime = local(QDate(2026, 3, day), 12).toUTC();
            row.title = overrideTitle;
            QVERIFY(state->events->insert(row));
        };
        addOverride(QStringLiteral("moved"), 4, master.title);
        addOverride(QStringLiteral("renamed"), 5, QStringLiteral("Standup with Ana"));
        const auto titles = [&] {
            QStringList texts;
            for (const Event &occurrence : expandRecurrences(state->events->getForCalendar(personal),
                                                             local(QDate(2026, 3, 2), 0), local(QDate(2026, 3, 7), 0)))
                texts.append(occurrence.startTime.toLocalTime().toString(QStringLiteral("dd HH ")) + occurrence.title);
            texts.sort();
            return texts;
        };
        const QStringList before = titles();

        QCOMPARE(state->changes->saveEvent(master.id, [](Event &event) { event.title = QStringLiteral("Daily sync"); },
                                           QStringLiteral("Edited")),
                 master.id);
        QCOMPARE(titles(), (QStringList{"02 09 Daily sync", "03 09 Daily sync", "04 11 Daily sync",
                                        "05 11 Standup with Ana", "06 09 Daily sync"}));
        const Event moved = *state->events->getById(QStringLiteral("moved"));
        QCOMPARE(moved.syncStatus, SyncStatus::Pending);
        QCOMPARE(state->events->getById(QStringLiteral("renamed"))->syncStatus, SyncStatus::Synced);

        state->undoStack->undo();
        QCOMPARE(titles(), before);
    }

    // A refused insert takes the master's new end back: both rows or neither.
    void thisAndFollowingIsAllOrNothing()
    {
        QSqlQuery trigger(state->database->connection());
        QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON events "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QDateTime occurrence = local(QDate(2026, 3, 4), 9);
        QVERIFY(!applyRecurringEdit(state->events, master, occurrence, occurrence.addSecs(900), std::nullopt, 2));
        const Event stored = *state->events->getById(master.id);
        QCOMPARE(stored.recurrenceRule, master.recurrenceRule);
        QCOMPARE(stored.sequence, master.sequence);
        QCOMPARE(stored.rawIcalendar, master.rawIcalendar);
        QCOMPARE(rowsOf(state->events).size(), 1);
    }

    void allEvents_data()
    {
        QTest::addColumn<bool>("hasEnd");
        QTest::addColumn<int>("startMinutes");  // the occurrence's new start, from its old one
        QTest::addColumn<int>("lengthMinutes");  // the new length (−1: no new end)
        QTest::addColumn<int>("expectedStartShift");
        QTest::addColumn<int>("expectedEndShift");
        QTest::newRow("move") << true << 90 << 60 << 90 << 90;
        QTest::newRow("resize") << true << 0 << 30 << 0 << -30;
        QTest::newRow("no end") << false << -45 << -1 << -45 << 0;
    }

    void allEvents()
    {
        QFETCH(bool, hasEnd);
        QFETCH(int, startMinutes);
        QFETCH(int, lengthMinutes);
        QFETCH(int, expectedStartShift);
        QFETCH(int, expectedEndShift);
        Event series = master;
        if (!hasEnd)
            series.endTime.reset();
        series.exceptionDates = QStringLiteral("[\"20260303T080000Z\"]");
        QVERIFY(state->events->update(series));
        const QDateTime occurrence = local(QDate(2026, 3, 4), 9);
        const QDateTime newStart = occurrence.addSecs(startMinutes * 60);
        std::optional<QDateTime> newEnd;
        if (lengthMinutes >= 0)
            newEnd = newStart.addSecs(lengthMinutes * 60);
        QVERIFY(applyRecurringEdit(state->events, series, occurrence, newStart, newEnd, 3));

        const Event shifted = *state->events->getById(series.id);
        QCOMPARE(shifted.startTime, series.startTime.addSecs(expectedStartShift * 60));
        QCOMPARE(shifted.endTime.has_value(), hasEnd);
        if (hasEnd)
            QCOMPARE(*shifted.endTime, series.endTime->addSecs(expectedEndShift * 60));
        QCOMPARE(shifted.sequence, series.sequence + 1);
        QCOMPARE(shifted.syncStatus, SyncStatus::Pending);
        QCOMPARE(shifted.rawIcalendar, series.rawIcalendar);  // the text of the last sync
        // The occurrence deleted before the change stays deleted after it.
        const QList<QDateTime> starts = occurrenceStarts(rowsOf(state->events), QDate(2026, 3, 2), 3);
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.at(1).date(), QDate(2026, 3, 4));
    }

    // A series moved to another day while its overrides sit on consecutive days, one of them
    // deleted: every override moves along to the day of its occurrence at its own clock time,
    // the rows taking each other's series keys in turn, and the undo puts every row back.
    void movesToAnotherDayCarryOverrides_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("days");
        QTest::newRow("all events, a day later") << int(RecurringEditScope::AllEvents) << 1;
        QTest::newRow("all events, two days earlier") << int(RecurringEditScope::AllEvents) << -2;
        QTest::newRow("this and following, a day later") << int(RecurringEditScope::ThisAndFollowing) << 1;
    }

    void movesToAnotherDayCarryOverrides()
    {
        QFETCH(int, scope);
        QFETCH(int, days);
        Event series = master;
        series.href.clear();
        series.etag.clear();
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=8");
        QVERIFY(state->events->update(series));
        // 4 and 5 March moved to 12:00 and 13:00; 6 March moved, then deleted.
        for (const int day : {4, 5, 6}) {
            Event moved = series;
            moved.id = QStringLiteral("moved-%1").arg(day);
            moved.recurrenceRule.clear();
            moved.masterEventUid = series.uid;
            moved.recurrenceId =
                local(QDate(2026, 3, day), 9).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            moved.startTime = local(QDate(2026, 3, day), 8 + day).toUTC();
            moved.endTime = moved.startTime.addSecs(1800);
            QVERIFY(state->events->insert(moved));
        }
        QVERIFY(applyRecurringDelete(state->events, *state->events->getById(series.id), local(QDate(2026, 3, 6), 9),
                                     RecurringEditScope::ThisEvent));
        const QList<Event> rowsBefore = rowsOf(state->events);
        const auto liveStarts = [this] {
            return occurrenceStarts(state->events->getForCalendar(personal), QDate(2026, 2, 25), 20);
        };
        const QList<QDateTime> before = liveStarts();
        QCOMPARE(before.size(), 7);

        const QDateTime occurrence = local(QDate(2026, 3, 3), 9);
        const QDateTime newStart = occurrence.addDays(days);
        QVERIFY(state->changes->changeRecurringTimes(*state->events->getById(series.id), occurrence, newStart,
                                                     newStart.addSecs(3600), RecurringEditScope(scope)));
        const QList<QDateTime> after = liveStarts();
        QSet<QDate> dates;
        for (const QDateTime &start : after) {
            QVERIFY2(!dates.contains(start.date()), qPrintable(start.toString(Qt::ISODate)));
            dates.insert(start.date());
        }
        for (const int day : {4, 5})
            QVERIFY2(after.contains(local(QDate(2026, 3, day + days), 8 + day)), qPrintable(QString::number(day)));
        QVERIFY(!dates.contains(QDate(2026, 3, 6 + days)));

        QVERIFY(state->undoStack->canUndo());
        state->undoStack->undo();
        QCOMPARE(liveStarts(), before);
        const QList<Event> rowsAfter = rowsOf(state->events);
        QCOMPARE(rowsAfter.size(), rowsBefore.size() + (scope == int(RecurringEditScope::ThisAndFollowing) ? 3 : 0));
        for (const Event &row : rowsBefore) {
            const Event now = *state->events->getById(row.id);
            QCOMPARE(now.recurrenceId, row.recurrenceId);
            QCOMPARE(now.startTime, row.startTime);
            QCOMPARE(now.recurrenceRule, row.recurrenceRule);
            QCOMPARE(now.exceptionDates, row.exceptionDates);
            QCOMPARE(now.deletedAt.has_value(), row.deletedAt.has_value());
        }
    }

    // A daily series in Berlin over the change to summer time (29 March) with an override and an
    // excluded day after it, moved for all events: the series moves on its own clock, so every
    // day holds one occurrence at the moved time, the override stays on its occurrence's day at
    // its own time, the excluded day stays excluded, and the undo puts the series back.
    void allEventsAcrossClockChange_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("fromForm");  // the series' own start saved, not an occurrence dragged
        QTest::addColumn<int>("draggedDay");  // the March day of the occurrence moved
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("hours");
        QTest::newRow("timed, a day later, from the day before the change") << false << false << 28 << 1 << 0;
        QTest::newRow("timed, a day earlier, from the day of the change") << false << false << 29 << -1 << 0;
        QTest::newRow("timed, a day later, from the first day") << false << false << 25 << 1 << 0;
        QTest::newRow("timed, an hour later") << false << false << 28 << 0 << 1;
        QTest::newRow("timed, a day and an hour later, from the first day") << false << false << 25 << 1 << 1;
        QTest::newRow("timed, saved five days and an hour later") << false << true << 25 << 5 << 1;
        // The clock changes at 02:00: the day of the change is the shorter one.
        QTest::newRow("all-day, a day later, from the day of the change") << true << false << 29 << 1 << 0;
        QTest::newRow("all-day, a day earlier, from the day after the change") << true << false << 30 << -1 << 0;
        QTest::newRow("all-day, a day later, from the first day") << true << false << 25 << 1 << 0;
        QTest::newRow("all-day, saved five days later") << true << true << 25 << 5 << 0;
    }

    void allEventsAcrossClockChange()
    {
        QFETCH(bool, allDay);
        QFETCH(bool, fromForm);
        QFETCH(int, draggedDay);
        QFETCH(int, days);
        QFETCH(int, hours);
        const QTimeZone berlin("Europe/Berlin");
        // Timed: 10:00 in Berlin; all-day: stored at local midnight.
        const auto onDay = [&](const QDate &date, int hour) {
            return allDay ? QDateTime(date, QTime(0, 0), Qt::LocalTime) : QDateTime(date, QTime(hour, 0), berlin);
        };
        const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
        Event series = master;
        series.href.clear();
        series.etag.clear();
        series.rawIcalendar.clear();
        series.isAllDay = allDay;
        series.timezone = QStringLiteral("Europe/Berlin");
        series.startTime = onDay(QDate(2026, 3, 25), 10);
        series.endTime = allDay ? onDay(QDate(2026, 3, 26), 0) : series.startTime.addSecs(3600);
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        // 1 April excluded: a UTC time for the timed series, a floating time and a date for the
        // all-day one.
        const QString excluded = onDay(QDate(2026, 4, 1), 10).toUTC().toString(stamp);
        series.exceptionDates = allDay ? QStringLiteral("[\"20260401T000000\",\"20260401\"]")
                                       : QStringLiteral("[\"%1\"]").arg(excluded);
        QVERIFY(state->events->update(series));
        // 31 March replaced: the timed one at 14:00.
        Event changed = series;
        changed.id = QStringLiteral("changed");
        changed.title = QStringLiteral("Changed");
        changed.recurrenceRule.clear();
        changed.exceptionDates.clear();
        changed.masterEventUid = series.uid;
        changed.recurrenceId = onDay(QDate(2026, 3, 31), 10).toUTC().toString(stamp);
        changed.startTime = onDay(QDate(2026, 3, 31), 14);
        changed.endTime = allDay ? onDay(QDate(2026, 4, 1), 0) : changed.startTime.addSecs(1800);
        QVERIFY(state->events->insert(changed));

        // Each occurrence as "date time title" on the Berlin clock.
        const auto shown = [this, berlin] {
            QStringList texts;
            const QList<Event> rows = state->events->getForCalendar(personal);
            for (const Event &occurrence :
                 expandRecurrences(rows, local(QDate(2026, 3, 20), 0), local(QDate(2026, 4, 10), 0))) {
                const QDateTime at = occurrence.startTime.toTimeZone(berlin);
                texts.append(at.toString(QStringLiteral("MM-dd HH:mm ")) + occurrence.title);
            }
            texts.sort();
            return texts;
        };
        const auto expected = [&](int shiftDays, int shiftHours) {
            QStringList texts;
            for (int i = 0; i < 10; ++i) {
                const QDate date = QDate(2026, 3, 25).addDays(i);
                if (date == QDate(2026, 4, 1))
                    continue;
                const bool isChanged = date == QDate(2026, 3, 31);
                const QDateTime at = onDay(date.addDays(shiftDays), isChanged ? 14 : 10 + shiftHours);
                texts.append(at.toString(QStringLiteral("MM-dd HH:mm ")) + (isChanged ? changed.title : series.title));
            }
            texts.sort();
            return texts;
        };
        QCOMPARE(shown(), expected(0, 0));

        const QDateTime occurrence = onDay(QDate(2026, 3, draggedDay), 10);
        const QDateTime newStart = onDay(QDate(2026, 3, draggedDay).addDays(days), 10 + hours);
        const QDateTime newEnd = allDay ? newStart.addDays(1) : newStart.addSecs(3600);
        if (fromForm) {
            const QString saved = state->changes->saveEvent(
                series.id,
                [&](Event &event) {
                    event.startTime = newStart;
                    event.endTime = newEnd;
                },
                QStringLiteral("Edited"));
            QCOMPARE(saved, series.id);
        } else {
            QVERIFY(state->changes->changeRecurringTimes(*state->events->getById(series.id), occurrence, newStart,
                                                         newEnd, RecurringEditScope::AllEvents));
        }
        QCOMPARE(shown(), expected(days, hours));
        if (allDay) {  // a date moves by whole days
            const QString movedDate = QDate(2026, 4, 1).addDays(days).toString(QStringLiteral("yyyyMMdd"));
            QVERIFY(state->events->getById(series.id)->exceptionDates.contains(u'"' + movedDate + u'"'));
        }

        QVERIFY(state->undoStack->canUndo());
        state->undoStack->undo();
        QCOMPARE(shown(), expected(0, 0));
    }

private:
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    Event master;
};

CALENDAR_TEST_MAIN(TestRecurringEdit)
#include "tst_recurringedit.moc"
