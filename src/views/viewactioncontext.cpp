/*
 * Fills a view's action context from the application state; a null state yields the empty context,
 * which has no writer.
 */
#include "views/viewactioncontext.h"

#include "app/appstate.h"

ViewActionContext viewActionContextOf(AppState *state)
{
    ViewActionContext context;
    if (!state)
        return context;
    context.changes = state->changes;
    context.settings = state->viewSettings;
    Selection *selection = state->selection;
    context.selectEvent = [selection](const QString &eventId) { selection->setSelectedEventId(eventId); };
    return context;
}
