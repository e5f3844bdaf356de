#include "client/vosk/protocol/reply_watchdog.h"

#include "client/vosk/model/vosk.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"

namespace {

constexpr int64_t kCheckIntervalMs = 250;

} // namespace

CReplyWatchdog::CReplyWatchdog(CVosk& vosk, std::function<void()> giveUp, Silence silence)
    : CVoskListener(vosk), m_vosk(&vosk), m_giveUp(std::move(giveUp)), m_startTick(GetTickCount())
{
    vosk.BeginWaitCursor();
    if (vosk.IsClosing())
        PostGiveUp();
    else if (silence == Silence::Asked)
        m_timer.Start(kCheckIntervalMs, [this] { Check(); });
}

CReplyWatchdog::~CReplyWatchdog()
{
    if (m_vosk)
        m_vosk->EndWaitCursor();
}

void CReplyWatchdog::OnVoskClosing(CloseReason)
{
    m_timer.Stop();
    PostGiveUp();
}

void CReplyWatchdog::Check()
{
    // The prompt pumps messages, so the reply may come and take this object with it.
    const WeakRef<CVosk> vosk = m_vosk;
    if (vosk->CheckWaitTimeout(m_startTick, GetTimeoutMs()) && vosk)
        vosk->CloseAll(0, CloseReason::SessionLost);
}

void CReplyWatchdog::PostGiveUp()
{
    // Not called at once: giving up may destroy the Vosk, which is still telling its listeners.
    PostCall(kNoWindow, [self = WeakRef(this), giveUp = m_giveUp] {
        if (self)
            giveUp();
    });
}
