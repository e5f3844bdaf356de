/*
 * Shows who takes part in the current private discussion, as a list of wrapped names with a label
 * and an add button beside it. Create must come first, as it measures the texts that the other
 * methods use for placing. The label is painted on the host window, so the host has to call
 * PaintLabel, while the list draws its own lines. With no participants and no selection, a short
 * notice takes the place of the list.
 */
#include "client/view/participant_list.h"

#include "client/base/preferences.h"
#include "client/base/resources.h"
#include "client/view/message_list.h"
#include "platform/controls/ctl3d.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/drawing/window_dc.h"
#include "platform/window/metrics.h"
#include "platform/window/owner_draw.h"

namespace {

constexpr int kLabelText = 112;
constexpr int kButtonText = 113;
constexpr int kNoSelectionText = 114;

const CStringTable kStrings{
    {kLabelText, "Participants:"},
    {kButtonText, "Add..."},
    {kNoSelectionText, "no discussion selected"},
};

constexpr UINT kListId = 1;
constexpr int kVisibleLines = 2;
constexpr CPoint kLabelPlace{15, 6};
constexpr COLORREF kDimText = RGB(64, 64, 64);
constexpr std::string_view kNameSeparator = ",  ";

CSize Measure(std::string_view text, const CFont& font)
{
    CScreenDC dc;
    dc.SelectObject(font);
    return dc.GetTextExtent(text);
}

} // namespace

// The list and the button are created without WS_VISIBLE and stay hidden until Show.
void CParticipantList::Create(CWnd& host, int top)
{
    const CResources& resources = CResources::Get();
    const int lineHeight = resources.GetCharMetrics().textHeight;
    m_top = top;
    m_listHeight = kVisibleLines * lineHeight + 7;
    m_labelSize = Measure(LoadString(kLabelText), resources.GetBoldFont());

    const std::string buttonText = LoadString(kButtonText);
    // The button is half as high again as the label: 16 gives 24.
    const CSize size{Measure(buttonText, resources.GetBoldFont()).cx + 26, m_labelSize.cy * 12 / 8};
    // Places the button by its lower right corner: its right edge lies 14 past the label's width
    // and its bottom 8 below top plus list height. Show starts the list at 23 past that width,
    // which leaves a gap of 9.
    const CPoint place{m_labelSize.cx + 14 - size.cx, top + m_listHeight + 8 - size.cy};
    VT_ASSERT(
        m_addButton.Create(buttonText, WS_CHILD, CRect(place, size), &host, CMessageList::kAddParticipantsCommand));
    m_addButton.SetFont(resources.GetBoldFont());

    constexpr uint32_t kStyle =
        WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED;
    VT_ASSERT(CListBox::Create(kStyle, {}, &host, kListId));
    SetItemHeight(lineHeight);
    Ctl3dSubclassCtl(m_hWnd);
}

void CParticipantList::Show(int hostWidth)
{
    m_shown = true;
    const int left = m_labelSize.cx + 23;
    // The list gets its width before FillLines, which wraps the names to it. A host too narrow for
    // the list gives a width of 0, not a negative one.
    MoveWindow(left, m_top + 7, std::max(hostWidth - 11 - left, 0), m_listHeight);
    FillLines();
    ShowWindow(SW_SHOW);
    m_addButton.ShowWindow(SW_SHOW);
}

void CParticipantList::Hide()
{
    m_shown = false;
    ShowWindow(SW_HIDE);
    m_addButton.ShowWindow(SW_HIDE);
    Clear(false);
}

int CParticipantList::GetBottom() const
{
    return m_top + m_listHeight + 14;
}

// The ids decide whether anything has changed; for the same ids in the same order nothing is
// rebuilt.
void CParticipantList::SetParticipants(std::string names, std::vector<ItemId> ids)
{
    if (ids == m_ids)
        return;
    // The label is dimmed while there are no participants, so it needs repainting just when the
    // list becomes empty or stops being so. This has to be tested before the new ids are stored.
    if (ids.empty() != IsEmpty())
        InvalidateLabel();
    m_names = std::move(names);
    m_ids = std::move(ids);
    FillLines();
    Invalidate();
}

void CParticipantList::Clear(bool hasSelection)
{
    // SetParticipants returns early if the list is already empty, so a changed selection, which
    // switches the notice on or off, must ask for the repaint itself.
    if (std::exchange(m_hasSelection, hasSelection) != hasSelection)
        Invalidate();
    SetParticipants({}, {});
}

void CParticipantList::FillLines()
{
    ResetContent();
    CScreenDC dc;
    dc.SelectObject(CResources::Get().GetFont());
    // Room for the scroll bar is kept free even when none is showing, so the wrapping does not
    // depend on it.
    const int width = GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL) - 2;

    std::string line;
    // Each name must end in a newline, as text after the last one is not listed.
    for (size_t start = 0, end; (end = m_names.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = m_names.substr(start, end - start);
        if (!line.empty()) {
            line += kNameSeparator;
            // The separator stays at the end of the full line: if Bob does not fit after Ann, the
            // first line is "Ann,  " and Bob starts the next. A name wider than the list still
            // gets a line, since an empty line is never broken.
            if (dc.GetTextExtent(line + name).cx >= width)
                AddString(std::exchange(line, {}));
        }
        line += name;
    }
    if (!line.empty())
        AddString(line);
}

void CParticipantList::InvalidateLabel() const
{
    if (CWnd* host = GetParent())
        host->InvalidateRect(CRect({kLabelPlace.x, m_top + kLabelPlace.y}, m_labelSize));
}

void CParticipantList::PaintLabel(CDC& hostDC) const
{
    hostDC.SelectObject(CResources::Get().GetBoldFont());
    hostDC.SetBkMode(TRANSPARENT);
    hostDC.SetTextColor(IsEmpty() ? kDimText : GetSysColor(COLOR_BTNTEXT));
    hostDC.TextOut(kLabelPlace.x, m_top + kLabelPlace.y, LoadString(kLabelText));
}

void CParticipantList::OnPaint()
{
    if (!IsEmpty() || m_hasSelection)
        return CListBox::OnPaint();

    CPaintDC dc(*this);
    dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
    dc.SelectObject(CResources::Get().GetBoldFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDimText);
    dc.TextOut(2, 2, LoadString(kNoSelectionText));
}

void CParticipantList::DrawItem(const DRAWITEMSTRUCT& item)
{
    // Changes of focus or selection alone are not drawn, so no line looks selected. Windows can
    // also ask with item -1, for the focus of an empty list.
    if (!(item.itemAction & ODA_DRAWENTIRE) || item.itemID < 0)
        return;
    item.dc->SelectObject(CResources::Get().GetFont());
    item.dc->SetBkMode(TRANSPARENT);
    item.dc->SetTextColor(GetPreferences().nameColor);
    item.dc->TextOut(item.rcItem.left + 2, item.rcItem.top, GetText(item.itemID));
}
