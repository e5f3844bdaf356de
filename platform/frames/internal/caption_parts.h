#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

class CWnd;
class QPainter;
class QPixmap;
class QRect;

// What an MDI child shows in its caption, or in the menu bar while it is maximized.

inline constexpr CSize kCaptionButton{16, 14};
inline constexpr int kCaptionIconSize = 16;

/// `command` is SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE or SC_CLOSE.
void DrawCaptionButton(QPainter& painter, const QRect& rect, UINT command, bool pressed);

/// The icon of the window's class, else a box with a dash.
QPixmap GetCaptionIcon(const CWnd& window);
