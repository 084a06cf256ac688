#pragma once
#include <QLoggingCategory>

// "korva.platform": programs that fail to start, locks that cannot be taken. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.platform.debug=true").
Q_DECLARE_LOGGING_CATEGORY(platformLog)
