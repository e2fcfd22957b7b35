#include "microsoft/microsoftlogging.h"

Q_LOGGING_CATEGORY(lcMicrosoft, "velmora.microsoft")
