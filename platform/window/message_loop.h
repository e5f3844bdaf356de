#pragma once

#include "platform/window/message.h"

enum PeekMode { PM_NOREMOVE, PM_REMOVE };

/// Finds the next message without blocking: posted ones first, then WM_QUIT, input, paint and timers. A `window`
/// admits only itself and its children; `first` and `last` admit only that range unless both are 0. What does not
/// pass stays in the queue, in order. Every call serves descriptor watches, poll hooks and the display.
bool PeekMessage(MSG& message, HWND window = kNoWindow, UINT first = 0, UINT last = 0, PeekMode mode = PM_REMOVE);

/// Waits for a message and removes it. False for WM_QUIT.
bool GetMessage(MSG& message);

/// Posts the character of a key-down message.
void TranslateMessage(const MSG& message);

/// A WM_QUIT that a wait has taken by mistake comes again when a loop next calls GetMessage.
LRESULT DispatchMessage(const MSG& message);

/// Blocks until something arrives or a few milliseconds pass, serving watches and hooks. It dispatches nothing, and
/// does not block when a message waits that the last PeekMessage would have taken.
void Yield();

/// As Yield, but blocks for up to `milliseconds` while nothing arrives, for a wait that needs no quicker turn to test
/// its condition. Timers, input and readable sources end it as early.
void Yield(int milliseconds);

/// One turn of a synchronous wait: peek, translate and dispatch. False when no message waited.
bool DispatchOneMessage();

/// Dispatches until no message waits.
void DispatchWaitingMessages();

/// Offers a message to CWnd::PreTranslateMessage of its window and then of each parent, up to the top-level window.
bool WalkPreTranslateTree(MSG& message);

/// One turn of the main loop or of a modal one: does the idle work while no message waits, then waits for one,
/// offers it for pre-translation, translates and dispatches it. It also returns, having dispatched nothing, after a
/// short wait in which nothing came, so that the caller can test its condition. False once WM_QUIT is due; it stays
/// due, so that every nested loop sees it.
bool PumpMessage();

/// Pumps until WM_QUIT, takes that message and returns its exit code.
int RunMessageLoop();

/// What the application adds to PumpMessage.
class CLoopClient {
public:
    /// True when the message needs no dispatch. Without a client, WalkPreTranslateTree decides.
    virtual bool PreTranslateMessage(MSG& message) = 0;
    /// `count` starts again at 0 after each message that may have changed something. True asks for more idle time.
    virtual bool OnIdle(int count) = 0;

protected:
    ~CLoopClient() = default;
};

void SetLoopClient(CLoopClient* client);

/// While one lives it sees the messages of dialogs before the dialog manager does, the newest hook first, and
/// swallows those for which it answers true.
class CMessageFilterHook {
public:
    explicit CMessageFilterHook(std::function<bool(MSG&)> filter);
    ~CMessageFilterHook();
    CMessageFilterHook(const CMessageFilterHook&) = delete;
    CMessageFilterHook& operator=(const CMessageFilterHook&) = delete;

private:
    int m_id;
};

/// True when a hook swallowed the message.
bool CallMsgFilter(MSG& message);

/// What happens before the desktop's session ends, where the desktop lets a program ask its user: every top-level
/// window is asked with WM_QUERYENDSESSION, up to the first that refuses. False when one did, which keeps the session.
bool QueryEndSession();
