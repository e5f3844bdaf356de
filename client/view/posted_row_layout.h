#pragma once

#include "client/view/item_rows.h"
#include "client/view/row_canvas.h"

class CFileDocument;
class CPostedItem;

/// Measures the row of a posted item as it is made, into the row's record, and can then draw it.
class CPostedRowLayout : private CRowCanvas {
public:
    CPostedRowLayout(CMessageList& view, const CPostedItem& item, CPoint origin, RowFlags flags, CPostedRow& row);

    /// The top of the next row.
    int GetBottom() const { return m_frame.bottom + kRowGap; }
    void Draw();

private:
    void LayOutHeading();
    int LayOutRightPart(const CFileDocument& document);
    void LayOutBody(int rightPartWidth);
    void WrapBody();
    void LayOutChips();

    void DrawHeading();
    void DrawBody();
    void DrawAttachmentChips();
    void DrawRightPart(const CFileDocument& document);
    void DrawConnector();
    CItemFonts::Slot GetTitleFont() const;
    bool HasSelectedChip() const;

    const CPostedItem& m_item;
    const CFileDocument* const m_document;
    CPostedRow& m_row;
    const std::string m_title;
    const std::string m_body;
    std::string m_replyCount;
    std::string m_authorPrefix;

    CRect m_frame;
    const int m_textLeft;
    /// The line on which the texts of the first line stand.
    const int m_textBottom;
    int m_titleWidth = 0;
    int m_prefixX = 0;
    int m_bodyX = 0;
    TextFit m_firstLine;
    bool m_isInFull = false;
    int m_versionX = 0;
    int m_lockOwnerX = 0;
};

/// Whether the item is the only reply to a reply, and so stands in its parent's column.
bool ContinuesChain(const CItem& item);
