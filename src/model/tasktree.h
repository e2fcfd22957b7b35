#pragma once

#include "model/task.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// One row of the tasks pane: a task and its depth below its root (0 for a root).
struct TreeTask
{
    Task task;
    int depth = 0;
};

// True exactly when the task's status is "completed".
bool isTaskCompleted(const Task &task);

// The sub-task tree formed by `parentTaskUid`. A task whose parent is not in the list is a root,
// and so is the first task (in list order) of a parent loop: the loop is broken there, and the
// rest of the loop and what hangs below it form that root's tree. Every task appears exactly once,
// also when uids repeat: the walk visits each task once, in the first place it reaches it.
namespace TaskTree {

// True when the first task sorts before the second; may be empty.
using Comparator = std::function<bool(const Task &, const Task &)>;

// The tree in display order: each root, then its children's subtrees in turn. Siblings are
// sorted with `comparator` (stable); an empty comparator keeps the input order.
QList<TreeTask> flatten(const QList<Task> &tasks, const Comparator &comparator = {});

// Tasks with a manual position (`sortOrder` not 0) first, by that position; the rest by `then`.
Comparator withManualSortOrder(const Comparator &then);

// The uids of the completed tasks that belong to a root tree in which some task is not completed.
QSet<QString> completedKeptByActiveTree(const QList<Task> &tasks);

} // namespace TaskTree
