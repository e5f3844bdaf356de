/*
 * Walks the items below a parent, moving the cursor on before an item is handed out. Two of the
 * walks follow loaded links and record a marker as missing items. The third asks the model for
 * each sibling, which may wait.
 */
#include "client/vosk/model/item_iterators.h"

#include "toolkit/outline/outline_model.h"

CItem* CChildIterator::Next()
{
    auto* item = static_cast<CItem*>(m_current.GetNode());
    if (item)
        m_current = item->GetNextSibling();
    else
        m_incomplete = m_current.IsMarker();
    return item;
}

CDescendantIterator::CDescendantIterator(const CItem& top)
{
    m_current = Follow(top.GetFirstChild());
}

CItem* CDescendantIterator::Follow(NodeLink link)
{
    m_incomplete = m_incomplete || link.IsMarker();
    return static_cast<CItem*>(link.GetNode());
}

CItem* CDescendantIterator::Next()
{
    CItem* const item = m_current;
    if (!item)
        return nullptr;

    m_ancestors.push_back(item);
    m_current = Follow(item->GetFirstChild());
    // The item itself is on the stack, so its own sibling is tried first, then those of its
    // ancestors. The top is never pushed, so its siblings stay out.
    while (!m_current && !m_ancestors.empty()) {
        m_current = Follow(m_ancestors.back()->GetNextSibling());
        m_ancestors.pop_back();
    }
    return item;
}

bool CDescendantIterator::IsComplete()
{
    // Tries the rest on a copy, which stops at the first marker.
    CDescendantIterator trial = *this;
    while (!trial.m_incomplete && trial.Next()) {
    }
    m_incomplete = trial.m_incomplete;
    return !m_incomplete;
}

CModelChildIterator::CModelChildIterator(CItem* parent, COutlineModel& model)
    : m_model(&model), m_current(model.GetFirstChild(parent))
{
}

CItem* CModelChildIterator::Next()
{
    // Emptying the cursor first ends the walk if the model is gone.
    m_given = std::exchange(m_current, {});
    if (m_given && m_model)
        m_current = m_model->GetNextSibling(m_given);
    return AsItem(m_given);
}
