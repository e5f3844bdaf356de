/*
 * Keeps one module handle, so repeated loads cost one LoadLibrary and a second Free does nothing.
 */
#include "client/base/service_library.h"

#include <utility>

bool CServiceLibrary::Load(std::string_view file)
{
    if (m_module == HMODULE::None)
        m_module = LoadLibrary(file);
    return m_module != HMODULE::None;
}

void CServiceLibrary::Free()
{
    if (m_module != HMODULE::None)
        FreeLibrary(std::exchange(m_module, HMODULE::None));
}
