/*
 * Shows who posted an item and when, in a small dialog whose two texts are formatted once, in the
 * constructor, and afterwards merely exchanged with the controls.
 */
#include "client/dialogs/item_info_dlg.h"

#include "client/base/date_text.h"
#include "client/vosk/model/user.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"

namespace {

constexpr int kNoAuthor = 20;

const CStringTable kStrings{{kNoAuthor, "n/a"}};

constexpr UINT IDD_ITEM_INFO = 1036;
constexpr UINT IDC_ITEM_AUTHOR = 185;
constexpr UINT IDC_ITEM_POSTED = 186;

// clang-format off
const CDialogTemplate kItemInfoDialog{IDD_ITEM_INFO, "Item Info", {200, 60}, {
    LText("Author:", 7, 7, 32),   ValueText(IDC_ITEM_AUTHOR, 43, 7, 150),
    LText("Posted:", 7, 21, 32),  ValueText(IDC_ITEM_POSTED, 43, 21, 150),
    OkButton(75, 39),
}};
// clang-format on

std::string GetAuthorName(const CItem& item)
{
    // An item may have no author. The null reference then gives "n/a" and is not followed.
    const UserRef& author = item.GetAuthor();
    return author ? author->GetName().Format(NameStyle::FirstMiddleAndLast) : LoadString(kNoAuthor);
}

} // namespace

// The item is read here and not again, so it has to be alive for this call but not for the life of
// the dialog.
CItemInfoDlg::CItemInfoDlg(CWnd* parent, const CItem& item)
    : CDialog3D(IDD_ITEM_INFO, parent), m_author(GetAuthorName(item)), m_posted(FormatFullTime(item.GetPostedTime()))
{
}

void CItemInfoDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_ITEM_AUTHOR, m_author);
    DDX_Text(exchange, IDC_ITEM_POSTED, m_posted);
}
