#pragma once
#include <QLoggingCategory>

// "korva.app": start-up: the kind of start, and why a start ends early. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.app.debug=true").
Q_DECLARE_LOGGING_CATEGORY(appLog)
