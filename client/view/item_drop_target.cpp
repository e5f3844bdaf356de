/*
 * Joins views to the platform's drop targets. A CItemDropTarget owns a forwarder, which is
 * registered for the window and hands the drag calls on to the view unchanged.
 */
#include "client/view/item_drop_target.h"

/// Stands for a view before the platform, whose drop targets are objects apart from their windows.
class CItemDropForwarder : public COleDropTarget {
public:
    explicit CItemDropForwarder(CItemDropTarget& target) : m_target(target) {}

    DROPEFFECT OnDragEnter(const COleDataObject& data, UINT keyState, CPoint point) override
    {
        return m_target.OnDragEnter(data, keyState, point);
    }
    DROPEFFECT OnDragOver(const COleDataObject& data, UINT keyState, CPoint point) override
    {
        return m_target.OnDragOver(data, keyState, point);
    }
    bool OnDrop(const COleDataObject& data, DROPEFFECT effect, CPoint point) override
    {
        return m_target.OnDrop(data, effect, point);
    }
    bool OnDragScroll(UINT keyState, CPoint point) override { return m_target.OnDragScroll(keyState, point); }
    void OnDragLeave() override { m_target.OnDragLeave(); }

private:
    // A plain reference is enough, as the target owns this object and so outlives it.
    CItemDropTarget& m_target;
};

CItemDropTarget::CItemDropTarget() : m_forwarder(std::make_unique<CItemDropForwarder>(*this)) {}

// Defaulted here, where CItemDropForwarder is complete, as unique_ptr must be able to delete it.
CItemDropTarget::~CItemDropTarget() = default;

bool CItemDropTarget::Register(CWnd& window)
{
    return m_forwarder->Register(window);
}

// Entering counts as the first move, so a view need only write OnDragOver.
DROPEFFECT CItemDropTarget::OnDragEnter(const COleDataObject& data, UINT keyState, CPoint point)
{
    return OnDragOver(data, keyState, point);
}
