/*
 * Shows a bit array of 15-minute slots as coloured cells over a bitmap and lets the user edit it
 * by mouse or context menu. A stroke gives every slot it paints one value, the opposite of what
 * its first slot held, and m_strokeValue keeps that value until EndStroke. Edits repaint and
 * notify the parent, while SetSlots only repaints. Mouse moves also write the time under the
 * pointer to the companion window, if there is one, and hold the capture so that leaving the bar
 * is noticed.
 */
#include "toolkit/misc/time_bar.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/popup_menu.h"

#include <algorithm>

namespace {

constexpr uint16_t IDB_HOUR_SCALE = 9604;
constexpr UINT IDR_TIME_BAR_MENU = 9605;

constexpr int kSlotWidth = 2;
constexpr int kAboveSlots = 10;
constexpr int kBelowSlots = 5;
constexpr int kMinutesPerSlot = 15;

// clang-format off
const CMenuResource kMenu{IDR_TIME_BAR_MENU, {{"Schedule", {
    {"&Clear all", CTimeBar::kClearAll},
    {"&Set all", CTimeBar::kSetAll},
    {"&Interval", {
        {"Every &hour", CTimeBar::kEveryHour},
        {"Every &4 hours", CTimeBar::kEvery4Hours},
        {"&Every 8 hours", CTimeBar::kEvery8Hours},
    }},
    {"In&vert times", CTimeBar::kInvert},
}}}};
// clang-format on

int RoundUpToEven(int x)
{
    // Strokes move on a grid of even positions, as a slot is two pixels wide: 7 becomes 8, and 8
    // stays.
    return x + (x & 1);
}

// Slots that are set stay set, so the interval commands add to the selection. With 4 hours, the
// first slot of hours 0, 4, 8 and so on is added.
template <int hours>
bool AddEvery(int slot, bool old)
{
    return old || slot % (hours * CTimeBar::kSlotsPerHour) == 0;
}

} // namespace

CTimeBar::CTimeBar(bool dragMode, uint16_t bitmapId, COLORREF setColor, int margin)
    : m_dragMode(dragMode), m_setColor(setColor), m_margin(margin)
{
    VT_ASSERT(m_face.LoadBitmap(bitmapId ? bitmapId : IDB_HOUR_SCALE));
    AddCommand(kClearAll, [this] { SetEach([](int, bool) { return false; }); });
    AddCommand(kSetAll, [this] { SetEach([](int, bool) { return true; }); });
    AddCommand(kInvert, [this] { SetEach([](int, bool old) { return !old; }); });
    AddCommand(kEveryHour, [this] { SetEach(AddEvery<1>); });
    AddCommand(kEvery4Hours, [this] { SetEach(AddEvery<4>); });
    AddCommand(kEvery8Hours, [this] { SetEach(AddEvery<8>); });
}

bool CTimeBar::Attach(UINT controlId, const CWnd& dialog)
{
    if (!SubclassDlgItem(controlId, &dialog))
        return false;
    ShowWindow(SW_SHOW);
    return true;
}

void CTimeBar::SizeToBitmap()
{
    const CSize size = m_face.GetSize();
    SetWindowPos(HWND_TOP, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTimeBar::SetSlots(const CBitArrayOnBuffer& slots)
{
    m_slots = slots;
    Invalidate();
}

void CTimeBar::OnPaint()
{
    CPaintDC dc(*this);
    m_face.Draw(dc, CRect({}, m_face.GetSize()));
    // Bits beyond kSlots are not drawn, and a shorter array is drawn as far as it goes.
    for (int slot = 0; slot < std::min(kSlots, m_slots.GetSize()); ++slot) {
        if (m_slots.GetBit(slot))
            dc.FillSolidRect(GetSlotRect(slot), m_setColor);
    }
}

void CTimeBar::OnLButtonDown(UINT, CPoint point)
{
    EndStroke();
    m_lastX = RoundUpToEven(point.x);
    // In drag mode the press itself paints nothing; the first move or the release does. Otherwise
    // the press flips one slot and no stroke follows.
    m_dragging = m_dragMode;
    if (m_dragMode)
        SetCapture();
    else
        PaintSlotAt(m_lastX);
}

void CTimeBar::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    // Painting here lets a click without a move flip its slot. After a drag it merely repeats the
    // stroke's value. The stroke ends before OnMouseMove is called, which then updates only the
    // capture and the time.
    PaintSlotAt(RoundUpToEven(point.x));
    EndStroke();
    OnMouseMove(0, point);
}

void CTimeBar::OnMouseMove(UINT, CPoint point)
{
    // The capture tells the bar when the mouse has left it, so that the time can be cleared.
    if (GetClientRect().PtInRect(point)) {
        SetCapture();
    } else if (!m_dragging) {
        ReleaseCapture();
        return ShowTimeAt(std::nullopt);
    }

    if (m_dragging) {
        const int x = RoundUpToEven(point.x);
        // The mouse can jump over several slots between two messages, so those in between are
        // filled in. A move left from 20 to 14 paints at 14, 16 and 18.
        for (int at = x; at < m_lastX; at += kSlotWidth)
            PaintSlotAt(at);
        for (int at = m_lastX + m_margin; at <= x; at += kSlotWidth)
            PaintSlotAt(at);
        m_lastX = x;
    }
    ShowTimeAt(GetSlotAt(point.x));
}

void CTimeBar::OnRButtonDown(UINT, CPoint point)
{
    // Ends a stroke and gives up the capture before the menu starts to track the mouse.
    OnCancelMode();
    CMenu menu;
    if (VT_ASSERT(menu.LoadMenu(IDR_TIME_BAR_MENU)))
        TrackPopupMenuAt(menu.GetSubMenu(0), point, *this);
}

void CTimeBar::OnCancelMode()
{
    EndStroke();
    ReleaseCapture();
    ShowTimeAt(std::nullopt);
}

std::optional<int> CTimeBar::GetSlotAt(int x) const
{
    if (m_slots.GetSize() == 0 || x < m_margin || x > GetClientRect().Width() - 2 * m_margin)
        return std::nullopt;
    // Rounding up can put a position on the right edge itself. With no margin, 96 slots and a
    // width of 192, x = 191 becomes 192, which would be slot 96; the limit makes it 95.
    return std::min((x - m_margin) / kSlotWidth, m_slots.GetSize() - 1);
}

CRect CTimeBar::GetSlotRect(int slot) const
{
    const int left = m_margin + slot * kSlotWidth;
    return {left, kAboveSlots, left + kSlotWidth, GetClientRect().bottom - kBelowSlots};
}

void CTimeBar::ShowTimeAt(std::optional<int> slot)
{
    if (!m_companion)
        return;
    // The array may hold more slots than the day's kSlots, and those have no time to show.
    if (!slot || *slot >= kSlots)
        return m_companion->SetWindowText({});
    // Hours 0 and 12 both give 12, and hour 13 gives 1. The fourth slot of an hour shows 45
    // minutes, and an asterisk marks a slot that is set.
    const int hourOnDial = (*slot / kSlotsPerHour + 11) % 12 + 1;
    m_companion->SetWindowText(
        Format("%c%d:%02d", m_slots.GetBit(*slot) ? '*' : ' ', hourOnDial, *slot % kSlotsPerHour * kMinutesPerSlot));
}

void CTimeBar::PaintSlotAt(int x)
{
    const std::optional<int> slot = GetSlotAt(x);
    if (!slot)
        return;
    // The first slot painted decides: a stroke that begins on a set slot clears, and one that
    // begins on a clear slot sets.
    if (!m_strokeValue)
        m_strokeValue = !m_slots.GetBit(*slot);
    m_slots.SetBit(*slot, *m_strokeValue);
    InvalidateRect(GetSlotRect(*slot), false);
    NotifyParent();
}

void CTimeBar::EndStroke()
{
    m_dragging = false;
    m_strokeValue.reset();
}

// `value` receives the slot's index and its old bit and returns the new one. The parent is told
// once for the whole array, not once per slot.
void CTimeBar::SetEach(bool (*value)(int, bool))
{
    for (int slot = 0; slot < m_slots.GetSize(); ++slot)
        m_slots.SetBit(slot, value(slot, m_slots.GetBit(slot)));
    Invalidate();
    NotifyParent();
}

void CTimeBar::NotifyParent()
{
    // Sent rather than posted, so the parent has handled the change before the next slot of a drag
    // is painted.
    if (const CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, GetDlgCtrlID(), PackPair(m_hWnd, kChanged));
}
