#pragma once

#include "platform/window/drag_drop.h"

#include <memory>

class CItemDropForwarder;

/// A view that takes dragged items and dragged text. Points are in its client coordinates.
class CItemDropTarget {
public:
    CItemDropTarget();
    virtual ~CItemDropTarget();
    CItemDropTarget(const CItemDropTarget&) = delete;
    CItemDropTarget& operator=(const CItemDropTarget&) = delete;

    /// To be called once the window exists. Lasts until it is destroyed.
    bool Register(CWnd& window);

    virtual void OnDragLeave() = 0;
    virtual DROPEFFECT OnDragOver(const COleDataObject& data, UINT keyState, CPoint point) = 0;
    virtual bool OnDrop(const COleDataObject& data, DROPEFFECT effect, CPoint point) = 0;
    virtual bool OnDragScroll(UINT keyState, CPoint point) = 0;
    virtual DROPEFFECT OnDragEnter(const COleDataObject& data, UINT keyState, CPoint point);

private:
    std::unique_ptr<CItemDropForwarder> m_forwarder;
};
