/*
 * Makes, draws and scrolls the rows of an outline through one painter object that registers
 * itself. MakeRow and LayOutRow test for a search result first, then for a posted item, and have
 * to agree, because the record that one makes is cast without a check by the other. DrawRow makes
 * a record only when the caller passes none, and hands it back; a null result means that the
 * caller's own record stays in use.
 */
#include "client/view/line_row_layout.h"
#include "client/view/message_list.h"
#include "client/view/posted_row_layout.h"
#include "client/vosk/model/item_row_painter.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/read_state.h"
#include "platform/core/diagnostics.h"

namespace {

/// A scroll step does not leave less of a row than this.
constexpr int kLeastRest = 5;

// A reference that is its own target is treated as an ordinary item.
bool IsSearchResult(COutlineItem& item)
{
    return dynamic_cast<CReference*>(&item) && &item.GetTarget() != &item;
}

std::unique_ptr<COutlineRow> MakeRow(COutlineItem& item)
{
    if (IsSearchResult(item))
        return std::make_unique<CItemRectRow>();
    if (dynamic_cast<CPostedItem*>(&item))
        return std::make_unique<CPostedRow>();
    return std::make_unique<CItemRow>();
}

/// `row` is of the kind that MakeRow gives. Gives the top of the next row.
int LayOutRow(COutlineItem& item, CMessageList& view, CPoint origin, RowFlags flags, COutlineRow& row)
{
    if (IsSearchResult(item)) {
        CLineRowLayout layout(view, item, origin, flags);
        return layout.DrawSearchResult(static_cast<CReference&>(item), static_cast<CItemRectRow&>(row));
    }
    const auto* const posted = dynamic_cast<CPostedItem*>(&item);
    if (!posted)
        return CLineRowLayout(view, item, origin, flags).DrawItem(item, static_cast<CItemRow&>(row));

    CPostedRowLayout layout(view, *posted, origin, flags, static_cast<CPostedRow&>(row));
    layout.Draw();
    return layout.GetBottom();
}

/// Draws every item's row, from the start of the program on.
class CRowPainter : public CItemRowPainter {
public:
    CRowPainter() { SetItemRowPainter(this); }

    std::unique_ptr<COutlineRow> DrawRow(COutlineItem& item, COutlineView& view, int x, int& y, RowFlags flags,
                                         COutlineRow* row) override;
    int GetLineDownStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const override;
    int GetLineUpStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const override;
};

// Defined for the sake of its constructor, which does the registering.
CRowPainter g_painter;

std::unique_ptr<COutlineRow> CRowPainter::DrawRow(COutlineItem& item, COutlineView& view, int x, int& y, RowFlags flags,
                                                  COutlineRow* row)
{
    std::unique_ptr<COutlineRow> newRow = row ? nullptr : MakeRow(item);
    const WeakRef<CMessageList> list = dynamic_cast<CMessageList*>(&view);
    if (!VT_ASSERT(list && list->GetVosk()))
        return newRow;

    // Marking the item as read can have effects beyond this row, so the list, its data and the
    // item are all checked again before they are used further.
    const CNodeRef held = &item;
    if (flags.Has(RowState::CurrentFocused) && item.IsNew() && !IsSearchResult(item)) {
        MarkItemRead(*list->GetVosk(), item);
        if (!list || !held || !list->GetVosk())
            return newRow;
    }

    flags.Set(RowState::DropTarget, list->IsDropTarget(item));
    const int top = y;
    // `y` goes in as this row's top and comes out as the next one's. The early returns above leave
    // it unchanged.
    y = LayOutRow(item, *list, {x, y}, flags, row ? *row : *newRow);
    // Perhaps only this row was to be painted, but its new height moves all that follow.
    if (row && row->GetHeight() != y - top)
        list->InvalidateFromRow(*row);
    return newRow;
}

int CRowPainter::GetLineDownStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const
{
    const CItemFonts& fonts = GetScreenFonts(item);
    const auto* const posted = dynamic_cast<const CPostedRow*>(&row);
    // Rows of a single line scroll as a whole.
    if (!posted || rowHeight == fonts.GetRowStep())
        return fonts.GetRowStep();

    VT_ASSERT(rowTop <= 0);
    int step = fonts.GetRowHeight();
    // At the very top the step also covers the icon's offset. Once the chips' top has reached the
    // window's top, no text is left to pass and the step is a line of chips.
    if (rowTop == 0)
        step += fonts.GetIconOffset();
    else if (!posted->chips.empty() && posted->attachmentTop - row.GetTop() + rowTop <= 0)
        step = fonts.GetAttachmentLineHeight();

    // With 20 pixels of the row left and a step of 17, only 3 would remain, so the step becomes
    // 20. With 40 left it stays 17.
    const int rest = rowTop + rowHeight;
    return rest - step < kLeastRest ? rest : step;
}

int CRowPainter::GetLineUpStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const
{
    const CItemFonts& fonts = GetScreenFonts(item);
    const auto* const posted = dynamic_cast<const CPostedRow*>(&row);
    // How much of the row lies above the window's top. It caps the step, so that scrolling up does
    // not run past the row's start.
    const int hidden = -rowTop;
    if (!posted || rowHeight <= fonts.GetRowStep())
        return std::min(fonts.GetRowStep(), hidden);

    VT_ASSERT(hidden > 0);
    const bool hasChips = !posted->chips.empty();
    // The row is wholly out of sight, so the step brings in its last line, of chips or of text,
    // with the space below it.
    if (hidden >= rowHeight) {
        const int belowLastLine = fonts.GetRowStep() - fonts.GetRowHeight();
        return (hasChips ? fonts.GetAttachmentLineHeight() : fonts.GetRowHeight()) + belowLastLine;
    }
    // Lines of text are closer than rows, so the steps need not add up to the row's height.
    if (hidden < fonts.GetIconOffset() + fonts.GetRowHeight() + kLeastRest)
        return hidden;
    // Chips that start 60 pixels down the row, with 75 hidden, mean that a line of chips comes
    // into view next. With 60 hidden it is a line of text.
    const bool areChipsHidden = hasChips && posted->attachmentTop - row.GetTop() < hidden;
    return std::min(areChipsHidden ? fonts.GetAttachmentLineHeight() : fonts.GetRowHeight(), hidden);
}

} // namespace
