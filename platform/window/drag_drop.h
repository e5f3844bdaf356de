#pragma once

#include "platform/core/geometry.h"
#include "platform/core/weak_ref.h"
#include "platform/window/handle.h"

#include <any>
#include <optional>
#include <string>

class CWnd;

using DROPEFFECT = uint32_t;

inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

/// How far the pointer must travel before a press becomes a drag.
inline constexpr CSize kDragDistance{4, 4};

/// What a drag carries.
struct COleDataObject {
    std::optional<std::string> text;
    /// The private format: any value, which only this process sees. Test for it with std::any_cast<T>(&local).
    std::any local;
};

/// Call it while the left button is down. Waits until the pointer leaves `startRect` (on the screen), then drags
/// until the button is released; a drop on one of our windows has been handled when this returns. The release of the
/// button is never delivered. It pumps, so `source` may be gone afterwards.
DROPEFFECT DoDragDrop(CWnd& source, const COleDataObject& data, DROPEFFECT allowed, const CRect& startRect);

/// Takes the drags that pass over one window. Points are in its client coordinates, key states are MK_ bits.
class COleDropTarget : public CWeakTarget {
public:
    virtual ~COleDropTarget() = default;

    /// Lasts until the window or this object is gone.
    bool Register(CWnd& window);

    virtual DROPEFFECT OnDragEnter(const COleDataObject& data, UINT keyState, CPoint point) = 0;
    /// Also repeated while the pointer rests.
    virtual DROPEFFECT OnDragOver(const COleDataObject& data, UINT keyState, CPoint point) = 0;
    /// Comes before OnDragOver, at a pace fit for scrolling; true stands in for that call, with no effect.
    virtual bool OnDragScroll(UINT keyState, CPoint point) = 0;
    /// Ends every visit that does not end in OnDrop.
    virtual void OnDragLeave() = 0;
    /// Comes when the drag is over, so it may open dialogs, and only after an effect other than none.
    virtual bool OnDrop(const COleDataObject& data, DROPEFFECT effect, CPoint point) = 0;
};
