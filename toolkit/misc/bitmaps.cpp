/*
 * Loads bitmaps from resources and stretches them onto a device context, either from the bitmap
 * itself or from a device-independent copy. Palette bitmaps share one palette: the first LoadDIB
 * that finds it empty fills it, and the destructor that brings the count to 0 clears it.
 * Colour-keyed bitmaps are recoloured once, while loading.
 */
#include "toolkit/misc/bitmaps.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/pictures.h"
#include "toolkit/misc/dib.h"

namespace {

int paletteBitmapCount = 0;

/// Never destroyed, as a static object may hold the last bitmap.
DibPalette& GetPalette()
{
    static DibPalette& palette = *new DibPalette;
    return palette;
}

CRect GetSourceRect(const CRect& rect, CPoint source, CSize size)
{
    // Each side is decided by itself: a size of {-1, 16} for a 32 by 20 destination gives a source
    // of 32 by 16.
    return {source, CSize{size.cx < 0 ? rect.Width() : size.cx, size.cy < 0 ? rect.Height() : size.cy}};
}

} // namespace

void CDrawBitmap::Draw(CDC& dc, const CRect& rect, CMemoryDC* memoryDC, CPoint source, CSize sourceSize,
                       RasterOp op) const
{
    const CRect from = GetSourceRect(rect, source, sourceSize);
    if (!memoryDC) {
        dc.StretchBlt(rect, CMemoryDC(*this), from, op);
        return;
    }
    // The caller's context gets its former bitmap back, so that this one does not stay selected
    // there; GDI lets a bitmap be selected into only one context at a time.
    const CBitmap previous = memoryDC->SelectObject(*this);
    dc.StretchBlt(rect, *memoryDC, from, op);
    memoryDC->SelectObject(previous);
}

CPaletteBitmap::CPaletteBitmap()
{
    ++paletteBitmapCount;
}

CPaletteBitmap::~CPaletteBitmap()
{
    if (--paletteBitmapCount == 0)
        GetPalette().clear();
}

bool CPaletteBitmap::LoadDIB(uint16_t id, std::string_view module)
{
    const PackedDib dib = LoadDibResource(id, module);
    if (dib.empty())
        return false;
    if (GetPalette().empty())
        GetPalette() = CreateDibPalette(dib);
    // The base operator is named because CDrawBitmap deletes its own assignment.
    CBitmap::operator=(DibToBitmap(dib));
    return !IsNull();
}

std::span<const COLORREF> CPaletteBitmap::GetSharedPalette()
{
    return GetPalette();
}

bool CDib::LoadNamed(uint16_t id, std::string_view module)
{
    LoadBitmap(id, module);
    // The result depends on this copy alone. While it is empty, Draw falls back to the ordinary
    // bitmap.
    m_dib = BitmapToDib(*this);
    return !m_dib.empty();
}

void CDib::Draw(CDC& dc, const CRect& rect, CMemoryDC* memoryDC, CPoint source, CSize sourceSize, RasterOp op) const
{
    if (m_dib.empty())
        CDrawBitmap::Draw(dc, rect, memoryDC, source, sourceSize, op);
    else
        dc.StretchDIBits(rect, m_dib, GetSourceRect(rect, source, sourceSize), op);
}

bool CSysColorBitmap::Load(uint16_t id, SysColor color)
{
    m_color = color;
    // The colour is fixed here, so after a change of the system colours the picture keeps the old
    // one until Load runs again.
    return LoadBitmapMapColor(id, GetSysColor(color), kKeyColor, *this);
}

bool LoadBitmapMapColor(uint16_t id, COLORREF newColor, COLORREF keyColor, CBitmap& bitmap)
{
    if (!bitmap.LoadBitmap(id))
        return false;
    bitmap.ReplaceColor(keyColor, newColor);
    return true;
}

bool queryNewPalette(CWnd&)
{
    if (GetPalette().empty())
        DebugTrace("queryNewPalette() called before bitmap loaded\n");
    return false;
}
