/*
 * Turns the current row of a list of references into what the context pane shows. A change of
 * selection cancels the lookup under way and empties that pane; a click or key then posts
 * `OpenHit`, which hands the entry to the resolver. The resolver answers through `ShowHitTarget`
 * or `ShowHitFailure`, at once or after a wait, and both pass the outcome on to the pane. "Go to"
 * takes the same path but waits for the item, then shows it in the viewer.
 */
#include "client/view/hits.h"

#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/view/hit_context.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/vosk.h"
#include "platform/frames/mdi_frame_wnd.h"

using namespace Command;

namespace {

constexpr UINT kSortByDate = 61282;
constexpr UINT kGroupByType = 61284;
constexpr UINT kGroupBySection = 61286;

void ShowLocationInStatusBar(std::string_view location)
{
    CMDIFrameWnd* const frame = GetMainFrame();
    // An empty location brings back the idle message.
    if (frame && location.empty())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else if (frame)
        frame->SetMessageText(location);
}

bool LiesInTree(ItemType type)
{
    return type != ItemType::None && type != ItemType::User && type != ItemType::Group;
}

} // namespace

CHits::CHits(CVosk& vosk, CHitContext& context) : m_context(context), m_resolver(vosk, *this)
{
    AddCommand(kGoTo, &CHits::OnGoTo);
    for (const UINT command : {kSortByDate, kGroupByType, kGroupBySection})
        AddCommand(command, [] {});
    for (const UINT command : {kShowAll, kCollapseThread, kFyi, kMarkInList, kReply})
        AddUpdate(command, [](CCmdUI& ui) { ui.Enable(false); });
}

CReference* CHits::GetCurrentEntry() const
{
    return dynamic_cast<CReference*>(GetCurrentItem());
}

void CHits::OpenHit(WaitMode wait)
{
    if (CReference* const entry = GetCurrentEntry()) {
        ShowLocationInStatusBar(entry->GetShownLocation());
        m_resolver.OpenHit(*entry, wait);
    }
}

void CHits::ShowHitTarget(const HitPlace& place)
{
    m_context.ShowHit(place);
}

void CHits::ShowHitFailure(int stringId)
{
    m_context.ShowMessage(stringId);
}

bool CHits::WantsAllDiscussions() const
{
    // False only for a track context while the Vosk shows new items only: a section then appears
    // without a fetch of the discussions left out.
    return !m_context.IsTrackContext() || !GetVosk()->IsNewOnly();
}

void CHits::OnGoTo()
{
    const WeakRef<CVosk> vosk = GetVosk();
    // Copied by value, as the entry may be gone once `OpenHit` has waited.
    const ReferredItem hit = GetCurrentEntry() ? GetCurrentEntry()->GetReferredItem() : ReferredItem();
    if (!vosk || !LiesInTree(hit.type))
        return;

    if (!vosk->FindCachedItem(hit.id))
        OpenHit(WaitMode::Wait);
    // Looked up afresh, since the wait may have brought the item into the cache, failed to, or
    // ended with the Vosk gone.
    if (CItem* const target = vosk ? vosk->FindCachedItem(hit.id) : nullptr)
        GoToInViewer(*vosk, *target);
}

bool CHits::OnRowClick(CDC& dc, int index, CPoint point, bool leftButton)
{
    const WeakRef<CHits> self = this;
    const bool isChange = CMessageList::OnRowClick(dc, index, point, leftButton);
    // A row that the keys have made current is not open yet. Opening may wait, so it follows the drawing of the row.
    if (self && (isChange || (index == m_currentRow && !m_context.GetModel())))
        PostCall(m_hWnd, [this] { OpenHit(); });
    return isChange;
}

void CHits::OnKeyDown(UINT key, LPARAM flags)
{
    // A key that moves the selection opens the entry it reaches, as a click would, since the change has emptied the
    // context pane. A lookup for the entry before is cancelled by the next, so holding a key down costs little.
    const WeakRef<CHits> self = this;
    // Serves for comparison only and is not dereferenced, as the item may not outlive the base
    // class's handling of the key.
    const CItem* const before = GetCurrentItem();
    CMessageList::OnKeyDown(key, flags);
    if (self && GetCurrentItem() && GetCurrentItem() != before)
        PostCall(m_hWnd, [this] { OpenHit(); });
}

void CHits::OnRowDblClk(CPoint point, COutlineRow& row)
{
    if (GetCurrentEntry() && GetCurrentEntry()->GetReferredItem().type == ItemType::User)
        PostMessage(WM_COMMAND, kInfo);
    else
        CMessageList::OnRowDblClk(point, row);
}

void CHits::OnSelChanging()
{
    CMessageList::OnSelChanging();
    // Without a current row, the lookup, the status bar and the context pane are left as they are.
    if (!GetCurrentItem())
        return;
    // The cancel comes before the pane is emptied, so that a late answer for the old entry cannot
    // fill it again.
    m_resolver.Cancel();
    ShowLocationInStatusBar({});
    m_context.ShowMessage(0);
}

std::vector<CItem*> CHits::ListEntries() const
{
    CItem* const container = GetContextPostBox();
    if (!container)
        return {};
    std::vector<CItem*> rows = ListLoadedRows(*container);
    // The loaded rows begin with the container itself, which is not an entry. Without it, the
    // container's first child has index 0 instead of 1.
    rows.erase(rows.begin());
    return rows;
}

int CHits::GetNodeIndex(const CNodeRef& node)
{
    return FindRowIndex(ListEntries(), node);
}

CNodeRef CHits::GetNodeAtIndex(int index)
{
    return GetRowAtIndex(ListEntries(), index);
}
