/*
 * Resolves the network module's Api once; the static keeps even a null result.
 */
#include "web/NetModule.h"

#include "base/ProgramModules.h"

namespace NetModule {

const Api *api()
{
    static const Api *const loaded = ProgramModules::api<Api>(ModuleName, EntryPoint);
    return loaded;
}

} // namespace NetModule
