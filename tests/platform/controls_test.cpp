/*
 * Runs the platform's controls inside a small dialog and drives them with injected mouse and
 * keyboard input. Each test checks the control's state together with the notification codes its
 * parent received, because changes made by the program and by the user are reported differently.
 * The host collects those codes until they are taken, and can be told to close itself in the
 * middle of one.
 */
#include "platform/controls/ctl3d.h"
#include "platform/controls/scroll_bar.h"
#include "platform/core/text.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/drawing/window_dc.h"
#include "platform/window/metrics.h"
#include "platform/window/owner_draw.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr UINT kId = 100;
constexpr UINT kOtherId = 101;

using Codes = std::vector<int>;

/// Shows one control beside a button, and records what the control tells it.
class CHost : public CDialog {
public:
    // The button gives the focus somewhere else to go. Codes sent while the dialog was being
    // created are dropped, so a test sees just those it causes.
    explicit CHost(const DialogControl& control)
    {
        const CDialogTemplate layout{9000, "Host", {200, 100}, {control, PushButton(kOtherId, "Other", 140, 80)}};
        Create(layout.GetId());
        ShowWindow(SW_SHOW);
        Settle();
        m_codes.clear();
    }

    UiWindow Control() const { return UiWindow(*this).Item(kId); }
    Codes TakeCodes() { return std::exchange(m_codes, {}); }

    std::function<void()> m_onNotification;
    std::vector<std::pair<ScrollCode, HWND>> m_scrolls;

protected:
    bool OnCommand(UINT id, int code, HWND) override
    {
        if (id == kId)
            m_codes.push_back(code);
        // Called after the code is recorded, and for the other button too. It may destroy this
        // dialog, so nothing after it relies on the window.
        if (m_onNotification)
            m_onNotification();
        return true;
    }

    void OnVScroll(ScrollCode code, int, HWND scrollBar) override { m_scrolls.emplace_back(code, scrollBar); }

private:
    Codes m_codes;
};

void Fill(CListBox& list, int count)
{
    // The item data is the index plus 1000, which lets a test recognise an item after others have
    // been deleted.
    for (int index = 0; index < count; ++index)
        list.AddString(std::to_string(index), index + 1000);
}

} // namespace

TEST(Button, ClicksOnlyWhenReleasedInsideAndEnabled)
{
    CHost host(CheckBox(kId, "Box", 7, 7, 50));
    const UiWindow box = host.Control();
    // Released at y 60, below the box, so the press neither checks it nor sends a code. The click
    // on the disabled box sends none either, which leaves one code for the click and one for the
    // space bar.
    box.Drag({5, 5}, {5, 60});
    EXPECT_FALSE(box.IsChecked());
    box.Click();
    EXPECT_TRUE(box.IsChecked());
    PressKey(VK_SPACE);
    EXPECT_FALSE(box.IsChecked());
    box->EnableWindow(false);
    box.Click();
    EXPECT_EQ(host.TakeCodes(), (Codes{BN_CLICKED, BN_CLICKED}));
}

TEST(Edit, KeepsCodePageBytesWithTwoByteLineBreaks)
{
    CHost host(MultiLineEdit(kId, 7, 7, 120, 60));
    CEdit& edit = host.GetControl<CEdit>(kId);
    // The two characters become E9 and 80 in the Windows code page. The Chinese one below has no
    // place in it and turns into a question mark.
    for (const char32_t character : {U'\u00E9', U'\u20AC'})
        InjectKey(VK_OTHER, {}, character);
    TypeText("\nab");
    InjectKey(VK_OTHER, {}, U'\u4E2D');
    Settle();
    EXPECT_EQ(edit.GetWindowText(), "\xE9\x80\r\nab?");
    // Counted in bytes: E9, 80, CR, LF, a, b and ? make 7. Selecting 1 to 5 therefore covers 80,
    // the whole line break and a.
    EXPECT_EQ(edit.GetSel(), (CEdit::Selection{7, 7}));

    edit.SetSel(1, 5);
    EXPECT_EQ(edit.GetSel(), (CEdit::Selection{1, 5}));
    edit.ReplaceSel("\t");
    EXPECT_EQ(edit.GetWindowText(), "\xE9\tb?");

    // The literal is split because the b of "break" would otherwise be read as another hex digit.
    // The bare line feed gains a carriage return.
    edit.SetWindowText("no\xA0"
                       "break\nbare");
    EXPECT_EQ(edit.GetWindowText(), "no\xA0"
                                    "break\r\nbare");
}

TEST(Edit, LimitsTheUserButNotTheProgram)
{
    for (const DialogControl& control : {EditText(kId, 7, 7, 120), MultiLineEdit(kId, 7, 7, 120, 60)}) {
        CHost host(control);
        CEdit& edit = host.GetControl<CEdit>(kId);
        edit.LimitText(5);
        host.Control().Enter("abcdefg");
        EXPECT_EQ(edit.GetWindowText(), "abcde");

        // Cutting abc leaves de, and pasting restores abcde. After End and Backspace the text is
        // abcd, so only the a of the next paste fits, and undo takes back just that paste.
        edit.SetSel(0, 3);
        PressKey('X', {.control = true});
        PressKey('V', {.control = true});
        PressKey(VK_END);
        PressKey(VK_BACK);
        PressKey('V', {.control = true});
        EXPECT_EQ(edit.GetWindowText(), "abcda");
        PressKey('Z', {.control = true});
        EXPECT_EQ(edit.GetWindowText(), "abcd");

        edit.SetWindowText("much too long");
        TypeText("x");
        EXPECT_EQ(edit.GetWindowText(), "much too long");
    }
}

TEST(Edit, TellsOfEachChangeOnceAndKeepsItsSelectionWithoutTheFocus)
{
    for (const DialogControl& control : {EditText(kId, 7, 7, 120), MultiLineEdit(kId, 7, 7, 120, 60)}) {
        CHost host(control);
        CEdit& edit = host.GetControl<CEdit>(kId);
        edit.SetWindowText("word");
        // Text set by the program is reported as a change but does not mark the edit as modified;
        // typing does both.
        EXPECT_EQ(host.TakeCodes(), Codes{EN_CHANGE});
        edit.SetSel(4, 4);
        Settle();
        EXPECT_FALSE(edit.GetModify());
        TypeText("s");
        EXPECT_EQ(host.TakeCodes(), Codes{EN_CHANGE});
        EXPECT_TRUE(edit.GetModify());

        edit.SetReadOnly();
        TypeText("x\b");
        edit.SetSel(1, 3);
        PressKey(VK_TAB);
        EXPECT_EQ(host.TakeCodes(), Codes{EN_KILLFOCUS});
        // Another dialog opens and closes, and the host is activated again. Neither this nor the
        // loss of focus may alter the selection.
        CHost(control).DestroyWindow();
        host.SetActiveWindow();
        Settle();
        EXPECT_EQ(edit.GetWindowText(), "words");
        EXPECT_EQ(edit.GetSel(), (CEdit::Selection{1, 3}));
    }
}

TEST(ListBox, SortsSearchesAndKeepsItsSelectionOnTheSameItem)
{
    CHost host(ListBox(kId, 7, 7, 120, 60).With(LBS_SORT).Items({"pear", "Apple", "peach"}));
    CListBox& list = host.GetControl<CListBox>(kId);
    // Searching ignores case and takes prefixes, and starts after the given index. From 2, the
    // last item, it wraps round and finds peach at 1.
    EXPECT_EQ(list.SelectString(-1, "PEA"), 1);
    EXPECT_EQ(list.FindString(2, "pea"), 1);
    EXPECT_EQ(list.FindStringExact(-1, "pea"), LB_ERR);
    EXPECT_EQ(list.SendMessage(LB_ADDSTRING, 0, ToParam("Banana")), 1);
    EXPECT_EQ(host.Control().Items(), (Texts{"Apple", "Banana", "peach", "pear"}));
    EXPECT_EQ(list.GetCurSel(), 2);
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.DeleteString(1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // Two items are left, so 2 would be the last valid place to insert.
    EXPECT_EQ(list.InsertString(3, "beyond"), LB_ERR);
    EXPECT_EQ(host.TakeCodes(), Codes{});
}

TEST(ListBox, FollowsMouseKeysAndWheel)
{
    CHost host(ListBox(kId, 7, 7, 120, 43));
    CListBox& list = host.GetControl<CListBox>(kId);
    const int width = list.GetClientRect().Width();
    Fill(list, 30);
    EXPECT_EQ(list.GetClientRect().Width(), width - GetSystemMetrics(SM_CXVSCROLL));

    host.Control().DoubleClickItem(2);
    EXPECT_EQ(host.TakeCodes(), (Codes{LBN_SELCHANGE, LBN_DBLCLK}));
    // Five rows are visible. Page Down moves by four, from 3 to 7, and makes 7 the last row, hence
    // top 3. End shows rows 25 to 29.
    const struct {
        UINT key;
        int selected;
        int top;
    } steps[] = {{VK_DOWN, 3, 0}, {VK_NEXT, 7, 3}, {VK_END, 29, 25}, {VK_DOWN, 29, 25}, {VK_HOME, 0, 0}};
    for (const auto& [key, selected, top] : steps) {
        PressKey(key);
        EXPECT_EQ(std::pair(list.GetCurSel(), list.GetTopIndex()), std::pair(selected, top)) << key;
    }
    // Each key searches on its own for the next item with that first character: the first 1 finds
    // item 1 and the second finds item 10, not 11.
    TypeText("11");
    EXPECT_EQ(list.GetCurSel(), 10);

    // Item 10 was the last of five rows, so the top was 6. One notch scrolls three rows, to 9, and
    // leaves the selection alone.
    InjectWheel(list.GetSafeHwnd(), {5, 5}, 1);
    Settle();
    EXPECT_EQ(std::pair(list.GetCurSel(), list.GetTopIndex()), std::pair(10, 9));
}

TEST(ListBox, RunsInColumns)
{
    CHost host(ListBox(kId, 7, 7, 120, 43).With(LBS_MULTICOLUMN));
    CListBox& list = host.GetControl<CListBox>(kId);
    list.SetColumnWidth(80);
    list.SetItemHeight(16);
    Fill(list, 20);
    // Item 4 lies in the second column and second row, so a column holds three items. Right adds
    // three, giving 7, and scrolls one column, so item 3 comes first.
    EXPECT_EQ(list.GetItemRect(4), CRect(80, 16, 160, 32));
    host.Control().Select(4);
    PressKey(VK_RIGHT);
    EXPECT_EQ(std::pair(list.GetCurSel(), list.GetTopIndex()), std::pair(7, 3));
}

TEST(ListBox, LetsItsOwnerDrawAndReleaseItems)
{
    struct CColorList : CListBox {
        void DrawItem(const DRAWITEMSTRUCT& item) override
        {
            if (item.itemAction == ODA_DRAWENTIRE)
                item.dc->FillSolidRect(item.rcItem, item.itemState & ODS_SELECTED ? kBlack : item.itemData);
        }
        void DeleteItem(const DELETEITEMSTRUCT& item) override { released.push_back(item.itemData); }
        std::vector<uintptr_t> released;
    } list;
    CHost host(ListBox(kId, 7, 7, 120, 60).With(LBS_OWNERDRAWFIXED));
    // The list is attached before it is filled, so its overrides handle each item from the start.
    list.SubclassDlgItem(kId, &host);
    list.SetItemHeight(20);
    Fill(list, 3);
    list.SetCurSel(2);
    Settle();
    // With rows of 20 pixels, y 30 lies in item 1, which is filled with its data 1001 as a colour,
    // and y 50 in the selected item 2.
    EXPECT_EQ(CClientDC(list).GetPixel({50, 30}), 1001u);
    EXPECT_EQ(CClientDC(list).GetPixel({50, 50}), kBlack);

    list.DeleteString(1);
    host.DestroyWindow();
    // The deleted item is released at once and the remaining two when the window is destroyed,
    // each exactly once.
    EXPECT_EQ(list.released, (std::vector<uintptr_t>{1001, 1000, 1002}));
}

TEST(ComboBox, NotifiesOnlyOfTheUsersChoiceAndNeverSelectsByItself)
{
    CHost host(DropList(kId, 7, 7, 120).Items({"one", "two", "three"}));
    CComboBox& combo = host.GetControl<CComboBox>(kId);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SelectString(-1, "TW"), 1);
    // Inserting in front moves the selection from 1 to 2, so that it stays on "two". Down then
    // reaches 3, and only this step is notified.
    combo.InsertString(0, "zero");
    Settle();
    EXPECT_EQ(combo.GetWindowText(), "two");
    EXPECT_EQ(host.TakeCodes(), Codes{});

    PressKey(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(host.TakeCodes(), Codes{CBN_SELCHANGE});
    combo.DeleteString(3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
}

TEST(ComboBox, KeepsTypedTextWhileItsListChanges)
{
    CHost host(ComboBox(kId, 7, 7, 120).Items({"Today", "Anytime"}));
    CComboBox& combo = host.GetControl<CComboBox>(kId);
    // This text matches no item, so it must be kept apart from the selection when the list
    // changes.
    host.Control().Enter("1/2/95");
    combo.InsertString(0, "Yesterday");
    EXPECT_EQ(combo.GetWindowText(), "1/2/95");
    host.Control().Select("Anytime");
    EXPECT_EQ(combo.GetWindowText(), "Anytime");
}

TEST(ComboBox, HasItsOwnerDrawEachItemPlainAndSelected)
{
    struct CDrawnCombo : CComboBox {
        void DrawItem(const DRAWITEMSTRUCT& item) override
        {
            drawn.push_back(Format("%s %u %d", GetLBText(item.itemID), item.itemState, item.rcItem.Height()));
        }
        Texts drawn;
    } combo;
    CHost host(DropList(kId, 7, 7, 120).With(CBS_OWNERDRAWFIXED));
    combo.SubclassDlgItem(kId, &host);
    combo.SetItemHeight(0, 18);
    combo.AddString("a");
    combo.AddString("b");
    Settle();
    // Item, state and height. With the list closed and nothing selected, each item is drawn once
    // plain and once with ODS_SELECTED, which is 1.
    EXPECT_EQ(combo.drawn, (Texts{"a 0 18", "a 1 18", "b 0 18", "b 1 18"}));
}

TEST(ScrollBar, AsksItsParentAndMovesOnlyWhenTold)
{
    CHost host(CustomControl(kScrollBarClass, kId, 7, 7, 11, 80).With(SBS_VERT));
    CScrollBar& bar = host.GetControl<CScrollBar>(kId);
    bar.SetScrollRange(0, 50);
    host.Control().Click({8, bar.GetClientRect().bottom - 5});
    // The first click did not move the thumb, so it is still at the top and the middle of the bar
    // counts as a page down.
    host.Control().Click();
    EXPECT_EQ(host.m_scrolls,
              (decltype(host.m_scrolls){{SB_LINEDOWN, bar.GetSafeHwnd()}, {SB_PAGEDOWN, bar.GetSafeHwnd()}}));
    // Returns the previous position, still 0 after both clicks, and limits the new one to the
    // range's end.
    EXPECT_EQ(bar.SetScrollPos(99), 0);
    EXPECT_EQ(bar.GetScrollPos(), 50);
}

TEST(Controls, SurviveAParentThatClosesWhenNotified)
{
    const struct {
        DialogControl control;
        void (*provoke)(CHost&);
    } cases[] = {
        {PushButton(kId, "Go", 7, 7), [](CHost& host) { host.Control().Click(); }},
        {EditText(kId, 7, 7, 120), [](CHost&) { TypeText("a"); }},
        {EditText(kId, 7, 7, 120), [](CHost& host) { host.GetControl<CEdit>(kId).ReplaceSel("a"); }},
        {EditText(kId, 7, 7, 120), [](CHost& host) { host.SetDlgItemText(kId, "a"); }},
        {ListBox(kId, 7, 7, 120, 60).Items({"a"}), [](CHost& host) { host.Control().Select(0); }},
        {DropList(kId, 7, 7, 120).Items({"a"}), [](CHost&) { PressKey(VK_DOWN); }},
    };
    for (const auto& [control, provoke] : cases) {
        CHost host(control);
        // The window goes while the control is still inside its own notification, so the control
        // must not use it afterwards. The cases include changes made by the program, which notify
        // as well.
        host.m_onNotification = [&] { host.DestroyWindow(); };
        provoke(host);
        Settle();
        EXPECT_EQ(host.GetSafeHwnd(), kNoWindow) << control.className;
        // The control object outlives its window, and a late call on it reports an error.
        EXPECT_EQ(host.GetControl<CListBox>(kId).AddString("late"), LB_ERR);
    }
}

TEST(Ctl3d, SinksBordersOnlyWhereAsked)
{
    const auto borderOf = [](const CHost& host) {
        // The width outside the client area is shared by the left and right borders, so half of it
        // is one border.
        return (host.Control()->GetWindowRect().Width() - host.Control()->GetClientRect().Width()) / 2;
    };
    const DialogControl edit = EditText(kId, 7, 7, 120);
    // The registration applies beyond one dialog, so it is switched off first to begin from a
    // known state. Once automatic subclassing is on, a new dialog gets the sunken border without
    // being asked for.
    Ctl3dUnregister();
    const CHost plain(edit);
    EXPECT_FALSE(Ctl3dSubclassDlg(plain.GetSafeHwnd()));
    EXPECT_EQ(borderOf(plain), 1);

    Ctl3dRegister();
    Ctl3dSubclassDlg(plain.GetSafeHwnd());
    EXPECT_EQ(borderOf(plain), 2);
    Ctl3dAutoSubclass();
    EXPECT_EQ(borderOf(CHost(edit)), 2);
}
