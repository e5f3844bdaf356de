#include "client/vosk/model/outline_item.h"

#include "client/vosk/model/item_iterators.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

constexpr size_t kMaxFirstLineLength = 200;

} // namespace

void COutlineItem::SetTrackLevel(TrackLevel level)
{
    m_outlineState &= static_cast<uint8_t>(~TrackLevelToStateBits(TrackLevel::Low));
    m_outlineState |= TrackLevelToStateBits(level);
}

void COutlineItem::SetSingleParticipant(bool single)
{
    m_outlineState &= static_cast<uint8_t>(~kSingleParticipantBit);
    if (single)
        m_outlineState |= kSingleParticipantBit;
}

void COutlineItem::SetDepth(int depth)
{
    m_depth = static_cast<uint8_t>(std::min(depth, UINT8_MAX));
}

int COutlineItem::ComputeDepth() const
{
    const CItem* parent = GetParentItem();
    if (!parent || parent->IsPostBox())
        return 0;

    // A chain of single replies stays in one column.
    const bool isOnlyChild = !GetPrevSibling() && GetNextSibling().IsNull();
    return parent->GetDepth() + (isOnlyChild && !parent->IsDiscussionTop() ? 0 : 1);
}

void COutlineItem::UpdateDepth()
{
    // The previous sibling may have been an only child until now.
    for (COutlineItem* item : {dynamic_cast<COutlineItem*>(GetPrevItem()), this}) {
        if (item && item->m_depth != item->ComputeDepth())
            item->RecomputeDepths();
    }
}

void COutlineItem::RecomputeDepths()
{
    SetDepth(ComputeDepth());
    CDescendantIterator descendants(*this);
    while (CItem* descendant = descendants.Next()) {
        if (auto* item = dynamic_cast<COutlineItem*>(descendant))
            item->SetDepth(item->ComputeDepth());
    }
}

MarkBrush COutlineItem::GetMarkBrush() const
{
    return GetTrackLevel() == TrackLevel::None ? MarkBrush::None : MarkBrush::Mark;
}

CAttachment* CPostedItem::GetAttachment(size_t) const
{
    VT_ASSERT(!"only messages have attachments");
    return nullptr;
}

std::string GetFirstLine(std::string_view text)
{
    const size_t lineEnd = text.find('\r');
    if (lineEnd != std::string_view::npos)
        text = text.substr(0, std::min(lineEnd, kMaxFirstLineLength));
    return std::string(text);
}
