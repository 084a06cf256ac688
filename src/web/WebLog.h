#pragma once
#include <QLoggingCategory>
#include <QString>

// "korva.web": downloads, each request and each failure with its address and error. Debug
// and info are off unless QT_LOGGING_RULES switches them on ("korva.web.debug=true").
Q_DECLARE_LOGGING_CATEGORY(webLog)

// An address as it may be written to a log: without a user name or password, and without
// its query, which carries the user's and the computer's names in the usage report.
QString addressForLog(const QString &address);
