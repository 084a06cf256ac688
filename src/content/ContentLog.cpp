/*
 * Defines the content logging category, which shows warnings and above by default.
 */
#include "content/ContentLog.h"

Q_LOGGING_CATEGORY(contentLog, "korva.content", QtWarningMsg)
