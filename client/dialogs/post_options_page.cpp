/*
 * Offers the options of a new posting, enabled by what the section's policies and the user's
 * rights allow. The page keeps no copy of the check boxes: IsAnonymous and PostsAsBulletin read
 * them from the window when asked. Ticking the bulletin box takes the track level from the compose
 * dialog, and clearing it gives the level back.
 */
#include "client/dialogs/post_options_page.h"

#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/compose_layout.h"
#include "client/vosk/model/section.h"

namespace {

constexpr UINT IDC_ANONYMOUS = 2025;
constexpr UINT IDC_ACCEPT_REPLIES = 2073;
constexpr UINT IDC_BULLETIN = 2075;

// clang-format off
const CDialogTemplate kOptionsPage{IDD_POST_OPTIONS_PAGE, kComposePageAt, kComposePageSize, {
    CheckBox(IDC_ANONYMOUS, "&Anonymous", 7, 7, 100),
    CheckBox(IDC_BULLETIN, "Post as &Bulletin", 7, 21, 100),
    CheckBox(IDC_ACCEPT_REPLIES, "Accept &replies", 19, 35, 88).Disabled(),
}};
// clang-format on

bool Allows(const CSection* section, SectionPolicy policy)
{
    // Without a section nothing is allowed. The right to bypass policies stands in for any policy
    // that the section lacks.
    return section && (section->GetPolicies().Has(policy) || section->GetRights().Has(SectionRight::BypassPolicies));
}

} // namespace

CPostOptionsPage::CPostOptionsPage(CComposeDlg& dialog) : m_dialog(dialog)
{
    AddCommand(IDC_BULLETIN, &CPostOptionsPage::OnBulletinClicked);
}

bool CPostOptionsPage::IsAnonymous() const
{
    // The page may not have a window yet, and then there is no button to ask.
    return m_hWnd && IsDlgButtonChecked(IDC_ANONYMOUS);
}

bool CPostOptionsPage::PostsAsBulletin() const
{
    return m_hWnd && IsDlgButtonChecked(IDC_BULLETIN);
}

bool CPostOptionsPage::OnInitDialog()
{
    CPolyChild::OnInitDialog();
    const CSection* const section = m_dialog.GetSection();
    GetControl(IDC_ANONYMOUS).EnableWindow(Allows(section, SectionPolicy::AllowAnonymous));
    // The right to bypass policies does not help here when MayPostBulletin says no.
    GetControl(IDC_BULLETIN).EnableWindow(Allows(section, SectionPolicy::AllowBulletins) && m_dialog.MayPostBulletin());
    if (CWnd* const first = GetFirstTabStop())
        first->SetFocus();
    // False tells the dialog manager that the focus has been set here, so that it does not set it
    // again.
    return false;
}

void CPostOptionsPage::OnBulletinClicked()
{
    // The exchange empties m_savedLevel, so a level that was taken is given back once. Clearing
    // the box with nothing saved changes nothing.
    if (PostsAsBulletin())
        m_savedLevel = m_dialog.TakeTrackLevel();
    else if (const std::optional<TrackLevel> level = std::exchange(m_savedLevel, std::nullopt))
        m_dialog.RestoreTrackLevel(*level);
}
