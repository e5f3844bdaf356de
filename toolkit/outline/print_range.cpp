#include "toolkit/outline/print_range.h"

#include "platform/dialogs/dialog_template.h"
#include "toolkit/3d/dialog_3d.h"

namespace {

constexpr UINT IDC_RANGE_ALL = 1056;
constexpr UINT IDC_RANGE_SELECTION = 1057;
constexpr UINT IDC_RANGE_BRANCH = 1058;

std::vector<DialogControl> LayOut(std::string_view all, std::string_view branch, std::string_view selection)
{
    return {GroupBox("Print Range", 7, 7, 112, 56),
            RadioButton(IDC_RANGE_ALL, all, 14, 19, 98),
            RadioButton(IDC_RANGE_BRANCH, branch, 14, 33, 98),
            RadioButton(IDC_RANGE_SELECTION, selection, 14, 47, 98),
            OkButton(126, 11),
            CancelButton(126, 29)};
}

constexpr CSize kDialogSize{183, 70};
const CDialogTemplate kOutlineDialog{IDD_PRINT_OUTLINE, "Print", kDialogSize, LayOut("&All", "&Branch", "S&election")};
const CDialogTemplate kDiscussionsDialog{IDD_PRINT_DISCUSSIONS, "Print", kDialogSize,
                                         LayOut("E&ntire Section", "Selected &Discussion", "S&elected Item")};

class CPrintRangeDlg : public CDialog3D {
public:
    CPrintRangeDlg(int templateId, bool hasCurrentNode, CWnd* owner)
        : CDialog3D(templateId, owner), m_hasCurrentNode(hasCurrentNode),
          m_choice(static_cast<int>(hasCurrentNode ? PrintRange::Branch : PrintRange::All))
    {
    }

    PrintRange GetRange() const { return static_cast<PrintRange>(m_choice); }

private:
    bool OnInitDialog() override
    {
        GetControl(IDC_RANGE_BRANCH).EnableWindow(m_hasCurrentNode);
        GetControl(IDC_RANGE_SELECTION).EnableWindow(m_hasCurrentNode);
        return CDialog3D::OnInitDialog();
    }

    void DoDataExchange(CDataExchange& exchange) override { DDX_Radio(exchange, IDC_RANGE_ALL, m_choice); }

    bool m_hasCurrentNode;
    int m_choice;
};

} // namespace

std::optional<PrintRange> AskPrintRange(int templateId, bool hasCurrentNode, CWnd* owner)
{
    CPrintRangeDlg dialog(templateId, hasCurrentNode, owner);
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetRange();
}
