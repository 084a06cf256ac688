#pragma once
#include <QLoggingCategory>

// "korva.window": pictures that cannot be shown. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.window.debug=true").
Q_DECLARE_LOGGING_CATEGORY(windowLog)
