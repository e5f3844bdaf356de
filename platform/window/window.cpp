/*
 * Connects CWnd objects to windows and carries out CWnd's calls on the WindowState found through
 * the object's handle. A window can have two objects: ownObject, which its state owns, and
 * attached, which comes from a caller through creation or subclassing and takes precedence.
 * Messages enter at the window's procedure, reach the attached object through AttachedProc, and
 * can go on through m_superProc to the procedure that was there before. Destruction clears the
 * handles, after which lookups find no state and the getters return empty values.
 */
#include "platform/window/window.h"

#include "platform/core/diagnostics.h"
#include "platform/window/internal/window_state.h"

#include <algorithm>
#include <utility>

namespace {

CWnd* ObjectOf(WindowState* window)
{
    return window ? WindowObjects::Get(*window) : nullptr;
}

// Copies handles instead of pointers, so a caller can go on through the list while windows are
// destroyed: a stale handle can be looked up, a stale pointer cannot.
std::vector<HWND> HandlesOf(const std::vector<WindowState*>& windows)
{
    std::vector<HWND> handles;
    for (const WindowState* const window : windows)
        handles.push_back(window->handle);
    return handles;
}

} // namespace

// Puts the class's object in front of the class procedure, which becomes its m_superProc. For
// classes without makeObject nothing happens here, and Get makes a plain object when one is asked
// for.
void WindowObjects::MakeClassObject(WindowState& window)
{
    if (!window.windowClass.makeObject)
        return;
    window.ownObject = window.windowClass.makeObject();
    window.ownObject->m_hWnd = window.handle;
    window.ownObject->m_superProc = std::exchange(window.procedure, ClassObjectProc);
}

// Fails without changing anything if the window already has an attached object or the object
// already has a window. `created` decides whether the object's destructor also destroys the
// window.
bool WindowObjects::Attach(WindowState& window, CWnd& object, bool created)
{
    if (window.attached || object.m_hWnd)
        return false;
    // If AttachedProc is already installed, it must not be saved as its own successor, or a
    // message passed on would come back to it endlessly.
    if (!window.behindAttached)
        window.behindAttached = std::exchange(window.procedure, AttachedProc);
    window.attached = &object;
    object.m_hWnd = window.handle;
    object.m_superProc = window.behindAttached;
    object.m_createdWindow = created;
    return true;
}

// Both objects lose their handle before their PostNcDestroy runs, so they see themselves without a
// window there. The attached object hears of it first.
void WindowObjects::Release(WindowState& window)
{
    if (window.ownObject)
        window.ownObject->m_hWnd = kNoWindow;
    if (CWnd* const object = std::exchange(window.attached, nullptr)) {
        object->m_hWnd = kNoWindow;
        // An object that owns itself passes to the window state before the call, so it is not
        // freed in the middle of it. The object is not touched after PostNcDestroy, which may
        // delete it.
        window.selfOwned = std::move(object->m_self);
        object->PostNcDestroy();
    }
    if (window.ownObject)
        window.ownObject->PostNcDestroy();
}

// The attached object wins. Otherwise an own object is made on first use and kept, so later calls
// return the same pointer; for a window no longer alive it is made without a handle.
CWnd* WindowObjects::Get(WindowState& window)
{
    if (window.attached)
        return window.attached;
    if (!window.ownObject) {
        window.ownObject = std::make_unique<CWnd>();
        window.ownObject->m_hWnd = window.IsAlive() ? window.handle : kNoWindow;
    }
    return window.ownObject.get();
}

LRESULT WindowObjects::AttachedProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return 0;
    if (window->attached)
        return window->attached->WindowProc(message, wParam, lParam);
    // Reached when no object is attached any more but this procedure is still installed, as after
    // Release; the message then goes to the procedure behind.
    return window->behindAttached ? window->behindAttached(handle, message, wParam, lParam) : 0;
}

LRESULT WindowObjects::ClassObjectProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowPtr window = FindWindowState(handle);
    // MakeClassObject sets ownObject before it installs this procedure, so the pointer needs no
    // test.
    return window ? window->ownObject->WindowProc(message, wParam, lParam) : 0;
}

// Returns only an object made by the window's class, even if another is attached. A plain one made
// by Get gives null.
CWnd* GetClassObject(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    return window && window->windowClass.makeObject ? window->ownObject.get() : nullptr;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Weak references go first, so none can lead to an object that is being torn down.
    RevokeWeakRefs();
    // Read before UnsubclassWindow, which clears the flag. Detaching comes before destroying, so
    // the messages of the destruction no longer reach this object. A window that was only
    // subclassed lives on with its former procedure.
    const bool created = m_createdWindow;
    const HWND window = UnsubclassWindow();
    if (created)
        ::DestroyWindow(window);
}

// Makes the object keep itself alive. That ends when Release hands m_self to the window, or when
// CreateEx fails.
void CWnd::GiveToWindow(std::unique_ptr<CWnd> self)
{
    VT_ASSERT(self.get() == this);
    m_self = std::move(self);
}

CWnd* CWnd::FromHandle(HWND window)
{
    return ObjectOf(FindWindowState(window).get());
}

bool CWnd::Create(std::string_view className, std::string_view text, uint32_t style, const CRect& rect, CWnd* parent,
                  UINT id)
{
    return CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

bool CWnd::CreateEx(uint32_t exStyle, std::string_view className, std::string_view text, uint32_t style,
                    const CRect& rect, CWnd* parentOrOwner, UINT id)
{
    return CreateEx({std::string(className), std::string(text), style, rect.left, rect.top, rect.Width(), rect.Height(),
                     parentOrOwner ? parentOrOwner->m_hWnd : kNoWindow, id, exStyle});
}

bool CWnd::CreateEx(CREATESTRUCT create)
{
    if (!VT_ASSERT(!m_hWnd))
        return false;
    // A failed creation may already have deleted this object, so m_self may be touched only if the
    // weak reference still holds.
    const WeakRef<CWnd> self = this;
    if (PreCreateWindow(create) && CreateWindowFor(create, this))
        return true;
    // For an object that owns itself this deletes it, so no member may be used afterwards.
    if (self)
        m_self.reset();
    return false;
}

bool CWnd::DestroyWindow()
{
    return ::DestroyWindow(m_hWnd);
}

bool CWnd::SubclassWindow(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    return window && WindowObjects::Attach(*window, *this, false);
}

bool CWnd::SubclassDlgItem(UINT id, const CWnd* parent)
{
    // The control may already have a plain or class object as its own; that does not stop the
    // subclassing, only an attached one does.
    const CWnd* const control = parent ? parent->GetDlgItem(id) : nullptr;
    return control && SubclassWindow(control->m_hWnd);
}

// Does nothing unless this object is the attached one; an own object keeps its handle and gets
// kNoWindow back.
HWND CWnd::UnsubclassWindow()
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window || window->attached != this)
        return kNoWindow;
    window->attached = nullptr;
    // Clearing behindAttached lets a later Attach save the procedure afresh.
    window->procedure = std::exchange(window->behindAttached, nullptr);
    m_createdWindow = false;
    return std::exchange(m_hWnd, kNoWindow);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Each child gets the message before its own descendants do. The list is a snapshot, so children
// added by a handler are not visited.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep) const
{
    for (const HWND child : GetChildren()) {
        ::SendMessage(child, message, wParam, lParam);
        // Looked up after the send, because the handler may have destroyed the child; FromHandle
        // then returns null.
        if (const CWnd* const object = deep ? FromHandle(child) : nullptr)
            object->SendMessageToDescendants(message, wParam, lParam, deep);
    }
}

bool CWnd::SetTimer(UINT id, int64_t milliseconds)
{
    return ::SetTimer(m_hWnd, id, milliseconds);
}

bool CWnd::KillTimer(UINT id)
{
    return ::KillTimer(m_hWnd, id);
}

std::string CWnd::GetClassName() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->windowClass.name : std::string();
}

uint32_t CWnd::GetStyle() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->style : 0;
}

void CWnd::ModifyStyle(uint32_t remove, uint32_t add)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    const bool wasVisible = window->Has(WS_VISIBLE);
    // Removal comes first, so a bit named in both arguments ends up set.
    window->style = (window->style & ~remove) | add;
    SyncWidgetEnabled(*window);
    // The widget is shown or hidden only if WS_VISIBLE really changed; other style changes cause
    // no repaint here.
    if (window->Has(WS_VISIBLE) != wasVisible) {
        SyncWidgetVisibility(*window, false);
        InvalidateWholeWindow(*window);
    }
}

UINT CWnd::GetDlgCtrlID() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->id : 0;
}

std::string CWnd::GetWindowText() const
{
    std::string text;
    // lParam points to a std::string for the handler to fill, not to a character buffer with a
    // length as in Win32.
    SendMessage(WM_GETTEXT, 0, ToParam(&text));
    return text;
}

void CWnd::SetWindowText(std::string_view text)
{
    // The handler gets a pointer to this local string_view, valid only during the call, so the
    // message has to be sent and never posted.
    SendMessage(WM_SETTEXT, 0, ToParam(&text));
}

CFont CWnd::GetFont() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->font : CFont();
}

void CWnd::SetFont(const CFont& font, bool redraw)
{
    if (const WindowPtr window = FindWindowState(m_hWnd)) {
        // Stored before the message goes out, because WM_SETFONT carries no font here, only the
        // redraw flag; a handler can read the new one with GetFont.
        window->font = font;
        SendMessage(WM_SETFONT, 0, redraw);
    }
}

void CWnd::EnableCloseCommand(bool enable)
{
    if (const WindowPtr window = FindWindowState(m_hWnd))
        window->closeEnabled = enable;
}

CWnd* CWnd::GetParent() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return nullptr;
    // A popup reports its owner, other windows their parent, and a top-level window without
    // WS_POPUP gives null.
    return window->Has(WS_POPUP) ? FromHandle(window->owner) : ObjectOf(window->parent);
}

CWnd* CWnd::GetTopLevelWindow() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? ObjectOf(&window->GetRoot()) : nullptr;
}

CWnd* CWnd::GetWindow(WindowRelation relation) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return nullptr;
    const auto& siblings = GetSiblings(window->parent);
    // Null outside the list, so asking for the next of the last window or the previous of the
    // first is allowed: in a list of three, index 2 + 1 = 3 gives null.
    const auto at = [](const std::vector<WindowState*>& windows, ptrdiff_t index) {
        return index >= 0 && index < std::ssize(windows) ? ObjectOf(windows[index]) : nullptr;
    };
    const ptrdiff_t index = std::ranges::find(siblings, window.get()) - siblings.begin();
    switch (relation) {
    case GW_HWNDFIRST:
        return at(siblings, 0);
    case GW_HWNDLAST:
        return at(siblings, std::ssize(siblings) - 1);
    case GW_HWNDNEXT:
        return at(siblings, index + 1);
    case GW_HWNDPREV:
        return at(siblings, index - 1);
    case GW_OWNER:
        return FromHandle(window->owner);
    case GW_CHILD:
        return at(window->children, 0);
    }
    return nullptr;
}

std::vector<HWND> CWnd::GetChildren() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? HandlesOf(window->children) : std::vector<HWND>();
}

std::vector<HWND> CWnd::GetTopLevelWindows()
{
    return HandlesOf(GetSiblings(nullptr));
}

bool CWnd::IsChild(const CWnd* other) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    const WindowPtr descendant = other ? FindWindowState(other->m_hWnd) : nullptr;
    // The test starts at the other window's parent, so a window is not its own child.
    return window && descendant && window->Holds(descendant->parent);
}

// Searches direct children only. If several share an id, the first in the list is returned.
CWnd* CWnd::GetDlgItem(UINT id) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return nullptr;
    const auto found = std::ranges::find(window->children, id, &WindowState::id);
    return found == window->children.end() ? nullptr : ObjectOf(*found);
}

std::string CWnd::GetDlgItemText(UINT id) const
{
    const CWnd* const control = GetDlgItem(id);
    return control ? control->GetWindowText() : std::string();
}

void CWnd::SetDlgItemText(UINT id, std::string_view text)
{
    if (CWnd* const control = GetDlgItem(id))
        control->SetWindowText(text);
}

// A missing control also gives 0, which the caller cannot tell from a handler's answer of 0.
LRESULT CWnd::SendDlgItemMessage(UINT id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    const CWnd* const control = GetDlgItem(id);
    return control ? control->SendMessage(message, wParam, lParam) : 0;
}
