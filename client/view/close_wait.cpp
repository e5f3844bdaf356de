/*
 * Polls every 120 ms until no modal wait is left, then destroys the window.
 */
#include "client/view/close_wait.h"

#include "client/vosk/model/vosk.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/window/window.h"

namespace {

constexpr int kPollMs = 120;
constexpr int kPatienceMs = 15000;

} // namespace

void CCloseWait::Start(CWnd& window)
{
    VT_ASSERT(window.SetTimer(kTimerId, kPollMs));
}

void CCloseWait::Cancel(CWnd& window)
{
    window.KillTimer(kTimerId);
    m_firstBusyTick.reset();
}

void CCloseWait::OnTick(CWnd& window, CVosk* vosk)
{
    if (!vosk || vosk->GetModalWaitCount() == 0) {
        // This object is a member of the window, so nothing here may be touched after
        // DestroyWindow.
        window.KillTimer(kTimerId);
        window.DestroyWindow();
    } else if (!m_firstBusyTick) {
        // The first busy tick starts the clock. Up to 15000 ms later the wait cursor is shown;
        // beyond that the session is closed, and a later tick destroys the window.
        m_firstBusyTick = GetTickCount();
    } else if (GetTickCount() - *m_firstBusyTick <= kPatienceMs) {
        SetCursor(IDC_WAIT);
    } else {
        vosk->CloseAll(0, CloseReason::SessionLost);
    }
}
