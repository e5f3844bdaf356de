#include "client/admin/select_icon_dlg.h"

#include "client/base/icon_manager.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/window/owner_draw.h"

namespace {

constexpr UINT IDD_SELECT_ICON = 124;
constexpr UINT IDC_ICONS = 120;

// clang-format off
const CDialogTemplate kSelectIconDialog{IDD_SELECT_ICON, "Select Icon", {315, 176}, {
    ListBox(IDC_ICONS, 7, 7, 244, 162).With(LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | WS_HSCROLL).Without(WS_VSCROLL),
    OkButton(258, 7), CancelButton(258, 25), HelpButton(258, 43),
}};
// clang-format on

constexpr int kItemSize = 40;
constexpr int kIconInset = 2;

} // namespace

CSelectIconDlg::CSelectIconDlg(CWnd* parent, CVosk& vosk, uint16_t& index)
    : CVoskDialog(IDD_SELECT_ICON, parent, vosk), m_index(index)
{
    AddNotification(IDC_ICONS, LBN_DBLCLK, &CSelectIconDlg::OnOK);
}

void CSelectIconDlg::OnOK()
{
    if (const int selection = m_icons.GetCurSel(); selection != LB_ERR)
        m_index = static_cast<uint16_t>(selection);
    CVoskDialog::OnOK();
}

bool CSelectIconDlg::OnInitDialog()
{
    CVoskDialog::OnInitDialog();
    m_icons.SubclassWindow(GetControl(IDC_ICONS).GetSafeHwnd());
    m_icons.SetItemHeight(kItemSize);
    m_icons.SetColumnWidth(kItemSize);
    for (int left = CIconManager::Get().GetCount(); left > 0; --left)
        m_icons.AddString({});
    m_icons.SetCurSel(m_index);
    return true;
}

void CSelectIconDlg::CIconListBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    CDC& dc = *item.dc;
    const int size = CIconManager::GetCellSize(IconSize::Large) + 2 * kIconInset;
    CRect frame{item.rcItem.left, item.rcItem.top, item.rcItem.left + size, item.rcItem.top + size};
    if (item.itemID < 0 || item.itemAction == ODA_FOCUS) {
        frame.InflateRect(-1, -1);
        return dc.DrawFocusRect(frame);
    }

    dc.FillSolidRect(item.rcItem, GetSysColor(COLOR_WINDOW));
    CIconManager::Get().Draw(dc, frame.left + kIconInset, frame.top + kIconInset, item.itemID, IconSize::Large);
    if (item.itemState & ODS_SELECTED)
        dc.FrameRect(frame, CBrush(kBlack));
}
