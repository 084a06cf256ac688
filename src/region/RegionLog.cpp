#include "region/RegionLog.h"

// Messages below warning are dropped unless the logging rules switch them on.
Q_LOGGING_CATEGORY(regionLog, "korva.region", QtWarningMsg)
