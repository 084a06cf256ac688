#pragma once
#include <QLoggingCategory>

// "korva.keys": the programs the keys start. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.keys.debug=true").
Q_DECLARE_LOGGING_CATEGORY(keysLog)
