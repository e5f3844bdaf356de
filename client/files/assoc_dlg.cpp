#include "client/files/assoc_dlg.h"

#include "client/files/path_field.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/system/file_handlers.h"
#include "platform/system/paths.h"

namespace {

constexpr UINT IDD_OPEN_FILE = 1004;
constexpr UINT IDC_PROGRAM = 2005;
constexpr UINT IDC_BROWSE = 2006;
constexpr UINT IDC_EXPLANATION = 2007;

// clang-format off
const CDialogTemplate kOpenFileDialog{IDD_OPEN_FILE, "Open File", {260, 66}, {
    LText("No association exists for file ", 7, 7, 246, 17).Id(IDC_EXPLANATION).With(SS_NOPREFIX),
    FieldLabel("&Run Using", 7, 26, 40), EditText(IDC_PROGRAM, 51, 26, 148), PushButton(IDC_BROWSE, "&Browse...", 203, 25),
    OkButton(95, 45), CancelButton(149, 45), HelpButton(203, 45),
}};
// clang-format on

/// Stands for the desktop's program for plain text.
constexpr char kTextEditor[] = "notepad.exe";

} // namespace

CAssocDlg::CAssocDlg(CWnd* parent, std::string path, std::string name)
    : CDialog3D(IDD_OPEN_FILE, parent), m_path(GetFullPath(path)), m_name(std::move(name)), m_program(kTextEditor)
{
    AddCommand(IDC_BROWSE, [this] { BrowseForPath(*this, IDC_PROGRAM, m_program); });
}

std::vector<std::string> CAssocDlg::GetCommand() const
{
    if (EqualsNoCase(m_program, kTextEditor))
        return FindTextEditorCommand(m_path);
    return {m_program, m_path};
}

bool CAssocDlg::OnInitDialog()
{
    SetDlgItemText(IDC_EXPLANATION, GetDlgItemText(IDC_EXPLANATION) + m_name + '.');
    return CDialog3D::OnInitDialog();
}

void CAssocDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Path(exchange, IDC_PROGRAM, m_program);
}
