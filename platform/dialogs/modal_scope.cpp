/*
 * Finds the window that a modal dialog should belong to, and disables windows while it runs. A
 * CModalScope notes the focus when constructed, Block records what it disabled, and Release
 * enables just those windows. RestoreFocus passes over a disabled window, so Release has to come
 * first.
 */
#include "platform/dialogs/modal_scope.h"

#include "platform/window/window.h"

#include <utility>

namespace {

bool CanOwnDialog(const CWnd* window)
{
    // WS_CAPTION consists of two bits, and a plain border sets one of them, hence the comparison.
    return window && window->IsWindowVisible() && window->IsWindowEnabled() &&
           (window->GetStyle() & WS_CAPTION) == WS_CAPTION;
}

bool IsOwnedBy(const CWnd* window, const CWnd& owner)
{
    // The walk starts at the window itself, which therefore counts as owned by itself.
    while (window && window != &owner)
        window = window->GetWindow(GW_OWNER);
    return window != nullptr;
}

} // namespace

CWnd* FindModalOwner(const CWnd* parent)
{
    if (parent && IsWindow(parent->GetSafeHwnd()))
        return parent->GetTopLevelWindow();
    if (CanOwnDialog(CWnd::GetActiveWindow()))
        return CWnd::GetActiveWindow();
    for (const HWND window : CWnd::GetTopLevelWindows()) {
        if (CanOwnDialog(CWnd::FromHandle(window)))
            return CWnd::FromHandle(window);
    }
    return nullptr;
}

CModalScope::CModalScope() : m_focus(CWnd::GetFocus() ? CWnd::GetFocus()->GetSafeHwnd() : kNoWindow)
{
    if (const CWnd* const capture = CWnd::GetCapture()) {
        // Lets the window end a drag before it loses the mouse.
        capture->SendMessage(WM_CANCELMODE);
        ReleaseCapture();
    }
}

void CModalScope::BlockOwner(const CWnd* owner)
{
    if (!owner)
        return;
    if (owner->IsWindowEnabled()) {
        Block(owner->GetSafeHwnd());
        return;
    }
    // The owner is already disabled, perhaps by an outer dialog, so the windows under it that
    // still take input are blocked instead.
    std::vector<HWND> owned = CWnd::GetTopLevelWindows();
    std::erase_if(owned, [&](HWND window) {
        return !CanOwnDialog(CWnd::FromHandle(window)) || !IsOwnedBy(CWnd::FromHandle(window), *owner);
    });
    for (const HWND window : owned)
        Block(window);
}

void CModalScope::BlockAll()
{
    for (const HWND window : CWnd::GetTopLevelWindows()) {
        if (CanOwnDialog(CWnd::FromHandle(window)))
            Block(window);
    }
}

void CModalScope::Block(HWND window)
{
    CWnd* const object = CWnd::FromHandle(window);
    // EnableWindow tells whether the window was disabled before. Such a window is not recorded, so
    // an inner scope cannot enable what an outer one blocked.
    if (object && !object->EnableWindow(false))
        m_blocked.push_back(window);
}

void CModalScope::Release()
{
    // The list is emptied first, so a repeated call does nothing.
    for (const HWND window : std::exchange(m_blocked, {})) {
        if (CWnd* const object = CWnd::FromHandle(window))
            object->EnableWindow(true);
    }
}

void CModalScope::RestoreFocus() const
{
    // Looked up by handle, as the window may have been destroyed meanwhile.
    CWnd* const focus = CWnd::FromHandle(m_focus);
    if (focus && focus->IsWindowVisible() && focus->IsWindowEnabled() && focus->GetTopLevelWindow()->IsWindowEnabled())
        focus->SetFocus();
}
