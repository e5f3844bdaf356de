#pragma once

#include "client/files/viewer_display_wnd.h"
#include "platform/frames/frame_wnd.h"

/// A small window of its own that shows a local file. It belongs to its window.
class CQuickViewer : public CFrameWnd {
public:
    /// `title` is the file's name as the user knows it. Pumps messages when it has a failure to report.
    static void ViewFile(CWnd& owner, const std::string& path, const std::string& title);

    bool OnCmdMsg(const CommandMessage& command) override;
    /// Escape and Ctrl+F4 close it.
    bool PreTranslateMessage(MSG& message) override;

protected:
    void OnDestroy() override;
    /// The page on viewing files, not that of the window that opened the viewer.
    bool OnCommandHelp(UINT context) override;

private:
    ViewResult Load(const std::string& path, const std::string& title);

    CViewerDisplayWnd m_display;
};
