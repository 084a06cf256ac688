/*
 * Defines the "korva.app" logging category, enabled from warnings upward.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(appLog, "korva.app", QtWarningMsg)
