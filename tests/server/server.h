#pragma once

#include "net/flat.h"
#include "tests/server/faults.h"
#include "tests/server/store/replication.h"
#include "tests/server/store/store.h"

class CPeer;

/// A message that came or went.
struct LoggedMessage {
    int session;
    Id user;
    /// Of the request that it is or belongs to, or of the notification.
    Code code;
    Job job;
    CFlat message;
    /// What follows the code and the job's id.
    size_t bodyLength;
};

/// What the sessions of every transport share. It outlives them.
class CServer {
public:
    /// Traffic is kept only if `logs`, as it grows without end.
    CServer(uint32_t serverId, bool logs) : m_serverId(serverId), m_logs(logs) {}

    /// Names the clients' read-marks files and their cached files.
    uint32_t GetServerId() const { return m_serverId; }
    CStore& GetStore() { return m_store; }
    Replication& GetReplication() { return m_replication; }
    CFaults& GetFaults() { return m_faults; }

    /// Gives the peer its number.
    int Attach(CPeer& peer);
    void Detach(CPeer& peer);
    const std::vector<CPeer*>& GetPeers() const { return m_peers; }
    /// Has every peer send what is due.
    void ServePeers();

    /// Counts the message, and keeps a copy of it while traffic is kept.
    void NoteReceived(int session, Id user, Code code, Job job, const CFlat& message, size_t bodyLength);
    /// A message that is the bytes of `head`, then those of `body`.
    void NoteSent(int session, Id user, Code code, Job job, const CFlat& head, const CFlat& body);
    const std::vector<LoggedMessage>& GetReceived() const { return m_received; }
    const std::vector<LoggedMessage>& GetSent() const { return m_sent; }
    /// Since the last ForgetTraffic, those kept or not.
    size_t CountReceived() const { return m_receivedCount; }
    size_t CountSent() const { return m_sentCount; }
    void ForgetTraffic();
    /// Whether traffic is kept from now on. Keeping it costs a copy of every message.
    void KeepTraffic(bool keep) { m_logs = keep; }

    /// Whether a lookup names every earlier sibling on the way to the item, a post box's discussions too. A short path
    /// leaves those out, and is what the server answers unless a test asks for the other.
    bool AnswersFullPaths() const { return m_answersFullPaths; }
    void AnswerFullPaths(bool full) { m_answersFullPaths = full; }

    /// A client has broken the protocol.
    void Complain(std::string text);
    const std::vector<std::string>& GetComplaints() const { return m_complaints; }

private:
    uint32_t m_serverId;
    bool m_logs;
    bool m_answersFullPaths = false;
    CStore m_store;
    Replication m_replication;
    CFaults m_faults;
    std::vector<CPeer*> m_peers;
    int m_calls = 0;
    std::vector<LoggedMessage> m_received;
    std::vector<LoggedMessage> m_sent;
    size_t m_receivedCount = 0;
    size_t m_sentCount = 0;
    std::vector<std::string> m_complaints;
};
