/*
 * Loads a small sample library by name and by path, and checks its handle, exports, strings and
 * use count. The second test copies it into the current directory to see which spellings of its
 * name are found there.
 */
#include "platform/system/file_system.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

TEST(Library, IsEnteredOnceAndUnloadedWithItsLastUse)
{
    // The second round expects a count of 1 again, which holds only if the last FreeLibrary
    // unloaded the module, so that its counter started over.
    for (int round = 0; round < 2; ++round) {
        const HMODULE module = LoadLibrary("SAMPLE_LIBRARY.DLL");
        ASSERT_NE(module, HMODULE::None);
        EXPECT_EQ(LoadLibrary("sample_library"), module);
        EXPECT_EQ(GetProcAddress<int()>(module, "CountEntries")(), 1);
        EXPECT_EQ(GetProcAddress(module, "malloc"), nullptr);
        EXPECT_EQ(LoadString(module, 7), "seven");
        EXPECT_EQ(FreeLibrary(module), 1);
        EXPECT_EQ(FreeLibrary(module), 0);
        EXPECT_EQ(GetModuleHandle("sample_library"), HMODULE::None);
    }
}

TEST(Library, IsNeverTakenFromTheCurrentDirectory)
{
    WriteTestFile("planted.so", FileContents(JoinPath(GetProgramDirectory(), "sample_library.so")));
    ASSERT_EQ(SetCurrentDirectory(TestPath()), FileError::None);
    EXPECT_EQ(LoadLibrary("planted"), HMODULE::None);
    EXPECT_EQ(LoadLibrary("./planted.so"), HMODULE::None);

    const HMODULE byPath = LoadLibrary(TestPath("planted.so"));
    EXPECT_NE(byPath, HMODULE::None);
    FreeLibrary(byPath);
}
