#pragma once

#include "platform/frames/frame_wnd.h"

/// A small window of its own that shows a local file. It deletes itself when it closes.
class CQuickViewer : public CFrameWnd {
public:
    /// `title` is the file's name as the user knows it.
    static void ViewFile(CWnd& owner, const std::string& path, const std::string& title);
};
