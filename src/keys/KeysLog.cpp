/*
 * Defines the korva.keys category, with only warnings and above on by default.
 */
#include "keys/KeysLog.h"

Q_LOGGING_CATEGORY(keysLog, "korva.keys", QtWarningMsg)
