#pragma once

#include "platform/window/window.h"

class CMDIChildWnd;
class CMDIFrameWnd;

/// Registers the class unless it is there already, and returns `name`.
std::string_view RegisterWndClassOnce(std::string_view name, uint32_t style, CursorId cursor,
                                      std::optional<SysColor> background = {}, uint16_t icon = 0);

/// A placement is kept in the program's section of the profile as "[left,top,right,bottom,show command]".
void SaveWindowPlacement(const CWnd& window, std::string_view key);
/// Also shows the window. Any `command` but SW_SHOWNORMAL overrides the stored one.
void RestoreWindowPlacement(CWnd& window, ShowCommand command, std::string_view key);

/// Moves the focus on first when it would be stranded on the disabled control.
void EnableDlgControl(const CWnd& dialog, UINT controlId, bool enable);

/// Returns the previous cursor, or 0 when the pointer is elsewhere and nothing changed.
CursorId SetCursorIfInside(const CWnd& window, CursorId cursor);

CPoint GetWindowPosInParent(const CWnd& window);

/// Maximized when the active child is, else normal and active.
void ShowMDIChild(CMDIChildWnd& child, const CMDIFrameWnd& frame);

/// Centred over the main window and a little higher, but never beyond the screen's top or left edge.
void CenterOverMainWindow(CWnd& window);

/// Over its parent when that is visible, else in the middle of the screen.
void CenterWindowOnScreen(CWnd& window);

int GetColorDepth();

/// Removes `count` characters when all of them are there.
void CStringDelete(std::string& text, size_t index, size_t count);

/// Everything before the last "/"; empty when there is none.
std::string GetPathDirectory(std::string_view path);
std::string GetPathFileName(std::string_view path);
