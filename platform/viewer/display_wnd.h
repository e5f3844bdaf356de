#pragma once

#include "platform/viewer/display.h"
#include "platform/window/window.h"

class CScrollBar;
class CTextDisplay;

/// The child of a viewer window in which a display is drawn, scrolled and selected from.
class CDisplayWnd : public CWnd {
public:
    /// Before anything is shown. They must outlive it.
    void SetScrollBars(CScrollBar& horizontal, CScrollBar& vertical);

    /// Null shows nothing.
    void SetDisplay(std::unique_ptr<CDisplay> display);
    CDisplay* GetDisplay() const { return m_display.get(); }
    /// Null unless the display is one.
    CTextDisplay* GetTextDisplay() const;

    void Scroll(ScrollBarKind bar, ScrollCode code, int position = 0);
    void RevealSelection();

protected:
    void OnPaint() override;
    void OnSize(SizeType type, int width, int height) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    void OnKeyDown(UINT key, LPARAM flags) override;
    void OnMouseWheel(int lines) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void Layout();
    void ScrollTo(CPoint origin);

    CScrollBar* m_horizontal = nullptr;
    CScrollBar* m_vertical = nullptr;
    std::unique_ptr<CDisplay> m_display;
    // In the display's steps.
    CPoint m_origin;
    CSize m_extent;
    CSize m_page;
};
