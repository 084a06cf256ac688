/*
 * Loads the print module on first use and keeps its table, including a failed load.
 */
#include "output/PrintModule.h"

#include "base/ProgramModules.h"

namespace PrintModule {

const Api *api()
{
    static const Api *const loaded = ProgramModules::api<Api>(ModuleName, EntryPoint);
    return loaded;
}

} // namespace PrintModule
