#pragma once
#include <QLoggingCategory>

// "korva.reflection": command files (refused ones at warning level, the rest at debug level)
// and the sharing commands' failures (info level).
Q_DECLARE_LOGGING_CATEGORY(reflectionLog)
