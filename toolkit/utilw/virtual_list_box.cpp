#include "toolkit/utilw/virtual_list_box.h"

#include "platform/controls/list_box.h"
#include "platform/drawing/font.h"
#include "platform/window/owner_draw.h"
#include "toolkit/utilw/virtual_rows.h"

#include <algorithm>

namespace {

using Direction = CVirtualRows::Direction;

constexpr int kKeyLeftToList = -1;
constexpr int kKeySwallowed = -2;
constexpr uint32_t kStylesPassedOn = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_USETABSTOPS | WS_HSCROLL | WS_DISABLED;

/// Leaves the scrolling to the control around it.
class CInnerList : public CListBox {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL || message == WM_SYSTIMER)
            return GetParent()->SendMessage(message, wParam, lParam);
        return CListBox::WindowProc(message, wParam, lParam);
    }
};

/// What the control does. Each message holds a reference, since the window may go while the owner is asked.
class CVirtualList {
public:
    CVirtualList(HWND control, uint32_t style)
        : m_control(control), m_style(style), m_rows(control, style & VLS_DATAMODE)
    {
    }

    bool CreateInnerList(CWnd& control)
    {
        // The inner list covers the control, so its sunken edge serves as the control's border.
        const uint32_t border = m_style & (WS_BORDER | VLS_3D) ? WS_BORDER : 0;
        const uint32_t style = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT;
        if (!m_inner.Create(style | border | (m_style & kStylesPassedOn), control.GetClientRect(), &control,
                            kVListInnerId))
            return false;
        m_inner.SetScrollRange(SB_VERT, 0, CVirtualRows::kThumbRange);
        FitLines();
        return true;
    }

    /// Nothing for a message that gets the default handling.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SIZE:
            FitLines();
            return 0;
        case WM_SETFONT:
            m_inner.SetFont(Control()->GetFont());
            FitLines();
            return 0;
        case WM_ENABLE:
            m_inner.EnableWindow(wParam);
            return 0;
        case WM_SETREDRAW:
            m_redrawNesting += wParam ? 1 : -1;
            m_inner.SetRedraw(m_redrawNesting > 0);
            m_inner.Invalidate();
            return 1;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            if (IsSelectionOutOfView())
                NotifyOwner(LBN_SETFOCUS);
            else
                m_inner.SetFocus();
            return 0;
        case WM_KEYDOWN:
            m_inner.SetFocus();
            return m_inner.SendMessage(message, wParam, lParam);
        case WM_MOUSEWHEEL:
            return Move([&] { return m_rows.Scroll(lParam < 0 ? Direction::Up : Direction::Down, std::abs(lParam)); });
        case WM_VSCROLL:
            return Move([&] { return OnScroll(static_cast<ScrollCode>(wParam), LowPart(lParam)); });
        case WM_SYSTIMER:
            return Move([&] { return OnAutoScroll(); });
        case WM_COMMAND:
            return OnInnerNotification(HighPart(lParam));
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            return OnInnerKey(message, static_cast<UINT>(wParam), HighPart(lParam));
        case WM_MEASUREITEM:
            return PassToOwner<MEASUREITEMSTRUCT>(message, lParam);
        case WM_DRAWITEM:
            return PassToOwner<DRAWITEMSTRUCT>(message, lParam);
        case WM_DELETEITEM:
            return PassToOwner<DELETEITEMSTRUCT>(message, lParam);
        case WM_COMPAREITEM:
            return PassToOwner<COMPAREITEMSTRUCT>(message, lParam);
        default:
            return message >= WM_USER ? std::optional(HandleOwnMessage(message, wParam, lParam)) : std::nullopt;
        }
    }

private:
    CWnd* Control() const { return CWnd::FromHandle(m_control); }
    bool IsSelectionOutOfView() const { return m_selected != kVListError && m_rows.LineOf(m_selected) < 0; }

    LRESULT HandleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto item = static_cast<int32_t>(lParam);
        switch (message) {
        case VL_INITIALIZE:
        case VL_RESETCONTENT:
            Move([&] {
                m_selected = kVListError;
                return m_rows.Reset();
            });
            return 0;
        case VL_REFRESH:
            return Move([&] { return Refresh(); }, 1);
        case VL_SETCURSEL:
            return Move([&] { return SetSelection(static_cast<UINT>(wParam), item); });
        case VL_GETCURSEL:
            return m_selected;
        case VL_GETCOUNT:
            return m_rows.GetTotal();
        case VL_GETLINES:
            return m_rows.GetLines();
        case VL_GETTOPITEM:
            return m_rows.ItemAt(0);
        case VL_SETTOPITEM:
            return Move([&] { return SetTop(item); }, 1);
        case VL_PAGEDOWN:
        case VL_PAGEUP:
            return Move([&] { return ScrollPage(message == VL_PAGEDOWN, static_cast<int16_t>(wParam)); }, 1);
        case VL_GETITEMHEIGHT:
            return m_inner.GetItemHeight();
        case VL_SETITEMHEIGHT:
            m_inner.SetItemHeight(item);
            FitLines();
            return 0;
        case VL_GETHEXTENT:
            return m_inner.GetHorizontalExtent();
        case VL_SETHEXTENT:
            m_inner.SetHorizontalExtent(static_cast<int>(wParam));
            FitLines();
            return 0;
        case VL_SELECTSTRING:
        case VL_FINDSTRING:
        case VL_FINDSTRINGEXACT:
            return Find(message, *FromParam<VListRequest>(lParam));
        case VL_GETTEXT:
        case VL_GETTEXTLEN:
        case VL_GETITEMRECT:
        case VL_GETITEMDATA:
        case VL_SETITEMDATA:
            return AccessItem(message, *FromParam<VListRequest>(lParam));
        default:
            return m_inner.SendMessage(message, wParam, lParam);
        }
    }

    /// A move is refused while another one waits for the owner, as it would pull the lines from under that one.
    LRESULT Move(const std::function<bool()>& move, LRESULT success = 0)
    {
        if (m_rows.IsAsking())
            return kVListError;
        const bool moved = move();
        ShowRows();
        return moved ? success : kVListError;
    }

    void ShowRows()
    {
        if (!Control())
            return;
        m_inner.ResetContent();
        for (const CVirtualRows::Row& row : m_rows.GetRows())
            m_inner.AddString(row.text, static_cast<uint32_t>(row.data));
        m_inner.SetCurSel(m_rows.LineOf(m_selected));

        const std::optional<int> thumb = m_rows.GetThumb();
        m_inner.ShowScrollBar(SB_VERT, thumb || (m_style & LBS_DISABLENOSCROLL));
        m_inner.EnableScrollBar(SB_VERT, thumb.has_value());
        m_inner.SetScrollPos(SB_VERT, thumb.value_or(0));

        // The list box would draw its focus rectangle around some other item.
        if (IsSelectionOutOfView() && m_inner.HasFocus())
            Control()->SetFocus();
        else if (!IsSelectionOutOfView() && Control()->HasFocus())
            m_inner.SetFocus();
    }

    void FitLines()
    {
        CWnd* const control = Control();
        if (!control || !m_inner.GetSafeHwnd() || control->GetClientRect().IsRectEmpty())
            return;
        m_inner.MoveWindow(control->GetClientRect());
        const int room = m_inner.GetClientRect().Height();
        const int itemHeight = m_inner.GetItemHeight();
        if (!(m_style & LBS_NOINTEGRALHEIGHT) && room > itemHeight && room % itemHeight != 0) {
            const CRect size = control->GetWindowRect();
            return control->SetWindowPos(HWND_TOP, 0, 0, size.Width(), size.Height() - room % itemHeight,
                                         SWP_NOMOVE | SWP_NOZORDER);
        }
        m_rows.SetLines(room / itemHeight);
        ShowRows();
    }

    template <class Item>
    LRESULT PassToOwner(UINT message, LPARAM lParam) const
    {
        Item& item = *FromParam<Item>(lParam);
        item.CtlID = Control()->GetDlgCtrlID();
        if constexpr (requires { item.hwndItem; })
            item.hwndItem = m_control;
        return SendToOwner(message, item.CtlID, lParam);
    }

    LRESULT SendToOwner(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        const CWnd* const owner = Control() ? Control()->GetParent() : nullptr;
        return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }

    LRESULT NotifyOwner(int code) const
    {
        if (!(m_style & LBS_NOTIFY) || !Control())
            return 1;
        return SendToOwner(WM_COMMAND, Control()->GetDlgCtrlID(), PackPair(m_control, code));
    }

    LRESULT OnInnerNotification(int code)
    {
        if (code == LBN_SELCHANGE)
            m_selected = m_rows.ItemAt(m_inner.GetCurSel());
        else if (code == LBN_SELCANCEL)
            m_selected = kVListError;
        return NotifyOwner(code);
    }

    LRESULT OnInnerKey(UINT message, UINT key, int caret)
    {
        if (m_style & LBS_WANTKEYBOARDINPUT) {
            if (const LRESULT answer = SendToOwner(message, key, PackPair(m_control, caret)); answer != kKeyLeftToList)
                return answer;
        }
        constexpr UINT kMovingKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
        if (message != WM_VKEYTOITEM || std::ranges::count(kMovingKeys, key) == 0)
            return kKeyLeftToList;
        if (Move([&] { return OnMovingKey(key); }) != kVListError)
            NotifyOwner(LBN_SELCHANGE);
        return kKeySwallowed;
    }

    bool OnMovingKey(UINT key)
    {
        if (key == VK_HOME || key == VK_END)
            return SetSelection(key == VK_HOME ? VLQ_FIRST : VLQ_LAST, 0);
        if (m_selected == kVListError || !BringIntoView(m_selected))
            return false;
        const int distance = key == VK_UP || key == VK_DOWN ? 1 : m_rows.GetLines() - 1;
        SelectFrom(m_selected, key == VK_UP || key == VK_PRIOR ? -distance : distance);
        return true;
    }

    bool OnScroll(ScrollCode code, int position)
    {
        switch (code) {
        case SB_LINEUP:
        case SB_LINEDOWN:
            return m_rows.Scroll(code == SB_LINEUP ? Direction::Up : Direction::Down, 1);
        case SB_PAGEUP:
        case SB_PAGEDOWN:
            return ScrollPage(code == SB_PAGEDOWN, 0);
        case SB_TOP:
            return m_rows.ShowFirstPage();
        case SB_BOTTOM:
            return m_rows.ShowLastPage();
        case SB_THUMBPOSITION:
            return m_rows.GoToThumb(position);
        default:
            return true;
        }
    }

    bool OnAutoScroll()
    {
        const int line = m_inner.GetCurSel();
        m_selected = m_rows.ItemAt(line);
        const bool atEdge = line == 0 || (line > 0 && line == m_rows.GetLines() - 1);
        return !atEdge || SelectFrom(m_selected, line == 0 ? -1 : 1);
    }

    bool ScrollPage(bool down, int extra)
    {
        return m_rows.Scroll(down ? Direction::Down : Direction::Up, m_rows.GetLines() + extra);
    }

    bool Refresh()
    {
        const bool filled = m_rows.Refresh();
        if (m_rows.GetTotal() == 0)
            m_selected = kVListError;
        return filled;
    }

    bool SetTop(int32_t item)
    {
        const int line = m_rows.LineOf(item);
        return line > 0 ? m_rows.Scroll(Direction::Down, line) : m_rows.GoTo(item);
    }

    bool BringIntoView(int32_t item) { return m_rows.LineOf(item) >= 0 || m_rows.GoTo(item); }

    bool SelectLine(int line)
    {
        m_selected = m_rows.ItemAt(std::max(std::min(line, m_rows.GetCount() - 1), 0));
        return true;
    }

    /// Selects the item so far from one that is in view, scrolling no more than it takes.
    bool SelectFrom(int32_t item, int distance)
    {
        const int line = std::max(m_rows.LineOf(item), 0) + distance;
        const int beyond = line - (m_rows.GetCount() - 1);
        const bool reached = line < 0 ? m_rows.Scroll(Direction::Up, -line) : m_rows.Scroll(Direction::Down, beyond);
        return SelectLine(line) && reached;
    }

    bool SetSelection(UINT which, int32_t reference)
    {
        if (reference == kVListError) {
            m_selected = kVListError;
            return false;
        }
        if (which == VLQ_FIRST)
            return m_rows.ShowFirstPage() && SelectLine(0);
        if (which == VLQ_LAST)
            return m_rows.ShowLastPage() && SelectLine(m_rows.GetCount() - 1);
        return BringIntoView(reference) && SelectFrom(reference, which == VLQ_PREV ? -1 : which == VLQ_NEXT ? 1 : 0);
    }

    LRESULT Find(UINT message, VListRequest request)
    {
        m_rows.Ask(message == VL_FINDSTRING ? VLQ_FINDSTRING : VLQ_FINDEXACT, request);
        if (request.status != VListStatus::Delivered)
            return kVListError;
        const int32_t item = m_rows.ItemOf(request);
        return message == VL_SELECTSTRING ? Move([&] { return SetSelection(VLQ_FINDNEAREST, item); }, item) : item;
    }

    LRESULT AccessItem(UINT message, VListRequest& request)
    {
        const int line = m_rows.LineOf(m_rows.ItemOf(request));
        if (line < 0)
            return AskAboutItem(message, request);

        switch (message) {
        case VL_GETITEMRECT:
            request.rect = m_inner.GetItemRect(line);
            return 0;
        case VL_GETITEMDATA:
            return m_rows.GetRows()[line].data;
        case VL_SETITEMDATA:
            m_rows.SetData(line, m_rows.IsDataMode() ? request.index : request.data);
            ShowRows();
            return 0;
        default:
            request.text = m_rows.GetRows()[line].text;
            return std::ssize(request.text);
        }
    }

    LRESULT AskAboutItem(UINT message, VListRequest& request)
    {
        if (message == VL_GETTEXTLEN)
            return m_rows.Ask(VLQ_GETTEXTLEN, request);
        if (message != VL_GETTEXT && message != VL_GETITEMDATA)
            return kVListError;
        m_rows.Ask(message == VL_GETTEXT ? VLQ_GETTEXT : VLQ_GETDATA, request);
        if (request.status != VListStatus::Delivered)
            return kVListError;
        return message == VL_GETTEXT ? std::ssize(request.text) : request.data;
    }

    HWND m_control;
    uint32_t m_style;
    CVirtualRows m_rows;
    CInnerList m_inner;
    int32_t m_selected = kVListError;
    int m_redrawNesting = 1;
};

class CVListControl : public CWnd {
    bool OnNcCreate(const CREATESTRUCT& create) override
    {
        m_list = std::make_shared<CVirtualList>(m_hWnd, create.style);
        ModifyStyle(WS_BORDER | WS_HSCROLL | WS_VSCROLL, 0);
        return CWnd::OnNcCreate(create);
    }

    /// The border and the scroll bars are the inner list's.
    void OnNcCalcSize(CRect&) override {}
    int OnCreate(const CREATESTRUCT&) override { return m_list->CreateInnerList(*this) ? 0 : -1; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (const std::shared_ptr<CVirtualList> list = m_list) {
            if (const std::optional<LRESULT> result = list->Handle(message, wParam, lParam))
                return *result;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::shared_ptr<CVirtualList> m_list;
};

} // namespace

void RegisterVListClass()
{
    RegisterClass({.name = std::string(kVListClass),
                   .style = CS_DBLCLKS,
                   .background = COLOR_WINDOW,
                   .makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<CVListControl>(); }});
}
