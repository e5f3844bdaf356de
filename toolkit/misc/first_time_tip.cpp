/*
 * Shows a tip as a modal dialog unless the configuration already holds a value for it under
 * "tips", keyed by the tip's string id in decimal. ShowFirstTimeTip looks that value up first,
 * then builds the text, runs the dialog and records the user's choice. The check box reaches it
 * through a flag that the data exchange fills and that outlives the dialog's window.
 */
#include "toolkit/misc/first_time_tip.h"

#include "platform/core/text.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/config.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDD_TIP = 9100;
constexpr UINT IDC_TIP_TEXT = 1000;
constexpr UINT IDC_DO_NOT_SHOW = 2024;
constexpr uint16_t IDI_TIP = 9602;

constexpr std::string_view kTipsSection = "tips";

// clang-format off
const CDialogTemplate kLayout{IDD_TIP, "First Time Tip", {263, 98}, {
    IconControl(IDI_TIP, 7, 7),
    ValueText(IDC_TIP_TEXT, 35, 7, 221, 66),
    OkButton(152, 77), HelpButton(206, 77),
    CheckBox(IDC_DO_NOT_SHOW, "&Do not show this message again", 7, 79, 138),
}};
// clang-format on

class CTipDlg : public CDialog {
public:
    CTipDlg(CWnd* parent, int tipId, std::string text) : CDialog(IDD_TIP, parent), m_text(std::move(text))
    {
        SetHelpID(tipId);
    }

    bool IsSwitchedOff() const { return m_doNotShowAgain; }

private:
    void DoDataExchange(CDataExchange& exchange) override { DDX_Check(exchange, IDC_DO_NOT_SHOW, m_doNotShowAgain); }

    bool OnInitDialog() override
    {
        CenterOverMainWindow(*this);
        SetDlgItemText(IDC_TIP_TEXT, m_text);
        return CDialog::OnInitDialog();
    }

    std::string m_text;
    bool m_doNotShowAgain = false;
};

} // namespace

int ShowFirstTimeTip(int tipId, CWnd* parent, int secondId, std::string_view argument)
{
    const std::string key = std::to_string(tipId);
    if (!CConfig().GetString(kTipsSection, key).empty())
        return IDOK;

    // The strings are joined before formatting, so the place for the argument may stand in either
    // of them.
    const std::string format = LoadRequiredString(tipId) + (secondId ? LoadRequiredString(secondId) : "");
    CTipDlg dialog(parent, tipId, Format(format, argument));
    const int result = dialog.DoModal();
    // Only the flag counts here, not how the dialog ended. The lookup above treats a non-empty
    // value as off, so "1" is enough.
    if (dialog.IsSwitchedOff())
        CConfig().WriteString(kTipsSection, key, "1");
    return result;
}
