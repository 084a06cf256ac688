/*
 * Defines the platform logging category, which shows warnings and worse unless logging rules
 * change that.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(platformLog, "korva.platform", QtWarningMsg)
