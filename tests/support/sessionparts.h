#pragma once

#include "app/appstate.h"
#include "dialogs/accountdialogparts.h"
#include "mainwindow/taskspanerow.h"
#include "views/agendalistwidget.h"
#include "views/viewarea.h"

// The parts the views, panes and windows are built over, put together from an initialised
// session the way the main window puts them together. Nothing is owned; the session must outlive
// every widget built over them.
namespace SessionParts {

inline ViewActionContext actions(AppState *session)
{
    ViewActionContext context;
    context.changes = session->changes;
    context.settings = session->viewSettings;
    Selection *selection = session->selection;
    context.selectEvent = [selection](const QString &eventId) { selection->setSelectedEventId(eventId); };
    return context;
}

inline CalendarPageParts pages(AppState *session)
{
    CalendarPageParts parts;
    parts.navigation = session->navigation;
    parts.occurrences = session->occurrences;
    parts.settings = session->viewSettings;
    parts.selection = session->selection;
    parts.weather = session->weather;
    parts.actions = actions(session);
    return parts;
}

inline ViewAreaParts viewArea(AppState *session)
{
    ViewAreaParts parts;
    parts.pages = pages(session);
    parts.views = session->views;
    parts.activeGroup = session->activeGroup;
    return parts;
}

inline AgendaParts agenda(AppState *session)
{
    AgendaParts parts;
    parts.navigation = session->navigation;
    parts.occurrences = session->occurrences;
    parts.preferences = session->preferences;
    parts.actions = actions(session);
    return parts;
}

inline TaskPaneParts taskPane(AppState *session)
{
    TaskPaneParts parts;
    parts.actions = actions(session);
    parts.preferences = session->preferences;
    parts.views = session->views;
    parts.occurrences = session->occurrences;
    parts.sync = session->sync;
    parts.theme = session->theme;
    parts.activeGroup = session->activeGroup;
    return parts;
}

inline AccountDialogParts accountDialogs(AppState *session)
{
    AccountDialogParts parts;
    parts.preferences = session->preferences;
    parts.accounts = session->accounts;
    parts.calendars = session->calendars;
    parts.events = session->events;
    parts.tasks = session->tasks;
    parts.database = session->database;
    parts.changes = session->changes;
    parts.accountClient = session->accountClient;
    parts.isServiceUserConfirmed = [session] { return session->isServiceUserConfirmed(); };
    parts.providerTokens = session->providerTokens;
    parts.accountWriter = session->accountWriter;
    parts.googleSync = session->googleSync;
    parts.microsoftSync = session->microsoftSync;
    parts.configSync = session->configSync;
    SyncCoordinator *sync = session->sync;
    parts.requestSync = [sync] { sync->requestSync(); };
    return parts;
}

} // namespace SessionParts
