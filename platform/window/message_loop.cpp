/*
 * Takes messages from the queue and hands them to their windows, with idle work in between.
 * PumpMessage is the full step: it lets the loop client or the window objects swallow a message
 * before it is translated and dispatched, and idles or waits when there is none.
 * DispatchOneMessage skips that filtering and the idling. Nested loops share one MessageLoop
 * state.
 */
#include "platform/window/message_loop.h"

#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <map>

namespace {

constexpr int kLongestWaitMilliseconds = 50;
constexpr int kEmptyMessagePauseMilliseconds = 2;

struct MessageLoop {
    CLoopClient* client = nullptr;
    bool idleWanted = true;
    int idleCount = 0;
    int lastHookId = 0;
    std::map<int, std::function<bool(MSG&)>, std::greater<>> hooks;
};

MessageLoop& Loop()
{
    return GetLasting<MessageLoop>();
}

void IdleOrWait()
{
    MessageLoop& loop = Loop();
    if (loop.idleWanted && loop.client) {
        // Cleared before the call, so a message dispatched inside OnIdle can ask for another pass
        // even if OnIdle returns false.
        loop.idleWanted = false;
        if (loop.client->OnIdle(loop.idleCount++))
            loop.idleWanted = true;
    } else {
        WaitForEvents(kLongestWaitMilliseconds);
    }
}

void HandleMessage(MSG& message)
{
    MessageLoop& loop = Loop();
    // A window that keeps idle passes going by posting itself empty messages must not take a whole core.
    if (message.message == WM_NULL)
        ServeSources(kEmptyMessagePauseMilliseconds);

    // A message without a window is never offered to the filters.
    const bool swallowed =
        message.hwnd && (loop.client ? loop.client->PreTranslateMessage(message) : WalkPreTranslateTree(message));
    if (!swallowed) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
}

} // namespace

bool GetMessage(MSG& message)
{
    // Quitting shows up either as a WM_QUIT from the queue or as a quit held back; both return
    // false.
    while (!IsQuitHeldBack()) {
        if (PeekMessage(message))
            return message.message != WM_QUIT;
        WaitForEvents(kLongestWaitMilliseconds);
    }
    message = {kNoWindow, WM_QUIT, static_cast<WPARAM>(TakeQuitCode())};
    return false;
}

void TranslateMessage(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return;
    // The character is posted, not sent, so it gets its own turn in the queue. A key without one
    // yields nothing.
    if (const unsigned character = GetKeyCharacter(message.lParam))
        PostMessage(message.hwnd, message.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character, message.lParam);
}

bool DispatchOneMessage()
{
    MSG message;
    if (!PeekMessage(message))
        return false;
    TranslateMessage(message);
    DispatchMessage(message);
    Loop().idleWanted = true;
    return true;
}

void DispatchWaitingMessages()
{
    while (DispatchOneMessage()) {
    }
}

bool WalkPreTranslateTree(MSG& message)
{
    for (WindowPtr window = FindWindowState(message.hwnd); window;) {
        // Read before the handler runs, which may destroy the window. Looking the parent up by
        // handle ends the walk if that is gone too.
        const HWND parent = window->parent ? window->parent->handle : kNoWindow;
        CWnd* const object = window->attached ? window->attached : window->ownObject.get();
        if (object && object->PreTranslateMessage(message))
            return true;
        window = FindWindowState(parent);
    }
    return false;
}

bool PumpMessage()
{
    // Between the packets of a stream, a turn for the display and the idle work would take longer than the packets.
    AwaitMoreTraffic();

    MSG message;
    if (!PeekMessage(message)) {
        IdleOrWait();
        return !IsQuitHeldBack();
    }

    // Painting and the layer's own timers do not restart idle work, or idle work that causes a
    // repaint could go on endlessly.
    const bool changesState = message.message != WM_PAINT && message.message != WM_SYSTIMER;
    const auto restartIdle = [changesState] {
        if (changesState) {
            Loop().idleWanted = true;
            Loop().idleCount = 0;
        }
    };
    // Before too, for the modal loop that the handler may run.
    restartIdle();
    HandleMessage(message);
    // A nested loop may have used up the idle passes asked for above.
    restartIdle();
    return !IsQuitHeldBack();
}

int RunMessageLoop()
{
    while (PumpMessage()) {
    }
    return TakeQuitCode();
}

void SetLoopClient(CLoopClient* client)
{
    // Only the pointer is kept, so the client must outlive its use here.
    Loop().client = client;
    Loop().idleWanted = true;
    Loop().idleCount = 0;
}

CMessageFilterHook::CMessageFilterHook(std::function<bool(MSG&)> filter) : m_id(++Loop().lastHookId)
{
    Loop().hooks[m_id] = std::move(filter);
}

CMessageFilterHook::~CMessageFilterHook()
{
    Loop().hooks.erase(m_id);
}

bool CallMsgFilter(MSG& message)
{
    auto& hooks = Loop().hooks;
    for (auto hook = hooks.begin(); hook != hooks.end();) {
        // Copied, as the filter may destroy its own hook. Ids run downwards, newest first, so
        // after 2 upper_bound finds 1 even when 2 has been erased.
        const auto [id, filter] = *hook;
        if (filter(message))
            return true;
        hook = hooks.upper_bound(id);
    }
    return false;
}
