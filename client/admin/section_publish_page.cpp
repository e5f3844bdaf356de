#include "client/admin/section_publish_page.h"

#include "client/admin/admin_requests.h"
#include "client/admin/topic_info_dlg.h"
#include "toolkit/security/digest.h"

namespace {

constexpr UINT IDD_SECTION_PUBLISH = 103;

constexpr UINT IDC_PERMIT_NEVER = 1023;
constexpr UINT IDC_PERMIT_WITH_APPROVAL = 1024;
constexpr UINT IDC_PERMIT_ALWAYS = 1025;
constexpr UINT IDC_INCLUDE_SUBSECTIONS = 1026;
constexpr UINT IDC_READ_ONLY = 1027;
constexpr UINT IDC_MAY_FORWARD = 1028;
constexpr UINT IDC_SUBSCRIPTIONS = 2012;
constexpr UINT IDC_ACCEPT_SUBSCRIPTION = 2019;
constexpr UINT IDC_REJECT_SUBSCRIPTION = 2020;
constexpr UINT IDC_CANCEL_SUBSCRIPTION = 2138;
constexpr UINT IDC_FIRST_CELL_TITLE = 2200;

// clang-format off
const CDialogTemplate kPublishPage{IDD_SECTION_PUBLISH, kSectionPageAt, kSectionPageSize, {
    GroupBox("Permit Subscriptions", 7, 5, 140, 52),
    RadioButton(IDC_PERMIT_NEVER, "&Never", 14, 16, 100),
    RadioButton(IDC_PERMIT_WITH_APPROVAL, "&With Approval", 14, 29, 100),
    RadioButton(IDC_PERMIT_ALWAYS, "A&lways", 14, 42, 100),
    GroupBox("Default Rights", 153, 5, 140, 52),
    CheckBox(IDC_INCLUDE_SUBSECTIONS, "&Include subsections", 160, 16, 100),
    CheckBox(IDC_READ_ONLY, "&Read Only", 160, 29, 100),
    CheckBox(IDC_MAY_FORWARD, "&May forward", 160, 42, 100),
    GroupBox("&Subscriptions", 7, 60, 286, 86),
    LText("Server", 18, 77, 60),
    LText("Include subsections", 128, 69, 43, 16).Id(IDC_FIRST_CELL_TITLE),
    LText("Read Only", 173, 69, 22, 16).Id(IDC_FIRST_CELL_TITLE + 1),
    LText("May forward", 200, 69, 30, 16).Id(IDC_FIRST_CELL_TITLE + 2),
    CCheckCellListBox::Control(IDC_SUBSCRIPTIONS, 14, 87, 218, 52),
    PushButton(IDC_ACCEPT_SUBSCRIPTION, "&Accept", 236, 87),
    PushButton(IDC_REJECT_SUBSCRIPTION, "R&eject", 236, 106),
    PushButton(IDC_CANCEL_SUBSCRIPTION, "&Cancel", 236, 125),
    FieldLabel("&Passkey:", 7, 151, 36),    PasskeyEdit(47, 151, 100),
}};
// clang-format on

using Cells = CSubscriptionListBox::Cells;

constexpr Cells kSubsectionsCell = 0x1;
constexpr Cells kReadOnlyCell = 0x2;
constexpr Cells kMayForwardCell = 0x4;
constexpr int kCellCount = 3;

Cells ToCells(const ReplicaRights& rights)
{
    return (rights.includeSubsections ? kSubsectionsCell : 0) | (rights.readOnly ? kReadOnlyCell : 0) |
           (rights.mayForward ? kMayForwardCell : 0);
}

ReplicaRights ToRights(Cells cells)
{
    return {(cells & kReadOnlyCell) != 0, (cells & kMayForwardCell) != 0, (cells & kSubsectionsCell) != 0};
}

std::string GetRowText(const CSubscription& subscription)
{
    const std::string text = subscription.serverName + ":" + subscription.sectionName;
    if (subscription.state == SubscriptionState::Pending)
        return text + " (pending)";
    if (!subscription.changed || subscription.state == SubscriptionState::Accepted)
        return text;
    return text + (subscription.state == SubscriptionState::Rejected ? " (Rejected)" : " (Cancelled)");
}

} // namespace

CSectionPublishPage::CSectionPublishPage(CTopicInfoDlg& dialog) : CSectionPage(dialog, IDD_SECTION_PUBLISH)
{
    AddNotification(IDC_SUBSCRIPTIONS, LBN_SELCHANGE, &CSectionPublishPage::UpdateButtons);
    AddCommand(IDC_ACCEPT_SUBSCRIPTION, [this] { Decide(SubscriptionState::Accepted); });
    AddCommand(IDC_REJECT_SUBSCRIPTION, [this] { Decide(SubscriptionState::Rejected); });
    AddCommand(IDC_CANCEL_SUBSCRIPTION, [this] { Decide(SubscriptionState::Cancelled); });
}

CSectionPublishPage::~CSectionPublishPage()
{
    WipeString(m_passkey);
}

bool CSectionPublishPage::Accept()
{
    m_decisions.clear();
    for (int row = 0; row < std::ssize(m_subscriptions); ++row) {
        CSubscription decision = m_subscriptions[row];
        decision.rights = ToRights(m_list.GetCells(row));
        if (decision.changed || decision.rights != m_subscriptions[row].rights)
            m_decisions.push_back(std::move(decision));
    }
    return UpdateData();
}

void CSectionPublishPage::Send(ItemId sectionId) const
{
    if (!m_loaded || !GetVosk())
        return;
    AdminResult result = SetPublishSettings(*GetVosk(), sectionId, m_settings, m_passkey);
    for (const CSubscription& decision : m_decisions) {
        if (result == AdminResult::Unanswered || !GetVosk())
            return;
        result = SetSubscription(*GetVosk(), decision);
    }
}

bool CSectionPublishPage::OnInitDialog()
{
    CSectionPage::OnInitDialog();
    m_list.Attach(*this, IDC_SUBSCRIPTIONS, IDC_FIRST_CELL_TITLE, kCellCount);
    EnableControls(false);
    return false;
}

void CSectionPublishPage::DoDataExchange(CDataExchange& exchange)
{
    int permit = m_loaded ? static_cast<int>(m_settings.permit) : -1;
    DDX_Radio(exchange, IDC_PERMIT_NEVER, permit);
    if (permit >= 0)
        m_settings.permit = static_cast<PermitMode>(permit);
    DDX_Check(exchange, IDC_INCLUDE_SUBSECTIONS, m_settings.rights.includeSubsections);
    DDX_Check(exchange, IDC_READ_ONLY, m_settings.rights.readOnly);
    DDX_Check(exchange, IDC_MAY_FORWARD, m_settings.rights.mayForward);
    DDX_Passkey(exchange, m_passkey);
}

void CSectionPublishPage::Load()
{
    const auto settings = GetPublishSettings(*GetVosk(), m_dialog.GetSectionId());
    if (!settings || !IsLive())
        return;
    auto subscriptions = ListSubscriptions(*GetVosk(), m_dialog.GetSectionId());
    if (!subscriptions || !IsLive())
        return;

    m_settings = *settings;
    m_subscriptions = std::move(*subscriptions);
    m_loaded = true;
    for (const CSubscription& subscription : m_subscriptions)
        m_list.AddString(GetRowText(subscription), ToCells(subscription.rights));
    UpdateData(false);
    EnableControls(true);
    for (const UINT id : {IDC_ACCEPT_SUBSCRIPTION, IDC_REJECT_SUBSCRIPTION, IDC_CANCEL_SUBSCRIPTION})
        GetControl(id).EnableWindow(false);
}

void CSectionPublishPage::UpdateButtons()
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR)
        return;
    const CSubscription& subscription = m_subscriptions[row];
    const bool isPending = subscription.state == SubscriptionState::Pending;
    const bool isAccepted = subscription.state == SubscriptionState::Accepted;
    if (!isPending && !isAccepted && !subscription.changed)
        return;
    GetControl(IDC_ACCEPT_SUBSCRIPTION).EnableWindow(!isAccepted);
    GetControl(IDC_REJECT_SUBSCRIPTION).EnableWindow(!isAccepted);
    GetControl(IDC_CANCEL_SUBSCRIPTION).EnableWindow(!isPending);
}

void CSectionPublishPage::Decide(SubscriptionState state)
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR)
        return;
    CSubscription& subscription = m_subscriptions[row];
    subscription.state = state;
    subscription.changed = true;
    m_list.ReplaceRow(row, GetRowText(subscription), state == SubscriptionState::Cancelled ? 0 : m_list.GetCells(row));
}
