/*
 * Keeps a bounded list of undo callables, runs the newest on request and signals whether its
 * change was taken back or refused.
 */
#include "app/undostack.h"

#include <utility>

UndoStack::UndoStack(QObject *parent)
    : QObject(parent)
{
}

void UndoStack::push(Entry entry)
{
    if (!entry.undo)
        return;
    entries.append(std::move(entry));
    while (entries.size() > maximumEntries)
        entries.removeFirst();
    emit changed();
}

void UndoStack::undo()
{
    if (entries.isEmpty())
        return;
    const Entry entry = entries.takeLast();
    m_undoing = true;
    m_refusal.clear();
    entry.undo();
    m_undoing = false;
    const QString refusal = std::exchange(m_refusal, QString());
    emit changed();
    // An empty reason given to refuse() counts as success, since the choice rests on the text
    // alone.
    if (refusal.isEmpty())
        emit undone(entry.summary);
    else
        emit refused(refusal);
}

void UndoStack::refuse(const QString &reason)
{
    if (m_undoing)
        m_refusal = reason;
}
