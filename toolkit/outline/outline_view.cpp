/*
 * Ties a model to a window: it finds the row under a point, changes expansion and the current node
 * on clicks, and invalidates or redraws the rows concerned. Rows are not built here. A handler
 * drops the rows that no longer hold and invalidates their area, and the next paint lays them out
 * again from those that remain. Fetches and overridden handlers may run other code that changes
 * the rows or destroys the view, so a CIntact or a weak reference is made before such a call and
 * asked after it.
 */
#include "toolkit/outline/outline_view.h"

#include "platform/controls/scroll_bar.h"
#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "platform/frames/command_ids.h"
#include "toolkit/outline/outline_view_guards.h"

namespace {

constexpr char kWindowClass[] = "outlinevw";

/// A row's frame starts this far left of its indent.
constexpr int kFrameOutset = 2;

/// Light grey would not show on a background of middling brightness.
CPen MakeLinePen()
{
    // The sum of squares is compared without taking a root. A window colour of 192, 192, 192 gives
    // 110592, between 76800 and 150528, so the pen is grey; white gives 195075 and gets light
    // grey.
    constexpr int kDarkLimit = 3 * 160 * 160;
    constexpr int kBrightLimit = 3 * 224 * 224;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    int brightness = 0;
    for (const int part : {GetRValue(window), GetGValue(window), GetBValue(window)})
        brightness += part * part;
    return {PS_SOLID, 0, brightness > kDarkLimit && brightness < kBrightLimit ? kGray : kLightGray};
}

} // namespace

COutlineView::COutlineView(int indentStep, int lineOffsetX, int lineOffsetY)
    : m_indentStep(indentStep), m_lineOffsetX(lineOffsetX), m_lineOffsetY(lineOffsetY), m_linePen(MakeLinePen())
{
    AddCommand(ID_FILE_PRINT, &COutlineView::OnFilePrint,
               [this](CCmdUI& ui) { ui.Enable(m_model && m_model->GetRoot() && !IsPainting()); });
}

COutlineView::~COutlineView()
{
    // Comes first so that whatever runs during the rest of the destruction finds its weak
    // references to the view empty.
    RevokeWeakRefs();
    KillTimer(kWaitTimer);
    KillTimer(kDeferredPageTimer);
}

bool COutlineView::Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kWindowClass, {}, style, rect, parent, id);
}

bool COutlineView::PreCreateWindow(CREATESTRUCT& create)
{
    // Without CS_DBLCLKS Windows would send this class no double-click messages.
    if (!GetClassInfo(kWindowClass))
        RegisterClass({kWindowClass, CS_DBLCLKS, IDC_ARROW, COLOR_WINDOW});
    create.className = kWindowClass;
    create.style |= WS_CLIPCHILDREN;
    return CScrollButtonsWnd::PreCreateWindow(create);
}

bool COutlineView::SetModel(COutlineModel* model, bool forget)
{
    if (m_model && forget)
        m_tracker.Forget();
    // The rows and node references of the old model go before the new one is attached, and the
    // model is null meanwhile, so a paint that comes while the tracker's message is up draws no
    // rows.
    m_rows.DeleteAll();
    m_currentRow = kNoRow;
    m_currentNode.Release();
    m_deferredPageNode.Release();
    m_pendingTopNode.Release();
    m_model = nullptr;

    // The tracker shows a message when it fails.
    const WeakRef<COutlineView> self = this;
    const bool attached = !model || !UsesTracker() || (model->GetCache() && m_tracker.Attach(*model->GetCache()));
    if (!self)
        return false;
    if (attached)
        m_model = model;
    UpdateScrollRange();
    GetScrollBar().SetScrollPos(0);
    return attached;
}

int COutlineView::FindRow(const COutlineNode* node) const
{
    for (int index = 0; index < m_rows.GetSize(); ++index) {
        if (m_rows[index].GetNode() == node)
            return index;
    }
    return kNoRow;
}

int COutlineView::RowFromPoint(CPoint point) const
{
    for (int index = 0; HasModel() && index < m_rows.GetSize(); ++index) {
        if (GetRowRect(index).PtInRect(point))
            return index;
    }
    return kNoRow;
}

CRect COutlineView::GetRowRect(int index) const
{
    const COutlineRow& row = m_rows[index];
    int x = 0;
    GetRowIndent(row.GetNode(), x);
    return {x - kFrameOutset, row.GetTop(), row.GetRight(), row.GetBottom()};
}

int COutlineView::GetRowIndent(const CNodeRef& node, int& x) const
{
    const int depth = VT_ASSERT(m_model) ? m_model->GetDepth(node) : 0;
    x = GetLevelX(depth);
    return depth;
}

bool COutlineView::IsInButton(const CNodeRef& node, int x) const
{
    int indent = 0;
    GetRowIndent(node, indent);
    // There is no lower bound, so a point left of the indent, on the tree lines, counts as well.
    return x < indent + node->GetButtonWidth();
}

void COutlineView::InvalidateFromRow(const COutlineRow& row)
{
    CRect area = GetClientRect();
    area.top = row.GetTop();
    InvalidateRect(area, false);
}

void COutlineView::InvalidateBelowRows()
{
    CRect area = GetClientRect();
    if (!m_rows.IsEmpty())
        area.top = m_rows.GetLast().GetBottom();
    InvalidateRect(area, false);
}

void COutlineView::ResetRows()
{
    // The first row stays, as its node and top are where the next layout starts. A current row
    // further down loses its index until the layout meets the current node again; the negative
    // codes are left as they are.
    if (m_currentRow > 0)
        m_currentRow = kNoRow;
    m_rows.DeleteAfter(0);
    Invalidate(false);
}

bool COutlineView::IsExpanded(const CNodeRef& node) const
{
    return m_tracker.IsExpanded(*node);
}

bool COutlineView::HasChildren(const CNodeRef& node)
{
    if (node->GetFirstChild() == NODE_UNKNOWN)
        return m_model && m_model->GetFirstChild(node);
    return !node->GetFirstChild().IsNull();
}

void COutlineView::Expand(const CNodeRef& node, bool expanded, bool subtree)
{
    m_tracker.SetExpanded(*node, expanded, subtree);
    if (!expanded)
        ErasePictureBelow(*node);
    OnExpandChanged();
    if (m_rows.IsEmpty())
        return;
    const CNodeRef top = m_rows.GetFirst().GetNode();
    if (top && !top->GetParent() && top->GetNextSibling().IsNull())
        UpdateScrollPos(top, false);
}

bool COutlineView::Collapse(const CNodeRef& node)
{
    const bool changed = m_tracker.SetExpanded(*node, false, m_tracker.TestBits(*node));
    if (changed)
        ErasePictureBelow(*node);
    return changed;
}

/// The rows that a collapse hides are still to be seen below the node, and are not to stand in for the rows that will
/// follow it while those are fetched.
void COutlineView::ErasePictureBelow(const COutlineNode& node)
{
    if (const int index = FindRow(&node); index != kNoRow) {
        CRect area = GetClientRect();
        area.top = m_rows[index].GetBottom();
        InvalidateRect(area);
    }
}

void COutlineView::ExpandCurrentSubtree()
{
    if (!m_rows.IsValidIndex(m_currentRow) || !m_currentNode || !m_tracker.SetExpanded(*m_currentNode, true, true))
        return;
    m_rows.DeleteAfter(m_currentRow);
    InvalidateFromRow(m_rows.GetLast());
}

void COutlineView::SetCurrent(CNodeRef node, int row)
{
    OnSelChanging();
    m_currentNode = std::move(node);
    m_currentRow = row;
    OnSelChanged();
}

bool COutlineView::OnRowClick(CDC&, int index, CPoint, bool)
{
    const CIntact intact(*this);
    OnSelChanging();
    // Takes the highlight off the old current row, so it must come before the index changes. It
    // may wait, and if the rows change then, `index` no longer names the clicked row.
    RedrawRow({});
    if (!intact)
        return false;
    VT_ASSERT(index >= kNoRow);
    m_currentRow = index;
    m_currentNode = m_rows.IsValidIndex(index) ? m_rows[index].GetNode() : CNodeRef();
    OnSelChanged();
    return true;
}

void COutlineView::OnRowDblClk(CPoint, COutlineRow& row)
{
    const CIntact intact(*this);
    const CNodeRef node = row.GetNode();
    if (!HasChildren(node) || !intact)
        return;
    InvalidateFromRow(row);
    // The clicked row stays, now as the last, so Expand can still find it when a collapse erases
    // what lies below.
    m_rows.DeleteAfter(FindRow(node.Get()));
    Expand(node, !IsExpanded(node), false);
}

void COutlineView::OnButtonDown(CPoint point, bool leftButton)
{
    const WeakRef<COutlineView> self = this;
    const bool hadFocus = HasFocus();
    const int index = RowFromPoint(point);
    if (!IsPainting() && index != kNoRow) {
        CClientDC dc(*this);
        // OnRowClick runs in any case. Without focus before the click, the current row is redrawn
        // even if it gave false.
        if ((OnRowClick(dc, index, point, leftButton) || !hadFocus) && self)
            RedrawRow(RowState::CurrentFocused);
    }
    if (self && !hadFocus)
        SetFocus();
}

void COutlineView::OnLButtonDown(UINT, CPoint point)
{
    OnButtonDown(point, true);
}

void COutlineView::OnRButtonDown(UINT, CPoint point)
{
    OnButtonDown(point, false);
}

void COutlineView::OnLButtonDblClk(UINT, CPoint point)
{
    const int index = RowFromPoint(point);
    // Only the row that is already current reacts. Hold keeps it alive while its children are
    // fetched, even if the array drops it.
    if (index != kNoRow && index == m_currentRow)
        OnRowDblClk(point, *m_rows.Hold(index));
}

void COutlineView::RedrawForFocus(RowState highlight)
{
    const CIntact intact(*this);
    const CNodeRef node = m_currentNode;
    // The codes for a current node out of view are negative and stop here.
    if (intact && !IsPainting() && m_currentRow >= 0 && node && PrepareNode(node, {}, false) && intact)
        RedrawRow(highlight);
}

void COutlineView::OnSetFocus(HWND previous)
{
    const WeakRef<COutlineView> self = this;
    RedrawForFocus(RowState::CurrentFocused);
    if (self)
        CScrollButtonsWnd::OnSetFocus(previous);
}

void COutlineView::OnKillFocus(HWND next)
{
    const WeakRef<COutlineView> self = this;
    RedrawForFocus(RowState::CurrentUnfocused);
    if (self)
        CScrollButtonsWnd::OnKillFocus(next);
}

void COutlineView::OnSysColorChange()
{
    m_linePen = MakeLinePen();
    Invalidate();
}
