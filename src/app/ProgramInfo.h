#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// What the program answers without opening a window: its usage and its version. Both are
// answered before any application object exists, so they need no display and read no
// settings.
namespace ProgramInfo {

// major.minor.patch of this build.
QString version();

// The text for a command line of exactly "--help" or "--version" (the arguments without
// the program path). Any other line, even one that holds these words among others, is a
// start of the window as it always was.
std::optional<QString> answerFor(const QStringList &arguments);

} // namespace ProgramInfo
