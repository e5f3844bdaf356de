#include "client/dialogs/original_message_page.h"

#include "client/base/resources.h"
#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/compose_layout.h"
#include "client/vosk/model/outline_item.h"
#include "client/vosk/model/user.h"

namespace {

constexpr UINT IDC_ORIGINAL_TEXT = 106;
constexpr UINT IDC_AUTHOR_INFO = 2052;
constexpr UINT IDC_ORIGINAL_AUTHOR = 2072;

// clang-format off
const CDialogTemplate kOriginalMessagePage{IDD_ORIGINAL_MESSAGE_PAGE, kComposePageAt, kComposePageSize, {
    FieldLabel("F&rom:", 7, 5, 22), EditText(IDC_ORIGINAL_AUTHOR, 31, 5, 150).With(ES_READONLY),
    PushButton(IDC_AUTHOR_INFO, "&Info...", 185, 4).Disabled(),
    MultiLineEdit(IDC_ORIGINAL_TEXT, 7, 22, 328, 57).With(ES_READONLY),
}};
// clang-format on

} // namespace

COriginalMessagePage::COriginalMessagePage(CComposeDlg& dialog) : m_dialog(dialog) {}

bool COriginalMessagePage::OnInitDialog()
{
    CPolyChild::OnInitDialog();
    GetControl(IDC_ORIGINAL_TEXT).SetFont(CResources::Get().GetFont());
    if (const auto* const item = dynamic_cast<const CPostedItem*>(m_dialog.GetRepliedItem())) {
        SetDlgItemText(IDC_ORIGINAL_TEXT, item->GetBodyText());
        if (const UserRef& author = item->GetAuthor())
            SetDlgItemText(IDC_ORIGINAL_AUTHOR, author->GetName().Format(NameStyle::FirstMiddleAndLast));
    }
    return false;
}
