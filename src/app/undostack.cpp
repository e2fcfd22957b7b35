#include "app/undostack.h"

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
    entry.undo();
    emit changed();
    emit undone(entry.summary);
}
