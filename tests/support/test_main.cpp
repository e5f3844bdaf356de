#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

/// Fontconfig points to its patterns by offset, which the leak checker cannot follow. Where LOCPATH is set, the C
/// library's setlocale keeps the list of locale directories for the rest of the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:__argz_add_sep\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InstallTestEnvironment();
    InstallUiDriver();
    return RUN_ALL_TESTS();
}
