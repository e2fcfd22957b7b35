#pragma once

#include "app/recurringedit.h"
#include "model/event.h"

#include <QDate>
#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// What the views and popovers need of the layers above them (forms, dialogs, the main window),
// as callbacks the application fills at start-up. An entry left empty is a target that does not
// exist yet: the view leaves the matching menu entry out and the gesture does nothing. Questions
// and context menus run through it too, so tests can answer them. GUI thread only.
struct FormsPort
{
    // The event form on a stored event (the whole series for an occurrence).
    std::function<void(const QString &eventId)> editEvent;
    // The event form for a new event with the given times.
    std::function<void(const QDateTime &start, const QDateTime &end, bool allDay)> newEvent;
    // The event form on an unsaved event (empty id) prefilled from `draft`; saving creates it.
    std::function<void(const Event &draft)> newEventFrom;
    // The task form on a stored task.
    std::function<void(const QString &taskId)> editTask;
    // The main window's details of an event (on a date, for an occurrence) and of a task.
    std::function<void(const QString &eventId, const QDate &date)> showEventDetails;
    std::function<void(const QString &taskId)> showTaskDetails;
    // The import of dropped or opened .ics files, one after the other.
    std::function<void(const QStringList &paths)> importIcs;
    // The task form for a new subtask of the task with this uid, in that task's calendar.
    std::function<void(const QString &parentUid, const QString &calendarId)> newSubtask;
    // The filter-rule form on a stored rule, and a new rule made from a stored event.
    std::function<void(const QString &ruleId)> editFilterRule;
    std::function<void(const QString &eventId)> newFilterFromEvent;
    // The calendar-group form: an empty id adds a group.
    std::function<void(const QString &groupId)> editGroup;
    // A new time for one occurrence of a series: asks which occurrences the change covers (this
    // one, this and following, all) and writes it; a cancelled question changes nothing.
    std::function<void(QWidget *parent, const Event &master, const QDateTime &instanceStart,
                       const QDateTime &newStart, const std::optional<QDateTime> &newEnd)>
        changeRecurringTimes;
    // Which occurrences of the series titled `eventTitle` a deletion covers (this one, this and
    // following, all); Cancel when the question was cancelled. Empty: series are not deleted.
    std::function<RecurringEditScope(QWidget *parent, const QString &eventTitle)> askDeleteScope;

    // A question box; the default runs QMessageBox modally. The text is shown as plain text.
    std::function<QMessageBox::StandardButton(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)>
        question;
    // An information box with an OK button; the default runs QMessageBox modally, text as plain text.
    std::function<void(QWidget *parent, const QString &title, const QString &text)> information;
    // The task form for a new item of the given type ("task" or "reminder"), nothing preset.
    std::function<void(const QString &itemType)> newTask;
    // Runs a context menu at a global position and returns the chosen action (null: none); the
    // default is QMenu::exec.
    std::function<QAction *(QMenu *menu, const QPoint &globalPos)> execMenu;
};

// The process's port. Its question and menu entries start with the real dialogs.
FormsPort &formsPort();
// Asks through the port.
QMessageBox::StandardButton askQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::No);
QAction *execMenu(QMenu *menu, const QPoint &globalPos);
void showInformation(QWidget *parent, const QString &title, const QString &text);
