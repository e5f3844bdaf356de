#include "client/admin/section_settings_pages.h"

#include "client/admin/select_icon_dlg.h"
#include "client/admin/topic_info_dlg.h"
#include "client/base/icon_manager.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr UINT IDD_SECTION_GENERAL = 1021;
constexpr UINT IDD_SECTION_PURGE = 1023;

constexpr UINT IDC_SELECT_ICON = 119;
constexpr UINT IDC_SECTION_NAME = 2044;
constexpr UINT IDC_ALLOW_ANONYMOUS = 2045;
constexpr UINT IDC_LIMIT_SIZE = 2046;
constexpr UINT IDC_SIZE_LIMIT = 2047;
constexpr UINT IDC_ALLOW_BULLETINS = 2048;
constexpr UINT IDC_ALLOW_SECTIONS = 2049;
constexpr UINT IDC_PURGE_INACTIVE = 2056;
constexpr UINT IDC_INACTIVE_AGE = 2057;
constexpr UINT IDC_BULLETIN_AGE = 2058;
constexpr UINT IDC_PURGE_BULLETINS = 2059;
constexpr UINT IDC_INDEX_SECTION = 2079;

constexpr int kZeroLimitText = 137;
constexpr int kNoNameText = 1033;

const CStringTable kStrings{
    {kZeroLimitText, "Value must be greater than zero."},
    {kNoNameText, "You must specify a section name."},
};

// clang-format off
const CDialogTemplate kGeneralPage{IDD_SECTION_GENERAL, kSectionPageAt, kSectionPageSize, {
    FieldLabel("&Name:", 7, 14, 28),    EditText(IDC_SECTION_NAME, 38, 14, 200),
    FieldLabel("I&con:", 7, 44, 28),    PushButton(IDC_SELECT_ICON, "&Select...", 68, 44),
    CheckBox(IDC_ALLOW_ANONYMOUS, "Allow &anonymous postings", 38, 76, 150),
    CheckBox(IDC_ALLOW_BULLETINS, "Allow &bulletins", 38, 91, 150),
    CheckBox(IDC_ALLOW_SECTIONS, "Allow ne&w sections", 38, 106, 150),
    CheckBox(IDC_INDEX_SECTION, "&Index this section for searching", 38, 121, 150),
    CheckBox(IDC_LIMIT_SIZE, "No &postings over", 38, 136, 74),
    EditText(IDC_SIZE_LIMIT, 114, 134, 32),    FieldLabel("KB", 150, 134, 20),
}};

const CDialogTemplate kPurgePage{IDD_SECTION_PURGE, kSectionPageAt, kSectionPageSize, {
    CheckBox(IDC_PURGE_INACTIVE, "Purge &inactive conversations over", 7, 16, 130),
    EditText(IDC_INACTIVE_AGE, 139, 14, 32),    FieldLabel("days old.", 175, 14, 40),
    CheckBox(IDC_PURGE_BULLETINS, "Purge &bulletins over", 7, 36, 130),
    EditText(IDC_BULLETIN_AGE, 139, 34, 32),    FieldLabel("days old.", 175, 34, 40),
}};
// clang-format on

constexpr CPoint kIconPlace = MapDialogPoint({38, 41});
constexpr int kMaxTypedNameLength = 50;

constexpr struct {
    UINT id;
    SectionPolicy policy;
} kPolicyBoxes[] = {
    {IDC_ALLOW_ANONYMOUS, SectionPolicy::AllowAnonymous},
    {IDC_ALLOW_BULLETINS, SectionPolicy::AllowBulletins},
    {IDC_ALLOW_SECTIONS, SectionPolicy::AllowNewSections},
    {IDC_INDEX_SECTION, SectionPolicy::IndexForSearch},
};

} // namespace

CSectionGeneralPage::CSectionGeneralPage(CTopicInfoDlg& dialog, SectionSettings& settings)
    : CSectionPage(dialog, IDD_SECTION_GENERAL), m_settings(settings)
{
    AddCommand(IDC_SELECT_ICON, &CSectionGeneralPage::OnSelectIcon);
    AddCommand(IDC_LIMIT_SIZE, &CSectionGeneralPage::OnLimitSize);
}

bool CSectionGeneralPage::Accept()
{
    m_settings.name = Trim(GetControl(IDC_SECTION_NAME).GetWindowText());
    if (m_settings.name.empty()) {
        m_dialog.SelectPage(CTopicInfoDlg::kGeneralTab);
        ShowErrorBoxID(kNoNameText, IDS_NEW_SUBSECTION, &m_dialog);
        if (m_hWnd)
            FocusControl(GetControl(IDC_SECTION_NAME));
        return false;
    }
    if (!UpdateData())
        return false;
    if (m_settings.limits.maxPostingKilobytes == 0)
        m_settings.limits.maxPostingKilobytes = SectionLimits::kNone;
    return true;
}

bool CSectionGeneralPage::OnInitDialog()
{
    CSectionPage::OnInitDialog();
    CEdit& name = GetControl<CEdit>(IDC_SECTION_NAME);
    name.SetWindowText(m_settings.name);
    name.LimitText(kMaxTypedNameLength);
    GotoDlgCtrl(&name);
    return false;
}

void CSectionGeneralPage::DoDataExchange(CDataExchange& exchange)
{
    for (const auto& [id, policy] : kPolicyBoxes) {
        bool allowed = m_settings.policies.Has(policy);
        DDX_Check(exchange, id, allowed);
        m_settings.policies.Set(policy, allowed);
    }
    DDX_Limit(exchange, IDC_LIMIT_SIZE, IDC_SIZE_LIMIT, m_settings.limits.maxPostingKilobytes);
}

void CSectionGeneralPage::OnPaint()
{
    CPaintDC dc(*this);
    CIconManager::Get().Draw(dc, kIconPlace.x, kIconPlace.y, m_settings.iconIndex, IconSize::Large);
}

void CSectionGeneralPage::OnSelectIcon()
{
    if (IsLive() && CSelectIconDlg(&m_dialog, *GetVosk(), m_settings.iconIndex).DoModal() == IDOK && m_hWnd)
        Invalidate();
}

void CSectionGeneralPage::OnLimitSize()
{
    if (UpdateData() && m_settings.limits.maxPostingKilobytes == 0)
        ShowErrorBoxID(kZeroLimitText, IDS_PRODUCT_NAME, &m_dialog);
}

CSectionPurgePage::CSectionPurgePage(CTopicInfoDlg& dialog, SectionLimits& limits)
    : CSectionPage(dialog, IDD_SECTION_PURGE), m_limits(limits)
{
}

void CSectionPurgePage::DoDataExchange(CDataExchange& exchange)
{
    DDX_Limit(exchange, IDC_PURGE_INACTIVE, IDC_INACTIVE_AGE, m_limits.inactivePurgeDays);
    DDX_Limit(exchange, IDC_PURGE_BULLETINS, IDC_BULLETIN_AGE, m_limits.bulletinPurgeDays);
    if (exchange.IsSaving())
        m_limits.reserved = SectionLimits::kNone;
}
