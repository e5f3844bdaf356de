#include "tests/server/server.h"

#include "tests/server/peer.h"

#include <cstdio>

int CServer::Attach(CPeer& peer)
{
    m_peers.push_back(&peer);
    return ++m_calls;
}

void CServer::Detach(CPeer& peer)
{
    std::erase(m_peers, &peer);
}

void CServer::ServePeers()
{
    for (const WeakRef<CPeer>& peer : std::vector<WeakRef<CPeer>>(m_peers.begin(), m_peers.end())) {
        if (peer)
            peer->Serve();
    }
}

void CServer::NoteReceived(LoggedMessage message)
{
    if (m_logs)
        m_received.push_back(std::move(message));
}

void CServer::NoteSent(LoggedMessage message)
{
    if (m_logs)
        m_sent.push_back(std::move(message));
}

void CServer::ForgetTraffic()
{
    m_received.clear();
    m_sent.clear();
}

void CServer::Complain(std::string text)
{
    std::fprintf(stderr, "vantrell-test-server: %s\n", text.c_str());
    m_complaints.push_back(std::move(text));
}
