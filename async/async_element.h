#pragma once

#include "async/packet_receiver.h"
#include "async/transmitter.h"

/// The link has this one sub-session.
inline constexpr uint8_t kSubSession = 1;

/// What the elements of one link share. All of it outlives them.
struct LinkParts {
    CAsyncChannel& channel;
    CAsyncPacketReceiver& packets;
    CAsyncTransmitter& transmitter;
};

/// One role in the link protocol, made for one connection and owned by the protocol engine.
class CAsyncElement : public CTask {
protected:
    /// `arrivals` are the packets that this element handles.
    CAsyncElement(std::string_view role, const LinkParts& parts, std::initializer_list<EventId> raised,
                  std::initializer_list<EventId> arrivals);

    /// The role and the port, for traces.
    const std::string& GetName() const { return m_name; }
    void SendPacket(CAsyncPacket packet) { m_parts.transmitter.Send(std::move(packet), *this); }

    /// Signals `event`; the element does nothing more.
    void OnFailure(LinkResult result, EventId event);

    virtual void OnPacket(CAsyncPacket packet) = 0;
    virtual void OnEvent(const LinkEvent& /*event*/) {}

    LinkParts m_parts;

private:
    void HandleEvent(const LinkEvent& event) final;

    std::string m_name;
    bool m_failed = false;
};
