#pragma once

#include "platform/system/library.h"

/// A library that is loaded when it is first needed, and kept until the application frees it at its end.
class CServiceLibrary {
public:
    CServiceLibrary() = default;
    CServiceLibrary(const CServiceLibrary&) = delete;
    CServiceLibrary& operator=(const CServiceLibrary&) = delete;

    /// True at once when it is loaded already.
    bool Load(std::string_view file);
    void Free();

    /// A library that lacks the entry is freed, so that the next attempt starts afresh.
    template <class Function>
    Function* Bind(const char* name)
    {
        Function* const entry = GetProcAddress<Function>(m_module, name);
        if (!entry)
            Free();
        return entry;
    }

private:
    HMODULE m_module = HMODULE::None;
};
