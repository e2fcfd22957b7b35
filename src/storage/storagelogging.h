#pragma once

#include <QLoggingCategory>

// The storage layer's log messages ("velmora.storage").
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
