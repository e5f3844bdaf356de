/*
 * The common base of the windows that show a Vosk, with their shared menu, accelerators and title.
 * Each frame holds a view reference on its Vosk from construction to destruction. Closing goes
 * through a question to the user and then a wait driven by a timer. The commands that open the
 * Explore, Track and Search windows are handled here, so they work the same from each of these
 * frames.
 */
#include "client/view/vosk_frame.h"

#include "client/base/command_ids.h"
#include "client/base/resources.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/controls/edit.h"
#include "platform/core/string_table.h"
#include "platform/frames/accelerators.h"
#include "platform/window/help.h"
#include "platform/window/message_loop.h"

using namespace Command;

namespace {

// clang-format off
const CMenuResource kMenu{IDR_VIEWER, {
    {"&File", {
        {"&Open\tCtrl+O", kLaunch},
        {"&View\tCtrl+W", kView},
        {"Save &As...\tCtrl+S", kSaveAs},
        kMenuSeparator,
        {"A&dd to Folder...", kAddFile},
        {"&Update...\tCtrl+U", kUpdate},
        {"&Lock", kLock},
        {"U&nlock...", kUnlock},
        {"&Transfer Status", kTransferStatus},
        kMenuSeparator,
        {"&Print...\tCtrl+P", ID_FILE_PRINT},
        {"P&rint Setup...", ID_FILE_PRINT_SETUP},
        kMenuSeparator,
        {"Send As &Mail...", kSendAsMail},
        kMenuSeparator,
        {"Open &Session...", ID_FILE_OPEN},
        {"&Close Session", kCloseSession},
        {"Pre&ferences...", kPreferences},
        kMenuSeparator,
        {"Us&er Info...", kUserInfo},
        {"User D&irectory...", kUserDirectory},
        kMenuSeparator,
        {"E&xit", ID_APP_EXIT},
    }},
    {"&Edit", {
        {"&Copy\tCtrl+C", ID_EDIT_COPY},
        {"&Paste\tCtrl+V", ID_EDIT_PASTE},
    }},
    {"&Section", {
        {"&New Subsection...", kNewSubsection},
        {"Mana&ge...", kManageSection},
        {"&Delete", kDeleteSection},
        kMenuSeparator,
        {"&Map\tCtrl+M", kMap},
        {"&Permissions...", kPermissions},
        kMenuSeparator,
        {"M&ark\tAlt+K", kMarkSection},
        {"&Clear Jewels\tCtrl+*", kClearJewels},
    }},
    {"&Item", {
        {"&Reply...\tCtrl+R", kReply},
        {"&New Subject...\tCtrl+N", kNewSubject},
        {"New Fo&lder...", kNewFolder},
        {"&Delete", kDelete},
        {"Dr&op", kDrop},
        kMenuSeparator,
        {"&Info...\tCtrl+G", kInfo},
        {"&Mark\tCtrl+K", kMark},
        {"&FYI...\tCtrl+Y", kFyi},
    }},
    {"&Window", {
        {"&Cascade", ID_WINDOW_CASCADE},
        {"&Tile", ID_WINDOW_TILE_HORZ},
        {"&Arrange Icons", ID_WINDOW_ARRANGE},
        kMenuSeparator,
        {"&Explore\tCtrl+E", kExplore},
        {"Trac&k\tCtrl+T", kTrack},
        {"&Search\tF3", kSearch},
    }},
    {"&Help", {
        {"on", kHelpOnWindow},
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

// The star of "Ctrl+*" is typed differently by keyboard, so Clear Jewels has three entries: 8 with
// and without Shift, and the multiply key of the number pad.
const CAcceleratorTable kAccelerators{IDR_VIEWER, {
    {FCONTROL, '8', kClearJewels},
    {FCONTROL | FSHIFT, '8', kClearJewels},
    {FCONTROL, VK_MULTIPLY, kClearJewels},
    {FCONTROL, 'C', ID_EDIT_COPY},
    {FCONTROL, 'E', kExplore},
    {FCONTROL, 'G', kInfo},
    {FALT, 'G', kGoTo},
    {FCONTROL, 'K', kMark},
    {FALT, 'K', kMarkSection},
    {FCONTROL, 'M', kMap},
    {FCONTROL, 'N', kNewSubject},
    {FCONTROL, 'O', kLaunch},
    {FCONTROL, 'P', ID_FILE_PRINT},
    {FCONTROL, 'R', kReply},
    {FALT, 'R', kDrop},
    {FCONTROL, 'S', kSaveAs},
    {FCONTROL, 'T', kTrack},
    {FCONTROL, 'U', kUpdate},
    {FCONTROL, 'V', ID_EDIT_PASTE},
    {FCONTROL, 'W', kView},
    {FCONTROL, 'Y', kFyi},
    {0, VK_ADD, kShowAll},
    {0, VK_SUBTRACT, kCollapseThread},
    {0, VK_F1, kHelpOnWindow},
    {0, VK_F3, kSearch},
    {FCONTROL, VK_F11, kReservedF11},
    {FCONTROL, VK_F12, kReservedF12},
}};
// clang-format on

/// Who is logged in where, so that the windows of two sessions can be told apart: "Ann Lee on Sample server".
std::string DescribeSession(const CClientConnection& connection)
{
    const UserRef& user = connection.GetOwnUser();
    const std::string name = user ? user->GetName().Format(NameStyle::FirstAndLast) : std::string();
    const std::string& server = connection.GetServerName();
    // With one part missing the sum is just the other part, without " on ". With both missing it
    // is empty, and PreCreateWindow then leaves the title as it is.
    if (name.empty() || server.empty())
        return name + server;
    return name + " on " + server;
}

} // namespace

CVoskFrame::CVoskFrame(CVosk& vosk, UINT ownCommand, UINT helpContext) : m_vosk(&vosk), m_helpContext(helpContext)
{
    // Matched by ReleaseView in the destructor.
    vosk.AddViewRef();

    AddWindowCommand(kExplore, [](CVosk& own) { own.ShowExplorer(); });
    AddWindowCommand(kTrack, [](CVosk& own) { own.ShowTrackWindow(); });
    AddWindowCommand(kSearch, [](CVosk& own) { own.ShowSearchWindow(); });
    // The window's own entry in the Window menu is enabled and carries the radio mark, which shows
    // the user which of these windows is active.
    AddUpdate(ownCommand, [](CCmdUI& ui) {
        ui.Enable();
        ui.SetRadio();
    });
    // The Help menu is shared, so its first item holds only the placeholder "on". The number of
    // the help context is also that of its string: 80 in the viewer gives "Help for &Explore".
    AddCommand(
        kHelpOnWindow, [this] { OnCommandHelp(m_helpContext); },
        [this](CCmdUI& ui) { ui.SetText(LoadString(static_cast<int>(m_helpContext))); });
}

CVoskFrame::~CVoskFrame()
{
    // The reference is weak, so the Vosk may be gone before the frame. There is then nothing to
    // release.
    if (m_vosk)
        m_vosk->ReleaseView();
}

void CVoskFrame::AddWindowCommand(UINT command, void (*show)(CVosk&))
{
    // A window that opened now would miss the Vosk's request to close, and keep it alive.
    AddCommand(command, [this, show] {
        if (m_vosk && !m_vosk->IsClosing())
            show(*m_vosk);
    });
}

bool CVoskFrame::PreCreateWindow(CREATESTRUCT& create)
{
    // For the user Ann Lee on Sample server this adds " - Ann Lee on Sample server" to the title.
    // It has to happen before the base class call, which gets the finished text.
    const std::string session = m_vosk ? DescribeSession(m_vosk->GetConnection()) : std::string();
    if (!session.empty())
        create.text += " - " + session;
    return CQBMDIChild::PreCreateWindow(create);
}

bool CVoskFrame::OnCreateClient(const CREATESTRUCT&)
{
    CMenu menu;
    menu.LoadMenu(IDR_VIEWER);
    SetMenu(menu);
    return LoadAccelTable(IDR_VIEWER);
}

bool CVoskFrame::PreTranslateMessage(MSG& message)
{
    // Copy and Paste are accelerators of the frame, which would turn the keys into commands even
    // while the user types in an edit control. For these two commands in an edit control the
    // message is dispatched directly, so the control copies or pastes its own text. All other keys
    // take the usual way.
    const UINT command = FindAcceleratorCommand(kAccelerators.GetEntries(), message);
    const CWnd* target = FromHandle(message.hwnd);
    if ((command != ID_EDIT_COPY && command != ID_EDIT_PASTE) || !target || target->GetClassName() != kEditClass)
        return CQBMDIChild::PreTranslateMessage(message);

    // Needed before the dispatch, because it posts the WM_CHAR on which an edit control acts for
    // Ctrl+C and Ctrl+V.
    TranslateMessage(message);
    DispatchMessage(message);
    // Tells the message loop that the message has been dealt with, so it is not dispatched twice.
    return true;
}

void CVoskFrame::OnClose()
{
    // A refusal leaves the window open. Without a Vosk there is nothing to ask, and the wait
    // starts at once.
    const WeakRef<CVosk> vosk = m_vosk;
    // The last view ends its session there. The session may be lost, and this window with it, while the question is up.
    if ((vosk && !vosk->ConfirmClose(this)) || !IsWindow(m_hWnd))
        return;
    // The window is not destroyed here. The wait goes on in OnTimer, which passes its ticks to
    // m_closeWait.
    CCloseWait::Start(*this);
}

void CVoskFrame::OnTimer(UINT id)
{
    // The Vosk is looked up at each tick and may be null by then. Other timers belong to the base
    // class.
    if (id == CCloseWait::kTimerId)
        m_closeWait.OnTick(*this, m_vosk.Get());
    else
        CQBMDIChild::OnTimer(id);
}

bool CVoskFrame::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    // While the Vosk is busy, its cursor replaces the usual one over the whole frame. Returning
    // true ends the handling of WM_SETCURSOR, so that no other cursor is set after it.
    if (!m_vosk || !m_vosk->IsBusy())
        return CQBMDIChild::OnSetCursor(window, hitCode, mouseMessage);
    SetCursor(IDC_VOSK_BUSY);
    return true;
}

bool CVoskFrame::OnCommandHelp(UINT)
{
    // The context passed in is ignored: help opens at the topic given to the constructor.
    WinHelp(HELP_CONTEXT, m_helpContext);
    return true;
}
