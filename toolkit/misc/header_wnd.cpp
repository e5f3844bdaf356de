/*
 * Lays out and paints a row of bold titles over one owned child window. LoadColumns measures the
 * texts and keeps each column's distance from the right edge, so a change of width needs no new
 * measuring: GetColumnX subtracts that distance from the current client width. Loading columns,
 * creating the body, switching the titles and resizing all end in PlaceBody, which moves the body
 * and repaints.
 */
#include "toolkit/misc/header_wnd.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/toolkit_rsrc.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr CPoint kTitleInset{3, 2};

std::vector<std::string> LoadFields(int stringId)
{
    // The closing separator leaves an empty piece at the end, which is dropped: "Name|Size|" gives
    // "Name", "Size" and "".
    std::vector<std::string> fields = Split(LoadRequiredString(stringId), '|');
    fields.pop_back();
    return fields;
}

} // namespace

void CHeaderWnd::LoadColumns(int id)
{
    CScreenDC dc;
    dc.SelectObject(CToolkitRsrc::Get().GetBoldFont());
    m_titleHeight = dc.GetTextExtent("a").cy + 2 * kTitleInset.y;

    m_columns.clear();
    for (std::string& title : LoadFields(id))
        m_columns.push_back({std::move(title)});

    std::vector<std::string> samples = LoadFields(id + 1);
    // Missing samples become empty strings, which keeps the index below in range.
    samples.resize(m_columns.size());
    int fromRight = 0;
    // Sample i belongs to column i + 1. With sample widths 40 and 60, column 2 starts 60 from the
    // right edge and column 1 starts 100 from it.
    for (auto column = std::ssize(m_columns) - 1; column > 0; --column) {
        fromRight += dc.GetTextExtent(samples[column - 1]).cx;
        m_columns[column].fromRight = fromRight;
    }
    PlaceBody();
}

void CHeaderWnd::CreateBody(std::unique_ptr<CWnd> view)
{
    VT_ASSERT(!m_body);
    m_body = std::move(view);
    m_body->Create({}, {}, WS_CHILD | WS_VISIBLE, kEmptyRect, this, 0);
    PlaceBody();
}

int CHeaderWnd::GetColumnX(int column) const
{
    const bool exists = column >= 0 && column < std::ssize(m_columns);
    return GetClientRect().Width() - (exists ? m_columns[column].fromRight : 0);
}

void CHeaderWnd::ShowTitleRow(bool show)
{
    m_showsTitles = show;
    PlaceBody();
}

bool CHeaderWnd::PreCreateWindow(CREATESTRUCT& create)
{
    create.className = RegisterWndClassOnce("hdr", 0, IDC_ARROW);
    // Without this style the background pattern would be painted over the body.
    create.style |= WS_CLIPCHILDREN;
    return true;
}

void CHeaderWnd::OnSize(SizeType, int, int)
{
    PlaceBody();
}

bool CHeaderWnd::OnEraseBkgnd(CDC& dc)
{
    dc.FillRect(GetClientRect(), CToolkitRsrc::Get().GetPatternBrush());
    return true;
}

void CHeaderWnd::OnPaint()
{
    CPaintDC dc(*this);
    if (!m_showsTitles)
        return;
    dc.MoveTo(0, m_titleHeight - 1);
    dc.LineTo(GetClientRect().right, m_titleHeight - 1);
    dc.SelectObject(CToolkitRsrc::Get().GetBoldFont());
    dc.SetBkMode(TRANSPARENT);
    // Column 0 has no distance of its own, and GetColumnX would give the right edge for it, so it
    // is drawn at the inset.
    for (int column = 0; column < std::ssize(m_columns); ++column)
        dc.TextOut(column == 0 ? kTitleInset.x : GetColumnX(column), kTitleInset.y, m_columns[column].title);
}

void CHeaderWnd::PlaceBody()
{
    const CRect client = GetClientRect();
    // The last two values are the right and bottom edges, not a width and a height.
    if (m_body && !client.IsRectEmpty())
        m_body->MoveWindow({0, m_showsTitles ? m_titleHeight : 0, client.right + 1, client.bottom});
    Invalidate();
}
