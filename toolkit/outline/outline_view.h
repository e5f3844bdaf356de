#pragma once

#include "platform/drawing/dc.h"
#include "toolkit/misc/scroll_buttons_wnd.h"
#include "toolkit/outline/node_tracker.h"
#include "toolkit/outline/outline_model.h"
#include "toolkit/outline/outline_row.h"
#include "toolkit/outline/print_range.h"

#include <optional>
#include <vector>

/// What the current row is while the current node has no visible row.
inline constexpr int kNoRow = -1;
inline constexpr int kRowAbove = -2;
inline constexpr int kRowBelow = -3;

/// What else is known when a node is put at the top.
enum class TopMode { Plain, AtEnd, CurrentAbove, CurrentBelow };

/// Shows a model as rows that their nodes draw, indented and joined by lines. It keeps only the visible rows, and
/// remembers which nodes are expanded. The model belongs to someone else.
///
/// Whatever moves through the model may wait for a fetch. If the view, its model or its rows are gone after that, the
/// operation ends there, and gives null or false.
class COutlineView : public CScrollButtonsWnd {
public:
    /// Each level is `indentStep` + 4 wide. Its vertical line runs `lineOffsetX` into it, and a row's connector
    /// `lineOffsetY` below the row's top.
    COutlineView(int indentStep, int lineOffsetX, int lineOffsetY);
    ~COutlineView() override;

    bool Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id);

    /// False, and no model, when the model's cache can serve no further view. The caller repaints.
    bool SetModel(COutlineModel* model, bool forget = true);
    COutlineModel* GetModel() const { return m_model.Get(); }
    COutlineNode* GetCurrentNode() const { return m_currentNode.Get(); }
    /// An index, or one of the three codes.
    int GetCurrentRow() const { return m_currentRow; }

    // Rows and geometry

    const COutlineRowArray& GetRows() const { return m_rows; }
    /// kNoRow when there is none.
    int FindRow(const COutlineNode* node) const;
    int RowFromPoint(CPoint point) const;
    CRect GetRowRect(int index) const;
    /// Gives the node's depth.
    int GetRowIndent(const CNodeRef& node, int& x) const;
    bool IsInButton(const CNodeRef& node, int x) const;
    /// Painting blanks what the rows are drawn on, so these three ask for no erasing: the rows that follow are still
    /// shown where they were while the layout waits for the model to reach them. Erasing is for a picture that no
    /// longer stands for the rows that follow, as after a jump to another node or a scroll.
    void InvalidateFromRow(const COutlineRow& row);
    void InvalidateBelowRows();
    /// Lays everything out anew from the first row.
    void ResetRows();
    /// A row of the node at y = 0, for which nothing was drawn.
    std::unique_ptr<COutlineRow> MeasureNodeRow(const CNodeRef& node);
    /// kNoRow stands for the current row.
    void RedrawRow(RowFlags highlight, int index = kNoRow);

    // What nodes draw with

    void BeginRowPaint(CDC& dc);
    void EndRowPaint();
    bool IsPainting() const { return m_paintDC != nullptr; }
    bool IsPrinting() const { return m_printing; }
    CDC& GetPaintDC() const { return *m_paintDC; }
    CMemoryDC& GetMemoryDC() { return m_memoryDC; }
    /// The window left of the scroll bar; while printing, the page.
    CSize GetRowAreaSize() const;
    const CPen& GetLinePen() const { return m_linePen; }
    CFont SelectObject(const CFont& font);
    /// Undoes the last `SelectObject`.
    void RestoreObject();
    virtual const CFont& GetSelectedObject() const;

    // Display order. The node after null is the root. The Ex forms never wait: they set `notReady` instead.

    CNodeRef GetNextVisibleNode(const CNodeRef& node, bool descend = false);
    CNodeRef GetNextVisibleNodeEx(const CNodeRef& node, bool descend, bool& notReady);
    CNodeRef GetPrevVisibleNode(const CNodeRef& node);
    CNodeRef GetPrevVisibleNodeEx(const CNodeRef& node, bool& notReady);
    CNodeRef GetLastVisibleNode();

    // Expansion

    virtual bool IsExpanded(const CNodeRef& node) const;
    virtual bool HasChildren(const CNodeRef& node);
    /// These two leave the rows to the caller.
    void Expand(const CNodeRef& node, bool expanded, bool subtree);
    bool Collapse(const CNodeRef& node);
    void ExpandCurrentSubtree();

    // Scrolling and selection

    void LineUp();
    void LineDown();
    void PageUp(CNodeRef anchor, bool select);
    void PageDown(CNodeRef anchor, bool select);
    void MoveUp();
    void MoveDown();
    void GoToTop();
    void GoToEnd();
    void SetTopNode(CNodeRef node, TopMode mode = TopMode::Plain);
    /// Makes the current node the last row that is wholly visible.
    void ShowCurrentNode();
    /// `row` is the node's row, or the code for where it lies.
    void SelectNode(CNodeRef node, int row, bool upward);
    void ScrollRowsDown(int dy);
    void ScrollRowsUp(int dy);

    // The scroll bar counts nodes. A view that wants a working one overrides the last three.

    virtual void UpdateScrollRange();
    virtual void UpdateScrollPos(const CNodeRef& topNode, bool toEnd);
    virtual int GetNodeCount();
    /// Negative when it is not known.
    virtual int GetNodeIndex(const CNodeRef& node);
    virtual CNodeRef GetNodeAtIndex(int index);

    void OnFilePrint();

protected:
    /// Paints what is invalid, which is blank at that point. Where the rows stop for a fetch, what lies below them is
    /// shown as it was before the paint.
    virtual void OnDraw();
    virtual void DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom);
    /// Draws the vertical lines that go on below the last row of the window or page.
    virtual void DrawAncestorLines(const CNodeRef& node, int yBottom);
    virtual bool UsesTracker() const { return true; }
    /// Makes the node's data ready for drawing. Layout stops at a node that is not.
    virtual bool PrepareNode(const CNodeRef& node, RowFlags flags, bool wait);

    /// Whether the current row is to be drawn highlighted afterwards.
    virtual bool OnRowClick(CDC& dc, int index, CPoint point, bool leftButton);
    virtual void OnRowDblClk(CPoint point, COutlineRow& row);
    /// None of these three may wait.
    virtual void OnSelChanging() {}
    virtual void OnSelChanged() {}
    virtual void OnExpandChanged() {}

    /// Layout has stopped for a fetch; it has come to its end; it has been stopped for the whole time-out, where true
    /// ends the watch.
    virtual void BeginWait();
    virtual void EndWait();
    virtual bool OnWaitTimeout() { return true; }

    /// `start` comes in as the current node, or the root when there is none.
    virtual void OnBeginPrinting(CNodeRef& start, PrintRange range);
    virtual void OnEndPrinting();
    virtual void DrawPageNumber(int page);

    bool PreCreateWindow(CREATESTRUCT& create) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnKeyDown(UINT key, LPARAM flags) override;
    void OnVScroll(ScrollCode code, int position, HWND scrollBar) override;
    /// Timers 3 and 4 are this class's.
    void OnTimer(UINT id) override;
    void OnSysColorChange() override;

    void SetLeftMargin(int margin) { m_leftMargin = margin; }
    void SetPrintTemplate(int templateId) { m_printTemplate = templateId; }
    /// Draws a level's vertical line from where it now starts down to `yBottom`, if that lies lower.
    void DrawLevelLine(int depth, int yBottom);
    /// Gives up a page down that waits for the rows after this node, and so holds it.
    void CancelPageDownFrom(const COutlineNode& node);

    COutlineRowArray m_rows;
    CNodeRef m_currentNode;
    int m_currentRow = kNoRow;
    /// Where the next layout starts, once all rows have been deleted.
    CNodeRef m_pendingTopNode;
    CNodeTracker m_tracker;

private:
    class CIntact;
    class CRowPaint;
    class CPrintRun;

    static constexpr UINT kDeferredPageTimer = 3;
    static constexpr UINT kWaitTimer = 4;

    enum class LayoutEnd { Complete, NotReady, Interrupted };
    /// Where the rows that a layout has drawn end, and how far they have moved what used to follow them.
    struct RowsEnd {
        int y = 0;
        int moved = 0;
    };

    /// False also when the model's nodes have gone with their cache.
    bool HasModel() const { return m_model && m_model->GetCache(); }
    int GetLevelX(int depth) const;
    int& LineStart(int depth);
    RowFlags GetButtonState(const CNodeRef& node);

    LayoutEnd LayOutRows(RowsEnd& end);
    void LayOutRow(const CNodeRef& node, int index, int& y);
    void StartWaiting();

    CNodeRef FindNextVisible(CNodeRef node, bool descend, bool* notReady);
    CNodeRef FindPrevVisible(CNodeRef node, bool* notReady);
    CNodeRef FindLastBelow(CNodeRef node, bool* notReady);
    CNodeRef FindLastSibling(CNodeRef node, bool* notReady);

    void OnButtonDown(CPoint point, bool leftButton);
    void RedrawForFocus(RowState highlight);
    void SetCurrent(CNodeRef node, int row);
    void MoveHighlight(CNodeRef node, int row);
    void SelectAtNewTop(const CNodeRef& current, const CNodeRef& top, TopMode mode);
    void ErasePictureBelow(const COutlineNode& node);
    void GoToNode(const CNodeRef& node, TopMode mode);

    bool PaintPendingRows();
    bool IsFirstRow(const CNodeRef& node) const;
    bool IsAtTop(const CNodeRef& node) const;
    bool InsertRowAbove(const CNodeRef& node);
    bool EnsureRowAboveTop();
    void ShiftRowsDown(int dy);
    bool ShiftRowsUp(int dy);
    void UpdateScrollPosFromRows();
    int GetAmountToReveal(int pixels) const;
    CNodeRef FindTopOfPageEndingAt(const CNodeRef& node);
    void RevealNodeAbove(const CNodeRef& node, bool upward);
    void RevealRow(int index, bool upward);
    void DeferPageDown(const CNodeRef& anchor, bool select);
    void ResumePageDown();

    WeakRef<COutlineModel> m_model;
    const int m_indentStep;
    const int m_lineOffsetX;
    const int m_lineOffsetY;
    int m_leftMargin = 2;
    int m_printTemplate = IDD_PRINT_OUTLINE;

    CDC* m_paintDC = nullptr;
    CMemoryDC m_memoryDC;
    std::optional<CFont> m_previousFont;
    CPen m_linePen;
    /// By depth: the y at which that level's vertical line now starts.
    std::vector<int> m_lineStarts;
    RowFlags m_highlight;
    bool m_paintRequestDropped = false;
    /// Where the rows of the paint under way end, when the layout stopped there to wait for the model.
    std::optional<RowsEnd> m_waitingBelow;
    bool m_printing = false;
    std::optional<CSize> m_pageSize;

    bool m_waitTimerRunning = false;
    CTimer m_retryTimer;
    bool m_lineScrolling = false;
    CNodeRef m_deferredPageNode;
    bool m_deferredSelect = false;
};
