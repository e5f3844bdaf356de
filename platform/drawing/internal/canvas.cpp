/*
 * Keeps a context's clipping as an optional limit and a region of exclusions, and combines rows of
 * pixels by raster operation. GetClip works the clip out afresh on each call, so a changed
 * drawable region needs no update here.
 */
#include "platform/drawing/internal/canvas.h"

#include "platform/drawing/internal/pixels.h"

#include <cstring>

namespace {

constexpr QRgb kOpaque = 0xFF000000;

/// `whenSet` where `selector` has a 1, `whenClear` elsewhere.
QRgb Select(QRgb selector, QRgb whenSet, QRgb whenClear)
{
    return (selector & whenSet) | (~selector & whenClear);
}

} // namespace

QRegion CCanvas::GetClip() const
{
    QRegion clip = GetDrawableRegion();
    if (m_limit)
        clip &= *m_limit;
    if (!m_excluded.isEmpty())
        clip -= m_excluded;
    return clip;
}

void CCanvas::IntersectClip(const QRect& rect)
{
    m_limit = m_limit ? *m_limit & rect : rect;
}

void CCanvas::ExcludeClip(const QRect& rect)
{
    m_excluded += rect;
}

void CCanvas::ResetClip()
{
    m_limit.reset();
    m_excluded = {};
}

CClipScope::CClipScope(CCanvas& canvas, const CRect& rect, bool active)
    : m_canvas(canvas), m_previousLimit(canvas.m_limit)
{
    // The limit has been saved by now even when inactive, because the destructor puts it back in
    // either case.
    if (active)
        canvas.IntersectClip(ToQRect(rect));
}

void CombineRow(RasterOp op, QRgb* target, const QRgb* source, const QRgb* pattern, int count)
{
    if (const QRgb* copied = op == SRCCOPY ? source : op == PATCOPY ? pattern : nullptr) {
        std::memcpy(target, copied, count * sizeof(QRgb));
        return;
    }

    // Entry 4p + 2s + d of the truth table is the result for pattern bit p, source bit s and target bit d.
    QRgb table[8];
    // With 0x88 in bits 16 to 23, entries 3 and 7 become all ones, which gives s & d whatever the
    // pattern is.
    for (int entry = 0; entry < 8; ++entry)
        table[entry] = op >> (16 + entry) & 1 ? ~QRgb{0} : 0;

    for (int i = 0; i < count; ++i) {
        const QRgb d = target[i];
        const QRgb s = source ? source[i] : 0;
        const QRgb withPattern = Select(s, Select(d, table[7], table[6]), Select(d, table[5], table[4]));
        const QRgb withoutPattern = Select(s, Select(d, table[3], table[2]), Select(d, table[1], table[0]));
        // The operation also runs over the alpha byte and may clear it, so it is set again.
        target[i] = kOpaque | Select(pattern ? pattern[i] : 0, withPattern, withoutPattern);
    }
}
