/*
 * Defines the two logging categories of the CalDAV layer.
 */
#include "caldav/caldavlogging.h"

Q_LOGGING_CATEGORY(lcCalDavSync, "calendar.caldav", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWebcal, "velmora.caldav.webcal")
