#include "client/vosk/model/not_responding_prompt.h"

#include "client/vosk/model/vosk_host.h"
#include "platform/core/clock.h"
#include "platform/core/string_table.h"
#include "platform/window/window.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/first_time_tip.h"
#include "toolkit/utilw/message_box_dlg.h"

namespace {

constexpr uint16_t kNotResponding = 1098;
constexpr uint16_t kTimeoutTip = 61297;

const CStringTable kStrings{
    {kNotResponding, "Server is not responding.  Would you like to close the connection?"},
    {kTimeoutTip, "You can increase the Vantrell client's time out period by placing a statement of the form "
                  "TimeOut=xx in the [Vantrell] section of file VANTRELL.INI.  xx is the number of seconds to wait "
                  "before timing out."},
};

/// The interval doubles until it has passed this.
constexpr int64_t kLongIntervalMs = 135000;
constexpr int kPromptsBeforeTip = 3;

CWnd* ChooseOwner()
{
    CWnd* window = CWnd::GetFocus();
    while (window && (window->GetStyle() & WS_CAPTION) != WS_CAPTION)
        window = window->GetParent();
    return window ? window : GetHostWindow();
}

} // namespace

CNotRespondingPrompt& CNotRespondingPrompt::Get()
{
    static CNotRespondingPrompt prompt;
    return prompt;
}

bool CNotRespondingPrompt::Ask(HWND& box)
{
    if (m_active)
        return false;
    if (m_lastAnswerTick) {
        if (GetTickCount() - *m_lastAnswerTick < m_intervalMs)
            return false;
        if (m_intervalMs < kLongIntervalMs)
            m_intervalMs *= 2;
    }

    m_active = true;
    MessageBoxOptions options;
    options.window = &box;
    const bool close = WndMessageBoxEx(ChooseOwner(), LoadString(kNotResponding), LoadString(IDS_PRODUCT_NAME),
                                       MB_YESNO | MB_ICONQUESTION, options) == IDYES;
    box = kNoWindow;
    if (++m_count == kPromptsBeforeTip && !close)
        ShowFirstTimeTip(kTimeoutTip);
    m_lastAnswerTick = GetTickCount();
    m_active = false;
    return close;
}

void CNotRespondingPrompt::Dismiss(HWND box)
{
    if (IsWindow(box))
        SendMessage(box, WM_COMMAND, IDNO);
}
