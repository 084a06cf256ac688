/*
 * Defines the window category, which shows warnings and above by default.
 */
#include "window/WindowLog.h"

Q_LOGGING_CATEGORY(windowLog, "korva.window", QtWarningMsg)
