/*
 * Builds a frame window around its menu bar, control bars and first pane, and turns keys into
 * commands. LoadFrame loads the resources and creates the window, OnCreate makes the client and
 * then the menu bar, and the first layout follows when WM_CREATE has been handled in full. Update
 * handlers are run before a popup is shown or an accelerator is sent. m_bars and m_lastFocus hold
 * plain handles, which can outlive their windows and are therefore looked up at each use.
 */
#include "platform/frames/frame_wnd.h"

#include "platform/core/string_table.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/app.h"
#include "platform/frames/control_bar.h"
#include "platform/frames/internal/menu_bar.h"

#include <algorithm>

namespace {

// Writes what an update handler reports straight into a menu item. The item is held by reference
// and must outlive this object.
class CMenuCmdUI : public CCmdUI {
public:
    explicit CMenuCmdUI(MenuItem& item) : CCmdUI(item.id), m_item(item) {}

    void SetCheck(int check) override { m_item.checked = check != 0; }
    // A radio mark is a check mark of another shape, so both flags change together and false
    // clears both.
    void SetRadio(bool on) override { m_item.checked = m_item.radio = on; }
    void SetText(std::string_view text) override { m_item.text = text; }

private:
    void OnEnable(bool on) override { m_item.enabled = on; }

    MenuItem& m_item;
};

/// An icon belongs to a class, so each gets one.
std::string RegisterFrameClass(UINT icon)
{
    // Icon 128 gives the class "AfxFrame:128". A second frame with the same id finds it registered
    // and shares it.
    const std::string name = Format("AfxFrame:%u", icon);
    if (!GetClassInfo(name))
        RegisterClass(
            {.name = name, .style = CS_DBLCLKS, .background = COLOR_WINDOW, .icon = static_cast<uint16_t>(icon)});
    return name;
}

} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

CREATESTRUCT CFrameWnd::PrepareFrame(UINT resourceId, uint32_t style)
{
    // The menu must be in place before the window is created, because OnCreate draws the menu bar
    // from it.
    m_menu.LoadMenu(resourceId);
    LoadAccelTable(resourceId);
    return {.className = RegisterFrameClass(resourceId),
            .text = LoadString(static_cast<int>(resourceId)),
            .style = style,
            .x = CW_USEDEFAULT,
            .cx = CW_USEDEFAULT};
}

bool CFrameWnd::LoadFrame(UINT resourceId, uint32_t style, CWnd* parent)
{
    CREATESTRUCT create = PrepareFrame(resourceId, style);
    create.parent = parent ? parent->GetSafeHwnd() : kNoWindow;
    return CreateEx(std::move(create));
}

void CFrameWnd::SetMenu(const CMenu& menu)
{
    m_menu = menu;
    DrawMenuBar();
}

void CFrameWnd::DrawMenuBar()
{
    // Before creation SetMenu merely stores the menu, and OnCreate draws it later. The bar object
    // is made for the first menu that is not null and then kept, so a later null menu still
    // reaches Refresh.
    if (!IsWindow(m_hWnd))
        return;
    if (!m_menuBar && !GetShownMenu().IsNull())
        m_menuBar = std::make_unique<CMenuBar>(*this);
    if (m_menuBar)
        m_menuBar->Refresh();
}

bool CFrameWnd::LoadAccelTable(UINT resourceId)
{
    m_accelerators = CAcceleratorTable::Find(resourceId);
    return m_accelerators != nullptr;
}

CMenu CFrameWnd::GetShownMenu() const
{
    return m_menu;
}

std::vector<MenuItem> CFrameWnd::GetUpdatedItems(const CMenu& popup)
{
    // An update handler may destroy the frame. The items are a local copy, so the loop can finish,
    // and those not yet reached keep the state from the menu.
    const WeakRef<CFrameWnd> self = this;
    std::vector<MenuItem> items = popup.GetItems();
    for (MenuItem& item : items) {
        if (item.id != 0 && self)
            CMenuCmdUI(item).DoUpdate(*this, true);
    }
    return items;
}

void CFrameWnd::RecalcLayout()
{
    if (IsIconic())
        return;

    // Bars do not remove themselves from the list, so the handles of destroyed ones are dropped
    // here.
    std::erase_if(m_bars, [](HWND bar) { return !IsWindow(bar); });
    CRect layout = GetClientRect();
    // The loop runs over a copy, because moving a bar can run code that creates another one and so
    // changes m_bars.
    for (const HWND handle : std::vector(m_bars)) {
        if (auto* bar = dynamic_cast<CControlBar*>(FromHandle(handle)))
            bar->OnSizeParent(layout);
    }
    // The pane comes last, as its size is known only when the bars have taken theirs. A negative
    // remainder becomes 0.
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(layout.left, layout.top, std::max(layout.Width(), 0), std::max(layout.Height(), 0));
}

void CFrameWnd::SetMessageText(UINT stringId)
{
    SetMessageText(LoadString(static_cast<int>(stringId)));
}

void CFrameWnd::SetMessageText(std::string_view text)
{
    if (CWnd* statusBar = GetDlgItem(AFX_IDW_STATUS_BAR))
        statusBar->SetWindowText(text);
}

bool CFrameWnd::OnCmdMsg(const CommandMessage& command)
{
    return CWnd::OnCmdMsg(command) || (AfxGetApp() && AfxGetApp()->OnCmdMsg(command));
}

bool CFrameWnd::PreTranslateMessage(MSG& message)
{
    // The menu bar is asked first, so that while it is in use its keys do not set off
    // accelerators.
    return TranslateMenuKey(message) || TranslateAccelerator(message, *this);
}

bool CFrameWnd::TranslateMenuKey(const MSG& message)
{
    return m_menuBar && m_menuBar->PreTranslateMessage(message);
}

bool CFrameWnd::TranslateAccelerator(const MSG& message, CFrameWnd& target)
{
    const UINT command = m_accelerators ? FindAcceleratorCommand(m_accelerators->GetEntries(), message) : 0;
    if (command == 0 || !target.IsWindowEnabled())
        return false;

    // The table is this frame's, but the state is asked of the target and the command goes there.
    // The handle is read beforehand because an update handler may destroy the target.
    const HWND window = target.GetSafeHwnd();
    CCmdUI state(command);
    state.DoUpdate(target, true);
    if (state.IsEnabled())
        ::SendMessage(window, WM_COMMAND, command);
    return state.IsEnabled();
}

bool CFrameWnd::OnCreateClient(const CREATESTRUCT&)
{
    return true;
}

void CFrameWnd::RememberFocus()
{
    // A focus outside the frame is not noted, so the last known descendant stays remembered.
    if (const CWnd* focus = GetFocus(); focus && IsChild(focus))
        m_lastFocus = focus->GetSafeHwnd();
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETMESSAGESTRING) {
        SetMessageText(static_cast<UINT>(wParam));
        return 0;
    }

    // A derived frame creates its bars after this class's OnCreate.
    const WeakRef<CFrameWnd> self = this;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_CREATE && result != -1 && self)
        RecalcLayout();
    return result;
}

int CFrameWnd::OnCreate(const CREATESTRUCT& create)
{
    if (CWnd::OnCreate(create) == -1 || !OnCreateClient(create))
        return -1;
    DrawMenuBar();
    return 0;
}

void CFrameWnd::OnSize(SizeType type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    RecalcLayout();
}

void CFrameWnd::OnActivate(bool active, HWND other, bool minimized)
{
    if (!active) {
        RememberFocus();
        if (m_menuBar)
            m_menuBar->EndHighlight();
    }
    CWnd::OnActivate(active, other, minimized);
}

void CFrameWnd::OnSetFocus(HWND previous)
{
    if (IsIconic())
        return;
    // When the focus comes from a descendant it goes straight back there, otherwise to the
    // remembered window. One that is gone, hidden or disabled is replaced by the first pane, and
    // without a pane the frame keeps the focus.
    CWnd* target = FromHandle(IsChild(FromHandle(previous)) ? previous : m_lastFocus);
    if (!target || !target->IsWindowVisible() || !target->IsWindowEnabled())
        target = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (target)
        target->SetFocus();
}

void CFrameWnd::OnSysCommand(UINT command, LPARAM lParam)
{
    // For SC_KEYMENU, lParam is 0 when the menu key was pressed alone, and otherwise the character
    // pressed with it: 'f' opens the popup with that mnemonic.
    if (command != SC_KEYMENU || !m_menuBar)
        CWnd::OnSysCommand(command, lParam);
    else if (lParam == 0)
        m_menuBar->ToggleHighlight();
    else
        m_menuBar->OpenByMnemonic(static_cast<char>(lParam));
}

void CFrameWnd::OnSysColorChange()
{
    SendMessageToDescendants(WM_SYSCOLORCHANGE);
}
