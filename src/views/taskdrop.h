#pragma once

#include "views/viewactioncontext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>

class QMimeData;
class QWidget;

// Drops onto the calendar views: .ics files go to the import, a task from the tasks pane is
// turned into an event or gets a start or due date, as "ui/taskDropAction" says ("event",
// "start", "due"; anything else, "ask" included, offers a menu at the pointer of what can be
// done; so does "event" while the forms port has no event form). GUI thread only.
class TaskDrop
{
    Q_DECLARE_TR_FUNCTIONS(TaskDrop)
};

// The local paths of the dragged URLs that are local files ending in ".ics" (any letter case),
// in URL order; empty when the data carries no URLs.
QStringList icsPathsFromMime(const QMimeData *mime);
// Whether a view takes the drag: a task id, or at least one .ics file.
bool viewAcceptsDrop(const QMimeData *mime);
// The task id the drag carries (UTF-8), empty when none.
QString taskIdFromMime(const QMimeData *mime);

// Does what the preference says with the dropped task. `dropTime` is local; with `allDay` only
// its date counts. `globalPos` places the menu; `parent` (which may go away before the deferred
// menu opens) hosts it and finds the main window for the status message. Reads the task and writes
// its dates through the context's writer and reads the preference from its settings. No writer,
// an empty id, an invalid time or an unknown task: nothing.
void handleTaskDrop(const ViewActionContext &context, const QString &taskId, const QDateTime &dropTime, bool allDay,
                    const QPoint &globalPos, QWidget *parent);

// Sends a view's drop on: .ics files (any task in the same drop is ignored) to the import of the
// forms port, else the task to handleTaskDrop. Returns whether the drop was taken (not for files
// while the import is not there).
bool handleViewDrop(const ViewActionContext &context, const QMimeData *mime, const QDateTime &dropTime, bool allDay,
                    const QPoint &globalPos, QWidget *parent);
