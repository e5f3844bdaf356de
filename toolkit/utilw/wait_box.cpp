/*
 * Shows a small dialog with two centred lines of text and a cancel button. The texts given at
 * construction appear when the dialog is initialised, and SetTexts changes them afterwards.
 */
#include "toolkit/utilw/wait_box.h"

#include "platform/dialogs/dialog_template.h"

namespace {

constexpr UINT IDD_WAIT = 8104;

// clang-format off
const CDialogTemplate kLayout{IDD_WAIT, "Please wait...", {199, 81}, {
    ValueText(CWaitBox::kFirstLineId, 10, 9, 178, 25).With(SS_CENTER),
    ValueText(CWaitBox::kSecondLineId, 10, 40, 178).With(SS_CENTER),
    CancelButton(74, 60),
}};
// clang-format on

} // namespace

// The texts are copied, because they are not put into the controls until OnInitDialog runs.
CWaitBox::CWaitBox(std::string_view firstLine, std::string_view secondLine, bool cancelAllowed, FeedbackOptions options)
    : CFeedbackDlg(IDD_WAIT, kFirstLineId, std::move(options)), m_firstLine(firstLine), m_secondLine(secondLine),
      m_cancelAllowed(cancelAllowed)
{
}

void CWaitBox::SetTexts(std::optional<std::string_view> firstLine, std::optional<std::string_view> secondLine)
{
    if (firstLine)
        SetDlgItemText(kFirstLineId, *firstLine);
    if (secondLine)
        SetDlgItemText(kSecondLineId, *secondLine);
    // Lets the new text appear while the caller is busy, so message handlers may run before this
    // returns.
    PumpWaitingMessages();
}

bool CWaitBox::OnInitDialog()
{
    CFeedbackDlg::OnInitDialog();
    if (!m_cancelAllowed)
        DisableCancel();
    SetDlgItemText(kFirstLineId, m_firstLine);
    SetDlgItemText(kSecondLineId, m_secondLine);
    return true;
}
