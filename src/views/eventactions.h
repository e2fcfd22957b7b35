#pragma once

#include "views/viewactioncontext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// The actions every view offers on an event it shows: the popover of a click and the context
// menu (edit, delete with undo, the two filter shortcuts). Modal parts run through the forms
// port. They read and write through the writer of the context given, which must be set. The
// context is taken as a copy: the view that gives it may go away while the selection is announced
// or a menu or question is open. GUI thread only.
class EventActions
{
    Q_DECLARE_TR_FUNCTIONS(EventActions)
};

// Selects the event (an empty id clears the selection) and opens its popover beside `screenRect`
// (global; centred in the window when null). A series' master clicked at an occurrence
// (`occurrenceStart` valid) is shown at that occurrence's times; an override with its own.
void showEventPopoverFor(ViewActionContext context, QWidget *view, const QString &eventId,
                         const QDateTime &occurrenceStart, const QRect &screenRect);

// The event's context menu at `globalPos`: "Edit…", "Delete" (deleteEventAsking; a series' master
// at `occurrenceStart`), then "Edit filter "%1"…" when an enabled rule matches and "Create Filter
// from Event…". Entries whose form is not there are left out. Nothing for a row that is gone.
void showEventContextMenuFor(ViewActionContext context, QWidget *view, const QString &eventId,
                             const QDateTime &occurrenceStart, const QPoint &globalPos);

// Deletes the event the user pointed at, once asked: an event of a read-only calendar never, the
// reason told instead (see CalendarChanges::readOnlyReason); a single event after "Delete event?"; one
// occurrence of a series (a master at `occurrenceStart`, or an override row) after the port's
// scope question, deleting that occurrence, it and the following ones, or the series. One undo
// entry brings back all that the deletion touched. Nothing for a row that is gone, and nothing for
// a series when the port has no scope question; true when something was deleted.
bool deleteEventAsking(const ViewActionContext &context, QWidget *parent, const QString &eventId,
                       const QDateTime &occurrenceStart);
