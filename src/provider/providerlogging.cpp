/*
 * Defines the logging category that the provider sync writes its messages to.
 */
#include "provider/providerlogging.h"

Q_LOGGING_CATEGORY(lcProvider, "velmora.provider")
