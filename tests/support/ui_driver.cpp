/*
 * Turns test steps into injected mouse and keyboard input and pumps messages until their effects
 * have been dispatched. Windows are found by walking the visible tree level by level, and are held
 * as bare handles that are resolved anew on each use, so a handle may outlive its window. Most
 * actions first settle the queue and check that the window is visible, then inject input and
 * settle again. Key input goes to whichever window has the focus, so text entry has to set that
 * first.
 */
#include "tests/support/ui_driver.h"

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/test_access.h"
#include "platform/core/code_page.h"
#include "platform/window/message_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using RealClock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(60);
/// So that a window which keeps posting to itself cannot hold a test for ever.
constexpr int kMostMessagesToSettle = 20000;

// Null when the window is gone or is another kind of control; callers use this to tell list boxes
// from combo boxes.
template <class Control>
Control* As(HWND window)
{
    return dynamic_cast<Control*>(GetControlObject(CWnd::FromHandle(window)));
}

/// Level by level through the visible windows among `level` and below them.
HWND FindVisible(std::vector<HWND> level, const std::function<bool(const CWnd&)>& matches)
{
    // A whole level is examined before the next, so a shallow match beats a deeper one that comes
    // earlier in the tree.
    while (!level.empty()) {
        std::vector<HWND> below;
        for (const HWND handle : level) {
            const CWnd& window = *CWnd::FromHandle(handle);
            // Skipping a hidden window skips its descendants too, since they are not on screen
            // even if their own style says visible.
            if (!(window.GetStyle() & WS_VISIBLE))
                continue;
            if (matches(window))
                return handle;
            const std::vector<HWND> children = window.GetChildren();
            below.insert(below.end(), children.begin(), children.end());
        }
        level = std::move(below);
    }
    return kNoWindow;
}

// Maps a character to its virtual key. Letters share the key of their capital, so 'a' and 'A' both
// give 65; tab, backspace, space and digits are their own key codes. Others, such as '%', give
// VK_OTHER, and the character passed along with the key tells what was typed.
UINT GetKeyOf(char character)
{
    if (character == '\n')
        return VK_RETURN;
    if (character == '\t' || character == '\b' || character == ' ' || (character >= '0' && character <= '9'))
        return character;
    const char capital = AnsiUpper(character);
    return capital >= 'A' && capital <= 'Z' ? UINT(capital) : VK_OTHER;
}

// The listed keys have codes equal to their control character or space; for other keys, 0 stands
// for no character.
char32_t GetCharacterOf(UINT key)
{
    return key == VK_RETURN || key == VK_TAB || key == VK_BACK || key == VK_SPACE || key == VK_ESCAPE ? key : 0;
}

void PressAndRelease(HWND window, MouseAction press, MouseAction release, CPoint point, KeyModifiers modifiers = {})
{
    InjectMouse(window, press, point, modifiers);
    InjectMouse(window, release, point, modifiers);
    Settle();
}

} // namespace

void Settle()
{
    MSG message;
    // The peek leaves the message queued. A WM_QUIT therefore stays there for the loop that it is
    // meant to end.
    for (int count = 0; count < kMostMessagesToSettle && PeekMessage(message, kNoWindow, 0, 0, PM_NOREMOVE); ++count) {
        if (message.message == WM_QUIT || !PumpMessage())
            return;
    }
}

bool PumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = RealClock::now() + kPatience;
    while (!condition()) {
        // Asks once more at the end, as the last message dispatched may have fulfilled the
        // condition.
        if (RealClock::now() > deadline || !PumpMessage())
            return condition();
    }
    return true;
}

void TypeText(std::string_view text)
{
    for (const char character : text) {
        const UINT key = GetKeyOf(character);
        // A capital is sent with Shift held, and a line feed as the carriage return that the Enter
        // key produces: "Ok\n" becomes Shift+O, K and Enter. Settling after each character lets a
        // focus change, such as one caused by a tab, take effect before the next.
        InjectKey(key, {.shift = IsCharUpper(character)}, key == VK_RETURN ? '\r' : AnsiToUnicode(character));
        Settle();
    }
}

void PressKey(UINT key, KeyModifiers modifiers)
{
    InjectKey(key, modifiers, GetCharacterOf(key));
    Settle();
}

void PressMnemonic(char character)
{
    InjectKey(GetKeyOf(character), {.alt = true}, AnsiToUnicode(AnsiLower(character)));
    Settle();
}

UiWindow UiWindow::Find(std::string_view caption)
{
    return FindVisible(CWnd::GetTopLevelWindows(), [caption](const CWnd& window) {
        // WS_CAPTION consists of two bits, one of them WS_BORDER, so a plain test for non-zero
        // would also accept a child that merely has a border.
        const uint32_t style = window.GetStyle();
        return (!(style & WS_CHILD) || (style & WS_CAPTION) == WS_CAPTION) && window.GetWindowText() == caption;
    });
}

UiWindow UiWindow::Focused()
{
    return CWnd::GetFocus() ? CWnd::GetFocus()->GetSafeHwnd() : kNoWindow;
}

UiWindow UiWindow::Item(UINT id) const
{
    const auto hasId = [id](const CWnd& window) { return window.GetDlgCtrlID() == id; };
    HWND item = FindVisible((*this)->GetChildren(), hasId);
    // Tried only after the visible search, so that a hidden control never hides a visible one with
    // the same id.
    if (const CWnd* const hidden = item ? nullptr : (*this)->GetDlgItem(id))
        item = hidden->GetSafeHwnd();
    EXPECT_NE(item, kNoWindow) << "no control " << id << " in \"" << Text() << '"';
    return item;
}

UiWindow UiWindow::Item(std::string_view text) const
{
    const HWND item = FindVisible((*this)->GetChildren(),
                                  [text](const CWnd& window) { return StripMnemonic(window.GetWindowText()) == text; });
    EXPECT_NE(item, kNoWindow) << "no control \"" << text << "\" in \"" << Text() << '"';
    return item;
}

CWnd* UiWindow::operator->() const
{
    // Calls on a window that is gone land on this windowless object rather than on a null pointer.
    // It is shared by all callers.
    static CWnd none;
    CWnd* const window = CWnd::FromHandle(m_window);
    return window ? window : &none;
}

bool UiWindow::IsVisible() const
{
    return (*this)->IsWindowVisible();
}

bool UiWindow::IsEnabled() const
{
    return (*this)->IsWindowEnabled();
}

bool UiWindow::HasFocus() const
{
    // Focus in a child counts as well, for controls that hand it to an inner window.
    return (*this)->HasFocus() || (*this)->IsChild(CWnd::GetFocus());
}

bool UiWindow::IsChecked() const
{
    const auto* const button = As<CButton>(m_window);
    return button && button->GetCheck();
}

std::string UiWindow::Text() const
{
    return (*this)->GetWindowText();
}

Texts UiWindow::Items() const
{
    Texts items;
    const auto* const list = As<CListBox>(m_window);
    const auto* const combo = As<CComboBox>(m_window);
    // This failure does not stop the test; both loops are then skipped and the list comes back
    // empty.
    EXPECT_TRUE(list || combo) << "not a list";
    for (int index = 0; list && index < list->GetCount(); ++index)
        items.push_back(list->GetText(index));
    for (int index = 0; combo && index < combo->GetCount(); ++index)
        items.push_back(combo->GetLBText(index));
    return items;
}

int UiWindow::Selection() const
{
    if (const auto* const list = As<CListBox>(m_window))
        return list->GetCurSel();
    const auto* const combo = As<CComboBox>(m_window);
    EXPECT_TRUE(combo) << "not a list";
    return combo ? combo->GetCurSel() : CB_ERR;
}

bool UiWindow::CheckUsable() const
{
    // Work still queued may show or hide the window, so it is dispatched before the check.
    Settle();
    EXPECT_TRUE(IsVisible()) << (Exists() ? "\"" + Text() + "\" is hidden" : "there is no such window");
    return IsVisible();
}

void UiWindow::Click() const
{
    Click((*this)->GetClientRect().CenterPoint());
}

void UiWindow::Click(CPoint point, KeyModifiers modifiers) const
{
    if (CheckUsable())
        PressAndRelease(m_window, MouseAction::LeftDown, MouseAction::LeftUp, point, modifiers);
}

void UiWindow::DoubleClick(CPoint point) const
{
    // Follows the order of a real double click: down, up, double click, up. The first pair goes
    // through Click, which also checks the window.
    Click(point);
    PressAndRelease(m_window, MouseAction::LeftDoubleClick, MouseAction::LeftUp, point);
}

void UiWindow::RightClick(CPoint point) const
{
    if (CheckUsable())
        PressAndRelease(m_window, MouseAction::RightDown, MouseAction::RightUp, point);
}

void UiWindow::Drag(CPoint from, CPoint to) const
{
    if (!CheckUsable())
        return;
    InjectMouse(m_window, MouseAction::LeftDown, from);
    // Passes through the midpoint, so the target sees motion before the end point: a drag from (0,
    // 0) to (10, 20) goes by way of (5, 10).
    InjectMouse(m_window, MouseAction::Move, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    InjectMouse(m_window, MouseAction::Move, to);
    InjectMouse(m_window, MouseAction::LeftUp, to);
    Settle();
}

void UiWindow::Check(bool checked) const
{
    if (IsChecked() != checked)
        Click();
}

void UiWindow::Enter(std::string_view text) const
{
    if (!CheckUsable())
        return;
    (*this)->SetFocus();
    // Without the focus, the keys below would go to another window. The assertion leaves the
    // function at once.
    ASSERT_TRUE(HasFocus()) << "control " << (*this)->GetDlgCtrlID() << " does not take the focus";
    // Selects the old text, so that the first character typed replaces it. An empty text types
    // nothing, hence the separate Delete.
    PressKey('A', {.control = true});
    if (text.empty())
        PressKey(VK_DELETE);
    TypeText(text);
}

void UiWindow::Select(int index) const
{
    if (!CheckUsable())
        return;
    ASSERT_TRUE(index >= 0 && index < std::ssize(Items())) << "no item " << index;
    if (auto* const list = As<CListBox>(m_window)) {
        // If the item's centre does not hit the item, it is scrolled out of view and has to be
        // brought in. Its rectangle is then asked for again, since scrolling moves it.
        if (list->ItemFromPoint(list->GetItemRect(index).CenterPoint()) != index)
            list->SetTopIndex(index);
        Click(list->GetItemRect(index).CenterPoint());
        return;
    }
    (*this)->SetFocus();
    // A combo box that does not take the focus, such as a disabled one, keeps its selection.
    if (HasFocus())
        PickComboBoxItem(m_window, index);
    Settle();
}

void UiWindow::Select(std::string_view item) const
{
    const Texts items = Items();
    const auto found = std::ranges::find(items, item);
    // Leaves before the end iterator could be turned into an index one past the last item.
    ASSERT_NE(found, items.end()) << "no item \"" << item << "\" among " << testing::PrintToString(items);
    Select(static_cast<int>(found - items.begin()));
}

void UiWindow::DoubleClickItem(int index) const
{
    // For a list box this makes the first click, and the press below completes the double click. A
    // combo box is only selected.
    Select(index);
    if (const auto* const list = As<CListBox>(m_window))
        PressAndRelease(m_window, MouseAction::LeftDoubleClick, MouseAction::LeftUp,
                        list->GetItemRect(index).CenterPoint());
}

void UiWindow::Close() const
{
    if (!CheckUsable())
        return;
    InjectCloseRequest(m_window);
    Settle();
}

bool UiWindow::SavePicture(const std::string& pngPath) const
{
    Settle();
    return SaveWindowPicture(m_window, pngPath);
}
