#pragma once

#include "app/appstate.h"
#include "app/undostack.h"
#include "storage/eventrepository.h"
#include "views/timelinewidget.h"
#include "views/weekview.h"

#include "support/sessionparts.h"

#include <QSignalSpy>
#include <QTest>

// Checks of the week view's writes that every time zone must pass.

// Waits for the store's change notice after a write, so nothing arrives later.
template <typename Write>
bool writeAndWait(AppState *state, Write write)
{
    QSignalSpy changed(state->events, &EventRepository::eventsChanged);
    write();
    return !changed.isEmpty() || changed.wait(2000);
}

// Moving an event `dayDelta` days keeps its local clock time and duration, also across a clock
// change; undo puts it back.
inline void checkMoveKeepsClockTime(AppState *state, const QDateTime &localStart, int dayDelta)
{
    Event event;
    event.id = QStringLiteral("standup");
    event.uid = event.id;
    event.calendarId = QStringLiteral("velmora-personal-default");
    event.title = QStringLiteral("Standup");
    event.startTime = localStart.toUTC();
    event.endTime = localStart.addSecs(3600).toUTC();
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    QVERIFY(writeAndWait(state, [&] { QVERIFY(state->events->insert(event)); }));

    WeekView view(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, SessionParts::actions(state), true);
    view.setDate(localStart.date());
    QVERIFY(writeAndWait(state, [&] { view.commitMove(event.id, event.startTime, dayDelta, 15); }));
    const std::optional<Event> moved = state->events->getById(event.id);
    QVERIFY(moved);
    const QDateTime expected(localStart.date().addDays(dayDelta), QTime(9, 15), Qt::LocalTime);
    QCOMPARE(moved->startTime.toLocalTime(), expected);
    QCOMPARE(moved->startTime.toLocalTime().time(), QTime(9, 15));
    QCOMPARE(moved->endTime->toLocalTime().time(), QTime(10, 15));
    QCOMPARE(moved->syncStatus, SyncStatus::Pending);

    QVERIFY(state->undoStack->canUndo());
    QVERIFY(writeAndWait(state, [&] { state->undoStack->undo(); }));
    const std::optional<Event> restored = state->events->getById(event.id);
    QCOMPARE(restored->startTime, event.startTime);
    QCOMPARE(restored->endTime, event.endTime);
    // The undo is a change of its own that the next push sends.
    QCOMPARE(restored->syncStatus, SyncStatus::Pending);
}
