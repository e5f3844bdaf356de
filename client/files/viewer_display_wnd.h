#pragma once

#include "platform/viewer/viewer_api.h"
#include "platform/window/window.h"

class CFindDialog;
struct FindRequest;

/// The commands of a file viewer that are not among the program's.
namespace ViewerCommand {
inline constexpr UINT kSelectAll = 32815;
inline constexpr UINT kNextMatch = 61262;
inline constexpr UINT kClose = 61272;
inline constexpr UINT kFind = 61274;
inline constexpr UINT kCopy = 61276;
inline constexpr UINT kLaunch = 61278;
inline constexpr UINT kPreviousMatch = 61291;
} // namespace ViewerCommand

/// Fills a frame with a window of the viewer library, and subclasses the child in which that shows the file, for the
/// right-click menu and the commands that both kinds of frame have. A member of its frame.
class CViewerDisplayWnd : public CWnd {
public:
    CViewerDisplayWnd();

    bool CreateViewer(CWnd& frame, std::string path, std::string title, WPARAM options);
    void CloseViewer();
    ViewResult View(ViewAs how) const;

    template <class Parameter = WPARAM>
    LRESULT SendToViewer(UINT message, Parameter wParam = {}, LPARAM lParam = 0) const
    {
        return ::SendMessage(m_viewer, message, static_cast<WPARAM>(wParam), lParam);
    }
    ViewerDisplayInfo GetDisplayInfo() const;

    const std::string& GetTitle() const { return m_title; }
    bool OffersMatches() const { return m_offersMatches; }
    void OfferMatches() { m_offersMatches = true; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    void OnLaunch();
    void OnSaveAs();
    void OnPrint();
    void OnFind();
    void OnFindReplace(const FindRequest& request);

    std::string m_path;
    std::string m_title;
    HWND m_frame = kNoWindow;
    HWND m_viewer = kNoWindow;
    bool m_offersMatches = false;

    WeakRef<CFindDialog> m_findDialog;
    ViewerSearch m_lastSearch;
    bool m_wrapped = false;
};
