#pragma once

#include <QLoggingCategory>

// The logging category of the Microsoft layer ("velmora.microsoft").
Q_DECLARE_LOGGING_CATEGORY(lcMicrosoft)
