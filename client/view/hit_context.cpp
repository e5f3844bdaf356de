/*
 * Shows a search hit in its surroundings: either the one discussion that contains it or the whole
 * section. ShowHit clears the pane, fetches the item, picks the matching outline model and then
 * displays the hit, checking after steps that can take the pane away. m_shown remembers the hit by
 * id, so that ShowAgain can restore it when the discussion returns to the cache. In a single
 * discussion, row numbers come from a list of its loaded items. The free functions at the end
 * supply that list, the message drawing and the jump to the main viewer.
 */
#include "client/view/hit_context.h"

#include "client/base/command_ids.h"
#include "client/base/resources.h"
#include "client/view/hit_resolver.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

#include <algorithm>

namespace {

constexpr CPoint kMessagePlace{12, 4};

/// One discussion, without its neighbours.
class CHitContextModel : public CVoskOutline {
public:
    explicit CHitContextModel(CVosk& vosk) : CVoskOutline(vosk, false) {}

    CNodeRef GetFirstChild(const CNodeRef& node) override
    {
        // The null node stands for the level above the root, so the root is its only child.
        // Everything deeper is left to the base class.
        return node ? CVoskOutline::GetFirstChild(node) : GetRoot();
    }

    CNodeRef GetNextSibling(const CNodeRef& node) override
    {
        // The root has real neighbours in its post box; answering null here keeps them out of the
        // pane.
        return node == GetRoot() ? CNodeRef() : CVoskOutline::GetNextSibling(node);
    }

    CNodeRef GetPrevSibling(const CNodeRef& node) override
    {
        return node == GetRoot() ? CNodeRef() : CVoskOutline::GetPrevSibling(node);
    }

    bool IsNextSiblingReady(const CNodeRef& node) override
    {
        // There is nothing to wait for after the root, as its next sibling is known to be null.
        return node == GetRoot() || CVoskOutline::IsNextSiblingReady(node);
    }
};

CAttachment* FindAttachment(const CItem& item, ItemId id)
{
    const auto* const posted = dynamic_cast<const CPostedItem*>(&item);
    // For an item that is not a posted one the cast gives null, the loop does not start, and the
    // result is null.
    for (size_t i = 0; posted && posted->GetAttachment(i); ++i) {
        if (posted->GetAttachment(i)->GetId() == id)
            return posted->GetAttachment(i);
    }
    return nullptr;
}

} // namespace

CHitContext::CHitContext(CVosk& vosk, CParticipantWnd& host) : m_host(host)
{
    AttachModel(std::make_unique<CVoskOutline>(vosk, true));
    AddCommand(Command::kGoTo, [this] {
        if (GetVosk() && GetCurrentItem())
            GoToInViewer(*GetVosk(), *GetCurrentItem());
    });
}

// Empties the pane, and with 0 shows no text either. Raising m_showCount tells a ShowHit that is
// still under way that it has been overtaken.
void CHitContext::ShowMessage(int stringId)
{
    ++m_showCount;
    m_shown.reset();
    m_messageId = stringId;
    SetDisplayedSection(nullptr);
    ClearOutline();
    m_container = nullptr;
    m_host.ClearParticipants(false);
    Invalidate();
}

void CHitContext::ShowHit(const HitPlace& place)
{
    ShowMessage(0);
    const WeakRef<CHitContext> self = this;
    const unsigned showCount = m_showCount;
    const bool isSection = !place.item;
    // Tests self first, as the other tests read members. If a hit starts with count 5 and another
    // is shown during the fetch, the count is 6 and the first call gives up without disturbing the
    // newer one.
    const auto canGoOn = [&] { return self && m_showCount == showCount && GetVosk() && place.top; };
    if (!canGoOn() || (!isSection && !GetVosk()->FetchItem(*AsItem(place.item))) || !canGoOn())
        return;

    RestrictToOneDiscussion(!isSection);
    m_container = AsItem(place.container);
    m_host.ShowBand(GetContextSection() == GetVosk()->GetConnection().GetPersonalSection());
    if (!isSection)
        return ShowInDiscussion(place);

    DisplayItem(GetContextSection());
    if (canGoOn())
        SubscribeNow();
}

void CHitContext::RestrictToOneDiscussion(bool restrict)
{
    // The exchange yields the old setting. If it is the same, the model is kept.
    if (std::exchange(m_showsOneDiscussion, restrict) == restrict)
        return;
    if (restrict)
        AttachModel(std::make_unique<CHitContextModel>(*GetVosk()));
    else
        AttachModel(std::make_unique<CVoskOutline>(*GetVosk(), true));
}

void CHitContext::ShowInDiscussion(const HitPlace& place)
{
    if (!BindModel(*AsItem(place.top)))
        return;

    CItem& item = *AsItem(place.item);
    m_shown = ShownHit{AsItem(place.top)->GetId(), item.GetId(), place.attachmentId};
    // Opens the hit and each item above it, up to the post box, so that no collapsed ancestor
    // hides it.
    for (CItem* above = &item; above && !above->IsPostBox(); above = above->GetParentItem()) {
        if (HasChildren(above))
            m_tracker.SetExpanded(*above, true, false);
    }
    SetShownInFull(item, true);
    UpdateScrollRange();

    const WeakRef<CHitContext> self = this;
    // Making the item current may destroy the pane, so self is tested before any member is used
    // again.
    MakeCurrent(item);
    if (!self)
        return;
    // The attachment is selected only if the current node is still the hit, since MakeCurrent may
    // have ended elsewhere.
    if (place.attachmentId != 0 && place.item && m_currentNode == place.item)
        SetSelectedChip(FindAttachment(item, place.attachmentId));
    Invalidate();
}

void CHitContext::OnItemChanged(CItem* item, ItemChanges changes)
{
    // The discussion left the pane with the cache, and the post box may have it again.
    if (m_shown && !GetModel() && item && item == GetContextPostBox() && changes.Has(ItemChange::ChildrenChanged))
        return ShowAgain();
    // What happens to the post box would bring its other discussions into the pane.
    const bool isAboutList = item && (item == GetContextPostBox() || !GetModel());
    // With one discussion shown, changes to the post box, or any item's changes while there is no
    // model, are held back from the list. Leaving the cache and removal still go through, so that
    // the list can let go of the item.
    if (!m_showsOneDiscussion || !isAboutList || changes.HasAny({ItemChange::LeavingCache, ItemChange::Removing}))
        CMessageList::OnItemChanged(item, changes);
    else if (item == GetContextPostBox() && changes.Has(ItemChange::RefetchBegins))
        ShowMessage(0);
}

void CHitContext::ShowAgain()
{
    // A callback, if set, takes over completely; m_shown is cleared first so that the next change
    // does not start this again.
    if (m_reopenHit) {
        m_shown.reset();
        return m_reopenHit();
    }
    CVosk* const vosk = GetVosk();
    CItem* const top = vosk ? vosk->FindCachedItem(m_shown->top) : nullptr;
    // A discussion that is not cached, or has moved to another container, is left alone.
    if (!top || top->GetParent() != m_container.Get())
        return;
    CItem* const item = vosk->FindCachedItem(m_shown->item);
    // If the item is no longer cached or has left the discussion, the top item is shown instead,
    // without an attachment.
    const bool isInTop = item && IsAtOrBelow(*item, *top);
    ShowHit({m_container.Get(), top, isInTop ? item : top, isInTop ? m_shown->attachmentId : 0});
}

CSection* CHitContext::GetContextSection() const
{
    return m_container ? dynamic_cast<CSection*>(m_container->GetParentItem()) : nullptr;
}

bool CHitContext::CanPost() const
{
    const ItemType type = GetCurrentItem() ? GetCurrentItem()->GetType() : ItemType::None;
    // Within one discussion, posting needs a folder or a file document as the current item.
    const bool hasPlace = !m_showsOneDiscussion || type == ItemType::Folder || type == ItemType::FileDocument;
    return hasPlace && CMessageList::CanPost();
}

std::vector<CItem*> CHitContext::ListDiscussion() const
{
    CItem* const top = GetModel() ? AsItem(GetModel()->GetRoot()) : nullptr;
    return top ? ListLoadedRows(*top) : std::vector<CItem*>();
}

int CHitContext::GetNodeCount()
{
    const CItem* const top = GetModel() ? AsItem(GetModel()->GetRoot()) : nullptr;
    if (!top)
        return 0;
    // The 1 is for the top item itself. While the child count is unknown, the top counts alone.
    return m_showsOneDiscussion ? top->GetChildCount().value_or(0) + 1 : CMessageList::GetNodeCount();
}

int CHitContext::GetNodeIndex(const CNodeRef& node)
{
    return m_showsOneDiscussion ? FindRowIndex(ListDiscussion(), node) : CMessageList::GetNodeIndex(node);
}

CNodeRef CHitContext::GetNodeAtIndex(int index)
{
    if (!m_showsOneDiscussion)
        return CMessageList::GetNodeAtIndex(index);

    // The list includes loaded items under collapsed ones, so the walk upwards ends with the
    // highest collapsed item. With A over B over C and both A and B collapsed, the index of C
    // gives A.
    CItem* visible = GetRowAtIndex(ListDiscussion(), index);
    for (CItem* above = visible; above && !above->IsPostBox(); above = above->GetParentItem()) {
        if (!IsExpanded(above))
            visible = above;
    }
    return visible;
}

void CHitContext::OnDraw()
{
    if (m_messageId != 0)
        DrawListMessage(*this, m_messageId);
    else
        CMessageList::OnDraw();
}

void CSearchContext::SetSearchWords(std::string_view text)
{
    // Empty text leaves no words at all, and GetHighlightRanges then returns no ranges.
    m_words.reset();
    if (!text.empty())
        m_words.emplace().BuildFromSearchText(text);
}

TextRanges CSearchContext::GetHighlightRanges(std::string_view text) const
{
    TextRanges ranges;
    if (m_words) {
        for (const WordMatch& match : m_words->FindMatches(text))
            ranges.push_back({static_cast<int>(match.offset), static_cast<int>(match.length)});
    }
    return ranges;
}

void GoToInViewer(CVosk& vosk, CItem& item)
{
    const WeakRef<CTileWnd> tiles = CTileWnd::Of(vosk);
    // Selecting a section or raising the window may destroy the tiles or the item. Both are
    // watched and tested again before use.
    const CNodeRef held = &item;
    if (!tiles || vosk.IsClosing())
        return;

    tiles->SelectSection(FindSection(item));
    if (tiles)
        tiles->BringUp();
    // For a section, SelectSection has already done the whole job.
    if (tiles && held && item.GetType() != ItemType::Section)
        tiles->GetOutline().GoToItem(item);
}

void DrawListMessage(CMessageList& list, int stringId)
{
    CDC& dc = list.GetPaintDC();
    list.SelectObject(CResources::Get().GetFont());
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    // The old alignment is kept and put back, as the list goes on using the same device context.
    const unsigned align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(kMessagePlace.x, kMessagePlace.y, LoadString(stringId));
    dc.SetTextAlign(align);
    list.RestoreObject();
}

std::vector<CItem*> ListLoadedRows(CItem& top)
{
    // The top item is row 0, so the list is never empty and its indexes match those of
    // GetNodeIndex.
    std::vector<CItem*> rows{&top};
    CDescendantIterator below(top);
    while (CItem* const row = below.Next())
        rows.push_back(row);
    return rows;
}

int FindRowIndex(const std::vector<CItem*>& rows, const CNodeRef& node)
{
    const auto found = std::ranges::find(rows, AsItem(node));
    return found != rows.end() ? static_cast<int>(found - rows.begin()) : -1;
}

CItem* GetRowAtIndex(const std::vector<CItem*>& rows, int index)
{
    // An index outside the list is moved to the nearest end: with 5 rows, 9 gives row 4 and -1
    // gives row 0. The empty case must be split off first, because clamp needs an upper bound that
    // is not below the lower.
    return rows.empty() ? nullptr : rows[std::clamp(index, 0, static_cast<int>(rows.size()) - 1)];
}
