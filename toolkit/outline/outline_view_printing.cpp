/*
 * Prints the outline page by page on a printer that the user picks. OnFilePrint asks for the range
 * and the printer, then a CPrintRun takes over: Print opens the document and calls PrintPage until
 * no node is left, the run is abandoned or the printer fails, and PrintPage calls PrintRow until
 * the page is full. m_node and m_y carry the place reached from row to row and from page to page.
 * The run borrows the view's own drawing methods, so it sets up m_pageSize and m_lineStarts before
 * the first row.
 */
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/printing.h"
#include "toolkit/outline/outline_view_guards.h"
#include "toolkit/utilw/wait_box.h"

namespace {

constexpr int IDS_PRINT_ERROR = 9544;
constexpr int IDS_PAGE = 9545;
constexpr int IDS_NOW_PRINTING = 9546;
constexpr int IDS_PRINT_CAPTION = 9547;

const CStringTable kStrings{{IDS_PRINT_ERROR, "Error printing"},
                            {IDS_PAGE, "Page"},
                            {IDS_NOW_PRINTING, "Now Printing"},
                            {IDS_PRINT_CAPTION, "Vantrell Print"}};

/// A unit of the page is a quarter of a millimetre, which is near enough to the margin's hundredth of an inch.
constexpr int kUnitsPerMillimeter = 4;
// At 600 dots per inch, SetUpPage takes 50 * 600 / 100 = 300 pixels off each edge, while m_page
// gives up 50 units, or 12.5 mm, on each side.
constexpr int kMarginUnitsPerInch = 100;
constexpr int kMargin = 50;
constexpr int kPageNumberY = -30;

std::string GetPageText(int page)
{
    return Format("%s %d", LoadString(IDS_PAGE), page);
}

void ReportPrintError()
{
    MessageBox(nullptr, LoadString(IDS_PRINT_ERROR), kProductName);
}

} // namespace

/// One printing, from the first page to the last. The wait box lets messages through, so the view may go meanwhile.
class COutlineView::CPrintRun {
public:
    CPrintRun(COutlineView& view, CPrinterDC& dc, PrintRange range)
        : m_view(view), m_intact(view), m_dc(dc), m_range(range),
          m_flags(range == PrintRange::Selection ? RowState::PrintingSelection : RowState::Printing),
          m_paperWidth(dc.GetDeviceCaps(HORZSIZE) * kUnitsPerMillimeter),
          m_page{m_paperWidth - 2 * kMargin, dc.GetDeviceCaps(VERTSIZE) * kUnitsPerMillimeter - 2 * kMargin},
          m_waitBox(LoadString(IDS_NOW_PRINTING), LoadString(IDS_PAGE), true, {LoadString(IDS_PRINT_CAPTION)})
    {
    }

    /// False when the printer failed.
    bool Print(CNodeRef start)
    {
        m_waitBox.Create();
        if (!m_intact.IsBound())
            return true;
        // On a page lower than the margin, IsPageFull would hold before the first row, and empty
        // pages would follow without end.
        if (m_page.cy <= kMargin || !m_dc.StartDoc(kProductName))
            return false;

        const CRowPaint paint(m_view, m_dc);
        m_view.m_lineStarts.clear();
        m_view.m_pageSize = m_page;
        m_node = std::move(start);
        m_view.OnBeginPrinting(m_node, m_range);
        bool printed = true;
        while (printed && CanGoOn())
            printed = PrintPage();
        if (m_intact.IsAlive()) {
            m_view.OnEndPrinting();
            m_view.m_pageSize.reset();
        }

        if (printed && !IsAbandoned())
            return m_dc.EndDoc();
        // A cancelled run or a lost view drops the document but still returns true, so that no
        // printer error is shown for it.
        m_dc.AbortDoc();
        return printed;
    }

private:
    bool IsAbandoned() const { return m_waitBox.IsCancelled() || !m_intact.IsBound(); }
    bool CanGoOn() const { return m_node && !IsAbandoned(); }
    // No row is begun in the last 50 units: on a page 1088 high, the rows stop once m_y has passed
    // 1038.
    bool IsPageFull() const { return m_y > m_page.cy - kMargin; }
    void ShowProgress() { m_waitBox.SetTexts(LoadString(IDS_NOW_PRINTING), GetPageText(m_pageNumber)); }

    bool PrintPage()
    {
        if (!m_dc.StartPage())
            return false;
        ++m_pageNumber;
        ShowProgress();
        // The progress texts can let messages through, so the run may be over by now. EndPage is
        // still reached, to match StartPage.
        if (CanGoOn())
            SetUpPage();

        // On a page 1088 high, a row from 1000 to 1200 leaves m_y at 1000 - 1088 = -88, so the
        // next page goes on with the part below the cut.
        int rowTop = m_y;
        while (CanGoOn() && !IsPageFull()) {
            rowTop = m_y;
            PrintRow();
        }
        // A row that the page cut is drawn again, a page higher, for the rest of it to show.
        m_y = m_y > m_page.cy ? rowTop - m_page.cy : 0;
        return m_dc.EndPage();
    }

    void SetUpPage()
    {
        const CRect paper(0, 0, m_dc.GetDeviceCaps(HORZRES), m_dc.GetDeviceCaps(VERTRES));
        m_dc.SetMapping(m_page, paper.Inflated(-kMargin * m_dc.GetDeviceCaps(LOGPIXELSX) / kMarginUnitsPerInch,
                                               -kMargin * m_dc.GetDeviceCaps(LOGPIXELSY) / kMarginUnitsPerInch));
        m_dc.ResetClip();
        m_dc.SelectObject(GetStockObject(SYSTEM_FONT));
        m_view.m_previousFont.reset();
        // The number lies above y = 0, outside the clip rectangle that is set next, so it has to
        // be drawn first.
        m_view.DrawPageNumber(m_pageNumber);
        m_dc.IntersectClipRect({0, 0, m_paperWidth, m_page.cy});
    }

    void PrintRow()
    {
        m_view.PrepareNode(m_node, m_flags, true);
        ShowProgress();
        if (!CanGoOn())
            return;

        const int top = m_y;
        int x = 0;
        const int depth = m_view.GetRowIndent(m_node, x);
        if (!m_firstDepth) {
            m_firstDepth = depth;
            RestartLines(depth);
        }
        m_node->DrawRow(m_view, x, m_y, m_flags, nullptr);
        if (m_range != PrintRange::Selection && m_intact.IsBound())
            DrawLines(depth, x, top);
        // A row that the page cut stays in m_node to be drawn again; only a finished one gives way
        // to the next.
        if (m_y <= m_page.cy && m_intact.IsBound())
            m_node = FindNextNode();
    }

    void DrawLines(int depth, int x, int top)
    {
        if (depth > *m_firstDepth)
            m_view.DrawConnector(m_node, depth, x, top, m_y);
        if (!m_intact.IsBound())
            return;
        m_view.LineStart(depth) = top + 2 * m_view.m_lineOffsetY;
        if (!IsPageFull())
            return;
        // The next page starts its lines afresh, so those of the enclosing levels must be drawn
        // down to the last row before RestartLines forgets where they began.
        m_view.DrawAncestorLines(m_node, m_y);
        if (m_intact.IsBound())
            RestartLines(depth);
    }

    /// The levels that enclose the first printed node have no line: theirs start below any row.
    void RestartLines(int depth)
    {
        // With a first depth of 2 and a depth of 3 on a page 1088 high, levels 0 and 1 get 1089,
        // while levels 2 and 3 get -1, just above the page.
        for (int level = 0; level <= depth; ++level)
            m_view.LineStart(level) = level < *m_firstDepth ? m_page.cy + 1 : -1;
    }

    CNodeRef FindNextNode()
    {
        if (m_range == PrintRange::Selection)
            return {};
        // The walk descends into collapsed nodes too, so a branch is printed whole. It ends at the
        // first node that is no deeper than the one it began with.
        const CNodeRef next = m_view.GetNextVisibleNode(m_node, true);
        if (next && m_range == PrintRange::Branch && m_view.m_model->GetDepth(next) <= *m_firstDepth)
            return {};
        return next;
    }

    COutlineView& m_view;
    const CIntact m_intact;
    CPrinterDC& m_dc;
    const PrintRange m_range;
    const RowFlags m_flags;
    // Must stay declared before m_page, whose initializer reads it.
    const int m_paperWidth;
    const CSize m_page;
    CWaitBox m_waitBox;

    CNodeRef m_node;
    std::optional<int> m_firstDepth;
    int m_pageNumber = 0;
    int m_y = 0;
};

void COutlineView::OnFilePrint()
{
    if (!VT_ASSERT(HasModel()) || IsPainting())
        return;
    const CIntact intact(*this);
    const CNodeRef start = m_currentNode ? m_currentNode : m_model->GetRoot();
    // Messages are handled while a dialog is open, so `intact` is asked after each one before the
    // view is used again.
    const std::optional<PrintRange> range = AskPrintRange(m_printTemplate, !m_currentNode.IsNull(), this);
    if (!range || !intact.IsBound())
        return;
    const std::unique_ptr<CPrinterDC> dc = RunPrintDialog(this);
    if (!dc || !intact.IsBound())
        return;
    UpdateWindow();
    if (!start || !intact.IsBound())
        return;

    const bool printed = CPrintRun(*this, *dc, *range).Print(start);
    if (intact.IsAlive() && m_paintRequestDropped)
        Invalidate(false);
    if (!printed)
        ReportPrintError();
}

void COutlineView::OnBeginPrinting(CNodeRef& start, PrintRange range)
{
    m_printing = true;
    if (range == PrintRange::All) {
        start = m_model->GetRoot();
    } else if (range == PrintRange::Branch) {
        // A branch is printed from its top: the climb ends at the ancestor that has no parent.
        while (CNodeRef parent = m_model->GetParent(start))
            start = std::move(parent);
    }
}

void COutlineView::OnEndPrinting()
{
    m_printing = false;
}

void COutlineView::DrawPageNumber(int page)
{
    const unsigned align = m_paintDC->SetTextAlign(TA_RIGHT);
    m_paintDC->TextOut(GetRowAreaSize().cx, kPageNumberY, GetPageText(page));
    m_paintDC->SetTextAlign(align);
}
