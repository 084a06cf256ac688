#include "output/PrintModule.h"

#include "base/ProgramModules.h"

namespace PrintModule {

const Api *api()
{
    using Entry = const Api *(*)();
    static const Api *const loaded = [] {
        const auto entry = reinterpret_cast<Entry>(ProgramModules::entry(ModuleName, EntryPoint));
        return entry ? entry() : nullptr;
    }();
    return loaded;
}

} // namespace PrintModule
