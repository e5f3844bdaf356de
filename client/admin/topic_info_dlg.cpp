#include "client/admin/topic_info_dlg.h"

#include "client/base/busy_cursor.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

namespace {

/// Also the string of the tabs' labels.
constexpr UINT IDD_SECTION_MANAGER = 123;

const CStringTable kStrings{
    {IDD_SECTION_MANAGER, "  General  |  Security |  Purge  |  Publish  | Subscribe  | "},
    {IDS_NEW_SUBSECTION, "New Subsection"},
};

// clang-format off
const CDialogTemplate kSectionManagerDialog{IDD_SECTION_MANAGER, "Section Manager", {375, 198}, {
    OkButton(318, 7), CancelButton(318, 25), HelpButton(318, 43),
}};
// clang-format on

} // namespace

CTopicInfoDlg::CTopicInfoDlg(CVosk& vosk, CSection& section)
    : CTopicInfoDlg(vosk, &section, dynamic_cast<CSection*>(section.GetParentItem()))
{
    m_settings = SectionSettings::Of(section);
}

CTopicInfoDlg::CTopicInfoDlg(CVosk& vosk, CSection* section, CSection* parentSection)
    : CVoskListener(vosk), m_section(section), m_parentSection(parentSection)
{
}

void CTopicInfoDlg::Run(CWnd* parent)
{
    if (!GetListenedVosk() || GetListenedVosk()->IsClosing())
        return;
    Create(IDD_SECTION_MANAGER, parent, true);
    if (m_accepted && GetListenedVosk()) {
        const CBusyCursor busy;
        Apply();
    }
}

void CTopicInfoDlg::OnOK()
{
    for (int index = kGeneralTab; index <= kSubscribeTab; ++index) {
        CSectionPage& page = *FindPage(index);
        if (!page.GetSafeHwnd() || page.Accept())
            continue;
        if (m_hWnd)
            SelectPage(index);
        return;
    }
    // A page's question may have outlasted the dialog.
    m_accepted = m_hWnd != kNoWindow;
    EndParent();
}

void CTopicInfoDlg::OnVoskClosing(CloseReason)
{
    if (m_hWnd)
        PostMessage(WM_COMMAND, IDCANCEL);
}

void CTopicInfoDlg::Apply()
{
    if (m_section)
        m_publish.Send(m_section->GetId());
    if (!m_section || !GetListenedVosk())
        return;

    const ItemId id = m_section->GetId();
    m_settings.ApplyTo(*m_section);
    GetListenedVosk()->GetConnection().StoreItem(*m_section);
    m_security.Send(id);
}

CPolyChild* CTopicInfoDlg::MakePage(int index)
{
    CSectionPage* const page = FindPage(index);
    return VT_ASSERT(page) ? page->Open() : nullptr;
}

CSectionPage* CTopicInfoDlg::FindPage(int index)
{
    CSectionPage* const pages[] = {&m_general, &m_security, &m_purge, &m_publish, &GetSubscribePage()};
    return index < std::ssize(pages) ? pages[index] : nullptr;
}

CNewTopicDlg::CNewTopicDlg(CVosk& vosk, CSection& parentSection) : CTopicInfoDlg(vosk, nullptr, &parentSection)
{
    m_security.StartWithCreator(*vosk.GetConnection().GetOwnUser());
}

bool CNewTopicDlg::OnInitDialog()
{
    SetWindowText(LoadString(IDS_NEW_SUBSECTION));
    return CTopicInfoDlg::OnInitDialog();
}

void CNewTopicDlg::Apply()
{
    auto section = std::make_unique<CSection>();
    m_settings.ApplyTo(*section);
    // The server's confirmation carries no rights.
    section->SetRights(kAllSectionRights);
    if (!GetParentSection() ||
        !GetListenedVosk()->AddItem(GetParentSection(), std::move(section), {}, {}, WaitMode::Wait))
        return;

    const ItemId id = GetLastAddedItemId();
    m_security.Send(id);
    m_subscribeTo.Send(id, m_settings.name);
    m_publish.Send(id);
}

void ShowTopicInfo(CWnd* parent, CVosk& vosk, CSection& section)
{
    const WeakRef<CWnd> owner = parent;
    const WeakRef<CVosk> open = &vosk;
    const WeakRef<CSection> alive = &section;
    if (vosk.FetchItem(section) && open && alive)
        CTopicInfoDlg(vosk, section).Run(owner.Get());
}

void ShowNewTopic(CWnd* parent, CVosk& vosk, CSection& parentSection)
{
    CNewTopicDlg(vosk, parentSection).Run(parent);
}
