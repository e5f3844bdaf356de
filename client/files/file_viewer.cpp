/*
 * Shows a file in an MDI child window through the viewer library, and settles what becomes of one
 * that the library cannot show. Open makes the window and its viewer, then has ViewFile try the
 * detected type and, if there is no viewer for it, plain text or a hex dump. Only a file that was
 * shown gets its full menu and is presented. False from Open tells the caller to hand the file to
 * its own program. Prompts on the way pump messages, so the window and the main frame are looked
 * at again after them.
 */
#include "client/files/file_viewer.h"

#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/base/search_expr.h"
#include "client/base/word_automaton.h"
#include "client/files/file_messages.h"
#include "client/files/launch.h"
#include "client/files/viewer_library.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/system/file_handlers.h"
#include "platform/system/paths.h"
#include "platform/window/help.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/popup_menu.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

/// In an outline this id closes a thread.
constexpr UINT kCloseViewer = Command::kCollapseThread;

// The ids that the window passes on to the viewer as menu commands. A single id is a range with
// equal ends.
constexpr struct {
    UINT first;
    UINT last;
} kLibraryCommands[] = {{5100, 5100}, {5200, 5200}, {5300, 5300}, {6001, 6030}, {6101, 6102}};

const CStringTable kStrings{{IDR_FILE_VIEWER, "View "}};

// clang-format off
const CMenuResource kMenu{IDR_FILE_VIEWER, {
    {"&File", {
        {"&Open", Command::kLaunch},
        {"Save &As...", ID_FILE_SAVE_AS},
        kMenuSeparator,
        {"&Print...", ID_FILE_PRINT},
        {"P&rint Setup...", ID_FILE_PRINT_SETUP},
        kMenuSeparator,
        {"Open &Session...", ID_FILE_OPEN},
        {"Pre&ferences...", Command::kPreferences},
        kMenuSeparator,
        {"E&xit", ID_APP_EXIT},
    }},
    {"&Edit", {
        {"&Copy", ViewerCommand::kCopy},
        {"&Select All", ViewerCommand::kSelectAll},
        kMenuSeparator,
        {"&Find", ViewerCommand::kFind},
    }},
}};

const CAcceleratorTable kAccelerators{IDR_FILE_VIEWER, {
    {FCONTROL, 'A', ViewerCommand::kSelectAll},
    {FCONTROL, 'C', ViewerCommand::kCopy},
    {FCONTROL, VK_INSERT, ViewerCommand::kCopy},
    {FCONTROL, 'F', ViewerCommand::kFind},
    {FCONTROL, 'P', ID_FILE_PRINT},
}};
// clang-format on

/// That of a Vosk's windows, whose Window and Help popups the viewer shows as well.
constexpr UINT kVoskMenu = 3;
// Right behind File and Edit, which have positions 0 and 1.
constexpr int kLibraryMenuPosition = 2;
constexpr WPARAM kViewerOptions = 0xE011;
constexpr size_t kTextSampleLength = 30000;

bool IsTextCharacter(char character)
{
    // Without the cast, a byte such as 0xE9 would be negative where char is signed, and accented
    // letters would count as control characters.
    const bool isControl = static_cast<unsigned char>(character) < ' ' || character == '\x7F';
    return !isControl || std::string_view("\t\n\r\x1A").find(character) != std::string_view::npos;
}

bool IsTextFile(const std::string& path)
{
    CFile file;
    if (file.Open(path, FileMode::Read) != FileError::None) {
        ShowErrorBoxID(IDS_FILE_NOT_OPENED);
        return false;
    }
    std::string sample(kTextSampleLength, '\0');
    try {
        sample.resize(file.Read(sample.data(), sample.size()));
    } catch (const CFileException&) {
        ShowErrorBoxID(IDS_FILE_NOT_READ);
        return false;
    }
    // Only the first 30000 bytes are judged, so binary data further on goes unnoticed. An empty
    // file counts as text.
    return std::ranges::all_of(sample, IsTextCharacter);
}

bool IsProgramName(std::string_view title)
{
    const std::string extension = GetExtensionOf(title);
    return EqualsNoCase(extension, ".exe") || EqualsNoCase(extension, ".com");
}

} // namespace

bool CFileViewer::OpenFile(const std::string& path, const std::string& title, bool markMatches)
{
    return Open(path, title, markMatches, false);
}

bool CFileViewer::Open(const std::string& path, const std::string& title, bool markMatches, bool isTemporary)
{
    if (!GetMainFrame() || !LoadViewerLibrary())
        return false;
    const WeakRef<CFileViewer> viewer = MakeSelfOwned<CFileViewer>(path, isTemporary);
    if (!viewer->LoadFrame(IDR_FILE_VIEWER))
        return false;

    const WPARAM options = kViewerOptions | (markMatches ? kViewerAsksForHighlights : 0);
    const Outcome outcome =
        viewer->m_display.CreateViewer(*viewer, path, title, options) ? viewer->ViewFile() : Outcome::NotShown;
    // One of them went while a prompt was up. True keeps the caller from launching the file after
    // all.
    if (!viewer || !GetMainFrame())
        return true;
    if (outcome == Outcome::Shown) {
        viewer->Present(*GetMainFrame());
        return true;
    }

    // Its program will need the file.
    viewer->m_isTemporary = isTemporary && outcome == Outcome::Declined;
    viewer->DestroyWindow();
    // A user who declined wants nothing opened, so that counts as dealt with, while NotShown sends
    // the caller to the file's program.
    return outcome == Outcome::Declined;
}

CFileViewer::CFileViewer(std::string path, bool isTemporary) : m_path(std::move(path)), m_isTemporary(isTemporary)
{
    // Held for the life of the window, so that the cache does not drop the file to make room while
    // it is on show.
    CFileCache::Get()->LockFile(m_path);

    AddCommand(
        Command::kHelpOnWindow, [] { WinHelp(HELP_CONTEXT, IDR_FILE_VIEWER); },
        [](CCmdUI& ui) { ui.SetText("Help for &Viewing Files\tF1"); });
    AddCommand(kCloseViewer, [this] { PostMessage(WM_CLOSE); });
    for (const auto& [first, last] : kLibraryCommands) {
        AddCommandRange(first, last, [this](UINT id) {
            m_display.SendToViewer(ViewerMessage::kMenuCommand, id);
            SetWindowText(LoadString(IDR_FILE_VIEWER) + m_display.GetTitle() + GetTypeText());
        });
    }
}

CFileViewer::~CFileViewer()
{
    // The flag is read only now, which lets Open clear it for a file that another program is about
    // to use.
    if (m_isTemporary)
        DeleteFileReporting(m_path, true, false);
    else if (CFileCache* const cache = CFileCache::Get())
        cache->UnlockFile(m_path);
}

/// The frame may be gone afterwards.
CFileViewer::Outcome CFileViewer::ViewFile()
{
    const WeakRef<CFileViewer> self = this;
    ViewResult result = m_display.View(ViewAs::Detected);
    if (result == ViewResult::NoViewer) {
        // Copied because the error boxes and the question below may take the window, and m_path
        // with it.
        const std::string path = m_path;
        const bool isProgram = IsProgramName(m_display.GetTitle()) || IsRunnableFile(path);
        const bool isText = IsTextFile(path);
        // A binary file that is no program goes to its associated program if there is one, and
        // otherwise the user is asked. An .exe with binary content skips the question and is
        // dumped in hex, while a .com file that holds only text is shown as text.
        if (!isText && !isProgram) {
            if (!FindOpenCommand(path).empty())
                return Outcome::NotShown;
            const char question[] =
                "There is no viewer for this file and the associated application is not available.  "
                "Do you want to open a text file viewer?";
            if (MessageBox(GetMainFrame(), question, kProductName, MB_OKCANCEL) != IDOK)
                return Outcome::Declined;
        }
        if (!self)
            return Outcome::Declined;
        result = m_display.View(isProgram && !isText ? ViewAs::HexDump : ViewAs::Text);
    }
    if (result == ViewResult::Shown)
        return Outcome::Shown;
    ReportViewerError(result);
    return Outcome::NotShown;
}

void CFileViewer::Present(CMDIFrameWnd& mainFrame)
{
    SetWindowText(LoadString(IDR_FILE_VIEWER) + m_display.GetTitle() + GetTypeText());
    // Done before the window is shown, as the main frame takes over the menu of the child that
    // becomes active.
    CompleteMenu();
    RecalcLayout();
    ShowMDIChild(*this, mainFrame);
    if (m_display.OffersMatches())
        m_display.SendToViewer(ViewerMessage::kGoToMark, MarkStep::First);
}

/// The main frame shows the menu of whichever child is active, so this is done once.
void CFileViewer::CompleteMenu()
{
    CMenu menu = GetMenu();
    CMenu voskMenu;
    voskMenu.LoadMenu(kVoskMenu);
    for (const MenuItem& item : voskMenu.GetItems()) {
        // Appended at the end, so the library's popup, put in at position 2 later, pushes these
        // two to the right: File, Edit, the library's, Window, Help.
        if (item.text == "&Window" || item.text == "&Help")
            menu.InsertPopup(static_cast<int>(menu.GetItems().size()), item.text, item.popup);
    }

    ViewerDisplayInfo info = m_display.GetDisplayInfo();
    if (info.menu.IsNull())
        return;
    // The match commands go into the library's own popup, so a viewer without one does not get
    // them.
    if (m_display.OffersMatches()) {
        info.menu.AppendSeparator();
        AppendMenuCommand(ViewerCommand::kNextMatch, true, info.menu);
        AppendMenuCommand(ViewerCommand::kPreviousMatch, true, info.menu);
    }
    menu.InsertPopup(kLibraryMenuPosition, '&' + info.menuTitle, info.menu);
}

std::string CFileViewer::GetTypeText() const
{
    ViewerFileInfo info;
    // Adds the format to the title, as in "View notes.txt (ASCII) ", or nothing if the viewer does
    // not answer.
    return m_display.SendToViewer(ViewerMessage::kGetFileInfo, 0, ToParam(&info)) ? " (" + info.formatName + ") " : "";
}

bool CFileViewer::OnCmdMsg(const CommandMessage& command)
{
    // The display goes first, and what it leaves comes to the commands added in the constructor.
    return m_display.OnCmdMsg(command) || CQBMDIChild::OnCmdMsg(command);
}

LRESULT CFileViewer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ViewerNotice::kHighlightRequest:
        OnHighlightRequest(*FromParam<const ViewerTextChunk>(lParam));
        return 0;
    case ViewerNotice::kViewEmbeddedFile:
        OnViewEmbeddedFile(*FromParam<const ViewerEmbeddedFile>(lParam));
        return 0;
    case ViewerNotice::kAnnotationEvent:
        MessageBox(this, "Unexpected msg from SCC, msg = sccvw_annotationevent", "Warning");
        return 0;
    default:
        return CQBMDIChild::WindowProc(message, wParam, lParam);
    }
}

void CFileViewer::OnDestroy()
{
    // Closed while the window that holds the viewer still exists.
    m_display.CloseViewer();
    CQBMDIChild::OnDestroy();
}

void CFileViewer::OnHighlightRequest(const ViewerTextChunk& chunk)
{
    // The library asks once for each chunk of a long text, so the terms are compiled for the search, not here.
    for (const auto& [offset, length] : GetLastSearchTerms().FindMatches(chunk.text)) {
        // The end is one past the last character: a match of 5 at offset 12 is marked from 12 to
        // 17. Offsets count from the start of the chunk, hence its id.
        const ViewerMark mark{chunk.id, offset, offset + length};
        m_display.SendToViewer(ViewerMessage::kAddMark, 1, ToParam(&mark));
    }
    // Outside the loop, so the match commands are offered even if this chunk has no match.
    m_display.OfferMatches();
}

// Takes a copy of the notice, as Open may pump messages before the path and name are used again.
// The new window owns the extracted file and deletes it at its end, unless it could not be shown
// and goes to the shell.
void CFileViewer::OnViewEmbeddedFile(ViewerEmbeddedFile file)
{
    if (!Open(file.path, file.name, false, true))
        ShellOpenFile(file.path, file.name);
}
