#include "platform/window/owner_draw.h"
#include "platform/window/window.h"

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto word = static_cast<UINT>(wParam);
    const int low = LowPart(lParam);
    const int high = HighPart(lParam);
    const CPoint point = UnpackPoint(lParam);

    switch (message) {
    case WM_COMMAND: {
        const WeakRef<CWnd> self = this;
        if (OnCommand(word, high, HWND(low)) || !self)
            return 1;
        break;
    }
    case WM_NCCREATE:
        return OnNcCreate(*FromParam<const CREATESTRUCT>(lParam));
    case WM_CREATE:
        return OnCreate(*FromParam<const CREATESTRUCT>(lParam));
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        OnEndSession(word != 0);
        return 0;
    case WM_TIMER:
        OnTimer(word);
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(word, lParam);
        return 0;
    case WM_COMMANDHELP:
        return OnCommandHelp(static_cast<UINT>(lParam));
    case WM_MOVE:
        OnMove(low, high);
        return 0;
    case WM_SIZE:
        OnSize(static_cast<SizeType>(word), low, high);
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(word != 0);
        return 0;
    case WM_ENABLE:
        OnEnable(word != 0);
        return 0;
    case WM_ACTIVATE:
        OnActivate(word != 0, HWND(low), high != 0);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(HWND(word));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(HWND(word));
        return 0;
    case WM_CANCELMODE:
        OnCancelMode();
        return 0;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(*FromParam<CDC>(lParam));
    case WM_SETCURSOR:
        return OnSetCursor(HWND(word), low, high);
    case WM_MOUSEMOVE:
        OnMouseMove(word, point);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(word, point);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(word, point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(word, point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(word, point);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(word, point);
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(low);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(word, lParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(word, lParam);
        return 0;
    case WM_CHAR:
        OnChar(word, lParam);
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_HSCROLL:
        OnHScroll(static_cast<ScrollCode>(word), low, HWND(high));
        return 0;
    case WM_VSCROLL:
        OnVScroll(static_cast<ScrollCode>(word), low, HWND(high));
        return 0;
    case WM_NCCALCSIZE:
        OnNcCalcSize(*FromParam<CRect>(lParam));
        return 0;
    case WM_NCHITTEST:
        return OnNcHitTest(point);
    case WM_NCPAINT:
        OnNcPaint();
        return 0;
    case WM_NCACTIVATE:
        return OnNcActivate(word != 0);
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(static_cast<int>(word), point);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        OnNcLButtonDblClk(static_cast<int>(word), point);
        return 0;
    case WM_CTLCOLOR:
        OnCtlColor(*FromParam<ControlColors>(lParam));
        return 0;
    case WM_DRAWITEM:
        OnDrawItem(word, *FromParam<const DRAWITEMSTRUCT>(lParam));
        return 0;
    case WM_MEASUREITEM:
        OnMeasureItem(word, *FromParam<MEASUREITEMSTRUCT>(lParam));
        return 0;
    case WM_DELETEITEM:
        OnDeleteItem(word, *FromParam<const DELETEITEMSTRUCT>(lParam));
        return 0;
    case WM_COMPAREITEM:
        return OnCompareItem(word, *FromParam<const COMPAREITEMSTRUCT>(lParam));
    case WM_VKEYTOITEM:
        return OnVKeyToItem(word, HWND(low), high);
    case WM_CHARTOITEM:
        return OnCharToItem(word, HWND(low), high);
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd && m_superProc ? m_superProc(m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CWnd::ReflectOrDefault(UINT message, UINT controlId, LPARAM lParam)
{
    LRESULT result = 0;
    CWnd* const control = GetDlgItem(controlId);
    if (control && control->OnChildNotify(message, controlId, lParam, result))
        return result;
    return DefWindowProc(message, controlId, lParam);
}

bool CWnd::OnCommand(UINT id, int code, HWND control)
{
    const WeakRef<CWnd> self = this;
    if (control) {
        LRESULT result = 0;
        CWnd* const sender = FromHandle(control);
        if (sender && sender->OnChildNotify(WM_COMMAND, id, PackPair(control, code), result))
            return true;
    } else {
        CCmdUI state(id);
        state.DoUpdate(*this, false);
        if (!state.IsEnabled())
            return true;
    }
    return !self || OnCmdMsg({CommandMessage::Execute, id, control ? code : 0});
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

bool CWnd::PreTranslateMessage(MSG&)
{
    return false;
}

bool CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return true;
}

void CWnd::PostNcDestroy() {}

bool CWnd::OnNcCreate(const CREATESTRUCT& create)
{
    return DefWindowProc(WM_NCCREATE, 0, ToParam(&create)) != 0;
}

int CWnd::OnCreate(const CREATESTRUCT& create)
{
    return static_cast<int>(DefWindowProc(WM_CREATE, 0, ToParam(&create)));
}

void CWnd::OnClose()
{
    DefWindowProc(WM_CLOSE, 0, 0);
}

void CWnd::OnDestroy()
{
    DefWindowProc(WM_DESTROY, 0, 0);
}

bool CWnd::OnQueryEndSession()
{
    return DefWindowProc(WM_QUERYENDSESSION, 0, 0) != 0;
}

void CWnd::OnEndSession(bool ending)
{
    DefWindowProc(WM_ENDSESSION, ending, 0);
}

void CWnd::OnTimer(UINT id)
{
    DefWindowProc(WM_TIMER, id, 0);
}

void CWnd::OnSysCommand(UINT command, LPARAM lParam)
{
    DefWindowProc(WM_SYSCOMMAND, command, lParam);
}

bool CWnd::OnCommandHelp(UINT context)
{
    return DefWindowProc(WM_COMMANDHELP, 0, context) != 0;
}

void CWnd::OnMove(int x, int y)
{
    DefWindowProc(WM_MOVE, 0, PackPair(x, y));
}

void CWnd::OnSize(SizeType type, int width, int height)
{
    DefWindowProc(WM_SIZE, type, PackPair(width, height));
}

void CWnd::OnShowWindow(bool show)
{
    DefWindowProc(WM_SHOWWINDOW, show, 0);
}

void CWnd::OnEnable(bool enable)
{
    DefWindowProc(WM_ENABLE, enable, 0);
}

void CWnd::OnActivate(bool active, HWND other, bool minimized)
{
    DefWindowProc(WM_ACTIVATE, active, PackPair(other, minimized));
}

void CWnd::OnSetFocus(HWND previous)
{
    DefWindowProc(WM_SETFOCUS, previous, 0);
}

void CWnd::OnKillFocus(HWND next)
{
    DefWindowProc(WM_KILLFOCUS, next, 0);
}

void CWnd::OnCancelMode()
{
    DefWindowProc(WM_CANCELMODE, 0, 0);
}

void CWnd::OnSysColorChange()
{
    DefWindowProc(WM_SYSCOLORCHANGE, 0, 0);
}

void CWnd::OnPaint()
{
    DefWindowProc(WM_PAINT, 0, 0);
}

bool CWnd::OnEraseBkgnd(CDC& dc)
{
    return DefWindowProc(WM_ERASEBKGND, 0, ToParam(&dc)) != 0;
}

bool CWnd::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    return DefWindowProc(WM_SETCURSOR, window, PackPair(hitCode, mouseMessage)) != 0;
}

void CWnd::OnMouseMove(UINT flags, CPoint point)
{
    DefWindowProc(WM_MOUSEMOVE, flags, PackPoint(point));
}

void CWnd::OnLButtonDown(UINT flags, CPoint point)
{
    DefWindowProc(WM_LBUTTONDOWN, flags, PackPoint(point));
}

void CWnd::OnLButtonUp(UINT flags, CPoint point)
{
    DefWindowProc(WM_LBUTTONUP, flags, PackPoint(point));
}

void CWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    DefWindowProc(WM_LBUTTONDBLCLK, flags, PackPoint(point));
}

void CWnd::OnRButtonDown(UINT flags, CPoint point)
{
    DefWindowProc(WM_RBUTTONDOWN, flags, PackPoint(point));
}

void CWnd::OnRButtonUp(UINT flags, CPoint point)
{
    DefWindowProc(WM_RBUTTONUP, flags, PackPoint(point));
}

void CWnd::OnMouseWheel(int lines)
{
    DefWindowProc(WM_MOUSEWHEEL, 0, lines);
}

void CWnd::OnKeyDown(UINT key, LPARAM flags)
{
    DefWindowProc(WM_KEYDOWN, key, flags);
}

void CWnd::OnKeyUp(UINT key, LPARAM flags)
{
    DefWindowProc(WM_KEYUP, key, flags);
}

void CWnd::OnChar(UINT character, LPARAM flags)
{
    DefWindowProc(WM_CHAR, character, flags);
}

UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(DefWindowProc(WM_GETDLGCODE, 0, 0));
}

void CWnd::OnHScroll(ScrollCode code, int position, HWND scrollBar)
{
    DefWindowProc(WM_HSCROLL, code, PackPair(position, scrollBar));
}

void CWnd::OnVScroll(ScrollCode code, int position, HWND scrollBar)
{
    DefWindowProc(WM_VSCROLL, code, PackPair(position, scrollBar));
}

void CWnd::OnNcCalcSize(CRect& rect)
{
    DefWindowProc(WM_NCCALCSIZE, 0, ToParam(&rect));
}

int CWnd::OnNcHitTest(CPoint screenPoint)
{
    return static_cast<int>(DefWindowProc(WM_NCHITTEST, 0, PackPoint(screenPoint)));
}

void CWnd::OnNcPaint()
{
    DefWindowProc(WM_NCPAINT, 0, 0);
}

bool CWnd::OnNcActivate(bool active)
{
    return DefWindowProc(WM_NCACTIVATE, active, 0) != 0;
}

void CWnd::OnNcLButtonDown(int hitCode, CPoint screenPoint)
{
    DefWindowProc(WM_NCLBUTTONDOWN, hitCode, PackPoint(screenPoint));
}

void CWnd::OnNcLButtonDblClk(int hitCode, CPoint screenPoint)
{
    DefWindowProc(WM_NCLBUTTONDBLCLK, hitCode, PackPoint(screenPoint));
}

void CWnd::OnCtlColor(ControlColors& colors)
{
    DefWindowProc(WM_CTLCOLOR, 0, ToParam(&colors));
}

void CWnd::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item)
{
    ReflectOrDefault(WM_DRAWITEM, controlId, ToParam(&item));
}

void CWnd::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item)
{
    ReflectOrDefault(WM_MEASUREITEM, controlId, ToParam(&item));
}

void CWnd::OnDeleteItem(UINT controlId, const DELETEITEMSTRUCT& item)
{
    ReflectOrDefault(WM_DELETEITEM, controlId, ToParam(&item));
}

int CWnd::OnCompareItem(UINT controlId, const COMPAREITEMSTRUCT& items)
{
    return static_cast<int>(ReflectOrDefault(WM_COMPAREITEM, controlId, ToParam(&items)));
}

int CWnd::OnVKeyToItem(UINT key, HWND listBox, int caret)
{
    return static_cast<int>(DefWindowProc(WM_VKEYTOITEM, key, PackPair(listBox, caret)));
}

int CWnd::OnCharToItem(UINT character, HWND listBox, int caret)
{
    return static_cast<int>(DefWindowProc(WM_CHARTOITEM, character, PackPair(listBox, caret)));
}
