/*
 * Keeps one hidden window whose timer drives the watchdog calls of the joined net windows. It
 * holds them by plain pointers, so each must leave before it is destroyed.
 */
#include "net/list_of_net_wnds.h"

#include "net/net_wnd.h"

namespace {

constexpr UINT kWatchdogTimer = 10;
constexpr int64_t kTickMs = 60'000;
constexpr int kTicksPerAction = 2;
constexpr int kPurgeMinutes = 5;

} // namespace

std::shared_ptr<CListOfNetWnds> CListOfNetWnds::Join(CNetWnd& window)
{
    // Held weakly, so the list goes with its last owner and a later Join makes a new one.
    static std::weak_ptr<CListOfNetWnds> instance;
    std::shared_ptr<CListOfNetWnds> list = instance.lock();
    if (!list) {
        instance = list = std::make_shared<CListOfNetWnds>();
        list->CreateListWindow();
    }
    list->m_windows.push_back(&window);
    return list;
}

void CListOfNetWnds::Leave(CNetWnd& window)
{
    std::erase(m_windows, &window);
}

void CListOfNetWnds::CreateListWindow()
{
    if (CreateEx(WS_EX_TRANSPARENT, kPlainWindowClass, "AllNetWnds", WS_POPUP, {}))
        SetTimer(kWatchdogTimer, kTickMs);
}

void CListOfNetWnds::OnTimer(UINT /*id*/)
{
    if (m_windows.empty())
        return;
    const bool isServer = m_windows.front()->IsServer();
    int& ticks = isServer ? m_serverTicks : m_clientTicks;
    // Ticks come once a minute, so the action runs every two minutes.
    if (++ticks < kTicksPerAction)
        return;
    ticks = 0;

    // A watchdog call may end windows and change the list, so the loop walks a weak copy.
    for (const auto& window : std::vector<WeakRef<CNetWnd>>(m_windows.begin(), m_windows.end())) {
        if (!window)
            continue;
        if (isServer)
            window->watchdogPurge(kPurgeMinutes);
        else
            window->watchdogKeepAlive();
    }
}
