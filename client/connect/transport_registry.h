#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/fault_hook.h"

#include <map>
#include <memory>
#include <vector>

class CClientNetWnd;
class CSession;

/// Owns the client's net windows, one for each protocol and NetBIOS adapter, and its open sessions. Made at its first
/// use and deleted with the main frame, so a transport that has been loaded stays for the rest of the run.
class CTransportRegistry {
public:
    static CTransportRegistry& Get();
    ~CTransportRegistry();

    /// Registers the window when it is not yet. Null when that fails; the next call tries again.
    CClientNetWnd* GetNetWindow(PROTOCOLTYPE protocol, uint16_t wordParam);

    template <class Session, class... Arguments>
    Session& AddSession(Arguments&&... arguments)
    {
        auto session = std::make_unique<Session>(*this, std::forward<Arguments>(arguments)...);
        Session& added = *session;
        m_sessions.push_back(std::move(session));
        return added;
    }

    void DeleteSession(CSession& session);

private:
    CTransportRegistry();

    std::map<std::pair<PROTOCOLTYPE, uint16_t>, std::unique_ptr<CClientNetWnd>> m_netWindows;
    std::vector<std::unique_ptr<CSession>> m_sessions;
};

/// Hangs up what is still open and lets go of the transports.
void DeleteTransportRegistry();

/// The program's fault routine: drops every connection of every transport at once, telling no server. It runs in the
/// fault's signal handler, where the registry and its windows may be half changed and the allocator taken, so it ends
/// the connections at the level of their descriptors.
inline void AbortAllTransports()
{
    DropPeerConnections();
}
