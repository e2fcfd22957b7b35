#pragma once

#include <QLoggingCategory>

// The account-service client's log messages ("velmora.account"). Tokens, the sign-in redirect
// and its address never reach this category.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
