#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QStringList>

// Three-way merge of a record the user changed locally with the server's newer copy, property
// by property, against the copy both started from (the text of the last sync). What only the
// server changed takes the server's value, what only the user changed keeps the user's; where
// both changed a property to different values the user's stays, and the property is named in
// `replaced` (the server's value of it is overwritten by the next push). Identity, sync state
// and the times of the local record are kept. Pure.

struct EventMerge
{
    Event merged;
    QStringList replaced;  // property names, e.g. "SUMMARY", in a fixed order
};
EventMerge mergeEventChanges(const Event &base, const Event &local, const Event &server);

struct TaskMerge
{
    Task merged;
    QStringList replaced;
};
TaskMerge mergeTaskChanges(const Task &base, const Task &local, const Task &server);

// Whether the server's copy differs from the base in any property the merge compares.
bool eventChangedFrom(const Event &base, const Event &server);
