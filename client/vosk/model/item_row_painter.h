#pragma once

#include "client/vosk/model/outline_item.h"

/// Lays out and draws the rows of items, from what the items say about their texts, icons, fonts and colours. The
/// views supply the one that the program uses.
class CItemRowPainter {
public:
    /// As `COutlineNode::DrawRow` and the two line steps.
    virtual std::unique_ptr<COutlineRow> DrawRow(COutlineItem& item, COutlineView& view, int x, int& y, RowFlags flags,
                                                 COutlineRow* row) = 0;
    virtual int GetLineDownStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const = 0;
    virtual int GetLineUpStep(const COutlineItem& item, int rowTop, int rowHeight, const COutlineRow& row) const = 0;

protected:
    ~CItemRowPainter() = default;
};

void SetItemRowPainter(CItemRowPainter* painter);
