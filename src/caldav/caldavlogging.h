#pragma once

#include <QLoggingCategory>

// The CalDAV layer's log messages: the sync and discovery ("calendar.caldav", warnings unless
// logging rules ask for more) and the webcal subscriptions ("velmora.caldav.webcal").
Q_DECLARE_LOGGING_CATEGORY(lcCalDavSync)
Q_DECLARE_LOGGING_CATEGORY(lcWebcal)
