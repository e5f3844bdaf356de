#pragma once

#include "platform/window/input.h"
#include "platform/window/message.h"
#include "platform/window/styles.h"

class QRegion;
class QWidget;

// How the layer's controls and frames put Qt's widgets into windows.
//
// Each window has one widget, which shows its image and covers its rectangle, less any frame that the desktop draws.
// Every key goes through our queue to our focus window, except while a popup or a dialog of Qt's is open. The mouse
// goes through our queue too, except over a widget of Qt's: that gets it directly, unless its window is disabled or
// another window has the capture. Signals of such widgets must only post (PostMessage, PostCall).

/// Made on demand; null when the window is gone. It and its children are freed once no Qt event is on the stack, so
/// hold them by QPointer.
QWidget* GetWindowWidget(HWND window);

/// The window in which a widget lies.
HWND FindWindowOfWidget(const QWidget* widget);

/// Makes `widget` a child of the window's widget and keeps it over the client area, enabled with the window and
/// holding Qt's focus while the window has ours. A press on it gives the window our focus if the widget accepts focus.
void HostWidget(HWND window, QWidget* widget);

/// Puts `widget` (a menu bar) above the client area, which shrinks by `height`. Null takes it away.
void SetTopStrip(HWND window, QWidget* widget, int height);

/// Gives a widget the key event that a WM_KEYDOWN, WM_SYSKEYDOWN or WM_CHAR stands for: printable characters go with
/// WM_CHAR, everything else with the key-down. True when the widget accepted it.
bool ForwardKeyToWidget(QWidget& widget, UINT message, WPARAM wParam, LPARAM lParam);

/// Only this part of the window's widget is shown, so that a group box lets its siblings through. Empty: all of it.
void SetWindowShape(HWND window, const QRegion& shape);

/// Like SetTimer, but sends WM_SYSTIMER and has ids of its own.
void SetSystemTimer(HWND window, UINT id, int64_t milliseconds);
void KillSystemTimer(HWND window, UINT id);

/// The object that the window's class made for it, if any.
class CWnd* GetClassObject(HWND window);
