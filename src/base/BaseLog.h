#pragma once
#include <QLoggingCategory>

// "korva.base": the small helpers: pictures that do not decode, files that cannot be written. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.base.debug=true").
Q_DECLARE_LOGGING_CATEGORY(baseLog)
