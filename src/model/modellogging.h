#pragma once

#include <QLoggingCategory>

// The calendar model's log messages ("velmora.model").
Q_DECLARE_LOGGING_CATEGORY(lcModel)
