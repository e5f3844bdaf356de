/*
 * Shows the Vosk's track list as a hit list and lets the user drop entries from it. The window
 * registers itself as the track list's view when it is created, then sets the filter, and
 * withdraws in its destructor. Rows hang below the connection's own user, which stands in for the
 * post box of an ordinary list. Dropping an entry updates the marked item and the track list here
 * before the server is asked to delete it.
 */
#include "client/view/in_box.h"

#include "client/base/command_ids.h"
#include "client/view/hit_context.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/popup_menu.h"

using namespace Command;

namespace {

constexpr int kPleaseWait = 101;
constexpr int kUsualDeleteText = 177;

const CStringTable kStrings{{kPleaseWait, "Please wait..."}};

} // namespace

CInBox::CInBox(CVosk& vosk, CHitContext& context) : CHits(vosk, context)
{
    AttachModel(vosk.GetTrackList());
    AddCommand(kDelete, &CInBox::OnDropEntry);
    AddCommand(kDrop, &CInBox::OnDropEntry, [this](CCmdUI& ui) { ui.Enable(OffersCommands()); });
    AddUpdate(kGoTo, [this](CCmdUI& ui) { ui.Enable(OffersCommands()); });
}

CInBox::~CInBox()
{
    // The Vosk may go first, and its track list with it. Otherwise the track list lives on and
    // must not keep a pointer to this view.
    if (!GetVosk())
        return;
    CMessageList::ClearOutline();
    GetVosk()->GetTrackList().SetView(nullptr);
}

int CInBox::OnCreate(const CREATESTRUCT& create)
{
    if (CHits::OnCreate(create) == -1)
        return -1;
    // The view is in place before `ApplySettings` sets the filter on the track list.
    GetVosk()->GetTrackList().SetView(this);
    ApplySettings(m_mask, m_grouping);
    return 0;
}

void CInBox::ApplySettings(TrackFilters mask, TrackGrouping grouping)
{
    // The settings are kept even when the Vosk is closing and the filter is not set.
    m_mask = mask;
    m_grouping = grouping;
    GetContext().ShowMessage(0);
    if (CVosk* const vosk = GetVosk(); vosk && !vosk->IsClosing())
        vosk->GetTrackList().SetFilter(mask, vosk->IsNewOnly(), grouping);
}

void CInBox::ShowRows(CItem& root)
{
    // The root has no row of its own, so the outline starts at its first child. Without a child no
    // model is bound, and just the scroll range is brought up to date.
    if (CItem* const first = root.GetFirstChildItem())
        BindModel(*first);
    UpdateScrollRange();
}

void CInBox::OnItemChanged(CItem* item, ItemChanges changes)
{
    CHits::OnItemChanged(item, changes);
}

CItem* CInBox::GetContextPostBox() const
{
    return GetVosk() ? GetVosk()->GetConnection().GetOwnUser().get() : nullptr;
}

int CInBox::GetNodeCount()
{
    return GetVosk() ? GetVosk()->GetTrackList().GetRowCount() : 0;
}

void CInBox::OnDraw()
{
    // The wait message needs both an outline without rows and entries still pending; a list that
    // is simply empty is drawn by the base class.
    if (!GetModel() && GetVosk() && GetVosk()->GetTrackList().GetPendingCount() > 0)
        DrawListMessage(*this, kPleaseWait);
    else
        CHits::OnDraw();
}

bool CInBox::OffersCommands() const
{
    return GetCurrentItem() && !GetCurrentItem()->CannotDelete();
}

void CInBox::ShowContextMenu(CPoint point)
{
    const int deleteText = GetCurrentItem() ? GetCurrentItem()->GetDeleteTextId() + 1 : kUsualDeleteText;
    CPopupMenu menu;
    AppendMenuCommand(kGoTo, OffersCommands(), menu);
    AppendMenuString(kDelete, deleteText, OffersCommands(), menu);
    AppendMenuCommand(kInfo, OffersCommands(), menu);
    TrackPopupMenuAt(menu, point, *this);
}

void CInBox::OnDropEntry()
{
    GetContext().ShowMessage(0);
    const WeakRef<CVosk> vosk = GetVosk();
    const WeakRef<CMarkBase> entry = dynamic_cast<CMarkBase*>(GetCurrentItem());
    if (!vosk || vosk->IsClosing() || !entry || !OffersCommands())
        return;

    // Kept apart from the entry, which the steps below may destroy before the request to delete it
    // is sent.
    const ItemId id = entry->GetId();
    auto* const marked = dynamic_cast<COutlineItem*>(vosk->FindCachedItem(entry->GetReferredId()));
    // The item's own track level is cleared only for an entry of type `Mark` whose item is in the
    // cache. Other entries go straight on to the update of the track list and the deletion.
    if (marked && entry->GetType() == ItemType::Mark) {
        marked->SetTrackLevel(TrackLevel::None);
        vosk->NotifyItemChanged(*marked, ItemChange::RepaintErased);
    }
    // Notifying the views may destroy the entry or the Vosk, so both are checked again. The
    // deletion after it needs only the Vosk and the saved id, and goes ahead even if the entry has
    // gone.
    if (vosk && entry)
        vosk->GetTrackList().UpdateMark(*entry, TrackLevel::None);
    if (vosk)
        vosk->GetConnection().DeleteItem(id, RemovalKind::Delete);
}
