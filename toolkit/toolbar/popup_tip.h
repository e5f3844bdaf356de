#pragma once

#include "platform/drawing/font.h"
#include "platform/window/window.h"

enum class TipStyle { Rectangle, Rounded, Box3D };

inline constexpr std::string_view kPopupTipClass = "PopupTip";

/// A bare popup with one line of text, which is its window text. Made with MakeSelfOwned and ended by WM_CLOSE.
class CPopupTip : public CWnd {
public:
    void SetText(std::string_view text) { m_text = text; }
    void SetTipFont(const CFont& font) { m_font = font; }

    /// Creates the window at a screen point, or further left when it would reach the screen's edge, without
    /// activating it.
    bool Show(CPoint point, TipStyle style);

protected:
    void OnPaint() override;
    bool OnEraseBkgnd(CDC& dc) override;

private:
    std::string m_text;
    CFont m_font;
    TipStyle m_style = TipStyle::Rectangle;
};
