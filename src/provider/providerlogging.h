#pragma once

#include <QLoggingCategory>

// The logging category of the sync engine, sign-in and REST transport that the Google and
// Microsoft layers share ("velmora.provider").
Q_DECLARE_LOGGING_CATEGORY(lcProvider)
