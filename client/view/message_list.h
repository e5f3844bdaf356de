#pragma once

#include "client/dialogs/posting_view.h"
#include "client/view/item_drop_target.h"
#include "client/view/item_rows.h"
#include "client/vosk/model/vosk_outline.h"
#include "client/vosk/model/vosk_views.h"
#include "toolkit/outline/outline_view.h"

class CAttachment;
class CDynUpdateJob;
class CFileData;
class CFileDocument;
class CParticipantHost;
class CPrintStyle;
class CSectionNavigator;

/// The outline in which the discussions of a section are read, and the target of every command on items. The hit lists
/// and the section map derive from it.
///
/// Its owner creates the window, attaches the Vosk, and passes the Vosk's notifications on. It asks its parent window
/// for what outline_hosts.h describes. Every item's row is drawn for such a list; that of a search result, which is a
/// `CReference` whose target is another item, takes its columns from a parent that is a `CHeaderWnd`.
class CMessageList : public COutlineView, public CItemDropTarget, public CItemView, public CPostingView {
public:
    /// What a click on an author's name posts.
    static constexpr UINT kAuthorInfoCommand = 218;
    /// The button of the participant band.
    static constexpr UINT kAddParticipantsCommand = 1105;

    CMessageList();
    ~CMessageList() override;

    /// Makes the usual model.
    void AttachVosk(CVosk& vosk);
    /// That of the model; null before there is one and once the Vosk has gone.
    CVosk* GetVosk() const override;
    /// It is the view's own model only while there is something to show.
    CVoskOutline* GetOutlineModel() const { return m_outline.Get(); }

    /// Shows the section's discussions, or nothing for null. May wait for its post box.
    void DisplayItem(CSection* section);
    /// Lists the children of a post box, if there are any yet. The caller repaints after either of these two.
    void SetRootItem(CItem& postBox);
    void ClearOutline();
    /// Does not wait for the delay that spares the server the sections which the user only passes through.
    void SubscribeNow();

    CItem* GetCurrentItem() const { return AsItem(m_currentNode); }
    /// Makes an item of the listed section current and visible. May wait.
    void GoToItem(CItem& item);
    void ShowNextNewItem();
    /// Collapsing a discussion dismisses what is new in it. The rows are left to the caller.
    void ExpandItem(CItem& item, bool expand, bool subtree);

    /// Whether the item's row shows all of its text.
    bool IsMarkedInView(const CItem& item) const { return m_fullText.IsExpanded(item); }
    /// Both leave the rows to the caller.
    void SetShownInFull(CItem& item, bool inFull);
    void ToggleShownInFull(CItem& item) { SetShownInFull(item, !IsMarkedInView(item)); }

    /// The attachment that is selected within the current row.
    CAttachment* GetSelectedChip() const;
    void SetSelectedChip(CAttachment* chip);

    virtual void OnItemChanged(CItem* item, ItemChanges changes);
    void InvalidateItemRow(const CItem& item, bool erase = true);

    /// Opens a reply to the target with that text, or else a new subject in it. May wait.
    bool PostText(CItem& target, std::string text);

    // Where the listed items are.

    /// Never waits, so it is null while the section's children are missing.
    virtual CItem* GetContextPostBox() const;
    virtual CSection* GetContextSection() const;
    CItem* GetContextItem() const final { return GetContextPostBox(); }
    SectionRights GetContextRights() const final;
    bool CanPost() const override;
    bool CanDeleteCurrent() const override;

    // For the rows.

    /// The parts of a row's text that are to stand out, in rising order.
    virtual TextRanges GetHighlightRanges(std::string_view) const { return {}; }
    /// Where a column of a search result starts.
    int GetColumnPosition(int column) const;
    /// Whether a drag is over the item's row, and could be dropped there.
    bool IsDropTarget(const CItem& item) const;
    /// Null unless the list is being printed.
    const CPrintStyle* GetPrintStyle() const { return m_printStyle.get(); }

    bool IsExpanded(const CNodeRef& node) const override;
    bool HasChildren(const CNodeRef& node) override;
    int GetNodeCount() override;
    int GetNodeIndex(const CNodeRef& node) override;
    CNodeRef GetNodeAtIndex(int index) override;

    COutlineView& GetPostingOutline() final { return *this; }
    void ShowPostingParent(CItem& item) final { GoToItem(item); }
    void ShowPostingSection(CItem& section) final;

    void OnDragLeave() override;
    DROPEFFECT OnDragOver(const COleDataObject& data, UINT keyState, CPoint point) override;
    bool OnDrop(const COleDataObject& data, DROPEFFECT effect, CPoint point) override;
    bool OnDragScroll(UINT keyState, CPoint point) override;

protected:
    /// Each takes the place of the model attached before. The second form leaves the model to its owner.
    void AttachModel(std::unique_ptr<CVoskOutline> model);
    void AttachModel(CVoskOutline& model);
    /// Shows the attached model from that item on. False when the Vosk can serve no further view.
    bool BindModel(CItem& root);
    void ClearCurrentNode();
    /// Makes an item current whose ancestors are expanded, and lays the rows out anew so that it is seen.
    void MakeCurrent(CItem& item);
    /// Ends the subscription, and starts the delay for that section unless it is null.
    void SetDisplayedSection(CSection* section);

    /// Passed on when a file is viewed.
    virtual bool GetFileOpenFlag() const { return false; }
    virtual bool UsesFullTextTracker() const { return true; }
    virtual bool UsesNewOnlyFilter() const { return true; }
    virtual void OnNewOnlyChanged();
    /// The popup of the right button, which has made the row under it current by then.
    virtual void ShowContextMenu(CPoint point);

    void OnDraw() override;
    void DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom) override;
    void DrawAncestorLines(const CNodeRef& node, int yBottom) override;
    bool PrepareNode(const CNodeRef& node, RowFlags flags, bool wait) override;
    bool OnRowClick(CDC& dc, int index, CPoint point, bool leftButton) override;
    void OnRowDblClk(CPoint point, COutlineRow& row) override;
    void OnSelChanging() override;
    void OnSelChanged() override;
    void OnExpandChanged() override;
    void BeginWait() override;
    void EndWait() override;
    bool OnWaitTimeout() override;
    void OnBeginPrinting(CNodeRef& start, PrintRange range) override;
    void OnEndPrinting() override;
    void DrawPageNumber(int page) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnDestroy() override;
    /// Timers 1 and 2 are this class's.
    void OnTimer(UINT id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    void OnKeyDown(UINT key, LPARAM flags) override;
    void OnChar(UINT character, LPARAM flags) override;
    void OnVScroll(ScrollCode code, int position, HWND scrollBar) override;

    /// For a derived list that takes the Delete command but keeps its rule.
    void OnUpdateDelete(CCmdUI& ui);

private:
    static constexpr UINT kPullTimer = 1;
    static constexpr UINT kSubscriptionTimer = 2;

    /// Dragging over a row with the button down opens and closes its text.
    struct TextPull {
        int anchorY;
        bool opens;
    };
    struct IndexedItem {
        ItemId id;
        int index;
        WeakRef<CItem> item;
    };

    CSectionNavigator* GetNavigator() const;
    CParticipantHost* GetParticipantHost() const;
    bool IsFilterActive() const;
    bool IsPersonalLevel() const;
    /// Null once the Vosk has gone.
    CItem* GetRowItem(int index) const { return AsItem(m_rows[index].GetNode()); }
    CItem* GetFirstRowItem() const { return m_rows.IsEmpty() ? AsItem(m_pendingTopNode) : GetRowItem(0); }
    void EndSubscription();
    void Unbind();
    void DropRowsFrom(int index);
    void RelayOutFromRow(int index);
    void UpdateScrollPosFromFirstRow();
    void UpdateParticipants(bool selectionChanged);
    void ExpandAncestors(CItem& item);
    bool LinkDiscussion(CItem& discussion);
    CNodeRef FindNextNewItem();

    // Following the Vosk's changes.
    void OnItemLeaving(CItem& item);
    void OnItemAdded(CItem& item);
    int FindRowOfAddedItem(const CItem& item) const;
    void ShowInsertedDiscussion(CItem& discussion);
    void ExtendRootToFront();
    void OnDiscussionsChanged(CItem& postBox);
    void OnCountsChangedBelow(const CItem& item);
    void OnPostBoxListChanged(CItem& postBox);
    void OnParticipantsChanged(CItem& item);
    void OnRefetchBegins(CItem& postBox);
    void OnRefetchEnds(CItem& postBox);
    void OnChildrenChanged(CItem& item);
    void OnItemRemoving(CItem& item);
    void MoveTopAwayFrom(CItem& item);
    int CountRowsKeptByFilter() const;
    bool ListAllDiscussions();

    // The scroll bar's units.
    std::optional<int> GetIndexFromNeighbour(const CNodeRef& node);
    std::optional<int> CountRowsBetween(const CNodeRef& later, const CNodeRef& earlier);
    int CountItemsBefore(const CNodeRef& node);
    CNodeRef WalkToIndex(int index);

    // Mouse and keys.
    bool OpenOrClose(CItem& item, bool hasMoreMarker);
    void ToggleRowText(int index);
    void BeginTextPull(const CItem& item, int y);
    void TrackTextPull(int y);
    void EndTextPull();
    void ShowPullCursor() const;
    void SetHoverRect(std::optional<CRect> rect);
    void HandleKey(UINT key);
    void SelectNeighbourChip(int step);
    void StartDrag(CPoint point);

    // Commands.
    void AddPostingCommands();
    void AddItemCommands();
    void AddPeopleCommands();
    void AddFileCommands();
    void AddViewCommands();
    CFileData* GetSelectedFile() const;
    CFileDocument* GetSelectedDocument() const;
    /// The item that the current row stands for.
    CItem* GetShownItem() const;
    COutlineItem* GetMarkableItem() const;
    CItem* GetReceivingFolder() const;
    bool CanUpdateDocument() const;
    bool OpenNewSubject(CItem* from, std::string text);
    void OnReply();
    void OnPaste();
    void OnNewFolder();
    void OnCopy();
    void OnInfo();
    void OnDelete();
    void OnDeleteKey();
    void OnDropDiscussion();
    void RemoveItem(CItem& item, RemovalKind kind);
    void OnMark();
    void OnView();
    void OnLaunch();
    void OnSaveAs();
    void OnAddFile();
    void OnUpdateDocument();
    void OnLock();
    void OnUnlock();
    void OnShowAll();
    void ShowSubtree(bool inFull);
    void OnCollapseThread();
    void OnUpdateTimePane(CCmdUI& ui) const;
    void OnUpdateSizePane(CCmdUI& ui) const;

    std::unique_ptr<CVoskOutline> m_ownedOutline;
    WeakRef<CVoskOutline> m_outline;
    CNodeTracker m_fullText;
    WeakRef<CAttachment> m_selectedChip;
    std::unique_ptr<CPrintStyle> m_printStyle;

    WeakRef<CDynUpdateJob> m_subscription;
    bool m_isSubscriptionDue = false;
    WeakRef<CItem> m_refetchedPostBox;
    int m_refetchDepth = 0;
    /// Tells a fetch of the first discussions that the outline has been given something else to show meanwhile.
    unsigned m_clearCount = 0;

    std::optional<IndexedItem> m_lastIndexed;
    bool m_isIndexing = false;
    bool m_isSeekingNewItem = false;

    std::optional<CRect> m_hoverRect;
    std::optional<TextPull> m_pull;
    bool m_isPullCursorDue = false;
    int m_dropRow = kNoRow;
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
};
