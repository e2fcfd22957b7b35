/*
 * Defines the category in one place, so every includer shares it.
 */
#include "model/modellogging.h"

Q_LOGGING_CATEGORY(lcModel, "velmora.model")
