#include "client/admin/section_security_page.h"

#include "client/admin/admin_requests.h"
#include "client/admin/topic_info_dlg.h"
#include "client/dialogs/select_user_dlg.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>

namespace {

constexpr UINT IDD_SECTION_SECURITY = 1022;

constexpr UINT IDC_REMOVE_ENTRY = 108;
constexpr UINT IDC_TO_EVERYONE = 2022;
constexpr UINT IDC_FIRST_DEFAULT_RIGHT = 2024;
constexpr UINT IDC_RIGHTS = 2051;
constexpr UINT IDC_ENTRY_INFO = 2052;
constexpr UINT IDC_HOLDER_TITLE = 2123;
constexpr UINT IDC_IF_GRANTED = 2124;
constexpr UINT IDC_ADD_ENTRIES = 2127;
constexpr UINT IDC_FIRST_RIGHT_TITLE = 2200;

constexpr int kRemoveSelfText = 49;
constexpr int kEveryoneManagesText = 1045;
constexpr int kIfGrantedInText = 1104;
constexpr int kEveryoneDeletesText = 1116;

const CStringTable kStrings{
    {kRemoveSelfText, "Are you sure you want to delete yourself as Section Manager?"},
    {kEveryoneManagesText, "Are you sure you want to grant section management rights to everyone?"},
    {kIfGrantedInText, "i&f granted in \"%s\""},
    {kEveryoneDeletesText, "Are you sure you want to grant deletion rights to everyone?"},
};

constexpr SectionRight kColumns[] = {SectionRight::See,    SectionRight::Read,           SectionRight::Post,
                                     SectionRight::Delete, SectionRight::BypassPolicies, SectionRight::Manage};
constexpr int kColumnCount = std::size(kColumns);
/// From this column on, a right implies all those before it.
constexpr int kDeleteColumn = 3;

constexpr int ColumnX(int column)
{
    return 110 + 30 * column;
}

DialogControl RightTitle(int column, std::string_view text, int width)
{
    return LText(text, ColumnX(column), 19, width, 2 * kTextHeight).Id(IDC_FIRST_RIGHT_TITLE + column);
}

DialogControl DefaultRightBox(int column)
{
    return CheckBox(IDC_FIRST_DEFAULT_RIGHT + column, "", ColumnX(column), 126, 14);
}

// clang-format off
const CDialogTemplate kSecurityPage{IDD_SECTION_SECURITY, kSectionPageAt, kSectionPageSize, {
    LText("Explicit rights in this section:", 7, 7, 150),
    LText("User or group", 11, 27, 80).Id(IDC_HOLDER_TITLE),
    RightTitle(0, "Can see", 20),         RightTitle(1, "Read items", 26),
    RightTitle(2, "Post items", 26),      RightTitle(3, "Delete items", 29),
    RightTitle(4, "Bypass policies", 29), RightTitle(5, "Manage section", 33),
    CCheckCellListBox::Control(IDC_RIGHTS, 7, 37, 286, 64),
    PushButton(IDC_ADD_ENTRIES, "&Add...", 7, 105),
    PushButton(IDC_REMOVE_ENTRY, "&Remove", 61, 105),
    PushButton(IDC_ENTRY_INFO, "&Info...", 115, 105),
    LText("Otherwise &grant:", 7, 127, 80),
    DefaultRightBox(0), DefaultRightBox(1), DefaultRightBox(2),
    DefaultRightBox(3), DefaultRightBox(4), DefaultRightBox(5),
    RadioButton(IDC_IF_GRANTED, "i&f granted in parent section", 19, 140, 274),
    RadioButton(IDC_TO_EVERYONE, "to &everyone", 19, 153, 274),
}};
// clang-format on

CRightsListBox::Cells ToCells(SectionRights rights)
{
    CRightsListBox::Cells cells = 0;
    for (int column = 0; column < kColumnCount; ++column)
        cells |= rights.Has(kColumns[column]) ? 1U << column : 0;
    return cells;
}

SectionRights ToRights(CRightsListBox::Cells cells)
{
    SectionRights rights;
    for (int column = 0; column < kColumnCount; ++column)
        rights.Set(kColumns[column], (cells >> column) & 1);
    return rights;
}

std::string GetListedName(const CItem& holder)
{
    const auto* const user = dynamic_cast<const CUser*>(&holder);
    return user ? user->GetName().Format(NameStyle::LastCommaFirst) : holder.GetTitle();
}

} // namespace

CRightsListBox::Cells CRightsListBox::Complete(Cells cells) const
{
    for (int column = kDeleteColumn; column < kColumnCount; ++column) {
        if ((cells >> column) & 1)
            cells |= (1U << column) - 1;
    }
    return cells;
}

CSectionSecurityPage::CSectionSecurityPage(CTopicInfoDlg& dialog) : CSectionPage(dialog, IDD_SECTION_SECURITY)
{
    AddNotification(IDC_RIGHTS, LBN_SELCHANGE, &CSectionSecurityPage::UpdateButtons);
    AddCommand(IDC_ADD_ENTRIES, &CSectionSecurityPage::OnAdd);
    AddCommand(IDC_REMOVE_ENTRY, &CSectionSecurityPage::OnRemove);
    AddCommand(IDC_ENTRY_INFO, &CSectionSecurityPage::OnInfo);
}

void CSectionSecurityPage::StartWithCreator(const CUser& creator)
{
    m_security = SectionSecurity();
    m_security->entries.push_back({std::make_shared<CUser>(creator), kAllSectionRights});
    m_accepted = m_security;
}

bool CSectionSecurityPage::Accept()
{
    if (!m_security)
        return true;

    ReadEntryRights();
    m_accepted = m_security;
    m_accepted->toEveryone = !IsDlgButtonChecked(IDC_IF_GRANTED);
    SectionRights& rights = m_accepted->defaultRights;
    if (m_accepted->toEveryone)
        rights = {};
    for (int column = 0; column < kColumnCount; ++column)
        rights.Set(kColumns[column], IsDlgButtonChecked(IDC_FIRST_DEFAULT_RIGHT + column));

    if (!m_accepted->toEveryone || !rights.HasAny({SectionRight::Manage, SectionRight::Delete}))
        return true;
    const int question = rights.Has(SectionRight::Manage) ? kEveryoneManagesText : kEveryoneDeletesText;
    return MessageBox(&m_dialog, LoadString(question), LoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void CSectionSecurityPage::Send(ItemId sectionId) const
{
    if (m_accepted && GetVosk())
        SendSecurity(*GetVosk(), sectionId, *m_accepted);
}

bool CSectionSecurityPage::OnInitDialog()
{
    CSectionPage::OnInitDialog();
    m_list.Attach(*this, IDC_RIGHTS, IDC_FIRST_RIGHT_TITLE, kColumnCount);
    if (const CSection* const parent = m_dialog.GetParentSection())
        GetControl(IDC_IF_GRANTED)
            .SetWindowText(FormatString(kIfGrantedInText, ReplaceAll(parent->GetName(), "&", "&&")));
    else
        CheckDlgButton(IDC_TO_EVERYONE, true);

    if (m_dialog.IsNew())
        ShowSecurity();
    else
        EnableControls(false);
    return false;
}

void CSectionSecurityPage::Load()
{
    if (m_dialog.IsNew())
        return;
    const WeakRef<CSectionSecurityPage> self = this;
    RequestSecurity(*GetVosk(), m_dialog.GetSectionId(), [self](SectionSecurity security) {
        if (self && self->IsLive())
            self->OnReceived(std::move(security));
    });
}

void CSectionSecurityPage::OnReceived(SectionSecurity security)
{
    // At the root level there is nothing to inherit.
    if (!security.toEveryone && !m_dialog.GetParentSection()) {
        security.defaultRights = {};
        security.toEveryone = true;
    }
    m_security = std::move(security);
    EnableControls(true);
    ShowSecurity();
}

void CSectionSecurityPage::ShowSecurity()
{
    for (int column = 0; column < kColumnCount; ++column)
        CheckDlgButton(IDC_FIRST_DEFAULT_RIGHT + column, m_security->defaultRights.Has(kColumns[column]));
    CheckDlgButton(IDC_IF_GRANTED, !m_security->toEveryone);
    CheckDlgButton(IDC_TO_EVERYONE, m_security->toEveryone);
    GetControl(IDC_IF_GRANTED).EnableWindow(m_dialog.GetParentSection());
    ShowEntries();
}

void CSectionSecurityPage::ShowEntries()
{
    m_list.ResetContent();
    for (const auto& [holder, rights] : m_security->entries)
        m_list.AddString(GetListedName(*holder), ToCells(rights));
    UpdateButtons();
}

void CSectionSecurityPage::ReadEntryRights()
{
    for (int row = 0; row < m_list.GetCount(); ++row)
        m_security->entries[row].rights = ToRights(m_list.GetCells(row));
}

void CSectionSecurityPage::UpdateButtons()
{
    const bool mayLookUp = GetVosk() && !GetVosk()->GetConnection().GetOwnUser()->IsOutsideUser();
    GetControl(IDC_ENTRY_INFO).EnableWindow(mayLookUp && GetSelectedUser());
    GetControl(IDC_REMOVE_ENTRY).EnableWindow(m_list.GetCurSel() != LB_ERR);
}

UserRef CSectionSecurityPage::GetSelectedUser() const
{
    const int row = m_list.GetCurSel();
    return row == LB_ERR ? nullptr : std::dynamic_pointer_cast<CUser>(m_security->entries[row].holder);
}

void CSectionSecurityPage::OnAdd()
{
    if (!IsLive() || !m_security)
        return;
    ReadEntryRights();
    RecipientList holders;
    for (const SecurityEntry& entry : m_security->entries)
        holders.push_back(entry.holder);
    CSelectUserDlg(&m_dialog, *GetVosk(), holders).DoModal();
    if (!IsLive())
        return;

    const std::vector<SecurityEntry> before = std::exchange(m_security->entries, {});
    for (const auto& holder : holders) {
        const auto old = std::ranges::find(before, holder->GetId(), [](auto& entry) { return entry.holder->GetId(); });
        m_security->entries.push_back({holder, old == before.end() ? SectionRights() : old->rights});
    }
    ShowEntries();
}

void CSectionSecurityPage::OnRemove()
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR || !IsLive())
        return;
    std::vector<SecurityEntry>& entries = m_security->entries;
    if (entries[row].holder->GetId() == GetVosk()->GetConnection().GetOwnUser()->GetId()) {
        if (MessageBox(&m_dialog, LoadString(kRemoveSelfText), LoadString(IDS_PRODUCT_NAME), MB_OKCANCEL) != IDOK ||
            !IsLive())
            return;
    }

    entries.erase(entries.begin() + row);
    m_list.DeleteString(row);
    m_list.SetCurSel(LB_ERR);
    FocusControl(m_list);
    UpdateButtons();
}

void CSectionSecurityPage::OnInfo()
{
    const UserRef user = GetSelectedUser();
    if (!user || !IsLive())
        return;
    FocusControl(m_list);
    GetControl(IDC_ENTRY_INFO).EnableWindow(false);
    CUserInfoDlg::Show(m_dialog, *GetVosk(), user);
    if (IsLive())
        UpdateButtons();
}
