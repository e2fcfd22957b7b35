/*
 * Runs the click, menu and delete actions on an event, reading its stored row again by id instead
 * of relying on what the view last drew. The menu's delete goes through deleteEventAsking, which
 * either asks for a scope and deletes from a series, or asks a plain question and deletes one row.
 */
#include "views/eventactions.h"

#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "model/displaytext.h"
#include "model/filterrules.h"
#include "storage/filterrulerepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"

#include <QKeySequence>
#include <QMenu>

void showEventPopoverFor(const ViewActionContext context, QWidget *view, const QString &eventId,
                         const QDateTime &occurrenceStart, const QRect &screenRect)
{
    // Comes before the check for an empty id, so that an empty id still reaches the selection.
    if (context.selectEvent)
        context.selectEvent(eventId);
    if (eventId.isEmpty())
        return;
    const std::optional<Event> stored = context.changes->liveEvent(eventId);
    if (!stored)
        return;
    Event shown = *stored;
    if (occurrenceStart.isValid() && !shown.recurrenceRule.isEmpty() && shown.recurrenceId.isEmpty()) {
        // The end is worked out while startTime is still the master's, as only then does the
        // difference give the length. A master from 09:00 to 10:30 clicked at a later 09:00 gets
        // that day's 10:30.
        if (shown.endTime)
            shown.endTime = occurrenceStart.addMSecs(shown.startTime.msecsTo(*shown.endTime));
        shown.startTime = occurrenceStart;
    }
    auto *popover = new EventDetailsPopover(context, shown, view);
    if (screenRect.isValid())
        showPopoverNear(popover, screenRect);
    else
        showPopoverCentered(popover);
}

void showEventContextMenuFor(const ViewActionContext context, QWidget *view, const QString &eventId,
                             const QDateTime &occurrenceStart, const QPoint &globalPos)
{
    const std::optional<Event> stored = context.changes->liveEvent(eventId);
    if (!stored)
        return;
    if (context.selectEvent)
        context.selectEvent(eventId);
    const FormsPort &port = formsPort();
    QMenu menu(view);
    // An entry left out stays null. The chosen action is known not to be null when it is compared
    // below, so it can't match such an entry.
    QAction *edit = port.editEvent ? menu.addAction(EventActions::tr("Edit…")) : nullptr;
    QAction *remove = menu.addAction(EventActions::tr("Delete"));
    QAction *editRule = nullptr;
    QAction *createRule = nullptr;
    std::optional<FilterRule> rule;
    // The rules are read only when there is a form that could edit the match.
    if (port.editFilterRule)
        rule = firstMatchingFilterRule(*stored, context.changes->filterRules()->getAll());
    if (rule || port.newFilterFromEvent)
        menu.addSeparator();
    if (rule)
        editRule = menu.addAction(EventActions::tr("Edit filter \"%1\"…").arg(rule->name));
    if (port.newFilterFromEvent)
        createRule = menu.addAction(EventActions::tr("Create Filter from Event…"));

    QAction *chosen = execMenu(&menu, globalPos);
    if (!chosen)
        return;
    if (chosen == edit) {
        port.editEvent(eventId);
    } else if (chosen == remove) {
        deleteEventAsking(context, view, eventId, occurrenceStart);
    } else if (chosen == editRule) {
        port.editFilterRule(rule->id);
    } else if (chosen == createRule) {
        port.newFilterFromEvent(stored->id);
    }
}

bool deleteEventAsking(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                       const QDateTime &occurrenceStart)
{
    CalendarChanges *changes = context.changes;
    const std::optional<Event> stored = changes->liveEvent(eventId);
    if (!stored)
        return false;
    if (const QString reason = changes->readOnlyReason(stored->calendarId); !reason.isEmpty()) {
        showInformation(parent, EventActions::tr("Can't delete event"), reason);
        return false;
    }
    const QString name = stored->title.isEmpty() ? EventActions::tr("Event") : displayLine(stored->title);
    const bool isOverride = !stored->recurrenceId.isEmpty();
    const bool isSeries = isOverride || !stored->recurrenceRule.isEmpty();
    // A series row whose master isn't found gives no value here and goes on to the single-event
    // question below.
    const std::optional<Event> master = isSeries ? seriesMasterOf(changes->events(), *stored) : std::nullopt;
    if (master) {
        const auto &ask = formsPort().askDeleteScope;
        if (!ask)
            return false;
        // The occurrence meant: an override knows its own, a master takes the one clicked, and
        // without a valid click time the master's first start stands in.
        const QDateTime at = isOverride ? occurrenceStartOf(*stored)
                                        : (occurrenceStart.isValid() ? occurrenceStart : stored->startTime);
        const RecurringEditScope scope = ask(parent, name);
        if (scope == RecurringEditScope::Cancel)
            return false;
        if (!changes->deleteOccurrences(*master, at, scope)) {
            reportFailedWrite(parent);
            return false;
        }
        return true;
    }
    const QString undoKey = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
    // Only an explicit Yes goes on; a question closed in some other way leaves the event in place.
    if (askQuestion(parent, EventActions::tr("Delete event?"),
                    EventActions::tr("Delete \"%1\"? You can undo with %2.").arg(name, undoKey))
        != QMessageBox::Yes)
        return false;
    if (!changes->deleteEvent(eventId)) {
        reportFailedWrite(parent);
        return false;
    }
    return true;
}
