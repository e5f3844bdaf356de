/*
 * Numbers and serves the attached peers, and counts messages whether or not it keeps copies of
 * them.
 */
#include "tests/server/server.h"

#include "tests/server/peer.h"

#include <cstdio>

int CServer::Attach(CPeer& peer)
{
    m_peers.push_back(&peer);
    // Numbers start at 1 and are not reused after a Detach, as m_calls only grows.
    return ++m_calls;
}

void CServer::Detach(CPeer& peer)
{
    std::erase(m_peers, &peer);
}

void CServer::ServePeers()
{
    // Walks a copy, so that a peer attaching or detaching during Serve does not upset the loop;
    // the weak references let it skip one destroyed meanwhile.
    for (const WeakRef<CPeer>& peer : std::vector<WeakRef<CPeer>>(m_peers.begin(), m_peers.end())) {
        if (peer)
            peer->Serve();
    }
}

void CServer::NoteReceived(int session, Id user, Code code, Job job, const CFlat& message, size_t bodyLength)
{
    ++m_receivedCount;
    if (m_logs)
        m_received.push_back({session, user, code, job, message, bodyLength});
}

void CServer::NoteSent(int session, Id user, Code code, Job job, const CFlat& head, const CFlat& body)
{
    ++m_sentCount;
    if (m_logs)
        m_sent.push_back({session, user, code, job, CFlat(head).AppendFlat(body), body.GetLength()});
}

void CServer::ForgetTraffic()
{
    m_received.clear();
    m_sent.clear();
    m_receivedCount = m_sentCount = 0;
}

void CServer::Complain(std::string text)
{
    std::fprintf(stderr, "vantrell-test-server: %s\n", text.c_str());
    m_complaints.push_back(std::move(text));
}
