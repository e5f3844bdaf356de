#pragma once

#include "platform/drawing/dc.h"

class CWnd;

/// Draws on the client area of a window at any time. What it draws stays until the window paints over it.
class CClientDC : public CDC {
public:
    explicit CClientDC(const CWnd& window);
};

/// Draws on the whole of a window, its own borders included, counting from their top-left corner.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(const CWnd& window);
};

/// The context of a WM_PAINT handler: it validates the window, is clipped to what was invalid, and has the
/// background erased where that was asked for.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd& window);
};
