/*
 * Loads shared libraries through dlopen and gives them numbered handles and counted uses. One
 * table maps each handle to its name, the system's handle and the count, and the other calls look
 * there. A library enters the table before its LibMain runs, so that the entry routine can already
 * use its handle. The last free runs WEP, then the unload hooks, then drops the table entry and
 * closes the library.
 */
#include "platform/system/library.h"

#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

#include <map>

#include <dlfcn.h>
#include <link.h>

namespace {

struct Module {
    std::string name;
    void* handle;
    int usage;
};

struct Libraries {
    std::map<HMODULE, Module> loaded;
    uint32_t lastHandle = 0;
    std::vector<void (*)(HMODULE)> unloadHooks;
};

Libraries& GetLibraries()
{
    // Never destroyed: static objects of any folder may free a library as the program ends.
    static Libraries& libraries = *new Libraries;
    return libraries;
}

Module* FindModule(HMODULE module)
{
    const auto found = GetLibraries().loaded.find(module);
    return found == GetLibraries().loaded.end() ? nullptr : &found->second;
}

// Drops the directory and settles the extension: "lib/NET.DLL" gives "NET.so", "net" gives
// "net.so", and "net.so.1" stays.
std::string GetLibraryFileName(std::string_view name)
{
    std::string file = GetFileNameOf(name);
    const std::string extension = GetExtensionOf(file);
    if (extension.empty() || EqualsNoCase(extension, ".dll"))
        file.replace(file.size() - extension.size(), extension.size(), ".so");
    return file;
}

std::string Locate(std::string_view name)
{
    const std::string file = GetLibraryFileName(name);
    const std::string place = name.starts_with('/') ? std::string(name) : JoinPath(GetProgramDirectory(), name);
    const std::string path = FindFileNoCase(GetDirectoryOf(place), file);
    const bool isBareName = name.find('/') == std::string_view::npos;
    // dlopen searches the system's path only for a name without a slash, so a bare name not found
    // beside the program is passed on without a directory.
    return isBareName && !GetFileStatus(path) ? AnsiLower(file) : path;
}

const link_map* GetLinkMap(const Module& module)
{
    link_map* map = nullptr;
    dlinfo(module.handle, RTLD_DI_LINKMAP, &map);
    return map;
}

void Unload(HMODULE module)
{
    for (const auto hook : GetLibraries().unloadHooks)
        hook(module);
    // Copied out first, as erasing the entry destroys the module that holds it.
    void* handle = FindModule(module)->handle;
    GetLibraries().loaded.erase(module);
    dlclose(handle);
}

} // namespace

HMODULE LoadLibrary(std::string_view name)
{
    // Compares file names alone, in any case, so a library loaded from one directory also answers
    // for the same name in another.
    if (const HMODULE loaded = GetModuleHandle(name); loaded != HMODULE::None) {
        ++FindModule(loaded)->usage;
        return loaded;
    }

    // With RTLD_NOW a missing symbol fails the load here, not a later call.
    void* handle = dlopen(Locate(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        DebugTrace(dlerror());
        return HMODULE::None;
    }

    // Counts up before use, so 0 stays free for None.
    const HMODULE module{++GetLibraries().lastHandle};
    GetLibraries().loaded[module] = {GetLibraryFileName(name), handle, 1};
    if (auto* entry = GetProcAddress<int(HMODULE)>(module, "LibMain"); entry && !entry(module)) {
        Unload(module);
        return HMODULE::None;
    }
    return module;
}

int FreeLibrary(HMODULE module)
{
    Module* loaded = FindModule(module);
    // While WEP and the hooks run the count is already 0 but the entry is still there; a nested
    // free ends here.
    if (!loaded || loaded->usage == 0)
        return 0;
    if (--loaded->usage > 0)
        return loaded->usage;
    if (auto* exitRoutine = GetProcAddress<int(int)>(module, "WEP"))
        exitRoutine(0);
    Unload(module);
    return 0;
}

HMODULE GetModuleHandle(std::string_view name)
{
    const std::string file = GetLibraryFileName(name);
    for (const auto& [module, loaded] : GetLibraries().loaded) {
        if (EqualsNoCase(loaded.name, file))
            return module;
    }
    return HMODULE::None;
}

int GetModuleUsage(HMODULE module)
{
    const Module* loaded = FindModule(module);
    return loaded ? loaded->usage : 0;
}

std::string GetModuleFileName(HMODULE module)
{
    const Module* loaded = FindModule(module);
    return loaded ? GetLinkMap(*loaded)->l_name : "";
}

HMODULE GetModuleFromAddress(const void* address)
{
    Dl_info info{};
    void* map = nullptr;
    // An address in no loaded object leaves the map null, which matches no library.
    dladdr1(address, &info, &map, RTLD_DL_LINKMAP);
    for (const auto& [module, loaded] : GetLibraries().loaded) {
        if (GetLinkMap(loaded) == map)
            return module;
    }
    return HMODULE::None;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    const Module* loaded = FindModule(module);
    void* symbol = loaded ? dlsym(loaded->handle, name) : nullptr;
    // dlsym also searches the libraries that this one links against, and would find their LibMain.
    return symbol && GetModuleFromAddress(symbol) == module ? symbol : nullptr;
}

std::string LoadString(HMODULE module, int id)
{
    const auto* entry = static_cast<const StringEntry*>(GetProcAddress(module, "ModuleStrings"));
    // Ends at the entry without text; of two entries with one id the first wins.
    for (; entry && entry->text; ++entry) {
        if (entry->id == id)
            return entry->text;
    }
    return {};
}

void AddUnloadHook(void (*hook)(HMODULE))
{
    GetLibraries().unloadHooks.push_back(hook);
}
