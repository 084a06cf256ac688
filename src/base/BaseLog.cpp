/*
 * Defines the base logging category, where messages below warning are off by default.
 */
#include "base/BaseLog.h"

Q_LOGGING_CATEGORY(baseLog, "korva.base", QtWarningMsg)
