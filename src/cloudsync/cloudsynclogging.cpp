#include "cloudsync/cloudsynclogging.h"

Q_LOGGING_CATEGORY(lcCloudSync, "velmora.cloudsync")
