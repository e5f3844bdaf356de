/*
 * Draws a list box and turns mouse, keys and scroll bars into a selection and a scroll position.
 * Both, along with the items, live in a ListBoxState that the control shares with whoever asks
 * ListBoxState::Of. A drag runs from OnLButtonDown through TrackTo to EndTracking, which notifies
 * the parent once. A key goes to the parent first, if the style wants that, and then through
 * Choose.
 */
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/list_box_state.h"
#include "platform/controls/list_box.h"
#include "platform/drawing/window_dc.h"

#include <algorithm>
#include <utility>

namespace {

constexpr UINT kAutoScrollTimer = 1;
constexpr int kAutoScrollMs = 60;
constexpr int kTextIndent = 2;
constexpr int kPixelsPerLine = 8;

// Answers to WM_VKEYTOITEM and WM_CHARTOITEM.
constexpr int kKeyLeftToList = -1;
constexpr int kKeySwallowed = -2;

class CListBoxControl : public CListBox, public CBordered {
public:
    const std::shared_ptr<ListBoxState>& GetState() const { return m_state; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case LB_ADDSTRING:
            return AddString(FromParam<const char>(lParam));
        case WM_SETFONT:
            // A height that was given outlasts a change of font.
            if (!m_list.itemHeightGiven)
                m_list.itemHeight = GetTextHeight();
            m_list.Relayout();
            return 0;
        case WM_SYSTIMER:
            // The pointer may rest outside the window, where no mouse moves arrive, so the timer
            // replays its last place.
            TrackTo(m_pointer, true);
            return 0;
        default:
            return CListBox::WindowProc(message, wParam, lParam);
        }
    }

    int OnCreate(const CREATESTRUCT& create) override
    {
        // The handle and style come first, as what follows reads them, and the text height is what
        // AskForItemSize offers the parent.
        m_list.window = m_hWnd;
        m_list.style = create.style;
        m_list.itemHeight = GetTextHeight();
        if (m_list.Has(LBS_MULTICOLUMN))
            ShowScrollBar(SB_VERT, false);
        if (m_list.Has(LBS_OWNERDRAWFIXED))
            AskForItemSize();
        m_list.Relayout();
        return 0;
    }

    void OnDestroy() override { ResetContent(); }
    void OnSize(SizeType, int, int) override { m_list.Relayout(); }
    void OnEnable(bool) override { Invalidate(); }
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    void OnNcCalcSize(CRect& rect) override
    {
        ReserveEdge(*this, rect);
        CListBox::OnNcCalcSize(rect);
    }

    void OnNcPaint() override
    {
        CListBox::OnNcPaint();
        PaintEdge(*this);
    }

    void OnPaint() override
    {
        CPaintDC dc(*this);
        dc.FillRect(GetClientRect(), PrepareControlDC(*this, dc, CTLCOLOR_LISTBOX));

        // One more step than fits, for what shows in part. The owner may change the list while it draws.
        const int end = m_list.top + m_list.GetPageItems() + m_list.GetStep();
        for (int index = m_list.top; index < end && m_list.items.Has(index); ++index) {
            if (!dc.RectVisible(m_list.GetItemRect(index)))
                continue;
            if (m_list.Has(LBS_OWNERDRAWFIXED))
                AskToDraw(dc, index, ODA_DRAWENTIRE);
            else
                DrawTextItem(dc, index);
        }

        if (!HasFocus())
            return;
        // An empty owner-drawn list has no item to ask the owner about, so the plain rectangle
        // marks its focus.
        if (m_list.Has(LBS_OWNERDRAWFIXED) && m_list.items.Has(m_list.caret))
            AskToDraw(dc, m_list.caret, ODA_FOCUS);
        else
            dc.DrawFocusRect(m_list.GetItemRect(m_list.caret));
    }

    void OnSetFocus(HWND) override
    {
        m_list.InvalidateItem(m_list.caret);
        // Unlike what goes through Notify, this is sent without LBS_NOTIFY too.
        NotifyParent(m_hWnd, LBN_SETFOCUS);
    }

    void OnKillFocus(HWND) override
    {
        m_list.InvalidateItem(m_list.caret);
        NotifyParent(m_hWnd, LBN_KILLFOCUS);
    }

    void OnLButtonDown(UINT, CPoint point) override
    {
        SetFocus();
        if (ItemFromPoint(point) == LB_ERR)
            return;
        m_tracking = true;
        SetCapture();
        TrackTo(point, false);
    }

    void OnMouseMove(UINT, CPoint point) override
    {
        if (!m_tracking)
            return;
        // m_pointer still holds the previous place, as TrackTo sets it below. Starting the timer
        // just on the way out keeps further moves outside from restarting it.
        const bool leaves = GetClientRect().PtInRect(m_pointer) && !GetClientRect().PtInRect(point);
        if (leaves)
            SetSystemTimer(m_hWnd, kAutoScrollTimer, kAutoScrollMs);
        else if (GetClientRect().PtInRect(point))
            KillSystemTimer(m_hWnd, kAutoScrollTimer);
        TrackTo(point, false);
    }

    void OnLButtonUp(UINT, CPoint) override { EndTracking(); }
    void OnCancelMode() override { EndTracking(); }

    void OnLButtonDblClk(UINT flags, CPoint point) override
    {
        const int index = ItemFromPoint(point);
        // Two quick clicks on different items are no double click; the second starts a drag.
        if (index != LB_ERR && index == m_list.selected)
            Notify(LBN_DBLCLK);
        else
            OnLButtonDown(flags, point);
    }

    void OnKeyDown(UINT key, LPARAM) override
    {
        // An answer of 0 or more is the item to select. Choose ignores one outside the list, and
        // so also the LB_ERR that GetTargetOfKey gives for other keys.
        const int answer = AskAboutKey(WM_VKEYTOITEM, key);
        if (answer != kKeySwallowed)
            Choose(answer == kKeyLeftToList ? GetTargetOfKey(key) : answer);
    }

    void OnChar(UINT character, LPARAM) override
    {
        if (character <= ' ')
            return;
        const int answer = AskAboutKey(WM_CHARTOITEM, character);
        const char initial = static_cast<char>(character);
        // The search begins after the selected item, so repeating a letter walks through the items
        // that begin with it.
        if (answer != kKeySwallowed)
            Choose(answer == kKeyLeftToList ? FindString(m_list.selected, {&initial, 1}) : answer);
    }

    void OnVScroll(ScrollCode code, int position, HWND) override
    {
        // Keeps one row in view from page to page: 10 rows move by 9.
        const int page = std::max(m_list.GetRows() - 1, 1);
        m_list.ScrollTo(Scrolled(code, position, m_list.top, 1, page, GetCount()), m_list.left);
    }

    void OnHScroll(ScrollCode code, int position, HWND) override
    {
        if (m_list.Has(LBS_MULTICOLUMN)) {
            const int step = m_list.GetStep();
            // The bar counts columns and top counts items: with a step of 10, position 3 puts item
            // 30 first.
            m_list.ScrollTo(Scrolled(code, position * step, m_list.top, step, m_list.GetPageItems(), GetCount()), 0);
        } else {
            const int page = GetClientRect().Width();
            m_list.ScrollTo(m_list.top, Scrolled(code, position, m_list.left, kPixelsPerLine, page, m_list.extent));
        }
    }

    void OnMouseWheel(int lines) override
    {
        if (m_list.Has(LBS_MULTICOLUMN))
            OnHScroll(lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0, kNoWindow);
        else
            CListBox::OnMouseWheel(lines);
    }

private:
    // The result is not bounded here: a line up from 0 gives -1, and SB_BOTTOM gives `end` itself.
    // Codes without a target keep the current place.
    static int Scrolled(ScrollCode code, int thumb, int current, int line, int page, int end)
    {
        switch (code) {
        case SB_LINEUP:
            return current - line;
        case SB_LINEDOWN:
            return current + line;
        case SB_PAGEUP:
            return current - page;
        case SB_PAGEDOWN:
            return current + page;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return thumb;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return end;
        default:
            return current;
        }
    }

    int GetTextHeight() const
    {
        CScreenDC dc;
        dc.SelectObject(GetFont());
        return dc.GetTextMetrics().tmHeight;
    }

    void AskForItemSize()
    {
        MEASUREITEMSTRUCT item{ODT_LISTBOX, GetDlgCtrlID(), 0, m_list.columnWidth, m_list.itemHeight};
        const MEASUREITEMSTRUCT proposed = item;
        SendToParent(m_hWnd, WM_MEASUREITEM, item.CtlID, ToParam(&item));
        // Only what the parent changed is set, so the defaults stand if it does not answer.
        if (item.itemWidth != proposed.itemWidth)
            SetColumnWidth(item.itemWidth);
        if (item.itemHeight != proposed.itemHeight)
            SetItemHeight(item.itemHeight);
    }

    void AskToDraw(CDC& dc, int index, UINT action)
    {
        const UINT state = (index == m_list.selected ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED) |
                           (action == ODA_FOCUS ? ODS_FOCUS : 0);
        DRAWITEMSTRUCT item{
            ODT_LISTBOX,       GetDlgCtrlID(), index, action, state, m_hWnd, &dc, m_list.GetItemRect(index),
            GetItemData(index)};
        SendToParent(m_hWnd, WM_DRAWITEM, item.CtlID, ToParam(&item));
    }

    void DrawTextItem(CDC& dc, int index) const
    {
        const CRect rect = m_list.GetItemRect(index);
        // The DC holds the colour that the parent settled on in PrepareControlDC, and it is put
        // back at the end for the next item.
        COLORREF color = IsWindowEnabled() ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
        if (index == m_list.selected) {
            dc.FillSolidRect(rect, GetSysColor(IsWindowEnabled() ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
            color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }

        const COLORREF usual = dc.SetTextColor(color);
        dc.SetBkMode(TRANSPARENT);
        const int x = rect.left + kTextIndent;
        if (m_list.Has(LBS_USETABSTOPS))
            dc.TabbedTextOut(x, rect.top, GetText(index), m_list.tabStops, x);
        else
            dc.ExtTextOut(x, rect.top, ETO_CLIPPED, rect, GetText(index));
        dc.SetTextColor(usual);
    }

    /// Outside the window the selection goes to the nearest item in view, and with `scroll` one step further.
    void TrackTo(CPoint point, bool scroll)
    {
        m_pointer = point;
        const CRect client = GetClientRect();
        // std::clamp below needs a lower bound that is not above the upper one, which an empty
        // window or list would break.
        if (!m_tracking || client.IsRectEmpty() || GetCount() == 0)
            return;
        const bool sideways = m_list.Has(LBS_MULTICOLUMN);
        const int along = sideways ? point.x : point.y;
        const int length = sideways ? client.right : client.bottom;
        int index =
            m_list.GetPlaceAt({std::clamp(point.x, 0, client.right - 1), std::clamp(point.y, 0, client.bottom - 1)});
        // In a window 105 high with items of 20 and top 0, a pointer at 130 falls on item 5, which
        // shows just in part. Stepping back to item 4 leaves the advance beyond the page to the
        // timer.
        if (along >= length && index >= m_list.top + m_list.GetPageItems())
            index -= m_list.GetStep();
        if (scroll && (along < 0 || along >= length))
            index += along < 0 ? -m_list.GetStep() : m_list.GetStep();
        m_list.Select(std::clamp(index, 0, GetCount() - 1));
    }

    void EndTracking()
    {
        // Clearing the flag first makes a second call, or a button released without a press on an
        // item, end here.
        if (!std::exchange(m_tracking, false))
            return;
        KillSystemTimer(m_hWnd, kAutoScrollTimer);
        if (GetCapture() == FromHandle(m_hWnd))
            ReleaseCapture();
        // Sent after a drag even if the same item is selected as before, unlike in Choose. It
        // comes last, as the parent's handler may destroy the control.
        Notify(m_list.selected == LB_ERR ? LBN_SELCANCEL : LBN_SELCHANGE);
    }

    int AskAboutKey(UINT message, UINT key) const
    {
        if (!m_list.Has(LBS_WANTKEYBOARDINPUT))
            return kKeyLeftToList;
        return static_cast<int>(SendToParent(m_hWnd, message, key, PackPair(m_hWnd, m_list.caret)));
    }

    int GetTargetOfKey(UINT key) const
    {
        const int last = GetCount() - 1;
        const auto by = [&](int distance) {
            // Without a selection the first key selects the caret's item and moves nowhere: with
            // the caret at 3, down gives 3, and 4 once 3 is selected.
            return m_list.selected == LB_ERR ? m_list.caret : std::clamp(m_list.caret + distance, 0, last);
        };
        // One step stays in view, so a page of 12 items with a step of 1 moves by 11; a page of a
        // single step still moves by that step.
        const int page = std::max(m_list.GetPageItems() - m_list.GetStep(), m_list.GetStep());
        switch (key) {
        case VK_UP:
            return by(-1);
        case VK_DOWN:
            return by(1);
        case VK_LEFT:
            return by(-m_list.GetStep());
        case VK_RIGHT:
            return by(m_list.GetStep());
        case VK_PRIOR:
            return by(-page);
        case VK_NEXT:
            return by(page);
        case VK_SPACE:
            return by(0);
        case VK_HOME:
            return 0;
        case VK_END:
            return last;
        default:
            return LB_ERR;
        }
    }

    void Choose(int index)
    {
        if (!m_list.items.Has(index))
            return;
        const bool changes = index != m_list.selected;
        m_list.Select(index);
        if (changes)
            Notify(LBN_SELCHANGE);
    }

    void Notify(int code) const
    {
        if (m_list.Has(LBS_NOTIFY))
            NotifyParent(m_hWnd, code);
    }

    // Declared ahead of m_list, which refers to it from construction on.
    const std::shared_ptr<ListBoxState> m_state = std::make_shared<ListBoxState>();
    ListBoxState& m_list = *m_state;
    bool m_tracking = false;
    CPoint m_pointer;
};

// Initialised for its effect: the class is registered when static objects are set up.
const bool kRegistered = RegisterControlClass<CListBoxControl>(kListBoxClass);

} // namespace

// A handle of another kind gives a fresh state, so callers get no null, and what they set there is
// lost. The shared pointer keeps the state alive for its holder if the control goes meanwhile.
std::shared_ptr<ListBoxState> ListBoxState::Of(HWND window)
{
    const auto* const control = FindControl<CListBoxControl>(window);
    return control ? control->GetState() : std::make_shared<ListBoxState>();
}
