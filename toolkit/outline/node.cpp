/*
 * Holds the links between tree nodes and tells the owning cache when a node may have become free
 * to leave memory: after its first-child or next-sibling link is set, and after its last lock
 * goes.
 */
#include "toolkit/outline/node.h"

#include "platform/core/diagnostics.h"
#include "toolkit/outline/node_cache.h"

namespace {

bool LeadsNowhere(NodeLink link)
{
    // Null, unknown and dropped links count; a requested one does not, since its node is still to
    // be attached here.
    return !link.IsLoaded() && link != NODE_REQUESTED;
}

bool CanReopen(NodeLink link, LinkMarker marker)
{
    return (link.IsNull() || link == NODE_UNKNOWN) && marker != LinkMarker::None;
}

} // namespace

void CTreeNode::SetFirstChild(NodeLink link)
{
    m_firstChild = link;
    OnLinkChanged();
}

void CTreeNode::SetNextSibling(NodeLink link)
{
    m_nextSibling = link;
    OnLinkChanged();
}

void CTreeNode::SetFirstChildState(LinkMarker marker)
{
    VT_ASSERT(CanReopen(m_firstChild, marker));
    SetFirstChild(marker);
}

void CTreeNode::SetNextSiblingState(LinkMarker marker)
{
    VT_ASSERT(CanReopen(m_nextSibling, marker));
    SetNextSibling(marker);
}

bool CTreeNode::IsLoadedLeaf() const
{
    return LeadsNowhere(m_firstChild) && LeadsNowhere(m_nextSibling);
}

void CCacheNode::Unlock()
{
    // A detached node has no cache to tell.
    if (VT_ASSERT(IsLocked()) && --m_lockCount == 0 && m_cache) {
        m_cache->ConsiderForEviction(*this);
        m_cache->OnLetGo(static_cast<COutlineNode&>(*this));
    }
}

void CCacheNode::OnLinkChanged()
{
    if (m_cache)
        m_cache->ConsiderForEviction(*this);
}
