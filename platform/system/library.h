#pragma once

#include "platform/core/string_table.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Marks what a library exports.
#define VT_EXPORT extern "C" __attribute__((visibility("default")))

/// A loaded library. A handle is never used again for another.
enum class HMODULE : uint32_t { None };

// A library may export these three:
//     int LibMain(HMODULE)                runs at the first load; 0 refuses it
//     int WEP(int)                        runs at the last free
//     const StringEntry ModuleStrings[]   its own strings, ended by an entry without text

/// Loads "name.so" (a ".dll" stands for ".so") or counts one more use of it. A bare name is looked for beside the
/// program and on the system's path, a relative path only beside the program: never in the current directory, where
/// files from servers land.
HMODULE LoadLibrary(std::string_view name);

/// Returns how many uses are left. The last one unloads the library.
int FreeLibrary(HMODULE module);

/// The library of that name, when it is loaded.
HMODULE GetModuleHandle(std::string_view name);
int GetModuleUsage(HMODULE module);
std::string GetModuleFileName(HMODULE module);

/// The library whose code or data holds the address; None for the program and for the layer.
HMODULE GetModuleFromAddress(const void* address);

void* GetProcAddress(HMODULE module, const char* name);

template <class Function>
Function* GetProcAddress(HMODULE module, const char* name)
{
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

/// A string of the library's own table; empty when there is none.
std::string LoadString(HMODULE module, int id);

/// For the layer: the hook runs while a library that is being unloaded is still there, to drop what points into it.
void AddUnloadHook(void (*hook)(HMODULE module));
