#pragma once

#include "dialogs/accountdialogparts.h"
#include "mainwindow/taskspanerow.h"
#include "views/agendalistwidget.h"
#include "views/viewarea.h"

class AppState;

// The parts the main window builds its views, panes and detached windows over, put together once
// from the session. Nothing is owned; the session must outlive every widget built over them.
struct WindowParts
{
    ViewActionContext actions;
    CalendarPageParts pages;
    ViewAreaParts viewArea;
    AgendaParts agenda;
    TaskPaneParts taskPane;
    AccountDialogParts accountDialogs;
};

// The session's stores and parts as the views, panes and windows take them.
WindowParts windowPartsOf(AppState &session);
