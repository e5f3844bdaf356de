#include "platform/controls/list_box.h"
#include "tests/support/ui_driver.h"
#include "toolkit/utilw/virtual_list_box.h"

#include <gtest/gtest.h>

namespace {

/// Owns a list of 100,000 numbers, ten of them in view.
class VirtualListBox : public testing::Test, public CWnd {
protected:
    static constexpr int32_t kLength = 100'000;

    void SetUp() override
    {
        RegisterVListClass();
        CreateEx(0, "", "Owner", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
        list.Create(kVListClass, "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, {0, 0, 100, 100}, this, 1);
        list.SendMessage(VL_SETITEMHEIGHT, 0, 10);
        list.SendMessage(VL_INITIALIZE);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VLQ_RELEASEITEM)
            released.push_back(static_cast<int32_t>(lParam));
        if (message < VLQ_FIRST || message > VLQ_RANGE)
            return CWnd::WindowProc(message, wParam, lParam);
        if (onRequest && !onRequest())
            return 0;

        VListRequest& request = *FromParam<VListRequest>(lParam);
        request.index += message == VLQ_NEXT ? 1 : message == VLQ_PREV ? -1 : message == VLQ_LAST ? kLength - 1 : 0;
        request.status =
            request.index >= 0 && request.index < kLength ? VListStatus::Delivered : VListStatus::EndOfList;
        request.text = std::to_string(request.index);
        if (message == VLQ_RANGE)
            request.index = kLength;
        return 1;
    }

    CWnd list;
    std::vector<int32_t> released;
    std::function<bool()> onRequest;
};

TEST_F(VirtualListBox, PagesThroughEverythingAndReleasesEachItemThatLeaves)
{
    while (list.SendMessage(VL_PAGEDOWN, 90) != kVListError) {
    }
    ASSERT_EQ(released.size(), kLength - 10u);
    for (int32_t item = 0; item < kLength - 10; ++item)
        ASSERT_EQ(released[item], item);
    EXPECT_EQ(UiWindow(list).Item(kVListInnerId).Items().back(), "99999");
}

TEST_F(VirtualListBox, KeysMoveTheSelectionAndScrollNoMoreThanItTakes)
{
    const struct {
        UINT key;
        int selected, top;
    } steps[] = {{VK_DOWN, -1, 0}, {VK_HOME, 0, 0},  {VK_NEXT, 9, 0},        {VK_NEXT, 18, 9},
                 {VK_UP, 17, 9},   {VK_PRIOR, 8, 8}, {VK_END, 99999, 99990}, {VK_DOWN, 99999, 99990}};
    for (const auto& [key, selected, top] : steps) {
        list.SendMessage(WM_KEYDOWN, key);
        EXPECT_EQ(list.SendMessage(VL_GETCURSEL), selected) << key;
        EXPECT_EQ(list.SendMessage(VL_GETTOPITEM), top) << key;
    }
}

TEST_F(VirtualListBox, AnUnansweredRequestFailsAndTheWindowMayGoDuringOne)
{
    onRequest = [] { return false; };
    EXPECT_EQ(list.SendMessage(VL_PAGEDOWN), kVListError);
    EXPECT_EQ(list.SendMessage(VL_GETTOPITEM), 0);
    onRequest = [this] { return list.DestroyWindow(); };
    EXPECT_EQ(list.SendMessage(VL_PAGEDOWN), kVListError);
}

} // namespace
