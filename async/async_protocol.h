#pragma once

#include "async/async_admin.h"
#include "async/async_receiver.h"
#include "async/async_sender.h"

#include <span>

class CAsyncSession;
class CRequestBracket;

/// Runs the link of one session, which owns it. A message travels as its 16-bit length and its bytes, cut into data
/// packets; each message starts a new packet.
///
/// The session may destroy the engine inside any call that the engine makes on it.
class CAsyncProtocol : public CEventContext {
public:
    CAsyncProtocol(CAsyncSession& session, CAsyncChannel& channel);

    LinkResult BeginCall();
    LinkResult WaitForCall();
    /// Never waits, and queues all of the message or nothing. `bracket` is told as soon as it is queued.
    LinkResult QueueMessage(std::span<const uint8_t> message, CRequestBracket* bracket, int subSession);
    void Hangup();

    /// Why the last session ended; Success while connected.
    LinkResult GetLastResult() const { return m_lastResult; }

private:
    enum class State { Idle, Calling, Listening, Connected, HangingUp };

    void HandleEvent(const LinkEvent& event) override;

    LinkParts GetParts() { return {m_channel, m_packets, m_transmitter}; }
    void Begin(std::unique_ptr<CAsyncAdmin> admin, State state);
    void StartElements();
    void OnConnected();
    void OnConnectFailed(LinkResult result);
    void OnHangupCompleted();
    void OnError(const LinkEvent& event);
    void Reassemble(std::string_view data);

    void DeleteDataElements();
    void EmergencyHangup(LinkResult result);
    void EndSession(LinkResult result);

    CAsyncSession& m_session;
    CAsyncChannel& m_channel;
    CAsyncPacketReceiver m_packets;
    CAsyncTransmitter m_transmitter;
    std::unique_ptr<CAsyncAdmin> m_admin;
    std::unique_ptr<CAsyncReceiver> m_receiver;
    std::unique_ptr<CAsyncSender> m_sender;

    State m_state = State::Idle;
    LinkResult m_lastResult = LinkResult::Success;
    bool m_peerHungUp = false;
    bool m_delivering = false;

    std::vector<uint8_t> m_message;
    /// 0 between messages.
    size_t m_messageLength = 0;
};
