#include "client/app/main_frame.h"

#include "client/app/preferences_dlg.h"
#include "client/base/command_ids.h"
#include "client/base/file_cache.h"
#include "client/base/main_window.h"
#include "client/base/resources.h"
#include "client/connect/transport_registry.h"
#include "client/dialogs/user_directory_dlg.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/view/search_frame.h"
#include "client/view/track_frame.h"
#include "client/view/viewer.h"
#include "client/vosk/model/drafts.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/qb_mdi_child.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "common/client_envelope.h"
#include "platform/automation/dispatch.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/popup_menu.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/toolbar/tool_tip_bar.h"

#include <algorithm>

using namespace Command;

namespace {

/// wParam: a string's id. lParam: the text to show in its place, unless that is empty.
constexpr UINT WM_SHOW_NOTICE = WM_USER + 4;
constexpr UINT WM_FINISH_CLOSING = WM_USER + 5;

constexpr UINT kCloseTimer = 1;
constexpr int kClosePollMs = 120;

constexpr int kConfirmCloseAll = 32717;
constexpr int kConfirmCloseAllWithTransfers = 32719;

const CStringTable kStrings{
    {kConfirmCloseAll, "All open sessions will be closed."},
    {kConfirmCloseAllWithTransfers, "File transfer(s) are underway.  Are you sure you want to close all sessions?"},
};

// clang-format off
const CMenuResource kMenu{IDR_MAINFRAME, {
    {"&File", {
        {"Open &Session...", ID_FILE_OPEN},
        {"Pre&ferences...", kPreferences},
        kMenuSeparator,
        {"P&rint Setup...", ID_FILE_PRINT_SETUP},
        kMenuSeparator,
        {"E&xit", ID_APP_EXIT},
    }},
    {"&Help", {
        {"&Contents", kHelpContents},
        {"&Search...", kHelpSearch},
        kMenuSeparator,
        {"&Quick Reference", kQuickReference},
        {"&Tutorial", kTutorial},
        {"Su&pport Information", kSupportInformation},
        kMenuSeparator,
        {"&About Vantrell...", ID_APP_ABOUT},
    }},
}};

constexpr UINT kButtons[] = {
    kExplore, kTrack, kSearch, ID_SEPARATOR,
    kNewSubject, kReply, ID_SEPARATOR,
    kShowAll, kCollapseThread, kNewOnly, kNextNewMessage, ID_SEPARATOR,
    kMarkButton, kFyi, ID_SEPARATOR,
    kLaunch, kSaveAs, ID_SEPARATOR,
    kMap,
};
// clang-format on

constexpr UINT kPanes[] = {ID_SEPARATOR, ID_INDICATOR_SIZE, ID_INDICATOR_DATE};

constexpr uint16_t IDB_SMALL_BUTTONS = 28;
constexpr uint16_t IDB_LABELLED_BUTTONS = 203;
constexpr CSize kLabelledButtonSize{43, 31};
constexpr CSize kLabelledImageSize{35, 24};
constexpr int kTrackImage = 1;
constexpr int kLitTrackImage = 14;

bool IsTransferring(const CVosk* vosk)
{
    return vosk->GetConnection().GetTransferCount() > 0;
}

bool IsAnyVoskConnected()
{
    return std::ranges::any_of(GetOpenVosks(), [](const CVosk* vosk) { return vosk->GetViewCount() > 0; });
}

void ShowNotice(int stringId, const std::string* text)
{
    if (text && !text->empty())
        ShowErrorBox(*text);
    else
        ShowErrorBoxID(stringId);
}

} // namespace

CMainFrame::CMainFrame()
{
    AddCommand(kPreferences, &CMainFrame::OnPreferences);
    AddCommand(kCloseSession, &CMainFrame::OnCloseSession, [this](CCmdUI& ui) { ui.Enable(GetActiveVosk()); });
    AddCommand(kUserInfo, &CMainFrame::OnUserInfo, [this](CCmdUI& ui) { ui.Enable(GetActiveVosk()); });
    // The server lists no one to an outside user.
    AddCommand(kUserDirectory, &CMainFrame::OnUserDirectory, [this](CCmdUI& ui) {
        const CVosk* vosk = GetActiveVosk();
        const UserRef* own = vosk ? &vosk->GetConnection().GetOwnUser() : nullptr;
        ui.Enable(own && *own && !(*own)->IsOutsideUser());
    });
    AddCommand(kLabelledButtons, &CMainFrame::OnLabelledButtons);
    AddCommand(kStandardToolbar, [] {});

    // The window that one of these stands for answers first, when it is the active one.
    for (const UINT command : {kExplore, kTrack, kSearch})
        AddUpdate(command, [](CCmdUI& ui) { ui.SetRadio(false); });
    AddUpdate(kNewOnly, [this](CCmdUI& ui) { ui.SetCheck(GetActiveVosk() && GetActiveVosk()->IsNewOnly()); });

    SetVoskHost(this);
}

CMainFrame::~CMainFrame()
{
    DestroyWindow();
    SetVoskHost(nullptr);
    DeleteAllVosks();
    DeleteTransportRegistry();
}

int CMainFrame::OnCreate(const CREATESTRUCT& create)
{
    if (CMDIFrameWndTB::OnCreate(create) == -1)
        return -1;

    if (!m_statusBar.Create(*this) || !m_statusBar.SetIndicators(kPanes)) {
        DebugTrace("Failed to create status bar");
        return -1;
    }
    m_statusBar.SetFont(CResources::Get().GetFont());
    CreateToolBar(true);
    return 0;
}

void CMainFrame::CreateToolBar(bool labelled)
{
    m_labelledButtons = labelled;
    m_toolBar.reset();
    m_toolBar = std::make_unique<CToolTipBar>();
    VT_ASSERT(m_toolBar->Create(*this));
    if (labelled)
        m_toolBar->SetSizes(kLabelledButtonSize, kLabelledImageSize);
    m_toolBar->LoadBitmap(labelled ? IDB_LABELLED_BUTTONS : IDB_SMALL_BUTTONS);
    m_toolBar->SetButtons(kButtons);
    m_toolBar->SetShowTips(GetPreferences().showToolTips);
    ShowTrackActivity(m_trackActivity);
}

void CMainFrame::OnToolBarContextMenu(CDynToolBar&, CPoint point)
{
    CPopupMenu menu;
    AppendMenuCheckCommand(kLabelledButtons, m_labelledButtons, true, menu);
    TrackPopupMenuAt(menu, point, *this);
}

void CMainFrame::OnLabelledButtons()
{
    CreateToolBar(!m_labelledButtons);
    RecalcLayout();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetDeferredMessageId()) {
        FromParam<CDeferredMessage>(lParam)->Dispatch();
        return 0;
    }

    switch (message) {
    case WM_SHOW_NOTICE:
        ShowNotice(static_cast<int>(wParam), FromParam<const std::string>(lParam));
        return 0;
    case WM_FINISH_CLOSING:
        FinishClosing();
        return 0;
    case WM_TASK_EXITED:
        if (CFileCache* cache = CFileCache::Get())
            cache->OnTaskExited(static_cast<TaskId>(wParam));
        return 0;
    case WM_DRAFT_DISCONNECTED:
        if (auto* draft = dynamic_cast<CDraftWindow*>(FromHandle(static_cast<HWND>(wParam))))
            draft->SaveTextOnDisconnect();
        return 0;
    }
    return CMDIFrameWndTB::WindowProc(message, wParam, lParam);
}

CVosk* CMainFrame::GetActiveVosk() const
{
    const auto* child = dynamic_cast<const CQBMDIChild*>(MDIGetActive());
    return child ? child->GetVosk() : nullptr;
}

void CMainFrame::OnSetFocus(HWND previous)
{
    CMDIFrameWndTB::OnSetFocus(previous);
    if (CWnd* child = MDIGetActive(); child && !child->IsChild(GetFocus()))
        child->SetFocus();
}

void CMainFrame::OnActivate(bool active, HWND other, bool minimized)
{
    CMDIFrameWndTB::OnActivate(active, other, minimized);
    CWnd* child = MDIGetActive();
    if (active && !minimized && child && !child->IsIconic() && !child->IsChild(GetFocus()))
        child->SetFocus();
}

bool CMainFrame::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    if (const CVosk* vosk = GetActiveVosk(); vosk && vosk->IsBusy()) {
        SetCursor(IDC_VOSK_BUSY);
        return true;
    }
    return CMDIFrameWndTB::OnSetCursor(window, hitCode, mouseMessage);
}

void CMainFrame::OnSysColorChange()
{
    CResources::Get().ReloadBitmaps();
    PrefSettings settings = GetPreferences();
    settings.textColor = GetSysColor(COLOR_WINDOWTEXT);
    ApplyPreferences(settings);
    CMDIFrameWndTB::OnSysColorChange();

    // The section maps are no descendants, but windows of their own.
    for (const HWND handle : GetTopLevelWindows()) {
        const WeakRef<CWnd> window = FromHandle(handle);
        if (window && window->GetWindow(GW_OWNER) == this) {
            window->SendMessageToDescendants(WM_SYSCOLORCHANGE);
            window->SendMessage(WM_SYSCOLORCHANGE);
        }
    }
}

bool CMainFrame::OnCommandHelp(UINT)
{
    SendMessage(WM_COMMAND, kHelpOnWindow);
    return true;
}

void CMainFrame::OnPreferences()
{
    CPreferencesDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;

    ApplyPreferences(dialog.GetSettings());
    SavePreferences(dialog.GetSettings());
    m_toolBar->SetShowTips(dialog.GetSettings().showToolTips);
    SendMessage(WM_SYSCOLORCHANGE);
}

bool CMainFrame::Confirm(int questionId, UINT buttons)
{
    const int answer =
        MessageBox(this, LoadString(questionId), LoadString(IDS_PRODUCT_NAME), buttons | MB_ICONINFORMATION);
    return answer == IDYES || answer == IDOK;
}

void CMainFrame::OnUserInfo()
{
    if (CVosk* const vosk = GetActiveVosk(); vosk && vosk->GetConnection().GetOwnUser())
        CUserInfoDlg::Show(*this, *vosk, vosk->GetConnection().GetOwnUser());
}

void CMainFrame::OnUserDirectory()
{
    if (CVosk* const vosk = GetActiveVosk())
        CUserDirectoryDlg(this, *vosk).DoModal();
}

void CMainFrame::OnCloseSession()
{
    const WeakRef<CVosk> vosk = GetActiveVosk();
    if (!VT_ASSERT(vosk))
        return;
    if (IsTransferring(vosk.Get()) && !Confirm(kConfirmCloseWithTransfers, MB_YESNOCANCEL))
        return;
    if (!vosk)
        return;
    CVosk* const session[] = {vosk.Get()};
    if (EndSessions(this, session, DraftPolicy::Ask) && vosk)
        vosk->CloseWindows();
}

bool CMainFrame::ConfirmClose()
{
    if (!IsAnyVoskConnected())
        return true;
    return std::ranges::any_of(GetOpenVosks(), IsTransferring) ? Confirm(kConfirmCloseAllWithTransfers, MB_YESNOCANCEL)
                                                               : Confirm(kConfirmCloseAll, MB_OKCANCEL);
}

void CMainFrame::OnClose()
{
    if (ConfirmClose())
        CloseAllAndSave(DraftPolicy::Ask);
}

bool CMainFrame::OnQueryEndSession()
{
    // The desktop ends the program later, where nothing can be asked any more, so the drafts are asked about now.
    return ConfirmClose() && ConfirmDiscardingDrafts(this, GetOpenVosks());
}

bool CMainFrame::CloseAllAndSave(DraftPolicy drafts)
{
    if (!CloseAllVosks(this, drafts))
        return false;
    SaveWindowPlacement(*this, kPlacementKey);
    // The dialogs and waits of the Vosks end first.
    PostMessage(WM_FINISH_CLOSING);
    return true;
}

void CMainFrame::FinishClosing()
{
    // Out of sight, the program stays for as long as a script holds one of its objects.
    const bool isInUse = !AfxOleCanExitApp();
    if (isInUse)
        ShowWindow(SW_HIDE);

    // A wait that is still on the stack would return into a view that has gone.
    if (isInUse || std::ranges::any_of(GetOpenVosks(), [](const CVosk* vosk) { return vosk->GetModalWaitCount() > 0; }))
        SetTimer(kCloseTimer, kClosePollMs);
    else
        DestroyWindow();
}

void CMainFrame::OnTimer(UINT id)
{
    if (id == kCloseTimer)
        FinishClosing();
    else
        CMDIFrameWndTB::OnTimer(id);
}

void CMainFrame::PostNotice(uint16_t stringId, std::string text)
{
    PostOwnedMessage(m_hWnd, WM_SHOW_NOTICE, stringId, std::make_shared<std::string>(std::move(text)));
}

void CMainFrame::UpdateCommandStates()
{
    if (m_toolBar)
        m_toolBar->OnUpdateCmdUI(*this, true);
}

void CMainFrame::ShowTrackActivity(bool active)
{
    m_trackActivity = active;
    if (!m_toolBar)
        return;
    const int index = m_toolBar->CommandToIndex(kTrack);
    m_toolBar->SetButtonInfo(index, kTrack, m_toolBar->GetButtonInfo(index).style,
                             active ? kLitTrackImage : kTrackImage);
}

void CMainFrame::OpenViewer(CVosk& vosk)
{
    CQuorblineViewer::OpenViewer(vosk.GetConnection());
}

CVoskWindow* CMainFrame::CreateTrackWindow(CVosk& vosk)
{
    return CTrackFrame::Open(vosk);
}

CVoskSearchWindow* CMainFrame::CreateSearchWindow(CVosk& vosk)
{
    return CSearchFrame::Open(vosk);
}
