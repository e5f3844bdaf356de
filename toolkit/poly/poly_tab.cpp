#include "toolkit/poly/poly_tab.h"

#include "platform/controls/button.h"
#include "platform/controls/ctl3d.h"
#include "platform/core/text.h"
#include "platform/drawing/region.h"
#include "platform/drawing/window_dc.h"
#include "platform/window/owner_draw.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/toolkit_rsrc.h"

namespace {

constexpr CPoint kFirstTabOffset{9, 5};
constexpr CSize kLabelPadding{3, 1};
constexpr CPoint kRaise{2, 4};

enum class Ink { Face, Black, Shadow, White };

/// A path is a row of points such as "L0T1 ": an edge of the page and a distance for x, and the same for y. A capital
/// adds the distance and a small letter subtracts it.
constexpr struct {
    std::string_view path;
    Ink ink;
} kFrame[] = {
    {"L0T1 L0B0 R0B0 R0T0 L0T0 ", Ink::Face},       {"L0T0 l1T1 l1b1 L1B1 r1B1 R1b1 R1T1 r1t1 L0t1 ", Ink::Black},
    {"L3B2 L3B3 R1B3 R3B1 R3T3 r1t1 ", Ink::Black}, {"L6B4 L6B5 R2B5 R5B2 ", Ink::Black},
    {"R2B3 R3B2 R4B2 R4T3 ", Ink::Shadow},          {"L7B6 R2B6 R5B3 ", Ink::Shadow},
    {"L4B2 R1B2 R2B1 R2T2 ", Ink::White},           {"L7B4 R2B4 R4B2 ", Ink::White},
};

CPen GetPen(Ink ink)
{
    const COLORREF colors[] = {GetSysColor(COLOR_BTNFACE), kBlack, GetSysColor(COLOR_BTNSHADOW), kWhite};
    return {PS_SOLID, 0, colors[static_cast<int>(ink)]};
}

int ReadCoordinate(std::string_view code, const CRect& page)
{
    constexpr std::string_view kEdgeLetters = "LTRBltrb";
    const int edges[] = {page.left, page.top, page.right, page.bottom};
    const size_t letter = kEdgeLetters.find(code[0]);
    const int distance = code[1] - '0';
    return edges[letter % std::size(edges)] + (letter < std::size(edges) ? distance : -distance);
}

std::vector<CPoint> ReadPath(std::string_view path, const CRect& page)
{
    constexpr size_t kPointLength = 5;
    std::vector<CPoint> points;
    for (; path.size() >= kPointLength; path.remove_prefix(kPointLength))
        points.push_back({ReadCoordinate(path, page), ReadCoordinate(path.substr(2), page)});
    return points;
}

} // namespace

bool CPolyTab::Create(UINT id, CWnd* parent, bool modal)
{
    m_labels = LoadRequiredString(id);
    return CPolyParent::Create(id, parent, modal);
}

void CPolyTab::SelectPage(int index)
{
    if (index == GetCurrentIndex())
        return;
    const WeakRef<CPolyTab> self = this;
    CPolyParent::SelectPage(index);
    if (!self || !GetCurrentPage())
        return;
    if (m_pageRect.IsRectEmpty())
        Layout();
    const CRect client = GetClientRect();
    InvalidateRect({client.left, m_pageRect.bottom, client.right, client.bottom});
}

CRect CPolyTab::GetTabRect(int index) const
{
    if (index < 0 || index >= std::ssize(m_tabs))
        return {};
    const auto& [topLeft, bottomLeft, bottomRight, topRight] = m_tabs[index];
    return {bottomLeft.x, topLeft.y, bottomRight.x, bottomRight.y - 1};
}

void CPolyTab::InvalidateTab(int index)
{
    InvalidateRect(GetTabRect(index));
}

bool CPolyTab::OnInitDialog()
{
    CPolyParent::OnInitDialog();
    Ctl3dSubclassDlg(m_hWnd);
    return true;
}

LRESULT CPolyTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DLGSUBCLASS)
        return CPolyParent::WindowProc(message, wParam, lParam);
    // The host paints its own background.
    *FromParam<int>(lParam) = 0;
    return 0;
}

void CPolyTab::OnPaint()
{
    CPaintDC dc(*this);
    dc.FillSolidRect({0, 0, GetClientRect().right, 2}, GetSysColor(COLOR_BTNFACE));
    DrawPageFrame(dc);
    DrawTabs(dc);
}

void CPolyTab::OnCtlColor(ControlColors& colors)
{
    const CWnd* control = FromHandle(colors.control);
    const bool showsBackground = colors.kind == CTLCOLOR_DLG || colors.kind == CTLCOLOR_STATIC ||
                                 (colors.kind == CTLCOLOR_BTN && !IsPushButton(control));
    if (!showsBackground)
        return CPolyParent::OnCtlColor(colors);
    colors.dc.SetBkMode(TRANSPARENT);
    colors.background = CToolkitRsrc::Get().GetPatternBrush();
}

bool CPolyTab::StepPage(int step)
{
    const int count = static_cast<int>(m_tabs.size());
    if (count == 0 || GetCurrentIndex() < 0)
        return false;
    SelectPage(((GetCurrentIndex() + step) % count + count) % count);
    return true;
}

void CPolyTab::OnLButtonDown(UINT, CPoint point)
{
    if (GetCurrentIndex() >= std::ssize(m_tabs) || CRgn(GetRaisedTab()).PtInRegion(point))
        return;
    for (int index = 0; index < std::ssize(m_tabs); ++index) {
        if (CRgn(m_tabs[index]).PtInRegion(point))
            return SelectPage(index);
    }
}

std::vector<std::string> CPolyTab::SplitLabels() const
{
    std::vector<std::string> labels = Split(GetTabLabels(), '|');
    labels.pop_back();
    return labels;
}

void CPolyTab::Layout()
{
    m_pageRect = ScreenToClient(GetCurrentPage()->GetWindowRect());
    --m_pageRect.left;
    --m_pageRect.top;

    CScreenDC dc;
    dc.SelectObject(CToolkitRsrc::Get().GetFont());
    const int height = dc.GetTextExtent("A").cy + 2 * kLabelPadding.cy;
    const int slant = height / 2;
    auto [x, y] = CPoint{m_pageRect.left, m_pageRect.bottom} + kFirstTabOffset;
    for (const std::string& label : SplitLabels()) {
        const int width = dc.GetTextExtent(label).cx + 2 * kLabelPadding.cx;
        m_tabs.push_back(
            {{{x, y}, {x + slant, y + height}, {x + slant + width, y + height}, {x + 2 * slant + width, y}}});
        x += width + slant;
    }
}

CPolyTab::TabShape CPolyTab::GetRaisedTab() const
{
    TabShape tab = m_tabs[GetCurrentIndex()];
    tab.front() = tab.front() - kRaise;
    tab.back() = tab.back() + CPoint{kRaise.x, -kRaise.y};
    return tab;
}

void CPolyTab::DrawPageFrame(CDC& dc) const
{
    for (const auto& [path, ink] : kFrame) {
        dc.SelectObject(GetPen(ink));
        dc.Polyline(ReadPath(path, m_pageRect));
    }
}

void CPolyTab::DrawTabs(CDC& dc) const
{
    if (GetCurrentIndex() < 0 || GetCurrentIndex() >= std::ssize(m_tabs))
        return;

    // From the right, so that each tab lies over the next.
    for (auto tab = m_tabs.rbegin(); tab != m_tabs.rend(); ++tab) {
        const auto& [topLeft, bottomLeft, bottomRight, topRight] = *tab;
        dc.SelectObject(GetPen(Ink::Black));
        dc.Polygon(*tab);
        dc.SelectObject(GetPen(Ink::Shadow));
        dc.Polyline(std::array{bottomLeft + CPoint{1, 1}, bottomRight + CPoint{1, 1}});
        dc.Polyline(std::array{bottomRight + CPoint{1, 0}, topRight + CPoint{1, 0}});
    }

    const TabShape raised = GetRaisedTab();
    dc.SelectObject(GetPen(Ink::Face));
    dc.SelectObject(GetSysColorBrush(COLOR_BTNFACE));
    dc.Polygon(raised);
    dc.SelectObject(GetPen(Ink::Black));
    dc.Polyline(raised);
    dc.SetPixel(raised.back(), kBlack);

    dc.SelectObject(CToolkitRsrc::Get().GetFont());
    dc.SetBkMode(TRANSPARENT);
    const std::vector<std::string> labels = SplitLabels();
    for (int index = 0; index < std::ssize(m_tabs) && index < std::ssize(labels); ++index) {
        const CRect rect = GetTabRect(index);
        dc.TextOut(rect.left + kLabelPadding.cx, rect.top + 2 * kLabelPadding.cy, labels[index]);
    }
}
