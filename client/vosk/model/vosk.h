#pragma once

#include "client/vosk/model/drafts.h"
#include "client/vosk/model/item.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/vosk_listener.h"
#include "client/vosk/protocol/file_fetch.h"
#include "common/job.h"
#include "platform/window/handle.h"
#include "toolkit/outline/outline_model.h"

#include <array>
#include <functional>
#include <set>

class CClientConnection;
class CFileData;
class CFileDocument;
class CItemObserver;
class CMarkBase;
class COutlineItem;
class CSection;
class CTrackList;
class CVoskNodeCache;
class CVoskSearchWindow;
class CVoskTileWindow;
class CVoskWindow;
class CWnd;
struct DeletedItem;

/// One open discussion database: the tree of its items, fetched on demand through its connection, and the hub between
/// that tree and the windows that show it.
///
/// The table of open Vosks owns it, and it owns its connection. It goes with its last view, or, when nobody could be
/// asked, with the last of the drafts and the work on its way that outlived the views, but never while one of its own
/// waits runs, nor before the main loop has had a turn after that.
/// Across anything else that pumps messages, a message box for one, hold a `WeakRef`.
class CVosk : public COutlineModel {
public:
    /// Makes the Vosk of a connection whose login has been accepted, and enters it in the table. Null, with the
    /// connection deleted, when the table is full: its caller asks `HasRoomForOpenVosk` first.
    static CVosk* Create(std::unique_ptr<CClientConnection> connection);
    ~CVosk() override;

    CClientConnection& GetConnection() const { return *m_connection; }
    CTrackList& GetTrackList() const { return *m_trackList; }

    /// Whether lists bring records for their new items only, and outlines hide the discussions without any.
    bool IsNewOnly() const { return m_newOnly; }
    /// Tells the views.
    void SetNewOnly(bool newOnly);
    /// Does not tell them, as it is for the length of one fetch. Gives the setting to put back.
    bool ExchangeNewOnly(bool newOnly) { return std::exchange(m_newOnly, newOnly); }

    // The tree.

    /// The first root-level section, once it has come.
    CItem* GetRootItem() const { return AsItem(GetRoot()); }
    /// The login's list of sections is over: if it brought none, there is no point in waiting for the root.
    void EndRootList() { m_rootRequested = false; }

    /// Looks among the items that were placed out of their turn, and that a later list is to link rather than repeat.
    CItem* FindItem(ItemId id) const;
    void RegisterItem(CItem& item);
    void RemoveItemId(ItemId id);
    /// The item will count as changed in this session whenever it is loaded.
    void RememberChangedId(ItemId id);
    /// Does for an item that never entered the cache what is done for one that leaves it.
    void OnItemDropped(CItem& item);
    /// Looks through the whole cache, and at the Personal section.
    CItem* FindCachedItem(ItemId id) const;

    /// Both may wait. A null section stands for the root level.
    CNodeRef GetPostBox(CItem* section);
    CNodeRef GetFirstSubsection(CItem* section);

    /// Links the item among the parent's children by type and id, in the place of an older copy if there is one. Waits
    /// for those children. Null, with the item deleted, when there is no parent or the Vosk closes.
    CItem* InsertItem(std::unique_ptr<CItem> item, CItem* parent);

    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef& node) override;
    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) override;
    void ReleaseNode(COutlineNode& node) override;

    // Fetching.

    /// Asks for the full record, unless that has been done or has failed.
    void RequestItem(CItem& item, FetchFlags flags = FetchFlag::Detail);
    /// Asks for the full record and for the children, as far as they are missing, in one packet.
    void RequestItemAndChildren(CItem& item, FetchFlags listFlags);
    /// Waits for the full record, asking again after an earlier failure. The item need not be in the cache.
    bool FetchItem(CItem& item, FetchFlags flags = FetchFlag::Detail);
    /// A limit of 0 is the usual one for the kind of item.
    void RequestChildren(CItem& item, FetchFlags listFlags = FetchFlag::Summary, uint8_t limit = 0);
    void RequestSiblings(CItem& item, FetchFlags listFlags = FetchFlag::Summary);
    void SendSearchRequest(const CFlat& query);
    void DeleteJobIfPending(JobId id);
    /// See `CClientConnection::FetchFile`.
    FileError OpenFileItem(const CFileData& item, FileFetch fetch);

    // Editing.

    /// Posts an item under `parent`, which is null for a user, a group or a root-level section. The item is linked when
    /// the server has confirmed it, if its place is loaded. Without waiting the answer is always true, and `status`
    /// tells the outcome later.
    bool AddItem(CItem* parent, std::unique_ptr<CItem> item, AddOptions options, RecipientList recipients,
                 WaitMode wait, AddMode mode = AddMode::Ordinary, StatusSlot status = {});
    /// An item that was counted has not been added after all.
    void TakeBackAddedItem(const CountedItems& counted);
    /// Drops the item and what is loaded below it. Refuses, and tells the user, when any of them stays locked.
    bool RemoveItem(CItem& item);
    /// As RemoveItem, but hands the item over, out of the tree and the cache. Null when it stays.
    std::unique_ptr<CItem> TakeItem(CItem& item);
    /// The server still holds an item that was deleted here, as it refused or never heard of the deletion: the counts
    /// take it back, and it goes back into its list, so that the list shows what the server holds.
    void KeepDeletedItem(DeletedItem deleted);
    /// The server says that the item's children have changed: the views hear `changes` and let go of them, and they
    /// are forgotten, so that they are fetched again; then the views hear `afterwards`. Where something else holds one
    /// of them, a window or a fetch, the list stays as it is for now, and all this is done again once that lets go.
    void ReadChildrenAgain(CItem& item, ItemChanges changes, ItemChanges afterwards = {});
    void MoveItem(CItem& item, CItem& newParent);
    /// Removes the item here and on the server. The caller must hold no reference to it.
    bool DeleteItem(CItem& item, RemovalKind kind);
    /// Tells the user when it cannot.
    bool CanDeleteSection(const CItem& section);
    /// Changes the counts from the item up to its section, and gives the first item below that section which has one.
    /// `counted` gets every item that was changed.
    CItem* AddToChildCounts(CItem& item, int delta, bool markNew, CountedItems* counted = nullptr);

    void SetTrackLevel(CMarkBase& mark, TrackLevel level);
    /// The user marks an item, or changes or removes its mark.
    void TrackItem(COutlineItem& item, TrackLevel level);
    /// The server has marked an item of that section, because it was posted with a track level.
    void TrackItem(COutlineItem& item, TrackLevel level, ItemId sectionId);
    /// About a private discussion it adds participants, and then waits for the new list of them.
    void SendFyi(CItem& item, const RecipientList& recipients, std::string comment);

    /// Both wait. A refusal has been reported when they answer false.
    bool LockFile(CFileDocument& document);
    bool UnlockFile(CFileDocument& document);

    // Windows.

    CVoskTileWindow* GetTileWindow() const { return m_tileWindow; }
    void SetTileWindow(CVoskTileWindow* window) { m_tileWindow = window; }
    CVoskWindow* GetTrackWindow() const { return m_trackWindow; }
    void SetTrackWindow(CVoskWindow* window) { m_trackWindow = window; }
    CVoskSearchWindow* GetSearchWindow() const { return m_searchWindow; }
    void SetSearchWindow(CVoskSearchWindow* window) { m_searchWindow = window; }
    CItemObserver* GetSectionMap() const { return m_sectionMap.get(); }
    /// Deletes the previous one.
    void SetSectionMap(std::unique_ptr<CItemObserver> map);

    void ShowExplorer();
    void ShowTrackWindow();
    /// Null when there can be no such window.
    CVoskSearchWindow* ShowSearchWindow();
    /// Whether the window is a pane in which this Vosk's discussions are shown.
    bool IsOwnWindow(const CWnd& window) const;
    void NotifyItemChanged(CItem& item, ItemChanges changes) { NotifyViews(&item, changes); }

    // Closing.

    void AddViewRef() { ++m_viewCount; }
    /// The last view takes the Vosk with it, unless one of its windows still holds a draft or it has work on its way:
    /// then the Vosk stays until the last of that has ended.
    void ReleaseView();
    int GetViewCount() const { return m_viewCount; }
    /// Asked by a view that is about to close. For the last one, the session's own question and then `EndSessions`,
    /// which asks about its drafts and ends the session when the user agrees.
    bool ConfirmClose(CWnd* owner);
    /// The number of its windows that hold something that the user wrote and has not posted.
    int CountUnpostedWork() const;
    bool HoldsUnpostedWork() const { return CountUnpostedWork() > 0; }
    /// Those windows' drafts.
    std::set<DraftId> ListUnpostedWork() const;
    /// Whether ending the session now would cut off what was sent on its way: a posting that the server has not yet
    /// answered, or a file on its way to or from the server.
    bool HoldsWorkOnItsWay() const;
    /// A job of the connection or a window of the session has gone, which may have been the last work that kept the
    /// session. It looks again from the main loop, as whatever ended that work is still at it.
    void OnWorkEnded();

    bool IsClosing() const { return m_closing; }
    /// Ends every wait and tells the listeners, the first time only. The Vosk outlasts the call.
    void NotifyClosing(CloseReason reason);
    /// Also has the windows close, and the main frame show the string unless its id is 0.
    void CloseAll(uint16_t messageId, CloseReason reason);
    /// Asks each of its windows to close, from the main loop.
    void CloseWindows();
    /// Deletes a Vosk without views: now, or from the main loop if one of its waits is running.
    void Destroy(CloseReason reason);

    // Waiting.

    /// Pumps messages until `isDone`, and then gives true. After `limitMs` without a word from the server the user may
    /// close the Vosk; false when it closes for that or any other reason.
    bool WaitUntil(const std::function<bool()>& isDone, int64_t limitMs);
    /// Waits until the status is no longer pending, or the Vosk closes.
    void WaitForJobResult(JobId job, const StatusSlot& status);

    /// The server has just been heard from.
    void NoteActivity();
    /// True when the wait has run out and the user agrees to close.
    bool CheckWaitTimeout(int64_t startTick, int64_t limitMs);
    bool AskCloseNotResponding();

    void BeginModalWait();
    void EndModalWait();
    int GetModalWaitCount() const { return m_modalWaitCount; }
    void BeginWaitCursor();
    void EndWaitCursor();
    bool IsBusy() const { return m_waitCursorLevel > 0; }

    /// A busy window is repainted whenever records arrive.
    void AddBusyWindow(CWnd& window);
    void RemoveBusyWindow(CWnd& window);
    void InvalidateBusyWindows();

private:
    friend class CVoskListener;
    friend bool EndSessions(CWnd* owner, std::span<CVosk* const> vosks, DraftPolicy policy);

    explicit CVosk(std::unique_ptr<CClientConnection> connection);

    CVoskNodeCache& GetItemCache() const;
    std::array<CVoskWindow*, 3> GetWindows() const;
    void NotifyViews(CItem* item, ItemChanges changes);
    void AddListener(CVoskListener& listener);
    void RemoveListener(CVoskListener& listener);
    void TellListeners(CloseReason reason);
    void DestroyIfIdle();
    void PostDestroyIfDue();
    /// What `EndSessions` does, once it has seen to the drafts.
    void End();
    /// Stays without views for as long as a window holds a draft or work is on its way.
    void KeepOpenForWork() { m_keptForWork = true; }
    void EndIfNoLongerKept();

    void BuildFetchRequest(CFlat& request, CItem& item, FetchFlags flags);
    void WaitForLink(const std::function<bool()>& isRequested);

    bool PreparePlace(const CItem& item, CItem& parent);
    void LinkInOrder(CItem& item, CItem& parent);
    bool LoadSuccessorOfRoot(CItem& item);
    void UnlinkItem(CItem& item);
    bool IsInTree(const CItem& item) const;
    void LinkBack(DeletedItem& deleted);
    void TakeBackPendingIds(CItem& holder, CItem& item, const PendingIds& handed);
    void GivePostBox(CItem& section, const DeletedItem& deleted);
    void ReadAgainAfter(CItem& node, bool children);
    NodeLink ReserveAddPosition(CItem* parent, const CItem& item, WaitMode wait);
    CountedItems CountAddedItem(CItem& parent);
    void AddToCounts(const CountedItems& counted, int delta);
    void SendTrackLevel(ItemId itemId, TrackLevel level);
    void ShowTrackLevel(COutlineItem& item, TrackLevel level);

    std::unique_ptr<CClientConnection> m_connection;
    std::unique_ptr<CTrackList> m_trackList;
    bool m_newOnly = false;
    bool m_rootRequested = true;

    CVoskTileWindow* m_tileWindow = nullptr;
    CVoskWindow* m_trackWindow = nullptr;
    CVoskSearchWindow* m_searchWindow = nullptr;
    std::unique_ptr<CItemObserver> m_sectionMap;
    std::vector<CVoskListener*> m_listeners;
    int m_viewCount = 0;
    bool m_closing = false;
    bool m_tellingListeners = false;
    bool m_destroyWhenIdle = false;
    /// Set by `EndSessions` before the drafts are told.
    bool m_draftsMayGo = false;
    bool m_keptForWork = false;

    int64_t m_lastActivity = 0;
    int m_modalWaitCount = 0;
    int m_waitCursorLevel = 0;
    std::vector<WeakRef<CWnd>> m_busyWindows;
    /// Shared with the box while it is shown, since the Vosk may go first.
    JobSlot<HWND> m_notRespondingBox;
};

/// Counts as one of the Vosk's waits for as long as it lives. For a caller that runs a message loop of its own.
class CModalWait {
public:
    explicit CModalWait(CVosk& vosk) : m_vosk(&vosk) { vosk.BeginModalWait(); }
    ~CModalWait()
    {
        if (m_vosk)
            m_vosk->EndModalWait();
    }
    CModalWait(const CModalWait&) = delete;
    CModalWait& operator=(const CModalWait&) = delete;

private:
    WeakRef<CVosk> m_vosk;
};
