#include "client/admin/section_subscribe_pages.h"

#include "client/admin/admin_requests.h"
#include "client/admin/topic_info_dlg.h"
#include "toolkit/security/digest.h"

#include <limits>

namespace {

constexpr UINT IDD_SUBSCRIPTION_FROM = 104;
constexpr UINT IDD_SUBSCRIBE_TO = 105;

constexpr UINT IDC_CREATED_LOCALLY = 107;
constexpr UINT IDC_INCLUDE_SUBSECTIONS = 1026;
constexpr UINT IDC_READ_ONLY = 1027;
constexpr UINT IDC_MAY_FORWARD = 1028;
constexpr UINT IDC_SERVERS = 1029;
constexpr UINT IDC_REMOTE_SECTIONS = 1030;
constexpr UINT IDC_REMOTE_SECTION = 1031;
constexpr UINT IDC_DAYS = 1033;
constexpr UINT IDC_HIGH_PRIORITY = 1034;
constexpr UINT IDC_MEDIUM_PRIORITY = 1035;
constexpr UINT IDC_LOW_PRIORITY = 1036;
constexpr UINT IDC_SOURCE_SERVER = 2003;

// clang-format off
const CDialogTemplate kSubscribeToPage{IDD_SUBSCRIBE_TO, kSectionPageAt, kSectionPageSize, {
    GroupBox("Subscribe To", 7, 5, 134, 159),
    FieldLabel("&Server:", 14, 17, 30),     DropList(IDC_SERVERS, 46, 17, 88),
    LText("&Available sections:", 14, 36, 100),
    ListBox(IDC_REMOTE_SECTIONS, 14, 46, 120, 93),
    FieldLabel("Sec&tion:", 14, 144, 30),   EditText(IDC_REMOTE_SECTION, 46, 144, 88).With(ES_READONLY),
    GroupBox("Options", 147, 5, 146, 48),
    CheckBox(IDC_INCLUDE_SUBSECTIONS, "I&nclude subsections", 154, 18, 100),
    FieldLabel("&Get data from the last", 154, 33, 76),
    EditText(IDC_DAYS, 232, 33, 30),        FieldLabel("days", 266, 33, 20),
    GroupBox("Priority", 147, 57, 146, 54),
    RadioButton(IDC_HIGH_PRIORITY, "H&igh", 154, 69, 100),
    RadioButton(IDC_MEDIUM_PRIORITY, "&Medium", 154, 82, 100),
    RadioButton(IDC_LOW_PRIORITY, "&Low", 154, 95, 100),
    FieldLabel("&Passkey:", 147, 119, 36),  PasskeyEdit(187, 119, 106),
}};

const CDialogTemplate kSubscriptionFromPage{IDD_SUBSCRIPTION_FROM, kSectionPageAt, kSectionPageSize, {
    GroupBox("Subscription From", 7, 5, 286, 50),
    FieldLabel("&Server:", 14, 17, 32),     EditText(IDC_SOURCE_SERVER, 50, 17, 236).With(ES_READONLY),
    FieldLabel("Sec&tion:", 14, 35, 32),    EditText(IDC_REMOTE_SECTION, 50, 35, 236).With(ES_READONLY),
    GroupBox("Access Rights", 7, 59, 286, 54),
    CheckBox(IDC_INCLUDE_SUBSECTIONS, "&Include subsections", 14, 71, 100).Disabled(),
    CheckBox(IDC_READ_ONLY, "&Read Only", 14, 84, 100).Disabled(),
    CheckBox(IDC_MAY_FORWARD, "&May forward", 14, 97, 100).Disabled(),
    CText("This section was created locally.", 14, 78, 272).Id(IDC_CREATED_LOCALLY).Hidden().Overlaid(),
}};
// clang-format on

constexpr int16_t kUsualDays = 999;
constexpr uint32_t kNoRemoteSection = 0;

} // namespace

CSubscribeToPage::CSubscribeToPage(CTopicInfoDlg& dialog) : CSectionPage(dialog, IDD_SUBSCRIBE_TO)
{
    m_request.days = kUsualDays;
    AddNotification(IDC_SERVERS, CBN_SELCHANGE, &CSubscribeToPage::LoadSections);
    AddNotification(IDC_REMOTE_SECTIONS, LBN_SELCHANGE, &CSubscribeToPage::OnSectionSelected);
}

CSubscribeToPage::~CSubscribeToPage()
{
    WipeString(m_passkey);
}

void CSubscribeToPage::Send(ItemId sectionId, std::string sectionName) const
{
    if (m_request.remoteSectionId == kNoRemoteSection || !GetVosk())
        return;
    SubscribeRequest request = m_request;
    request.sectionId = sectionId;
    request.sectionName = std::move(sectionName);
    Subscribe(*GetVosk(), request, m_passkey);
}

void CSubscribeToPage::DoDataExchange(CDataExchange& exchange)
{
    int days = m_request.days;
    int priority = static_cast<int>(m_request.priority);
    DDX_Check(exchange, IDC_INCLUDE_SUBSECTIONS, m_request.includeSubsections);
    DDX_Text(exchange, IDC_DAYS, days);
    DDV_MinMaxInt(exchange, days, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    DDX_Radio(exchange, IDC_HIGH_PRIORITY, priority);
    DDX_Passkey(exchange, m_passkey);
    m_request.days = static_cast<int16_t>(days);
    m_request.priority = static_cast<ReplicationPriority>(priority);
}

void CSubscribeToPage::Load()
{
    auto servers = ListServers(*GetVosk());
    if (!servers || !IsLive())
        return;
    m_servers = std::move(*servers);
    CComboBox& box = GetControl<CComboBox>(IDC_SERVERS);
    for (const CServerInfo& server : m_servers)
        box.AddString(server.name);
    box.SetCurSel(0);
    LoadSections();
}

void CSubscribeToPage::LoadSections()
{
    m_sections.clear();
    m_request.remoteSectionId = kNoRemoteSection;
    GetControl<CListBox>(IDC_REMOTE_SECTIONS).ResetContent();
    GetControl(IDC_REMOTE_SECTION).SetWindowText("");
    const int server = GetControl<CComboBox>(IDC_SERVERS).GetCurSel();
    if (server == CB_ERR || !IsLive())
        return;

    m_request.serverId = m_servers[server].id;
    const int load = ++m_loadCount;
    auto sections = ListRemoteSections(*GetVosk(), m_request.serverId);
    if (!sections || !IsLive() || load != m_loadCount)
        return;

    m_sections = std::move(*sections);
    CListBox& list = GetControl<CListBox>(IDC_REMOTE_SECTIONS);
    for (const CRemoteSection& section : m_sections)
        list.AddString(section.name);
    if (m_sections.empty())
        list.AddString("<none>");
}

void CSubscribeToPage::OnSectionSelected()
{
    const int row = GetControl<CListBox>(IDC_REMOTE_SECTIONS).GetCurSel();
    if (row == LB_ERR || m_sections.empty())
        return;
    m_request.remoteSectionId = m_sections[row].id;
    GetControl(IDC_REMOTE_SECTION).SetWindowText(m_sections[row].name);
}

CSubscriptionFromPage::CSubscriptionFromPage(CTopicInfoDlg& dialog) : CSectionPage(dialog, IDD_SUBSCRIPTION_FROM) {}

void CSubscriptionFromPage::Load()
{
    const auto source = GetSubscription(*GetVosk(), m_dialog.GetSectionId());
    if (!source || !IsLive())
        return;

    m_source = *source;
    if (m_source.serverName.empty() && m_source.sectionName.empty()) {
        EnableControls(false);
        for (const HWND child : GetChildren())
            FromHandle(child)->ShowWindow(SW_HIDE);
        GetControl(IDC_CREATED_LOCALLY).EnableWindow(true);
        GetControl(IDC_CREATED_LOCALLY).ShowWindow(SW_SHOW);
        return;
    }

    GetControl(IDC_SOURCE_SERVER).SetWindowText(m_source.serverName);
    GetControl(IDC_REMOTE_SECTION).SetWindowText(m_source.sectionName);
    CheckDlgButton(IDC_INCLUDE_SUBSECTIONS, m_source.rights.includeSubsections);
    CheckDlgButton(IDC_READ_ONLY, m_source.rights.readOnly);
    CheckDlgButton(IDC_MAY_FORWARD, m_source.rights.mayForward);
    m_subscriptions = ListSubscriptions(*GetVosk(), m_dialog.GetSectionId());
}
