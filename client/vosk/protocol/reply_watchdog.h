#pragma once

#include "client/vosk/model/vosk_listener.h"
#include "platform/core/weak_ref.h"
#include "platform/window/message.h"

/// Applies the Vosk's not-responding check on behalf of a job for which nobody runs a wait, and shows the wait cursor
/// meanwhile. Owned by that job.
class CReplyWatchdog : public CWeakTarget, private CVoskListener {
public:
    /// Whether a reply that is long in coming has the Vosk ask the user to close it.
    enum class Silence { Asked, Ignored };

    /// `giveUp` is called from a message loop once the Vosk is closing, for that reason or any other.
    CReplyWatchdog(CVosk& vosk, std::function<void()> giveUp, Silence silence = Silence::Asked);
    ~CReplyWatchdog() override;

private:
    void OnVoskClosing(CloseReason reason) override;
    void Check();
    void PostGiveUp();

    WeakRef<CVosk> m_vosk;
    std::function<void()> m_giveUp;
    int64_t m_startTick;
    CTimer m_timer;
};
