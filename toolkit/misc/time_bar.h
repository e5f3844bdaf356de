#pragma once

#include "platform/window/window.h"
#include "toolkit/misc/bit_array.h"
#include "toolkit/misc/bitmaps.h"

#include <optional>

/// Edits a day's schedule of quarter hours, in bits that its caller owns. Subclasses a control of
/// kPlainWindowClass, and sends its parent kChanged whenever the user has altered the schedule.
class CTimeBar : public CWnd {
public:
    static constexpr int kSlotsPerHour = 4;
    static constexpr int kSlots = 24 * kSlotsPerHour;
    static constexpr int kChanged = 1;

    enum Command : UINT { kClearAll = 40002, kSetAll, kInvert, kEveryHour, kEvery4Hours, kEvery8Hours };

    /// Without `dragMode` each press paints one slot. A `bitmapId` of 0 gives the usual hour scale. `margin` is the x
    /// of the first slot.
    CTimeBar(bool dragMode, uint16_t bitmapId, COLORREF setColor, int margin);

    bool Attach(UINT controlId, const CWnd& dialog);
    void SizeToBitmap();

    /// The bits must last until others are given.
    void SetSlots(const CBitArrayOnBuffer& slots);
    /// The control that shows the time under the mouse.
    void SetCompanion(CWnd* companion) { m_companion = companion; }

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnCancelMode() override;

private:
    std::optional<int> GetSlotAt(int x) const;
    CRect GetSlotRect(int slot) const;
    void ShowTimeAt(std::optional<int> slot);
    void PaintSlotAt(int x);
    void EndStroke();

    void SetEach(bool (*value)(int slot, bool old));
    void NotifyParent();

    bool m_dragMode;
    COLORREF m_setColor;
    int m_margin;
    CDrawBitmap m_face;
    CBitArrayOnBuffer m_slots;
    WeakRef<CWnd> m_companion;

    bool m_dragging = false;
    /// What the stroke paints: the opposite of what its first slot held.
    std::optional<bool> m_strokeValue;
    int m_lastX = -1;
};
