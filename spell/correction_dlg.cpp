/*
 * Shows a modal dialog for one misspelt word and turns the user's answer into a flag and perhaps a
 * replacement, both written into the caller's variables. Run hands the word over as the creation
 * parameter; messages come back through HandleMessage, where WM_INITDIALOG leads to Open and
 * WM_COMMAND to OnCommand. Each accepted button ends in Choose, which stores the flag before it
 * closes the dialog. The edit field follows the list's selection, and OnOK compares the two to
 * tell a picked suggestion from typed text.
 */
#include "spell/correction_dlg.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"

namespace {

enum : UINT { IDC_SUGGESTIONS = 100, IDC_IGNORE, IDC_ADD, IDC_EXIT, IDC_REPLACEMENT = 107 };

constexpr int kColumnWidth = 120;
constexpr int kLongestReplacement = 24;

// clang-format off
const CDialogTemplate kLayout{kStCorrectionDialog, "Correction", {258, 88}, {
    FieldLabel("Replace With", 7, 7, 46), EditText(IDC_REPLACEMENT, 57, 7, 120),
    PushButton(IDC_ADD, "Add to User Dict", 181, 7, 70),
    ListBox(IDC_SUGGESTIONS, 7, 25, 244, 38).With(LBS_MULTICOLUMN),
    OkButton(7, 67), PushButton(IDC_IGNORE, "Ignore", 104, 67), PushButton(IDC_EXIT, "Exit", 201, 67),
}, WS_POPUP | WS_CAPTION};
// clang-format on

} // namespace

CCorrectionDialog::CCorrectionDialog(const std::vector<std::string>& suggestions, uint16_t& flags,
                                     std::string& replacement)
    : m_suggestions(suggestions), m_flags(flags), m_replacement(replacement)
{
}

void CCorrectionDialog::Run(std::string_view word, HWND parent)
{
    // The view need not end in a null, so a terminated copy is made. It lives until the modal call
    // returns, and so through WM_INITDIALOG, which reads the pointer.
    const std::string text(word);
    DialogBoxParam(kStCorrectionDialog, CWnd::FromHandle(parent), STCORRECTION, ToParam(text.c_str()));
}

LRESULT CCorrectionDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* const dialog = CWnd::FromHandle(window);
    if (!dialog)
        return 0;
    switch (message) {
    case WM_INITDIALOG: {
        const char* const word = FromParam<const char>(lParam);
        Open(*dialog, word ? word : "");
        // The focus has been placed.
        return 0;
    }
    case WM_MOVE:
        // Not where it first opens, but where the user puts it.
        if (dialog->IsWindowVisible())
            m_position = dialog->GetWindowRect().TopLeft();
        return 0;
    case WM_COMMAND:
        return OnCommand(*dialog, static_cast<UINT>(wParam), HighPart(lParam));
    default:
        return 0;
    }
}

void CCorrectionDialog::Open(CWnd& dialog, std::string_view word)
{
    // Taking the dialog away answers nothing.
    m_flags = kSpellExited;
    m_replacement.clear();
    dialog.SetWindowText(Format("Correction for -->  %s", word));
    if (m_position)
        dialog.MoveWindow(CRect(*m_position, dialog.GetWindowRect().Size()));
    GetControl<CEdit>(dialog, IDC_REPLACEMENT).LimitText(kLongestReplacement);

    CListBox& list = GetControl<CListBox>(dialog, IDC_SUGGESTIONS);
    list.SetColumnWidth(kColumnWidth);
    for (const std::string& suggestion : m_suggestions)
        list.AddString(suggestion);
    // Selecting by code sends no LBN_SELCHANGE, so the edit field is filled by the explicit call
    // that follows and needs this selection.
    list.SetCurSel(0);
    ShowSelectedSuggestion(dialog);
    GetControl<CWnd>(dialog, m_suggestions.empty() ? IDC_IGNORE : IDC_SUGGESTIONS).SetFocus();
}

/// Any other command, Cancel too, leaves the dialog open.
bool CCorrectionDialog::OnCommand(CWnd& dialog, UINT id, int code)
{
    switch (id) {
    case IDOK:
        OnOK(dialog);
        return true;
    case IDC_IGNORE:
        Choose(dialog, kSpellIgnored);
        return true;
    case IDC_ADD:
        Choose(dialog, kSpellAdded);
        return true;
    case IDC_EXIT:
        Choose(dialog, kSpellExited);
        return true;
    case IDC_SUGGESTIONS:
        if (code == LBN_SELCHANGE)
            ShowSelectedSuggestion(dialog);
        else if (code == LBN_DBLCLK)
            OnOK(dialog);
        return code == LBN_SELCHANGE || code == LBN_DBLCLK;
    default:
        return false;
    }
}

void CCorrectionDialog::OnOK(CWnd& dialog)
{
    const CListBox& list = GetControl<CListBox>(dialog, IDC_SUGGESTIONS);
    // LimitText bounds what is typed but not text set by code, hence the cut to 24 characters
    // here.
    const std::string text = dialog.GetDlgItemText(IDC_REPLACEMENT).substr(0, kLongestReplacement);
    // OK does nothing, and the dialog stays open, without a replacement or when a filled list has
    // no selection. With an empty list, typed text is enough.
    if (text.empty() || (list.GetCount() > 0 && list.GetCurSel() == LB_ERR))
        return;
    m_replacement = text;
    Choose(dialog, text == list.GetText(list.GetCurSel()) ? kSpellReplaced : kSpellRetyped);
}

// Leaves m_replacement alone: for Ignore it is still empty from Open, and CSpellChecker::AskUser
// stores that as the mark of an ignored word. EndDialog gets IDOK for each choice, so only m_flags
// tells them apart.
void CCorrectionDialog::Choose(CWnd& dialog, SpellFlag choice)
{
    m_flags = choice;
    EndDialog(dialog.GetSafeHwnd(), IDOK);
}

void CCorrectionDialog::ShowSelectedSuggestion(CWnd& dialog)
{
    const CListBox& list = GetControl<CListBox>(dialog, IDC_SUGGESTIONS);
    dialog.SetDlgItemText(IDC_REPLACEMENT, list.GetText(list.GetCurSel()));
}
