#pragma once

#include "platform/window/message.h"

class CMDIFrameWnd;
class CWnd;

// The main frame, as the folders below it reach it. What a Vosk needs of it goes through CVoskHost.

/// Both are null while there is no main frame.
CMDIFrameWnd* GetMainFrame();
CWnd* GetMainStatusBar();

/// Posted to the main frame. wParam: the TaskId of a program that was started on a file and has ended.
inline constexpr UINT WM_TASK_EXITED = WM_USER + 2;
/// Posted to the main frame. wParam: the handle of a CDraftWindow.
inline constexpr UINT WM_DRAFT_DISCONNECTED = WM_USER + 7;

/// A window with text that the user would lose with the connection.
class CDraftWindow {
public:
    virtual void SaveTextOnDisconnect() = 0;

protected:
    ~CDraftWindow() = default;
};

/// Has the main loop call SaveTextOnDisconnect, if `window`, which is a CDraftWindow, still exists then.
void PostDraftDisconnected(const CWnd& window);
