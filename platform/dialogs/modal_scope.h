#pragma once

#include "platform/window/handle.h"

#include <vector>

class CWnd;

/// The top-level window of `parent`; without one, the window that the user is working in, if any.
CWnd* FindModalOwner(const CWnd* parent);

/// Keeps the user out of the windows that a modal dialog interrupts, until it is released or destroyed.
class CModalScope {
public:
    CModalScope();
    ~CModalScope() { Release(); }
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

    /// Disables the owner. One that is disabled already is busy with dialogs of its own, which are disabled instead.
    void BlockOwner(const CWnd* owner);
    void BlockAll();
    /// Enables what it disabled.
    void Release();
    /// Back to where it was at the start, if that window can take it.
    void RestoreFocus() const;

private:
    void Block(HWND window);

    std::vector<HWND> m_blocked;
    HWND m_focus;
};
