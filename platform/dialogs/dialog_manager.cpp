#include "platform/dialogs/dialog_manager.h"

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/static.h"
#include "platform/core/code_page.h"
#include "platform/dialogs/dialog_ids.h"
#include "platform/window/message_loop.h"

#include <algorithm>

namespace {

constexpr UINT kPushButtonCodes = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

UINT GetDialogCode(const CWnd* control)
{
    return control ? static_cast<UINT>(control->SendMessage(WM_GETDLGCODE)) : 0;
}

bool IsUsable(const CWnd& control)
{
    return (control.GetStyle() & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

/// The dialog's own child in which `window` lies.
const CWnd* FindOwnControl(const CWnd& dialog, const CWnd* window)
{
    while (window && (window->GetStyle() & WS_CHILD) && window->GetParent()->GetSafeHwnd() != dialog.GetSafeHwnd())
        window = window->GetParent();
    return window && (window->GetStyle() & WS_CHILD) ? window : nullptr;
}

/// The first of `controls` that `accepts` takes, going round from `start` and ending with it.
template <class Test>
CWnd* FindNext(std::vector<HWND> controls, const CWnd* start, bool backwards, Test accepts)
{
    if (backwards)
        std::ranges::reverse(controls);
    if (const auto at = std::ranges::find(controls, start ? start->GetSafeHwnd() : kNoWindow); at != controls.end())
        std::ranges::rotate(controls, at + 1);
    const auto found =
        std::ranges::find_if(controls, [&](HWND control) { return accepts(*CWnd::FromHandle(control)); });
    return found == controls.end() ? nullptr : CWnd::FromHandle(*found);
}

bool IsCheckedButton(const CWnd& control)
{
    const auto* const button = dynamic_cast<const CButton*>(GetControlObject(&control));
    return button && button->GetCheck();
}

/// The radio button that stands for its group: the checked one, else the first.
const CWnd* FindRadioStop(const std::vector<HWND>& group)
{
    const CWnd* const checked =
        FindNext(group, nullptr, false, [](const CWnd& radio) { return IsUsable(radio) && IsCheckedButton(radio); });
    return checked ? checked : FindNext(group, nullptr, false, IsUsable);
}

bool IsTabStop(const CWnd& control)
{
    if (!IsUsable(control) || !(control.GetStyle() & WS_TABSTOP))
        return false;
    const std::vector<HWND> group = GetRadioGroup(control);
    return group.empty() || FindRadioStop(group) == &control;
}

void MoveWithinGroup(const CWnd& control, bool backwards)
{
    CWnd* const next = FindNext(GetControlGroup(control), &control, backwards, [](const CWnd& member) {
        return IsUsable(member) && !(GetDialogCode(&member) & DLGC_STATIC);
    });
    if (!next || next == &control)
        return;
    const HWND target = next->GetSafeHwnd();
    const bool isRadio = GetDialogCode(next) & DLGC_RADIOBUTTON;
    GotoDlgCtrl(next);
    if (isRadio)
        SendMessage(target, BM_CLICK);
}

/// A page has no such button of its own, and goes by its host's.
const CWnd* FindButton(const CWnd& dialog, UINT id)
{
    const CWnd* const own = dialog.GetDlgItem(id);
    return own || !(dialog.GetStyle() & WS_CHILD) ? own : dialog.GetParent()->GetDlgItem(id);
}

void SendButtonCommand(const CWnd& dialog, UINT id)
{
    const CWnd* const button = FindButton(dialog, id);
    if (button && !button->IsWindowEnabled())
        MessageBeep();
    else
        dialog.SendMessage(WM_COMMAND, id, PackPair(button ? button->GetSafeHwnd() : kNoWindow, BN_CLICKED));
}

UINT GetDefaultId(const CWnd& dialog)
{
    const CWnd* const button = FindNext(dialog.GetChildren(), nullptr, false, [](const CWnd& control) {
        return (control.GetStyle() & WS_VISIBLE) && (GetDialogCode(&control) & DLGC_DEFPUSHBUTTON);
    });
    return button ? button->GetDlgCtrlID() : IDOK;
}

bool HasMnemonic(const CWnd& control, char mnemonic)
{
    const CWnd* const object = GetControlObject(&control);
    const bool isLabelled = dynamic_cast<const CButton*>(object) ||
                            (dynamic_cast<const CStatic*>(object) && !(control.GetStyle() & SS_NOPREFIX));
    return isLabelled && IsUsable(control) && GetMnemonic(control.GetWindowText()) == mnemonic;
}

/// A label passes the focus to the control after it.
void FocusLabelledControl(const CWnd& label)
{
    CWnd* control = label.GetWindow(GW_HWNDNEXT);
    while (control && ((GetDialogCode(control) & DLGC_STATIC) || !(control->GetStyle() & WS_VISIBLE)))
        control = control->GetWindow(GW_HWNDNEXT);
    if (!control)
        return;
    if (const CWnd* const radio = FindRadioStop(GetRadioGroup(*control)))
        control = CWnd::FromHandle(radio->GetSafeHwnd());
    if (IsUsable(*control))
        GotoDlgCtrl(control);
}

bool PressMnemonic(const CWnd& dialog, const CWnd* current, UINT character)
{
    const char mnemonic = AnsiUpper(static_cast<char>(character));
    const auto matches = [mnemonic](const CWnd& control) { return HasMnemonic(control, mnemonic); };
    CWnd* const control = character > ' ' ? FindNext(dialog.GetChildren(), current, false, matches) : nullptr;
    if (!control)
        return false;

    if (GetDialogCode(control) & DLGC_STATIC) {
        FocusLabelledControl(*control);
        return true;
    }
    // A letter that several controls share only moves among them.
    const bool isUnique = FindNext(dialog.GetChildren(), control, false, matches) == control;
    const HWND button = control->GetSafeHwnd();
    if (!isUnique || !(GetDialogCode(control) & kPushButtonCodes))
        control->SetFocus();
    if (isUnique)
        SendMessage(button, BM_CLICK);
    return true;
}

bool HandleKey(const CWnd& dialog, const CWnd* control, UINT code, UINT key)
{
    switch (key) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        GotoDlgCtrl(GetNextDlgTabItem(dialog, control, IsKeyDown(VK_SHIFT)));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((code & DLGC_WANTARROWS) || !control)
            return false;
        MoveWithinGroup(*control, key == VK_LEFT || key == VK_UP);
        return true;
    case VK_RETURN:
        if (code & DLGC_WANTRETURN)
            return false;
        SendButtonCommand(dialog,
                          control && (code & kPushButtonCodes) ? control->GetDlgCtrlID() : GetDefaultId(dialog));
        return true;
    case VK_ESCAPE:
        SendButtonCommand(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

bool IsLetterOrDigitKey(WPARAM key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

} // namespace

bool IsDialogMessage(CWnd& dialog, MSG& message)
{
    const HWND handle = dialog.GetSafeHwnd();
    const bool isKey = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    if (!isKey || !IsWindow(handle) || (message.hwnd != handle && !dialog.IsChild(CWnd::FromHandle(message.hwnd))))
        return false;
    if (CallMsgFilter(message) || !IsWindow(handle) || !IsWindow(message.hwnd))
        return true;

    const CWnd* const target = CWnd::FromHandle(message.hwnd);
    const CWnd* const control = FindOwnControl(dialog, target);
    const UINT code = GetDialogCode(target);
    const auto key = static_cast<UINT>(message.wParam);
    switch (message.message) {
    case WM_KEYDOWN:
        if (!(code & DLGC_WANTALLKEYS) && HandleKey(dialog, control, code, key))
            return true;
        break;
    case WM_CHAR:
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && PressMnemonic(dialog, control, key))
            return true;
        break;
    case WM_SYSKEYDOWN:
        if (IsLetterOrDigitKey(key) && PressMnemonic(dialog, control, key))
            return true;
        if (dialog.GetStyle() & WS_CHILD)
            return false;
        break;
    }
    TranslateMessage(message);
    DispatchMessage(message);
    return true;
}

CWnd* GetNextDlgTabItem(const CWnd& dialog, const CWnd* control, bool previous)
{
    const CWnd* start = FindOwnControl(dialog, control);
    if (const CWnd* const radio = start ? FindRadioStop(GetRadioGroup(*start)) : nullptr)
        start = radio;
    return FindNext(dialog.GetChildren(), start, previous, IsTabStop);
}

void GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    auto* const edit = dynamic_cast<CEdit*>(GetControlObject(control));
    if (edit && (GetDialogCode(control) & DLGC_HASSETSEL))
        edit->SetSel(0, -1);
    control->SetFocus();
}
