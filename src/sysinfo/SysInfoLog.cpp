/*
 * Defines the sysinfo logging category, with debug and info messages off by default.
 */
#include "sysinfo/SysInfoLog.h"

Q_LOGGING_CATEGORY(sysInfoLog, "korva.sysinfo", QtWarningMsg)
