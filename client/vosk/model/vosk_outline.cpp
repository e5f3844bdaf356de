#include "client/vosk/model/vosk_outline.h"

#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"

CVoskOutline::CVoskOutline(CVosk& vosk, bool usesNewOnlyFilter)
    : COutlineModel(*vosk.GetCache()), m_vosk(&vosk), m_usesNewOnlyFilter(usesNewOnlyFilter)
{
}

CVoskOutline::CVoskOutline(CVosk& vosk, int32_t cacheLimit)
    : COutlineModel(cacheLimit, true), m_vosk(&vosk), m_usesNewOnlyFilter(false)
{
}

bool CVoskOutline::IsFilterActive() const
{
    return m_usesNewOnlyFilter && m_vosk && m_vosk->IsNewOnly();
}

CNodeRef CVoskOutline::GetNextSibling(const CNodeRef& node)
{
    if (IsFilterActive())
        return NextSiblingWithNew(node, WaitMode::Wait).node;
    if (!VT_ASSERT(node) || !m_vosk)
        return {};

    // The wait can take away this model, and whatever holds the argument.
    const WeakRef<CVoskOutline> self = this;
    const CNodeRef held = node;
    AsItem(held)->FetchPendingSiblings(*m_vosk, WaitMode::Wait);
    return self && held ? COutlineModel::GetNextSibling(held) : CNodeRef();
}

CNodeRef CVoskOutline::GetPrevSibling(const CNodeRef& node)
{
    if (!VT_ASSERT(node) || !m_vosk)
        return {};

    if (IsFilterActive() && GetDepth(node) == 0) {
        CNodeRef previous = COutlineModel::GetPrevSibling(node);
        while (previous && !AsItem(previous)->HasNewState())
            previous = COutlineModel::GetPrevSibling(previous);
        return previous;
    }

    // Each batch that arrives hands the remaining ids on to its last item.
    const WeakRef<CVoskOutline> self = this;
    const CNodeRef held = node;
    while (self && held) {
        CItem* previous = AsItem(held)->GetPrevItem();
        if (!previous || !previous->HasPendingIds() || !VT_ASSERT(!previous->IsPostBox()) ||
            !previous->FetchPendingSiblings(*m_vosk, WaitMode::Wait))
            break;
    }
    return self && held ? COutlineModel::GetPrevSibling(held) : CNodeRef();
}

CNodeRef CVoskOutline::GetFirstChild(const CNodeRef& node)
{
    if (!node && IsFilterActive())
        return FirstTopLevelWithNew(WaitMode::Wait).node;

    const WeakRef<CVoskOutline> self = this;
    const CNodeRef held = node;
    const bool wantsTop = !held;
    if (!EnsureChildren(held, WaitMode::Wait) || !self)
        return {};
    if (wantsTop)
        return GetRoot();
    return held ? COutlineModel::GetFirstChild(held) : CNodeRef();
}

CNodeRef CVoskOutline::GetParent(const CNodeRef& node)
{
    const CNodeRef parent = COutlineModel::GetParent(node);
    return parent && AsItem(parent)->IsPostBox() ? CNodeRef() : parent;
}

int CVoskOutline::GetDepth(const CNodeRef& node)
{
    return node ? AsItem(node)->GetDepth() : 0;
}

bool CVoskOutline::IsFirstChildReady(const CNodeRef& node)
{
    if (!m_vosk)
        return true;
    if (!node)
        return !IsFilterActive() || !FirstTopLevelWithNew(WaitMode::NoWait).incomplete;

    if (node->GetFirstChild().IsMarker()) {
        m_vosk->RequestChildren(*AsItem(node));
        return false;
    }
    return IsFilterActive() || EnsureChildren(node, WaitMode::NoWait);
}

bool CVoskOutline::IsNextSiblingReady(const CNodeRef& node)
{
    if (!m_vosk || !VT_ASSERT(node))
        return true;
    if (IsFilterActive())
        return !NextSiblingWithNew(node, WaitMode::NoWait).incomplete;

    if (node->GetNextSibling().IsMarker()) {
        m_vosk->RequestSiblings(*AsItem(node));
        return false;
    }
    return AsItem(node)->FetchPendingSiblings(*m_vosk, WaitMode::NoWait);
}

std::unique_ptr<COutlineNode> CVoskOutline::FetchNextSibling(const CNodeRef& node)
{
    return m_vosk ? m_vosk->FetchNextSibling(node) : nullptr;
}

std::unique_ptr<COutlineNode> CVoskOutline::FetchFirstChild(const CNodeRef& node)
{
    return m_vosk ? m_vosk->FetchFirstChild(node) : nullptr;
}

CVoskOutline::FilteredStep CVoskOutline::NextSiblingWithNew(const CNodeRef& node, WaitMode wait)
{
    if (!VT_ASSERT(node) || !m_vosk)
        return {};

    const WeakRef<CVoskOutline> self = this;
    const bool isTopLevel = GetDepth(node) == 0;
    CNodeRef current = node;
    do {
        if (wait == WaitMode::NoWait && current->GetNextSibling().IsMarker()) {
            m_vosk->RequestSiblings(*AsItem(current));
            return {{}, true};
        }
        current = COutlineModel::GetNextSibling(current);
    } while (self && current && isTopLevel && !AsItem(current)->HasNewState());
    return {current};
}

CVoskOutline::FilteredStep CVoskOutline::FirstTopLevelWithNew(WaitMode wait)
{
    const CNodeRef root = GetRoot();
    if (!root || AsItem(root)->HasNewState())
        return {root};
    return NextSiblingWithNew(root, wait);
}

bool CVoskOutline::EnsureChildren(const CNodeRef& node, WaitMode wait)
{
    if (!m_vosk)
        return false;
    if (node)
        return AsItem(node)->FetchPendingChildren(*m_vosk, wait);

    const CNodeRef postBox = GetRoot() ? GetRoot()->GetParent() : nullptr;
    if (!postBox)
        return true;

    const WeakRef<CVoskOutline> self = this;
    if (!AsItem(postBox)->FetchPendingChildren(*m_vosk, wait) || !self || !postBox)
        return false;
    // Discussions may have been linked in front of the one that was the first.
    if (postBox->GetFirstChild().IsLoaded())
        SetRoot(postBox->GetFirstChild().GetNode());
    return true;
}

void CVoskOutline::OnNodeRemoved(const CNodeRef& node)
{
    if (!node || GetRoot() != node)
        return;

    const WeakRef<CVoskOutline> self = this;
    CNodeRef next = COutlineModel::GetNextSibling(node);
    if (self)
        SetRoot(std::move(next));
}
