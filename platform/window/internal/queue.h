#pragma once

#include "platform/window/message.h"

#include <vector>

// Between the queue, the input that feeds it and the display.

struct MessageFilter {
    HWND window = kNoWindow;
    UINT first = 0;
    UINT last = 0;

    bool AdmitsKind(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
    bool Admits(HWND target, UINT message) const;
};

// message_queue.cpp

MSG MakeCallMessage(HWND window, std::function<void()> call);
/// Drops the posted messages and timers of a window.
void PurgeQueue(HWND window);
/// Blocks until something happens, a timer is due or the time is up.
void WaitForEvents(int milliseconds);
/// Whether a WM_QUIT was taken and dispatched, and so is still due.
bool IsQuitHeldBack();
int TakeQuitCode();

// event_sources.cpp

struct WatchedDescriptor {
    int descriptor;
    unsigned events;
};

std::vector<WatchedDescriptor> GetWatchedDescriptors();
bool HasPollHooks();
/// True when a descriptor was ready.
bool ServeSources(int milliseconds);
/// Serves them without waiting, unless that was done a moment ago.
bool ServeSourcesUnlessFresh();
/// ServeSources while traffic flows: looks again and again for a moment before it waits.
bool AwaitTraffic(int milliseconds);
/// Whether a descriptor was ready within the last millisecond.
bool IsTrafficFlowing();
/// While traffic flows and nothing else is to be done, waits a millisecond for more of it.
void AwaitMoreTraffic();

// input.cpp

struct UserInput {
    UINT message = WM_NULL;  ///< A key message or a client-area mouse message.
    HWND source = kNoWindow; ///< The window whose widget got the event.
    unsigned state = 0;      ///< MK_ bits after the event.
    bool alt = false;
    UINT key = 0;
    LPARAM parameter = 0;       ///< A key's lParam, or the wheel's lines.
    CPoint point;               ///< On the screen.
    std::function<void()> call; ///< Instead of all that: something the desktop did, to be followed in its turn.
};

inline constexpr int kKeyCharacterShift = 16;

constexpr unsigned GetKeyCharacter(LPARAM keyFlags)
{
    return (keyFlags >> kKeyCharacterShift) & 0xFF;
}

void QueueInput(UserInput input);
void QueueInputCall(std::function<void()> call);
bool IsInputWaiting(const MessageFilter& filter);
bool PeekInput(MSG& message, const MessageFilter& filter, bool remove);
/// Activates the window, and its top-level window, in which a button went down.
void ActivateByMouse(HWND window);
/// Whether Alt has gone down with no other input since.
bool IsAltAlone();
void ForgetKeys();
/// Lets the mouse move or size a window until the button is released.
void BeginFrameDrag(HWND window, int hitCode, CPoint screenPoint);

// internal/application.cpp

bool IsDisplayOpen();
/// False for the offscreen display, where nobody but us activates windows or moves the pointer.
bool HasDesktop();
CPoint GetLastPointerPosition();
/// Lets Qt handle its events; while `busy`, only if that has not happened for a few milliseconds.
void ServeDisplay(bool busy);
/// Brings what was drawn to the screen, leaving input alone.
void FlushDisplay();
void WaitForDisplay(int milliseconds);
