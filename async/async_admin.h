#pragma once

#include "async/async_element.h"

/// Opens the channel, agrees on the protocol version with the peer, and sees the link to its end.
class CAsyncAdmin : public CAsyncElement {
public:
    /// What an admin tells the protocol engine.
    static constexpr EventId kEvents[] = {EventId::LinkOpened, EventId::Connected, EventId::ConnectFailed,
                                          EventId::PeerHungUp, EventId::HangupCompleted};

    void StartAdmin() { PostEvent(m_start); }
    /// Says goodbye, when the peer knows of the link.
    void OnClose();

protected:
    static constexpr uint16_t kProtocolVersion = 2;

    enum class State { Idle, Opening, Open, Calling, Connected };

    CAsyncAdmin(std::string_view role, const LinkParts& parts, EventId start, std::initializer_list<EventId> arrivals);

    void OnEvent(const LinkEvent& event) override;
    void OnPeerHangup();
    void Fail(LinkResult result);

    State m_state = State::Idle;

private:
    EventId m_start;
};

/// The calling side.
class CAsyncClientAdmin : public CAsyncAdmin {
public:
    explicit CAsyncClientAdmin(const LinkParts& parts);

private:
    void OnEvent(const LinkEvent& event) override;
    void OnPacket(CAsyncPacket packet) override;
    void SendCall();

    int m_callsSent = 0;
};

/// The answering side.
class CAsyncServerAdmin : public CAsyncAdmin {
public:
    explicit CAsyncServerAdmin(const LinkParts& parts);

private:
    void OnEvent(const LinkEvent& event) override;
    void OnPacket(CAsyncPacket packet) override;
};
