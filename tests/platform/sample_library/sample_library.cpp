/*
 * Exports one string and a count of the calls to LibMain.
 */
#include "platform/system/library.h"

namespace {

int g_entries = 0;

} // namespace

VT_EXPORT const StringEntry ModuleStrings[] = {{7, "seven"}, {}};

VT_EXPORT int LibMain(HMODULE)
{
    return ++g_entries;
}

VT_EXPORT int CountEntries()
{
    return g_entries;
}
