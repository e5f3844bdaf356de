#pragma once

#include "client/files/viewer_display_wnd.h"
#include "client/vosk/model/qb_mdi_child.h"

/// The frame's title prefix, icon, menu and accelerators.
inline constexpr UINT IDR_FILE_VIEWER = 5;

/// An MDI child that shows a fetched file, which stays locked in the cache meanwhile. It belongs to its window, and to
/// no Vosk.
class CFileViewer : public CQBMDIChild {
public:
    /// False when the file is not shown and its program should be tried. Pumps messages.
    static bool OpenFile(const std::string& path, const std::string& title, bool markMatches);

    /// A temporary file is deleted with the frame.
    CFileViewer(std::string path, bool isTemporary);
    ~CFileViewer() override;

    CVosk* GetVosk() const override { return nullptr; }
    bool OnCmdMsg(const CommandMessage& command) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    enum class Outcome { Shown, NotShown, Declined };

    static bool Open(const std::string& path, const std::string& title, bool markMatches, bool isTemporary);
    Outcome ViewFile();
    void Present(CMDIFrameWnd& mainFrame);
    void CompleteMenu();
    std::string GetTypeText() const;
    void OnHighlightRequest(const ViewerTextChunk& chunk);
    static void OnViewEmbeddedFile(ViewerEmbeddedFile file);

    CViewerDisplayWnd m_display;
    std::string m_path;
    bool m_isTemporary;
};
