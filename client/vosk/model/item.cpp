/*
 * Keeps the state that items share: whether a record is loaded, requested or failed, what the
 * server says of news and child counts, and which ids still wait to be fetched. Drawing and line
 * steps are passed to one painter that the whole program shares, which has to be set before rows
 * are drawn.
 */
#include "client/vosk/model/item.h"

#include "client/vosk/model/item_row_painter.h"
#include "client/vosk/protocol/pending_ids.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/outline/outline_model.h"
#include "toolkit/outline/outline_row.h"

#include <algorithm>

namespace {

constexpr uint16_t kDeleteText = 177;

const CStringTable kStrings{{kDeleteText, "Delete"}};

// Not owned here. Whoever sets it must keep it alive, or set null before it goes.
CItemRowPainter* g_rowPainter = nullptr;

} // namespace

void SetItemRowPainter(CItemRowPainter* painter)
{
    g_rowPainter = painter;
}

bool CItem::HasSiblings(COutlineModel& model)
{
    if (GetPrevSibling())
        return true;
    // The cache may not know yet whether a sibling follows. The model is asked only then, and not
    // when a previous sibling already settles the answer.
    if (GetNextSibling() == NODE_UNKNOWN)
        return !model.GetNextSibling(this).IsNull();
    return !GetNextSibling().IsNull();
}

void CItem::ApplyServerFlags(uint16_t childCount, ServerFlags flags)
{
    m_state.Set(State::HasNewItems, flags.Has(ServerFlag::HasNewItems));
    m_state.Set(State::HasNewInSubsections, flags.Has(ServerFlag::HasNewInSubsections));
    // A reply keeps no count, though it can be told whether there is news below it.
    if (GetChildCount()) {
        SetChildCount(childCount);
        ++m_serverCounts;
    }
}

void CItem::SetLoaded()
{
    // A complete item also counts as requested, so both bits are set and cleared together here and
    // in ClearLoaded.
    SetFlagBits(kCompleteBit | kRequestedBit, true);
    m_state.Clear(State::FetchFailed);
}

void CItem::ClearLoaded()
{
    SetFlagBits(kCompleteBit | kRequestedBit, false);
    m_state.Clear(State::FetchFailed);
}

void CItem::SetFetchPending()
{
    // Leaves the complete bit as it is, so an item that is fetched again keeps what it has.
    SetFlagBits(kRequestedBit, true);
    m_state.Clear(State::FetchFailed);
}

void CItem::SetFetchFailed()
{
    // Has to come first, because ClearLoaded also clears the failed state that is set next. With
    // the requested bit gone, the item no longer looks as if an answer were due.
    ClearLoaded();
    m_state.Set(State::FetchFailed);
}

void CItem::AddPendingIds(std::span<const ItemId> ids)
{
    if (!VT_ASSERT(CanHoldPendingIds()))
        return;
    // An empty list is not a list without news: it drops the ids held so far.
    if (ids.empty())
        m_pendingIds.clear();

    // Lists mostly come in rising order, which spares the search.
    const auto known = static_cast<ptrdiff_t>(m_pendingIds.size());
    for (const ItemId id : ids) {
        // Worked out anew for each id, since push_back may move the storage and leave older
        // iterators invalid.
        const auto knownEnd = m_pendingIds.begin() + known;
        if (known == 0 || id > knownEnd[-1] || std::find(m_pendingIds.begin(), knownEnd, id) == knownEnd)
            m_pendingIds.push_back(id);
    }
}

void CItem::SetPendingIds(PendingIds ids)
{
    if (VT_ASSERT(CanHoldPendingIds() || ids.empty()))
        m_pendingIds = std::move(ids);
}

bool CItem::FetchPendingChildren(CVosk& vosk, WaitMode wait, int index)
{
    // For anything but a post box this is true without a fetch. FetchPendingSiblings leaves post
    // boxes out in turn, so an item's pending ids are fetched through only one of the two.
    return !IsPostBox() || FetchPendingItems(*this, index, wait, vosk);
}

bool CItem::FetchPendingSiblings(CVosk& vosk, WaitMode wait, int index)
{
    return IsPostBox() || !CanHoldPendingIds() || FetchPendingItems(*this, index, wait, vosk);
}

void CItem::SetChildCount(uint16_t)
{
    // Reached only by a kind that does not override this. ApplyServerFlags avoids it by testing
    // GetChildCount first.
    VT_ASSERT(!"this kind of item counts no children");
}

uint16_t CItem::GetDeleteTextId() const
{
    return kDeleteText - 1;
}

std::unique_ptr<COutlineRow> CItem::DrawRow(COutlineView& view, int x, int& y, RowFlags flags, COutlineRow* row)
{
    auto* item = dynamic_cast<COutlineItem*>(this);
    // Without a painter, a caller that passed no row still gets an empty one at x, and a caller
    // that passed its own gets null.
    if (!VT_ASSERT(item && g_rowPainter))
        return row ? nullptr : std::make_unique<COutlineRow>(x);
    return g_rowPainter->DrawRow(*item, view, x, y, flags, row);
}

int CItem::GetLineDownStep(int rowTop, int rowHeight, const COutlineRow& row) const
{
    const auto* item = dynamic_cast<const COutlineItem*>(this);
    // A step of 0 is the answer when there is no painter or the item is no outline item.
    return VT_ASSERT(item && g_rowPainter) ? g_rowPainter->GetLineDownStep(*item, rowTop, rowHeight, row) : 0;
}

int CItem::GetLineUpStep(int rowTop, int rowHeight, const COutlineRow& row) const
{
    const auto* item = dynamic_cast<const COutlineItem*>(this);
    return VT_ASSERT(item && g_rowPainter) ? g_rowPainter->GetLineUpStep(*item, rowTop, rowHeight, row) : 0;
}
