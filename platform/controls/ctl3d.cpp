/*
 * Switches borders to the sunken look, governed by two flags for the whole program: without
 * registration, the subclassing calls change nothing and return false.
 */
#include "platform/controls/ctl3d.h"

#include "platform/controls/internal/control_support.h"

namespace {

bool g_registered = false;
bool g_automatic = false;

void InvalidateTree(const std::vector<HWND>& windows)
{
    for (const HWND handle : windows) {
        CWnd* const window = CWnd::FromHandle(handle);
        window->Invalidate();
        InvalidateTree(window->GetChildren());
    }
}

} // namespace

void Ctl3dRegister()
{
    g_registered = true;
}

void Ctl3dUnregister()
{
    g_registered = false;
    g_automatic = false;
}

bool Ctl3dAutoSubclass()
{
    // Copies the flag, so a call made while unregistered also turns the automatic look off.
    g_automatic = g_registered;
    return g_automatic;
}

bool Ctl3dSubclassDlg(HWND dialog)
{
    const CWnd* const window = CWnd::FromHandle(dialog);
    if (!g_registered || !window)
        return false;
    // Controls without a border of this kind refuse, which does not affect the result for the
    // dialog.
    for (const HWND control : window->GetChildren())
        Ctl3dSubclassCtl(control);
    return true;
}

bool Ctl3dSubclassCtl(HWND control)
{
    auto* const bordered = FindControl<CBordered>(control);
    if (!g_registered || !bordered)
        return false;
    bordered->SetSunken();
    // Neither moves nor resizes; the changed frame makes the window work out its non-client area
    // again for the new edge.
    CWnd::FromHandle(control)->SetWindowPos(HWND_TOP, 0, 0, 0, 0,
                                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

void Ctl3dColorChange()
{
    InvalidateTree(CWnd::GetTopLevelWindows());
}

LRESULT Ctl3dDlgFramePaint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(dialog, message, wParam, lParam);
}

void ApplyAutomatic3dLook(HWND dialog)
{
    if (!g_automatic)
        return;
    // Starts at 1, so a dialog that ignores the message gets the look.
    int wanted = 1;
    SendMessage(dialog, WM_DLGSUBCLASS, 0, ToParam(&wanted));
    if (wanted)
        Ctl3dSubclassDlg(dialog);
}
