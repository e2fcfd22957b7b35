/*
 * Defines the logging category that the sync code writes to.
 */
#include "google/googlelogging.h"

Q_LOGGING_CATEGORY(lcGoogle, "velmora.google")
