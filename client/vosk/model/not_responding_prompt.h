#pragma once

#include "platform/window/handle.h"

#include <cstdint>
#include <optional>

/// Asks whether to give up on a silent server, less and less often. One serves all the Vosks of the program.
class CNotRespondingPrompt {
public:
    static CNotRespondingPrompt& Get();

    /// True when the user wants to close the connection; false, without a box, while it is too early to ask again.
    /// `box` holds the box's window for as long as that is shown.
    bool Ask(HWND& box);

    /// Answers a box that is shown with No.
    static void Dismiss(HWND box);

private:
    bool m_active = false;
    int m_count = 0;
    std::optional<int64_t> m_lastAnswerTick;
    int64_t m_intervalMs = 50000;
};
