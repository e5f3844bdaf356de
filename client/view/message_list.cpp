/*
 * Shows a section's discussions as an outline and keeps selection, subscription and rows in step
 * with it. DisplayItem clears the outline, gets the post box and passes it to SetRootItem, which
 * fetches the first discussion and binds the model to it. Many calls can wait for the server, and
 * meanwhile the list may be destroyed or told to show something else. Methods therefore hold weak
 * references to themselves, the Vosk and the items, compare m_clearCount, and test these again
 * after such a call. Rows are a cache: changes drop them from some index on, and the next layout
 * builds them anew.
 */
#include "client/view/message_list.h"

#include "client/base/busy_cursor.h"
#include "client/view/outline_hosts.h"
#include "client/view/posted_row_layout.h"
#include "client/view/print_style.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/header_wnd.h"

namespace {

constexpr int kIndentStep = 15;
constexpr int kLineOffsetX = 7;
constexpr int kLineOffsetY = 8;
/// Leaves room for the jewels.
constexpr int kLeftMargin = 12;
constexpr int kPageHeaderY = -30;

constexpr int64_t kSubscriptionDelayMs = 7000;

/// Posted to the list itself. wParam: whether the selection has changed, or is only about to.
constexpr UINT WM_SELECTION_CHANGE = WM_USER + 11;

} // namespace

CMessageList::CMessageList() : COutlineView(kIndentStep, kLineOffsetX, kLineOffsetY)
{
    SetLeftMargin(kLeftMargin);
    SetPrintTemplate(IDD_PRINT_DISCUSSIONS);
    AddPostingCommands();
    AddItemCommands();
    AddFileCommands();
    AddViewCommands();
}

CMessageList::~CMessageList()
{
    // Virtual calls no longer reach a derived class here; the qualified name makes that plain.
    if (CVosk* const vosk = CMessageList::GetVosk())
        vosk->RemoveBusyWindow(*this);
    EndSubscription();
    RevokeWeakRefs();
}

int CMessageList::OnCreate(const CREATESTRUCT& create)
{
    if (COutlineView::OnCreate(create) == -1)
        return -1;
    Register(*this);
    return 0;
}

void CMessageList::OnDestroy()
{
    KillTimer(kSubscriptionTimer);
    KillTimer(kPullTimer);
    // A later SubscribeNow then does nothing, since the flag is what permits it.
    m_isSubscriptionDue = false;
    COutlineView::OnDestroy();
}

LRESULT CMessageList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted rather than called, because UpdateParticipants may wait for a fetch, which should not
    // happen in the middle of a selection change.
    if (message != WM_SELECTION_CHANGE)
        return COutlineView::WindowProc(message, wParam, lParam);
    UpdateParticipants(wParam != 0);
    return 0;
}

void CMessageList::OnTimer(UINT id)
{
    if (id == kSubscriptionTimer) {
        VT_ASSERT(m_isSubscriptionDue);
        SubscribeNow();
    } else if (id == kPullTimer) {
        // Windows timers repeat until they are killed, and this one is to fire once.
        KillTimer(kPullTimer);
        m_isPullCursorDue = false;
        ShowPullCursor();
    } else {
        COutlineView::OnTimer(id);
    }
}

void CMessageList::AttachVosk(CVosk& vosk)
{
    AttachModel(std::make_unique<CVoskOutline>(vosk, UsesNewOnlyFilter()));
}

void CMessageList::AttachModel(std::unique_ptr<CVoskOutline> model)
{
    // Ownership is taken only after this call, which resets m_ownedOutline. Stored earlier, the
    // new model would be destroyed there.
    AttachModel(*model);
    m_ownedOutline = std::move(model);
}

void CMessageList::AttachModel(CVoskOutline& model)
{
    // Must come while the old model still exists, because Unbind takes the root away from it.
    if (GetModel())
        ClearOutline();
    m_ownedOutline.reset();
    m_outline = &model;
}

CVosk* CMessageList::GetVosk() const
{
    return m_outline ? m_outline->GetVosk() : nullptr;
}

// Null when the parent window does not implement the interface, so the list also works under a
// plain parent. The participant host is found the same way.
CSectionNavigator* CMessageList::GetNavigator() const
{
    return dynamic_cast<CSectionNavigator*>(GetParent());
}

CParticipantHost* CMessageList::GetParticipantHost() const
{
    return dynamic_cast<CParticipantHost*>(GetParent());
}

int CMessageList::GetColumnPosition(int column) const
{
    const auto* const header = dynamic_cast<const CHeaderWnd*>(GetParent());
    return VT_ASSERT(header) ? header->GetColumnX(column) : 0;
}

CSection* CMessageList::GetContextSection() const
{
    const CSectionNavigator* const navigator = GetNavigator();
    return navigator ? navigator->GetCurrentSection() : nullptr;
}

CItem* CMessageList::GetContextPostBox() const
{
    const CSection* const section = GetContextSection();
    CItem* const child = section ? section->GetFirstChildItem() : nullptr;
    return child && child->GetType() == ItemType::PostBox ? child : nullptr;
}

// Taken from the post box's parent, so until the post box is loaded the result is a default
// SectionRights.
SectionRights CMessageList::GetContextRights() const
{
    const CItem* const postBox = GetContextPostBox();
    const auto* const section = postBox ? dynamic_cast<const CSection*>(postBox->GetParentItem()) : nullptr;
    return section ? section->GetRights() : SectionRights();
}

bool CMessageList::CanPost() const
{
    return GetContextRights().Has(SectionRight::Post);
}

bool CMessageList::IsFilterActive() const
{
    return m_outline && m_outline->IsFilterActive();
}

bool CMessageList::IsPersonalLevel() const
{
    const CSection* const section = GetContextSection();
    return section && GetVosk() && section == GetVosk()->GetConnection().GetPersonalSection();
}

void CMessageList::DisplayItem(CSection* section)
{
    const WeakRef<CMessageList> self = this;
    const CNodeRef held = section;
    SetDisplayedSection(section);
    ClearOutline();
    // Read after ClearOutline, which raises the count itself. If that made it 5 and a nested
    // DisplayItem during GetPostBox makes it 6, this outer call gives up and leaves the newer
    // section in place.
    const unsigned clearCount = m_clearCount;
    const CNodeRef postBox = held && GetVosk() ? GetVosk()->GetPostBox(section) : CNodeRef();
    if (!self || m_clearCount != clearCount)
        return;

    if (postBox) {
        // The discussions of the section before must not stand there while the server is asked for these.
        Validate();
        CClientDC(*this).FillRect(GetContentRect(), GetSysColorBrush(COLOR_WINDOW));
        SetRootItem(*AsItem(postBox));
    }
    if (self)
        Invalidate();
}

void CMessageList::SetDisplayedSection(CSection* section)
{
    KillTimer(kSubscriptionTimer);
    m_isSubscriptionDue = false;
    EndSubscription();
    if (!section)
        return;

    // The flag has to be set before SubscribeNow below, which returns at once without it. A
    // section that is left within the 7000 ms is not subscribed by the timer.
    m_isSubscriptionDue = SetTimer(kSubscriptionTimer, kSubscriptionDelayMs);
    // Announced items do not wait for the delay. The mark is removed first, so it is used up by
    // this visit.
    if (section->HasRequestState(SectionRequestState::NewItemsAnnounced)) {
        section->SetRequestState(SectionRequestState::NewItemsAnnounced, false);
        SubscribeNow();
    }
}

void CMessageList::SubscribeNow()
{
    // The timer, an announcement and the search for new items can all lead here; the first one
    // takes the flag and the others do nothing.
    if (!std::exchange(m_isSubscriptionDue, false))
        return;
    KillTimer(kSubscriptionTimer);
    // This is the context section, not the one SetDisplayedSection was given, so the navigator
    // must already have moved to it.
    CSection* const section = GetContextSection();
    if (section && GetVosk() && !GetVosk()->IsClosing() && VT_ASSERT(!m_subscription))
        m_subscription = GetVosk()->GetConnection().RequestDynUpdate(*section, this);
}

void CMessageList::EndSubscription()
{
    // The member is emptied before Unsubscribe, so the job is ended once even if that call leads
    // back here.
    const WeakRef<CDynUpdateJob> job = std::exchange(m_subscription, nullptr);
    if (job && job->GetVosk() && !job->GetVosk()->IsClosing())
        job->Unsubscribe();
}

void CMessageList::SetRootItem(CItem& postBox)
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CVosk> vosk = GetVosk();
    const CNodeRef held = &postBox;
    const unsigned clearCount = m_clearCount;
    if (!vosk)
        return;

    auto* const section = dynamic_cast<CSection*>(postBox.GetParentItem());
    const NodeLink link = postBox.GetFirstChild();
    if (section && !link.IsMarker())
        section->SetRequestState(SectionRequestState::Subscribed);

    // Under the filter, the server is not asked about a section without new items whose first
    // child is a marker other than NODE_REQUESTED; such a section is simply shown empty. Without
    // the filter, FetchPendingChildren waits and decides.
    const bool isWorthListing = IsFilterActive()
                                    ? !section || section->HasNewItems() || !link.IsMarker() || link == NODE_REQUESTED
                                    : postBox.FetchPendingChildren(*vosk, WaitMode::Wait);
    const CNodeRef first = isWorthListing && vosk && held ? vosk->GetFirstChild(held) : CNodeRef();
    if (!self || m_clearCount != clearCount)
        return;
    if (first)
        BindModel(*AsItem(first));
    else
        Unbind();
}

bool CMessageList::BindModel(CItem& root)
{
    // A tracker that gets no bits tells the user.
    const WeakRef<CMessageList> self = this;
    const CNodeRef held = &root;
    if (!m_outline || !m_outline->GetCache() || (UsesFullTextTracker() && !m_fullText.Attach(*m_outline->GetCache())))
        return false;

    ClearCurrentNode();
    m_lastIndexed.reset();
    m_outline->SetRoot(held);
    if (SetModel(m_outline.Get()))
        return true;
    // SetModel may have cost the list its life. If not, the root set above is taken back, so a
    // failed bind leaves no half-attached model.
    if (self)
        Unbind();
    return false;
}

void CMessageList::Unbind()
{
    // Needs the rows, to invalidate the one that was current; DropRowsFrom would already have
    // turned m_currentRow into kRowBelow.
    ClearCurrentNode();
    DropRowsFrom(0);
    if (m_outline)
        m_outline->SetRoot({});
    SetModel(nullptr);
    EndWait();
}

void CMessageList::ClearOutline()
{
    // Counted even if nothing was shown, because a fetch may be under way. Unbind alone leaves the
    // count as it is, since it also ends a fetch that found nothing to list.
    ++m_clearCount;
    Unbind();
}

void CMessageList::ClearCurrentNode()
{
    OnSelChanging();
    if (m_rows.IsValidIndex(m_currentRow))
        InvalidateRect({0, m_rows[m_currentRow].GetTop(), GetContentRect().right, m_rows[m_currentRow].GetBottom()});
    m_currentNode.Release();
    m_currentRow = kNoRow;
}

/// Without any row left, the next layout starts at the pending top node, or else at the root.
void CMessageList::DropRowsFrom(int index)
{
    m_lastIndexed.reset();
    if (!m_rows.IsValidIndex(index))
        return;
    // The hover rectangle may belong to a row that is about to go.
    SetHoverRect({});
    InvalidateFromRow(m_rows[index]);
    // DropRowsFrom(3) keeps rows 0 to 2, and DropRowsFrom(0) keeps none. A current row 5 becomes
    // kRowBelow in the first case, while m_currentNode stays, so the selection itself is not lost.
    m_rows.DeleteAfter(index - 1);
    if (m_currentRow >= index)
        m_currentRow = kRowBelow;
    if (m_dropRow >= index)
        m_dropRow = kNoRow;
}

/// For a row that is about to change its height, or what is shown below it.
void CMessageList::RelayOutFromRow(int index)
{
    // An index without a row, such as the kNoRow that MakeCurrent passes, keeps just the first row
    // and repaints everything.
    if (!m_rows.IsValidIndex(index)) {
        DropRowsFrom(1);
        Invalidate();
        return;
    }
    DropRowsFrom(index + 1);
    COutlineRow& row = m_rows[index];
    // It may become lower than the part of it that is scrolled out.
    if (row.GetTop() < 0)
        row.Offset(-row.GetTop());
    InvalidateFromRow(row);
}

void CMessageList::InvalidateItemRow(const CItem& item, bool erase)
{
    if (const int index = FindRow(&item); index != kNoRow)
        InvalidateRect({0, m_rows[index].GetTop(), GetContentRect().right, m_rows[index].GetBottom()}, erase);
}

void CMessageList::UpdateScrollPosFromFirstRow()
{
    if (CItem* const first = GetFirstRowItem(); first && GetModel())
        UpdateScrollPos(first, false);
}

// Only the top of a discussion can be collapsed. Whatever lies below it counts as expanded, and
// HasChildren denies it children of its own to open or close.
bool CMessageList::IsExpanded(const CNodeRef& node) const
{
    return !AsItem(node)->IsDiscussionTop() || COutlineView::IsExpanded(node);
}

bool CMessageList::HasChildren(const CNodeRef& node)
{
    return AsItem(node)->IsDiscussionTop() && !node->GetFirstChild().IsNull();
}

void CMessageList::ExpandItem(CItem& item, bool expand, bool subtree)
{
    const WeakRef<CVosk> vosk = GetVosk();
    const CNodeRef held = &item;
    if (!HasChildren(held))
        return;
    Expand(held, expand, subtree);
    // Expand may have let go of the Vosk or the item, hence the second look at both. Only a
    // Subject is marked read, and only when it is collapsed.
    if (!expand && vosk && held && item.GetType() == ItemType::Subject && item.HasNewItems())
        MarkTreeRead(*vosk, item);
}

void CMessageList::ExpandAncestors(CItem& item)
{
    // Includes the item itself and stops below the post box. Called with a post box, as for a new
    // top-level discussion, the loop does nothing. OnExpandChanged runs once at the end instead of
    // for each level.
    for (CItem* above = &item; above && !above->IsPostBox(); above = above->GetParentItem()) {
        if (HasChildren(above))
            m_tracker.SetExpanded(*above, true, false);
    }
    OnExpandChanged();
}

void CMessageList::OnExpandChanged()
{
    // The remembered index is a position among the visible rows, which shifts when something above
    // it opens or closes.
    m_lastIndexed.reset();
}

void CMessageList::SetShownInFull(CItem& item, bool inFull)
{
    m_fullText.SetExpanded(item, inFull, false);
}

CAttachment* CMessageList::GetSelectedChip() const
{
    return m_selectedChip.Get();
}

void CMessageList::SetSelectedChip(CAttachment* chip)
{
    m_selectedChip = chip;
}

void CMessageList::OnSelChanging()
{
    // The selected attachment and the text pull belong to the row that is being left.
    m_selectedChip = nullptr;
    EndTextPull();
    PostMessage(WM_SELECTION_CHANGE, false);
}

void CMessageList::OnSelChanged()
{
    PostMessage(WM_SELECTION_CHANGE, true);
}

void CMessageList::UpdateParticipants(bool selectionChanged)
{
    if (!IsPersonalLevel() || !GetParticipantHost())
        return;
    // While the selection is only about to change, top stays null and the band is cleared. It is
    // filled again when the second message arrives.
    CItem* const top = selectionChanged && GetCurrentItem() ? GetTopLevelItem(*GetCurrentItem()) : nullptr;
    if (!top || !top->IsPrivate()) {
        GetParticipantHost()->ClearParticipants(GetCurrentItem() != nullptr);
        return;
    }
    OnParticipantsChanged(*top);
}

void CMessageList::OnParticipantsChanged(CItem& item)
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CPrivateDiscussion> discussion = dynamic_cast<CPrivateDiscussion*>(&item);
    const auto isCurrent = [&] {
        return self && discussion && GetParticipantHost() && GetCurrentItem() &&
               GetTopLevelItem(*GetCurrentItem()) == &item;
    };
    // Tested again after the fetch: if the user has moved from discussion A to B in the meantime,
    // A's participants must not appear beside B.
    if (isCurrent() && GetVosk()->FetchItem(item) && isCurrent())
        GetParticipantHost()->ShowParticipants(*discussion);
}

void CMessageList::MakeCurrent(CItem& item)
{
    ClearCurrentNode();
    m_currentNode = &item;
    OnSelChanged();
    RelayOutFromRow(kNoRow);
    // In the middle of a paint the item is only made the top node; otherwise ShowCurrentNode
    // brings it into view.
    if (IsPainting())
        SetTopNode(&item);
    else
        ShowCurrentNode();
}

void CMessageList::GoToItem(CItem& item)
{
    const WeakRef<CMessageList> self = this;
    const CNodeRef held = &item;
    const CNodeRef discussion = GetTopLevelItem(item);
    if (!discussion || !GetVosk())
        return;

    // The filter would hide a discussion that has nothing new, so it is switched off for the whole
    // Vosk before the item is looked for.
    if (IsFilterActive() && !AsItem(discussion)->HasNewState())
        GetVosk()->SetNewOnly(false);
    const CBusyCursor busy;
    if (!self || !held || !LinkDiscussion(*AsItem(discussion)) || !held || !GetModel())
        return;

    ExpandAncestors(item);
    // A discussion that is itself the target and is not new keeps its short form; a reply or a new
    // item is opened in full.
    if (discussion != held || item.IsNew())
        SetShownInFull(item, true);
    MakeCurrent(item);
}

/// A discussion that was fetched for a hit is known only by its id, until its list has been loaded that far.
bool CMessageList::LinkDiscussion(CItem& discussion)
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CVosk> vosk = GetVosk();
    const ItemId id = discussion.GetId();
    const auto canGoOn = [&] { return self && vosk && !vosk->IsClosing(); };
    if (!canGoOn() || !vosk->FindItem(id))
        return canGoOn();

    CNodeRef node = vosk->GetFirstChild(discussion.GetParent());
    // The walk never compares nodes. Each step may load more of the list, and once the discussion
    // is linked, FindItem no longer knows its id, which ends the loop. If the list ends first, the
    // result is false.
    while (canGoOn() && vosk->FindItem(id)) {
        if (!VT_ASSERT(node))
            return false;
        node = m_outline->GetNextSibling(node);
    }
    return canGoOn();
}

CNodeRef CMessageList::FindNextNewItem()
{
    const WeakRef<CMessageList> self = this;
    CNodeRef node = m_currentNode;
    do {
        const CItem* const item = AsItem(node);
        CNodeRef next;
        // A discussion with nothing new is skipped as a whole instead of item by item. After the
        // last discussion next is null, and the ordinary step to the next visible node finds the
        // end. The search starts behind the current item, so that one is not found again.
        if (item && item->IsDiscussionTop() && !item->HasNewItems())
            next = m_outline->GetNextSibling(node);
        // GetNextSibling may wait; an item that was there before but has lost its node leaves no
        // place to go on from.
        if (!self || (item && !node))
            return {};
        node = next ? next : GetNextVisibleNode(node, true);
    } while (self && node && !AsItem(node)->IsNew());
    return self ? node : CNodeRef();
}

void CMessageList::ShowNextNewItem()
{
    if (const CSection* const section = GetContextSection(); !GetModel() || (section && !section->HasNewItems())) {
        MessageBeep();
        return;
    }
    // The fetches below can let a second command in, which is ignored while the first is running.
    // IsPainting is tested first, so a call refused for that reason does not set the flag.
    if (IsPainting() || std::exchange(m_isSeekingNewItem, true))
        return;

    const WeakRef<CMessageList> self = this;
    const unsigned clearCount = m_clearCount;
    const auto canGoOn = [&] { return self && m_clearCount == clearCount && GetModel(); };
    if (!HasFocus())
        SetFocus();
    if (canGoOn())
        SubscribeNow();
    const CNodeRef found = canGoOn() ? FindNextNewItem() : CNodeRef();
    if (found && canGoOn())
        GetVosk()->FetchItem(*AsItem(found));
    // Must come before any further return, or the command would stay blocked.
    if (self)
        m_isSeekingNewItem = false;
    if (!canGoOn())
        return;
    if (!found) {
        MessageBeep();
        return;
    }

    CItem& item = *AsItem(found);
    ExpandAncestors(*item.GetParentItem());
    if (GetCurrentItem())
        SetShownInFull(*GetCurrentItem(), false);
    SetShownInFull(item, true);

    // The rows stay where they are if the item turns out to be among them.
    ClearCurrentNode();
    RelayOutFromRow(0);
    // Paints at once, so that the rows are filled again before FindRow looks among them.
    UpdateWindow();
    if (!canGoOn() || !found)
        return;
    if (const int row = FindRow(&item); row != kNoRow)
        SelectNode(found, row, false);
    else
        MakeCurrent(item);
}

// True means the row can be laid out now, false that something was requested and is still to come.
// Children are requested even for a row whose text is not needed. With wait set, the call blocks
// for a missing text instead.
bool CMessageList::PrepareNode(const CNodeRef& node, RowFlags flags, bool wait)
{
    CVosk* const vosk = GetVosk();
    CItem& item = *AsItem(node);
    // Nothing more will come for a Vosk that is closing.
    if (!vosk || vosk->IsClosing())
        return true;

    if (item.GetFirstChild() == NODE_UNKNOWN) {
        vosk->RequestChildren(item);
        if (!wait)
            return false;
    }
    const bool needsText = IsMarkedInView(item) || flags.HasAny({RowState::Printing, RowState::PrintingSelection});
    if (!needsText || item.IsComplete())
        return true;
    if (wait)
        return vosk->FetchItem(item);
    vosk->RequestItem(item);
    // A failed fetch counts as ready, so the layout does not go on waiting for a text that did not
    // come.
    return item.HasFetchFailed();
}

void CMessageList::OnDraw()
{
    const WeakRef<CMessageList> self = this;
    COutlineView::OnDraw();
    if (self && m_hoverRect)
        GetPaintDC().DrawFocusRect(*m_hoverRect);
}

void CMessageList::DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom)
{
    // An item that continues a chain stands at its predecessor's level, so it gets no connector of
    // its own.
    if (VT_ASSERT(node->GetParent()) && !ContinuesChain(*AsItem(node)))
        COutlineView::DrawConnector(node, depth, x, rowTop, rowBottom);
}

void CMessageList::DrawAncestorLines(const CNodeRef& last, int yBottom)
{
    const WeakRef<CMessageList> self = this;
    CNodeRef node = last;
    int depth = AsItem(node)->GetDepth();
    if (IsExpanded(node) && !node->GetFirstChild().IsNull())
        DrawLevelLine(depth, yBottom);

    // Each level gets a line if a sibling follows further down. For a node at depth 2, its own
    // next sibling decides about the line at depth 1, and its parent's about the one at depth 0.
    while (--depth >= 0 && node) {
        // Climbing a chain does not use up a level, so depth stays the same; the item that begins
        // the chain is the one whose siblings count.
        while (ContinuesChain(*AsItem(node)))
            node = node->GetParent();
        // Loads the sibling, since an unknown one cannot tell whether a line is needed. This may
        // wait, and so list and node are tested afterwards.
        if (node->GetNextSibling() == NODE_UNKNOWN)
            m_outline->GetNextSibling(node);
        if (!self || !node)
            return;
        if (!node->GetNextSibling().IsNull())
            DrawLevelLine(depth, yBottom);
        node = node->GetParent();
    }
}

void CMessageList::BeginWait()
{
    if (GetVosk())
        GetVosk()->AddBusyWindow(*this);
}

void CMessageList::EndWait()
{
    COutlineView::EndWait();
    if (GetVosk())
        GetVosk()->RemoveBusyWindow(*this);
}

bool CMessageList::OnWaitTimeout()
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CVosk> vosk = GetVosk();
    // False when the user chooses not to close, true when the Vosk is closed or has already gone.
    if (vosk && !vosk->AskCloseNotResponding())
        return false;
    if (vosk && self)
        vosk->RemoveBusyWindow(*this);
    // Comes last because closing may destroy the list; no member is used after it.
    if (vosk)
        vosk->CloseAll(0, CloseReason::SessionLost);
    return true;
}

void CMessageList::OnBeginPrinting(CNodeRef& start, PrintRange range)
{
    m_printStyle = std::make_unique<CPrintStyle>(GetPaintDC());
    // Looked up before the base class runs, which gets start by reference and may change it.
    CItem* const subject = FindSubject(*AsItem(start));
    COutlineView::OnBeginPrinting(start, range);
    if (range != PrintRange::Branch)
        return;
    // Printing a branch starts from its whole subject, if it has one, whichever item was chosen.
    if (subject)
        start = subject;
    const CBusyCursor busy;
    GetVosk()->RequestItemAndChildren(*AsItem(start), kFetchEverything);
}

void CMessageList::OnEndPrinting()
{
    m_printStyle.reset();
    COutlineView::OnEndPrinting();
}

void CMessageList::DrawPageNumber(int page)
{
    COutlineView::DrawPageNumber(page);
    CDC& dc = GetPaintDC();
    dc.SelectObject(m_printStyle->GetHeaderFont());
    // The text is placed by its top left corner whatever alignment was set before, and that
    // alignment is put back for the drawing that follows.
    const unsigned align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(0, kPageHeaderY, kProductName);
    dc.SetTextAlign(align);
}
