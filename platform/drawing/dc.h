#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/brush.h"
#include "platform/drawing/color.h"
#include "platform/drawing/font.h"
#include "platform/drawing/pen.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CCanvas;

/// Bits 16 to 23 are the truth table over pattern, source and destination, so any such code may be used.
using RasterOp = uint32_t;
inline constexpr RasterOp SRCCOPY = 0x00CC0020;
inline constexpr RasterOp SRCPAINT = 0x00EE0086;
inline constexpr RasterOp SRCAND = 0x008800C6;
inline constexpr RasterOp PATCOPY = 0x00F00021;
inline constexpr RasterOp PATINVERT = 0x005A0049;
inline constexpr RasterOp DSTINVERT = 0x00550009;
inline constexpr RasterOp WHITENESS = 0x00FF0062;
/// The brush where the source is black, the destination where it is white.
inline constexpr RasterOp kBrushThroughMask = 0x00B8074A;

enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };

/// Which corner of the text `TextOut`, `ExtTextOut` and `TabbedTextOut` put at their point.
inline constexpr unsigned TA_LEFT = 0x0;
inline constexpr unsigned TA_TOP = 0x0;
inline constexpr unsigned TA_RIGHT = 0x2;
inline constexpr unsigned TA_BOTTOM = 0x8;

inline constexpr unsigned ETO_OPAQUE = 0x2;
inline constexpr unsigned ETO_CLIPPED = 0x4;

inline constexpr unsigned DT_LEFT = 0x000;
inline constexpr unsigned DT_CENTER = 0x001;
inline constexpr unsigned DT_RIGHT = 0x002;
inline constexpr unsigned DT_VCENTER = 0x004;
inline constexpr unsigned DT_BOTTOM = 0x008;
inline constexpr unsigned DT_WORDBREAK = 0x010;
inline constexpr unsigned DT_SINGLELINE = 0x020;
inline constexpr unsigned DT_EXPANDTABS = 0x040;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;

/// Only a printer answers for its size, in millimetres and in dots.
enum DeviceCap { HORZSIZE, VERTSIZE, HORZRES, VERTRES, BITSPIXEL, PLANES, LOGPIXELSX, LOGPIXELSY };

/// Draws on a window, a bitmap or a printed page. Lines leave out their last pixel and rectangles their right and
/// bottom edge. A context may be held across a wait; once its window is gone it draws nothing.
///
/// It starts with a black pen, a white brush, the system font and opaque black text on white.
class CDC {
public:
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    /// The setters return what they replace. The context keeps a copy, so nothing has to be selected back.
    CPen SelectObject(const CPen& pen);
    CBrush SelectObject(const CBrush& brush);
    CFont SelectObject(const CFont& font);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    BkMode SetBkMode(BkMode mode);
    unsigned SetTextAlign(unsigned align);
    const CFont& GetFont() const { return m_font; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    int GetDeviceCaps(DeviceCap cap) const;

    void IntersectClipRect(const CRect& rect);
    void ExcludeClipRect(const CRect& rect);
    /// Undoes the two calls above. A paint context stays within its update region.
    void ResetClip();
    CRect GetClipBox() const;
    bool RectVisible(const CRect& rect) const;

    void MoveTo(CPoint point) { m_position = point; }
    void MoveTo(int x, int y) { MoveTo({x, y}); }
    void LineTo(CPoint point);
    void LineTo(int x, int y) { LineTo({x, y}); }
    void Polyline(std::span<const CPoint> points);
    /// These three fill with the brush and outline with the pen.
    void Polygon(std::span<const CPoint> corners);
    void Rectangle(const CRect& rect);
    void RoundRect(const CRect& rect, CSize cornerEllipse);

    void FillRect(const CRect& rect, const CBrush& brush);
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FrameRect(const CRect& rect, const CBrush& brush);
    /// A second call of either of these two restores what was there.
    void InvertRect(const CRect& rect);
    void DrawFocusRect(const CRect& rect);
    void SetPixel(CPoint point, COLORREF color);
    /// Black outside the window or bitmap.
    COLORREF GetPixel(CPoint point) const;

    void PatBlt(const CRect& rect, RasterOp op);
    bool BitBlt(const CRect& rect, const CDC& source, CPoint from, RasterOp op = SRCCOPY);
    bool StretchBlt(const CRect& rect, const CDC& source, const CRect& from, RasterOp op = SRCCOPY);
    /// `from` counts from the top-left corner of the picture.
    bool StretchDIBits(const CRect& rect, std::span<const uint8_t> dib, const CRect& from, RasterOp op = SRCCOPY);
    /// Moves the pixels of `rect` within it; what they uncover stays as it was.
    void ScrollDC(int dx, int dy, const CRect& rect);
    /// Draws an icon resource or one of the IDI_ icons at 32 by 32.
    bool DrawIcon(CPoint at, uint16_t iconId);

    TEXTMETRIC GetTextMetrics() const;
    int GetCharWidth(char character) const;
    CSize GetTextExtent(std::string_view text) const;
    /// No tab stops: one every eight average characters. One stop: one at each multiple of it.
    CSize GetTabbedTextExtent(std::string_view text, std::span<const int> tabStops = {}) const;
    void TextOut(int x, int y, std::string_view text);
    void ExtTextOut(int x, int y, unsigned options, const CRect& rect, std::string_view text);
    /// Tab stops count from `tabOrigin`.
    CSize TabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin);
    /// Returns the height of the text. The text alignment plays no part. Only DT_CALCRECT changes the rectangle.
    int DrawText(std::string_view text, CRect& rect, unsigned format);
    int DrawText(std::string_view text, const CRect& rect, unsigned format);

    /// For the layer's own use.
    CCanvas& GetCanvas() const { return *m_canvas; }

protected:
    explicit CDC(std::unique_ptr<CCanvas> canvas);

private:
    struct TabStops {
        std::span<const int> stops;
        int origin;
    };

    void DrawLine(CPoint from, CPoint to);
    void Fill(std::span<const CRect> rects, const CBrush& brush, RasterOp op);
    CRect AlignText(CPoint point, int width) const;
    /// Without `tabs`, a tab is a character like any other.
    void DrawLineOfText(const CRect& cell, std::string_view text, const TabStops* tabs);
    void DrawRun(const CRect& cell, std::string_view text);

    std::unique_ptr<CCanvas> m_canvas;
    CPen m_pen = GetStockObject(BLACK_PEN);
    CBrush m_brush{kWhite};
    CFont m_font;
    COLORREF m_textColor = kBlack;
    COLORREF m_bkColor = kWhite;
    BkMode m_bkMode = OPAQUE;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    CPoint m_position;
};

/// Draws on the bitmap selected into it, and is the source of blits.
class CMemoryDC : public CDC {
public:
    explicit CMemoryDC(const CBitmap& bitmap = {});

    using CDC::SelectObject;
    CBitmap SelectObject(const CBitmap& bitmap);
};

/// Measures text and answers for the screen; it draws nothing.
class CScreenDC : public CDC {
public:
    CScreenDC();
};
