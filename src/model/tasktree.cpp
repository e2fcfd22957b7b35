#include "model/tasktree.h"

#include <QHash>

#include <algorithm>

namespace {

// Tasks grouped by parent key: indices into the task list, roots under the empty key.
using Groups = QHash<QString, QList<qsizetype>>;

QList<qsizetype> childrenOf(const Groups &groups, const Task &task)
{
    if (task.uid.isEmpty())
        return {};
    return groups.value(task.uid);
}

// Visits the tree below `root` depth-first, children in group order, calling `visit` with each
// task index and depth. A task already in `visited` is skipped with its subtree, which ends
// duplicate uids and parent loops.
template<typename Visit>
void walkTree(const QList<Task> &tasks, const Groups &groups, qsizetype root, QSet<qsizetype> &visited,
              Visit visit)
{
    struct Pending
    {
        qsizetype index;
        int depth;
    };
    QList<Pending> stack = {Pending{root, 0}};
    while (!stack.isEmpty()) {
        const Pending current = stack.takeLast();
        if (visited.contains(current.index))
            continue;
        visited.insert(current.index);
        visit(current.index, current.depth);
        const QList<qsizetype> children = childrenOf(groups, tasks.at(current.index));
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(Pending{*it, current.depth + 1});
    }
}

// The tasks grouped by parent. A task whose parent is not in the list is a root; a parent loop
// is broken at its first task in list order, which becomes a root, so every task below the
// loop is reached from there.
Groups groupByParent(const QList<Task> &tasks)
{
    QHash<QString, qsizetype> indexOfUid;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (!tasks.at(i).uid.isEmpty() && !indexOfUid.contains(tasks.at(i).uid))
            indexOfUid.insert(tasks.at(i).uid, i);
    }

    Groups groups;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString &parent = tasks.at(i).parentTaskUid;
        const bool hasParent = !parent.isEmpty() && indexOfUid.contains(parent);
        groups[hasParent ? parent : QString()].append(i);
    }

    QSet<qsizetype> reached;
    const auto reachFrom = [&](qsizetype root) { walkTree(tasks, groups, root, reached, [](qsizetype, int) { }); };
    for (const qsizetype root : groups.value(QString()))
        reachFrom(root);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (reached.contains(i))
            continue;
        // A task no root reaches lies on a loop or below one: up its parents to the loop.
        QList<qsizetype> chain;
        QHash<qsizetype, qsizetype> positionInChain;
        qsizetype at = i;
        while (!positionInChain.contains(at)) {
            positionInChain.insert(at, chain.size());
            chain.append(at);
            at = indexOfUid.value(tasks.at(at).parentTaskUid);
        }
        const qsizetype breaker = *std::min_element(chain.cbegin() + positionInChain.value(at), chain.cend());
        groups[tasks.at(breaker).parentTaskUid].removeOne(breaker);
        groups[QString()].append(breaker);
        reachFrom(breaker);
    }
    return groups;
}

} // namespace

bool isTaskCompleted(const Task &task)
{
    return task.status == QLatin1String("completed");
}

QList<TreeTask> TaskTree::flatten(const QList<Task> &tasks, const Comparator &comparator)
{
    QList<TreeTask> rows;
    if (tasks.isEmpty())
        return rows;

    Groups groups = groupByParent(tasks);
    if (comparator) {
        for (QList<qsizetype> &group : groups) {
            std::stable_sort(group.begin(), group.end(), [&](qsizetype a, qsizetype b) {
                return comparator(tasks.at(a), tasks.at(b));
            });
        }
    }

    rows.reserve(tasks.size());
    QSet<qsizetype> visited;
    const QList<qsizetype> roots = groups.value(QString());
    for (const qsizetype root : roots) {
        walkTree(tasks, groups, root, visited, [&](qsizetype index, int depth) {
            rows.append(TreeTask{tasks.at(index), depth});
        });
    }
    return rows;
}

TaskTree::Comparator TaskTree::withManualSortOrder(const Comparator &then)
{
    return [then](const Task &a, const Task &b) {
        if (a.sortOrder != 0)
            return b.sortOrder == 0 || a.sortOrder < b.sortOrder;
        if (b.sortOrder != 0)
            return false;
        return then ? then(a, b) : false;
    };
}

QSet<QString> TaskTree::completedKeptByActiveTree(const QList<Task> &tasks)
{
    QSet<QString> kept;
    if (tasks.isEmpty())
        return kept;

    const Groups groups = groupByParent(tasks);
    QSet<qsizetype> visited;
    const QList<qsizetype> roots = groups.value(QString());
    for (const qsizetype root : roots) {
        QList<qsizetype> members;
        bool active = false;
        walkTree(tasks, groups, root, visited, [&](qsizetype index, int) {
            members.append(index);
            if (!isTaskCompleted(tasks.at(index)))
                active = true;
        });
        if (!active)
            continue;
        for (const qsizetype index : std::as_const(members)) {
            if (isTaskCompleted(tasks.at(index)))
                kept.insert(tasks.at(index).uid);
        }
    }
    return kept;
}
