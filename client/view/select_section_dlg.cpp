/*
 * Lets the user gather sections from an embedded section outline into a list box. The list box and
 * m_chosen hold the same entries in the same order, so one index serves both, and adding or
 * removing must change the two together. New entries go to the end, where m_addedCount tells how
 * many of them Cancel has to take off.
 */
#include "client/view/select_section_dlg.h"

#include "client/view/section_list.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

constexpr UINT IDD_SELECT_SECTION = 1035;
constexpr UINT kRemoveId = 108;
constexpr UINT kChosenId = 2088;
constexpr UINT kPlaceholderId = 2089;
constexpr UINT kPickerId = 2090;
constexpr UINT kAddId = 2127;

// clang-format off
const CDialogTemplate kSelectSectionDialog{IDD_SELECT_SECTION, "Select Section", {322, 163}, {
    ListBox(kPlaceholderId, 7, 7, 150, 128).Disabled(),
    PushButton(kAddId, "&Add >>", 161, 7), PushButton(kRemoveId, "&Remove", 161, 25).Disabled(),
    ListBox(kChosenId, 215, 7, 100, 128),
    OkButton(157, 142), CancelButton(211, 142), HelpButton(265, 142),
}};
// clang-format on

} // namespace

/// The list of the section map, in which a double click stands for the dialog's Add button.
class CSectionPickerView : public CSectionList {
public:
    using CSectionList::CSectionList;

protected:
    // Posted as the button's command, so OnAdd runs after the list is done with the click.
    void OnRowDblClk(CPoint, COutlineRow&) override { GetParent()->PostMessage(WM_COMMAND, kAddId); }
    void ShowContextMenu(CPoint) override {}
    // Leaves the arrow keys to the outline, while Tab and Enter still work for the dialog.
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS; }
};

bool AddSection(ChosenSections& chosen, const CSection& section)
{
    // The id decides, so a section that was renamed since is still found.
    if (std::ranges::find(chosen, section.GetId(), &ChosenSection::id) != chosen.end())
        return false;
    chosen.push_back({section.GetId(), section.GetName()});
    return true;
}

CSelectSectionDlg::CSelectSectionDlg(CWnd* parent, CVosk& vosk, ChosenSections chosen)
    : CVoskDialog(IDD_SELECT_SECTION, parent, vosk), m_picker(std::make_unique<CSectionPickerView>(vosk)),
      m_chosen(std::move(chosen))
{
    AddCommand(kAddId, &CSelectSectionDlg::OnAdd);
    AddCommand(kRemoveId, &CSelectSectionDlg::OnRemove);
    AddNotification(kChosenId, LBN_SELCHANGE, [this] { EnableDlgControl(*this, kRemoveId, true); });
}

// Defined where CSectionPickerView is a complete type, which the unique_ptr needs to delete it.
CSelectSectionDlg::~CSelectSectionDlg() = default;

ChosenSections CSelectSectionDlg::Choose()
{
    if (DoModal() != IDOK)
        m_chosen.resize(m_chosen.size() - m_addedCount);
    return m_chosen;
}

bool CSelectSectionDlg::OnInitDialog()
{
    // The disabled list box only marks the place in the template: the picker takes over its
    // rectangle, give or take a pixel.
    CWnd& placeholder = *GetDlgItem(kPlaceholderId);
    CRect rect = ScreenToClient(placeholder.GetWindowRect());
    rect = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom - 1};
    placeholder.ShowWindow(SW_HIDE);
    m_picker->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_CLIPCHILDREN, rect, this, kPickerId);

    m_chosenList.SubclassDlgItem(kChosenId, this);
    for (const ChosenSection& section : m_chosen)
        m_chosenList.AddString(section.name);
    return CVoskDialog::OnInitDialog();
}

void CSelectSectionDlg::OnAdd()
{
    const auto* const section = dynamic_cast<const CSection*>(m_picker->GetCurrentItem());
    if (!section || !AddSection(m_chosen, *section))
        return;
    ++m_addedCount;
    m_chosenList.AddString(section->GetName());
}

void CSelectSectionDlg::OnRemove()
{
    const int index = m_chosenList.GetCurSel();
    if (index == LB_ERR)
        return;
    // Must be settled before the entry is erased. Of five entries with two added, index 3 is an
    // added one and lowers the count to 1, while index 2 was there from the start.
    if (static_cast<size_t>(index) >= m_chosen.size() - m_addedCount)
        --m_addedCount;
    m_chosen.erase(m_chosen.begin() + index);
    m_chosenList.DeleteString(index);
    // Deleting the selected string leaves none selected, so Remove stays off until the next
    // selection.
    EnableDlgControl(*this, kRemoveId, false);
}
