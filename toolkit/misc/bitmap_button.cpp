/*
 * Paints the released and pressed looks of a button into two bitmaps of the same size. DrawFace
 * lays down the background and the glyph for both, and a face without a system bitmap then gets
 * its 3-D edges drawn on top. The pressed glyph sits one pixel further right and down.
 */
#include "toolkit/misc/bitmap_button.h"

#include "platform/core/diagnostics.h"
#include "toolkit/misc/bitmaps.h"
#include "toolkit/misc/toolkit_rsrc.h"

namespace {

constexpr int kSystemFrameWidth = 3;

CBitmap DrawFace(CSize size, uint16_t systemFaceId, const CDrawBitmap& glyph, CPoint glyphAt)
{
    CBitmap face;
    face.CreateCompatibleBitmap(size);
    CMemoryDC dc(face);
    CRect inside({}, size);
    // A frame that fails to load leaves `inside` at full size, so the grey covers the whole face;
    // the black outline is still left out, as it depends on the id.
    if (CDrawBitmap frame; systemFaceId != 0 && frame.LoadBitmap(systemFaceId)) {
        frame.Draw(dc, {{}, frame.GetSize()});
        inside.InflateRect(-kSystemFrameWidth, -kSystemFrameWidth);
    }
    dc.FillRect(inside, CToolkitRsrc::Get().GetLightGrayBrush());
    glyph.Draw(dc, {glyphAt, glyph.GetSize()});
    if (systemFaceId == 0)
        dc.FrameRect(inside, CToolkitRsrc::Get().GetBlackBrush());
    return face;
}

void DrawRaisedEdges(const CBitmap& face)
{
    // The lines stay inside the black outline. On a 20 by 16 face, grey runs along x = 18 and 17
    // and y = 14 and 13, and white along x = 1 and y = 1.
    const auto [width, height] = face.GetSize();
    CMemoryDC dc(face);
    dc.SelectObject(CToolkitRsrc::Get().GetGrayPen());
    dc.Polyline({{{1, height - 2}, {width - 2, height - 2}, {width - 2, 1}}});
    dc.Polyline({{{width - 3, 2}, {width - 3, height - 3}, {1, height - 3}}});
    dc.SelectObject(CToolkitRsrc::Get().GetWhitePen());
    dc.Polyline({{{1, height - 3}, {1, 1}, {width - 2, 1}}});
}

void DrawSunkenEdges(const CBitmap& face)
{
    const auto [width, height] = face.GetSize();
    CMemoryDC dc(face);
    dc.SelectObject(CToolkitRsrc::Get().GetGrayPen());
    dc.Polyline({{{1, height - 2}, {1, 1}, {width - 1, 1}}});
}

} // namespace

ButtonFaces DrawBitmapButton(uint16_t glyphId, CSize size, uint16_t releasedFaceId, uint16_t pressedFaceId)
{
    // A system frame for the released face alone is ruled out, since the two looks would not
    // match.
    VT_ASSERT(releasedFaceId == 0 || pressedFaceId != 0);
    CDrawBitmap glyph;
    VT_ASSERT(glyph.LoadBitmap(glyphId));
    // A 10 by 8 glyph on a 20 by 16 face starts at (5, 4), and at (6, 5) when pressed.
    const CPoint centered{(size.cx - glyph.GetSize().cx) / 2, (size.cy - glyph.GetSize().cy) / 2};

    const ButtonFaces faces{DrawFace(size, releasedFaceId, glyph, centered),
                            DrawFace(size, pressedFaceId, glyph, centered + CPoint{1, 1})};
    if (releasedFaceId == 0)
        DrawRaisedEdges(faces.released);
    if (pressedFaceId == 0)
        DrawSunkenEdges(faces.pressed);
    return faces;
}
