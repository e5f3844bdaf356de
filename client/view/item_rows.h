#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/font.h"
#include "toolkit/outline/outline_row.h"

#include <optional>

/// A run of characters in a row's text.
struct TextRange {
    int start = 0;
    int length = 0;

    int GetEnd() const { return start + length; }
    bool operator==(const TextRange&) const = default;
};
using TextRanges = std::vector<TextRange>;

enum class RowPart { None = 0, Author = 1, MoreMarker = 2, Button = 3 };

struct RowHit {
    RowPart part = RowPart::None;
    /// Whether a click there selects the row's button, or takes the selection from it.
    bool changesButton = false;
};

/// The row of an item that has no parts to click on.
class CItemRow : public COutlineRow {
public:
    CItemRow() : COutlineRow(0) {}

    virtual bool HitTestText(CPoint) const { return false; }
    virtual bool HasMoreMarker() const { return false; }
    virtual RowHit HitTest(CPoint) const { return {}; }
};

/// A row that names a user.
class CItemRectRow : public CItemRow {
public:
    bool HitTestText(CPoint point) const override { return authorRect.PtInRect(point); }
    RowHit HitTest(CPoint point) const override;
    int Offset(int dy) override;

    CRect authorRect;
};

/// What the layout of a posted item has found, for clicks and for scrolling.
class CPostedRow : public CItemRectRow {
public:
    static constexpr CSize kMarkerSize{7, 9};

    bool HasMoreMarker() const override { return moreMarker.has_value(); }
    RowHit HitTest(CPoint point) const override;
    int Offset(int dy) override;

    /// The marker's left edge, and the line on which it stands.
    std::optional<CPoint> moreMarker;
    int attachmentTop = 0;
    /// One for each attachment.
    std::vector<CRect> chips;
    /// A document's version, which can be selected apart from its row.
    std::optional<CRect> button;
    bool isButtonSelected = false;

    /// What the lines were wrapped for.
    struct Wrapping {
        TextRange text;
        int width = 0;
        CFont font;

        bool operator==(const Wrapping&) const = default;
    };
    Wrapping wrapping;
    TextRanges lines;

    /// In rising order, for a text of that length: a summary's text grows when the full record comes.
    TextRanges highlights;
    std::optional<size_t> highlightedLength;
};
