#pragma once

#include "platform/window/window.h"
#include "toolkit/misc/bitmap_button.h"

#include <memory>
#include <vector>

class CMemoryDC;
class CScrollBar;

/// A window with a vertical scroll bar control along its right edge, whose range and position are the subclass's
/// business, and room for a column of small buttons above it.
class CScrollButtonsWnd : public CWnd {
public:
    CScrollButtonsWnd();
    ~CScrollButtonsWnd() override;

    CScrollBar& GetScrollBar() const { return *m_scrollBar; }
    /// As of the last change of size that was not to an icon.
    int GetClientHeight() const { return m_clientHeight; }
    /// The client area left of the scroll bar.
    CRect GetContentRect() const;

    /// Button i shows the bitmap `firstBitmapId` + i.
    void CreateButtons(int count, uint16_t firstBitmapId);

protected:
    int OnCreate(const CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;

    void DrawButtons(CDC& dc, CMemoryDC& memoryDC) const;

private:
    int GetColumnHeight() const;

    std::unique_ptr<CScrollBar> m_scrollBar;
    std::vector<ButtonFaces> m_faces;
    int m_columnX;
    int m_clientHeight = 0;
};
