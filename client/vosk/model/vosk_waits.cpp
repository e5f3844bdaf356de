#include "client/base/busy_cursor.h"
#include "client/base/resources.h"
#include "client/vosk/model/not_responding_prompt.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/window/input.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

/// The application has no idle time during a wait, so the wait brings the toolbar up to date this often.
constexpr int64_t kCommandStateUpdateMs = 500;
/// Whatever the server or the user sends ends a turn at once, so a long turn only delays the time-out's test.
constexpr int kLongestTurnMs = 50;

void ChangeCursor(CursorId from, CursorId to)
{
    if (const CWnd* frame = GetHostWindow(); frame && GetCursor() == from)
        SetCursorIfInside(*frame, to);
}

} // namespace

bool CVosk::WaitUntil(const std::function<bool()>& isDone, int64_t limitMs)
{
    const int64_t start = GetTickCount();
    const CModalWait wait(*this);
    int64_t lastUpdate = start;
    while (!m_closing && !isDone()) {
        if (DispatchOneMessage()) {
            if (m_closing || isDone())
                break;
        } else if (GetTickCount() - lastUpdate >= kCommandStateUpdateMs && GetVoskHost()) {
            lastUpdate = GetTickCount();
            GetVoskHost()->UpdateCommandStates();
        }

        if (CheckWaitTimeout(start, limitMs))
            CloseAll(0, CloseReason::SessionLost);
        else
            Yield(kLongestTurnMs);
    }
    return !m_closing;
}

void CVosk::WaitForJobResult(JobId job, const StatusSlot& status)
{
    const CBusyCursor busy(m_connection->IsAutomation() ? nullptr : GetHostWindow());
    const CModalWait wait(*this);
    if (WaitUntil([&] { return !status.IsPending(); }, GetTimeoutMs()) || !status.IsPending())
        return;
    if (CJob* abandoned = m_connection->FindJob(job))
        abandoned->OnEnd(nullptr);
}

void CVosk::WaitForLink(const std::function<bool()>& isRequested)
{
    DebugTrace("waitFor > entered");
    WaitUntil([&] { return !isRequested(); }, GetTimeoutMs());
    DebugTrace("waitFor < exiting");
}

void CVosk::NoteActivity()
{
    m_lastActivity = GetTickCount();
}

bool CVosk::CheckWaitTimeout(int64_t startTick, int64_t limitMs)
{
    return GetTickCount() - std::max(startTick, m_lastActivity) > limitMs && AskCloseNotResponding();
}

bool CVosk::AskCloseNotResponding()
{
    if (m_closing)
        return false;
    if (m_connection->IsAutomation())
        return true;

    const WeakRef<CVosk> self = this;
    const JobSlot<HWND> box = m_notRespondingBox;
    return CNotRespondingPrompt::Get().Ask(*box) || !self || m_closing;
}

void CVosk::BeginModalWait()
{
    ++m_modalWaitCount;
    BeginWaitCursor();
}

void CVosk::EndModalWait()
{
    --m_modalWaitCount;
    EndWaitCursor();
    // Not at once: whoever waited is about to use the Vosk again.
    PostDestroyIfDue();
}

void CVosk::BeginWaitCursor()
{
    if (++m_waitCursorLevel == 1)
        ChangeCursor(IDC_ARROW, IDC_VOSK_BUSY);
}

void CVosk::EndWaitCursor()
{
    if (VT_ASSERT(m_waitCursorLevel > 0) && --m_waitCursorLevel == 0)
        ChangeCursor(IDC_VOSK_BUSY, IDC_ARROW);
}

void CVosk::AddBusyWindow(CWnd& window)
{
    if (std::ranges::find(m_busyWindows, &window, &WeakRef<CWnd>::Get) != m_busyWindows.end())
        return;
    m_busyWindows.emplace_back(&window);
    BeginWaitCursor();
}

void CVosk::RemoveBusyWindow(CWnd& window)
{
    if (std::erase(m_busyWindows, &window) != 0)
        EndWaitCursor();
}

void CVosk::InvalidateBusyWindows()
{
    for (const WeakRef<CWnd>& window : m_busyWindows) {
        if (window)
            window->Invalidate();
    }
}
