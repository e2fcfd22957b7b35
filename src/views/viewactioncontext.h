#pragma once

#include <QString>

#include <functional>

class CalendarChanges;
class ViewSettings;

// What the views' actions on events and tasks read and write through: the popovers, the event
// context menu, dragged times and dropped tasks. Nothing is owned; every member must outlive the
// views and popovers given it. A view given a context without a writer offers no actions. GUI
// thread only.
struct ViewActionContext
{
    // The one writer of the user's changes, and through it the stores the actions read.
    CalendarChanges *changes = nullptr;
    // The user's clock for the popover's times and the task-drop preference.
    ViewSettings *settings = nullptr;
    // Makes an event the selected one (an empty id clears the selection); empty: nothing is kept.
    std::function<void(const QString &eventId)> selectEvent;

    // Whether there is a writer to act through.
    bool canAct() const { return changes; }
};
