#pragma once

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "storage/eventrepository.h"
#include "views/alldaystrip.h"
#include "views/dayview.h"
#include "views/timelinewidget.h"

#include "support/sessionparts.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

// Events stored in the seeded Personal calendar, and the checks the time-zone test sources share.

inline const QString personalCalendar = QStringLiteral("velmora-personal-default");

inline Event storedEvent(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end,
                         bool allDay = false)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = personalCalendar;
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    event.isAllDay = allDay;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// An all-day event as stored: its dates at midnight UTC, the end exclusive.
inline Event storedAllDay(const QString &id, const QDate &first, int days)
{
    return storedEvent(id, QDateTime(first, QTime(0, 0), Qt::UTC),
                       QDateTime(first.addDays(days), QTime(0, 0), Qt::UTC), true);
}

// Inserts and waits for the source's change notice, so nothing arrives later.
inline bool insertEvents(AppState *state, const QList<Event> &events)
{
    QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
    for (const Event &event : events) {
        if (!state->events->insert(event))
            return false;
    }
    return changed.wait(2000);
}

inline QStringList barIds(const DayView &view)
{
    QStringList ids;
    for (const AllDayStripBar &bar : view.allDayStrip()->bars())
        ids.append(bar.eventId);
    return ids;
}

inline QStringList boxIds(const DayView &view)
{
    QStringList ids;
    for (const TimelineBox &box : view.timeline()->boxes())
        ids.append(box.eventId);
    return ids;
}

inline void renderView(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
}

// An all-day event entered for 10 March is on 10 March alone, whatever the zone.
inline void checkAllDayOnItsStoredDate(AppState *state)
{
    const QDate tenth(2026, 3, 10);
    QVERIFY(insertEvents(state, {storedAllDay(QStringLiteral("holiday"), tenth, 1),
                                 storedAllDay(QStringLiteral("trip"), tenth.addDays(1), 3)}));
    DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
    view.resize(900, 700);
    view.setDate(tenth);
    view.show();
    QCOMPARE(barIds(view), QStringList{QStringLiteral("holiday")});
    QVERIFY(view.timeline()->boxes().isEmpty());
    view.setDate(tenth.addDays(-1));
    QCOMPARE(barIds(view), QStringList{});
    view.setDate(tenth.addDays(1));
    QCOMPARE(barIds(view), QStringList{QStringLiteral("trip")});
    view.setDate(tenth.addDays(3));
    QCOMPARE(barIds(view), QStringList{QStringLiteral("trip")});
    view.setDate(tenth.addDays(4));
    QCOMPARE(barIds(view), QStringList{});
}

// A day with a clock change is 23 or 25 hours long: every hour of it is loaded and placed by its
// local time, and nothing of the next day shows.
inline void checkClockChangeDay(AppState *state, const QDate &date)
{
    QList<Event> events;
    const QDateTime dayStart(date, QTime(0, 0), Qt::LocalTime);
    const QDateTime dayEnd(date.addDays(1), QTime(0, 0), Qt::LocalTime);
    int count = 0;
    for (QDateTime start = dayStart; start < dayEnd; start = start.addSecs(3600)) {
        events.append(storedEvent(QStringLiteral("h%1").arg(count, 2, 10, QLatin1Char('0')), start.toUTC(),
                                  start.addSecs(3600).toUTC()));
        ++count;
    }
    events.append(storedEvent(QStringLiteral("next"), dayEnd.toUTC(), dayEnd.addSecs(1800).toUTC()));
    QVERIFY(count == 23 || count == 25);
    QVERIFY(insertEvents(state, events));

    DayView view(state->occurrences, state->viewSettings, state->selection, SessionParts::actions(state));
    view.resize(900, 700);
    view.setDate(date);
    view.show();
    renderView(view);
    const QList<TimelineBox> &boxes = view.timeline()->boxes();
    QCOMPARE(boxes.size(), count);
    for (const TimelineBox &box : boxes) {
        QVERIFY(box.eventId != u"next");
        const QDateTime local = box.start.toLocalTime();
        QCOMPARE(local.date(), date);
        QCOMPARE(box.rect.top(), view.timeline()->minutesToY(local.time()));
        QVERIFY(box.rect.height() > 0);
    }
}
