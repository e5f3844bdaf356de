#pragma once

#include "platform/core/weak_ref.h"
#include "platform/window/input.h"

class CWnd;

/// Shows the wait cursor for as long as it lives. A window, if one is given, has the mouse meanwhile.
class CBusyCursor {
public:
    explicit CBusyCursor(CWnd* capture = nullptr);
    ~CBusyCursor();
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;

private:
    CursorId m_previous;
    WeakRef<CWnd> m_capture;
};
