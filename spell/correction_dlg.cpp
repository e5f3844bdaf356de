#include "spell/correction_dlg.h"

#include "platform/dialogs/dialog_template.h"

namespace {

constexpr UINT IDD_CORRECTION = 11000;
enum : UINT { IDC_SUGGESTIONS = 100, IDC_IGNORE, IDC_ADD, IDC_EXIT, IDC_REPLACEMENT = 107 };

constexpr int kColumnWidth = 120;
constexpr int kLongestReplacement = 24;

// clang-format off
const CDialogTemplate kLayout{IDD_CORRECTION, "Correction", {258, 88}, {
    FieldLabel("Replace With", 7, 7, 46), EditText(IDC_REPLACEMENT, 57, 7, 120),
    PushButton(IDC_ADD, "Add to User Dict", 181, 7, 70),
    ListBox(IDC_SUGGESTIONS, 7, 25, 244, 38).With(LBS_MULTICOLUMN),
    OkButton(7, 67), PushButton(IDC_IGNORE, "Ignore", 104, 67), PushButton(IDC_EXIT, "Exit", 201, 67),
}, WS_POPUP | WS_CAPTION};
// clang-format on

} // namespace

CCorrectionDlg::CCorrectionDlg(CWnd* parent, std::string_view word, std::vector<std::string> suggestions,
                               std::optional<CPoint>& position)
    : CDialog(IDD_CORRECTION, parent), m_word(word), m_suggestions(std::move(suggestions)), m_position(position)
{
    AddCommand(IDC_IGNORE, [this] { Choose(kSpellIgnored); });
    AddCommand(IDC_ADD, [this] { Choose(kSpellAdded); });
    AddCommand(IDC_EXIT, [this] { Choose(kSpellExited); });
    AddNotification(IDC_SUGGESTIONS, LBN_SELCHANGE, &CCorrectionDlg::ShowSelectedSuggestion);
    AddNotification(IDC_SUGGESTIONS, LBN_DBLCLK, &CCorrectionDlg::OnOK);
}

SpellFlag CCorrectionDlg::Ask()
{
    DoModal();
    return m_choice;
}

void CCorrectionDlg::OnOK()
{
    const CListBox& list = GetControl<CListBox>(IDC_SUGGESTIONS);
    const std::string text = GetDlgItemText(IDC_REPLACEMENT).substr(0, kLongestReplacement);
    if (text.empty() || (!m_suggestions.empty() && list.GetCurSel() == LB_ERR))
        return;
    m_replacement = text;
    Choose(text == list.GetText(list.GetCurSel()) ? kSpellReplaced : kSpellRetyped);
}

bool CCorrectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(Format("Correction for -->  %s", m_word));
    if (m_position)
        MoveWindow(CRect(*m_position, GetWindowRect().Size()));
    GetControl<CEdit>(IDC_REPLACEMENT).LimitText(kLongestReplacement);

    CListBox& list = GetControl<CListBox>(IDC_SUGGESTIONS);
    list.SetColumnWidth(kColumnWidth);
    for (const std::string& suggestion : m_suggestions)
        list.AddString(suggestion);
    list.SetCurSel(0);
    ShowSelectedSuggestion();
    GetControl(m_suggestions.empty() ? IDC_IGNORE : IDC_SUGGESTIONS).SetFocus();
    return false;
}

void CCorrectionDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    if (IsWindowVisible())
        m_position = GetWindowRect().TopLeft();
}

void CCorrectionDlg::Choose(SpellFlag choice)
{
    m_choice = choice;
    EndDialog(IDOK);
}

void CCorrectionDlg::ShowSelectedSuggestion()
{
    const CListBox& list = GetControl<CListBox>(IDC_SUGGESTIONS);
    SetDlgItemText(IDC_REPLACEMENT, list.GetText(list.GetCurSel()));
}
