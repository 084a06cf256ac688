/*
 * The search category shows only warnings and above unless logging rules enable more.
 */
#include "search/SearchLog.h"

Q_LOGGING_CATEGORY(searchLog, "korva.search", QtWarningMsg)
