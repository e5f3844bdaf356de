/*
 * Checks where menu items get their text: a command is labelled by the string one past its own id.
 */
#include "toolkit/misc/popup_menu.h"

#include "platform/core/string_table.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupMenu, LabelsACommandWithTheStringAfterItsPrompt)
{
    // No string has the id 20203, so check command 20202 gets an empty label. AppendMenuString
    // uses 20200 as given, without adding one.
    const CStringTable strings{{20200, "Prompt"}, {20201, "Label"}};
    CPopupMenu menu;
    AppendMenuCommand(20200, false, menu);
    AppendMenuCheckCommand(20202, true, true, menu);
    AppendMenuString(20204, 20200, true, menu);

    std::vector<std::tuple<UINT, std::string, bool, bool>> items;
    for (const MenuItem& item : menu.GetItems())
        items.emplace_back(item.id, item.text, item.enabled, item.checked);
    EXPECT_EQ(items, (decltype(items){
                         {20200, "Label", false, false}, {20202, "", true, true}, {20204, "Prompt", true, false}}));
}

} // namespace
