/*
 * Moves values between a dialog's controls and variables, one call for each value, in the
 * direction that CDataExchange holds. The DDX functions get their control through PrepareCtrl,
 * which also remembers it for the DDV checks, so a check must come right after the exchange it
 * belongs to. Once a value is refused, PrepareCtrl returns null and the remaining calls leave
 * their variables as they were.
 */
#include "platform/dialogs/data_exchange.h"

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/message_box.h"

#include <charconv>
#include <utility>

namespace {

template <class Control>
Control* Prepare(CDataExchange& exchange, UINT id)
{
    CWnd* const window = exchange.PrepareCtrl(id);
    auto* const control = dynamic_cast<Control*>(GetControlObject(window));
    // Reports a control of the wrong class. A null window passes, as PrepareCtrl has reported it
    // already or the pass is over.
    VT_ASSERT(control || !window);
    return control;
}

template <class List>
void ExchangeSelection(CDataExchange& exchange, UINT id, int& index)
{
    List* const list = Prepare<List>(exchange, id);
    if (!list)
        return;
    if (exchange.IsSaving())
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

} // namespace

CWnd* CDataExchange::PrepareCtrl(UINT id)
{
    // Cleared first, so that after a missing control or a failed pass the checks have no control
    // to refuse.
    m_lastControl = kNoWindow;
    if (m_failed || !m_dialog || !IsWindow(m_dialog->GetSafeHwnd()))
        return nullptr;
    CWnd* const control = m_dialog->GetDlgItem(id);
    if (VT_ASSERT(control))
        m_lastControl = control->GetSafeHwnd();
    return control;
}

void CDataExchange::Fail(std::string_view reason)
{
    // The pass counts as failed before the message box opens, so a further call returns at once
    // and only the first reason is shown.
    if (std::exchange(m_failed, true) || !m_dialog || !IsWindow(m_dialog->GetSafeHwnd()))
        return;
    MessageBox(m_dialog.Get(), reason, m_dialog->GetTopLevelWindow()->GetWindowText(), MB_ICONEXCLAMATION);
    // The handle is looked up only now, because the control may be destroyed while the message box
    // is open. Clearing it also silences the checks that follow.
    GotoDlgCtrl(CWnd::FromHandle(std::exchange(m_lastControl, kNoWindow)));
}

void DDX_Control(CDataExchange& exchange, UINT id, CWnd& control)
{
    const CWnd* const window = exchange.PrepareCtrl(id);
    if (window && control.GetSafeHwnd() == kNoWindow)
        control.SubclassWindow(window->GetSafeHwnd());
}

void DDX_Text(CDataExchange& exchange, UINT id, std::string& value)
{
    CWnd* const control = exchange.PrepareCtrl(id);
    if (!control)
        return;
    if (exchange.IsSaving())
        value = control->GetWindowText();
    else if (control->GetWindowText() != value)
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange& exchange, UINT id, int& value)
{
    // Starting from the current value covers filling and a missing control: the same digits are
    // parsed back and value stays. When saving, "12x", an empty text or a number too big for int
    // is refused, and value keeps what it had.
    std::string text = std::to_string(value);
    DDX_Text(exchange, id, text);
    const std::string_view digits = Trim(text);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size())
        value = number;
    else
        exchange.Fail("Please enter a whole number.");
}

void DDX_Check(CDataExchange& exchange, UINT id, bool& value)
{
    CButton* const button = Prepare<CButton>(exchange, id);
    if (!button)
        return;
    if (exchange.IsSaving())
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void DDX_Radio(CDataExchange& exchange, UINT firstId, int& value)
{
    const CButton* const first = Prepare<CButton>(exchange, firstId);
    if (!first)
        return;
    if (exchange.IsSaving())
        value = -1;
    int place = 0;
    for (const HWND member : GetRadioGroup(*first)) {
        auto& button = dynamic_cast<CButton&>(*GetControlObject(CWnd::FromHandle(member)));
        // A value of -1 matches no place and so unchecks the whole group.
        if (!exchange.IsSaving())
            button.SetCheck(place == value);
        else if (button.GetCheck())
            value = place;
        ++place;
    }
}

void DDX_CBIndex(CDataExchange& exchange, UINT id, int& index)
{
    ExchangeSelection<CComboBox>(exchange, id, index);
}

void DDV_MaxChars(CDataExchange& exchange, const std::string& value, int limit)
{
    // Done in both directions, so the limit is set as soon as the dialog is filled. Controls other
    // than a CEdit have only the check below.
    if (auto* const edit = dynamic_cast<CEdit*>(GetControlObject(exchange.GetLastCtrl())))
        edit->LimitText(limit);
    if (exchange.IsSaving() && exchange.GetLastCtrl() && std::ssize(value) > limit)
        exchange.Fail(Format("Please enter no more than %d characters.", limit));
}

void DDV_MinMaxInt(CDataExchange& exchange, int value, int minimum, int maximum)
{
    // Both limits are themselves allowed. The variable already holds the refused number, as the
    // exchange stored it before this check.
    if (exchange.IsSaving() && exchange.GetLastCtrl() && (value < minimum || value > maximum))
        exchange.Fail(Format("Please enter a number between %d and %d.", minimum, maximum));
}
