#pragma once

#include <cstdint>
#include <optional>

class CVosk;
class CWnd;

/// Destroys one of a Vosk's windows as soon as no wait for the server is running, since any of them may have been
/// started by that window. A wait that goes on for too long is ended by closing the session. A member of the window.
class CCloseWait {
public:
    /// The window hands the ticks of this timer to `OnTick`.
    static constexpr unsigned kTimerId = 1;

    static void Start(CWnd& window);
    void Cancel(CWnd& window);
    /// The window may be gone afterwards.
    void OnTick(CWnd& window, CVosk* vosk);

private:
    std::optional<int64_t> m_firstBusyTick;
};
