/*
 * Walks a tree whose nodes are fetched the first time they are asked for and then kept in a cache.
 * A link holds a node, null for a known end, or a marker that makes the next request fetch.
 * Fetched nodes are placed in the tree and handed to the cache, and callers get locked references
 * that also count as a use.
 */
#include "toolkit/outline/outline_model.h"

#include "platform/core/diagnostics.h"

namespace {

void Place(COutlineNode& node, COutlineNode* parent, COutlineNode* previous)
{
    node.SetParent(parent);
    node.SetPrevSibling(previous);
    node.SetFirstChild(NODE_UNKNOWN);
    node.SetNextSibling(NODE_UNKNOWN);
}

} // namespace

COutlineModel::COutlineModel(std::unique_ptr<CNodeCache> cache) : COutlineModel(*cache)
{
    // Fails when the cache was bound to another model before: this one would then own it, while
    // requests to release nodes went to the other.
    VT_ASSERT(cache->m_owner == this);
    m_ownedCache = std::move(cache);
}

COutlineModel::COutlineModel(int32_t limit, bool noTrim) : COutlineModel(std::make_unique<CNodeCache>(limit, noTrim)) {}

COutlineModel::COutlineModel(CNodeCache& cache) : m_cache(&cache)
{
    if (!cache.m_owner)
        cache.m_owner = this;
}

COutlineModel::~COutlineModel()
{
    // Done before the members are destroyed, so that a cache that goes with the model, or outlives
    // it, finds no owner to call.
    RevokeWeakRefs();
}

CNodeRef COutlineModel::Touch(COutlineNode* node) const
{
    return m_cache ? m_cache->GetRef(node) : CNodeRef();
}

CNodeRef COutlineModel::GetNextSibling(const CNodeRef& from)
{
    // The caller's reference may be a member that a handler changes during the fetch.
    const CNodeRef node = from;
    if (node && node->GetNextSibling().IsMarker()) {
        const WeakRef<COutlineModel> self = this;
        std::unique_ptr<COutlineNode> fetched = FetchNextSibling(node);
        if (!self || !m_cache || !node)
            return {};
        // The fetch may have led to another request that filled the link. That node then stays and
        // the one fetched here is dropped.
        if (node->GetNextSibling().IsMarker())
            LinkNextSibling(*node, std::move(fetched));
    }
    return node ? Touch(node->GetNextSibling().GetNode()) : CNodeRef();
}

CNodeRef COutlineModel::GetFirstChild(const CNodeRef& from)
{
    if (!from)
        return m_root ? m_root : FetchRoot();

    const CNodeRef node = from;
    if (node->GetFirstChild().IsMarker()) {
        const WeakRef<COutlineModel> self = this;
        std::unique_ptr<COutlineNode> fetched = FetchFirstChild(node);
        if (!self || !m_cache || !node)
            return {};
        if (node->GetFirstChild().IsMarker())
            LinkFirstChild(node.Get(), std::move(fetched));
    }
    return Touch(node->GetFirstChild().GetNode());
}

CNodeRef COutlineModel::FetchRoot()
{
    if (!m_cache)
        return {};
    const WeakRef<COutlineModel> self = this;
    std::unique_ptr<COutlineNode> fetched = FetchFirstChild({});
    if (!self || !m_cache)
        return {};
    // A root may have been set during the fetch, and InsertFirst accepts just one. A fetch that
    // gives null is not recorded, so the next call tries again.
    if (!m_root)
        LinkFirstChild(nullptr, std::move(fetched));
    return m_root;
}

CNodeRef COutlineModel::GetPrevSibling(const CNodeRef& node)
{
    return Touch(node ? node->GetPrevSibling() : nullptr);
}

CNodeRef COutlineModel::GetParent(const CNodeRef& node)
{
    return Touch(node ? node->GetParent() : nullptr);
}

int COutlineModel::GetDepth(const CNodeRef& node)
{
    const CNodeRef parent = GetParent(node);
    return parent ? GetDepth(parent) + 1 : 0;
}

bool COutlineModel::IsAncestor(const CNodeRef& node, const CNodeRef& candidate)
{
    // Starts at the parent, so a node is not its own ancestor. Each step also makes the ancestor
    // the most recently used node.
    for (CNodeRef ancestor = GetParent(node); ancestor; ancestor = GetParent(ancestor)) {
        if (ancestor == candidate)
            return true;
    }
    return false;
}

bool COutlineModel::HasChildren(const CNodeRef& node)
{
    if (!node)
        return false;
    // NODE_UNKNOWN alone costs a fetch. An evicted first child leaves NODE_DROPPED, which is
    // answered from the link as it stands.
    if (node->GetFirstChild() == NODE_UNKNOWN)
        return !GetFirstChild(node).IsNull();
    return !node->GetFirstChild().IsNull();
}

COutlineNode* COutlineModel::LinkNextSibling(COutlineNode& node, std::unique_ptr<COutlineNode> sibling)
{
    VT_ASSERT(!node.GetNextSibling().IsLoaded());
    // Set before the null test, so that null is recorded as the end of the list and not fetched
    // again. Place must come before Insert, because trackers read the parent of the entering node
    // to find its state.
    node.SetNextSibling(sibling.get());
    if (!sibling)
        return nullptr;
    Place(*sibling, node.GetParent(), &node);
    return m_cache->Insert(std::move(sibling));
}

COutlineNode* COutlineModel::LinkFirstChild(COutlineNode* parent, std::unique_ptr<COutlineNode> child)
{
    if (parent)
        parent->SetFirstChild(child.get());
    if (!child)
        return nullptr;
    Place(*child, parent, nullptr);
    if (parent)
        return m_cache->Insert(std::move(child));

    VT_ASSERT(!m_root);
    m_root = m_cache->InsertFirst(std::move(child));
    return m_root.Get();
}
