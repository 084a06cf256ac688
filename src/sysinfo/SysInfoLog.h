#pragma once
#include <QLoggingCategory>

// "korva.sysinfo": system facts that cannot be read. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.sysinfo.debug=true").
Q_DECLARE_LOGGING_CATEGORY(sysInfoLog)
