/*
 * Defines the output log category; its info messages stay off unless that category is enabled.
 */
#include "output/OutputLog.h"

Q_LOGGING_CATEGORY(outputLog, "korva.output", QtWarningMsg)
