#pragma once

#include "platform/frames/command_ids.h"
#include "platform/window/window.h"

class CFrameWnd;

// The side of its frame at which a bar lies, and the border lines that it draws.
inline constexpr uint32_t CBRS_ALIGN_LEFT = 0x1000;
inline constexpr uint32_t CBRS_ALIGN_TOP = 0x2000;
inline constexpr uint32_t CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr uint32_t CBRS_ALIGN_ANY = 0xF000;
inline constexpr uint32_t CBRS_BORDER_LEFT = 0x0100;
inline constexpr uint32_t CBRS_BORDER_TOP = 0x0200;
inline constexpr uint32_t CBRS_BORDER_RIGHT = 0x0400;
inline constexpr uint32_t CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr uint32_t CBRS_BORDER_ANY = 0x0F00;
inline constexpr uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

inline constexpr std::string_view kControlBarClass = "AfxControlBar";

/// A child of a frame that takes part in its layout and keeps up with the state of its commands. Owned by the frame's
/// object.
class CControlBar : public CWnd {
public:
    /// Asks `target` for the state of each command that the bar shows.
    virtual void OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler) = 0;

    /// Moves the bar into `layout`, which is what is left of the frame's client area, and takes its place out of that.
    /// By default it spans the top or the bottom with its fixed height.
    virtual void OnSizeParent(CRect& layout);

    /// The height that it asks for at the next layout.
    int GetFixedHeight() const { return m_fixedHeight; }
    void SetFixedHeight(int height) { m_fixedHeight = height; }

protected:
    /// The frame that is its parent.
    CFrameWnd* GetFrame() const;
    /// Creates a window of kControlBarClass.
    bool CreateControlBar(CFrameWnd& parent, uint32_t style, UINT id);
    /// Draws the background and the border lines.
    virtual void DoPaint(CDC& dc);
    /// Calls OnUpdateCmdUI with the frame while the bar is visible.
    virtual void OnIdleUpdateCmdUI();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnPaint() override;

private:
    int m_fixedHeight = 0;
};
