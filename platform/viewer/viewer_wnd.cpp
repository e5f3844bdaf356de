// The file viewer library: a window that shows texts, hex dumps and pictures.

#include "platform/controls/scroll_bar.h"
#include "platform/core/text.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/picture_files.h"
#include "platform/drawing/printing.h"
#include "platform/system/file.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "platform/viewer/display_wnd.h"
#include "platform/viewer/picture_display.h"
#include "platform/viewer/text_display.h"
#include "platform/window/metrics.h"

namespace {

constexpr char kDisplayClass[] = "VTDISPLAY";
constexpr UINT kShowAsText = 6001;
constexpr UINT kShowAsHexDump = 6002;
constexpr size_t kChunkLength = 30000;
/// In pixels of the screen.
constexpr int kPageMargin = 48;

class CViewerWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;
    void OnSetFocus(HWND) override { m_window->SetFocus(); }
    void OnHScroll(ScrollCode code, int position, HWND) override { m_window->Scroll(SB_HORZ, code, position); }
    void OnVScroll(ScrollCode code, int position, HWND) override { m_window->Scroll(SB_VERT, code, position); }

private:
    LRESULT OnTextMessage(CTextDisplay& text, UINT message, WPARAM wParam, LPARAM lParam);
    ViewResult ViewFile(const std::string& path, ViewAs how);
    void CloseFile();
    ViewResult ShowPicture();
    void ShowText();
    void ShowHexDump();
    void Show(std::unique_ptr<CDisplay> display, DisplayType type, std::string formatName);
    void GetDisplayInfo(ViewerDisplayInfo& info) const;
    FindResult Find(CTextDisplay& text);
    void Print(CWnd* owner);

    std::string m_name;
    std::string m_contents;
    std::string m_formatName;
    DisplayType m_type = DisplayType::None;
    WPARAM m_options = 0;
    ViewerSearch m_search;

    CScrollBar m_horizontal;
    CScrollBar m_vertical;
    /// The object of its class, so that the parent's owner can subclass it.
    WeakRef<CDisplayWnd> m_window;
};

int CViewerWnd::OnCreate(const CREATESTRUCT&)
{
    constexpr uint32_t kStyle = WS_CHILD | WS_VISIBLE;
    if (!m_horizontal.Create(kStyle | SBS_HORZ, {}, this, 1) || !m_vertical.Create(kStyle | SBS_VERT, {}, this, 2))
        return -1;
    const HWND display =
        CreateWindow({.className = kDisplayClass, .text = {}, .style = kStyle, .parent = m_hWnd, .id = 3});
    m_window = dynamic_cast<CDisplayWnd*>(FromHandle(display));
    if (!m_window)
        return -1;
    m_window->SetScrollBars(m_horizontal, m_vertical);
    return 0;
}

void CViewerWnd::OnSize(SizeType, int width, int height)
{
    const int right = std::max(width - GetSystemMetrics(SM_CXVSCROLL), 0);
    const int bottom = std::max(height - GetSystemMetrics(SM_CYHSCROLL), 0);
    m_horizontal.MoveWindow({0, bottom, right, height});
    m_vertical.MoveWindow({right, 0, width, bottom});
    m_window->MoveWindow({0, 0, right, bottom});
}

LRESULT CViewerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_window && message != WM_CREATE)
        return DefWindowProc(message, wParam, lParam);

    switch (message) {
    case ViewerMessage::kSetOptions:
        m_options = wParam;
        return 0;
    case ViewerMessage::kViewFile:
        return static_cast<LRESULT>(ViewFile(*FromParam<const std::string>(lParam), static_cast<ViewAs>(wParam)));
    case ViewerMessage::kCloseFile:
        CloseFile();
        return 0;
    case ViewerMessage::kGetFileInfo:
        FromParam<ViewerFileInfo>(lParam)->formatName = m_formatName;
        return m_type != DisplayType::None;
    case ViewerMessage::kGetDisplayInfo:
        GetDisplayInfo(*FromParam<ViewerDisplayInfo>(lParam));
        return 0;
    case ViewerMessage::kCopy:
        if (const CDisplay* const display = m_window->GetDisplay())
            display->Copy();
        return 0;
    case ViewerMessage::kPrint:
        Print(FromHandle(static_cast<HWND>(wParam)));
        return 0;
    case ViewerMessage::kFind:
    case ViewerMessage::kFindNext:
    case ViewerMessage::kMenuCommand:
    case ViewerMessage::kSelectAll:
    case ViewerMessage::kAddMark:
    case ViewerMessage::kGoToMark:
        if (CTextDisplay* const text = m_window->GetTextDisplay())
            return OnTextMessage(*text, message, wParam, lParam);
        return static_cast<LRESULT>(FindResult::NotFound);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CViewerWnd::OnTextMessage(CTextDisplay& text, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ViewerMessage::kFind:
        m_search = *FromParam<const ViewerSearch>(lParam);
        return static_cast<LRESULT>(Find(text));
    case ViewerMessage::kFindNext:
        m_search.start = FindStart::Current;
        m_search.direction = static_cast<FindDirection>(wParam);
        return static_cast<LRESULT>(Find(text));
    case ViewerMessage::kMenuCommand:
        if (wParam == kShowAsText)
            ShowText();
        else if (wParam == kShowAsHexDump)
            ShowHexDump();
        break;
    case ViewerMessage::kSelectAll:
        text.SelectAll();
        break;
    case ViewerMessage::kAddMark: {
        const auto& mark = *FromParam<const ViewerMark>(lParam);
        text.AddMark(mark.chunkId + mark.start, mark.chunkId + mark.end);
        break;
    }
    case ViewerMessage::kGoToMark:
        if (text.GoToMark(static_cast<MarkStep>(wParam)))
            m_window->RevealSelection();
        break;
    }
    m_window->Invalidate(false);
    return 0;
}

ViewResult CViewerWnd::ViewFile(const std::string& path, ViewAs how)
{
    CloseFile();
    m_name = GetFileNameOf(path);
    if (ReadWholeFile(path, m_contents) != FileError::None)
        return ViewResult::OpenFailed;
    if (m_contents.empty())
        return ViewResult::Empty;

    if (how == ViewAs::HexDump)
        ShowHexDump();
    else if (how != ViewAs::Text && !GetPictureFormat(m_contents).empty())
        return ShowPicture();
    else if (how == ViewAs::Text ||
             (EqualsNoCase(GetExtensionOf(path), ".txt") && m_contents.find('\0') == std::string::npos))
        ShowText();
    else
        return ViewResult::NoViewer;
    return ViewResult::Shown;
}

void CViewerWnd::CloseFile()
{
    Show(nullptr, DisplayType::None, {});
    m_contents = {};
}

ViewResult CViewerWnd::ShowPicture()
{
    const CBitmap picture = DecodePicture(m_contents);
    if (picture.IsNull())
        return ViewResult::Corrupt;
    Show(std::make_unique<CPictureDisplay>(picture), DisplayType::Picture, GetPictureFormat(m_contents) + " picture");
    return ViewResult::Shown;
}

/// A chunk's id is where it starts.
void CViewerWnd::ShowText()
{
    Show(std::make_unique<CTextDisplay>(std::make_unique<CTextDocument>(m_contents)), DisplayType::Text, "Text");
    if (!(m_options & kViewerAsksForHighlights))
        return;

    const CRowDocument& document = m_window->GetTextDisplay()->GetDocument();
    for (size_t start = 0; start < document.GetLength();) {
        std::string text = document.GetText(start, kChunkLength);
        if (const size_t gap = text.find_last_of(kWhiteSpace); text.size() == kChunkLength && gap != std::string::npos)
            text.resize(gap + 1);
        const ViewerTextChunk chunk{start, text};
        GetParent()->SendMessage(ViewerNotice::kHighlightRequest, 0, ToParam(&chunk));
        start += text.size();
    }
}

void CViewerWnd::ShowHexDump()
{
    Show(std::make_unique<CTextDisplay>(std::make_unique<CHexDocument>(m_contents)), DisplayType::HexDump, "Hex dump");
}

void CViewerWnd::Show(std::unique_ptr<CDisplay> display, DisplayType type, std::string formatName)
{
    m_window->SetDisplay(std::move(display));
    m_type = type;
    m_formatName = std::move(formatName);
}

void CViewerWnd::GetDisplayInfo(ViewerDisplayInfo& info) const
{
    info.type = m_type;
    if (!m_window->GetTextDisplay())
        return;
    info.menuTitle = "View";
    info.menu.CreatePopupMenu();
    info.menu.AppendMenu(kShowAsText, "As &Text");
    info.menu.AppendMenu(kShowAsHexDump, "As &Hex Dump");
}

FindResult CViewerWnd::Find(CTextDisplay& text)
{
    if (!text.Find(m_search))
        return FindResult::NotFound;
    m_window->RevealSelection();
    return FindResult::Found;
}

void CViewerWnd::Print(CWnd* owner)
{
    const WeakRef<CViewerWnd> self = this;
    const std::unique_ptr<CPrinterDC> dc = RunPrintDialog(owner);
    if (!dc || !self || !m_window || !m_window->GetDisplay())
        return;

    const int dotsPerInch = dc->GetDeviceCaps(LOGPIXELSX);
    const int margin = kPageMargin * dotsPerInch / kScreenPixelsPerInch;
    const CRect area{margin, margin, dc->GetDeviceCaps(HORZRES) - margin, dc->GetDeviceCaps(VERTRES) - margin};
    const CSize page{area.Width() * kScreenPixelsPerInch / dotsPerInch,
                     area.Height() * kScreenPixelsPerInch / dotsPerInch};
    dc->SetMapping(page, area);
    if (!dc->StartDoc(m_name) || !m_window->GetDisplay()->Print(*dc, page) || !dc->EndDoc())
        MessageBox(this, "The file could not be printed.", {}, MB_ICONSTOP);
}

} // namespace

VT_EXPORT int LibMain(HMODULE)
{
    WNDCLASS viewer;
    viewer.name = kViewerClass;
    viewer.background = COLOR_BTNFACE;
    viewer.makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<CViewerWnd>(); };

    WNDCLASS display;
    display.name = kDisplayClass;
    display.makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<CDisplayWnd>(); };
    return RegisterClass(viewer) && RegisterClass(display);
}
