#include "views/viewactioncontext.h"

#include "app/appstate.h"

ViewActionContext viewActionContextOf(AppState *state)
{
    ViewActionContext context;
    if (!state)
        return context;
    context.events = state->events;
    context.tasks = state->tasks;
    context.calendars = state->calendars;
    context.accounts = state->accounts;
    context.filterRules = state->filterRules;
    context.undoStack = state->undoStack;
    context.settings = state->viewSettings;
    Selection *selection = state->selection;
    context.selectEvent = [selection](const QString &eventId) { selection->setSelectedEventId(eventId); };
    return context;
}
