#pragma once

#include <QString>

#include <functional>

class AccountRepository;
class AppState;
class CalendarRepository;
class EventRepository;
class FilterRuleRepository;
class TaskRepository;
class UndoStack;
class ViewSettings;

// What the views' actions on events and tasks read and write through: the popovers, the event
// context menu, dragged times and dropped tasks. Nothing is owned; every member must outlive the
// views and popovers given it. A view given a context without stores offers no actions. GUI thread
// only.
struct ViewActionContext
{
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    FilterRuleRepository *filterRules = nullptr;
    UndoStack *undoStack = nullptr;
    // The user's clock for the popover's times and the task-drop preference.
    ViewSettings *settings = nullptr;
    // Makes an event the selected one (an empty id clears the selection); empty: nothing is kept.
    std::function<void(const QString &eventId)> selectEvent;

    // Whether the stores are there to act on.
    bool hasStores() const { return events && tasks && calendars && accounts && filterRules && undoStack; }
};

// The state hub's stores, view settings and selection part; an empty context without a hub.
ViewActionContext viewActionContextOf(AppState *state);
