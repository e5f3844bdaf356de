#pragma once

#include "toolkit/outline/node_cache.h"

/// Presents a tree that is fetched on demand as if it were all there. Any navigation may fetch, and so may evict every
/// node that is not held by a reference, or wait. It gives null when the model or the node did not survive the wait.
class COutlineModel : public CWeakTarget {
public:
    /// Owns the cache, which asks this model to release a node.
    explicit COutlineModel(std::unique_ptr<CNodeCache> cache);
    COutlineModel(int32_t limit, bool noTrim);
    /// Shares a cache, and shows nothing once that is gone.
    explicit COutlineModel(CNodeCache& cache);
    virtual ~COutlineModel();
    COutlineModel(const COutlineModel&) = delete;
    COutlineModel& operator=(const COutlineModel&) = delete;

    CNodeCache* GetCache() const { return m_cache.Get(); }
    CNodeRef GetRoot() const { return m_root; }
    /// Starts the outline at a node that is in the tree already.
    void SetRoot(CNodeRef root) { m_root = std::move(root); }

    virtual CNodeRef GetNextSibling(const CNodeRef& node);
    virtual CNodeRef GetPrevSibling(const CNodeRef& node);
    /// The first child of null is the root.
    virtual CNodeRef GetFirstChild(const CNodeRef& node);
    virtual CNodeRef GetParent(const CNodeRef& node);
    virtual int GetDepth(const CNodeRef& node);
    /// Fetches only when the children were never asked for.
    virtual bool HasChildren(const CNodeRef& node);
    /// Whether `candidate` lies above `node`.
    bool IsAncestor(const CNodeRef& node, const CNodeRef& candidate);

    /// False while following the link would have to wait. May start the fetch.
    virtual bool IsFirstChildReady(const CNodeRef&) { return true; }
    virtual bool IsNextSiblingReady(const CNodeRef&) { return true; }

    /// Give the missing node; or link it themselves and give null. A link that is still a marker afterwards takes the
    /// result, so null then ends the list.
    virtual std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef& node) = 0;
    virtual std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) = 0;

    /// Asks whoever holds a reference to the node to let go, as it is to be removed.
    virtual void ReleaseNode(COutlineNode&) {}

    /// Link a new node, whose own links become NODE_UNKNOWN, and hand it to the cache. Null ends the list; a null
    /// `parent` makes the root.
    COutlineNode* LinkNextSibling(COutlineNode& node, std::unique_ptr<COutlineNode> sibling);
    COutlineNode* LinkFirstChild(COutlineNode* parent, std::unique_ptr<COutlineNode> child);

private:
    CNodeRef FetchRoot();
    CNodeRef Touch(COutlineNode* node) const;

    std::unique_ptr<CNodeCache> m_ownedCache;
    WeakRef<CNodeCache> m_cache;
    CNodeRef m_root;
};
