#pragma once
#include <QLoggingCategory>

// "korva.channels": keyword requests, feeds that cannot be used, programs a keyword cannot
// start and the touch dial's command files. Quiet unless QT_LOGGING_RULES switches it on.
Q_DECLARE_LOGGING_CATEGORY(channelsLog)
