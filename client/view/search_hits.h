#pragma once

#include "client/view/hits.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/protocol/record_flags.h"

#include <functional>

class CClientConnection;
class CFlat;
class CSearchContext;

/// One result of a search. It owns its copy of the item that was found, which is in no tree.
class CHitEntry : public CReference {
public:
    /// `parentId` matters for an attachment, which is reached through its message.
    CHitEntry(std::unique_ptr<CItem> item, ItemId parentId);
    /// May wait for the item's author. Null when the reply holds no item or is cut short.
    static std::unique_ptr<CHitEntry> Read(RecordFlags flags, CFlat& reply, CClientConnection& connection);

    CItem& GetTarget() override { return *m_item; }
    ReferredItem GetReferredItem() const override;
    std::string GetBodyText() const override { return {}; }

private:
    std::unique_ptr<CItem> m_item;
    ItemId m_parentId;
};

/// The list of the Search window, which grows as the replies of a search come.
class CSearchHits : public CHits {
public:
    /// `onEnded` is called whenever a search is over, for whatever reason.
    CSearchHits(CVosk& vosk, CSearchContext& context, std::function<void()> onEnded);
    ~CSearchHits() override;

    void SetSearchJob(CJob& job);
    bool IsSearching() const { return m_searchJob.Get() != nullptr; }
    /// True when the search is over, as it is after a reply that cannot be read. May wait.
    bool OnSearchReply(CFlat& reply);
    /// Keeps the results that have come.
    void Stop();
    void ClearResults();

    /// The string that is shown while there are no results, or 0.
    int GetMessageId() const;
    CItem* GetContextPostBox() const override { return m_container.get(); }
    int GetNodeCount() override { return static_cast<int>(m_entries.size()); }

protected:
    void OnDraw() override;
    void DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom) override;
    void ShowContextMenu(CPoint point) override;

private:
    void OnNoMatches(CFlat& reply);
    void Append(std::unique_ptr<CHitEntry> entry);
    void Finish();

    CSearchContext& m_searchContext;
    std::function<void()> m_onEnded;
    std::unique_ptr<CPostBox> m_container;
    std::vector<std::unique_ptr<CHitEntry>> m_entries;
    WeakRef<CJob> m_searchJob;
    bool m_hasNoMatches = false;
};
