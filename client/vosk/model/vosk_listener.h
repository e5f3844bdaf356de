#pragma once

#include <cstdint>

class CVosk;

enum class CloseReason {
    ByUser = 0,
    SessionLost = 1,
};

/// Part of every dialog or window that belongs to one Vosk and has to close with it.
class CVoskListener {
public:
    explicit CVoskListener(CVosk& vosk);
    virtual ~CVoskListener();
    CVoskListener(const CVoskListener&) = delete;
    CVoskListener& operator=(const CVoskListener&) = delete;

    /// Null from the call of `OnVoskClosing` on.
    CVosk* GetListenedVosk() const { return m_listenedVosk; }

    /// Called once, for the youngest listener first. It may destroy any listener, this one too.
    virtual void OnVoskClosing(CloseReason) {}
    /// Whether the Vosk's closing now would throw away something that the user wrote and has not posted.
    virtual bool HoldsUnpostedWork() const { return false; }
    /// Whether the Vosk's closing now would cut off something that the user has sent and the server has not yet
    /// answered, such as a posting.
    virtual bool HoldsWorkOnItsWay() const { return false; }

    /// Tells this listener from every other one that the program makes, before or after it.
    uint64_t GetSerial() const { return m_serial; }

private:
    friend class CVosk;

    CVosk* m_listenedVosk;
    const uint64_t m_serial;
};
