#pragma once
#include <QLoggingCategory>

// "korva.config": settings and INI files that cannot be read or written. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.config.debug=true").
Q_DECLARE_LOGGING_CATEGORY(configLog)
