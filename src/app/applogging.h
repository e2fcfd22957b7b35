#pragma once

#include <QLoggingCategory>

// The application shell's log messages ("velmora.app").
Q_DECLARE_LOGGING_CATEGORY(lcApp)
