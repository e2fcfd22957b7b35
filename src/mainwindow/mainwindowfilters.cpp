/*
 * Opens the filter-rule and calendar-group dialogs, each modal over the window and built from a
 * fresh bundle of the session's repositories. An id is resolved to its stored record first, and a
 * record that is missing or marked deleted ends the call before a dialog appears.
 */
#include "mainwindow/mainwindow.h"

#include "app/appstate.h"
#include "app/viewsettings.h"
#include "dialogs/filterformdialog.h"
#include "dialogs/managefiltersdialog.h"
#include "dialogs/manageviewsdialog.h"
#include "dialogs/viewformdialog.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "views/eventdetailspopover.h"

FilterDialogParts MainWindow::filterDialogParts() const
{
    // This local hides the window's own `parts` member, which has another type. The time format is
    // read at each call, so a dialog gets the setting of the moment it opens.
    FilterDialogParts parts;
    parts.accounts = appState->accounts;
    parts.calendars = appState->calendars;
    parts.events = appState->events;
    parts.filterRules = appState->filterRules;
    parts.timeFormat = appState->viewSettings->timeFormat();
    return parts;
}

GroupDialogParts MainWindow::groupDialogParts() const
{
    GroupDialogParts parts;
    parts.accounts = appState->accounts;
    parts.calendars = appState->calendars;
    parts.views = appState->views;
    return parts;
}

void MainWindow::openFilterForm(const QString &ruleId)
{
    // Left empty, this tells the form to make a new rule.
    std::optional<FilterRule> rule;
    if (!ruleId.isEmpty()) {
        rule = appState->filterRules->getById(ruleId);
        if (!rule || rule->deletedAt)
            return;
    }
    FilterFormDialog form(filterDialogParts(), rule, this);
    form.exec();
}

void MainWindow::openFilterFormForEvent(const QString &eventId)
{
    const std::optional<Event> event = liveStoredEvent(*appState->events, eventId);
    if (!event)
        return;
    FilterFormDialog form(filterDialogParts(), std::nullopt, this);
    form.setSpecificEvent(*event);
    form.exec();
}

void MainWindow::openManageFilters()
{
    ManageFiltersDialog dialog(filterDialogParts(), this);
    dialog.exec();
}

void MainWindow::openGroupForm(const QString &groupId)
{
    std::optional<CalendarView> group;
    if (!groupId.isEmpty()) {
        group = appState->views->getById(groupId);
        if (!group || group->deletedAt)
            return;
    }
    ViewFormDialog form(groupDialogParts(), group, this);
    // Only a newly added group becomes the active one; after an edit, `group` is set and the
    // active group stays as it was.
    if (form.exec() == QDialog::Accepted && !group && !form.savedViewId().isEmpty())
        appState->activeGroup->setActiveViewId(form.savedViewId());
}

void MainWindow::openManageGroups()
{
    ManageViewsDialog dialog(groupDialogParts(), this);
    dialog.exec();
}
