/*
 * Makes tasks, reminders, calendars and a calendar group in memory with fixed defaults, and stands
 * in for the boxes and menus opened through the forms port. Nothing is stored here. Once install()
 * has run, questions get the preset answer, titles and texts are noted down, and a context menu
 * returns the entry named beforehand, so no box blocks the test.
 */
#pragma once

#include "app/appstate.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/taskrepository.h"
#include "views/formsport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// Tasks and calendars for the pane tests, and a port that records questions and boxes.

inline const QString personalCalendarId = QStringLiteral("velmora-personal-default");
inline const QString localAccountId = QStringLiteral("personal-local-account");

// The id serves as the title too, and the uid is derived from it: "t1" gives the title "t1" and
// the uid "t1-uid".
inline Task makeTask(const QString &id, const QString &calendarId = personalCalendarId)
{
    Task task;
    task.id = id;
    task.uid = id + QStringLiteral("-uid");
    task.calendarId = calendarId;
    task.title = id;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    return task;
}

inline Task makeReminder(const QString &id, const QString &calendarId = personalCalendarId)
{
    Task task = makeTask(id, calendarId);
    task.itemType = QStringLiteral("reminder");
    return task;
}

// A date-only value as stored: midnight UTC of the date.
inline QDateTime dateOnly(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

inline Calendar makeCalendar(const QString &id, const QString &name, int sortOrder,
                             const QString &accountId = localAccountId)
{
    Calendar calendar;
    calendar.id = id;
    calendar.name = name;
    calendar.accountId = accountId;
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.color = QStringLiteral("#22aa55");
    calendar.sortOrder = sortOrder;
    return calendar;
}

// A calendar group over the given JSON list of calendar ids.
inline CalendarView makeGroup(const QString &calendarIds)
{
    CalendarView group;
    group.id = QStringLiteral("group-1");
    group.name = QStringLiteral("Group");
    group.calendarIds = calendarIds;
    group.createdAt = QDateTime::currentDateTimeUtc();
    group.updatedAt = group.createdAt;
    return group;
}

inline void flushDeletes()
{
    // Deferred deletes are not reliably handled by processEvents() alone, so they are sent by
    // hand; the second call then handles what the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct PaneRecorder
{
    QStringList questions;   // titles
    QStringList questionTexts;
    QStringList infos;       // "title|text"
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Chooses from a context menu by the entry's text; runs `duringMenu` first.
    QString menuChoice;
    QStringList menuEntries;
    std::function<void()> duringMenu;

    void install()
    {
        FormsPort &port = formsPort();
        // Drops what an earlier test left in the port. The new handlers point at this recorder,
        // which must live as long as the port may be used.
        port = FormsPort();
        port.question = [this](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                               QMessageBox::StandardButton) {
            questions.append(title);
            questionTexts.append(text);
            return answer;
        };
        port.information = [this](QWidget *, const QString &title, const QString &text) {
            infos.append(title + QLatin1Char('|') + text);
        };
        port.execMenu = [this](QMenu *menu, const QPoint &) -> QAction * {
            menuEntries.clear();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                menuEntries.append(action->text());
                if (action->text() == menuChoice)
                    chosen = action;
            }
            // The choice is made by now, so duringMenu can change the data under an open menu but
            // not the entry chosen. Of two entries with the same text the last one wins.
            if (duringMenu)
                duringMenu();
            return chosen;
        };
    }
};
