/*
 * Finds which part of a row a point hits, and shifts a row's stored geometry when the row moves.
 * Each Offset moves what its own class holds and passes the same distance to its base.
 */
#include "client/view/item_rows.h"

RowHit CItemRectRow::HitTest(CPoint point) const
{
    return {HitTestText(point) ? RowPart::Author : RowPart::None};
}

int CItemRectRow::Offset(int dy)
{
    authorRect.OffsetRect(0, dy);
    return CItemRow::Offset(dy);
}

RowHit CPostedRow::HitTest(CPoint point) const
{
    // The button is tested first: a click on it changes something only while it is unselected, a
    // click elsewhere only while it is selected.
    if (button && button->PtInRect(point))
        return {RowPart::Button, !isButtonSelected};
    if (HitTestText(point))
        return {RowPart::Author, isButtonSelected};

    const bool onMarker =
        moreMarker && point.x >= moreMarker->x && point.x <= moreMarker->x + kMarkerSize.cx && point.y <= moreMarker->y;
    return {onMarker ? RowPart::MoreMarker : RowPart::None, isButtonSelected};
}

int CPostedRow::Offset(int dy)
{
    if (moreMarker)
        moreMarker->y += dy;
    attachmentTop += dy;
    for (CRect& chip : chips)
        chip.OffsetRect(0, dy);
    if (button)
        button->OffsetRect(0, dy);
    return CItemRectRow::Offset(dy);
}
