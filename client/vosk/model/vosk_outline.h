#pragma once

#include "client/vosk/model/item.h"
#include "toolkit/outline/outline_model.h"

/// The discussions of one post box as an outline window walks them: its root is the first of them, and the post box
/// itself stays hidden. In new-only mode it can leave out those that hold nothing new. Owned by its window.
class CVoskOutline : public COutlineModel {
public:
    /// Shares the Vosk's cache.
    CVoskOutline(CVosk& vosk, bool usesNewOnlyFilter);

    /// Null once the Vosk has gone.
    CVosk* GetVosk() const { return m_vosk.Get(); }
    bool IsFilterActive() const;

    CNodeRef GetNextSibling(const CNodeRef& node) override;
    CNodeRef GetPrevSibling(const CNodeRef& node) override;
    CNodeRef GetFirstChild(const CNodeRef& node) override;
    CNodeRef GetParent(const CNodeRef& node) override;
    int GetDepth(const CNodeRef& node) override;
    bool IsFirstChildReady(const CNodeRef& node) override;
    bool IsNextSiblingReady(const CNodeRef& node) override;
    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef& node) override;
    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) override;

    /// A step under the filter. Without waiting it may come to a list that is not loaded: it then asks for that list,
    /// gives no node and sets `incomplete`.
    struct FilteredStep {
        CNodeRef node;
        bool incomplete = false;
    };
    FilteredStep NextSiblingWithNew(const CNodeRef& node, WaitMode wait);
    FilteredStep FirstTopLevelWithNew(WaitMode wait);

    /// Fetches the children that a new-only list left out; null stands for the top level. True once they are here.
    bool EnsureChildren(const CNodeRef& node, WaitMode wait);

    /// To be called before a node is removed.
    void OnNodeRemoved(const CNodeRef& node);

protected:
    /// For a model whose rows are not the Vosk's nodes, and which chooses them itself.
    CVoskOutline(CVosk& vosk, int32_t cacheLimit);

private:
    WeakRef<CVosk> m_vosk;
    bool m_usesNewOnlyFilter;
};
