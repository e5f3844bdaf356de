#pragma once

#include "platform/drawing/dc.h"

class CWnd;

/// The colour of the pixels that are to take another one.
inline constexpr COLORREF kKeyColor = RGB(255, 0, 255);

/// As a source size: that of the destination.
inline constexpr CSize kSameSize{-1, -1};

/// A bitmap that can draw itself.
class CDrawBitmap : public CBitmap {
public:
    CDrawBitmap() = default;
    virtual ~CDrawBitmap() = default;
    CDrawBitmap(const CDrawBitmap&) = delete;
    CDrawBitmap& operator=(const CDrawBitmap&) = delete;

    /// Stretches the part at `source` over `rect`. Without a memory context it uses one of its own.
    virtual void Draw(CDC& dc, const CRect& rect, CMemoryDC* memoryDC = nullptr, CPoint source = {},
                      CSize sourceSize = kSameSize, RasterOp op = SRCCOPY) const;
};

/// All of these share the palette of the first one loaded, until the last one goes.
class CPaletteBitmap : public CDrawBitmap {
public:
    CPaletteBitmap();
    ~CPaletteBitmap() override;

    bool LoadDIB(uint16_t id, std::string_view module = {});

    /// Empty while there is none.
    static std::span<const COLORREF> GetSharedPalette();
};

/// Draws from a device-independent copy of itself, which suits a printer.
class CDib : public CDrawBitmap {
public:
    bool LoadNamed(uint16_t id, std::string_view module = {});
    void Draw(CDC& dc, const CRect& rect, CMemoryDC* memoryDC = nullptr, CPoint source = {},
              CSize sourceSize = kSameSize, RasterOp op = SRCCOPY) const override;

private:
    PackedDib m_dib;
};

/// Shows a system colour where its picture has the key colour.
class CSysColorBitmap : public CDrawBitmap {
public:
    bool Load(uint16_t id, SysColor color);
    SysColor GetColorIndex() const { return m_color; }

private:
    SysColor m_color = COLOR_WINDOW;
};

/// Leaves `bitmap` empty when there is no such resource.
bool LoadBitmapMapColor(uint16_t id, COLORREF newColor, COLORREF keyColor, CBitmap& bitmap);

/// Whether realising the shared palette changed the window's colours. On a true-colour screen it never does, so
/// neither does the splash window have to hold it back.
bool queryNewPalette(CWnd& window);
