/*
 * Hosts the viewer library's window in a frame and drives it by messages. CreateViewer makes that
 * window and subclasses one of its children, so this object receives the child's right-clicks and
 * commands while SendToViewer talks to the parent. View must come after CreateViewer, as it needs
 * both the window and the stored path. Searching runs through a modeless dialog, whose requests
 * arrive in WindowProc as a registered message and end in OnFindReplace.
 */
#include "client/files/viewer_display_wnd.h"

#include "client/base/command_ids.h"
#include "client/files/copy_file.h"
#include "client/files/document_dialogs.h"
#include "client/files/launch.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/popup_menu.h"

#include <utility>

using namespace ViewerCommand;

namespace {

// A command's own number has the long description, and the number after it the short label.
const CStringTable kStrings{
    {kNextMatch, "Go to the next word of the search"},
    {kNextMatch + 1, "Next Match"},
    {kClose + 1, "Close"},
    {kFind, "Find text in this file"},
    {kFind + 1, "Find..."},
    {kCopy, "Copy the selection and put it on the Clipboard"},
    {kCopy + 1, "Copy"},
    {kLaunch + 1, "Launch"},
    {kPreviousMatch, "Go to the previous word of the search"},
    {kPreviousMatch + 1, "Prev Match"},
};

constexpr size_t kDisplayChild = 2;

} // namespace

CViewerDisplayWnd::CViewerDisplayWnd()
{
    // Posted, not sent: this object is a member of the frame, so the frame must not be destroyed
    // while the handler is still running.
    AddCommand(kClose, [this] { ::PostMessage(m_frame, WM_CLOSE); });
    // Save As and Print are likewise bound to two numbers each, so that either source of the
    // command reaches the same handler.
    for (const UINT id : {kLaunch, Command::kLaunch})
        AddCommand(id, &CViewerDisplayWnd::OnLaunch);
    for (const UINT id : {Command::kSaveAs, ID_FILE_SAVE_AS})
        AddCommand(id, &CViewerDisplayWnd::OnSaveAs);
    for (const UINT id : {Command::kPrint, ID_FILE_PRINT})
        AddCommand(id, &CViewerDisplayWnd::OnPrint);
    AddCommand(kSelectAll, [this] { SendToViewer(ViewerMessage::kSelectAll); });
    AddCommand(kFind, &CViewerDisplayWnd::OnFind);
    AddCommand(kCopy, [this] { SendToViewer(ViewerMessage::kCopy); });
    AddCommand(kNextMatch, [this] { SendToViewer(ViewerMessage::kGoToMark, MarkStep::Next); });
    AddCommand(kPreviousMatch, [this] { SendToViewer(ViewerMessage::kGoToMark, MarkStep::Previous); });
}

bool CViewerDisplayWnd::CreateViewer(CWnd& frame, std::string path, std::string title, WPARAM options)
{
    m_path = std::move(path);
    m_title = std::move(title);
    m_frame = frame.GetSafeHwnd();
    const CSize size = frame.GetClientRect().Size();
    m_viewer = CreateWindow({.className = std::string(kViewerClass),
                             .text = {},
                             .style = WS_CHILD | WS_VISIBLE,
                             .cx = size.cx,
                             .cy = size.cy,
                             .parent = m_frame,
                             .id = AFX_IDW_PANE_FIRST});
    SendToViewer(ViewerMessage::kSetOptions, options);

    const CWnd* const viewer = FromHandle(m_viewer);
    const std::vector<HWND> children = viewer ? viewer->GetChildren() : std::vector<HWND>();
    // The display window is the third child, so there must be at least three. Otherwise the result
    // is false, as it is when the viewer window was not created.
    return children.size() > kDisplayChild && SubclassWindow(children[kDisplayChild]);
}

void CViewerDisplayWnd::CloseViewer()
{
    // The dialog sends its requests to this window, so it goes first. The file is closed while the
    // viewer can still receive messages, and the subclassing is undone last.
    if (m_findDialog)
        m_findDialog->DestroyWindow();
    SendToViewer(ViewerMessage::kCloseFile);
    UnsubclassWindow();
}

ViewResult CViewerDisplayWnd::View(ViewAs how) const
{
    // Passing the address of the member works because SendMessage returns only after the message
    // has been handled.
    return static_cast<ViewResult>(SendToViewer(ViewerMessage::kViewFile, how, ToParam(&m_path)));
}

ViewerDisplayInfo CViewerDisplayWnd::GetDisplayInfo() const
{
    ViewerDisplayInfo info;
    SendToViewer(ViewerMessage::kGetDisplayInfo, 0, ToParam(&info));
    return info;
}

void CViewerDisplayWnd::OnLaunch()
{
    // Copies, as the frame may close while the user is asked for a program.
    LaunchAndWatchFile(std::string(m_path), std::string(m_title));
}

void CViewerDisplayWnd::OnSaveAs()
{
    // Copied because messages are handled while the dialog is open, and the frame may close. After
    // DoModal only locals are used.
    const std::string path = m_path;
    CFileDialog dialog(GetSaveAsOptions(m_title), this);
    if (dialog.DoModal() == IDOK)
        CopyFileChecked(path, dialog.GetPathName());
}

void CViewerDisplayWnd::OnPrint()
{
    SendToViewer(ViewerMessage::kPrint, GetTopLevelWindow()->GetSafeHwnd());
}

LRESULT CViewerDisplayWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number is assigned at run time, so it is looked up once and compared here instead of
    // being a constant in a message table.
    static const UINT findMessage = RegisterWindowMessage(kFindMessageName);
    if (message != findMessage)
        return CWnd::WindowProc(message, wParam, lParam);
    OnFindReplace(*FromParam<const FindRequest>(lParam));
    return 0;
}

void CViewerDisplayWnd::OnRButtonDown(UINT, CPoint point)
{
    const DisplayType type = GetDisplayInfo().type;
    CPopupMenu menu;
    for (const UINT command : {kClose, kLaunch, Command::kSaveAs, Command::kPrint})
        AppendMenuCommand(command, true, menu);
    menu.AppendSeparator();
    // A picture or a drawing has no text to search, so Find is passed false for these two.
    AppendMenuCommand(kFind, type != DisplayType::Picture && type != DisplayType::Drawing, menu);
    AppendMenuCommand(kCopy, true, menu);
    if (m_offersMatches) {
        AppendMenuCommand(kNextMatch, true, menu);
        AppendMenuCommand(kPreviousMatch, true, menu);
    }
    TrackPopupMenuAt(menu, point, *this);
}

void CViewerDisplayWnd::OnFind()
{
    if (m_findDialog)
        m_findDialog->SetActiveWindow();
    else
        m_findDialog = CFindDialog::Open(*this, m_lastSearch.text);
}

void CViewerDisplayWnd::OnFindReplace(const FindRequest& request)
{
    if (request.terminating)
        return;

    ViewerSearch search{request.text, FindStart::Current, request.searchDown ? FindDirection::Down : FindDirection::Up,
                        request.matchCase};
    // Captures search by reference, so the later change of its start takes effect when this is
    // called again.
    const auto find = [&] { return FindResult{SendToViewer(ViewerMessage::kFind, 0, ToParam(&search))}; };
    // Only a different text or case setting starts a new search. Turning the direction round
    // continues the old one with kFindNext, and m_wrapped is kept.
    const bool isNew = search.text != m_lastSearch.text || search.matchCase != m_lastSearch.matchCase;
    m_lastSearch = search;
    m_wrapped = m_wrapped && !isNew;
    if ((isNew ? find() : FindResult{SendToViewer(ViewerMessage::kFindNext, search.direction)}) == FindResult::Found)
        return;

    // The message box below handles messages, so the window may be destroyed meanwhile. The
    // direction is copied as well, so that the request is not needed afterwards.
    const WeakRef<CViewerDisplayWnd> self = this;
    const bool down = request.searchDown;
    // The question is asked once per search. Searching down for a word: the first miss asks, and
    // OK searches again from the top. A later miss finds m_wrapped already true and goes straight
    // to the final message. Cancel also leaves it true.
    if (!std::exchange(m_wrapped, true)) {
        search.start = down ? FindStart::Top : FindStart::Bottom;
        const char question[] = "Find has reached the end of the document. Do you want to continue from the other end?";
        // The order matters: self is tested before find, which uses members. If the second search
        // fails too, control falls through to the final message.
        if (MessageBox(this, question, kProductName, MB_OKCANCEL) != IDOK || !self || find() == FindResult::Found)
            return;
    }
    MessageBox(this, down ? "No matches found.  End of file reached." : "No matches found.  Beginning of file reached.",
               kProductName);
}
