#pragma once

#include "platform/core/geometry.h"

#include <memory>

class CWnd;

/// The dithered outline that follows a drag. It lies over a window and its children without touching their images,
/// so nothing of it can stay behind. It goes with this object or with the window.
class CTrackingOutline {
public:
    explicit CTrackingOutline(const CWnd& window);
    ~CTrackingOutline();
    CTrackingOutline(const CTrackingOutline&) = delete;
    CTrackingOutline& operator=(const CTrackingOutline&) = delete;

    /// Moves it to `rect`, in the window's client coordinates.
    void Show(const CRect& rect, int thickness);

private:
    struct Overlay;

    std::unique_ptr<Overlay> m_overlay;
};
