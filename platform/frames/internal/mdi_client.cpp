/*
 * Keeps the list of visible children and the active one among them, and moves, restyles and
 * restacks them as their states change. A child comes in through Show, which lists it and passes
 * it to Activate or Minimize; both set its size and style through SetState. A change of active
 * child runs Deactivate on the old one first, and the frame is told at the end. The program's
 * handlers run in the middle of this, so windows are kept as handles and looked up again, and weak
 * references show whether an object outlived the call.
 */
#include "platform/frames/internal/mdi_client.h"

#include "platform/frames/internal/child_caption.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/frames/mdi_frame_wnd.h"

#include <algorithm>

namespace {

constexpr std::string_view kClientClass = "MDIClient";

/// Up to so many tiles lie above each other; more get further columns.
constexpr int kMostTileRows = 3;

// Null when the window's object is of another type, so callers have to test the result.
CMDIChildWnd* ChildFromHandle(HWND window)
{
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(window));
}

std::vector<CMDIChildWnd*> ChildrenFromHandles(const std::vector<HWND>& windows)
{
    std::vector<CMDIChildWnd*> children;
    for (const HWND window : windows) {
        if (CMDIChildWnd* child = ChildFromHandle(window))
            children.push_back(child);
    }
    return children;
}

// Changes the depth only: the flags make the zeros for place and size count for nothing.
void Restack(CWnd& child, HWND place)
{
    child.SetWindowPos(place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

/// The steps of a cascade take up a quarter of the height, and then start again.
CRect GetCascadePlace(const CRect& area, int index)
{
    // With a height of 400 and a step of 20, steps is 400 / 4 / 20 = 5. Indexes 0 to 5 get the
    // offsets 0 to 100, and index 6 starts again at 0. Every window is 400 - 100 = 300 high, so
    // the lowest one ends just at the bottom edge.
    const CSize smallest = CChildCaption::GetIconSize();
    const int step = smallest.cy;
    const int steps = area.Height() / 4 / step;
    const int offset = index % (steps + 1) * step;
    return {CPoint{offset, offset}, CSize{std::max(area.Width() - steps * step, smallest.cx),
                                          std::max(area.Height() - steps * step, smallest.cy)}};
}

} // namespace

SizeType CMDIClient::GetState(const CWnd& child)
{
    if (child.IsIconic())
        return SIZE_MINIMIZED;
    return child.IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

bool CMDIClient::CreateClient()
{
    if (!GetClassInfo(kClientClass))
        RegisterClass({.name = std::string(kClientClass), .background = COLOR_APPWORKSPACE});
    // OnDestroy sets this, and while it is set Activate does nothing.
    m_closing = false;
    return Create(kClientClass, {}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, &m_frame, AFX_IDW_PANE_FIRST);
}

CMDIChildWnd* CMDIClient::GetActive() const
{
    return ChildFromHandle(m_active);
}

bool CMDIClient::IsShown(HWND child) const
{
    return std::ranges::find(m_children, child) != m_children.end();
}

std::vector<CMDIChildWnd*> CMDIClient::GetChildrenByAge() const
{
    return ChildrenFromHandles(m_children);
}

std::vector<CMDIChildWnd*> CMDIClient::GetChildrenByDepth() const
{
    // The order comes from the window stack; m_children only filters out what is not shown.
    std::vector<HWND> windows = GetChildren();
    std::erase_if(windows, [this](HWND window) { return !IsShown(window); });
    return ChildrenFromHandles(windows);
}

bool CMDIClient::HasActiveCaption(const CMDIChildWnd& child) const
{
    return m_frameActive && child.GetSafeHwnd() == m_active;
}

CRect CMDIClient::GetPlaceForNewChild() const
{
    return GetCascadePlace(GetWorkArea(), static_cast<int>(m_children.size()));
}

void CMDIClient::Show(CMDIChildWnd& child, ShowCommand command)
{
    const HWND window = child.GetSafeHwnd();
    if (command == SW_HIDE) {
        // This may activate another child and run handlers that destroy this one, so from here on
        // the handle is tested before the child is touched.
        RemoveChild(child);
        if (IsWindow(window))
            child.CWnd::ShowWindow(SW_HIDE);
        // Deactivate leaves a child alone that is off the list, so its maximized state ends here,
        // when it is already hidden.
        if (IsWindow(window) && child.IsZoomed())
            SetState(child, SIZE_RESTORED);
        return;
    }

    // Hiding takes a child off the list, so one that is shown again counts as the youngest.
    if (!IsShown(window))
        m_children.push_back(window);
    // Makes the window visible without activating it; the switch below decides on that.
    child.CWnd::ShowWindow(SW_SHOWNA);
    switch (command) {
    case SW_SHOWMAXIMIZED:
        return Activate(child, SIZE_MAXIMIZED);
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        return Activate(child, SIZE_RESTORED);
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return Minimize(child);
    default:
        // Other commands leave the active child alone, unless there is none.
        if (command == SW_SHOW || !GetActive())
            Activate(child);
    }
}

void CMDIClient::Activate(CMDIChildWnd& child, std::optional<SizeType> state)
{
    const HWND window = child.GetSafeHwnd();
    const bool changes = window != m_active;
    if (m_closing || !IsShown(window) || (!changes && (!state || *state == GetState(child))))
        return;

    // The program's handlers may destroy any child, or the frame.
    const WeakRef<CMDIClient> self = this;
    if (changes) {
        // Must be read before Deactivate, which restores the previous child. If A is maximized and
        // B is activated without a state, A shrinks and B is maximized.
        if (const CMDIChildWnd* previous = GetActive(); previous && previous->IsZoomed() && !state)
            state = SIZE_MAXIMIZED;
        Deactivate();
        if (!self || !IsWindow(window))
            return;
        m_active = window;
        Restack(child, HWND_TOP);
    }
    SetState(child, state.value_or(GetState(child)));
    if (changes && IsWindow(window)) {
        child.m_caption->Paint();
        child.OnMDIActivate(true);
    }
    if (!self)
        return;
    m_frame.OnActiveChildChanged();
    FocusActiveChild();
}

void CMDIClient::Deactivate()
{
    const WeakRef<CMDIChildWnd> child = GetActive();
    if (!child)
        return;
    // Comes before the handler, which may move the focus.
    child->RememberFocus();
    child->OnMDIActivate(false);
    if (!child)
        return;
    // Cleared before the caption is painted, so that HasActiveCaption no longer holds for this
    // child.
    m_active = kNoWindow;
    if (child->IsZoomed() && IsShown(child->GetSafeHwnd()))
        SetState(*child, SIZE_RESTORED);
    if (child)
        child->m_caption->Paint();
}

void CMDIClient::FocusActiveChild()
{
    // A child that opens behind a dialog must not take the focus from it.
    if (GetActiveWindow() != &m_frame)
        return;
    CWnd* child = GetActive();
    // With no child, the client takes the focus. A child that has it already is sent the message
    // by hand, since setting the focus again would change nothing. An icon gets the focus itself,
    // and a child with the focus somewhere inside it is left alone.
    if (!child)
        SetFocus();
    else if (child->HasFocus() && !child->IsIconic())
        child->SendMessage(WM_SETFOCUS);
    else if (child->IsIconic() || !child->IsChild(GetFocus()))
        child->SetFocus();
}

void CMDIClient::Open(CMDIChildWnd& child)
{
    // While the active child is maximized no state is passed on, so that Activate maximizes the
    // icon instead of restoring it.
    const bool restores = child.IsIconic() && !(GetActive() && GetActive()->IsZoomed());
    Activate(child, restores ? std::optional(SIZE_RESTORED) : std::nullopt);
}

void CMDIClient::ActivateNext()
{
    const std::vector<CMDIChildWnd*> children = GetChildrenByDepth();
    if (children.size() < 2)
        return;
    // A, B, C from the top become B, C, A. ActivatePrevious brings the lowest to the top and so
    // turns this round.
    Restack(*children[0], HWND_BOTTOM);
    Activate(*children[1]);
}

void CMDIClient::ActivatePrevious()
{
    if (const std::vector<CMDIChildWnd*> children = GetChildrenByDepth(); !children.empty())
        Activate(*children.back());
}

void CMDIClient::RemoveChild(CMDIChildWnd& child)
{
    // Off the list first, so that neither the search for a successor nor Activate can pick this
    // child again.
    if (std::erase(m_children, child.GetSafeHwnd()) == 0 || child.GetSafeHwnd() != m_active)
        return;

    const WeakRef<CMDIClient> self = this;
    const std::optional<SizeType> state = child.IsZoomed() ? std::optional(SIZE_MAXIMIZED) : std::nullopt;
    Deactivate();
    if (!self || m_closing)
        return;
    if (const std::vector<CMDIChildWnd*> others = GetChildrenByDepth(); !others.empty())
        return Activate(*others.front(), state);
    m_frame.OnActiveChildChanged();
    FocusActiveChild();
}

void CMDIClient::OnChildRenamed(CMDIChildWnd& child)
{
    child.m_caption->Paint();
    m_frame.UpdateTitle();
}

void CMDIClient::SetFrameActive(bool active)
{
    m_frameActive = active;
    if (const CMDIChildWnd* child = GetActive())
        child->m_caption->Paint();
}

void CMDIClient::SetState(CMDIChildWnd& child, SizeType state)
{
    const SizeType previous = GetState(child);
    if (state == previous)
        return;
    // Saved only on leaving the restored state, so a child that goes from maximized to minimized
    // still finds its old place afterwards.
    if (previous == SIZE_RESTORED)
        child.m_normalRect = ScreenToClient(child.GetWindowRect());

    CRect rect = child.m_normalRect;
    uint32_t style = 0;
    if (state == SIZE_MAXIMIZED) {
        rect = GetClientRect();
        style = WS_MAXIMIZE;
    } else if (state == SIZE_MINIMIZED) {
        child.RememberFocus();
        rect = GetFreeIconPlace();
        style = WS_MINIMIZE;
    }
    // The style has to be set before SWP_FRAMECHANGED has the frame worked out anew.
    child.ModifyStyle(WS_MAXIMIZE | WS_MINIMIZE, style);
    child.SetWindowPos(HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CMDIClient::Minimize(CMDIChildWnd& child)
{
    const WeakRef<CMDIChildWnd> icon = &child;
    SetState(child, SIZE_MINIMIZED);
    // If another child is active, it stays so and nothing more is to be done.
    if (!icon || (GetActive() && GetActive() != &child))
        return;

    const std::vector<CMDIChildWnd*> children = GetChildrenByDepth();
    if (const auto next = std::ranges::find_if_not(children, &CWnd::IsIconic); next != children.end()) {
        Restack(child, HWND_BOTTOM);
        return Activate(**next);
    }
    // All are icons now, so one of them has to be the active child.
    if (!GetActive())
        return Activate(child);
    m_frame.OnActiveChildChanged();
    FocusActiveChild();
}

CRect CMDIClient::GetIconPlace(int slot) const
{
    const CSize size = CChildCaption::GetIconSize();
    const CRect client = GetClientRect();
    // In a client of 500 by 300 with icons of 160 by 24 there are 3 columns. Slot 4 lies in column
    // 1 of the second row from the bottom, at left 160 and top 300 - 2 * 24 = 252. The lower limit
    // of 1 prevents a division by zero in a narrow client.
    const int columns = std::max(client.Width() / size.cx, 1);
    return {CPoint{slot % columns * size.cx, client.bottom - (slot / columns + 1) * size.cy}, size};
}

CRect CMDIClient::GetFreeIconPlace() const
{
    const std::vector<CMDIChildWnd*> children = GetChildrenByAge();
    for (int slot = 0;; ++slot) {
        // Compared in screen coordinates, as GetWindowRect gives those. A child about to be
        // minimized has no icon style yet and does not block a slot.
        const CRect place = ClientToScreen(GetIconPlace(slot));
        if (std::ranges::none_of(children, [&place](const CWnd* child) {
                return child->IsIconic() && !(child->GetWindowRect() & place).IsRectEmpty();
            }))
            return GetIconPlace(slot);
    }
}

CRect CMDIClient::GetWorkArea() const
{
    CRect area = GetClientRect();
    // Counts the icons as if they filled the first slots, which is so after ArrangeIcons.
    const auto icons = std::ranges::count_if(GetChildrenByAge(), &CWnd::IsIconic);
    if (icons > 0)
        area.bottom = std::max(GetIconPlace(static_cast<int>(icons) - 1).top, 0);
    return area;
}

void CMDIClient::ArrangeIcons()
{
    int slot = 0;
    for (CMDIChildWnd* child : GetChildrenByAge()) {
        if (child->IsIconic())
            child->MoveWindow(GetIconPlace(slot++));
    }
}

std::vector<CMDIChildWnd*> CMDIClient::PrepareArranging()
{
    if (CMDIChildWnd* child = GetActive(); child && child->IsZoomed())
        Activate(*child, SIZE_RESTORED);
    ArrangeIcons();
    // Fetched only after Activate, whose handlers may have destroyed children.
    std::vector<CMDIChildWnd*> children = GetChildrenByDepth();
    std::erase_if(children, [](const CWnd* child) { return child->IsIconic(); });
    return children;
}

void CMDIClient::Cascade()
{
    const std::vector<CMDIChildWnd*> children = PrepareArranging();
    // The list runs from the top down, so of three children the top one gets index 2 and the
    // lowest index 0, in the corner. Each caption thus stays in sight.
    int index = static_cast<int>(children.size());
    for (CMDIChildWnd* child : children)
        child->MoveWindow(GetCascadePlace(GetWorkArea(), --index));
}

void CMDIClient::Tile()
{
    const std::vector<CMDIChildWnd*> children = PrepareArranging();
    const CSize area = GetWorkArea().Size();
    const int count = static_cast<int>(children.size());
    // Rounds up: 7 children give 3 columns, starting at children 0, 2 and 4, with 2, 2 and 3 rows.
    // No children give no columns, and the loop is skipped.
    const int columns = (count + kMostTileRows - 1) / kMostTileRows;
    for (int column = 0; column < columns; ++column) {
        const int first = column * count / columns;
        const int rows = (column + 1) * count / columns - first;
        // Neighbours work out their common edge by the same division, so rounding leaves no gap
        // between them.
        for (int row = 0; row < rows; ++row)
            children[first + row]->MoveWindow({column * area.cx / columns, row * area.cy / rows,
                                               (column + 1) * area.cx / columns, (row + 1) * area.cy / rows});
    }
}

void CMDIClient::OnDestroy()
{
    // Set first, so that no other child is activated while the children go.
    m_closing = true;
    CWnd::OnDestroy();
}

void CMDIClient::OnSize(SizeType type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    // Icons are placed from the bottom edge, which has just moved.
    ArrangeIcons();
    if (CMDIChildWnd* child = GetActive(); child && child->IsZoomed())
        child->MoveWindow(GetClientRect());
}

void CMDIClient::OnSetFocus(HWND)
{
    if (CMDIChildWnd* child = GetActive())
        child->SetFocus();
}
