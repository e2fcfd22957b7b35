#pragma once

#include <QString>

// A task dragged from a task row carries both: the task rows read the uid, the calendar views
// the row id. Each holds its value as UTF-8.
inline QString taskUidMimeType()
{
    return QStringLiteral("application/x-velmora-task-uid");
}

inline QString taskIdMimeType()
{
    return QStringLiteral("application/x-velmora-task-id");
}
