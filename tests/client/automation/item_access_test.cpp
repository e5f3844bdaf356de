/*
 * Compares the paths that SplitAttachmentPaths finds in a list with the expected ones.
 */
#include "client/automation/item_access.h"

#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

TEST(AttachmentPaths, EndAtABlankOrWithoutOneAtAComma)
{
    // A comma ends a path only where no blank follows later, so the trailing blank in the fourth
    // case makes one path of both names.
    const std::pair<const char*, Texts> cases[] = {
        {"/tmp/a.txt", {"/tmp/a.txt"}},
        {"/tmp/a.txt,/tmp/b.txt", {"/tmp/a.txt", "/tmp/b.txt"}},
        {"/tmp/1,5.txt /tmp/b.txt", {"/tmp/1,5.txt", "/tmp/b.txt"}},
        {"/tmp/a.txt,/tmp/b.txt ", {"/tmp/a.txt,/tmp/b.txt"}},
        {" ,, /tmp/a.txt  /tmp/b,c.txt", {"/tmp/a.txt", "/tmp/b", "c.txt"}},
        {"a, b", {"a,", "b"}},
        {" , ", {}},
        {"", {}},
    };
    for (const auto& [files, paths] : cases)
        EXPECT_EQ(SplitAttachmentPaths(files), paths) << files;
}
