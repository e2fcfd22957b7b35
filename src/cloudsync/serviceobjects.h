#pragma once

#include "model/event.h"
#include "model/task.h"
#include "storage/calendar.h"

#include <QJsonObject>
#include <QString>

// The JSON objects the sync service takes: snake_case keys, times as milliseconds since
// 1970-01-01T00:00:00Z. Pure.

// The event object of the service (without "etag").
QJsonObject eventToServiceJson(const Event &event);
// The task object of the service.
QJsonObject taskToServiceJson(const Task &task);
// The registration body of a calendar under the server id.
QJsonObject calendarRegistrationJson(const Calendar &calendar, const QString &serverId);
