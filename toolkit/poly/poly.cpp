#include "toolkit/poly/poly.h"

#include "platform/controls/button.h"
#include "platform/core/diagnostics.h"
#include "platform/window/message_loop.h"

#include <optional>
#include <utility>

namespace {

/// Makes a push button the default one, in place of the host's OK, while it has the focus. Belongs to its window.
class CDefaultWhileFocused : public CWnd {
    void OnSetFocus(HWND previous) override
    {
        CWnd::OnSetFocus(previous);
        SetOKDefault(false);
        PostMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON);
    }

    void OnKillFocus(HWND next) override
    {
        CWnd::OnKillFocus(next);
        PostMessage(BM_SETSTYLE, BS_PUSHBUTTON);
        if (!IsPushButton(FromHandle(next)))
            SetOKDefault(true);
    }

    void SetOKDefault(bool isDefault)
    {
        if (CPoly* dialog = CPoly::FindPolyParent(this))
            dialog->SetOKDefault(isDefault);
    }
};

/// Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up to the one before: without them a
/// keyboard could never reach the other pages.
std::optional<int> GetPageStep(WPARAM key)
{
    if (!IsKeyDown(VK_CONTROL))
        return std::nullopt;
    if (key == VK_TAB)
        return IsKeyDown(VK_SHIFT) ? -1 : 1;
    if (key == VK_NEXT || key == VK_PRIOR)
        return key == VK_NEXT ? 1 : -1;
    return std::nullopt;
}

bool IsMnemonicKey(WPARAM key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

/// A quit does not end the wait, as the dialog may hold unsaved work; it comes again afterwards.
void PumpUntilDestroyed(HWND window)
{
    std::optional<int> exitCode;
    while (IsWindow(window)) {
        MSG quit;
        if (!PumpMessage() && PeekMessage(quit, kNoWindow, WM_QUIT, WM_QUIT))
            exitCode = static_cast<int>(quit.wParam);
    }
    if (exitCode)
        PostQuitMessage(*exitCode);
}

} // namespace

bool IsPushButton(const CWnd* window)
{
    return window && window->GetClassName() == kButtonClass && (window->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

bool CPoly::Create(UINT templateId, CWnd* parent)
{
    if (!CDialog3D::Create(templateId, parent))
        return false;
    for (const HWND child : GetChildren()) {
        if (IsPushButton(FromHandle(child)))
            MakeSelfOwned<CDefaultWhileFocused>()->SubclassWindow(child);
    }
    return true;
}

void CPoly::FocusControl(CWnd& control)
{
    control.SetFocus();
    SetOKDefault(true);
}

CPoly* CPoly::FindPolyParent(CWnd* window, CWnd** control)
{
    constexpr int kGenerations = 2;
    for (int i = 0; i < kGenerations && window && (window->GetStyle() & WS_CHILD); ++i) {
        if (auto* dialog = dynamic_cast<CPoly*>(window->GetParent())) {
            if (control)
                *control = window;
            return dialog;
        }
        window = window->GetParent();
    }
    return nullptr;
}

bool CPoly::OnTabKey(CWnd& control)
{
    const bool backwards = IsKeyDown(VK_SHIFT);
    const CPoly* partner = GetPartner();
    if (!partner || &control != (backwards ? GetFirstTabStop() : GetLastTabStop()))
        return false;
    CWnd* next = backwards ? partner->GetLastTabStop() : partner->GetFirstTabStop();
    if (next)
        GotoDlgCtrl(next);
    return next;
}

bool CPoly::OnCommandHelp(UINT)
{
    CPoly* partner = GetPartner();
    if (partner && FindPolyParent(GetFocus()) == partner)
        return partner->SendMessage(WM_COMMANDHELP);
    return CDialog3D::OnCommandHelp(0);
}

bool CPoly::MsgFilterHook(MSG& message)
{
    // A forwarded key goes to a window without the focus, and so is never sent back.
    CWnd* window = FromHandle(message.hwnd);
    CWnd* control = nullptr;
    CPoly* dialog = window && window->HasFocus() ? FindPolyParent(window, &control) : nullptr;
    if (!dialog)
        return false;
    if (message.message == WM_SYSKEYDOWN)
        return dialog->ForwardMnemonic(message);
    if (message.message != WM_KEYDOWN)
        return false;
    if (const std::optional<int> step = GetPageStep(message.wParam)) {
        auto* host = dynamic_cast<CPolyParent*>(dialog);
        if (const auto* page = dynamic_cast<CPolyChild*>(dialog))
            host = page->GetHost();
        return host && host->StepPage(*step);
    }
    return message.wParam == VK_TAB && dialog->OnTabKey(*control);
}

bool CPoly::ForwardMnemonic(const MSG& key) const
{
    const CPoly* partner = GetPartner();
    if (!partner || !IsMnemonicKey(key.wParam))
        return false;
    for (const HWND handle : partner->GetChildren()) {
        const CWnd& child = *FromHandle(handle);
        // What the user typed into an edit is no label, whatever it holds.
        const bool isLabelled = child.SendMessage(WM_GETDLGCODE) & (DLGC_STATIC | DLGC_BUTTON | DLGC_RADIOBUTTON |
                                                                    DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
        if (isLabelled && child.IsWindowVisible() && child.IsWindowEnabled() &&
            GetMnemonic(child.GetWindowText()) == static_cast<char>(key.wParam))
            return child.PostMessage(WM_SYSKEYDOWN, key.wParam, key.lParam);
    }
    return false;
}

/// Shared by the host and the call that waits for it, as either may be the first to learn of the end.
struct CPolyParent::ModalRun {
    WeakRef<CWnd> disabledOwner;
    WeakRef<CWnd> focus;

    void End()
    {
        if (const WeakRef<CWnd> owner = std::exchange(disabledOwner, nullptr))
            owner->EnableWindow(true);
        if (const WeakRef<CWnd> window = std::exchange(focus, nullptr))
            window->SetFocus();
    }
};

CPolyParent::CPolyParent()
{
    static std::weak_ptr<void> sharedHook;
    m_hook = sharedHook.lock();
    if (!m_hook)
        sharedHook = m_hook = std::make_shared<CMessageFilterHook>(MsgFilterHook);
}

bool CPolyParent::Create(UINT templateId, CWnd* parent, bool modal)
{
    const auto run = std::make_shared<ModalRun>();
    run->focus = GetFocus();
    const WeakRef<CWnd> owner = parent ? parent->GetTopLevelWindow() : nullptr;
    const WeakRef<CPolyParent> self = this;
    if (!CPoly::Create(templateId, parent) || !self)
        return false;

    const HWND window = m_hWnd;
    if (modal) {
        m_modalRun = run;
        if (owner && !owner->EnableWindow(false))
            run->disabledOwner = owner;
    }
    // A page may wait for the server as it is made.
    SelectPage(0);
    if (self && m_hWnd) {
        if (!IsPushButton(GetFirstTabStop()))
            SetOKDefault(true);
        ShowWindow(SW_SHOW);
    }
    if (modal) {
        PumpUntilDestroyed(window);
        run->End();
    }
    return true;
}

void CPolyParent::EndParent()
{
    if (m_modalRun)
        m_modalRun->End();
    DestroyWindow();
}

void CPolyParent::SelectPage(int index)
{
    if (index == m_currentIndex || !VT_ASSERT(index >= 0 && index < kMaxPages))
        return;
    if (!m_pages[index]) {
        const WeakRef<CPolyParent> self = this;
        CPolyChild* made = MakePage(index);
        if (!self || !made)
            return;
        m_pages[index] = made;
    }
    if (CPolyChild* previous = GetCurrentPage())
        previous->OnDeactivatePage();

    m_currentIndex = index;
    CPolyChild& page = *m_pages[index];
    page.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (FindPolyParent(GetFocus()) != this) {
        // The focus must not stay on a page that is now covered.
        CWnd* first = page.GetFirstTabStop();
        GotoDlgCtrl(first ? first : GetFirstTabStop());
    }
    page.OnActivatePage();
}

CPoly* CPolyParent::GetPartner() const
{
    return GetCurrentPage();
}

void CPolyParent::SetOKDefault(bool isDefault)
{
    GetControl(IDOK).PostMessage(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

CPolyChild* CPolyChild::CreatePage(UINT templateId, CPolyParent& host)
{
    m_host = &host;
    return Create(templateId, &host) ? this : nullptr;
}

void CPolyChild::OnOK()
{
    const CWnd* button = m_host->GetDlgItem(IDOK);
    if (!button || button->IsWindowEnabled())
        m_host->OnOK();
}

bool CPolyChild::OnInitDialog()
{
    CPoly::OnInitDialog();
    return false;
}
