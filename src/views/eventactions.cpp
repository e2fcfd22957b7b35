#include "views/eventactions.h"

#include "app/appstate.h"
#include "app/undostack.h"
#include "model/displaytext.h"
#include "model/filterrules.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"

#include <QKeySequence>
#include <QMenu>

void showEventPopoverFor(const ViewActionContext context, QWidget *view, const QString &eventId,
                         const QDateTime &occurrenceStart, const QRect &screenRect)
{
    if (context.selectEvent)
        context.selectEvent(eventId);
    if (eventId.isEmpty())
        return;
    const std::optional<Event> stored = liveStoredEvent(*context.events, eventId);
    if (!stored)
        return;
    Event shown = *stored;
    if (occurrenceStart.isValid() && !shown.recurrenceRule.isEmpty() && shown.recurrenceId.isEmpty()) {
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

void showEventPopoverFor(AppState *state, QWidget *view, const QString &eventId, const QDateTime &occurrenceStart,
                         const QRect &screenRect)
{
    showEventPopoverFor(viewActionContextOf(state), view, eventId, occurrenceStart, screenRect);
}

void showEventContextMenuFor(const ViewActionContext context, QWidget *view, const QString &eventId,
                             const QPoint &globalPos)
{
    const std::optional<Event> stored = liveStoredEvent(*context.events, eventId);
    if (!stored)
        return;
    if (context.selectEvent)
        context.selectEvent(eventId);
    const FormsPort &port = formsPort();
    QMenu menu(view);
    QAction *edit = port.editEvent ? menu.addAction(EventActions::tr("Edit…")) : nullptr;
    QAction *remove = menu.addAction(EventActions::tr("Delete"));
    QAction *editRule = nullptr;
    QAction *createRule = nullptr;
    std::optional<FilterRule> rule;
    if (port.editFilterRule)
        rule = firstMatchingFilterRule(*stored, context.filterRules->getAll());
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
        const QString undoKey = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
        const QMessageBox::StandardButton answer =
            askQuestion(view, EventActions::tr("Delete event?"),
                        EventActions::tr("Delete \"%1\"? You can undo with %2.").arg(displayLine(stored->title), undoKey));
        if (answer != QMessageBox::Yes)
            return;
        EventRepository *events = context.events;
        if (!events->remove(eventId)) {
            reportFailedWrite(view);
            return;
        }
        const Event saved = *stored;
        context.undoStack->push(UndoStack::Entry{EventActions::tr("Deleted \"%1\"").arg(displayLine(saved.title)),
                                                 [events, saved] { events->undoRestore(saved); }});
    } else if (chosen == editRule) {
        port.editFilterRule(rule->id);
    } else if (chosen == createRule) {
        port.newFilterFromEvent(stored->id);
    }
}

void showEventContextMenuFor(AppState *state, QWidget *view, const QString &eventId, const QPoint &globalPos)
{
    showEventContextMenuFor(viewActionContextOf(state), view, eventId, globalPos);
}
