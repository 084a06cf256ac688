#pragma once
#include <QLoggingCategory>

// "korva.output": lists that cannot be saved, prints and mails that cannot be made,
// captures that find nothing to copy.
Q_DECLARE_LOGGING_CATEGORY(outputLog)
