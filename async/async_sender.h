#pragma once

#include "async/async_element.h"
#include "async/sliding_window.h"

/// Numbers the data packets and keeps them until they are acknowledged. After each run of them it asks with a sync how
/// far the peer has come, and goes back to there.
class CAsyncSender : public CAsyncElement {
public:
    explicit CAsyncSender(const LinkParts& parts);

    /// In packets.
    size_t GetRoom() const { return CSlidingWindow::kSize - m_queue.size(); }
    /// There must be room.
    void Queue(std::string data);
    /// Hands the transmitter at once all that has not been sent, for a link that is about to close.
    void SendRest();

private:
    enum class State { Idle, Sending, SyncSent };

    void OnEvent(const LinkEvent& event) override;
    void OnPacket(CAsyncPacket answer) override;

    bool CanSendData() const;
    void TryToSend();
    void SendData();
    void SendSync();
    void AwaitAnswer();
    void OnRetrainTimeout();
    /// False for an answer that shows packets were lost, or that makes no sense.
    bool Acknowledge(uint16_t number);

    State m_state = State::Idle;
    CSlidingWindow m_window;
    /// The first is that of the window's lower edge.
    std::deque<std::string> m_queue;
    bool m_queuedNoticePosted = false;
    int m_retries = 0;
    int m_badAnswers = 0;
};
