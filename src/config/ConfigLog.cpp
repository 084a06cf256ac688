/*
 * Defines the configuration log category; only warnings and above show by default.
 */
#include "config/ConfigLog.h"

Q_LOGGING_CATEGORY(configLog, "korva.config", QtWarningMsg)
