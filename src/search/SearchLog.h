#pragma once
#include <QLoggingCategory>

// "korva.search": folders the file search cannot read. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.search.debug=true").
Q_DECLARE_LOGGING_CATEGORY(searchLog)
