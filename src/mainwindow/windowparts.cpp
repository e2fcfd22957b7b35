/*
 * Copies the session's pointers into the bundles from which the views, panes and dialogs are
 * built. The bundles are nested by value, so the order counts: the shared actions are filled
 * first, then copied into the pages, the agenda and the task pane, and the finished pages are
 * copied into the view area.
 */
#include "mainwindow/windowparts.h"

#include "app/appstate.h"

WindowParts windowPartsOf(AppState &session)
{
    WindowParts parts;
    parts.actions.changes = session.changes;
    parts.actions.settings = session.viewSettings;
    Selection *selection = session.selection;
    // Captures the selection pointer by value, so the callback needs the selection alive but no
    // longer refers to this function's locals.
    parts.actions.selectEvent = [selection](const QString &eventId) { selection->setSelectedEventId(eventId); };

    parts.pages.navigation = session.navigation;
    parts.pages.occurrences = session.occurrences;
    parts.pages.settings = session.viewSettings;
    parts.pages.selection = session.selection;
    parts.pages.weather = session.weather;
    // A copy: a field of parts.actions set after this line would be missing from the pages.
    parts.pages.actions = parts.actions;

    // Needs the pages complete, their actions included, since later changes to parts.pages do not
    // reach the view area.
    parts.viewArea.pages = parts.pages;
    parts.viewArea.views = session.views;
    parts.viewArea.activeGroup = session.activeGroup;

    parts.agenda.navigation = session.navigation;
    parts.agenda.occurrences = session.occurrences;
    parts.agenda.preferences = session.preferences;
    parts.agenda.actions = parts.actions;

    parts.taskPane.actions = parts.actions;
    parts.taskPane.preferences = session.preferences;
    parts.taskPane.views = session.views;
    parts.taskPane.occurrences = session.occurrences;
    parts.taskPane.sync = session.sync;
    parts.taskPane.theme = session.theme;
    parts.taskPane.activeGroup = session.activeGroup;

    parts.accountDialogs.preferences = session.preferences;
    parts.accountDialogs.accounts = session.accounts;
    parts.accountDialogs.calendars = session.calendars;
    parts.accountDialogs.events = session.events;
    parts.accountDialogs.tasks = session.tasks;
    parts.accountDialogs.database = session.database;
    parts.accountDialogs.changes = session.changes;
    parts.accountDialogs.accountClient = session.accountClient;
    AppState *state = &session;
    // Asks the session at the time of each call, so a confirmation made after the parts were built
    // is seen.
    parts.accountDialogs.isServiceUserConfirmed = [state] { return state->isServiceUserConfirmed(); };
    parts.accountDialogs.providerTokens = session.providerTokens;
    parts.accountDialogs.accountWriter = session.accountWriter;
    parts.accountDialogs.googleSync = session.googleSync;
    parts.accountDialogs.microsoftSync = session.microsoftSync;
    parts.accountDialogs.configSync = session.configSync;
    SyncCoordinator *sync = session.sync;
    // Dialogs can start a sync through this callback without holding the coordinator itself.
    parts.accountDialogs.requestSync = [sync] { sync->requestSync(); };
    return parts;
}
