#include "tests/server/faults.h"

std::optional<Fault> CFaults::Take(Code code, bool refusal)
{
    std::optional<Fault> taken;
    for (Fault& fault : m_faults) {
        if ((fault.action == Fault::Action::Refuse) != refusal || fault.code.value_or(code) != code)
            continue;
        if (fault.skip > 0) {
            --fault.skip;
        } else if (!taken) {
            taken = fault;
            if (fault.count != Fault::kAlways)
                --fault.count;
        }
    }
    std::erase_if(m_faults, [](const Fault& fault) { return fault.count == 0; });
    return taken;
}
