/*
 * Joins the frame with its active child. A command is offered to the child first and then to the
 * frame, while keys go to the frame's own translation, then to the child's accelerators and last
 * to the system keys. The menu and the title are derived from the active child, so
 * OnActiveChildChanged has to run when that child, its title or its maximized state changes. The
 * window list is not stored: it is made from the client's children at each update of its popup,
 * and the command handler looks the child up again.
 */
#include "platform/frames/mdi_frame_wnd.h"

#include "platform/core/string_table.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/internal/mdi_client.h"
#include "platform/frames/internal/menu_bar.h"
#include "platform/frames/internal/system_menu.h"
#include "platform/frames/mdi_child_wnd.h"

#include <algorithm>

namespace {

// The commands of the window list.
constexpr UINT kFirstChild = 0xFF00;
constexpr UINT kLastChild = 0xFFFF;

// Later children are listed without a mnemonic, as a single key cannot stand for two digits.
constexpr int kLastNumberedChild = 9;

const CStringTable kPrompts{
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles"},
    {kFirstChild, "Activate this window"},
};

constexpr Accelerator kSystemKeys[] = {
    {FCONTROL, VK_F4, SC_CLOSE},
    {FCONTROL, VK_F6, SC_NEXTWINDOW},
    {FCONTROL, VK_TAB, SC_NEXTWINDOW},
    {FCONTROL | FSHIFT, VK_F6, SC_PREVWINDOW},
    {FCONTROL | FSHIFT, VK_TAB, SC_PREVWINDOW},
};

// Relies on the arrange, cascade and tile ids lying next to each other, as does the update range
// in the constructor.
bool IsWindowCommand(const MenuItem& item)
{
    return item.id >= ID_WINDOW_ARRANGE && item.id <= ID_WINDOW_TILE_HORZ;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() : m_client(std::make_unique<CMDIClient>(*this))
{
    AddCommand(ID_WINDOW_ARRANGE, [this] { m_client->ArrangeIcons(); });
    AddCommand(ID_WINDOW_CASCADE, [this] { m_client->Cascade(); });
    AddCommand(ID_WINDOW_TILE_HORZ, [this] { m_client->Tile(); });
    AddUpdateRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, [this](CCmdUI& ui) { ui.Enable(MDIGetActive()); });
    AddCommand(SC_NEXTWINDOW, [this] { m_client->ActivateNext(); });
    AddCommand(SC_PREVWINDOW, [this] { m_client->ActivatePrevious(); });
    AddCommandRange(kFirstChild, kLastChild, [this](UINT id) {
        const std::vector<CMDIChildWnd*> children = m_client->GetChildrenByAge();
        // The id is a position in the same order that GetUpdatedItems lists: 0xFF02 opens the
        // third child. The test covers an id beyond the children that are left.
        if (id - kFirstChild < children.size())
            m_client->Open(*children[id - kFirstChild]);
    });
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The children still need their client while they go.
    CWnd::DestroyWindow();
}

CWnd& CMDIFrameWnd::GetMDIClient() const
{
    return *m_client;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return m_client->GetActive();
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd& child)
{
    m_client->Activate(child);
}

void CMDIFrameWnd::DrawMenuBar()
{
    CFrameWnd::DrawMenuBar();
    const CMDIChildWnd* child = MDIGetActive();
    // Null takes the buttons away again when the child is restored or gone.
    if (m_menuBar)
        m_menuBar->ShowChildButtons(child && child->IsZoomed() ? child : nullptr);
}

CMenu CMDIFrameWnd::GetShownMenu() const
{
    const CMDIChildWnd* child = MDIGetActive();
    // A child without a menu of its own leaves the frame's menu in place.
    return child && !child->GetMenu().IsNull() ? child->GetMenu() : GetMenu();
}

std::vector<MenuItem> CMDIFrameWnd::GetUpdatedItems(const CMenu& popup)
{
    // The update handlers run inside the base call and may destroy the frame.
    const WeakRef<CMDIFrameWnd> self = this;
    std::vector<MenuItem> items = CFrameWnd::GetUpdatedItems(popup);
    if (!self || !MDIGetActive() || std::ranges::none_of(items, IsWindowCommand))
        return items;

    // An empty item has neither id nor popup, which makes it a separator.
    items.emplace_back();
    int number = 0;
    for (const CMDIChildWnd* child : m_client->GetChildrenByAge()) {
        // The id counts from 0 and the label from 1, since the number is raised in between: the
        // first child gets 0xFF00 and "&1", the tenth 0xFF09 and "10".
        const UINT id = kFirstChild + number++;
        // In a menu text "&" and tab have a meaning, so a title such as "R&D" becomes "R&&D" to be
        // shown as written.
        const std::string title = ReplaceAll(ReplaceAll(child->GetWindowText(), "&", "&&"), "\t", " ");
        items.push_back({.text = Format(number <= kLastNumberedChild ? "&%d %s" : "%d %s", number, title),
                         .id = id,
                         .checked = child == MDIGetActive()});
    }
    return items;
}

bool CMDIFrameWnd::OnCmdMsg(const CommandMessage& command)
{
    CMDIChildWnd* child = MDIGetActive();
    return (child && child->OnCmdMsg(command)) || CFrameWnd::OnCmdMsg(command);
}

bool CMDIFrameWnd::PreTranslateMessage(MSG& message)
{
    if (CFrameWnd::PreTranslateMessage(message))
        return true;
    CMDIChildWnd* child = MDIGetActive();
    // The child's accelerators come before the system keys, so a child can give Ctrl+F6 another
    // use.
    return child && (child->TranslateAccelerator(message, *this) || TranslateSystemKey(message));
}

bool CMDIFrameWnd::TranslateSystemKey(const MSG& message)
{
    // The application lends the frame's keys to the windows that float beside it, but these keys close and switch
    // the children: pressed in another window, they would act on a child that the user is not looking at.
    const CWnd* target = FromHandle(message.hwnd);
    if (!target || target->GetTopLevelWindow() != this)
        return false;

    const UINT command = FindAcceleratorCommand(kSystemKeys, message);
    if (command != 0)
        SendMessage(WM_COMMAND, command);
    // A matching key is used up even if its command finds nothing to do.
    return command != 0;
}

bool CMDIFrameWnd::OnCreateClient(const CREATESTRUCT& create)
{
    m_title = create.text;
    return m_client->CreateClient();
}

void CMDIFrameWnd::RememberFocus()
{
    // The focus is remembered by the active child instead of the frame; without a child nothing is
    // remembered.
    if (CFrameWnd* child = MDIGetActive())
        child->RememberFocus();
}

LRESULT CMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        // Only the frame's own part of the title is kept here; UpdateTitle adds the child's.
        m_title = *FromParam<const std::string_view>(lParam);
        UpdateTitle();
        return 0;
    }
    // The whole window list shares one prompt, stored under the first id, so 0xFF03 is looked up
    // as 0xFF00.
    if (message == WM_SETMESSAGESTRING && wParam > kFirstChild && wParam <= kLastChild)
        wParam = kFirstChild;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMDIFrameWnd::OnActivate(bool active, HWND other, bool minimized)
{
    // Another child may have become active while the frame was not.
    CFrameWnd::OnActivate(active, other, minimized);
    if (active && !minimized)
        m_client->FocusActiveChild();
}

bool CMDIFrameWnd::OnNcActivate(bool active)
{
    m_client->SetFrameActive(active);
    return CFrameWnd::OnNcActivate(active);
}

void CMDIFrameWnd::OnSysCommand(UINT command, LPARAM lParam)
{
    const CMDIChildWnd* child = MDIGetActive();
    // Alt+hyphen arrives as SC_KEYMENU with '-'. A maximized child has its buttons in the menu
    // bar, so its menu opens there.
    if (command != SC_KEYMENU || lParam != '-' || !child)
        CFrameWnd::OnSysCommand(command, lParam);
    else if (child->IsZoomed() && m_menuBar)
        m_menuBar->OpenSystemMenu();
    else
        TrackSystemMenu(*this, *child);
}

void CMDIFrameWnd::OnActiveChildChanged()
{
    DrawMenuBar();
    UpdateTitle();
}

void CMDIFrameWnd::UpdateTitle()
{
    const CMDIChildWnd* child = MDIGetActive();
    // With the title "Editor" and a maximized child "Notes" this gives "Editor - [Notes]",
    // otherwise just "Editor".
    const std::string title =
        child && child->IsZoomed() ? Format("%s - [%s]", m_title, child->GetWindowText()) : m_title;
    const std::string_view text = title;
    // Sent as a message, the text would come back to WindowProc, overwrite m_title and start this
    // again without end.
    DefWindowProc(WM_SETTEXT, 0, ToParam(&text));
}
