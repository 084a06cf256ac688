#pragma once
#include <QLoggingCategory>

// "korva.content": the content list's sources: playlists and list files. Debug and info are off unless QT_LOGGING_RULES switches them
// on (for example "korva.content.debug=true").
Q_DECLARE_LOGGING_CATEGORY(contentLog)
