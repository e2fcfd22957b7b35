#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCloudSync)
// The settings bucket's detailed progress; off unless logging rules switch it on.
Q_DECLARE_LOGGING_CATEGORY(lcConfigSync)
