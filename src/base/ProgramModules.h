#pragma once
#include <QString>

// Parts that few windows ever use (downloads, printing) live in modules of their own beside
// the program, loaded at their first use: linking them, with Qt Network, Qt Print Support
// and the libraries those pull in, would load all of that at every start.
namespace ProgramModules {

// The folder of the modules, found from the program's own place: lib/korvacm beside its bin
// folder, in the build tree as where it is installed.
QString folder();
// An entry point of the named module (libNAME.so in folder()), the module loaded at the
// first call and kept; nullptr when the module or the entry point is missing, said once in
// the log.
void *entry(const char *module, const char *name);

// The table of functions a module's entry point hands out (an entry point takes nothing and
// returns the table); nullptr when the module or its entry point is missing.
template <typename Api>
const Api *api(const char *module, const char *entryPoint)
{
    using Entry = const Api *(*)();
    const auto found = reinterpret_cast<Entry>(entry(module, entryPoint));
    return found ? found() : nullptr;
}

} // namespace ProgramModules
