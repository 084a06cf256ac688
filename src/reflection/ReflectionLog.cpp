/*
 * Defines the reflection category; below warning it logs only when logging rules enable it.
 */
#include "reflection/ReflectionLog.h"

Q_LOGGING_CATEGORY(reflectionLog, "korva.reflection", QtWarningMsg)
