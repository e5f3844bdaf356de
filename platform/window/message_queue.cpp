/*
 * Holds the posted messages, the timers and the quit state, and decides from them what a program
 * sees next and how long a wait may block. PeekMessage serves outside sources, then tries the
 * kinds of message in a fixed order, and DispatchMessage runs what was taken. Paint and timer
 * messages are made on demand from window state and due times instead of being queued. Each peek
 * leaves its filter in the shared queue state, and WaitForEvents reads it to learn whether the
 * caller would take a message that already waits.
 */
#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/message_loop.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace {

// Sits just below WM_USER, where the numbers that programs choose for themselves begin, so a
// posted call is not mistaken for one of those.
constexpr UINT kCallMessage = WM_USER - 1;
constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr int kYieldMilliseconds = 5;

// Window, message and id together identify a timer. Callback timers have no window, and `due` is a
// GetTickCount time in milliseconds.
struct Timer {
    HWND window;
    UINT message;
    UINT id;
    int64_t period;
    int64_t due;
    std::shared_ptr<std::function<void()>> callback;
};

// Posted is what a peek can deliver. HeldBack means that WM_QUIT went through DispatchMessage:
// peeks no longer find it, but IsQuitHeldBack still reports it.
enum class Quit { None, Posted, HeldBack };

struct MessageQueue {
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    // Counts up with each CTimer::Start, so a WM_TIMER already taken for a stopped timer does not
    // reach a later one.
    UINT lastCallbackTimer = 0;
    std::map<std::string, UINT> registered;
    Quit quit = Quit::None;
    int exitCode = 0;
    MessageFilter lastFilter;
    bool peekedSinceWait = false;
};

MessageQueue& Queue()
{
    return GetLasting<MessageQueue>();
}

auto FindPosted(const MessageFilter& filter)
{
    return std::ranges::find_if(Queue().posted,
                                [&](const MSG& message) { return filter.Admits(message.hwnd, message.message); });
}

auto FindTimer(HWND window, UINT message, UINT id)
{
    return std::ranges::find_if(Queue().timers, [&](const Timer& timer) {
        return timer.window == window && timer.message == message && timer.id == id;
    });
}

// Picks the earliest admitted timer, due or not. Of two with the same time, the one nearer the
// front of the list wins.
Timer* FindNextTimer(const MessageFilter& filter)
{
    Timer* next = nullptr;
    for (Timer& timer : Queue().timers) {
        if ((!next || timer.due < next->due) && filter.Admits(timer.window, timer.message))
            next = &timer;
    }
    return next;
}

// Testing the earliest timer is enough: if that one is not due, no other admitted one is.
Timer* FindDueTimer(const MessageFilter& filter)
{
    Timer* const next = FindNextTimer(filter);
    return next && next->due <= GetTickCount() ? next : nullptr;
}

bool StopTimer(HWND window, UINT message, UINT id)
{
    const auto timer = FindTimer(window, message, id);
    if (timer == Queue().timers.end())
        return false;
    // What the callback holds may stop other timers as it goes.
    const auto callback = std::move(timer->callback);
    Queue().timers.erase(timer);
    return true;
}

// Starting a timer again replaces it and begins a full period. The period is at least 1 ms, so
// that a timer of 0 is not due again at once. The reference holds only until the list of timers
// next changes.
Timer& StartTimer(HWND window, UINT message, UINT id, int64_t milliseconds)
{
    StopTimer(window, message, id);
    const int64_t period = std::max<int64_t>(milliseconds, 1);
    return Queue().timers.emplace_back(Timer{window, message, id, period, GetTickCount() + period});
}

WindowState* FindPaint(const MessageFilter& filter)
{
    if (!filter.AdmitsKind(WM_PAINT))
        return nullptr;
    const WindowPtr within = FindWindowState(filter.window);
    // A filter for a window that is gone must find nothing; passing on its null pointer would
    // search all windows instead.
    return filter.window && !within ? nullptr : FindWindowToPaint(within.get());
}

bool IsQuitWaiting(const MessageFilter& filter)
{
    return Queue().quit == Quit::Posted && filter.Admits(kNoWindow, WM_QUIT);
}

// Asks about the same sources as PeekMessage, but takes nothing.
bool IsMessageWaiting(const MessageFilter& filter)
{
    return FindPosted(filter) != Queue().posted.end() || IsQuitWaiting(filter) || IsInputWaiting(filter) ||
           FindPaint(filter) || FindDueTimer(filter);
}

bool PeekPosted(MSG& message, const MessageFilter& filter, bool remove)
{
    const auto found = FindPosted(filter);
    if (found == Queue().posted.end())
        return false;
    message = *found;
    if (remove)
        Queue().posted.erase(found);
    return true;
}

bool PeekQuit(MSG& message, const MessageFilter& filter, bool remove)
{
    if (!IsQuitWaiting(filter))
        return false;
    message = {kNoWindow, WM_QUIT, static_cast<WPARAM>(Queue().exitCode)};
    // The exit code stays behind, so TakeQuitCode can still return it after the message was taken.
    if (remove)
        Queue().quit = Quit::None;
    return true;
}

// Has no `remove`: the window stays due until its painting takes the invalid region, so an
// undispatched WM_PAINT simply comes again.
bool PeekPaint(MSG& message, const MessageFilter& filter)
{
    const WindowState* const window = FindPaint(filter);
    if (window)
        message = {window->handle, WM_PAINT};
    return window;
}

bool PeekTimer(MSG& message, const MessageFilter& filter, bool remove)
{
    Timer* const timer = FindDueTimer(filter);
    if (!timer)
        return false;
    message = {timer->window, timer->message, timer->id};
    // Counts from now and not from the old due time, so late ticks are dropped and not sent in a
    // burst. With a period of 100, a timer due at 1000 but taken at 1350 is next due at 1450.
    if (remove)
        timer->due = GetTickCount() + timer->period;
    return true;
}

void RunCallbackTimer(UINT id)
{
    // The timer may have been stopped between the peek and the dispatch.
    const auto timer = FindTimer(kNoWindow, WM_TIMER, id);
    if (timer == Queue().timers.end())
        return;
    // The copied pointer keeps the function alive while it runs, even if it stops or restarts its
    // own timer.
    const auto callback = timer->callback;
    (*callback)();
}

int LimitWait(int milliseconds, const MessageFilter& filter)
{
    // Neither the test clock nor a poll hook can wake a blocked wait, so the wait is cut into
    // short turns.
    if (IsTestClockActive() || HasPollHooks())
        milliseconds = std::min(milliseconds, kYieldMilliseconds);
    const Timer* const timer = IsTestClockActive() ? nullptr : FindNextTimer(filter);
    // A timer that is overdue belongs to a caller that takes no messages, and must not make it spin.
    return timer ? static_cast<int>(std::clamp<int64_t>(timer->due - GetTickCount(), 1, milliseconds)) : milliseconds;
}

} // namespace

bool MessageFilter::Admits(HWND target, UINT message) const
{
    if (!AdmitsKind(message))
        return false;
    if (!window || window == target)
        return true;
    // A filter window that no longer exists has no descendants to admit.
    const WindowPtr ancestor = FindWindowState(window);
    return ancestor && ancestor->Holds(FindWindowState(target).get());
}

UINT RegisterWindowMessage(std::string_view name)
{
    auto& registered = Queue().registered;
    // The first name gets 0xC000, the second 0xC001. A known name keeps its number, as try_emplace
    // then ignores `next`; names that differ only in case share one.
    const auto next = static_cast<UINT>(kFirstRegisteredMessage + registered.size());
    return registered.try_emplace(AnsiLower(name), next).first->second;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return false;
    Queue().posted.push_back({window, message, wParam, lParam});
    return true;
}

bool PostOwnedMessage(HWND window, UINT message, WPARAM wParam, std::shared_ptr<void> payload)
{
    if (!PostMessage(window, message, wParam, ToParam(payload.get())))
        return false;
    // PostMessage has just appended this message, so back() is the right one.
    Queue().posted.back().payload = std::move(payload);
    return true;
}

// The function travels as the payload. DispatchMessage casts it back unchecked, so a kCallMessage
// must carry exactly this type.
MSG MakeCallMessage(HWND window, std::function<void()> call)
{
    return {window, kCallMessage, 0, 0, std::make_shared<std::function<void()>>(std::move(call))};
}

// Without a window the call is tied to nothing. With one, it is dropped if the window is gone now
// or by the time of dispatch.
void PostCall(HWND window, std::function<void()> call)
{
    if (!window || IsWindow(window))
        Queue().posted.push_back(MakeCallMessage(window, std::move(call)));
}

void PostQuitMessage(int exitCode)
{
    Queue().quit = Quit::Posted;
    Queue().exitCode = exitCode;
}

bool IsQuitHeldBack()
{
    return Queue().quit == Quit::HeldBack;
}

int TakeQuitCode()
{
    Queue().quit = Quit::None;
    return Queue().exitCode;
}

void PurgeQueue(HWND window)
{
    // Payloads go last, as their destructors may post.
    std::vector<std::shared_ptr<void>> payloads;
    for (MSG& message : Queue().posted) {
        if (message.hwnd == window)
            payloads.push_back(std::move(message.payload));
    }
    std::erase_if(Queue().posted, [&](const MSG& message) { return message.hwnd == window; });
    // Timers with a window carry no callback, so erasing them runs no foreign code.
    std::erase_if(Queue().timers, [&](const Timer& timer) { return timer.window == window; });
}

bool SetTimer(HWND window, UINT id, int64_t milliseconds)
{
    if (!IsWindow(window))
        return false;
    StartTimer(window, WM_TIMER, id, milliseconds);
    return true;
}

// The test for a window keeps callers away from the callback timers, which are filed under no
// window.
bool KillTimer(HWND window, UINT id)
{
    return window && StopTimer(window, WM_TIMER, id);
}

// The separate message keeps these apart from a SetTimer timer with the same id.
void SetSystemTimer(HWND window, UINT id, int64_t milliseconds)
{
    if (IsWindow(window))
        StartTimer(window, WM_SYSTIMER, id, milliseconds);
}

void KillSystemTimer(HWND window, UINT id)
{
    StopTimer(window, WM_SYSTIMER, id);
}

void CTimer::Start(int64_t milliseconds, std::function<void()> callback)
{
    Stop();
    m_id = ++Queue().lastCallbackTimer;
    StartTimer(kNoWindow, WM_TIMER, m_id, milliseconds).callback =
        std::make_shared<std::function<void()>>(std::move(callback));
}

void CTimer::Stop()
{
    // The id is cleared first, as destroying the callback may run code that comes back to this
    // timer.
    if (m_id != 0)
        StopTimer(kNoWindow, WM_TIMER, std::exchange(m_id, 0));
}

bool PeekMessage(MSG& message, HWND window, UINT first, UINT last, PeekMode mode)
{
    message = {};
    const MessageFilter filter{window, first, last};
    const bool remove = mode == PM_REMOVE;
    ServeSourcesUnlessFresh();
    // Between the packets of a stream, a full turn for the display would take longer than the packets.
    if (IsDisplayOpen())
        ServeDisplay(IsMessageWaiting(filter) || IsTrafficFlowing());

    // Input is turned into messages by asking windows, which may post; hence the second look.
    const bool found = PeekPosted(message, filter, remove) || PeekQuit(message, filter, remove) ||
                       PeekInput(message, filter, remove) || PeekPosted(message, filter, remove) ||
                       PeekPaint(message, filter) || PeekTimer(message, filter, remove);
    // Written last, so that a peek nested in a window's handler cannot leave its own filter here.
    Queue().lastFilter = filter;
    Queue().peekedSinceWait = true;
    return found;
}

LRESULT DispatchMessage(const MSG& message)
{
    if (message.message == WM_QUIT) {
        Queue().quit = Quit::HeldBack;
        Queue().exitCode = static_cast<int>(message.wParam);
    } else if (message.message == kCallMessage) {
        const auto call = std::static_pointer_cast<std::function<void()>>(message.payload);
        if (call && (!message.hwnd || IsWindow(message.hwnd)))
            (*call)();
    } else if (message.message == WM_TIMER && !message.hwnd) {
        RunCallbackTimer(static_cast<UINT>(message.wParam));
    } else if (message.message == WM_PAINT) {
        // Goes through PaintWindow and not SendMessage, so that a due frame is painted first and
        // the region is sure to be taken.
        if (const WindowPtr window = FindWindowState(message.hwnd))
            PaintWindow(*window);
    } else {
        return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    }
    return 0;
}

void AwaitMoreTraffic()
{
    if (IsTrafficFlowing() && !IsMessageWaiting({}))
        AwaitTraffic(1);
}

void WaitForEvents(int milliseconds)
{
    const MessageFilter filter = Queue().lastFilter;
    // One peek buys one early return. A caller that waits again without peeking does not take
    // messages, and would spin if a waiting one kept ending its wait.
    const bool takesMessages = std::exchange(Queue().peekedSinceWait, false);
    if (ServeSourcesUnlessFresh() || (takesMessages && IsMessageWaiting(filter)))
        return;

    // A plain poll is much quicker to wake than the display's wait.
    if (IsTrafficFlowing() && (AwaitTraffic(std::min(milliseconds, 1)) || (takesMessages && IsMessageWaiting(filter))))
        return;

    milliseconds = LimitWait(milliseconds, filter);
    // The display's wait uses up the whole time; the sources are then served without blocking.
    if (IsDisplayOpen())
        WaitForDisplay(std::exchange(milliseconds, 0));
    if (!ServeSources(milliseconds) && !(takesMessages && IsMessageWaiting(filter)))
        NoteIdleWait();
}

void Yield()
{
    WaitForEvents(kYieldMilliseconds);
}

void Yield(int milliseconds)
{
    WaitForEvents(std::max(milliseconds, 0));
}
