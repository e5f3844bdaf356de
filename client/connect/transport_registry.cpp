/*
 * Hands out registered net windows from a cache and ends sessions, all through one registry that
 * the first Get builds. GetNetWindow creates and registers on demand. DeleteSession drops a single
 * session, and the destructor hangs up and drops the rest while the windows still exist.
 */
#include "client/connect/transport_registry.h"

#include "net/client_net_wnd.h"

#include <algorithm>

namespace {

constexpr char kServiceName[] = "QBServer";
constexpr char kAppleTalkServiceName[] = "VTServer";

std::unique_ptr<CTransportRegistry> g_registry;

} // namespace

CTransportRegistry& CTransportRegistry::Get()
{
    if (!g_registry)
        g_registry.reset(new CTransportRegistry);
    return *g_registry;
}

CTransportRegistry::CTransportRegistry() = default;

CTransportRegistry::~CTransportRegistry()
{
    // Hangup may itself get the session deleted, so the weak reference decides whether there is
    // still one to delete. Taking the last entry afresh on each pass copes with a list that has
    // changed.
    while (!m_sessions.empty()) {
        const WeakRef<CSession> session = m_sessions.back().get();
        session->Hangup();
        if (session)
            DeleteSession(*session);
    }
}

CClientNetWnd* CTransportRegistry::GetNetWindow(PROTOCOLTYPE protocol, uint16_t wordParam)
{
    std::unique_ptr<CClientNetWnd>& window = m_netWindows[{protocol, wordParam}];
    if (!window)
        window = std::make_unique<CClientNetWnd>();

    // Held weakly, so a window destroyed during Register comes back as null.
    const WeakRef<CClientNetWnd> weak = window.get();
    const char* const service = protocol == PROTOCOLTYPE::AppleTalk ? kAppleTalkServiceName : kServiceName;
    return weak->IsRegistered() || weak->Register("", service, wordParam, protocol) ? weak.Get() : nullptr;
}

void CTransportRegistry::DeleteSession(CSession& session)
{
    const auto found = std::ranges::find(m_sessions, &session, &std::unique_ptr<CSession>::get);
    if (found == m_sessions.end())
        return;
    // Its destructor may pump, so it leaves the list first.
    const std::unique_ptr<CSession> deleted = std::move(*found);
    m_sessions.erase(found);
}

void DeleteTransportRegistry()
{
    g_registry.reset();
}
