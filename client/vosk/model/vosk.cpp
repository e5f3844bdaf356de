/*
 * Runs the life of an open session: its construction, its windows, the spreading of item changes
 * to them, and its end. Closing has two stages: NotifyClosing marks the Vosk and tells the
 * listeners, and DestroyIfIdle later takes it out of the table once no view, modal wait or round
 * of listeners is left. Work that outlives the last view can postpone this, and OnWorkEnded then
 * looks again from the main loop. Many calls here can run foreign code, hence the weak references
 * to the Vosk itself.
 */
#include "client/vosk/model/vosk.h"

#include "client/vosk/model/drafts.h"
#include "client/vosk/model/not_responding_prompt.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/model/vosk_node_cache.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/request_type.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/message.h"
#include "toolkit/misc/config.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>

namespace {

constexpr uint16_t kConfirmClose = 32716;

const CStringTable kStrings{
    {kConfirmClose, "Your Vantrell session will be closed."},
    {kConfirmCloseWithTransfers, "File transfer(s) are underway.  Are you sure you want to close the session?"},
};

constexpr char kNewOnlyKey[] = "NewOnly";

} // namespace

CVosk* CVosk::Create(std::unique_ptr<CClientConnection> connection)
{
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    return RegisterOpenVosk(std::unique_ptr<CVosk>(new CVosk(std::move(connection))));
}

CVosk::CVosk(std::unique_ptr<CClientConnection> connection)
    : COutlineModel(std::make_unique<CVoskNodeCache>()), m_connection(std::move(connection)),
      m_trackList(std::make_unique<CTrackList>(*this)),
      m_newOnly(CConfig().GetInt(CConfig::kAppSection, kNewOnlyKey, 0) != 0)
{
    // The connection learns of the Vosk only when the cache and the track list exist.
    m_connection->SetVosk(this);
}

CVosk::~CVosk()
{
    VT_ASSERT(m_viewCount == 0);
    NotifyClosing(CloseReason::ByUser);
    // Those that came when the Vosk was closing already.
    TellListeners(CloseReason::ByUser);
    CConfig().WriteString(CConfig::kAppSection, kNewOnlyKey, m_newOnly ? "1" : "0");

    // The order matters from here on. Read marks are flushed before the connection is marked dead,
    // and the jobs end while the track list still exists, since a CTrackListJob reports to it when
    // it ends.
    m_connection->FlushReadMarks();
    m_connection->SetDead();
    m_connection->EndAllJobs();
    m_sectionMap.reset();

    // Weak references go before the members do, so that nothing reached during the teardown finds
    // a half-destroyed Vosk through one. The track list goes before the connection.
    RevokeWeakRefs();
    m_connection->SetVosk(nullptr);
    m_trackList.reset();
    m_connection.reset();
    ReportCancelledUploads();
}

void CVosk::SetNewOnly(bool newOnly)
{
    m_newOnly = newOnly;
    // A null item means that the change concerns the whole view and no single item.
    NotifyViews(nullptr, ItemChange::NewOnlyToggled);
}

CVoskNodeCache& CVosk::GetItemCache() const
{
    return static_cast<CVoskNodeCache&>(*GetCache());
}

CItem* CVosk::FindItem(ItemId id) const
{
    return GetItemCache().FindItem(id);
}

void CVosk::RegisterItem(CItem& item)
{
    GetItemCache().RegisterItem(item);
}

void CVosk::RemoveItemId(ItemId id)
{
    GetItemCache().RemoveItemId(id);
}

void CVosk::RememberChangedId(ItemId id)
{
    GetItemCache().RememberChangedId(id);
}

void CVosk::OnItemDropped(CItem& item)
{
    GetItemCache().OnNodeRemoved(item);
}

CItem* CVosk::FindCachedItem(ItemId id) const
{
    // Post boxes all go by that key, which is no item's id.
    if (id == CCacheNode::kNoIdentity)
        return nullptr;
    if (COutlineNode* node = GetCache()->FindByID(id))
        return static_cast<CItem*>(node);
    // The Personal section is held by the connection, so it is compared separately when the cache
    // has no match.
    CSection* personal = m_connection->GetPersonalSection();
    return personal && personal->GetId() == id ? personal : nullptr;
}

void CVosk::ReleaseNode(COutlineNode& node)
{
    // A view that hears of LeavingCache may cause the node to be deleted, so it is handed to the
    // connection only if it is still there.
    const WeakRef<COutlineNode> survivor = &node;
    NotifyItemChanged(static_cast<CItem&>(node), ItemChange::LeavingCache);
    if (survivor)
        m_connection->RelinquishNode(node);
}

void CVosk::SetSectionMap(std::unique_ptr<CItemObserver> map)
{
    m_sectionMap = std::move(map);
}

void CVosk::ShowExplorer()
{
    if (m_tileWindow)
        m_tileWindow->BringUp();
    else if (CVoskHost* host = GetVoskHost())
        host->OpenViewer(*this);
}

void CVosk::ShowTrackWindow()
{
    // Created on first use and brought up again afterwards. Without a host no window is made, and
    // the call does nothing.
    if (!m_trackWindow && GetVoskHost())
        m_trackWindow = GetVoskHost()->CreateTrackWindow(*this);
    if (m_trackWindow)
        m_trackWindow->BringUp();
}

CVoskSearchWindow* CVosk::ShowSearchWindow()
{
    if (!m_searchWindow && GetVoskHost())
        m_searchWindow = GetVoskHost()->CreateSearchWindow(*this);
    if (m_searchWindow)
        m_searchWindow->BringUp();
    return m_searchWindow;
}

std::array<CVoskWindow*, 3> CVosk::GetWindows() const
{
    return {m_tileWindow, m_trackWindow, m_searchWindow};
}

bool CVosk::IsOwnWindow(const CWnd& window) const
{
    for (const CVoskWindow* own : GetWindows()) {
        if (own && own->IsDiscussionPane(window))
            return true;
    }
    return false;
}

void CVosk::NotifyViews(CItem* item, ItemChanges changes)
{
    // A view may wait while it handles the change, so each turn looks afresh at what is left.
    const WeakRef<CVosk> self = this;
    const WeakRef<CItem> survivor = item;
    // For a null item the comparison holds throughout. For a real one it fails once the item is
    // deleted, as the weak reference then reads null. `self` is tested first because m_closing
    // belongs to the Vosk.
    const auto isStillDue = [&] { return self && !m_closing && survivor == item; };

    for (size_t i = 0; isStillDue() && i < GetWindows().size(); ++i) {
        if (CVoskWindow* window = GetWindows()[i])
            window->OnItemChanged(item, changes);
    }
    if (isStillDue() && m_sectionMap)
        m_sectionMap->OnItemChanged(item, changes);
}

void CVosk::ReleaseView()
{
    // Goes on only when the count drops from 1 to 0; from 2 to 1 it returns here.
    if (!VT_ASSERT(m_viewCount > 0) || --m_viewCount > 0)
        return;
    // The last view may be a script's object, let go of without knowing what the user is writing, and nobody can be
    // asked.
    CVosk* const session[] = {this};
    EndSessions(nullptr, session, DraftPolicy::Keep);
}

bool CVosk::ConfirmClose(CWnd* owner)
{
    // Other views keep the session alive, so closing one of them needs no question; nor does a
    // session that is already closing.
    if (m_viewCount > 1 || m_closing)
        return true;

    const auto ask = [&](uint16_t question, UINT buttons) {
        return MessageBox(owner, LoadString(question), LoadString(IDS_PRODUCT_NAME), buttons | MB_ICONINFORMATION);
    };
    // The message box pumps messages, and the Vosk may be gone when it returns. `self` is
    // therefore tested before the session is handed to EndSessions.
    const WeakRef<CVosk> self = this;
    const bool confirmed = m_connection->GetTransferCount() > 0
                               ? ask(kConfirmCloseWithTransfers, MB_YESNOCANCEL) == IDYES
                               : ask(kConfirmClose, MB_OKCANCEL) == IDOK;
    CVosk* const session[] = {this};
    return confirmed && self && EndSessions(owner, session, DraftPolicy::Ask);
}

int CVosk::CountUnpostedWork() const
{
    return static_cast<int>(std::ranges::count_if(
        m_listeners, [](const CVoskListener* listener) { return listener->HoldsUnpostedWork(); }));
}

std::set<DraftId> CVosk::ListUnpostedWork() const
{
    std::set<DraftId> drafts;
    for (const CVoskListener* listener : m_listeners) {
        if (listener->HoldsUnpostedWork())
            drafts.insert(listener->GetSerial());
    }
    return drafts;
}

bool CVosk::HoldsWorkOnItsWay() const
{
    // A posting that the server has not answered is an add whose job is pending, whoever sent it. The compose windows
    // add the moments before and after the job that it does not cover.
    if (m_connection->GetTransferCount() > 0 || m_connection->HasJobOfType(RequestType::AddItem))
        return true;
    return std::ranges::any_of(m_listeners,
                               [](const CVoskListener* listener) { return listener->HoldsWorkOnItsWay(); });
}

void CVosk::NotifyClosing(CloseReason reason)
{
    if (m_closing)
        return;
    // The user's drafts go only by way of EndSessions, which sees to them first. A lost link offers their text instead.
    VT_ASSERT(reason != CloseReason::ByUser || m_draftsMayGo || !HoldsUnpostedWork());
    // Set before anyone is told, so that a nested call from a listener returns at the top.
    m_closing = true;
    CNotRespondingPrompt::Dismiss(*m_notRespondingBox);
    TellListeners(reason);
}

void CVosk::TellListeners(CloseReason reason)
{
    // A listener may give up the last view, and whoever found the session lost is still at work further up the stack.
    m_tellingListeners = true;
    // Each listener is taken off the list and loses its pointer to the Vosk before it is called,
    // so it may go away during the call. Testing for empty anew each turn also reaches listeners
    // added meanwhile.
    while (!m_listeners.empty()) {
        CVoskListener* listener = m_listeners.back();
        m_listeners.pop_back();
        listener->m_listenedVosk = nullptr;
        listener->OnVoskClosing(reason);
    }
    // While the flag was set DestroyIfIdle did nothing, so a destruction that fell due in the
    // meantime is posted now.
    m_tellingListeners = false;
    PostDestroyIfDue();
}

void CVosk::AddListener(CVoskListener& listener)
{
    m_listeners.push_back(&listener);
}

void CVosk::RemoveListener(CVoskListener& listener)
{
    VT_ASSERT(std::erase(m_listeners, &listener) == 1);
    // The window that is going may have held the draft or the posting that kept the session.
    OnWorkEnded();
}

void CVosk::End()
{
    // Allows the drafts to go, which NotifyClosing asserts for a close by the user.
    m_draftsMayGo = true;
    m_keptForWork = false;
    if (m_viewCount == 0)
        Destroy(CloseReason::ByUser);
    else
        NotifyClosing(CloseReason::ByUser);
}

void CVosk::OnWorkEnded()
{
    if (!m_keptForWork || m_closing)
        return;
    // The weak reference covers a Vosk that is deleted before the posted call has its turn.
    PostCall(kNoWindow, [self = WeakRef<CVosk>(this)] {
        if (self)
            self->EndIfNoLongerKept();
    });
}

void CVosk::EndIfNoLongerKept()
{
    if (!m_keptForWork || m_closing)
        return;
    // A view opened since then carries the session again. The flag is dropped, and the decision
    // returns to ReleaseView when that view goes.
    if (m_viewCount > 0) {
        m_keptForWork = false;
        return;
    }
    CVosk* const session[] = {this};
    EndSessions(nullptr, session, DraftPolicy::Keep);
}

void CVosk::CloseAll(uint16_t messageId, CloseReason reason)
{
    // The first caller settles the reason and the notice. For a Vosk that is closing already, no
    // windows are asked to close and no second message appears.
    if (m_closing)
        return;

    NotifyClosing(reason);
    CloseWindows();
    if (messageId != 0)
        PostNotice(messageId);
}

void CVosk::CloseWindows()
{
    for (CVoskWindow* window : GetWindows()) {
        if (window)
            window->PostClose();
    }
}

void CVosk::Destroy(CloseReason reason)
{
    NotifyClosing(reason);
    // Remembered, so that PostDestroyIfDue can finish the job if a listener round or a modal wait
    // holds it up now. DestroyIfIdle may delete the Vosk, so nothing may follow it.
    m_destroyWhenIdle = true;
    DestroyIfIdle();
}

void CVosk::PostDestroyIfDue()
{
    if (!m_destroyWhenIdle || m_modalWaitCount != 0 || !IsOpenVosk(this))
        return;
    // Posted and not done at once, because callers further up the stack may still be using the
    // Vosk. DestroyIfIdle tests all the conditions again when the call runs.
    PostCall(kNoWindow, [self = WeakRef<CVosk>(this)] {
        if (self)
            self->DestroyIfIdle();
    });
}

void CVosk::DestroyIfIdle()
{
    // The table owns the Vosk, so unregistering deletes it. IsOpenVosk keeps one that has already
    // left the table from being unregistered twice.
    if (m_modalWaitCount == 0 && m_viewCount == 0 && !m_tellingListeners && IsOpenVosk(this))
        UnregisterOpenVosk(*this);
}
