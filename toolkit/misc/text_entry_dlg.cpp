/*
 * Runs a one-line entry dialog: the exchange carries the text in and out, while the prompt and the
 * caption only go in, as the dialog opens.
 */
#include "toolkit/misc/text_entry_dlg.h"

#include "platform/dialogs/dialog_template.h"

namespace {

constexpr UINT IDD_TEXT_ENTRY = 9101;

// clang-format off
const CDialogTemplate kLayout{IDD_TEXT_ENTRY, "Text Entry", {200, 59}, {
    LText("&Enter text:", 7, 7, 186).Id(CTextEntryDlg::kPromptId),
    EditText(CTextEntryDlg::kTextId, 7, 18, 186),
    OkButton(89, 38), CancelButton(143, 38),
}};
// clang-format on

} // namespace

CTextEntryDlg::CTextEntryDlg(CWnd* parent) : CDialog(IDD_TEXT_ENTRY, parent) {}

void CTextEntryDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, kTextId, m_text);
}

bool CTextEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The members replace the template's wording even when no setter was called, so their defaults
    // are what the user sees.
    SetDlgItemText(kPromptId, m_prompt);
    SetWindowText(m_caption);
    return true;
}
