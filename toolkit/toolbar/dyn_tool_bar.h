#pragma once

#include "platform/frames/tracking_outline.h"
#include "toolkit/toolbar/tool_bar.h"

#include <optional>

/// A toolbar that the user drags to any side of its frame or lets float, and whose floating shape can be changed.
/// Closing it hides it. A right click goes to the frame's OnToolBarContextMenu.
class CDynToolBar : public CMFCToolBar {
public:
    bool Create(CFrameWnd& parent, uint32_t style = WS_CHILD | WS_VISIBLE | kDockedTop, UINT id = AFX_IDW_TOOLBAR);

protected:
    std::vector<CRect> GetItemRects() const override;
    void FitToButtons() override;

    void OnNcLButtonDown(int hitCode, CPoint screenPoint) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnCancelMode() override;
    void OnClose() override;

private:
    /// A drag or a resize. Points and rectangles are in the frame's client area.
    struct Tracking {
        explicit Tracking(const CWnd& frame) : outline(frame) {}

        CTrackingOutline outline;
        int part = HTCAPTION; ///< Or the edge that is dragged.
        CPoint startPoint;
        CRect startRect;
        CRect rect;
        uint32_t side = kFloating;
        int widthLimit = 0;
    };

    std::vector<CRect> LayOutButtons(uint32_t side) const;
    CSize GetSizeForSide(uint32_t side) const;
    CSize GetSizeAround(CSize buttons, uint32_t side) const;
    int GetRowGap() const { return m_topBorder + 1; }
    CPoint ClientToFrame(CPoint point) const;

    void StartTracking(int part, CPoint point);
    void TrackDrag(CPoint point);
    void TrackResize(CPoint point);
    void ShowOutline();
    void CommitTracking();
    void EndTracking();

    int m_widthLimit = 148; ///< Of its rows while it floats.
    std::optional<Tracking> m_tracking;
};
