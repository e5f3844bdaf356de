#pragma once

#include "platform/core/geometry.h"

class CFont;

/// The font of every dialog and its controls.
const CFont& GetDialogFont();

/// The nominal size of a character of that font in pixels, which is 4 dialog units wide and 8 high.
constexpr CSize GetDialogBaseUnits()
{
    return {6, 13};
}

constexpr CPoint MapDialogPoint(CPoint units)
{
    return {(units.x * GetDialogBaseUnits().cx + 2) / 4, (units.y * GetDialogBaseUnits().cy + 4) / 8};
}

/// Equal heights stay equal wherever they start, and edges that meet at the right stay aligned.
constexpr CRect MapDialogRect(const CRect& units)
{
    const CPoint corner = MapDialogPoint(units.TopLeft());
    const CPoint far = MapDialogPoint({units.right, units.Height()});
    return {corner.x, corner.y, far.x, corner.y + far.y};
}
