#pragma once
#include <QLoggingCategory>

// "korva.region": the locale the web site gives. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.region.debug=true").
Q_DECLARE_LOGGING_CATEGORY(regionLog)
