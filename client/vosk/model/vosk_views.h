#pragma once

#include "client/vosk/model/section.h"

class CFlat;
class CJob;
class CWnd;

// What a Vosk and its items know of the windows that show them. A window hands itself to its Vosk when it opens and
// takes itself back before it goes.

/// A list of items, as context menus and live updates see it.
class CItemView {
public:
    virtual CVosk* GetVosk() const = 0;
    /// The item whose children are listed, usually a post box.
    virtual CItem* GetContextItem() const = 0;
    /// The user's rights in the section above the context item.
    virtual SectionRights GetContextRights() const = 0;
    virtual bool CanPost() const = 0;
    virtual bool CanDeleteCurrent() const = 0;

protected:
    ~CItemView() = default;
};

/// Whatever must hear of changes to a Vosk's items.
class CItemObserver {
public:
    virtual ~CItemObserver() = default;

    /// `item` is null only with `ItemChange::NewOnlyToggled`.
    virtual void OnItemChanged(CItem* item, ItemChanges changes) = 0;
};

/// One of the document windows of a Vosk: its viewer, its Track window or its Search window.
class CVoskWindow : public CItemObserver {
public:
    /// Shows and activates the window's frame.
    virtual void BringUp() = 0;
    /// Posts WM_CLOSE to that frame.
    virtual void PostClose() = 0;
    /// Whether `window` is the pane in which this window shows discussions.
    virtual bool IsDiscussionPane(const CWnd& window) const = 0;
};

/// The section tiles of the viewer.
class CVoskTileWindow : public CVoskWindow {
public:
    /// The list below the tiles, if there is one.
    virtual CItemView* GetLinkedView() = 0;
    /// An item has moved: select the current section afresh and lay the tiles out again.
    virtual void RefreshSections() = 0;
};

class CVoskSearchWindow : public CVoskWindow {
public:
    virtual void ClearResults() = 0;
    virtual void SetSearchJob(CJob& job) = 0;
    /// True when that reply was the last of the search.
    virtual bool OnSearchReply(CFlat& reply) = 0;
};

/// The list of the Track window, as the Track list drives it.
class CTrackView : public CItemObserver {
public:
    /// Drops every row and every node reference: the rows are about to be relinked or deleted.
    virtual void ClearOutline() = 0;
    /// The rows have been linked under `root`.
    virtual void ShowRows(CItem& root) = 0;
    virtual void Repaint() = 0;
};
