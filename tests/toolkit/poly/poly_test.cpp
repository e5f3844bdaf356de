/*
 * Tests a tabbed dialog whose pages are child dialogs, on a host with two pages and three controls
 * of its own. The host makes a page when its tab is first needed and logs that, along with OK and
 * Cancel, in a list owned by the fixture. The tests press keys and click tabs, then check the
 * focus, the current page and the log. The last one nests modal hosts and ends them out of order.
 */
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/window/message_loop.h"
#include "tests/support/ui_driver.h"
#include "toolkit/poly/poly_tab.h"

#include <gtest/gtest.h>

namespace {

// The IDs of the pages must stay consecutive and in tab order, since MakePage adds the tab index
// to kFirstPage.
enum : UINT { kHost = 60000, kFirstPage, kSecondPage, kName, kQuota, kNote, kMark };

// The host takes its tab titles from the string with its own ID. The separator at the end does not
// make a third tab: the rectangle of tab 2 is empty.
const CStringTable kStrings{{kHost, " General | Notes | "}};

// clang-format off
const CDialogTemplate kHostLayout{kHost, "Host", {200, 110}, {
    CheckBox(kMark, "Mar&k", 7, 90, 50), OkButton(89, 89), CancelButton(143, 89),
}};
const CDialogTemplate kFirstLayout{kFirstPage, PageAt{7, 7}, {182, 60}, {
    FieldLabel("&Name:", 7, 7, 40), EditText(kName, 51, 7, 100),
    FieldLabel("&quota:", 7, 24, 40), EditText(kQuota, 51, 24, 100),
}};
const CDialogTemplate kSecondLayout{kSecondPage, PageAt{7, 7}, {182, 60}, {EditText(kNote, 7, 7, 100)}};
// clang-format on

class CHost : public CPolyTab {
public:
    explicit CHost(Texts& events) : m_events(events) {}

    void OnOK() override
    {
        // The event is logged before the base call because that may end the host, which owns
        // itself.
        m_events.push_back("ok");
        CPolyTab::OnOK();
    }

    void OnCancel() override
    {
        m_events.push_back("cancel");
        CPolyTab::OnCancel();
    }

private:
    CPolyChild* MakePage(int index) override
    {
        m_events.push_back("made " + std::to_string(index));
        return m_pages[index].CreatePage(kFirstPage + index, *this);
    }

    // Refers to the fixture's list, so the log can still be read when the host is gone.
    Texts& m_events;
    CPolyChild m_pages[2];
};

class Poly : public testing::Test {
protected:
    // Destroys the host while the list that it refers to still exists. If a test has closed it
    // already, DestroyWindow merely fails.
    void TearDown() override { DestroyWindow(m_host.Handle()); }

    CHost& Open()
    {
        // The host belongs to itself and not to the fixture. A second call makes a new one, and
        // m_host then stands for that.
        CHost& host = *CWnd::MakeSelfOwned<CHost>(m_events);
        host.Create(kHost, nullptr, false);
        m_host = host;
        Settle();
        return host;
    }

    UINT Focus() const { return UiWindow::Focused()->GetDlgCtrlID(); }

    Texts m_events;
    UiWindow m_host;
};

} // namespace

TEST_F(Poly, TabRunsThroughThePageAndTheHostInBothDirections)
{
    Open();
    m_host.Item(kName).Click();
    // The unary plus turns the enumerators into plain UINT, so that the braced list has a single
    // type.
    for (const UINT expected : {+kQuota, +kMark, UINT{IDOK}, UINT{IDCANCEL}, +kName}) {
        PressKey(VK_TAB);
        EXPECT_EQ(Focus(), expected);
    }
    m_host.Item(IDCANCEL)->EnableWindow(false);
    // Going back from the first field of the page leads to the end of the host, where the disabled
    // Cancel is passed over in favour of OK.
    PressKey(VK_TAB, {.shift = true});
    EXPECT_EQ(Focus(), UINT{IDOK});
}

TEST_F(Poly, MnemonicsCrossInEitherCaseButFunctionKeysAreNone)
{
    Open();
    m_host.Item(kName).Click();
    // From the page, "k" reaches the check box of the host; "q" below goes the other way, from the
    // host into the page.
    PressMnemonic('k');
    EXPECT_TRUE(m_host.Item(kMark).IsChecked());
    // The code of F2 is that of "q".
    PressKey(VK_F2, {.alt = true});
    EXPECT_EQ(Focus(), kMark);
    PressMnemonic('q');
    EXPECT_EQ(Focus(), kQuota);
}

TEST_F(Poly, EnterAndEscapeInAPagePressTheHostsButtonsUnlessDisabled)
{
    Open();
    m_host.Item(IDOK)->EnableWindow(false);
    m_host.Item(kName).Click();
    // OK is disabled, so Enter leaves no trace in the log and Escape still finds the host open.
    // The second host has its button enabled, and there Enter does give "ok".
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    Open();
    m_host.Item(kName).Click();
    PressKey(VK_RETURN);
    EXPECT_EQ(m_events, (Texts{"made 0", "cancel", "made 0", "ok"}));
    EXPECT_FALSE(m_host.Exists());
}

TEST_F(Poly, ATabMakesItsPageOnceAndThePageKeepsItsContents)
{
    CHost& host = Open();
    m_host.Item(kName).Enter("kept");
    m_host.Click(host.GetTabRect(1).CenterPoint());
    EXPECT_EQ(Focus(), kNote);
    m_host.Click(host.GetTabRect(0).CenterPoint());
    // Tab 1 is chosen for the second time here, yet "made 1" appears once in the log. The text of
    // the first page can be read although the other page is in front.
    m_host.Click(host.GetTabRect(1).CenterPoint());
    EXPECT_EQ(host.GetCurrentIndex(), 1);
    EXPECT_EQ(m_events, (Texts{"made 0", "made 1"}));
    EXPECT_EQ(m_host.Item(kName).Text(), "kept");
    EXPECT_TRUE(host.GetTabRect(2).IsRectEmpty());
}

TEST_F(Poly, ControlWithTabOrThePageKeysTurnsThePagesRoundTheEnd)
{
    CHost& host = Open();
    m_host.Item(kName).Click();
    const struct {
        UINT key;
        bool shift;
        int page;
        UINT focus;
    } steps[] = {{VK_TAB, false, 1, kNote},
                 {VK_TAB, false, 0, kName},
                 {VK_TAB, true, 1, kNote},
                 {VK_NEXT, false, 0, kName},
                 {VK_PRIOR, false, 1, kNote}};
    for (const auto& [key, shift, page, focus] : steps) {
        PressKey(key, {.shift = shift, .control = true});
        EXPECT_EQ(host.GetCurrentIndex(), page) << key;
        EXPECT_EQ(Focus(), focus) << key;
    }
    // From a control of the host the page turns, and the focus stays.
    m_host.Item(kMark).Click();
    PressKey(VK_TAB, {.control = true});
    EXPECT_EQ(host.GetCurrentIndex(), 0);
    EXPECT_EQ(Focus(), kMark);
    EXPECT_EQ(m_events, (Texts{"made 0", "made 1"}));
}

TEST_F(Poly, NestedModalHostsEndInAnyOrderAndAQuitComesAgainAfterwards)
{
    CHost& owner = Open();
    CWhenShown outer("Host", [&](UiWindow first) {
        EXPECT_FALSE(m_host.IsEnabled());
        // The inner handler is set up only once the outer host is shown, so that it answers the
        // second window titled "Host" and not the first.
        CWhenShown inner("Host", [&](UiWindow second) {
            PostQuitMessage(7);
            // The outer host goes while the inner one is still running its modal loop inside the
            // outer handler. The outer Create can return only after the inner one has.
            first->DestroyWindow();
            second->PostMessage(WM_COMMAND, IDCANCEL);
        });
        CWnd::MakeSelfOwned<CHost>(m_events)->Create(kHost, nullptr, true);
    });
    // The owner passed is a check box inside the host, yet the whole host is disabled meanwhile
    // and enabled again afterwards.
    CWnd::MakeSelfOwned<CHost>(m_events)->Create(kHost, owner.GetDlgItem(kMark), true);
    EXPECT_TRUE(m_host.IsEnabled());
    // The quit was posted while the modal loops were running. It must still reach this outer loop
    // with its code 7.
    EXPECT_EQ(RunMessageLoop(), 7);
}
