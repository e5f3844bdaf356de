#pragma once

#include "async/async_packet.h"
#include "async/event_context.h"

class CAsyncChannel;

/// Polls the channel for packets and announces each by the event of its type. It reads no further until that packet
/// has been taken. Owned by the protocol engine.
class CAsyncPacketReceiver : public CTask {
public:
    explicit CAsyncPacketReceiver(CAsyncChannel& channel);

    void Start();
    /// Stops, and forgets all that it has read.
    void Reset();
    std::optional<CAsyncPacket> TakePacket();

protected:
    void HandleEvent(const LinkEvent&) override { Poll(); }

private:
    void Poll();
    LinkResult FillBuffer();
    void Announce(std::string_view body);

    CAsyncChannel& m_channel;
    int m_pollMs;
    CFrameDecoder m_decoder;
    std::string m_buffer;
    size_t m_position = 0;
    std::optional<CAsyncPacket> m_pending;
};
