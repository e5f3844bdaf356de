#pragma once

#include "async/async_packet.h"
#include "async/event_context.h"

class CAsyncChannel;

/// The one queue through which every element writes its packets. Owned by the protocol engine.
class CAsyncTransmitter : public CTask {
public:
    explicit CAsyncTransmitter(CAsyncChannel& channel);

    /// The owner gets EventId::PacketWritten. Its packets are dropped when it goes before their turn.
    void Send(CAsyncPacket packet, CEventContext& owner);
    /// Past the queue, waiting briefly.
    LinkResult WriteNow(const CAsyncPacket& packet);
    /// Writes all that is queued and waits until it has left the port, or until that tick.
    void Drain(int64_t deadline);
    void Reset();

protected:
    void HandleEvent(const LinkEvent& event) override;

private:
    enum class State { Idle, Writing, Failed };

    struct CTransmitEntry {
        CAsyncPacket packet;
        WeakRef<CEventContext> owner;
    };

    bool BeginNextFrame();
    void WriteRest(int64_t timeoutMs);
    void WatchProgress(bool progressed);
    void Fail(LinkResult result);

    CAsyncChannel& m_channel;
    int m_pollMs;
    State m_state = State::Idle;
    std::deque<CTransmitEntry> m_queue;
    PacketType m_currentType{};
    std::string m_unwritten;
    bool m_stalled = false;
};
