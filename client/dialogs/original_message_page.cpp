/*
 * Shows the item being answered on a read-only page of the compose dialog, with a button for
 * information about its author. The page holds no reference to the item or the Vosk: it asks the
 * dialog for them at each use and copes with null.
 */
#include "client/dialogs/original_message_page.h"

#include "client/base/resources.h"
#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/compose_layout.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/vosk/model/outline_item.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDC_ORIGINAL_TEXT = 106;
constexpr UINT IDC_AUTHOR_INFO = 2052;
constexpr UINT IDC_ORIGINAL_AUTHOR = 2072;

// clang-format off
const CDialogTemplate kOriginalMessagePage{IDD_ORIGINAL_MESSAGE_PAGE, kComposePageAt, kComposePageSize, {
    FieldLabel("F&rom:", 7, 5, 22), EditText(IDC_ORIGINAL_AUTHOR, 31, 5, 150).With(ES_READONLY),
    PushButton(IDC_AUTHOR_INFO, "&Info...", 185, 4),
    MultiLineEdit(IDC_ORIGINAL_TEXT, 7, 22, 328, 57).With(ES_READONLY),
}};
// clang-format on

} // namespace

COriginalMessagePage::COriginalMessagePage(CComposeDlg& dialog) : m_dialog(dialog)
{
    AddCommand(IDC_AUTHOR_INFO, &COriginalMessagePage::OnInfo);
}

bool COriginalMessagePage::OnInitDialog()
{
    CPolyChild::OnInitDialog();
    GetControl(IDC_ORIGINAL_TEXT).SetFont(CResources::Get().GetFont());
    // With no replied item, or one of another type, both fields stay empty. A missing author
    // leaves just the name blank.
    if (const auto* const item = dynamic_cast<const CPostedItem*>(m_dialog.GetRepliedItem())) {
        SetDlgItemText(IDC_ORIGINAL_TEXT, item->GetBodyText());
        if (const UserRef& author = item->GetAuthor())
            SetDlgItemText(IDC_ORIGINAL_AUTHOR, author->GetName().Format(NameStyle::FirstMiddleAndLast));
    }
    const CVosk* const vosk = m_dialog.GetVosk();
    // Outside users may not look up authors, and without an open Vosk there is nobody to ask.
    GetControl(IDC_AUTHOR_INFO).EnableWindow(vosk && !vosk->GetConnection().GetOwnUser()->IsOutsideUser());
    return false;
}

void COriginalMessagePage::OnInfo()
{
    const CItem* const item = m_dialog.GetRepliedItem();
    if (!item || !m_dialog.GetVosk())
        return;

    // The dialog, and this page as its member, can be destroyed while the information is shown.
    // The button is off meanwhile against a second press, and is touched again only if both the
    // page and its window still exist.
    const WeakRef<COriginalMessagePage> self = this;
    EnableDlgControl(*this, IDC_AUTHOR_INFO, false);
    CUserInfoDlg::ShowAuthor(m_dialog, *m_dialog.GetVosk(), item->GetAuthor());
    if (self && m_hWnd)
        EnableDlgControl(*this, IDC_AUTHOR_INFO, true);
}
