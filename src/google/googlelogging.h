#pragma once

#include <QLoggingCategory>

// The logging category of the Google layer ("velmora.google").
Q_DECLARE_LOGGING_CATEGORY(lcGoogle)
