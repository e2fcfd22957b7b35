/*
 * Defines the two logging categories, the second starting at warning level.
 */
#include "cloudsync/cloudsynclogging.h"

Q_LOGGING_CATEGORY(lcCloudSync, "velmora.cloudsync")
Q_LOGGING_CATEGORY(lcConfigSync, "calendar.configsync", QtWarningMsg)
