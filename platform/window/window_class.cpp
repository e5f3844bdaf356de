#include "platform/window/window_class.h"

#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/system/library.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <map>
#include <utility>

namespace {

void UnregisterClassesOf(HMODULE module);

struct WindowTable {
    WindowTable()
    {
        classes[AnsiLower(kPlainWindowClass)] = {std::string(kPlainWindowClass), CS_DBLCLKS};
        AddUnloadHook(UnregisterClassesOf);
    }

    std::map<std::string, WNDCLASS> classes;
    std::map<HWND, WindowPtr> windows;
    std::vector<WindowState*> topLevel;
    uint32_t lastHandle = 0;
};

WindowTable& Table()
{
    return GetLasting<WindowTable>();
}

void UnregisterClassesOf(HMODULE module)
{
    std::vector<std::string> names;
    for (const auto& [name, windowClass] : Table().classes) {
        const auto* const code = windowClass.makeObject ? reinterpret_cast<const void*>(windowClass.makeObject)
                                                        : reinterpret_cast<const void*>(windowClass.procedure);
        if (GetModuleFromAddress(code) == module)
            names.push_back(name);
    }
    for (const std::string& name : names)
        UnregisterClass(name);
}

WindowPtr AddWindow(const CREATESTRUCT& create, const WNDCLASS& windowClass, WindowState* parentOrOwner)
{
    const auto window = std::make_shared<WindowState>();
    window->handle = HWND{++Table().lastHandle};
    window->windowClass = windowClass;
    window->procedure = windowClass.procedure;
    window->style = create.style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->exStyle = create.exStyle;
    window->id = create.id;
    window->text = create.text;
    if (window->Has(WS_CHILD)) {
        window->parent = parentOrOwner;
        parentOrOwner->children.push_back(window.get());
    } else {
        if (!window->Has(WS_POPUP))
            window->style |= WS_CAPTION;
        window->owner = parentOrOwner ? parentOrOwner->GetRoot().handle : kNoWindow;
        Table().topLevel.insert(Table().topLevel.begin(), window.get());
    }
    Table().windows[window->handle] = window;
    PlaceNewWindow(*window, create);
    return window;
}

bool SendCreationMessages(WindowState& window, const CREATESTRUCT& create)
{
    if (!SendMessage(window.handle, WM_NCCREATE, 0, ToParam(&create)))
        return false;
    CalculateClient(window);
    if (SendMessage(window.handle, WM_CREATE, 0, ToParam(&create)) == -1)
        return false;
    SendSizeAndMove(window);
    return true;
}

void SendDestroyMessages(WindowState& window)
{
    window.life = WindowState::Life::Dying;
    SendMessage(window.handle, WM_DESTROY);
    for (const WindowPtr& child : ShareWindows(window.children)) {
        if (child->life == WindowState::Life::Alive)
            SendDestroyMessages(*child);
    }
}

void RemoveWindow(WindowState& window)
{
    while (!window.children.empty()) {
        const WindowPtr child = window.children.front()->shared_from_this();
        // Cut loose here, so that a handler that destroys an ancestor meanwhile does not meet it again.
        window.children.erase(window.children.begin());
        RemoveWindow(*child);
    }
    if (!window.IsAlive())
        return;
    window.life = WindowState::Life::Dying;
    std::erase(GetSiblings(window.parent), &window);
    const WindowPtr parent = window.parent ? window.parent->shared_from_this() : nullptr;
    SendMessage(window.handle, WM_NCDESTROY);

    window.life = WindowState::Life::Gone;
    Table().windows.erase(window.handle);
    RetireWidgets(window);
    PurgeQueue(window.handle);
    window.parent = nullptr;
    WindowObjects::Release(window);
}

} // namespace

WindowPtr FindWindowState(HWND window)
{
    const auto found = Table().windows.find(window);
    return found == Table().windows.end() ? nullptr : found->second;
}

std::vector<WindowState*>& GetSiblings(WindowState* parent)
{
    return parent ? parent->children : Table().topLevel;
}

std::vector<WindowPtr> ShareWindows(const std::vector<WindowState*>& windows)
{
    std::vector<WindowPtr> shared;
    for (WindowState* const window : windows)
        shared.push_back(window->shared_from_this());
    return shared;
}

bool IsWindow(HWND window)
{
    return Table().windows.contains(window);
}

bool RegisterClass(const WNDCLASS& windowClass)
{
    return windowClass.procedure && Table().classes.try_emplace(AnsiLower(windowClass.name), windowClass).second;
}

bool UnregisterClass(std::string_view name)
{
    const auto removed = Table().classes.extract(AnsiLower(name));
    if (!removed)
        return false;
    std::vector<HWND> left;
    for (const auto& [handle, window] : Table().windows) {
        if (EqualsNoCase(window->windowClass.name, removed.key()))
            left.push_back(handle);
    }
    for (const HWND window : left)
        DestroyWindow(window);
    return true;
}

const WNDCLASS* GetClassInfo(std::string_view name)
{
    const auto found = Table().classes.find(AnsiLower(name));
    return found == Table().classes.end() ? nullptr : &found->second;
}

HWND CreateWindowFor(const CREATESTRUCT& create, CWnd* object)
{
    const WNDCLASS* const windowClass = GetClassInfo(create.className.empty() ? kPlainWindowClass : create.className);
    const WindowPtr parent = FindWindowState(create.parent);
    if (!windowClass || (!parent && (create.style & WS_CHILD)) || (parent && parent->life != WindowState::Life::Alive))
        return kNoWindow;

    const WindowPtr window = AddWindow(create, *windowClass, parent.get());
    WindowObjects::MakeClassObject(*window);
    if (object)
        WindowObjects::Attach(*window, *object, true);
    if (!SendCreationMessages(*window, create))
        DestroyWindow(window->handle);
    else if (create.style & WS_VISIBLE)
        WindowObjects::Get(*window)->ShowWindow(create.style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOW);
    return window->IsAlive() ? window->handle : kNoWindow;
}

HWND CreateWindow(const CREATESTRUCT& create)
{
    return CreateWindowFor(create, nullptr);
}

bool DestroyWindow(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window || window->life != WindowState::Life::Alive)
        return false;
    window->life = WindowState::Life::Dying;

    for (const WindowPtr& owned : ShareWindows(Table().topLevel)) {
        if (owned->owner == handle)
            DestroyWindow(owned->handle);
    }
    WithdrawWindow(*window);
    if (window->IsAlive())
        SendDestroyMessages(*window);
    RemoveWindow(*window);
    return true;
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowPtr window = FindWindowState(handle);
    return window ? window->procedure(handle, message, wParam, lParam) : 0;
}
